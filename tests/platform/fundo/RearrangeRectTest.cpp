/*
 * Checks how a rectangle is laid out in its parent by a rule that gives each side an anchor mode
 * and an offset, with an optional deflate and range. A side without a mode stays where it was, so
 * the tests look both at the sides that move and at those that must not. SideOf reads a side by
 * the index that SetOffset takes, and Derive goes the other way, from a wanted side back to its
 * offset. The later tests cover FixedSize, which resizes around the anchored side, and sums at the
 * ends of the int range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/fundo/KRearrangeRect.h"

namespace {

using R = CKRearrangeRect;

// The array follows the numbering of sides in the rules: left 0, top 1, right 2, bottom 3. There
// is no bounds check, so side must be 0 to 3.
LONG SideOf(const CRect& r, int side)
{
    const LONG sides[4] = {r.left, r.top, r.right, r.bottom};
    return sides[side];
}

// The offset that a loader derives from a side v in a parent of size s.
int Derive(int mode, int v, CSize s)
{
    // Each case takes away the anchor that Rearrange adds for that mode, and must truncate in the
    // same way or the round trip fails. For a width of 203 three quarters is 609 / 4 = 152, while
    // 3 * (203 / 4) would give 150.
    switch (mode) {
    case R::OFFSETMODE_LEFT:
    case R::OFFSETMODE_TOP: return v;
    case R::OFFSETMODE_RIGHT: return v - s.cx;
    case R::OFFSETMODE_BOTTOM: return v - s.cy;
    case R::OFFSETMODE_XCENTER: return v - s.cx / 2;
    case R::OFFSETMODE_YCENTER: return v - s.cy / 2;
    case R::OFFSETMODE_XQUATER1: return v - s.cx / 4;
    case R::OFFSETMODE_XQUATER3: return v - (3 * s.cx) / 4;
    case R::OFFSETMODE_YQUATER1: return v - s.cy / 4;
    case R::OFFSETMODE_YQUATER3: return v - (3 * s.cy) / 4;
    // Rates are whole percents of the parent: 30 in a width of 200 gives 15. An empty parent gives
    // 0 instead of a division by zero.
    case R::OFFSETMODE_HRATE: return s.cx ? v * 100 / s.cx : 0;
    case R::OFFSETMODE_VRATE: return s.cy ? v * 100 / s.cy : 0;
    default: return 0;
    }
}

TEST(RearrangeRect, EveryModePlacesEverySideFromItsAnchor)
{
    // The two results differ by the parent's origin: OFFSETMODE_RIGHT gives 201 - 10 = 191, and 50
    // + 191 = 241. The odd sizes bring out the truncation: the centre is 201 / 2 = 100 and three
    // quarters is 603 / 4 = 150.
    struct Case {
        int mode;
        int offset;
        int inSize;  // parent 201 x 101 at (0, 0)
        int inRect;  // parent (50, 20, 251, 121)
    } cases[] = {
        {R::OFFSETMODE_LEFT, 10, 10, 60},     {R::OFFSETMODE_TOP, 10, 10, 30},
        {R::OFFSETMODE_RIGHT, -10, 191, 241}, {R::OFFSETMODE_BOTTOM, -10, 91, 111},
        {R::OFFSETMODE_XCENTER, 5, 105, 155}, {R::OFFSETMODE_YCENTER, 5, 55, 75},
        {R::OFFSETMODE_XQUATER1, 0, 50, 100}, {R::OFFSETMODE_XQUATER3, 0, 150, 200},
        {R::OFFSETMODE_YQUATER1, 0, 25, 45},  {R::OFFSETMODE_YQUATER3, 0, 75, 95},
        {R::OFFSETMODE_HRATE, 25, 50, 100},   {R::OFFSETMODE_VRATE, 25, 25, 45},
    };
    // Four different values, so that a side written to the wrong place shows up.
    const CRect current(1, 2, 3, 4);
    for (const Case& c : cases) {
        // Modes are also used across the axes: OFFSETMODE_LEFT on the top side still counts from
        // the parent's left, so that top becomes 50 + 10 = 60.
        for (int side = 0; side < 4; ++side) {
            R rule;
            rule.SetOffset(side, c.mode, c.offset);
            const CRect placed = R::Rearrange(current, CSize(201, 101), rule);
            const CRect inRect = R::Rearrange(current, CRect(50, 20, 251, 121), rule);
            for (int s = 0; s < 4; ++s) {
                const LONG kept = SideOf(current, s);
                EXPECT_EQ(SideOf(placed, s), s == side ? c.inSize : kept) << "mode " << c.mode << " side " << side;
                EXPECT_EQ(SideOf(inRect, s), s == side ? c.inRect : kept) << "mode " << c.mode << " side " << side;
            }
        }
    }
}

TEST(RearrangeRect, ARuleDerivedFromARectangleGivesItBack)
{
    const CRect rect(30, 16, 170, 84);  // even, so that the rates are exact
    // In the empty parent all anchors are 0, so the offsets alone carry the rectangle.
    for (const CSize parent : {CSize(200, 100), CSize(640, 480), CSize(0, 0)}) {
        for (int mode = R::OFFSETMODE_LEFT; mode <= R::OFFSETMODE_VRATE; ++mode) {
            const bool rate = mode == R::OFFSETMODE_HRATE || mode == R::OFFSETMODE_VRATE;
            // In a width of 640 a left side of 30 becomes 4 percent and comes back as 25, so rates
            // are tried in the 200 x 100 parent alone.
            if (rate && parent.cx != 200)
                continue;
            R rule;
            rule.SetRearrangeRect(mode, Derive(mode, rect.left, parent), mode, Derive(mode, rect.top, parent), mode,
                                  Derive(mode, rect.right, parent), mode, Derive(mode, rect.bottom, parent));
            EXPECT_EQ(R::Rearrange(CRect(), parent, rule), rect) << "mode " << mode << " parent " << parent.cx;
            EXPECT_EQ(R::Rearrange(R::Rearrange(CRect(), parent, rule), parent, rule), rect);
        }
    }
}

TEST(RearrangeRect, DeflateAndRanges)
{
    // Stretched between the parent's sides, then deflated.
    R rule(R::OFFSETMODE_LEFT, 10, R::OFFSETMODE_TOP, 0, R::OFFSETMODE_RIGHT, -10, 0, 0);
    // Left is 0 + 10 + 1 = 11, top 0 + 0 + 2 = 2 and right 100 - 10 - 3 = 87. The bottom side has
    // mode 0, so the 4 is not taken off.
    rule.SetDeflateSize(CRect(1, 2, 3, 4));
    const CRect once = R::Rearrange(CRect(0, 0, 0, 50), CSize(100, 100), rule);
    EXPECT_EQ(once, CRect(11, 2, 87, 50)) << "the kept bottom side is not deflated";
    // Placed sides are computed from the parent, not from the current rectangle, or the deflate
    // would add up with each layout.
    EXPECT_EQ(R::Rearrange(once, CSize(100, 100), rule), once) << "applying again changes nothing";

    // The left side kept within ten pixels of the centre.
    R ranged(R::OFFSETMODE_LEFT, 0, 0, 0, 0, 0, 0, 0);
    // The range has its own anchor, here 100, and its two values may come in either order: 10 and
    // -10 give 90 to 110. The left side lands on 0 and is raised to 90.
    ranged.SetRange(R::SIDE_LEFT, R::OFFSETMODE_XCENTER, 10, -10);
    EXPECT_EQ(R::Rearrange(CRect(0, 0, 5, 5), CSize(200, 100), ranged).left, 90);
    // Now the side lands on 200 and is lowered to 110.
    ranged.SetOffset(R::SIDE_LEFT, R::OFFSETMODE_RIGHT, 0);
    EXPECT_EQ(R::Rearrange(CRect(0, 0, 5, 5), CSize(200, 100), ranged).left, 110);
    ranged.SetOffset(R::SIDE_LEFT, R::OFFSETMODE_XCENTER, 3);
    EXPECT_EQ(R::Rearrange(CRect(0, 0, 5, 5), CSize(200, 100), ranged).left, 103);
    EXPECT_EQ(ranged.GetRangeMode(R::SIDE_LEFT), R::OFFSETMODE_XCENTER);
    EXPECT_EQ(ranged.GetRangeValue2(R::SIDE_LEFT), -10);

    // A fixed place, equality, and sides out of range.
    R fixed;
    // The sides become fixed distances from the parent's origin, which is why the right side
    // reports OFFSETMODE_LEFT below.
    fixed.SetRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(R::Rearrange(CRect(9, 9, 9, 9), CSize(50, 50), fixed), CRect(1, 2, 3, 4));
    EXPECT_EQ(fixed.GetOffsetMode(R::SIDE_RIGHT), R::OFFSETMODE_LEFT);
    EXPECT_EQ(fixed.GetOffsetMode(4), 0);
    R copy = fixed;
    EXPECT_TRUE(copy == fixed);
    // A range alone is enough to make two rules differ.
    copy.SetRange(R::SIDE_TOP, R::OFFSETMODE_TOP, 0, 1);
    EXPECT_FALSE(copy == fixed);
    EXPECT_EQ(R::Rearrange(CRect(1, 2, 3, 4), CSize(10, 10), R()), CRect(1, 2, 3, 4));
}

TEST(RearrangeRect, FixedSizeKeepsTheAnchoredSide)
{
    const CRect rect(10, 20, 110, 70);
    struct Case {
        // A width of 40 in 10 to 110 leaves 60 over, and with both sides anchored half of it goes
        // to the left: 10 + 30 = 40. For 41 it is 59 / 2 = 29, so the odd pixel of space ends up
        // on the right.
        int modeLeft, modeRight;
        CSize size;
        LONG left, right;
    } cases[] = {
        {R::OFFSETMODE_LEFT, 0, CSize(40, 0), 10, 50},                    // kept on the left
        {0, R::OFFSETMODE_RIGHT, CSize(40, 0), 70, 110},                  // kept on the right
        {R::OFFSETMODE_LEFT, R::OFFSETMODE_RIGHT, CSize(40, 0), 40, 80},  // centred
        {R::OFFSETMODE_LEFT, R::OFFSETMODE_RIGHT, CSize(41, 0), 39, 80},
        {0, 0, CSize(40, 0), 10, 50},                                     // neither: the left
        {R::OFFSETMODE_LEFT, R::OFFSETMODE_RIGHT, CSize(0, 0), 10, 110},  // no width: kept
    };
    for (const Case& c : cases) {
        const R rule(c.modeLeft, 0, R::OFFSETMODE_TOP, 0, c.modeRight, 0, 0, 0);
        const CRect r = R::FixedSize(rect, c.size, rule);
        EXPECT_EQ(r.left, c.left) << c.modeLeft << "," << c.modeRight << " " << c.size.cx;
        EXPECT_EQ(r.right, c.right) << c.modeLeft << "," << c.modeRight << " " << c.size.cx;
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.bottom, 70) << "height 0 keeps the height";
    }
    const R bottomOnly(0, 0, 0, 0, 0, 0, R::OFFSETMODE_BOTTOM, 0);
    EXPECT_EQ(R::FixedSize(rect, CSize(0, 10), bottomOnly), CRect(10, 60, 110, 70));
}

// Offsets, sizes and deflates from a skin may be extreme: each placed side
// wraps to 32 bits (no undefined overflow, which the sanitizers catch).
TEST(RearrangeRect, ExtremeValuesWrap)
{
    const CSize huge(INT_MAX, INT_MAX);
    R rule(R::OFFSETMODE_XQUATER3, 0, R::OFFSETMODE_TOP, 0, R::OFFSETMODE_RIGHT, INT_MAX, R::OFFSETMODE_VRATE, INT_MAX);
    // Three times INT_MAX is formed in more than 32 bits before the division: 6442450941 / 4 =
    // 1610612735.
    rule.SetDeflateSize(CRect(INT_MIN, INT_MIN, INT_MIN, 0));
    const CRect r = R::Rearrange(CRect(), huge, rule);
    EXPECT_EQ(r.left, INT_MIN + 1610612735) << "three quarters of the width, then deflated";
    EXPECT_EQ(r.top, INT_MIN);
    EXPECT_EQ(r.right, INT_MAX - 1) << "2 x INT_MAX, less INT_MIN, wrapped";
    R ranged;
    // The parent's width, INT_MIN - INT_MAX, wraps to 1, so the centre is INT_MAX. The upper bound
    // has to be compared before it is wrapped: cut to 32 bits it would be -2, and the left side
    // would land there.
    ranged.SetRange(R::SIDE_LEFT, R::OFFSETMODE_XCENTER, INT_MIN, INT_MAX);
    EXPECT_EQ(R::Rearrange(CRect(INT_MIN, 0, 0, 0), CRect(INT_MAX, 0, INT_MIN, 0), ranged).left, -1)
        << "the range INT_MAX + INT_MIN .. 2 x INT_MAX";

    const R both(R::OFFSETMODE_LEFT, 0, R::OFFSETMODE_TOP, 0, R::OFFSETMODE_RIGHT, 0, R::OFFSETMODE_BOTTOM, 0);
    EXPECT_EQ(R::FixedSize(CRect(INT_MAX, INT_MIN, INT_MAX, INT_MAX), CSize(10, INT_MAX), R()),
              CRect(INT_MAX, INT_MIN, INT_MIN + 9, -1));
    // The rectangle is 4294967295 wide, more than an int holds. Less INT_MAX this leaves
    // 2147483648, and half of that is added to INT_MIN.
    EXPECT_EQ(R::FixedSize(CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), huge, both),
              CRect(-1073741824, -1073741824, 1073741823, 1073741823));
    const R rightOnly(0, 0, 0, 0, R::OFFSETMODE_RIGHT, 0, 0, 0);
    EXPECT_EQ(R::FixedSize(CRect(INT_MIN, 0, INT_MIN, 0), CSize(10, 0), rightOnly).left, INT_MAX - 9);
}

}  // namespace
