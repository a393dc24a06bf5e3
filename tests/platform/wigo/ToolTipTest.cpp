// Tooltips: the mouse resting on an item asks it (and its hook modules)
// for one; the window shows the answer until the mouse leaves its area, a
// button or key goes down, or the item goes. On the headless display and
// the manual clock.
#include <gtest/gtest.h>

#include "platform/winapi/Messages.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

using CToolTipInfo = CItemInterface::CToolTipInfo;

// A hook that records each request and answers with `answer`, if set.
class CTipHook : public CModuleStatics<CTipHook, CItemHookModule> {
public:
    using CModuleStatics::CModuleStatics;
    // The point and the record are copied before the answer runs, so `received` holds what the
    // window passed in and not what the answer wrote. The answer comes last and no member is
    // touched after it, because one test's answer deletes the hooked item.
    void OnToolTipProc(CPoint point, CToolTipInfo& info) override
    {
        asked.push_back(point);
        received.push_back(info);
        if (answer)
            answer(info);
    }
    std::function<void(CToolTipInfo&)> answer;
    std::vector<CPoint> asked;
    std::vector<CToolTipInfo> received;
};

// The area is given in the item's own coordinates. Left empty, it stands for the whole item. The
// closure keeps the pointer and not the characters, so the text must outlive it, as a literal
// does.
std::function<void(CToolTipInfo&)> Says(const char16_t* text, bool balloon = false, CRect area = CRect())
{
    return [=](CToolTipInfo& info) {
        info.m_bShow = true;
        info.m_bBalloon = balloon;
        info.m_sText = text;
        info.m_rcArea = area;
    };
}

// A host window at the screen's origin with its items window:
// base (0,0,200,100) > item (20,20,80,60) with a tip hook; base > other
// (100,20,160,60) without hooks.
struct Scene {
    // Declared before the items, so it is destroyed after them and they never outlive their
    // window.
    CHostedItemsWnd hosted;
    CItem base;
    CItem item;
    CItem other;
    CTipHook* hook;
    Scene()
    {
        base.SetRect(0, 0, 200, 100);
        item.SetRect(20, 20, 80, 60);
        other.SetRect(100, 20, 160, 60);
        // Parents come first: `item` and `other` are created under a base that is already in the
        // window.
        base.Create(&hosted.wnd);
        item.Create(&base);
        other.Create(&base);
        hook = new CTipHook(&item);
        hook->answer = Says(u"Save");
    }
    HWND Hwnd() const { return hosted.wnd.GetSafeHwnd(); }
    void Move(int x, int y) { InjectMouse(Hwnd(), WM_MOUSEMOVE, x, y); }
    // Steps the manual clock by exactly the delay, so a wait that began at the last move is just
    // due and no real time passes.
    void Rest() { CThreadLoop::AdvanceTime(CItemsWnd::kToolTipDelayMs); }
    bool Shown() const { return hosted.wnd.GetShownToolTip().has_value(); }
    // The items window and the display agree on what shows.
    void ExpectShown(bool shown)
    {
        EXPECT_EQ(Shown(), shown);
        // Asked separately by window handle, so a tooltip left on the display after the items
        // window dropped it is caught.
        EXPECT_EQ(CHeadlessDisplay::Get()->GetToolTip(Hwnd()).has_value(), shown);
    }
};

TEST(ToolTip, RestingOnAnItemAsksItWithAFreshRecordAndShowsTheAnswer)
{
    Scene s;
    s.Move(30, 25);
    // Must be shorter than the delay, or the first move would already have led to a question.
    CThreadLoop::AdvanceTime(300);
    s.Move(35, 30);
    // Counted from the first move this is 299 ms past the delay, and from the second 1 ms short of
    // it. An unasked hook therefore proves that the second move restarted the wait.
    CThreadLoop::AdvanceTime(CItemsWnd::kToolTipDelayMs - 1);
    EXPECT_TRUE(s.hook->asked.empty()) << "the move started the wait again";
    CThreadLoop::AdvanceTime(1);
    // The mouse is at (35, 30) in the window and the item starts at (20, 20), which leaves (15,
    // 10).
    ASSERT_EQ(s.hook->asked, (std::vector<CPoint>{CPoint(15, 10)})) << "in the item's coordinates";
    EXPECT_EQ(s.hook->received[0], CToolTipInfo());

    const std::optional<CItemsToolTip> tip = s.hosted.wnd.GetShownToolTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->m_sText, u"Save");
    EXPECT_FALSE(tip->m_bBalloon);
    // Unlike the point given to the hook, this one is in the window's coordinates.
    EXPECT_EQ(tip->m_point, CPoint(35, 30));
    EXPECT_EQ(tip->m_rcArea, CRect(20, 20, 80, 60)) << "an empty area is the item";
    EXPECT_EQ(tip->m_pItem, &s.item);
    const std::optional<CToolTipRequest> shown = CHeadlessDisplay::Get()->GetToolTip(s.Hwnd());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, u"Save");
    EXPECT_EQ(shown->point.x, 35);
    EXPECT_EQ(shown->point.y, 30);
    EXPECT_FALSE(shown->balloon);

    // No move comes between the two rests, so a second question could only come from a wait that
    // repeats.
    s.Rest();
    EXPECT_EQ(s.hook->asked.size(), 1u) << "asked once per rest";
}

