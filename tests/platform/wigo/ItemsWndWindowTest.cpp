// The items window as a window of the display: sizes, paints, input from
// the display, the focus, menus, scaling and modal items.
#include <gtest/gtest.h>

#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/IITabOrder.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Drives one items window on a headless display with injected mouse and key input, then checks the
// pixels it shows and the order of events its items logged. The fixture has a red base item with a
// green and a blue child, so a pixel's colour tells which item drew it. Events go into one shared
// log, which tests clear before the step they measure. The expected pixels are written as
// 0xAARRGGBB, the reverse of the byte order of the COLORREF values the items are given.
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// An item filled with one colour that logs its mouse and key events.
class CColourItem : public CLogItem {
public:
    CColourItem(Log* log, const char* name, COLORREF colour) : CLogItem(log, name), m_colour(colour)
    {
        SetDefaultDrawEnable(false);
    }
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        CKDibTools::DrawBoxFill(dib, rect, m_colour, GetColorDepth_f(), clip);
    }
    // The logged point is relative to the item: a press at (20, 30) in the window is "10,20" for
    // an item whose corner is at (10, 10).
    void OnLButtonDown(UINT, CPoint p) override
    {
        Note(("LDown " + std::to_string(p.x) + "," + std::to_string(p.y)).c_str());
    }
    void OnCaptureChanged() override
    {
        Note("CaptureChanged");
        CItem::OnCaptureChanged();
    }
    // Logs before handing the key to CItem, so the item's own entry stands ahead of the ChildKey
    // entry that its parent logs for the same key.
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        Note(("Key " + std::to_string(key)).c_str());
        return CItem::OnKeyDown(key, repeat, flags);
    }
    // Returns true only for X, so a test can send one key the parent claims and one it leaves
    // alone.
    bool OnChildKeyDownNotify(UINT key, UINT, UINT) override
    {
        Note(("ChildKey " + std::to_string(key)).c_str());
        return key == 'X';
    }
    COLORREF m_colour;
};

// Members are destroyed in reverse order, so the log outlives the items that hold its address, and
// the items go before the window that hosts them.
struct Window : ::testing::Test {
    Log log;
    CHostedItemsWnd hosted{200, 100};
    CColourItem base{&log, "base", RGB(255, 0, 0)};
    CColourItem a{&log, "a", RGB(0, 255, 0)};
    CColourItem b{&log, "b", RGB(0, 0, 255)};
    // The log is cleared at the end, so whatever creating the items logged does not show up in a
    // test's expected list.
    void SetUp() override
    {
        base.Create(&hosted.wnd);
        a.SetRect(10, 10, 50, 50);
        b.SetRect(60, 10, 100, 50);
        a.Create(&base);
        b.Create(&base);
        log.clear();
    }
    HWND Hwnd() { return hosted.wnd.GetSafeHwnd(); }
};

TEST_F(Window, TheBaseItemFillsTheWindowAndThePaintShowsTheTree)
{
    EXPECT_EQ(base.GetRect(), CRect(0, 0, 200, 100));
    CWindowImage image = hosted.Image();
    EXPECT_EQ(image.At(5, 5), kRed);
    EXPECT_EQ(image.At(20, 20), kGreen);
    EXPECT_EQ(image.At(70, 20), kBlue);

    struct CSizeWatch : IWindowMessageObserver {
        int sizes = 0, onSize = 0;
        bool OnWindowMessage(HWND, UINT m, WPARAM, LPARAM, LRESULT*) override
        {
            sizes += m == WM_SIZE;
            // Counts the registered message only once a WM_SIZE has been seen, so the expected 1
            // proves the order of the two as well as the number.
            onSize += m == CItemsWnd::GetMsgID_OnSize() && sizes > 0;
            // False lets the message go on to the window; true would stop the resize this test is
            // about to check.
            return false;
        }
        void OnWindowMessageProcessed(HWND, UINT, WPARAM, LPARAM, LRESULT) override {}
    } watch;
    AddWindowMessageObserver(Hwnd(), &watch);
    SetWindowPos(Hwnd(), nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER);
    // The observer is a local, while the window lives on in the fixture, so it has to be taken off
    // before the test returns.
    RemoveWindowMessageObserver(Hwnd(), &watch);
    EXPECT_EQ(base.GetRect(), CRect(0, 0, 120, 60));
    EXPECT_EQ(watch.onSize, 1) << "the registered message follows the size change";
    EXPECT_EQ(hosted.wnd.GetParentOwner()->GetSafeHwnd(), hosted.host);

    a.m_colour = RGB(255, 255, 255);
    a.UpdateItem(true);
    CWindowImage now;
    CHeadlessDisplay::Get()->GetWindowImage(hosted.host, now);
    EXPECT_EQ(now.At(20, 20), 0xFFFFFFFFu) << "shown without running the loop";
}

