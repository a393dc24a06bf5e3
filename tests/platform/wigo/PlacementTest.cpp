// Modules that place items: rearrange rules, rectangle sync, splitters.
#include <gtest/gtest.h>

#include <memory>

#include "platform/winapi/Clock.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/IIAutoRearrange.h"
#include "platform/wigo/IISplitterView.h"
#include "platform/wigo/IISyncRect.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

using R = CKRearrangeRect;

// Members are destroyed in reverse order: the base item, then the window, then the clock. The
// clock comes first so that it is in place before the window exists and outlasts everything that
// may ask for the time.
struct Scene {
    Scene()
    {
        wnd.SetClientSize(CSize(200, 200));
        base.Create(&wnd);
    }
    // The body runs before any member is destroyed, so queued work still finds the window and the
    // base item alive.
    ~Scene() { CThreadLoop::RunUntilIdle(); }
    // Name and rectangle are set before Create, so the item enters the tree with its final values.
    // The parent deletes it, so a returned pointer is valid only while the parent lives, unless a
    // test deletes the item itself first.
    CItem* Make(CItem* parent, const CRect& rect, const char* name = "")
    {
        auto* item = new CItem;  // owned by its parent
        item->SetName(CString::FromUtf8(name));
        item->SetRect(rect);
        item->Create(parent);
        return item;
    }
    zutest::CManualClock clock;
    CItemsWnd wnd;
    CItem base;
};

TEST(AutoRearrange, FollowsTheParentsSizeOnly)
{
    Scene s;
    CItem* parent = s.Make(&s.base, CRect(0, 0, 100, 50));
    CItem* child = s.Make(parent, CRect(1, 1, 2, 2));
    CIIAutoRearrange* module = CIIAutoRearrange::CreateModule(child);
    // Each side is an offset from a side of the parent. For a parent of 100 by 50 that gives left
    // 10, top 5, right 100 - 10 = 90 and bottom 50 - 5 = 45.
    module->SetSetting(
        R(R::OFFSETMODE_LEFT, 10, R::OFFSETMODE_TOP, 5, R::OFFSETMODE_RIGHT, -10, R::OFFSETMODE_BOTTOM, -5));
    EXPECT_EQ(child->GetRect(), CRect(1, 1, 2, 2)) << "setting the rule applies nothing";
    EXPECT_TRUE(module->Rearrange());
    EXPECT_EQ(child->GetRect(), CRect(10, 5, 90, 45));

    parent->SetRect(0, 0, 200, 80);
    EXPECT_EQ(child->GetRect(), CRect(10, 5, 190, 75));
    // This rectangle breaks the rule on purpose. It stays until the parent's size changes, so the
    // move on the next line would show up if it triggered a rearrangement.
    child->SetRect(0, 0, 5, 5);
    parent->SetPosition(CPoint(3, 3));
    EXPECT_EQ(child->GetRect(), CRect(0, 0, 5, 5)) << "a move of the parent is no new size";

    // The anchored sides run from 10 to 90 and from 5 to 45, so their centre is (50, 25). A size
    // of 20 by 10 around it gives (40, 20, 60, 30), which is reached only once the animation time
    // has passed.
    module->SetFixedSize(CSize(20, 10), true);
    parent->SetRect(0, 0, 100, 50);
    EXPECT_TRUE(child->IsMoving()) << "animated: a move";
    CThreadLoop::AdvanceTime(CItem::kAnimationMs);
    EXPECT_EQ(child->GetRect(), CRect(40, 20, 60, 30)) << "fixed size, centred between anchored sides";

    // Created later, under another parent: arranged at once, and it
    // follows the new parent only.
    CItem* other = s.Make(&s.base, CRect(0, 100, 60, 140));
    // Destroy takes the child out of the first parent but keeps the object and its module, so it
    // can be created again elsewhere. From then on the new parent owns it.
    child->Destroy();
    child->SetRect(0, 0, 1, 1);
    // An empty size turns the fixed size off, so the next arrangement uses all four anchored sides
    // again: 60 by 40 gives right 50 and bottom 35.
    module->SetFixedSize(CSize(), false);
    ASSERT_TRUE(child->Create(other));
    EXPECT_EQ(child->GetRect(), CRect(10, 5, 50, 35));
    parent->SetRect(0, 0, 30, 30);
    EXPECT_EQ(child->GetRect(), CRect(10, 5, 50, 35));
    other->SetSize(CSize(80, 40));
    EXPECT_EQ(child->GetRect(), CRect(10, 5, 70, 35));

    delete other;  // the watched parent goes first: nothing is left behind
    CIIAutoRearrange lone(nullptr);
    EXPECT_FALSE(lone.Rearrange());
}

