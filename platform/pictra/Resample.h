// Stretching of pictures and coverage maps.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pictra/KDib.h"

namespace pictra {

// The largest stretch a painter keeps between draws (16 MiB of BGRA).
// A larger one is made afresh at each draw, for the part that shows only,
// so that a picture stretched over an enormous size costs no more than the
// pixels it paints.
constexpr long long kMaxKeptStretch = 1LL << 22;

// The part `window` of `source` stretched to `size`, where `window` lies
// inside (0, 0)-`size`; `out` is the window's size. A triangle filter one
// source pixel wide when enlarging, widened to an output pixel when
// shrinking, reading the edge pixel past an edge; colours are weighted by
// their alpha, so transparent pixels lend no colour to their neighbours.
// Each output pixel is computed on its own, so a window of a stretch has
// exactly the pixels of the whole stretch there.
bool ResizeBgra(const CKDib& source, const CSize& size, const CRect& window, CKDib& out);
// The same for a coverage map of w x h bytes; `out` holds the window's
// rows.
bool ResizeGray(const std::uint8_t* source, int w, int h, const CSize& size, const CRect& window,
                std::vector<std::uint8_t>& out);

}  // namespace pictra
