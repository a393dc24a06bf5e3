// Mouse messages becoming item events: hit testing, capture, clicks,
// double clicks, mouse in and out, states and the wheel.
#include <gtest/gtest.h>

#include "platform/winapi/Messages.h"
#include "platform/wigo/IIButton.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// An item that logs its mouse events.
class CMouseItem : public CLogItem {
public:
    using CLogItem::CLogItem;
    // The points these events log are relative to the item: a press at window (120,70) on the
    // button, whose corner is at (110,60) in the window, gives "LDown(10,10)".
    void OnLButtonDown(UINT, CPoint p) override { NoteAt("LDown", p); }
    void OnLButtonUp(UINT, CPoint p) override { NoteAt("LUp", p); }
    void OnLButtonDblClk(UINT, CPoint p) override { NoteAt("LDbl", p); }
    void OnRButtonUp(UINT, CPoint p) override { NoteAt("RUp", p); }
    void OnContextMenu(CPoint p) override { NoteAt("ContextMenu", p); }
    void OnClick(UINT flags, CPoint p) override
    {
        NoteAt("Click", p);
        CItem::OnClick(flags, p);
    }
    void OnMouseIn(CPoint, CItem*) override { Note("In"); }
    void OnMouseOut(CItem* to) override
    {
        Note("Out");
        CItem::OnMouseOut(to);
    }
    void OnMouseMove(UINT, CPoint p, CItem*) override
    {
        // Off by default, so that tests about clicks need not list each move.
        if (logMoves)
            NoteAt("Move", p);
    }
    void OnCaptureChanged() override
    {
        Note("CaptureChanged");
        CItem::OnCaptureChanged();
    }
    bool OnMouseWheel(UINT, short delta, CPoint) override
    {
        // Logged before the answer, so an item that refuses the wheel still shows in the log.
        // Returning false sends the wheel on to the parent.
        Note("Wheel");
        return takesWheel && delta != 0;
    }
    void NoteAt(const char* what, CPoint p)
    {
        Note((std::string(what) + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")").c_str());
    }
    bool logMoves = false;
    bool takesWheel = false;
};

// base (0,0,300,200) > panel (100,50,200,150) > button (10,10,60,40)
// base > other (0,0,50,50)
struct Scene {
    // Members are destroyed in reverse order: children go before their parents, and the log goes
    // last because the items write to it until then.
    Log log;
    CItemsWnd wnd;
    CMouseItem base{&log, "base"};
    CMouseItem panel{&log, "panel"};
    CMouseItem button{&log, "button"};
    CMouseItem other{&log, "other"};
    Scene()
    {
        base.SetRect(0, 0, 300, 200);
        panel.SetRect(100, 50, 200, 150);
        button.SetRect(10, 10, 60, 40);
        other.SetRect(0, 0, 50, 50);
        base.Create(&wnd);
        panel.Create(&base);
        button.Create(&panel);
        other.Create(&base);
        // Drops what creating the items logged, so each test's log starts with its own actions.
        log.clear();
    }
    void Send(UINT msg, int x, int y, WPARAM flags = 0)
    {
        wnd.ProcessMouseMessage(msg, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    void Click(int x, int y)
    {
        // No move is sent first. The press alone makes the item under it log "In" before "LDown".
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(WM_LBUTTONUP, x, y);
    }
};

TEST(ItemInput, HitTestingHonoursVisibilityAcceptanceAndTheParentsRectangle)
{
    Scene s;
    // The button covers (110,60) to (160,90) in the window: its own corner (10,10) plus the
    // panel's (100,50).
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(120, 70)), &s.button);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(105, 55)), &s.panel);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(10, 10)), &s.other);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(299, 199)), &s.base);
    // The right edge is exclusive: x = 299 is the last column of a base 300 wide.
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(300, 10)), nullptr);

    // In the window the button now spans x 190 to 250 while the panel ends at 200, so a point at x
    // = 210 is inside the button's rectangle but outside the panel's.
    s.button.SetRect(90, 10, 150, 40);  // sticks out of the panel on the right
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(210, 70)), &s.base) << "clipped to its parent";
    s.button.SetRect(10, 10, 60, 40);

    s.button.SetVisible(false);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(120, 70)), &s.panel);
    s.button.SetVisible(true);
    s.panel.SetAcceptMouse(CItem::ACCEPTMOUSE_OWNOFF);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(120, 70)), &s.button) << "OwnOff: the children still take it";
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(105, 55)), &s.base) << "OwnOff: through to the parent";
    s.panel.SetAcceptMouse(CItem::ACCEPTMOUSE_OFF);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(120, 70)), &s.base) << "Off: neither it nor its children";
    s.panel.SetAcceptMouse(CItem::ACCEPTMOUSE_OWNON);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(120, 70)), &s.button);

    struct CRound : CItem {
        // The point is relative to the item. (252,152) becomes (2,2), and 4 + 4 = 8 is under 100,
        // a hit; (280,180) becomes (30,30), whose 1800 lets the mouse through to the base.
        bool OnCheckEffectiveMousePoint(CPoint p) override { return p.x * p.x + p.y * p.y < 100; }
    } round;
    round.SetRect(250, 150, 290, 190);
    ASSERT_TRUE(round.Create(&s.base));
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(252, 152)), &round);
    EXPECT_EQ(s.wnd.GetItemFromPoint(CPoint(280, 180)), &s.base);
}

