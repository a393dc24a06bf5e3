// Drawing the tree into the items window's bitmap: z-order, clipping,
// colour depth, partial redraws.
#include <gtest/gtest.h>

#include <functional>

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

// The bitmap as it is now (after a partial redraw) holds a full redraw's
// pixels.
void ExpectAFullRedrawsPixels(Canvas& canvas)
{
    const CKDib partial = *canvas.wnd.GetDib();
    canvas.wnd.DrawAll();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(partial.GetPixel(x, y), canvas.At(x, y)) << x << "," << y;
}

// A canvas with a red item below the items a hiding test puts on top.
struct HidingCanvas : Canvas {
    CFillItem under{RGB(255, 0, 0)};
    HidingCanvas()
    {
        under.SetRect(10, 10, 60, 50);
        under.Create(&base);
    }
    // Whether the redraw after `change` leaves the base and `under` undrawn;
    // either way its pixels are a full redraw's.
    bool ChangeHidesUnder(const std::function<void()>& change)
    {
        wnd.DrawAll();
        base.draws = under.draws = 0;
        change();
        EXPECT_NE(wnd.DrawUpdate(), CRect());
        const bool hidden = under.draws == 0 && base.draws == 0;
        ExpectAFullRedrawsPixels(*this);
        return hidden;
    }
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

// A redrawn area that a plain item at full colour depth covers shows only
// that item and what lies above it: the parent and the siblings below are
// not drawn there; any other item, or one that does not cover the whole
// area, hides nothing. In every case the pixels are a full redraw's (no
// child here covers its whole parent, so a full redraw hides nothing).
TEST(ItemDraw, AnOpaquePlainItemHidesWhatLiesBelowItInTheRedrawnArea)
{
    struct CMark : CFillItem {
        using CFillItem::CFillItem;
    };
    const struct {
        const char* what;
        std::function<void(Canvas&, CItem& top, CItem& second)> change;
        bool hides;
        bool secondOfAnotherClass = false;
    } cases[] = {
        {"a plain item redrawn", [](Canvas&, CItem& top, CItem&) { top.UpdateItem(false); }, true},
        {"two plain items redrawn in one walk",
         [](Canvas&, CItem& top, CItem& second) {
             top.UpdateItem(false);
             second.UpdateItem(false);
         },
         true},
        {"colour depth below full", [](Canvas&, CItem& top, CItem&) { top.SetColorDepth(127, true); }, false},
        {"the parent below full depth",
         [](Canvas& c, CItem& top, CItem&) {
             c.base.SetColorDepth(127, true);
             top.UpdateItem(false);
         },
         false},
        {"no default look", [](Canvas&, CItem& top, CItem&) { top.SetDefaultDrawEnable(false); }, false},
        {"always transparent",
         [](Canvas&, CItem& top, CItem&) {
             top.SetAlwaysTransparent(true);
             top.UpdateItem(false);
         },
         false},
        {"hidden", [](Canvas&, CItem& top, CItem&) { top.SetVisible(false); }, false},
        {"moved: the place it left", [](Canvas&, CItem& top, CItem&) { top.SetRect(22, 20, 42, 40); }, false},
        {"another class on top", [](Canvas&, CItem&, CItem& second) { second.UpdateItem(false); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HidingCanvas canvas;
        CItem top;
        top.SetRect(20, 20, 40, 40);
        CItem plainSecond;
        CMark markSecond(RGB(0, 255, 0));
        CItem& second = c.secondOfAnotherClass ? static_cast<CItem&>(markSecond) : plainSecond;
        second.SetRect(45, 15, 55, 25);
        ASSERT_TRUE(top.Create(&canvas.base));
        ASSERT_TRUE(second.Create(&canvas.base));
        EXPECT_EQ(canvas.ChangeHidesUnder([&] { c.change(canvas, top, second); }), c.hides);
    }
}

// A hook module that fills its item with blue, and says that it paints
// opaquely when `opaque` is set.
class COpaqueHook : public CModuleStatics<COpaqueHook, CItemHookModule> {
public:
    explicit COpaqueHook(CItem* item) : CModuleStatics(item) {}
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        CKDibTools::DrawBoxFill(dib, rect, RGB(0, 0, 255), 1.0, clip);
    }
    bool PaintsOpaquely(const CRect& rect, const CRect& clip) override { return opaque && (clip & rect) == clip; }
    bool opaque = true;
};

// An item of any class whose hook module paints the redrawn area opaquely
// hides what lies below it there, as a plain item does; the pixels are a
// full redraw's.
TEST(ItemDraw, AnItemWhoseHookPaintsOpaquelyHidesWhatLiesBelowIt)
{
    const struct {
        const char* what;
        bool plain;
        bool opaque;
        bool hides;
    } cases[] = {
        {"another class with an opaque hook", false, true, true},
        {"another class with a hook that cannot tell", false, false, false},
        {"a plain item with an opaque hook over its face", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HidingCanvas canvas;
        CItem plainTop;
        CFillItem markTop(RGB(0, 255, 0));
        CItem& top = c.plain ? plainTop : static_cast<CItem&>(markTop);
        top.SetRect(20, 20, 40, 40);
        ASSERT_TRUE(top.Create(&canvas.base));
        COpaqueHook* hook = COpaqueHook::CreateModule(&top);
        ASSERT_NE(hook, nullptr);
        hook->opaque = c.opaque;
        EXPECT_EQ(top.HookPaintsOpaquely(CRect(20, 20, 40, 40), CRect(25, 25, 30, 30)), c.opaque);
        EXPECT_FALSE(top.HookPaintsOpaquely(CRect(20, 20, 40, 40), CRect(15, 25, 30, 30)));
        EXPECT_EQ(canvas.ChangeHidesUnder([&] { top.UpdateItem(false); }), c.hides);
        EXPECT_EQ(canvas.At(20, 20), Bgra(0, 0, 255));
    }
}

// A draw that deletes the sibling hiding another area of the same walk:
// the siblings drawn after it are still drawn right, and the next draw
// shows what lay below the deleted one.
TEST(ItemDraw, ADrawThatDeletesTheHidingSiblingMidWalk)
{
    struct CKiller : CFillItem {
        using CFillItem::CFillItem;
        void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
        {
            CFillItem::OnDraw(dib, rect, clip);
            delete victim;
            victim = nullptr;
        }
        CItem* victim = nullptr;
    };
    Canvas c;
    CKiller killer(RGB(0, 0, 255));
    killer.SetRect(0, 0, 10, 10);
    CFillItem under(RGB(255, 0, 0));
    under.SetRect(10, 10, 60, 50);
    auto* top = new CItem;  // the base deletes it, unless the killer does
    top->SetRect(20, 20, 40, 40);
    CFillItem late(RGB(0, 255, 0));
    late.SetRect(30, 30, 50, 50);
    ASSERT_TRUE(killer.Create(&c.base));
    ASSERT_TRUE(under.Create(&c.base));
    ASSERT_TRUE(top->Create(&c.base));
    ASSERT_TRUE(late.Create(&c.base));
    c.wnd.DrawAll();
    killer.victim = top;
    top->UpdateItem(false);
    killer.UpdateItem(false);
    c.wnd.DrawUpdate();
    EXPECT_EQ(killer.victim, nullptr);
    EXPECT_EQ(c.At(35, 35), Bgra(0, 255, 0)) << "drawn after the deletion";
    c.wnd.DrawUpdate();
    EXPECT_EQ(c.At(25, 25), Bgra(255, 0, 0)) << "what the deleted item hid";
    ExpectAFullRedrawsPixels(c);
}

}  // namespace
