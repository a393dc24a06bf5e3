/*
 * Computes rectangles from per-side rules. Rearrange runs one loop over the sides, indexed left,
 * top, right, bottom as in enumSIDE: IsMode decides whether a side is placed or kept, Place and
 * IsVertical turn a mode into a parent coordinate, and the range limits the result last. FixedSize
 * asks only whether opposite sides have a mode, not which one. The setters store modes unchecked,
 * so a mode is judged when the rule is applied.
 */
#include "platform/fundo/KRearrangeRect.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Where `value` of a mode lands in a parent of width w and height h. The
// arithmetic of a side runs in 64 bits, and the placed side wraps to 32
// bits as the coordinate types do, so that extreme offsets or sizes from a
// skin give defined results.
std::int64_t Place(int mode, std::int64_t value, std::int64_t w, std::int64_t h)
{
    switch (mode) {
    case CKRearrangeRect::OFFSETMODE_LEFT:
    case CKRearrangeRect::OFFSETMODE_TOP: return value;
    case CKRearrangeRect::OFFSETMODE_RIGHT: return w + value;
    case CKRearrangeRect::OFFSETMODE_BOTTOM: return h + value;
    case CKRearrangeRect::OFFSETMODE_XCENTER: return w / 2 + value;
    case CKRearrangeRect::OFFSETMODE_YCENTER: return h / 2 + value;
    case CKRearrangeRect::OFFSETMODE_XQUATER1: return w / 4 + value;
    // Multiplying before dividing keeps the precision: a width of 10 gives 30 / 4 = 7, while 3 *
    // (10 / 4) would give 6.
    case CKRearrangeRect::OFFSETMODE_XQUATER3: return (3 * w) / 4 + value;
    case CKRearrangeRect::OFFSETMODE_YQUATER1: return h / 4 + value;
    case CKRearrangeRect::OFFSETMODE_YQUATER3: return (3 * h) / 4 + value;
    // The product comes first here too: 33 percent of 200 is 6600 / 100 = 66, whereas 33 / 100
    // would already be 0.
    case CKRearrangeRect::OFFSETMODE_HRATE: return value * w / 100;
    case CKRearrangeRect::OFFSETMODE_VRATE: return value * h / 100;
    default: return value;
    }
}

bool IsMode(int mode)
{
    // Relies on the modes being numbered without gaps from Left to VRate. Any other value, 0
    // included, counts as no mode, so a mode added to the enum must fall inside these bounds and
    // get its case in Place and, if vertical, in IsVertical.
    return mode >= CKRearrangeRect::OFFSETMODE_LEFT && mode <= CKRearrangeRect::OFFSETMODE_VRATE;
}

// The anchor follows the mode, not the side: a vertical mode is measured
// from the parent's top also on a left or right side.
bool IsVertical(int mode)
{
    switch (mode) {
    case CKRearrangeRect::OFFSETMODE_TOP:
    case CKRearrangeRect::OFFSETMODE_BOTTOM:
    case CKRearrangeRect::OFFSETMODE_YCENTER:
    case CKRearrangeRect::OFFSETMODE_YQUATER1:
    case CKRearrangeRect::OFFSETMODE_YQUATER3:
    case CKRearrangeRect::OFFSETMODE_VRATE: return true;
    default: return false;
    }
}

}  // namespace

CKRearrangeRect::CKRearrangeRect(int modeLeft, int left, int modeTop, int top, int modeRight, int right, int modeBottom,
                                 int bottom)
{
    SetRearrangeRect(modeLeft, left, modeTop, top, modeRight, right, modeBottom, bottom);
}

void CKRearrangeRect::SetRearrangeRect(int modeLeft, int left, int modeTop, int top, int modeRight, int right,
                                       int modeBottom, int bottom)
{
    SetOffset(SIDE_LEFT, modeLeft, left);
    SetOffset(SIDE_TOP, modeTop, top);
    SetOffset(SIDE_RIGHT, modeRight, right);
    SetOffset(SIDE_BOTTOM, modeBottom, bottom);
}

void CKRearrangeRect::SetRect(const CRect& r)
{
    SetRearrangeRect(OFFSETMODE_LEFT, r.left, OFFSETMODE_TOP, r.top, OFFSETMODE_LEFT, r.right, OFFSETMODE_TOP,
                     r.bottom);
}

