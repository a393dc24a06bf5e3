// Drawing the tree into the items window's bitmap: z-order, clipping,
// colour depth, partial redraws.
#include <gtest/gtest.h>

#include "platform/pictra/KDibTools.h"
#include "tests/platform/wigo/WigoTestSupport.h"
#include "tests/support/Bgra.h"

using namespace wigotest;

namespace {

using zutest::Bgra;

// An item that fills its rectangle with one colour and counts its draws.
class CFillItem : public CItem {
public:
    explicit CFillItem(COLORREF color) : m_color(color) { SetDefaultDrawEnable(false); }
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        ++draws;
        CKDibTools::DrawBoxFill(dib, rect, m_color, GetColorDepth_f(), clip);
    }
    int draws = 0;
    COLORREF m_color;
};

struct Canvas {
    CItemsWnd wnd;
    CFillItem base{RGB(0, 0, 0)};
    Canvas()
    {
        wnd.SetClientSize(CSize(100, 60));
        base.Create(&wnd);
        wnd.DrawUpdate();
    }
    std::uint32_t At(int x, int y) const { return wnd.GetDib()->GetPixel(x, y); }
};

TEST(ItemDraw, ChildrenOverParentsBySiblingOrder)
{
    Canvas c;
    EXPECT_EQ(c.base.GetRect(), CRect(0, 0, 100, 60)) << "the base item fills the window";
    CFillItem red(RGB(255, 0, 0)), green(RGB(0, 255, 0)), blue(RGB(0, 0, 255));
    red.SetRect(10, 10, 50, 50);
    green.SetRect(30, 10, 70, 50);
    blue.SetRect(5, 5, 20, 20);  // inside red: drawn over it, clipped to it
    ASSERT_TRUE(red.Create(&c.base));
    ASSERT_TRUE(green.Create(&c.base));
    ASSERT_TRUE(blue.Create(&red));
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(15, 30), Bgra(255, 0, 0));
    EXPECT_EQ(c.At(40, 30), Bgra(0, 255, 0)) << "the later sibling on top";
    EXPECT_EQ(c.At(16, 16), Bgra(0, 0, 255));
    EXPECT_EQ(c.At(5, 5), Bgra(0, 0, 0));

    red.SetZOrderTop();
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(40, 30), Bgra(255, 0, 0));

    blue.SetRect(35, 5, 60, 20);  // sticks out of red on the right
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(45, 16), Bgra(0, 0, 255));
    EXPECT_EQ(c.At(52, 16), Bgra(0, 255, 0)) << "clipped to its parent";
}

TEST(ItemDraw, ColourDepthIsOpacityAndHiddenItemsAreNotDrawn)
{
    Canvas c;
    CFillItem white(RGB(255, 255, 255));
    white.SetRect(0, 0, 10, 10);
    ASSERT_TRUE(white.Create(&c.base));
    c.base.SetColorDepth(64);
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(5, 5) & 0xFFFFFFu, 0x808080u) << "the parent's half";
    white.SetColorDepth(64);
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(5, 5) & 0xFFFFFFu, 0x404040u) << "half of half";
    c.base.SetColorDepth(128);
    white.SetVisible(false);
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(5, 5), Bgra(0, 0, 0));
    white.SetVisible(true);
    white.SetAlwaysTransparent(true);
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(5, 5), Bgra(0, 0, 0)) << "an always transparent item paints nothing";
}