TEST(ItemInput, AClickReachesTheItemUnderTheMouseAndItsHooks)
{
    Scene s;
    new CLogHook(&s.button, &s.log, "hook");
    s.Click(120, 70);
    // The capture is released before the click is raised, so a click handler runs without it. The
    // hook hears of the click after the item does.
    EXPECT_EQ(s.log, (Log{"button:In", "button:LDown(10,10)", "button:LUp(10,10)", "button:CaptureChanged",
                          "button:Click(10,10)", "hook:Click"}));

    s.log.clear();
    // The same window point now falls to the panel, and as its corner is (100,50) the logged point
    // changes to (20,20).
    s.button.SetAcceptMouse(CItem::ACCEPTMOUSE_OFF);
    s.Click(120, 70);
    EXPECT_EQ(s.log, (Log{"button:Out", "panel:In", "panel:LDown(20,20)", "panel:LUp(20,20)", "panel:CaptureChanged",
                          "panel:Click(20,20)"}));
}

TEST(ItemInput, CaptureKeepsEventsOnThePressedItem)
{
    Scene s;
    s.button.logMoves = true;
    // Turned on to show that "other" gets no move while the button holds the capture: the log
    // below has no "other:Move".
    s.other.logMoves = true;
    s.Send(WM_LBUTTONDOWN, 120, 70, MK_LBUTTON);
    EXPECT_TRUE(s.button.IsCaptured());
    EXPECT_EQ(s.button.GetItemStateText(), u"Hot") << "pressed, but without a button module";
    s.log.clear();
    // Relative to the button's corner (110,60) this is (-100,-50): captured events keep the item's
    // coordinates and may go negative.
    s.Send(WM_MOUSEMOVE, 10, 10, MK_LBUTTON);  // over "other"
    EXPECT_EQ(s.button.GetItemState(), CItem::STATE_NORMAL) << "pressed, the mouse off it";
    // The hot-out state must be switched on for an item; without it the same situation reads as
    // normal, as the line above checks.
    s.button.SetItemStateHotOutExist(true);
    EXPECT_EQ(s.button.GetItemState(), CItem::STATE_HOTOUT);
    s.Send(WM_LBUTTONUP, 10, 10);
    // "Out" arrives at once when the mouse leaves the button, but "other" gets its "In" only after
    // the release has ended the capture.
    EXPECT_EQ(s.log,
              (Log{"button:Out", "button:Move(-100,-50)", "button:LUp(-100,-50)", "button:CaptureChanged", "other:In"}))
        << "no click: the button went up elsewhere";
    EXPECT_EQ(s.wnd.GetCapturedItem(), nullptr);
    EXPECT_EQ(s.other.GetItemStateText(), u"Hot");
}

TEST(ItemInput, TheSecondPressOfADoubleClickArrivesAsADoubleClick)
{
    Scene s;
    s.Click(120, 70);
    // Windows sends this message in place of the second press, so no second "LDown" appears. Its
    // release still raises a click, which makes two in all.
    s.Send(WM_LBUTTONDBLCLK, 120, 70, MK_LBUTTON);
    s.Send(WM_LBUTTONUP, 120, 70);
    EXPECT_EQ(s.log, (Log{"button:In", "button:LDown(10,10)", "button:LUp(10,10)", "button:CaptureChanged",
                          "button:Click(10,10)", "button:LDbl(10,10)", "button:LUp(10,10)", "button:CaptureChanged",
                          "button:Click(10,10)"}));
}

