// Rearrange rules: where each side of a rectangle goes inside its parent.
#pragma once

#include "platform/afx/Geometry.h"

// Per side (left, top, right, bottom): an offset mode and an offset, and
// optionally a range (a mode and two values) that the side is kept within;
// for the whole rule a deflate size. The mode names the anchor in the
// parent that the offset is measured from; a side without a mode keeps its
// place.
class CKRearrangeRect {
public:
    enum enumOFFSETMODE {
        OFFSETMODE_NONE = 0,
        OFFSETMODE_LEFT = 1,       // 0
        OFFSETMODE_TOP = 2,        // 0
        OFFSETMODE_RIGHT = 3,      // width
        OFFSETMODE_BOTTOM = 4,     // height
        OFFSETMODE_XCENTER = 5,    // width / 2
        OFFSETMODE_YCENTER = 6,    // height / 2
        OFFSETMODE_XQUATER1 = 7,   // width / 4
        OFFSETMODE_XQUATER3 = 8,   // (3 * width) / 4
        OFFSETMODE_YQUATER1 = 9,   // height / 4
        OFFSETMODE_YQUATER3 = 10,  // (3 * height) / 4
        OFFSETMODE_HRATE = 11,     // the offset is a percentage of the width
        OFFSETMODE_VRATE = 12,     // the offset is a percentage of the height
    };
    enum enumSIDE { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

    CKRearrangeRect() = default;  // no modes: a rule that changes nothing
    CKRearrangeRect(int modeLeft, int left, int modeTop, int top, int modeRight, int right, int modeBottom, int bottom);

    // Modes and offsets of the four sides; ranges and deflate size stay.
    void SetRearrangeRect(int modeLeft, int left, int modeTop, int top, int modeRight, int right, int modeBottom,
                          int bottom);
    // Modes Left, Top, Left, Top with the rectangle's sides: a fixed place.
    void SetRect(const CRect& rect);

    // Sides outside 0..3 read as 0 and are ignored when set.
    int GetOffsetMode(int side) const { return At(side).mode; }
    int GetOffset(int side) const { return At(side).offset; }
    void SetOffset(int side, int mode, int offset);
    int GetRangeMode(int side) const { return At(side).rangeMode; }
    int GetRangeValue1(int side) const { return At(side).range1; }
    int GetRangeValue2(int side) const { return At(side).range2; }
    // Mode 0 removes the range.
    void SetRange(int side, int mode, int value1, int value2);
    // Left, top, right and bottom amounts to move the placed sides inwards.
    const CRect& GetDeflateSize() const { return m_deflate; }
    void SetDeflateSize(const CRect& deflate) { m_deflate = deflate; }

    friend bool operator==(const CKRearrangeRect& a, const CKRearrangeRect& b);

    // The rectangle placed by the rule in a parent of the given size (at
    // 0, 0) or rectangle (anchors measured from its top-left corner):
    // 1. each side with a mode goes to anchor + offset (HRate and VRate:
    //    offset x width / 100, or height; integer division throughout,
    //    truncating), each side without one keeps the current rectangle's;
    // 2. the sides placed in 1 move inwards by the deflate size (a side
    //    kept from the current rectangle does not, so applying a rule again
    //    changes nothing);
    // 3. each side with a range is kept within [anchor + value1,
    //    anchor + value2] of the range's mode (the two values in either
    //    order).
    // A rule whose offsets were taken from a rectangle in a parent (v minus
    // the anchor, or v x 100 / size for the rates) gives that rectangle
    // back; for the rates when v x 100 divides by the size.
    static CRect Rearrange(const CRect& current, const CSize& parent, const CKRearrangeRect& rule);
    static CRect Rearrange(const CRect& current, const CRect& parent, const CKRearrangeRect& rule);
    // The rectangle resized to `size` (a component of 0 or less keeps that
    // dimension), kept on the side the rule anchors: left (top) when only
    // the left (top) side has a mode, right (bottom) when only the right
    // (bottom) one has, the centre when both have, the left (top) when
    // neither has.
    static CRect FixedSize(const CRect& rect, const CSize& size, const CKRearrangeRect& rule);

private:
    struct Side {
        int mode = 0;
        int offset = 0;
        int rangeMode = 0;
        int range1 = 0;
        int range2 = 0;
        friend bool operator==(const Side&, const Side&) = default;
    };
    static bool IsSide(int side) { return side >= 0 && side < 4; }
    const Side& At(int side) const
    {
        static const Side none;
        return IsSide(side) ? m_sides[side] : none;
    }

    Side m_sides[4];
    CRect m_deflate;
};