// The host's rectangle is converted to window coordinates and then to those of each target's
// parent. The host lies at (10, 10) in a holder at (5, 5), so it starts at (15, 15) in the window;
// for the target whose parent starts at x = 20, left becomes 15 - 20 = -5.
TEST(SyncRect, TargetsTakeTheRectangleAsItLiesInTheWindow)
{
    Scene s;
    // It matches the target by both name and class but has to be passed over: moving it would move
    // the host inside it, and with that the rectangle being copied.
    CItem* holder = s.Make(&s.base, CRect(5, 5, 100, 100), "t");  // an ancestor of the host
    CItem* host = s.Make(holder, CRect(10, 10, 50, 30));
    CItem* plain = s.Make(&s.base, CRect(0, 0, 1, 1), "t");
    CItem* shifted = s.Make(s.Make(&s.base, CRect(20, 0, 150, 150)), CRect(0, 0, 1, 1), "t");
    CItem* untouched = s.Make(&s.base, CRect(0, 0, 1, 1), "u");

    CIISyncRect* sync = CIISyncRect::CreateModule(host);
    CIISyncRect::CTargetArray targets;
    targets.Add(CIISyncRect::CTarget(u"", u""));  // matches nothing
    targets.Add(CIISyncRect::CTarget(u"t", u"CItem"));
    sync->SetTargetItem(targets);
    EXPECT_EQ(plain->GetRect(), CRect(15, 15, 55, 35));
    EXPECT_EQ(shifted->GetRect(), CRect(-5, 15, 35, 35));
    EXPECT_EQ(holder->GetRect(), CRect(5, 5, 100, 100)) << "never an ancestor";
    EXPECT_EQ(untouched->GetRect(), CRect(0, 0, 1, 1));
    EXPECT_EQ(sync->GetTargetItem().GetSize(), 2);

    host->SetRect(0, 0, 10, 10);
    EXPECT_EQ(plain->GetRect(), CRect(5, 5, 15, 15));
    // The module must not hold on to items found earlier, since a target can be deleted between
    // two updates. The next change of the host would otherwise reach a dead pointer.
    delete shifted;  // found anew each time
    host->SetRect(1, 1, 11, 11);
    EXPECT_EQ(plain->GetRect(), CRect(6, 6, 16, 16));
}

// The host's rectangle is converted between the two windows. A fixed size of 100 shown in a client
// area of 200 makes the scale 2, so the host's (20, 40, 60, 80) becomes (10, 20, 30, 40) in the
// item's space.
TEST(SyncRectDangle, FollowsAHostInAnotherWindow)
{
    Scene s;
    CItemsWnd scaled;  // its base space shows at twice the size
    scaled.SetScalable(true);
    scaled.SetScalableAboveFixedSize(true);
    scaled.SetFixedSize(CSize(100, 100));
    scaled.SetClientSize(CSize(200, 200));
    CItem scaledBase;
    scaledBase.Create(&scaled);
    CItem* item = s.Make(&scaledBase, CRect(0, 0, 1, 1));
    CItem* host = s.Make(&s.base, CRect(20, 40, 60, 80));

    CIISyncRectDangle* dangle = CIISyncRectDangle::CreateModule(item);
    // False only stores the host. GetUpdateRect can then report the rectangle to come without
    // moving the item, and UpdateRect applies it.
    dangle->SetSyncHostItem(host, false);
    EXPECT_EQ(item->GetRect(), CRect(0, 0, 1, 1));
    EXPECT_EQ(dangle->GetUpdateRect(), CRect(10, 20, 30, 40));
    dangle->UpdateRect();
    EXPECT_EQ(item->GetRect(), CRect(10, 20, 30, 40));
    {
        // The two scopes nest. The change made inside is not lost: once both have ended, the item
        // takes the host's latest place, 40 by 40 pixels at the origin, halved to 20 by 20.
        CIISyncRectDangle::CUpdateSuspend outer(dangle);
        CIISyncRectDangle::CUpdateSuspend inner(dangle);
        host->SetPosition(CPoint(0, 0));
        EXPECT_EQ(item->GetRect(), CRect(10, 20, 30, 40)) << "held back";
    }
    EXPECT_EQ(item->GetRect(), CRect(0, 0, 20, 20));
    host->SetPosition(CPoint(40, 40));
    EXPECT_EQ(item->GetRect(), CRect(20, 20, 40, 40));

    // The deleted host is forgotten, so a later UpdateRect has no source and leaves the item at
    // its last rectangle.
    delete host;
    EXPECT_EQ(dangle->GetSyncHostItem(), nullptr);
    dangle->UpdateRect();
    EXPECT_EQ(item->GetRect(), CRect(20, 20, 40, 40));
}