TEST(ItemInput, DisabledItemsBlockButTakeNoButtons)
{
    Scene s;
    s.panel.SetEnable(false);
    // Disabling may log events of its own, which are not the subject here.
    s.log.clear();
    s.Click(120, 70);
    s.Send(WM_RBUTTONUP, 120, 70);
    // The button still notices the mouse, but the presses are swallowed: they do not fall through
    // to the panel or the base either.
    EXPECT_EQ(s.log, (Log{"button:In"}));
    // Only the panel was disabled; the button takes the state from its parent.
    EXPECT_EQ(s.button.GetItemState(), CItem::STATE_DISABLED);
}

TEST(ItemInput, AnItemDeletedByItsOwnClickIsLeftAlone)
{
    Scene s;
    // On the heap, because the hook below deletes it in the middle of its own click.
    auto* doomed = new CMouseItem(&s.log, "doomed");
    doomed->SetRect(250, 150, 290, 190);
    ASSERT_TRUE(doomed->Create(&s.base));
    auto* hook = new CLogHook(doomed, &s.log, "hook");
    hook->onClick = [doomed] { delete doomed; };
    s.Click(260, 160);
    // The panel and "other" are left.
    EXPECT_EQ(s.base.GetChildCount(), 2);
    // With the item gone the base is what lies under (260,160), and the window must point to it
    // rather than to the deleted item.
    EXPECT_EQ(s.wnd.GetOnMouseItem(), &s.base);
    EXPECT_EQ(s.wnd.GetTouchItem(), nullptr);
}

TEST(ItemInput, AnItemDeletedByItsOwnStateChangeGetsNoMoreOfThePress)
{
    // The mouse rests on the item, so the press changes its state from hot
    // to pushed, and that change deletes it before the button-down event.
    struct CFragile : CMouseItem {
        using CMouseItem::CMouseItem;
        void OnChangeState() override
        {
            // Nothing may follow the delete in this method, as the object no longer exists.
            if (GetItemState() == STATE_PUSHED)
                delete this;
        }
    };
    Scene s;
    auto* fragile = new CFragile(&s.log, "fragile");
    fragile->SetRect(250, 150, 290, 190);
    ASSERT_TRUE(fragile->Create(&s.base));
    // Without this module a press leaves the state at hot, as the capture test shows, and the
    // deletion would never run.
    CIIButton::CreateModule(fragile);  // a button: the press pushes it
    s.log.clear();
    s.Send(WM_MOUSEMOVE, 260, 160);
    s.Send(WM_LBUTTONDOWN, 260, 160, MK_LBUTTON);
    // No "LDown" follows "Destroy": the window has to notice the deletion before it goes on with
    // the press.
    EXPECT_EQ(s.log, (Log{"fragile:In", "fragile:Destroy"}));
    EXPECT_EQ(s.wnd.GetTouchItem(), nullptr);
    EXPECT_EQ(s.wnd.GetCapturedItem(), nullptr);
    // A release whose press lost its item must still be handled, and it settles the mouse on the
    // base.
    s.Send(WM_LBUTTONUP, 260, 160);
    EXPECT_EQ(s.wnd.GetOnMouseItem(), &s.base);
}

TEST(ItemInput, TheRightButtonsReleaseAsksForTheContextMenu)
{
    Scene s;
    new CLogHook(&s.button, &s.log, "hook");
    s.Send(WM_RBUTTONDOWN, 120, 70, MK_RBUTTON);
    s.Send(WM_RBUTTONUP, 120, 70);
    // The press leaves no entry because CMouseItem does not override it. The menu request follows
    // the release, and unlike a left release no capture change is logged.
    EXPECT_EQ(s.log, (Log{"button:In", "button:RUp(10,10)", "button:ContextMenu(10,10)", "hook:ContextMenu"}));
}

TEST(ItemInput, TheWheelClimbsUntilAnItemTakesIt)
{
    Scene s;
    s.panel.takesWheel = true;
    // The wheel's delta travels in the high word of WPARAM; the cast keeps the 16 bits of -120,
    // which read back as a short give -120 again.
    s.wnd.ProcessMouseMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(120, 70));
    // The base has no entry, since the climb stops at the panel that took the wheel.
    EXPECT_EQ(s.log, (Log{"button:Wheel", "panel:Wheel"}));
}

