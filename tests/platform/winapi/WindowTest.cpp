/*
 * Exercises windows as a program sees them: geometry, show states, activation, focus, destruction,
 * observers, attributes and stacking order. A typical test creates recording windows, clears what
 * creation left in their records, makes one call and compares both the new state and the messages
 * it caused, often in their order. Activation, focus and capture are shared between windows, so
 * tests that depend on them set a known start first.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/winapi/Clock.h"
#include "platform/winapi/System.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "tests/platform/winapi/TestWindow.h"

namespace {

constexpr UINT WM_TEST = WM_APP + 1;

RECT Rect(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

RECT Client(HWND h)
{
    RECT r{};
    GetClientRect(h, &r);
    return r;
}

// Googletest's own templates would not find this operator in the unnamed namespace, since RECT is
// declared outside it. The tests therefore compare inside EXPECT_TRUE and do not use EXPECT_EQ on
// rectangles.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Window, FrameStylesSetTheClientArea)
{
    // A border takes 1 pixel on each side (200 - 2 = 198) and a thick frame 4 (200 - 8 = 192). A
    // caption takes 20 more from the height, so 150 - 8 - 20 = 122. WS_CAPTION alone has an edge
    // of 3, which gives 194 x 124.
    struct Case {
        DWORD style;
        RECT client;  // inside a 200 x 150 window
    } cases[] = {
        {WS_POPUP, {0, 0, 200, 150}},
        {WS_POPUP | WS_BORDER, {0, 0, 198, 148}},
        {WS_POPUP | WS_THICKFRAME, {0, 0, 192, 142}},
        {WS_OVERLAPPEDWINDOW, {0, 0, 192, 122}},  // thick frame and caption
        {WS_CAPTION, {0, 0, 194, 124}},
    };
    for (const Case& c : cases) {
        CTestWindow w(c.style);
        EXPECT_TRUE(Client(w) == c.client) << "style " << std::hex << c.style;
        // The way back: growing the client area by the frame must give the 200 x 150 window again.
        // Only the size is compared, as the frame also moves the corner.
        RECT adjusted = c.client;
        AdjustWindowRectEx(&adjusted, c.style, FALSE, 0);
        EXPECT_EQ(adjusted.right - adjusted.left, 200);
        EXPECT_EQ(adjusted.bottom - adjusted.top, 150);
    }
}

TEST(Window, ChildrenLiveInTheirParentsClientArea)
{
    // The 1 pixel border puts the client area at (101, 51). The child's (10, 20) is counted from
    // there, so it lands at (111, 71) on the screen and its point (5, 5) at (116, 76).
    CTestWindow top(WS_POPUP | WS_BORDER, RECT{100, 50, 300, 250});
    CTestWindow child(WS_CHILD | WS_VISIBLE, RECT{10, 20, 60, 40}, top);
    EXPECT_EQ(GetParent(child), top.Handle());
    EXPECT_TRUE(IsChild(top, child));
    EXPECT_EQ(GetAncestor(child, GA_ROOT), top.Handle());
    EXPECT_TRUE(Rect(child) == (RECT{111, 71, 161, 91}));
    POINT p{5, 5};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 116);
    EXPECT_EQ(p.y, 76);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 25);
    EXPECT_FALSE(IsWindowVisible(child)) << "its parent is hidden";
    // Shows the parent without activating it. The child already had WS_VISIBLE and needed only a
    // visible parent.
    ShowWindow(top, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(WindowFromPoint(POINT{120, 75}), child.Handle());
    EXPECT_EQ(WindowFromPoint(POINT{200, 200}), top.Handle());
    // A child needs a parent; an owned top-level window names its owner.
    EXPECT_EQ(CreateWindowExW(0, u"ZuTestWindow", u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // The owner passed in is a child window, but ownership goes to the top-level window above it.
    CTestWindow owned(WS_POPUP, RECT{0, 0, 10, 10}, child);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top.Handle());
    EXPECT_EQ(GetParent(owned), top.Handle());
}

TEST(Window, SetWindowPosSendsMoveAndSizeAndKeepsTheTrackingSizes)
{
    CTestWindow w(WS_POPUP);
    w.SetHandler([](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
            mmi->ptMinTrackSize = POINT{100, 80};
            mmi->ptMaxTrackSize = POINT{400, 300};
        }
        return std::nullopt;
    });
    w.Clear();
    // The size asked for is held to the tracking sizes: width 50 rises to 100 and height 500 falls
    // to 300, so from (5, 6) the window reaches (105, 306).
    SetWindowPos(w, nullptr, 5, 6, 50, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Rect(w) == (RECT{5, 6, 105, 306}));
    const auto sizes = w.Of(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(100, 300));
    ASSERT_EQ(w.Of(WM_MOVE).size(), 1u);
    w.Clear();
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(w.Only({WM_SIZE, WM_MOVE}).empty()) << "nothing changed";

    // A style change reaches the frame with SWP_FRAMECHANGED, and WM_SIZE
    // follows the client area.
    SetWindowLongW(w, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_THICKFRAME));
    // The new style alone leaves the client area as it was; only the call with SWP_FRAMECHANGED
    // works out the frame again, 100 - 8 = 92. The window keeps its size, yet WM_SIZE is sent
    // because the client area shrank.
    EXPECT_EQ(Client(w).right, 100);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(Client(w).right, 92);
    EXPECT_EQ(w.Of(WM_SIZE).size(), 1u);
}

TEST(Window, MaximiseFillsTheWorkAreaAndRestoreComesBack)
{
    CTestWindow w(WS_OVERLAPPEDWINDOW);
    const RECT before = Rect(w);
    w.Clear();
    // ShowWindow returns whether the window was visible before the call: false here, as it starts
    // hidden, and true at the restore below.
    EXPECT_FALSE(ShowWindow(w, SW_MAXIMIZE));
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_TRUE(Rect(w) == work);
    ASSERT_EQ(w.Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(w.Of(WM_SIZE)[0].wParam, SIZE_MAXIMIZED);
    w.Clear();
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_EQ(w.Of(WM_SIZE).size(), 1u) << "sent on maximise also without a size change";
    w.Clear();
    EXPECT_TRUE(ShowWindow(w, SW_RESTORE));
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_TRUE(Rect(w) == before);
    ASSERT_EQ(w.Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(w.Of(WM_SIZE)[0].wParam, SIZE_RESTORED);
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(w.Of(WM_SIZE).back().wParam, SIZE_MINIMIZED);
}

TEST(Window, ActivationIsOneForTheProcess)
{
    CTestWindow a(WS_OVERLAPPED), b(WS_OVERLAPPED);
    // Takes activation away from the process first, so that showing a window has to bring the
    // application messages as well.
    SetActiveWindow(nullptr);
    a.Clear();
    b.Clear();
    ShowWindow(a, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), a.Handle());
    // Only keeps the order of arrival, so this checks the sequence too: first the application,
    // then the window, then the focus.
    EXPECT_EQ(a.Only({WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(a.Of(WM_ACTIVATEAPP)[0].wParam, TRUE);
    EXPECT_EQ(b.Of(WM_ACTIVATEAPP).size(), 1u) << "every top-level window hears the process activate";
    HWND seenElsewhere = nullptr;
    std::thread([&] { seenElsewhere = GetActiveWindow(); }).join();
    EXPECT_EQ(seenElsewhere, a.Handle());

    a.Clear();
    // Activation moves between two windows of the same process: the old one is told which window
    // takes over, and no WM_ACTIVATEAPP is sent.
    ShowWindow(b, SW_SHOW);
    ASSERT_FALSE(a.Of(WM_ACTIVATE).empty());
    EXPECT_EQ(LOWORD(a.Of(WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(a.Of(WM_ACTIVATE)[0].lParam, reinterpret_cast<LPARAM>(b.Handle()));
    EXPECT_TRUE(a.Of(WM_ACTIVATEAPP).empty());
    // Hiding the active window hands activation on; leaving the process
    // tells every window.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), a.Handle());
    a.Clear();
    SetActiveWindow(nullptr);
    // On leaving, the order is the reverse of arriving: the window is deactivated before the
    // application.
    EXPECT_EQ(a.Only({WM_ACTIVATE, WM_ACTIVATEAPP}), (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_EQ(a.Of(WM_ACTIVATEAPP)[0].wParam, FALSE);
}

TEST(Window, FocusCaptureAndEnabling)
{
    CTestWindow top(WS_POPUP | WS_VISIBLE);
    CTestWindow one(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, top);
    CTestWindow two(WS_CHILD | WS_VISIBLE, RECT{10, 0, 20, 10}, top);
    SetFocus(one);
    two.Clear();
    // SetFocus returns the window that had the focus before. Each side is also told about the
    // other, the loser by WM_KILLFOCUS and the winner by WM_SETFOCUS.
    EXPECT_EQ(SetFocus(two), one.Handle());
    EXPECT_EQ(GetFocus(), two.Handle());
    ASSERT_EQ(one.Of(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(one.Of(WM_KILLFOCUS)[0].wParam, reinterpret_cast<WPARAM>(two.Handle()));
    EXPECT_EQ(two.Of(WM_SETFOCUS)[0].wParam, reinterpret_cast<WPARAM>(one.Handle()));

    SetCapture(one);
    one.Clear();
    SetCapture(two);
    ASSERT_EQ(one.Of(WM_CAPTURECHANGED).size(), 1u) << "losing capture to another window";
    EXPECT_EQ(one.Of(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(two.Handle()));
    ReleaseCapture();
    EXPECT_EQ(two.Of(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);

    // EnableWindow returns whether the window was disabled before the call, hence FALSE now and
    // TRUE when it is enabled again.
    EXPECT_FALSE(EnableWindow(two, FALSE));
    EXPECT_FALSE(IsWindowEnabled(two));
    EXPECT_EQ(two.Of(WM_ENABLE).back().wParam, FALSE);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window loses the focus";
    // A disabled window cannot take the focus, so this call is refused.
    EXPECT_EQ(SetFocus(two), nullptr);
    EXPECT_TRUE(EnableWindow(two, TRUE));
    EXPECT_EQ(two.Of(WM_ENABLE).back().wParam, TRUE);
}

TEST(Window, DestructionOrderAndOwnedWindows)
{
    std::vector<std::string> order;
    auto log = [&](const char* name) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // once that returns; the list is shared by reference.
        return [&order, name](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_DESTROY)
                order.push_back(std::string("D:") + name);
            if (m == WM_NCDESTROY)
                order.push_back(std::string("N:") + name);
            return std::nullopt;
        };
    };
    auto top = std::make_unique<CTestWindow>(WS_POPUP);
    CTestWindow child(WS_CHILD, RECT{0, 0, 5, 5}, *top);
    CTestWindow owned(WS_POPUP, RECT{0, 0, 5, 5}, *top);
    top->SetHandler(log("top"));
    child.SetHandler(log("child"));
    owned.SetHandler(log("owned"));
    const HWND t = *top;
    // Gives the child the capture, so that its destruction also has to report the loss, which is
    // checked below.
    SetCapture(child);
    ASSERT_TRUE(DestroyWindow(t));
    // Owned windows go first and completely. The window itself then hears WM_DESTROY before its
    // children but WM_NCDESTROY after them, so a parent can still reach its children in the first
    // and has none left in the last.
    EXPECT_EQ(order, (std::vector<std::string>{"D:owned", "N:owned", "D:top", "D:child", "N:child", "N:top"}));
    EXPECT_EQ(child.Of(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_FALSE(IsWindow(t));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_FALSE(DestroyWindow(t));
    // WM_CREATE returning -1 fails the creation.
    WNDCLASSEXW wc;
    wc.lpszClassName = u"ZuRefusing";
    // Everything but WM_CREATE goes to the default procedure, so that one answer is what refuses
    // the window.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CREATE ? -1 : DefWindowProcW(h, m, w, l);
    };
    RegisterClassExW(&wc);
    EXPECT_EQ(RegisterClassExW(&wc), 0) << "the class exists";
    EXPECT_EQ(CreateWindowExW(0, u"zurefusing", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST(Window, WindowsOfAnotherThreadAreChangedOnTheirThread)
{
    std::unique_ptr<CTestWindow> w;
    // The window is created on the other thread and so belongs to it. The join makes sure that
    // thread is over before the handle is tested; the C++ object lives on here.
    std::thread([&] { w = std::make_unique<CTestWindow>(WS_POPUP); }).join();
    // Its thread has ended, and with it the window.
    EXPECT_FALSE(IsWindow(*w));
    EXPECT_FALSE(SetWindowPos(*w, nullptr, 0, 0, 1, 1, 0));
}

// Records each message on both sides of the window procedure. With handle set it answers WM_TEST
// itself, and onMessage lets a test act in the middle of a delivery, after the message is
// recorded.
class CObserver : public IWindowMessageObserver {
public:
    std::vector<UINT> before, after;
    bool handle = false;
    std::function<void()> onMessage;
    bool OnWindowMessage(HWND, UINT m, WPARAM, LPARAM, LRESULT* result) override
    {
        before.push_back(m);
        if (onMessage)
            onMessage();
        // Returning true keeps the message from the window procedure, and the value stored in
        // result becomes the answer of the send.
        if (handle && m == WM_TEST) {
            *result = 99;
            return true;
        }
        return false;
    }
    void OnWindowMessageProcessed(HWND, UINT m, WPARAM, LPARAM, LRESULT) override { after.push_back(m); }
};

TEST(Window, ObserversSeeEveryMessageBeforeAndAfterTheProcedure)
{
    CTestWindow w(WS_POPUP);
    CObserver first, second;
    ASSERT_TRUE(AddWindowMessageObserver(w, &first));
    ASSERT_TRUE(AddWindowMessageObserver(w, &second));
    // An observer can be registered only once on a window; a second attempt fails.
    EXPECT_FALSE(AddWindowMessageObserver(w, &first));
    w.Clear();
    second.handle = true;
    EXPECT_EQ(SendMessageW(w, WM_TEST, 0, 0), 99);
    EXPECT_TRUE(w.Of(WM_TEST).empty()) << "handled: the procedure is skipped";
    EXPECT_EQ(first.before, (std::vector<UINT>{WM_TEST})) << "every observer sees it";
    // When an observer handles the message, the call after the procedure is left out as well.
    EXPECT_TRUE(first.after.empty());
    second.handle = false;
    SendMessageW(w, WM_TEST, 0, 0);
    EXPECT_EQ(first.after, (std::vector<UINT>{WM_TEST}));

    // One observer removing the other mid-message: the other is not called.
    first.onMessage = [&] { RemoveWindowMessageObserver(w, &second); };
    second.before.clear();
    SendMessageW(w, WM_TEST, 0, 0);
    EXPECT_TRUE(second.before.empty());
    first.onMessage = nullptr;
    // The observers are declared after the window and so go out of scope before it. Destroying it
    // here delivers its last messages while they still exist, and WM_NCDESTROY is the final one
    // they see.
    DestroyWindow(w);
    EXPECT_EQ(first.before.back(), UINT{WM_NCDESTROY});
    EXPECT_NE(std::find(first.before.begin(), first.before.end(), UINT{WM_DESTROY}), first.before.end());
}

TEST(Window, LongsTextsAndRegisteredMessages)
{
    CTestWindow w(WS_POPUP | WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), WS_POPUP | WS_BORDER);
    // Returns the value that was replaced, which is 0 for an id never set.
    const LONG_PTR old = SetWindowLongPtrW(w, GWLP_ID, 42);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(GetWindowLongPtrW(w, GWLP_ID), 42);
    WCHAR buffer[16];
    // The lengths returned leave out the terminator: 4 for "test", and 12 for the class name
    // below.
    EXPECT_EQ(GetWindowTextW(w, buffer, 16), 4);
    EXPECT_EQ(std::u16string(buffer), u"test");
    SetWindowTextW(w, u"renamed");
    EXPECT_EQ(GetWindowTextLengthW(w), 7);
    EXPECT_EQ(GetClassNameW(w, buffer, 16), 12);
    EXPECT_EQ(std::u16string(buffer), u"ZuTestWindow");

    EXPECT_FALSE(SetLayeredWindowAttributes(w, 0, 127, LWA_ALPHA)) << "needs WS_EX_LAYERED";
    SetWindowLongW(w, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
    ASSERT_TRUE(SetLayeredWindowAttributes(w, 0, 127, LWA_ALPHA));
    BYTE alpha = 0;
    // Null is passed for the parts that are not wanted, here the colour key and the flags.
    ASSERT_TRUE(GetLayeredWindowAttributes(w, nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 127);
    EXPECT_FALSE(PathIsRelativeW(u"/skins/a.xml"));
    EXPECT_FALSE(PathIsRelativeW(u"\\skins"));
    EXPECT_TRUE(PathIsRelativeW(u"skins/a.xml"));

    const UINT a = RegisterWindowMessageW(u"CItemsWnd WM_ITEMSWND_ONSIZE");
    // Registered messages start at 0xC000, above the WM_APP range, so they cannot collide with
    // WM_TEST. The same text gives the same number each time, and an empty name gives 0.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(u"CItemsWnd WM_ITEMSWND_ONSIZE"), a);
    EXPECT_NE(RegisterWindowMessageW(u"another"), a);
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST(Window, ZOrderOfSiblings)
{
    CTestWindow top(WS_POPUP);
    CTestWindow a(WS_CHILD, RECT{0, 0, 1, 1}, top), b(WS_CHILD, RECT{0, 0, 1, 1}, top);
    // GW_CHILD gives the topmost child, and GW_HWNDNEXT goes down from there.
    EXPECT_EQ(GetWindow(top, GW_CHILD), b.Handle()) << "the newest is on top";
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a.Handle());
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a.Handle());
    // The second argument names the window to be placed behind, so b comes out on top again with a
    // directly below it.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b.Handle());
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b.Handle());
}

}  // namespace
