// The drawn tooltip: where its box lies for a point, and what it draws.
#include <gtest/gtest.h>

#include "platform/display/DrawnParts.h"
#include "platform/display/DrawnToolTip.h"

namespace {

// Every tip in these tests is placed inside this area, so the limits 800 and 600 in the expected
// positions come from its right and bottom edges.
constexpr RECT kWork{0, 0, 800, 600};

CToolTipRequest Request(POINT point, std::u16string text = u"Save", bool balloon = false)
{
    CToolTipRequest r;
    r.point = point;
    r.text = std::move(text);
    r.balloon = balloon;
    return r;
}

// The pixel as COLORREF (0x00BBGGRR).
COLORREF At(const CKDib& dib, int x, int y)
{
    // The bits are read as rows of GetWidth() pixels, with red in bits 16 to 23 and blue in bits 0
    // to 7. COLORREF keeps red lowest, so the channels are rebuilt through RGB and the top byte is
    // dropped.
    const std::uint32_t p = dib.GetBits()[y * dib.GetWidth() + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool HasPixelOf(const CKDib& dib, const CRect& area, COLORREF color)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(dib, x, y) == color)
                return true;
    return false;
}

TEST(DrawnToolTip, TheBoxLiesBelowTheMouseAndStaysInTheWorkArea)
{
    // The size is measured once where there is room on all sides. The cases reuse it, so a tip
    // that shrank or grew when moved to an edge would fail as well.
    const CSize size = CDrawnToolTip(Request({100, 100}), kWork).GetRect().Size();
    ASSERT_GT(size.cx, 10);
    ASSERT_GT(size.cy, 10);
    struct Case {
        const char* name;
        POINT mouse;
        CPoint topLeft;
    };
    // With the mouse at y 595 the box cannot fit above 600, so it flips and its bottom lies at
    // 593, two pixels above the mouse. At x 795 it slides left until its right edge is at 800.
    const Case cases[] = {
        {"room below", {100, 100}, CPoint(100, 100 + CDrawnToolTip::kBelowMouse)},
        {"no room below: above", {100, 595}, CPoint(100, 595 - size.cy - 2)},
        {"at the right edge", {795, 100}, CPoint(800 - size.cx, 100 + CDrawnToolTip::kBelowMouse)},
        {"left of the work area", {-50, 100}, CPoint(0, 100 + CDrawnToolTip::kBelowMouse)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CDrawnToolTip(Request(c.mouse), kWork).GetRect(), CRect(c.topLeft, size));
    }
}

TEST(DrawnToolTip, LongTextsWrapAndAreCutToTheWorkArea)
{
    const CRect one = CDrawnToolTip(Request({0, 0}, u"Save"), kWork).GetRect();
    const CRect two = CDrawnToolTip(Request({0, 0}, u"Save\nthe file"), kWork).GetRect();
    EXPECT_GT(two.Height(), one.Height()) << "a line break adds a line";

    std::u16string words;
    for (int i = 0; i < 30000; ++i)
        words += u"word ";
    CDrawnToolTip huge(Request({10, 10}, words), kWork);
    // The constant limits the text alone; the extra 20 pixels allow for the margins and frame
    // around it.
    EXPECT_LE(huge.GetRect().Width(), CDrawnToolTip::kMaxTextWidth + 20);
    EXPECT_LE(huge.GetRect().Height(), 600);
    EXPECT_GT(huge.GetRect().Height(), 3 * one.Height()) << "it wraps";
    CKDib dib;
    huge.Render(dib);
    EXPECT_EQ(dib.GetWidth(), huge.GetRect().Width());
}

TEST(DrawnToolTip, APlainTipAndABalloonAreDrawnApart)
{
    CDrawnToolTip plain(Request({0, 0}, u"Save"), kWork);
    CKDib dib;
    plain.Render(dib);
    ASSERT_EQ(dib.GetWidth(), plain.GetRect().Width());
    ASSERT_EQ(dib.GetHeight(), plain.GetRect().Height());
    const COLORREF back = At(dib, 2, 2);
    EXPECT_EQ(back, RGB(255, 255, 225));
    EXPECT_NE(At(dib, 0, 0), back) << "a frame";
    // In the dib's own coordinates, less one pixel on each side, so that a frame pixel cannot be
    // taken for text.
    CRect inside(CPoint(0, 0), plain.GetRect().Size());
    inside.DeflateRect(1, 1);
    EXPECT_TRUE(HasPixelOf(dib, inside, drawn::kText)) << "the text";

    CDrawnToolTip balloon(Request({0, 0}, u"Save", true), kWork);
    EXPECT_TRUE(balloon.IsBalloon());
    EXPECT_GT(balloon.GetRect().Width(), plain.GetRect().Width()) << "wider margins";
    balloon.Render(dib);
    EXPECT_EQ(At(dib, 3, 3), RGB(255, 255, 255));
    // A square frame would give both pixels of the top row the same colour; a rounded one leaves
    // the corner pixel outside its outline.
    EXPECT_NE(At(dib, 0, 0), At(dib, 2, 0)) << "a rounded corner";
}

}  // namespace
