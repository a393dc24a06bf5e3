/*
 * Builds integers of different widths from single bytes of the input; reading past the end yields
 * zero bytes instead of failing.
 */
#include "fuzz/pictra/FuzzBytes.h"

#include <climits>

namespace zufuzz {

std::uint8_t Bytes::Byte()
{
    return m_at < m_size ? m_data[m_at++] : 0;
}

std::uint16_t Bytes::U16()
{
    return static_cast<std::uint16_t>(Byte() | (Byte() << 8));
}

std::uint32_t Bytes::U32()
{
    return U16() | (static_cast<std::uint32_t>(U16()) << 16);
}

int Bytes::Number()
{
    static const int kEdges[] = {
        INT_MIN, INT_MIN + 1, -(1 << 30), -(1 << 24), -100000, -32768, -4096, -1,   INT_MAX, INT_MAX - 1, 1 << 30,
        1 << 24, 100000,      46341,      32767,      32768,   8192,   8193,  4096, 3000,    2048,        1024,
        640,     512,         300,        256,        255,     200,    0,     1,    2,       3,
    };
    const std::uint8_t b = Byte();
    // Bytes 224 to 255 index the table, which must keep its 32 entries; byte 100 gives 36, and
    // used-up input gives -64.
    return b < 224 ? b - 64 : kEdges[b - 224];
}

}  // namespace zufuzz