TEST_F(Window, InputFromTheDisplayReachesItemsAndHoldsTheCapture)
{
    InjectMouse(Hwnd(), WM_LBUTTONDOWN, 20, 30);
    EXPECT_EQ(GetCapture(), Hwnd()) << "the window holds the capture for its item";
    EXPECT_TRUE(a.IsCaptured());
    InjectMouse(Hwnd(), WM_LBUTTONUP, 20, 30);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(log, (Log{"a:LDown 10,20", "a:CaptureChanged"}));

    log.clear();
    CTestHost other;
    InjectMouse(Hwnd(), WM_LBUTTONDOWN, 70, 20);
    SetCapture(other.hwnd);  // another window takes the mouse
    EXPECT_FALSE(b.IsCaptured());
    EXPECT_EQ(hosted.wnd.GetTouchItem(), nullptr);
    EXPECT_EQ(log, (Log{"b:LDown 10,10", "b:CaptureChanged"}));
    // The other window still holds the capture here; it is given up so that it does not outlast
    // the test.
    ReleaseCapture();
}

TEST_F(Window, KeysGoToTheFocusItemAndTabMovesIt)
{
    a.SetFocusRight(true);
    ASSERT_TRUE(a.SetFocus());
    EXPECT_EQ(GetFocus(), Hwnd()) << "the window took the focus for its item";
    InjectKeyPress(Hwnd(), 'Q');
    InjectKeyPress(Hwnd(), 'X');
    // 81 and 88 are the codes of Q and X. Each key goes to the focus item first and then to its
    // parent, whether or not the parent claims it.
    EXPECT_EQ(log, (Log{"a:SetFocus", "a:Key 81", "base:ChildKey 81", "a:Key 88", "base:ChildKey 88"}));

    CIITabOrder::CreateModule(&a)->SetTabOrder(1);
    CIITabOrder::CreateModule(&b)->SetTabOrder(2);
    log.clear();
    InjectKeyPress(Hwnd(), VK_TAB);
    EXPECT_EQ(hosted.wnd.GetFocusItem(), &b);
    // Shift is pressed and released on its own around the Tab, so that it counts as held during
    // the Tab and no longer afterwards.
    InjectKeyDown(Hwnd(), VK_SHIFT);
    InjectKeyPress(Hwnd(), VK_TAB);
    InjectKeyUp(Hwnd(), VK_SHIFT);
    EXPECT_EQ(hosted.wnd.GetFocusItem(), &a) << "Shift+Tab goes back";

    CTestHost other;
    SetFocus(other.hwnd);
    EXPECT_EQ(hosted.wnd.GetFocusItem(), nullptr) << "the window lost the focus";
    // Losing the focus clears the focus item but keeps a as the saved one, and a is the item that
    // has the focus again once the window gets it back.
    EXPECT_EQ(hosted.wnd.GetFocusItemSave(), &a);
    SetFocus(Hwnd());
    EXPECT_EQ(hosted.wnd.GetFocusItem(), &a) << "and gave it back";
}