// The setters lay the items out themselves, so the rectangles can be checked right after
// construction. The thumb's height of 4 is what it takes from the view's 64, leaving 60 to share
// between the two sides.
struct Splitter : Scene {
    Splitter()
    {
        view = Make(&base, CRect(0, 0, 100, 64));
        a = Make(view, CRect());
        b = Make(view, CRect());
        thumb = Make(view, CRect(0, 0, 4, 4));
        module = CIISplitterView::CreateModule(view);
        CItemPtrArray list;
        list.Add(a);
        module->SetTargetItem(CIISplitterView::CLIENT_A, list);
        list.SetAt(0, b);
        module->SetTargetItem(CIISplitterView::CLIENT_B, list);
        list.SetAt(0, thumb);
        module->SetThumbItem(list);
    }
    CItem *view, *a, *b, *thumb;
    CIISplitterView* module;
};

TEST(SplitterView, RulesKeepTheirShareWhenTheViewResizes)
{
    Splitter s;
    EXPECT_EQ(s.a->GetRect(), CRect(0, 0, 100, 30)) << "halfway of what the thumb leaves";
    EXPECT_EQ(s.thumb->GetRect(), CRect(0, 30, 100, 34));
    EXPECT_EQ(s.b->GetRect(), CRect(0, 34, 100, 64));

    // At 124 pixels the thumb leaves 120. By percent A gets half, 60; by A's size it keeps 30; by
    // B's size B keeps 30 and A gets 90. Each rule has its own splitter, so no earlier layout
    // carries over.
    struct Case {
        int rule;
        int sizeA;  // after the view grew from 64 to 124 pixels
    };
    for (const Case c : {Case{CIISplitterView::RULE_PERCENT, 60}, Case{CIISplitterView::RULE_SIZEA, 30},
                         Case{CIISplitterView::RULE_SIZEB, 90}}) {
        Splitter t;
        CIISplitterView::CSetting setting = t.module->GetSetting();
        setting.m_nRule = c.rule;
        t.module->SetSetting(setting);
        t.view->SetSize(CSize(100, 124));
        EXPECT_EQ(t.a->GetRect().Height(), c.sizeA) << "rule " << c.rule;
        EXPECT_EQ(t.b->GetRect().bottom, 124);
        t.view->SetSize(CSize(100, 64));
        EXPECT_EQ(t.a->GetRect().Height(), 30) << "back where it was, rule " << c.rule;
    }

    CIISplitterView::CSetting setting;
    setting.m_nMode = CIISplitterView::MODE_RIGHTLEFT;
    setting.m_rcOffset = CRect(2, 3, 2, 3);
    // The first number is B's least size. The 0 in second place sets no upper limit, as B ends up
    // 70 wide.
    setting.m_rangeB = CKRange<int>(70, 0);
    {
        CIISplitterView::CUpdateSuspend scope(s.module);
        s.module->SetSetting(setting);
        EXPECT_EQ(s.a->GetRect(), CRect(0, 0, 100, 30)) << "held back";
    }
    // The offsets leave x from 2 to 98, which is 96, or 92 without the thumb. Half would be 46
    // each, but B needs 70, so A gets 22 and ends at 24.
    EXPECT_EQ(s.a->GetRect(), CRect(2, 3, 24, 61)) << "B keeps its least size of 70 of the 92 left";
    EXPECT_EQ(s.thumb->GetRect(), CRect(24, 3, 28, 61));
    EXPECT_EQ(s.b->GetRect(), CRect(28, 3, 98, 61));
}