TEST(ItemDraw, OnlyTheChangedAreaIsRedrawn)
{
    Canvas c;
    CFillItem left(RGB(255, 0, 0)), right(RGB(0, 255, 0));
    left.SetRect(0, 0, 40, 40);
    right.SetRect(60, 0, 100, 40);
    ASSERT_TRUE(left.Create(&c.base));
    ASSERT_TRUE(right.Create(&c.base));
    c.wnd.DrawUpdate();
    left.draws = right.draws = 0;
    EXPECT_FALSE(c.wnd.HasUpdate());

    right.m_color = RGB(0, 0, 255);
    right.UpdateItem(false);
    EXPECT_EQ(c.wnd.DrawUpdate(), CRect(60, 0, 100, 40));
    EXPECT_EQ(right.draws, 1);
    EXPECT_EQ(left.draws, 0);
    EXPECT_EQ(c.At(80, 20), Bgra(0, 0, 255));

    right.SetRect(50, 0, 90, 40);  // both the old and the new place
    EXPECT_EQ(c.wnd.DrawUpdate(), CRect(50, 0, 100, 40));
    EXPECT_EQ(c.At(95, 20), Bgra(0, 0, 0));
    EXPECT_EQ(left.draws, 0);

    right.m_color = RGB(255, 255, 0);
    right.UpdateItem(true);
    EXPECT_EQ(c.At(60, 20), Bgra(255, 255, 0)) << "drawn at once";
    {
        CItemsWnd::CDeferDraw defer(&c.wnd);
        right.m_color = RGB(0, 255, 255);
        right.UpdateItem(true);
        EXPECT_EQ(c.At(60, 20), Bgra(255, 255, 0)) << "held back";
    }
    EXPECT_EQ(c.At(60, 20), Bgra(0, 255, 255));
}

TEST(ItemDraw, ItemsMadeDuringADrawAreDrawnFromTheNextDraw)
{
    struct CSpawner : CFillItem {
        using CFillItem::CFillItem;
        void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
        {
            CFillItem::OnDraw(dib, rect, clip);
            if (!spawned) {
                spawned = new CFillItem(RGB(0, 0, 255));
                spawned->SetRect(0, 0, 10, 10);
                spawned->Create(this);
            }
        }
        CFillItem* spawned = nullptr;
    };
    Canvas c;
    CSpawner spawner(RGB(255, 0, 0));
    spawner.SetRect(0, 0, 20, 20);
    ASSERT_TRUE(spawner.Create(&c.base));
    c.wnd.DrawUpdate();
    ASSERT_NE(spawner.spawned, nullptr);
    EXPECT_EQ(spawner.spawned->draws, 0);
    EXPECT_EQ(c.At(5, 5), Bgra(255, 0, 0));
    EXPECT_TRUE(c.wnd.HasUpdate());
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(5, 5), Bgra(0, 0, 255));
}

TEST(ItemDraw, TheWindowsDrawGoesUnderAndOverTheTree)
{
    struct CFrame : CItemsWnd::CItemsWndDraw {
        void OnDrawBackground(CKDib* dib, const CRect& area) override
        {
            CKDibTools::DrawBoxFill(dib, area, RGB(0, 0, 255), 1.0, area);
        }
        void OnDrawForeground(CKDib* dib, const CRect& area) override
        {
            CKDibTools::DrawBoxFill(dib, CRect(0, 0, 2, 2), RGB(255, 255, 255), 1.0, area);
        }
    } frame;
    CItemsWnd wnd;
    wnd.SetItemsWndDraw(&frame);
    EXPECT_EQ(wnd.GetItemsWndDraw(), &frame);
    wnd.SetClientSize(CSize(20, 20));
    CItem base;
    base.SetDefaultDrawEnable(false);
    CFillItem red(RGB(255, 0, 0));
    red.SetRect(5, 5, 10, 10);
    ASSERT_TRUE(base.Create(&wnd));
    ASSERT_TRUE(red.Create(&base));
    wnd.DrawUpdate();
    EXPECT_EQ(wnd.GetDib()->GetPixel(15, 15), Bgra(0, 0, 255));
    EXPECT_EQ(wnd.GetDib()->GetPixel(7, 7), Bgra(255, 0, 0));
    EXPECT_EQ(wnd.GetDib()->GetPixel(1, 1), Bgra(255, 255, 255));
}

TEST(ItemDraw, TheDefaultLookIsAFramedFace)
{
    CItem::SetDefaultDefaultDrawEnable(false);
    CItem off;
    CItem::SetDefaultDefaultDrawEnable(true);
    EXPECT_FALSE(off.IsDefaultDrawEnable());
    Canvas c;
    CItem plain;
    EXPECT_TRUE(plain.IsDefaultDrawEnable());
    plain.SetRect(10, 10, 30, 30);
    ASSERT_TRUE(plain.Create(&c.base));
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(10, 10), Bgra(128, 128, 128));
    EXPECT_EQ(c.At(20, 20), Bgra(236, 236, 236));
    EXPECT_EQ(c.At(30, 30), Bgra(0, 0, 0));
}

}  // namespace