TEST(ItemInput, LeavingTheWindowEndsMouseOver)
{
    Scene s;
    s.Send(WM_MOUSEMOVE, 120, 70);
    EXPECT_TRUE(s.button.IsMouseIn());
    // Being over a child counts as inside the panel's rectangle, but mouse-in belongs to the
    // topmost item alone.
    EXPECT_TRUE(s.panel.IsMouseInRect());
    EXPECT_FALSE(s.panel.IsMouseIn());
    // The message carries no position. Read as a point, its zeros would lie in "other", yet the
    // log shows no "other:In".
    s.wnd.ProcessMouseMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(s.button.IsMouseIn());
    EXPECT_FALSE(s.panel.IsMouseInRect());
    EXPECT_EQ(s.log, (Log{"button:In", "button:Out"}));
}

}  // namespace

namespace {

TEST(ItemInput, ManyChildrenAreHitTheSameWay)
{
    // 100 children: the hit test goes through the grid index.
    CItemsWnd wnd;
    CItem base;
    base.SetRect(0, 0, 200, 200);
    ASSERT_TRUE(base.Create(&wnd));
    std::vector<std::unique_ptr<CItem>> cells;
    for (int i = 0; i < 100; ++i) {
        cells.push_back(std::make_unique<CItem>());
        // Cell i sits in column i % 10 and row i / 10, at steps of 20 but only 18 wide. Cell 0
        // ends at x = 17 and cell 1 starts at 20, so x = 19 is a gap.
        const int x = (i % 10) * 20, y = (i / 10) * 20;
        cells.back()->SetRect(x, y, x + 18, y + 18);
        ASSERT_TRUE(cells.back()->Create(&base));
    }
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(25, 5)), cells[1].get());
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(19, 5)), &base) << "between two cells";

    CItem cover;  // over cells 0, 1, 10, 11, added last
    cover.SetRect(10, 10, 30, 30);
    ASSERT_TRUE(cover.Create(&base));
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(25, 25)), &cover);
    cover.SetZOrderBottom();
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(25, 25)), cells[11].get()) << "the index follows the z-order";
    // (19,19) lies in the gap between the four cells, so even at the bottom the cover is the item
    // hit there.
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(19, 19)), &cover);
    // The new place overlaps cell 90, which spans (0,180) to (18,198). Cell 99 wins at (5,195) as
    // the later sibling.
    cells[99]->SetRect(0, 190, 10, 200);
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(5, 195)), cells[99].get()) << "and the moves";
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(185, 185)), &base);
    // Deletes the cell at (100,0) but leaves an empty slot in the vector, so the other indexes
    // stay valid.
    cells[5].reset();
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(105, 5)), &base) << "and the deletions";
    // The vector owns the cells, so they are deleted here while their parent still exists.
    cells.clear();
}

}  // namespace

namespace {

TEST(ItemInput, AMoveEnabledItemFollowsTheMouse)
{
    Scene s;
    struct CMoves : CModuleStatics<CMoves, CItemHookModule> {
        CMoves(CItem* item, Log* log) : CModuleStatics(item), m_log(log) {}
        // The text records whether the item already counts as dragging when the move begins; the
        // log below expects that it does.
        void OnMoveBegin() override { m_log->push_back(GetItem()->IsDragging() ? "begin dragging" : "begin"); }
        void OnMoveEnd(bool done) override { m_log->push_back(done ? "end" : "cancelled"); }
        Log* m_log;
    };
    s.button.SetMoveEnable(true);
    new CMoves(&s.button, &s.log);
    s.Send(WM_LBUTTONDOWN, 120, 70, MK_LBUTTON);
    s.Send(WM_MOUSEMOVE, 121, 71, MK_LBUTTON);
    EXPECT_EQ(s.button.GetRect().TopLeft(), CPoint(10, 10)) << "not yet 3 pixels";
    s.log.clear();
    s.Send(WM_MOUSEMOVE, 130, 75, MK_LBUTTON);
    // The item moves by the whole distance from the press, (130,75) - (120,70) = (10,5), and not
    // just from the last move, so the first small step is not lost.
    EXPECT_EQ(s.button.GetRect().TopLeft(), CPoint(20, 15));
    EXPECT_EQ(s.wnd.GetDraggingItem(), &s.button);
    s.Send(WM_LBUTTONUP, 130, 75);
    // The move ends before the capture is released, so OnMoveEnd comes ahead of the capture
    // change.
    EXPECT_EQ(s.log, (Log{"begin dragging", "button:ChangedRect", "end", "button:CaptureChanged"}))
        << "no click after a drag";
    EXPECT_FALSE(s.button.IsDragging());
    // The button's corner is now at (120,65) in the window, so the mouse at (130,75) is again at
    // (10,10), the spot where it was gripped.
    EXPECT_EQ(s.button.GetNowCMouseState().m_point, CPoint(10, 10));
}

}  // namespace