TEST(SplitterView, ANewSplitterStartsHalfwayInTheModeAndRuleItIsGiven)
{
    // The first layout ran top to bottom; a side-by-side split by A's size
    // must not keep A's height of that layout as its width.
    for (const int rule : {CIISplitterView::RULE_PERCENT, CIISplitterView::RULE_SIZEA, CIISplitterView::RULE_SIZEB}) {
        Splitter s;
        CIISplitterView::CSetting setting = s.module->GetSetting();
        setting.m_nMode = CIISplitterView::MODE_RIGHTLEFT;
        setting.m_nRule = rule;
        s.module->SetSetting(setting);
        // Of the width of 100 the thumb takes 4, and half of the remaining 96 is 48. Had A kept
        // its height from the first layout, it would be 30 wide.
        EXPECT_EQ(s.a->GetRect(), CRect(0, 0, 48, 64)) << "rule " << rule;
        EXPECT_EQ(s.b->GetRect(), CRect(52, 0, 100, 64)) << "rule " << rule;
    }

    Splitter moved;
    // Unlike the untouched splitters above, this one has an explicit boundary, which the change of
    // rule must not reset to halfway. A share of 20 in 60 would grow to 40 of 120, so the 20 below
    // also shows that the new rule is in force.
    moved.module->SetSizeA(20);
    CIISplitterView::CSetting setting = moved.module->GetSetting();
    setting.m_nRule = CIISplitterView::RULE_SIZEA;
    moved.module->SetSetting(setting);
    moved.view->SetSize(CSize(100, 124));
    EXPECT_EQ(moved.a->GetRect().Height(), 20) << "a boundary the user set stays through a change of rule";
}

TEST(SplitterView, TheThumbDragsTheBoundary)
{
    Splitter s;
    // The press lands one pixel below the thumb's top edge at 30, and that distance is kept during
    // the drag: moving to 41 puts the top at 40.
    s.wnd.ProcessMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 31));
    EXPECT_TRUE(s.module->IsDragging());
    s.wnd.ProcessMouseMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 41));
    EXPECT_EQ(s.a->GetRect().bottom, 40);
    EXPECT_EQ(s.thumb->GetRect(), CRect(0, 40, 100, 44));
    // The position is clamped so that the thumb stays inside the view: A ends at 60, the thumb at
    // 64, and B is left with no height. The pointer is far outside the thumb by now, yet the drag
    // goes on until the button is released.
    s.wnd.ProcessMouseMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 200));
    EXPECT_EQ(s.b->GetRect(), CRect(0, 64, 100, 64)) << "as far as the view goes";
    s.wnd.ProcessMouseMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 200));
    EXPECT_FALSE(s.module->IsDragging());
    s.view->SetSize(CSize(100, 124));
    // A held all 60 of the 60 pixels to share, so it gets all 120 of the new ones.
    EXPECT_EQ(s.a->GetRect().bottom, 120) << "percent: the dragged share stays";

    // Once the thumb is deleted, no room is set aside for it: A fills all 100 pixels and B stays
    // empty at the lower edge.
    delete s.thumb;  // a thumb that goes leaves the splitter
    s.view->SetSize(CSize(100, 100));
    EXPECT_EQ(s.b->GetRect(), CRect(0, 100, 100, 100));
    CItem* other = s.Make(s.view, CRect(0, 0, 2, 2));
    CItemPtrArray thumbs;
    thumbs.Add(other);
    s.module->SetThumbItem(thumbs);
    EXPECT_EQ(other->GetHookModuleCount(), 1);
    // This deletes the module, so the pointer in the fixture must not be used after it. The hook
    // it had placed on the thumb belongs to another item and has to be removed explicitly, not by
    // the view's own cleanup.
    s.view->DeleteHookModule(s.module);
    EXPECT_EQ(other->GetHookModuleCount(), 0) << "the thumb hooks go with the splitter";
}

}  // namespace
