// Row kernels that every painter draws with. Pixels are BGRA (blue in the
// low byte), not premultiplied.
//
// Blending is linear, without gamma: each channel moves from the
// destination towards the source by a weight w of 0..256 (256 replaces it),
// rounded half up. The alpha channel moves towards 255, which composes the
// destination's opacity as "over".
#pragma once

#include <cstdint>

#include "platform/afx/Geometry.h"

class CKDib;

namespace pictra {

constexpr unsigned kFullWeight = 256;

// The weight of a coverage or alpha value (0..255) drawn at a colour depth
// (0..128): a x depth / 128, scaled to 0..256.
constexpr unsigned Weight(unsigned coverage, unsigned depth)
{
    return (((coverage * depth * 2) + 128) * 257) >> 16;
}

// The weight of a fraction 0..1, clamped.
unsigned WeightOfRatio(double ratio);

// A COLORREF (red in the low byte, top byte ignored) as an opaque BGRA pixel.
constexpr std::uint32_t OpaqueBgra(std::uint32_t colorref)
{
    return 0xFF000000u | ((colorref & 0xFFu) << 16) | (colorref & 0xFF00u) | ((colorref >> 16) & 0xFFu);
}

// One channel of the blend, for code that works pixel by pixel.
constexpr std::uint32_t LerpPixel(std::uint32_t dst, std::uint32_t target, unsigned w)
{
    const std::uint32_t iw = kFullWeight - w;
    const std::uint32_t rb =
        ((((dst & 0x00FF00FFu) * iw) + ((target & 0x00FF00FFu) * w) + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((((dst >> 8) & 0x00FF00FFu) * iw) + (((target >> 8) & 0x00FF00FFu) * w) + 0x00800080u)) & 0xFF00FF00u;
    return rb | ag;
}

// Moves n pixels towards the opaque colour `bgra` by the weight w.
void FillRow(std::uint32_t* dst, int n, std::uint32_t bgra, unsigned w);
// Draws n source pixels over the destination: each at the weight of its
// own alpha and the depth.
void BlendImageRow(std::uint32_t* dst, const std::uint32_t* src, int n, unsigned depth);
// Draws the opaque colour `bgra` at the weight of each coverage byte and
// the depth.
void BlendCoverageRow(std::uint32_t* dst, const std::uint8_t* coverage, int n, std::uint32_t bgra, unsigned depth);

// A rectangle from 64-bit edges, each clamped to the int range. Edges past
// that range never lie inside a bitmap, so the clamped rectangle meets a
// bitmap exactly where the true one would; sums of skin coordinates thus
// neither overflow nor wrap round to the other side.
CRect ClampedRect(long long left, long long top, long long right, long long bottom);
// The rectangle of `size` with its top-left corner at `pos`, clamped.
inline CRect PlacedRect(const CPoint& pos, const CSize& size)
{
    return ClampedRect(pos.x, pos.y, static_cast<long long>(pos.x) + size.cx, static_cast<long long>(pos.y) + size.cy);
}

// `rect` moved by `by`, clamped.
inline CRect OffsetClamped(const CRect& rect, const POINT& by)
{
    return ClampedRect(static_cast<long long>(rect.left) + by.x, static_cast<long long>(rect.top) + by.y,
                       static_cast<long long>(rect.right) + by.x, static_cast<long long>(rect.bottom) + by.y);
}

// The part of `target` that a draw into `dib` may touch: inside the
// bitmap, the clip rectangle and the target. False when nothing is left.
bool ClipArea(const CKDib& dib, const CRect& target, const CRect& clip, CRect& area);

// Rectangle forms over a bitmap; `area` is already clipped (ClipArea).
void FillArea(CKDib& dib, const CRect& area, std::uint32_t bgra, unsigned w);
// An image of w x h pixels (stride in pixels) whose top-left corner lands
// at `at`; drawn inside `area` only. An opaque image at full depth is
// copied.
void BlendImage(CKDib& dib, const CPoint& at, const std::uint32_t* src, int stride, const CRect& area, unsigned depth,
                bool opaque);
// A coverage map (stride in bytes) whose top-left corner lands at `at`.
void BlendCoverage(CKDib& dib, const CPoint& at, const std::uint8_t* coverage, int stride, const CRect& area,
                   std::uint32_t bgra, unsigned depth);

}  // namespace pictra