TEST(ToolTip, TheAnswerDecidesWhatShows)
{
    struct Case {
        const char* name;
        // With no function set the hook is still called but leaves the record as it came, with
        // showing off.
        std::function<void(CToolTipInfo&)> answer;
        bool shown;
        bool balloon;
        CRect area;
    };
    const Case cases[] = {
        {"no hook answers", nullptr, false, false, CRect()},
        {"show off", [](CToolTipInfo& i) { i.m_sText = u"Save"; }, false, false, CRect()},
        {"show on, no text", Says(u""), false, false, CRect()},
        {"a balloon", Says(u"Save", true), true, true, CRect(20, 20, 80, 60)},
        {"an area of its own", Says(u"Save", false, CRect(5, 5, 30, 20)), true, false, CRect(25, 25, 50, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so no tooltip or pending wait carries over.
        Scene s;
        s.hook->answer = c.answer;
        s.Move(30, 30);
        s.Rest();
        s.ExpectShown(c.shown);
        // Nothing shows here, so the optionals read below would be empty.
        if (!c.shown)
            continue;
        EXPECT_EQ(s.hosted.wnd.GetShownToolTip()->m_bBalloon, c.balloon);
        EXPECT_EQ(CHeadlessDisplay::Get()->GetToolTip(s.Hwnd())->balloon, c.balloon);
        // The window reports the area in its own coordinates: (5, 5, 30, 20) in an item at (20,
        // 20) becomes (25, 25, 50, 40).
        EXPECT_EQ(s.hosted.wnd.GetShownToolTip()->m_rcArea, c.area);
    }

    Scene s;
    // This point lies in `other`, which has no hook. The question must not go to its sibling's
    // hook instead.
    s.Move(130, 30);
    s.Rest();
    s.ExpectShown(false);
    EXPECT_TRUE(s.hook->asked.empty()) << "only the item under the mouse is asked";
}

TEST(ToolTip, ItStaysInItsAreaAndGoesWithTheMouseAButtonOrAKey)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> act;
        bool stays;
    };
    // Each action starts with the tooltip showing and the mouse at (30, 30). The item covers (20,
    // 20, 80, 60), so (70, 50) is still inside it and (120, 30) is in `other`.
    const Case cases[] = {
        {"a move within the item", [](Scene& s) { s.Move(70, 50); }, true},
        {"a move onto another item", [](Scene& s) { s.Move(120, 30); }, false},
        {"leaving the window", [](Scene& s) { SendMessageW(s.Hwnd(), WM_MOUSELEAVE, 0, 0); }, false},
        {"the left button", [](Scene& s) { InjectMouse(s.Hwnd(), WM_LBUTTONDOWN, 30, 30); }, false},
        {"the right button", [](Scene& s) { InjectMouse(s.Hwnd(), WM_RBUTTONDOWN, 30, 30); }, false},
        {"a key", [](Scene& s) { InjectKeyDown(s.Hwnd(), VK_SPACE); }, false},
        {"the item hidden, then a move",
         [](Scene& s) {
             // The following move stays within the old area, so it is the item's visibility and
             // not the mouse's position that ends the tooltip.
             s.item.SetVisible(false);
             s.Move(31, 30);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.Move(30, 30);
        s.Rest();
        // Without this, the cases that expect no tooltip would also pass if none had ever
        // appeared.
        ASSERT_TRUE(s.Shown());
        c.act(s);
        s.ExpectShown(c.stays);
        // Runs after every case but matters for the key case, which would otherwise leave the
        // space key down.
        InjectKeyUp(s.Hwnd(), VK_SPACE);
    }
}

TEST(ToolTip, LeavingAnAreaWithinTheItemHidesItAndTheNextRestAsksAgain)
{
    Scene s;
    // The item is 60 by 40, so this is its left half, (20, 20, 50, 60) in the window.
    s.hook->answer = Says(u"left half", false, CRect(0, 0, 30, 40));
    s.Move(30, 30);
    s.Rest();
    ASSERT_TRUE(s.Shown());
    // Replaced before the move, so the text that shows next tells whether the hook was asked again
    // or the old answer reused.
    s.hook->answer = Says(u"right half", false, CRect(30, 0, 60, 40));
    // x = 60 is past the left half's edge at 50 but within the item, which ends at 80. Only the
    // narrower area can hide the tooltip.
    s.Move(60, 30);
    s.ExpectShown(false);
    s.Rest();
    ASSERT_TRUE(s.Shown());
    EXPECT_EQ(s.hosted.wnd.GetShownToolTip()->m_sText, u"right half");
    EXPECT_EQ(s.hook->asked, (std::vector<CPoint>{CPoint(10, 10), CPoint(40, 10)}));
}

TEST(ToolTip, AfterAPressTheItemIsNotAskedUntilTheMouseHasBeenElsewhere)
{
    Scene s;
    s.Move(30, 30);
    // The press comes before the delay has run out, so it has to cancel a pending wait and not a
    // visible tooltip.
    InjectClick(s.Hwnd(), 30, 30);
    // A move inside the pressed item would normally start a new wait. Here it must not.
    s.Move(35, 30);
    s.Rest();
    EXPECT_TRUE(s.hook->asked.empty());
    // Passing over `other` is what makes the item eligible again; the same move to (35, 30) now
    // leads to a question.
    s.Move(120, 30);
    s.Move(35, 30);
    s.Rest();
    EXPECT_EQ(s.hook->asked.size(), 1u);
    s.ExpectShown(true);
}

TEST(ToolTip, AnItemThatGoesTakesItsTooltipWithIt)
{
    {
        SCOPED_TRACE("deleted while it shows");
        Scene s;
        auto* doomed = new CItem;
        // Below `item` and `other`, which both end at y = 60, so the mouse at (30, 80) meets only
        // this item.
        doomed->SetRect(20, 70, 80, 90);
        ASSERT_TRUE(doomed->Create(&s.base));
        (new CTipHook(doomed))->answer = Says(u"Doomed");
        s.Move(30, 80);
        s.Rest();
        ASSERT_TRUE(s.Shown());
        delete doomed;
        // Checked with no mouse message or clock step in between: the deletion itself must take
        // the tooltip down.
        s.ExpectShown(false);
        // The mouse is now over the base, which has no hook, so resting where the item was brings
        // nothing back.
        s.Move(31, 80);
        s.Rest();
        s.ExpectShown(false);
    }
    {
        SCOPED_TRACE("destroyed while it shows");
        Scene s;
        s.Move(30, 30);
        s.Rest();
        // The object lives on until the scene ends, so being taken out of the window is enough to
        // end its tooltip.
        s.item.Destroy();
        s.ExpectShown(false);
    }
    {
        SCOPED_TRACE("deleted by its own hook while it answers");
        Scene s;
        auto* doomed = new CItem;
        doomed->SetRect(20, 70, 80, 90);
        ASSERT_TRUE(doomed->Create(&s.base));
        (new CTipHook(doomed))->answer = [doomed](CToolTipInfo& info) {
            // The record is filled in before the item goes, so the window gets a complete answer
            // for an item that no longer exists and must drop it.
            Says(u"Doomed")(info);
            delete doomed;
        };
        s.Move(30, 80);
        s.Rest();
        s.ExpectShown(false);
    }
}

TEST(ToolTip, AnItemsWindowWithoutAWindowShowsItToTheQueryAlone)
{
    // There is no scene here, so the test sets the manual clock itself before the move starts a
    // wait that AdvanceTime can run out.
    CClock::UseManual();
    CItemsWnd wnd;
    CItem base;
    base.SetRect(0, 0, 100, 100);
    base.Create(&wnd);
    (new CTipHook(&base))->answer = Says(u"Base");
    // With no window handle to send to, the message goes straight to the items window.
    wnd.ProcessMouseMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    CThreadLoop::AdvanceTime(CItemsWnd::kToolTipDelayMs);
    ASSERT_TRUE(wnd.GetShownToolTip());
    EXPECT_EQ(wnd.GetShownToolTip()->m_sText, u"Base");
    wnd.HideToolTip();
    EXPECT_FALSE(wnd.GetShownToolTip());
}

}  // namespace
