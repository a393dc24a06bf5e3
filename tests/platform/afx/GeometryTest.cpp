// Points, sizes and rectangles: the MFC arithmetic, and extreme coordinates
// (as a damaged skin may give) wrapping as 32-bit numbers instead of
// overflowing.
#include <gtest/gtest.h>

#include <climits>

#include "platform/afx/Geometry.h"
#include "tests/support/Print.h"

TEST(Geometry, RectanglesMoveGrowAndMeetAsInMfc)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(15, 15, 115, 65));
    // Each side moves in by its own amount: 15+5, 15+5, 115-15, 65-15.
    r.DeflateRect(5, 5, 15, 15);
    EXPECT_EQ(r, CRect(20, 20, 100, 50));
    r.InflateRect(CSize(2, 3));
    EXPECT_EQ(r, CRect(18, 17, 102, 53));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 84, 36));
    EXPECT_EQ(r & CRect(50, 30, 200, 200), CRect(50, 30, 84, 36));
    EXPECT_EQ(r | CRect(), r) << "an empty operand is ignored";
    EXPECT_TRUE((r & CRect(100, 100, 120, 120)).IsRectNull());
    EXPECT_EQ(CPoint(7, 9) - CPoint(2, 4), CSize(5, 5));
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
}

TEST(Geometry, ExtremeCoordinatesWrap)
{
    const CRect whole(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // INT_MAX - INT_MIN is 2^32 - 1, which reads as -1 in 32 bits.
    EXPECT_EQ(whole.Width(), -1);
    // Left plus half the wrapped width would give INT_MIN here; half the sum of the edges, -1 / 2,
    // gives 0.
    EXPECT_EQ(whole.CenterPoint(), CPoint(0, 0)) << "the centre is exact";
    EXPECT_TRUE(whole.PtInRect(CPoint(0, 0)));

    CRect r(INT_MAX - 1, 0, INT_MAX, 1);
    r.OffsetRect(2, 0);
    EXPECT_EQ(r.left, INT_MIN);
    // Left is INT_MIN by now, and INT_MIN + INT_MIN is -2^32, which wraps to 0.
    r.DeflateRect(INT_MIN, 0, INT_MIN, 0);
    EXPECT_EQ(r.left, 0);
    // INT_MIN has no positive counterpart in 32 bits, so its negation wraps back to itself.
    EXPECT_EQ(-CPoint(INT_MIN, 1), CPoint(INT_MIN, -1));
    EXPECT_EQ(CSize(INT_MAX, 0) + CSize(1, 0), CSize(INT_MIN, 0));
}
