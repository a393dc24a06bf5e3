// Stretching of pictures and coverage maps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pictra/KDib.h"

namespace pictra {

// `source` stretched to `size` with a linear filter that widens when it
// shrinks; colours are weighted by their alpha, so transparent pixels lend
// no colour to their neighbours.
bool ResizeBgra(const CKDib& source, const CSize& size, CKDib& out);
// A coverage map of w x h bytes stretched to `size`.
bool ResizeGray(const std::uint8_t* source, int w, int h, const CSize& size, std::vector<std::uint8_t>& out);

}  // namespace pictra