void CKRearrangeRect::SetOffset(int side, int mode, int offset)
{
    if (IsSide(side)) {
        m_sides[side].mode = mode;
        m_sides[side].offset = offset;
    }
}

void CKRearrangeRect::SetRange(int side, int mode, int value1, int value2)
{
    if (IsSide(side)) {
        m_sides[side].rangeMode = mode;
        m_sides[side].range1 = value1;
        m_sides[side].range2 = value2;
    }
}

bool operator==(const CKRearrangeRect& a, const CKRearrangeRect& b)
{
    return std::equal(std::begin(a.m_sides), std::end(a.m_sides), std::begin(b.m_sides)) && a.m_deflate == b.m_deflate;
}

CRect CKRearrangeRect::Rearrange(const CRect& current, const CRect& parent, const CKRearrangeRect& rule)
{
    using I = std::int64_t;
    const I w = parent.Width(), h = parent.Height();
    auto at = [&](int mode, int value) -> I {
        return I{IsVertical(mode) ? parent.top : parent.left} + Place(mode, value, w, h);
    };
    // Right and bottom are negated so that a positive amount moves every side inwards. Widening
    // before the negation keeps the lowest 32-bit value from overflowing.
    const I deflate[4] = {rule.m_deflate.left, rule.m_deflate.top, -I{rule.m_deflate.right}, -I{rule.m_deflate.bottom}};
    LONG sides[4] = {current.left, current.top, current.right, current.bottom};
    for (int i = 0; i < 4; ++i) {
        const Side& s = rule.m_sides[i];
        I side = sides[i];
        if (IsMode(s.mode))
            side = at(s.mode, s.offset) + deflate[i];
        // Applies to kept sides as well, and after the deflate, so the range has the last word: in
        // a parent from 0 to 200, mode Right with offset -10 and deflate 5 gives 185, which a Left
        // range of 0 to 150 cuts to 150.
        if (IsMode(s.rangeMode)) {
            const I a = at(s.rangeMode, s.range1), b = at(s.rangeMode, s.range2);
            // std::clamp requires its low bound not to exceed the high one, hence the min and max.
            side = std::clamp(side, std::min(a, b), std::max(a, b));
        }
        sides[i] = static_cast<LONG>(side);
    }
    return CRect(sides[0], sides[1], sides[2], sides[3]);
}

CRect CKRearrangeRect::Rearrange(const CRect& current, const CSize& parent, const CKRearrangeRect& rule)
{
    return Rearrange(current, CRect(0, 0, parent.cx, parent.cy), rule);
}

CRect CKRearrangeRect::FixedSize(const CRect& rect, const CSize& size, const CKRearrangeRect& rule)
{
    // In 64 bits, wrapping to 32 at the end (see Place).
    auto fit = [](LONG low, LONG high, LONG length, bool lowAnchored, bool highAnchored, LONG& outLow, LONG& outHigh) {
        using I = std::int64_t;
        I l = low, h = high;
        if (length <= 0) {
        } else if (highAnchored && !lowAnchored) {
            l = h - length;
        } else if (highAnchored && lowAnchored) {
            // Centres the new length: 10 to 20 with length 5 gives 25 >> 1 = 12, so 12 to 17.
            // Flooring makes the result shift evenly with the rectangle: -3 to 0 with length 2
            // starts at -3, and 7 to 10 starts at 7.
            l = (l + h - length) >> 1;  // floor, also below 0
            h = l + length;
        } else {
            h = l + length;
        }
        outLow = static_cast<LONG>(l);
        outHigh = static_cast<LONG>(h);
    };
    CRect r;
    fit(rect.left, rect.right, size.cx, IsMode(rule.m_sides[SIDE_LEFT].mode), IsMode(rule.m_sides[SIDE_RIGHT].mode),
        r.left, r.right);
    fit(rect.top, rect.bottom, size.cy, IsMode(rule.m_sides[SIDE_TOP].mode), IsMode(rule.m_sides[SIDE_BOTTOM].mode),
        r.top, r.bottom);
    return r;
}
