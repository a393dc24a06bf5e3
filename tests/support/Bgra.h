// A 32-bit pixel as the bitmaps and window images hold it (0xAARRGGBB:
// blue in the low byte), from its channels, opaque unless told.
#pragma once

#include <cstdint>

namespace zutest {

constexpr std::uint32_t Bgra(unsigned r, unsigned g, unsigned b, unsigned a = 255)
{
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

}  // namespace zutest