TEST_F(Window, APressGivesTheFocusAndTheKeyboardAsksForAContextMenu)
{
    CColourItem inner(&log, "inner", RGB(9, 9, 9));
    inner.SetRect(5, 5, 20, 20);
    ASSERT_TRUE(inner.Create(&a));
    a.SetFocusRight(true);
    hosted.wnd.SetFocusRightOnLButtonDown(true);
    // The item inner covers (15, 15) to (30, 30) in window coordinates, its own corner added to
    // that of a.
    InjectClick(Hwnd(), 20, 20);  // on inner, whose parent a has the right
    EXPECT_EQ(hosted.wnd.GetFocusItem(), &a);
    EXPECT_TRUE(inner.IsFocusedInherit());

    log.clear();
    new CLogHook(&a, &log, "hook");
    // A position of (-1, -1) is how Windows marks a context menu asked for from the keyboard,
    // where no mouse position applies. The request goes to the focus item a, whose hook logs it.
    SendMessageW(Hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Hwnd()), MAKELPARAM(0xFFFF, 0xFFFF));
    EXPECT_EQ(log, (Log{"hook:ContextMenu"}));
}

TEST_F(Window, AnEventHookSeesMouseMessagesFirstAndMaySwallowThem)
{
    struct CSwallow : CItemsWnd::CItemEventHook {
        std::vector<const CItem*> seen;
        bool OnItemMouseEvent(UINT message, CItem* item, CPoint) override
        {
            seen.push_back(item);
            // Only the press is swallowed. The release is passed on, but a never took the capture,
            // so not even a CaptureChanged is logged.
            return message == WM_LBUTTONDOWN;
        }
    } hook;
    hosted.wnd.AddItemEventHook(&hook);
    InjectClick(Hwnd(), 20, 20);
    hosted.wnd.RemoveItemEventHook(&hook);
    // Two entries, one for the press and one for the release, both over a.
    EXPECT_EQ(hook.seen, (std::vector<const CItem*>{&a, &a}));
    EXPECT_TRUE(log.empty()) << "the press was swallowed";
}

TEST_F(Window, APopupMenuAnswersThroughTheDisplay)
{
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 7, u"Seven");
    AppendMenuW(menu, MF_STRING, 8, u"Eight");
    POINT shownAt{};
    // Stands in for the user: it notes where the menu was shown and picks the command with id 8.
    CHeadlessDisplay::Get()->SetMenuChooser([&](const CTrackMenuRequest& r) -> std::optional<UINT_PTR> {
        shownAt = r.point;
        return 8;
    });
    CItemInterface::CPopupMenuInfo info;
    info.m_hMenu = menu;
    info.m_point = CPoint(30, 40);
    EXPECT_EQ(a.ShowPopupMenu(info), 8);
    const CPoint origin = hosted.wnd.GetScreenOrigin();
    // The point counts from the window's corner, not from that of a; counted from a, at (10, 10),
    // it would be 40 and 50 past the origin.
    EXPECT_EQ(CPoint(shownAt), CPoint(origin.x + 30, origin.y + 40));

    // A menu registered by id.
    RegisterMenuResource(77, menu);
    CItemInterface::CPopupMenuInfo byId;
    byId.SetMenuResource(77, 0);
    EXPECT_EQ(hosted.wnd.ShowPopupMenu(byId, false), 8);
    // The chooser refers to the local shownAt, so it must be removed before the test returns.
    CHeadlessDisplay::Get()->SetMenuChooser(nullptr);
    DestroyMenu(menu);
}

TEST_F(Window, AScalableWindowDrawsAndHitsItsFixedSizeScaled)
{
    hosted.wnd.SetFixedSize(CSize(100, 50));
    hosted.wnd.SetScalable(true);
    hosted.wnd.SetScalableAboveFixedSize(true);
    // The window is already 200 x 100, so without SWP_FRAMECHANGED this call would have no change
    // to act on.
    SetWindowPos(Hwnd(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    SetWindowPos(Hwnd(), nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
    log.clear();
    EXPECT_EQ(base.GetRect(), CRect(0, 0, 100, 50)) << "the base keeps the fixed size";
    // The smaller of 300 / 100 = 3 and 100 / 50 = 2 wins, so that the whole base fits. It is then
    // 200 wide, which leaves (300 - 200) / 2 = 50 on each side.
    EXPECT_DOUBLE_EQ(hosted.wnd.GetScale(), 2.0);
    EXPECT_EQ(hosted.wnd.GetBasePosition(), CPoint(50, 0)) << "centred";
    CWindowImage image = hosted.Image();
    EXPECT_EQ(image.At(50 + 2 * 15, 2 * 15), kGreen) << "a at (15, 15) of the base space";
    EXPECT_EQ(image.At(10, 10), 0xFF000000u) << "outside the scaled base";
    // The window point (190, 40) maps back to ((190 - 50) / 2, 40 / 2) = (70, 20) in the base,
    // which is (10, 10) inside b.
    InjectMouse(Hwnd(), WM_LBUTTONDOWN, 50 + 2 * 70, 2 * 20);
    InjectMouse(Hwnd(), WM_LBUTTONUP, 50 + 2 * 70, 2 * 20);
    EXPECT_EQ(log, (Log{"b:LDown 10,10", "b:CaptureChanged"}));

    hosted.wnd.SetMinSize(CSize(200, 100));
    SetWindowPos(Hwnd(), nullptr, 0, 0, 50, 25, SWP_NOMOVE | SWP_NOZORDER);
    // The 50 x 25 window alone would give 0.5; the scale is taken from the minimum size instead,
    // 200 / 100 = 2.
    EXPECT_DOUBLE_EQ(hosted.wnd.GetScale(), 2.0) << "no smaller below the minimum size";
}

TEST_F(Window, AModalItemTakesTheInputAndIsDrawnOverADimmedRest)
{
    // DoModalItem does not return until the modal state ends, so everything to be checked
    // meanwhile happens in this item's message handler: it captures the picture, clicks on a and
    // then ends the modal state.
    struct CModal : CColourItem {
        using CColourItem::CColourItem;
        void OnModalItem() override { Note("Modal"); }
        void OnEndModalItem(int result) override { Note(("End " + std::to_string(result)).c_str()); }
        void OnDrawModalItemBegin(CKDib* dib, const CRect& rect) override
        {
            // Black at half strength turns the base's red from 0xFF into the 0x80 expected below.
            CKDibTools::DrawBoxFill(dib, rect, RGB(0, 0, 0), 0.5, rect);
        }
        void OnNotifyMessage(const CItemsMsg& msg) override
        {
            if (msg.m_nMsgID == 1) {
                shown = CHostedItemsWnd::Capture(hostHwnd);
                InjectMouse(itemsHwnd, WM_LBUTTONDOWN, 20, 20);  // on a, behind the panel's reach
                InjectMouse(itemsHwnd, WM_LBUTTONUP, 20, 20);
                // The 5 comes back twice: as the argument of OnEndModalItem and as the result of
                // DoModalItem.
                EndModalItem(5);
            }
        }
        HWND hostHwnd = nullptr;
        HWND itemsHwnd = nullptr;
        CWindowImage shown;
    } panel(&log, "panel", RGB(0, 0, 255));
    panel.SetRect(100, 0, 150, 50);
    // At the bottom of the order, the panel can owe its place above the dimming only to being
    // modal.
    panel.SetZOrderBottom();
    ASSERT_TRUE(panel.Create(&base));
    panel.hostHwnd = hosted.host;
    panel.itemsHwnd = Hwnd();
    hosted.Image();
    log.clear();
    panel.PostMessageW(CItemsMsg(1), -1);  // arrives inside the modal loop
    EXPECT_EQ(panel.DoModalItem(), 5);
    EXPECT_EQ(log, (Log{"panel:Modal", "panel:End 5"})) << "a took no click while the panel was modal";
    EXPECT_EQ(panel.shown.At(120, 20), kBlue) << "the panel over everything";
    EXPECT_EQ(panel.shown.At(5, 5), 0xFF800000u) << "the rest dimmed";
    EXPECT_FALSE(panel.IsModalItem());
    InjectMouse(Hwnd(), WM_LBUTTONDOWN, 20, 20);
    InjectMouse(Hwnd(), WM_LBUTTONUP, 20, 20);
    // The same click that had no effect during the modal state reaches a again.
    EXPECT_EQ(log.back(), "a:CaptureChanged");
}

}  // namespace
