// The X11 display under Xvfb: windows map as asked, X input becomes the
// window layer's messages, what is drawn shows pixel for pixel as on the
// headless display, and menus and message boxes work with the mouse and
// the keyboard. Input is synthesised with XTest from a connection of the
// test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/display/DrawnMenu.h"
#include "platform/display/DrawnMessageBox.h"
#include "platform/display/EditControl.h"
#include "platform/display/Headless.h"
#include "platform/display/X11Display.h"
#include "platform/pictra/KDib.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/System.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "tests/platform/display/X11TestSupport.h"
#include "tests/platform/winapi/TestWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace x11test;
using Clock = std::chrono::steady_clock;

// The defaults are what GeometryOf returns for a window that X no longer knows: unmapped, without
// size or parent. A waiting lambda can thus compare the fields directly, with no separate check
// for failure.
struct XGeometry {
    int x = 0, y = 0, width = 0, height = 0;  // x, y on the screen
    int mapState = IsUnmapped;
    bool overrideRedirect = false;
    ::Window parent = 0;
};

// Asks the X server itself, over the connection passed in, so the answer is what X holds and not
// what the window layer believes. The tests call it again and again inside Pump, because the
// window layer's own requests may still be on their way.
XGeometry GeometryOf(Display* d, ::Window w)
{
    XSync(d, False);
    XGeometry g;
    XWindowAttributes a{};
    // For a window that is gone this returns 0 and raises BadWindow. Xlib's default error handler
    // would end the process there, so a handler that returns must be installed wherever a window
    // may have vanished.
    if (!XGetWindowAttributes(d, w, &a))
        return g;
    ::Window child = 0, root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // The attributes give a position relative to the parent, so the window's own point (0, 0) is
    // translated to the root instead. A child at (10, 20) in a popup at (400, 100) comes out as
    // (410, 120).
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &g.x, &g.y, &child);
    // The parent is what is wanted here, but Xlib allocates the list of children with it, which
    // has to be freed. The list is null for a window without children.
    if (XQueryTree(d, w, &root, &parent, &children, &count) && children)
        XFree(children);
    g.width = a.width;
    g.height = a.height;
    g.mapState = a.map_state;
    g.overrideRedirect = a.override_redirect;
    g.parent = parent;
    return g;
}

// Takes screen coordinates. XSync makes sure the server has processed the motion on return, but
// the window layer still has to read the event from its own connection, so callers pump before
// they look for a message.
void MoveTo(Display* d, int x, int y)
{
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
}

// CurrentTime is 0, which XTest takes as a delay of no time, so press and release follow each
// other at once. The wheel is made of buttons too: button 4 is one notch up.
void Click(Display* d, unsigned button = 1)
{
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
}

// The symbol selects just the key, never the Shift state: XK_c with `shift` set types a capital C.
// The symbol must be on some key of the server's current layout, or there is no key code to send.
void Type(Display* d, KeySym sym, bool shift = false)
{
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (shift)
        XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
    // The key goes down and up between Shift's press and release. In another order the letter
    // would come out small, or Shift would stay down for the keys that follow.
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
    XSync(d, False);
}

class X11 : public X11Fixture {
protected:
    // The windows go first, while what the base fixture takes down is still there for them.
    void TearDown() override
    {
        DestroyThisThreadsWindows();
        X11Fixture::TearDown();
    }
    // Counts the messages in the window's log, so those that came before the call count too unless
    // the test cleared the log. More than `count` also satisfies it: a test that needs an exact
    // number checks the size afterwards.
    bool WaitFor(const CTestWindow& w, UINT message, std::size_t count = 1)
    {
        return Pump([&] { return w.Of(message).size() >= count; });
    }
};

TEST_F(X11, WindowsMapWithTheSizeAskedFor)
{
    UseX11();
    CTestWindow framed(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 60, 350, 260});
    CTestWindow plain(WS_POPUP | WS_VISIBLE, RECT{400, 100, 520, 180});
    CTestWindow child(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 20, 60, 50}, plain);
    ASSERT_TRUE(WaitViewable(framed));
    ASSERT_TRUE(WaitViewable(plain));
    ASSERT_TRUE(WaitViewable(child));

    // A captioned window's X window is its client area; the window manager
    // adds the frame.
    RECT client{};
    GetClientRect(framed, &client);
    POINT origin{0, 0};
    ClientToScreen(framed, &origin);
    XGeometry g = GeometryOf(m_x, XOf(framed));
    // The window asked for is 300 by 200. Its frame takes 8 of the width and 28 of the height,
    // which leaves the 292 by 172 of the X window.
    EXPECT_EQ(std::tuple(g.x, g.y, g.width, g.height), std::tuple(origin.x, origin.y, 292, 172));
    EXPECT_EQ(client.right, 292);
    g = GeometryOf(m_x, XOf(plain));
    EXPECT_EQ(std::tuple(g.x, g.y, g.width, g.height), std::tuple(400, 100, 120, 80));
    g = GeometryOf(m_x, XOf(child));
    EXPECT_EQ(g.parent, XOf(plain));
    // Unlike the captioned window, the child's X window covers its whole rectangle, 50 by 30, with
    // the border inside it. Its place is the parent's (400, 100) plus (10, 20).
    EXPECT_EQ(std::tuple(g.x, g.y, g.width, g.height), std::tuple(410, 120, 50, 30)) << "with its border";

    SetWindowPos(plain, nullptr, 0, 0, 200, 90, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, XOf(plain)).width == 200; }));
    // X refuses a width or height of 0, so an empty window can be shown only by unmapping it.
    // Getting a size again must map it again, although its visible style never changed.
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, XOf(child)).mapState == IsUnmapped; })) << "an empty window";
    SetWindowPos(child, nullptr, 0, 0, 20, 10, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, XOf(child)).mapState == IsViewable; }));
    // Handles what X still has to report of the unmapping and mapping before looking again: a late
    // report of the first must not hide the window that has been shown since.
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(GeometryOf(m_x, XOf(child)).mapState, IsViewable) << "and it stays shown";
    ShowWindow(plain, SW_HIDE);
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, XOf(plain)).mapState == IsUnmapped; }));
    // Tests for "not viewable" and not for "unmapped", since a mapped child of an unmapped parent
    // has a state of its own in X, IsUnviewable.
    EXPECT_NE(GeometryOf(m_x, XOf(child)).mapState, IsViewable) << "hidden with its parent";
}

TEST_F(X11, AWindowBeyondXsLimitsKeepsItsSizeAndPlace)
{
    UseX11();
    // X sizes stop at 32767: the X window is cut there, its pixels are the
    // window's own from the left, and the window keeps the size it has.
    CTestWindow wide(WS_POPUP | WS_VISIBLE, RECT{0, 0, 70000, 100});
    // Red up to column 65535 and blue from 65536 on. A column number cut to 16 bits would turn
    // 65536 into 0 and lay the 4464 blue columns over the left edge, which the comparison at the
    // end of the test would notice.
    wide.SetHandler([](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        DeviceContextSurface s;
        if (GetDeviceContextSurface(BeginPaint(h, &ps), &s))
            for (int y = s.clip.top; y < s.clip.bottom; ++y)
                for (int x = s.clip.left; x < s.clip.right; ++x)
                    reinterpret_cast<std::uint32_t*>(s.bits + y * s.stride)[x] = x < 65536 ? 0xFFFF0000 : 0xFF0000FF;
        // Stands outside the condition, so that the paint is ended even if the surface could not
        // be had.
        EndPaint(h, &ps);
        return 0;
    });
    // X positions are signed 16-bit numbers, up to 32767, so the left edge at 40000 cannot be
    // given to X as it is.
    CTestWindow far(WS_POPUP | WS_VISIBLE, RECT{40000, 0, 40100, 100});
    ASSERT_TRUE(WaitViewable(wide));
    SetWindowPos(wide, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(far, nullptr, 40000, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The wide window is followed by its x and the far one by its y, as the far one's x of 40000
    // is never what X reports.
    ASSERT_TRUE(Pump([&] { return GeometryOf(m_x, XOf(wide)).x == 10 && GeometryOf(m_x, XOf(far)).y == 10; }));
    // Lets X's reports of the new geometry arrive before the sizes are read. Taken at face value,
    // they would shrink the wide window from 70000 to 32767 and pull the far one back from 40000.
    CThreadLoop::RunUntilIdle();
    RECT r{};
    GetWindowRect(wide, &r);
    EXPECT_EQ(r.right - r.left, 70000);
    EXPECT_EQ(GeometryOf(m_x, XOf(wide)).width, 32767);
    GetWindowRect(far, &r);
    EXPECT_EQ(r.left, 40000) << "a position beyond X's keeps its place";
    CWindowImage red;
    red.width = red.height = 20;
    red.pixels.assign(400, 0xFFFF0000);
    // Lives outside the lambda so that the failure message can give the count of the last attempt.
    // It stays -1 if no comparison was made.
    int differing = -1;
    EXPECT_TRUE(Pump([&] { return (differing = CountDifferingPixels(m_x, XOf(wide), red)) == 0; }))
        << differing << " pixels differ";
}

TEST_F(X11, EachUiThreadShowsItsWindowsThroughItsOwnConnection)
{
    UseX11();
    CTestWindow here(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    // Both are atomic because the two threads share them: `there` is written by the new thread and
    // polled here, `quit` goes the other way.
    std::atomic<HWND> there{nullptr};
    std::atomic<bool> quit{false};
    std::thread ui([&] {
        there = CreateWindowExW(0, u"ZuTestWindow", u"there", WS_POPUP | WS_VISIBLE, 100, 0, 80, 40, nullptr, nullptr,
                                nullptr, nullptr);
        // The condition never holds, so each call runs this thread's loop for its short limit and
        // then returns. That keeps the window answering while `quit` is looked at between the
        // calls.
        while (!quit)
            Pump([] { return false; }, 5);
        // Ends without destroying its window: the thread's end does.
    });
    // The order matters: the handle is null until the other thread has created the window, and the
    // X window must exist before X is asked about it.
    ASSERT_TRUE(Pump([&] { return there && XOf(there) && GeometryOf(m_x, XOf(there)).mapState == IsViewable; }));
    const ::Window xw = XOf(there);
    EXPECT_NE(xw, XOf(here));

    // Changes made here are shown by the other thread's connection.
    SetWindowTextW(there, u"renamed");
    EXPECT_TRUE(Pump([&] {
        XTextProperty name{};
        if (!XGetTextProperty(m_x, xw, &name, XInternAtom(m_x, "_NET_WM_NAME", False)) || !name.value)
            return false;
        // The length comes from nitems, the number of bytes in the property, and the text is
        // copied before Xlib's buffer is freed.
        const bool renamed = std::string(reinterpret_cast<char*>(name.value), name.nitems) == "renamed";
        XFree(name.value);
        return renamed;
    }));
    SetWindowPos(there, nullptr, 150, 10, 60, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Pump([&] {
        const XGeometry g = GeometryOf(m_x, xw);
        // Position and size are compared together, so a state halfway, such as the new place with
        // the old 80 by 40, does not end the wait.
        return std::tuple(g.x, g.y, g.width, g.height) == std::tuple(150, 10, 60, 30);
    }));

    quit = true;
    // The window goes as the thread ends, so nothing can be said about it before the join. The
    // join also keeps `there` and `quit`, which the thread uses by reference, alive long enough.
    ui.join();
    EXPECT_FALSE(IsWindow(there));
    XSync(m_x, False);
    XWindowAttributes a{};
    EXPECT_FALSE(XGetWindowAttributes(m_x, xw, &a)) << "its X window went with the thread";
    EXPECT_EQ(GeometryOf(m_x, XOf(here)).mapState, IsViewable);
}

TEST_F(X11, ClicksWheelAndMotionBecomeMouseMessages)
{
    UseX11();
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK: without it the second press is one more
    // WM_LBUTTONDOWN. On the screen the child covers (200, 180) to (280, 240), which the
    // coordinates further down rest on.
    CTestWindow top(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 250}, nullptr, 0, CS_DBLCLKS);
    CTestWindow child(WS_CHILD | WS_VISIBLE, RECT{100, 80, 180, 140}, top);
    ASSERT_TRUE(WaitViewable(top));
    ASSERT_TRUE(WaitViewable(child));

    // Two clicks sent together reach the window in one go, so the second
    // falls within the double-click time also on a slow or loaded machine.
    MoveTo(m_x, 120, 130);
    Click(m_x);
    Click(m_x);
    EXPECT_TRUE(WaitFor(top, WM_LBUTTONDBLCLK)) << "a second click at once is a double click";
    // The two clicks give down, up, double click, up. The second press replaces its
    // WM_LBUTTONDOWN, so there are two releases but just one plain press.
    ASSERT_TRUE(WaitFor(top, WM_LBUTTONUP, 2));
    const auto down = top.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    // The pointer is at (120, 130) and the window's corner at (100, 100), which gives (20, 30).
    EXPECT_EQ(down[0].lParam, MAKELPARAM(20, 30)) << "client coordinates";
    EXPECT_EQ(down[0].wParam, MK_LBUTTON);
    // The button flags tell the state after the event, so the released button is no longer among
    // them.
    EXPECT_EQ(top.Of(WM_LBUTTONUP)[0].wParam, 0u);

    Click(m_x, 4);
    ASSERT_TRUE(WaitFor(top, WM_MOUSEWHEEL));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(top.Of(WM_MOUSEWHEEL)[0].wParam), WHEEL_DELTA);
    EXPECT_EQ(top.Of(WM_MOUSEWHEEL)[0].lParam, MAKELPARAM(120, 130)) << "screen coordinates";

    // Drops the moves logged so far, so that what is waited for next can come only from the new
    // motion.
    top.Clear();
    MoveTo(m_x, 130, 135);
    ASSERT_TRUE(Pump([&] {
        const auto moves = top.Of(WM_MOUSEMOVE);
        // Looks at the last move and not the first, as the window may get moves for earlier
        // positions before this one.
        return !moves.empty() && moves.back().lParam == MAKELPARAM(30, 35);
    }));
    MoveTo(m_x, 210, 190);
    Click(m_x);
    ASSERT_TRUE(WaitFor(child, WM_LBUTTONDOWN));
    // The point (210, 190) less the child's corner on the screen, (200, 180).
    EXPECT_EQ(child.Of(WM_LBUTTONDOWN)[0].lParam, MAKELPARAM(10, 10)) << "the child's own coordinates";

    // Capture: the pointer is grabbed, so moves outside the window reach it.
    SetCapture(child);
    child.Clear();
    MoveTo(m_x, 10, 10);
    ASSERT_TRUE(Pump([&] {
        const auto moves = child.Of(WM_MOUSEMOVE);
        // The point (10, 10) less the child's corner (200, 180) is (-190, -170). lParam holds two
        // 16-bit halves, so each negative coordinate is cut to a WORD before it is packed.
        return !moves.empty() && moves.back().lParam == MAKELPARAM(static_cast<WORD>(-190), static_cast<WORD>(-170));
    }));
    MoveTo(m_x, 105, 105);
    ASSERT_TRUE(Pump([&] {
        const auto moves = child.Of(WM_MOUSEMOVE);
        // The point (105, 105) lies in the parent and outside the child: 105 - 200 is -95 and 105
        // - 180 is -75. Without the capture the parent would get this move.
        return !moves.empty() && moves.back().lParam == MAKELPARAM(static_cast<WORD>(-95), static_cast<WORD>(-75));
    })) << "over the parent, still to the capture";
    // X ends the grab when its window goes: the capture is lost.
    XUnmapWindow(m_x, XOf(child));
    XSync(m_x, False);
    EXPECT_TRUE(WaitFor(child, WM_CAPTURECHANGED));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(X11, KeysReachTheFocusWindowAndTheEditControlGetsText)
{
    UseX11();
    CTestWindow top(WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 200});
    const HWND edit = CreateWindowExW(0, kEditClassName, u"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, top,
                                      reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_TRUE(WaitViewable(top));
    // Both sides must agree before a key is sent. X delivers keys to the window that has its focus
    // at that moment, so a key typed too early would go elsewhere and not come again.
    ASSERT_TRUE(Pump([&] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_x, &focus, &revert);
        return focus == XOf(top) && GetFocus() == top.Handle();
    })) << "shown, it takes the X focus";

    Type(m_x, XK_a);
    ASSERT_TRUE(WaitFor(top, WM_KEYUP));
    ASSERT_EQ(top.Of(WM_KEYDOWN).size(), 1u);
    // WM_KEYDOWN names the key, which is 'A' with or without Shift, while WM_CHAR carries the
    // character it types, here a small a.
    EXPECT_EQ(top.Of(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>('A'));
    ASSERT_EQ(top.Of(WM_CHAR).size(), 1u);
    EXPECT_EQ(top.Of(WM_CHAR)[0].wParam, static_cast<WPARAM>(u'a'));

    SetFocus(edit);
    Type(m_x, XK_a);
    Type(m_x, XK_b);
    Type(m_x, XK_c, true);
    // Reads the text afresh at each call, since the typed keys arrive one by one while the loop
    // runs. The zeroed buffer leaves an empty string if nothing is copied.
    const auto text = [&] {
        char16_t buffer[64] = {};
        GetWindowTextW(edit, buffer, 64);
        return std::u16string(buffer);
    };
    EXPECT_TRUE(Pump([&] { return text() == u"abC"; })) << "the text is " << CString(text()).ToUtf8();

    // Text that the input method composes from a key of another layout.
    int low = 0, high = 0;
    XDisplayKeycodes(m_x, &low, &high);
    KeySym accented = XK_eacute;
    // Puts the accented letter on key code high - 1, with one symbol for that key, so that Type
    // finds a key for it. The layout belongs to the server, so the window layer's connection has
    // to follow the change too before the right text can come out.
    XChangeKeyboardMapping(m_x, high - 1, 1, &accented, 1);
    XSync(m_x, False);
    Type(m_x, XK_eacute);
    EXPECT_TRUE(Pump([&] { return text() == u"abC\u00E9"; })) << "the text is " << CString(text()).ToUtf8();
    Type(m_x, XK_BackSpace);
    EXPECT_TRUE(Pump([&] { return text() == u"abC"; }));

    Type(m_x, XK_Return);
    // The edit control reports Return to its parent through WM_COMMAND, with the notification in
    // the high word of wParam and its own handle in lParam. The whole log is searched, as other
    // notifications may stand before this one.
    ASSERT_TRUE(Pump([&] {
        for (const auto& m : top.Of(WM_COMMAND))
            if (HIWORD(m.wParam) == EN_COMMIT && reinterpret_cast<HWND>(m.lParam) == edit)
                return true;
        return false;
    }));
}

TEST_F(X11, ActivationFollowsTheXFocus)
{
    UseX11();
    CTestWindow first(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    CTestWindow second(WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
    ASSERT_TRUE(WaitViewable(first));
    ASSERT_TRUE(WaitViewable(second));
    // The window shown last is the active one, which is the state the following steps start from.
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == second.Handle(); }));

    // Another application takes the focus: ours are all inactive.
    const ::Window foreign = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 400, 0, 50, 50, 0, 0, 0);
    // X gives the focus to viewable windows only and answers BadMatch for others, so the foreign
    // window has to be mapped before it can take it.
    XMapWindow(m_x, foreign);
    XSync(m_x, False);
    first.Clear();
    XSetInputFocus(m_x, foreign, RevertToParent, CurrentTime);
    XSync(m_x, False);
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == nullptr; }));
    ASSERT_TRUE(WaitFor(first, WM_ACTIVATEAPP));
    // The first window was not the active one, yet it is told as well: WM_ACTIVATEAPP concerns the
    // application as a whole.
    EXPECT_EQ(first.Of(WM_ACTIVATEAPP)[0].wParam, static_cast<WPARAM>(FALSE));

    // The focus comes back to one of ours.
    XSetInputFocus(m_x, XOf(first), RevertToParent, CurrentTime);
    XSync(m_x, False);
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == first.Handle(); }));
    ASSERT_TRUE(WaitFor(first, WM_ACTIVATE));
    // The newest WM_ACTIVATE counts, as the log may hold older ones. It says WA_ACTIVE and not
    // WA_CLICKACTIVE because the focus moved without a click.
    EXPECT_EQ(LOWORD(first.Of(WM_ACTIVATE).back().wParam), WA_ACTIVE);

    // A click on a disabled window does not activate it. A move over the
    // first window after it shows when the click has been handled: the
    // connection hands on its events in order.
    EnableWindow(second, FALSE);
    MoveTo(m_x, 250, 50);
    Click(m_x);
    first.Clear();
    MoveTo(m_x, 50, 50);
    ASSERT_TRUE(Pump([&] { return !first.Of(WM_MOUSEMOVE).empty(); }));
    EXPECT_EQ(GetActiveWindow(), first.Handle());
    // Besides not activating the window, the click must not reach it as a mouse message.
    EXPECT_TRUE(second.Of(WM_LBUTTONDOWN).empty());
    EnableWindow(second, TRUE);
    MoveTo(m_x, 250, 50);
    Click(m_x);
    EXPECT_TRUE(Pump([&] { return GetActiveWindow() == second.Handle(); })) << "a click activates";
    XDestroyWindow(m_x, foreign);
}

// A scene of a gradient, text, a child window and an edit control.
class CScene {
public:
    // Builds the same picture under whichever display is in use, which is what lets two renderings
    // be compared. The child starts at x 120 and the edit control ends at x 108, so neither hides
    // a part of the other.
    CScene()
        : m_top(WS_POPUP | WS_VISIBLE, RECT{60, 40, 260, 160}),
          m_child(WS_CHILD | WS_VISIBLE, RECT{120, 60, 190, 110}, m_top)
    {
        Paint(m_top, [](CKDib& dib) {
            // Red grows by 3 a column and wraps after column 85 (86 * 3 = 258 gives 2), green
            // grows by 2 a row, blue stays at 0x80. Pixel (10, 20) is 0xFF1E2880. As neighbouring
            // pixels differ, a picture shifted by one shows up in the comparison.
            for (int y = 0; y < dib.GetHeight(); ++y)
                for (int x = 0; x < dib.GetWidth(); ++x)
                    dib.SetPixel(x, y,
                                 0xFF000000u | (static_cast<std::uint32_t>(x * 3 & 0xFF) << 16) |
                                     ((y * 2 & 0xFF) << 8) | 0x80);
            Text(dib, u"Zu 123 \u00E9", RGB(255, 255, 255));
        });
        Paint(m_child, [](CKDib& dib) {
            dib.Fill(0xFF14A05Au);
            Text(dib, u"child", RGB(0, 0, 0));
        });
        // A child of the top window, destroyed along with it, so the class needs no destructor for
        // this handle.
        m_edit = CreateWindowExW(0, kEditClassName, u"edit me", WS_CHILD | WS_VISIBLE, 8, 80, 100, 22, m_top, nullptr,
                                 nullptr, nullptr);
    }
    HWND Top() const { return m_top; }

private:
    static void Text(CKDib& dib, const char16_t* text, COLORREF color)
    {
        CKDibCharaText painter;
        painter.SetAntiAlias(true);
        LOGFONTW font{};
        // A negative height asks for characters 14 pixels high; a positive one would mean the
        // height of the whole line cell.
        font.lfHeight = -14;
        if (painter.Create(CString(text), dib.GetSize(), &font, DT_SINGLELINE)) {
            painter.SetColor(color);
            painter.DrawToDib(&dib, CPoint(4, 4), dib.GetRect());
        }
    }
    // Makes `draw` the window's answer to WM_PAINT. The handler keeps its own copy, because it is
    // called long after this function has returned.
    static void Paint(CTestWindow& w, std::function<void(CKDib&)> draw)
    {
        w.SetHandler([draw](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(h, &ps);
            RECT rc{};
            GetClientRect(h, &rc);
            CKDib dib;
            if (dib.Create(rc.right, rc.bottom)) {
                draw(dib);
                // The picture is drawn whole into the bitmap each time, but only the part that
                // needs painting is copied to the window. A partial repaint therefore gives the
                // same pixels as a full one.
                dib.DrawToDC(dc, CPoint(0, 0), dib.GetSize(), CRect(ps.rcPaint));
            }
            EndPaint(h, &ps);
            return 0;
        });
    }

    // The order of these members matters: the child is created with the top window as its parent,
    // so the top window must be initialised first, and on destruction the child goes before it.
    CTestWindow m_top;
    CTestWindow m_child;
    HWND m_edit = nullptr;
};

// Renders the scene on the headless display first, then again under X, and compares twice: what
// the X server shows, and the image that the X11 display itself returns for the window.
TEST_F(X11, AScreenshotEqualsTheHeadlessRendering)
{
    CWindowImage headless;
    {
        // The test starts on the headless display. The inner scope ends that scene before UseX11
        // switches, so its windows never meet the other display.
        ASSERT_NE(CHeadlessDisplay::Get(), nullptr);
        CScene scene;
        CThreadLoop::RunUntilIdle();
        ASSERT_TRUE(CHeadlessDisplay::Get()->GetWindowImage(scene.Top(), headless));
    }
    // Works off what the destroyed scene left in the loop before the display changes.
    CThreadLoop::RunUntilIdle();
    UseX11();
    CScene scene;
    ASSERT_TRUE(WaitViewable(scene.Top()));
    int differing = -1;
    const bool same = Pump([&] { return (differing = CountDifferingPixels(m_x, XOf(scene.Top()), headless)) == 0; });
    EXPECT_TRUE(same) << differing << " pixels differ";
    CWindowImage kept;
    ASSERT_TRUE(CX11Display::Get()->GetWindowImage(scene.Top(), kept));
    EXPECT_EQ(kept.pixels, headless.pixels);
}

TEST_F(X11, TheCloseButtonAndTheWindowManagersStates)
{
    UseX11();
    {
        CTestWindow closing(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 350, 250});
        ASSERT_TRUE(WaitViewable(closing));
        // The message a window manager sends when the close button is pressed: WM_PROTOCOLS as its
        // type and WM_DELETE_WINDOW as the first of its data. Format 32 means that Xlib takes the
        // data as longs.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = XOf(closing);
        e.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
        // With an empty event mask X sends the event to the client that created the window, which
        // is the window layer's connection and not this one.
        XSendEvent(m_x, XOf(closing), False, 0, &e);
        XSync(m_x, False);
        ASSERT_TRUE(Pump([&] { return !IsWindow(closing); }));
        // The close takes the same way as the system menu's command: SC_CLOSE first, then
        // WM_CLOSE, and the destroy last. A program that answers WM_CLOSE can thus still keep its
        // window.
        EXPECT_EQ(closing.Only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
                  (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
        EXPECT_EQ(closing.Of(WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
    }

    CTestWindow w(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 350, 250});
    ASSERT_TRUE(WaitViewable(w));
    const ::Window xw = XOf(w);
    ShowWindow(w, SW_MAXIMIZE);
    // The screen is 800 wide and the frame takes 8 of it, as it does with the 300 wide window
    // whose client area is 292.
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, xw).width == 800 - 8; })) << "the work area is the screen";
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, xw).mapState == IsUnmapped; })) << "no window manager: unmapped";
    // The window was minimised from the maximised state, so the first restore leads back to that
    // and the second one to the normal size.
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, xw).mapState == IsViewable; }));
    EXPECT_TRUE(IsZoomed(w)) << "back to maximised";
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(Pump([&] { return GeometryOf(m_x, xw).width == 292; }));

    // What a window manager does: sets the state, then the geometry.
    w.Clear();
    Atom max[] = {XInternAtom(m_x, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                  XInternAtom(m_x, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
    // Written straight to the property from another connection, so the window layer can learn of
    // the new state only from X's report of the change. Atoms in a property of format 32 are
    // passed to Xlib as an array of longs.
    XChangeProperty(m_x, xw, XInternAtom(m_x, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(max), 2);
    XSync(m_x, False);
    ASSERT_TRUE(Pump([&] { return IsZoomed(w) != FALSE; }));
    XMoveResizeWindow(m_x, xw, 0, 20, 700, 500);
    XSync(m_x, False);
    ASSERT_TRUE(Pump([&] {
        const auto sizes = w.Of(WM_SIZE);
        return !sizes.empty() && sizes.back().lParam == MAKELPARAM(700, 500);
    }));
    // The size came from outside while the window was maximised, so WM_SIZE must still say so and
    // not report a restored window of 700 by 500.
    EXPECT_EQ(w.Of(WM_SIZE).back().wParam, SIZE_MAXIMIZED);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // The X window is the client area, so the client origin is exactly the place that the X window
    // was moved to.
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 20);
    XDeleteProperty(m_x, xw, XInternAtom(m_x, "_NET_WM_STATE", False));
    XSync(m_x, False);
    EXPECT_TRUE(Pump([&] { return !IsZoomed(w); }));
}

TEST_F(X11, StylesBecomeHintsAndLayeredWindowsOpacity)
{
    UseX11();
    CTestWindow owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 350, 250});
    CTestWindow popup(WS_POPUP | WS_VISIBLE, RECT{100, 100, 200, 160}, owner, WS_EX_LAYERED);
    CTestWindow tip(WS_POPUP | WS_VISIBLE, RECT{120, 120, 180, 140}, owner, WS_EX_TOOLWINDOW);
    SetLayeredWindowAttributes(popup, 0, 128, LWA_ALPHA);
    SetWindowTextW(owner, u"Zu \u2013 title");
    ASSERT_TRUE(WaitViewable(popup));
    ASSERT_TRUE(WaitViewable(tip));
    CThreadLoop::RunUntilIdle();

    EXPECT_TRUE(Pump([&] {
        const auto opacity = Property(m_x, XOf(popup), "_NET_WM_WINDOW_OPACITY");
        // Scales the alpha from 0..255 to the full 32 bits: 0xFFFFFFFF / 255 is 0x01010101, times
        // 128 is 0x80808080. The product needs 64 bits, hence the suffixes. The value read is a
        // long, cut to 32 bits so that a sign extension does not matter.
        return opacity.size() == 1 && static_cast<std::uint32_t>(opacity[0]) == 128ull * 0xFFFFFFFFull / 255ull;
    }));
    ::Window transient = 0;
    XGetTransientForHint(m_x, XOf(popup), &transient);
    EXPECT_EQ(transient, XOf(owner));
    const auto popupMotif = Property(m_x, XOf(popup), "_MOTIF_WM_HINTS");
    // The hints are five values: flags, functions, decorations, input mode and status. Index 1
    // therefore tells what the user may do with the window, and index 2 what the window manager
    // draws around it.
    ASSERT_EQ(popupMotif.size(), 5u);
    EXPECT_EQ(popupMotif[2], 0) << "undecorated";
    const auto ownerMotif = Property(m_x, XOf(owner), "_MOTIF_WM_HINTS");
    ASSERT_EQ(ownerMotif.size(), 5u);
    EXPECT_TRUE(ownerMotif[2] & 8) << "a title bar";
    EXPECT_TRUE(ownerMotif[1] & 2) << "resizable";

    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(m_x, XOf(popup), &hints, &supplied);
    // Equal limits are how a client tells the window manager that a window cannot be resized. The
    // popup is 100 wide, so both are 100.
    EXPECT_EQ(std::pair(hints.min_width, hints.max_width), std::pair(100, 100)) << "no WS_THICKFRAME: a fixed size";
    XGetWMNormalHints(m_x, XOf(owner), &hints, &supplied);
    EXPECT_LT(hints.min_width, hints.max_width);

    EXPECT_TRUE(Pump([&] {
        XTextProperty name{};
        if (!XGetTextProperty(m_x, XOf(owner), &name, XInternAtom(m_x, "_NET_WM_NAME", False)) || !name.value)
            return false;
        const std::string title(reinterpret_cast<char*>(name.value), name.nitems);
        XFree(name.value);
        // The three bytes are the UTF-8 form of U+2013, the dash in the title set above.
        return title == "Zu \xE2\x80\x93 title";
    }));
    EXPECT_TRUE(GeometryOf(m_x, XOf(tip)).overrideRedirect) << "a tool popup is not managed";
    EXPECT_FALSE(GeometryOf(m_x, XOf(popup)).overrideRedirect);

    // The frame of an undecorated window is drawn in its colour.
    CTestWindow framed(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, RECT{400, 300, 500, 380});
    SetWindowFrameInfo(framed, SIZE{3, 3}, RGB(255, 0, 0), true);
    // Moves and resizes nothing: SWP_FRAMECHANGED is there to have the client area worked out
    // again with the new frame.
    SetWindowPos(framed, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ASSERT_TRUE(WaitViewable(framed));
    EXPECT_TRUE(Pump([&] {
        XSync(m_x, False);
        // XGetImage fails with BadMatch on a window that is not viewable, which is why the test
        // waits for that first. The area is the whole window, 100 by 80, frame included.
        XImage* shot = XGetImage(m_x, XOf(framed), 0, 0, 100, 80, AllPlanes, ZPixmap);
        if (!shot)
            return false;
        // One point in the left edge and one in the lower right corner. The frame is 3 wide, so it
        // covers columns 97 to 99 and rows 77 to 79, where (98, 78) lies. The mask drops the byte
        // above the colour.
        const bool red =
            (XGetPixel(shot, 1, 40) & 0xFFFFFF) == 0xFF0000 && (XGetPixel(shot, 98, 78) & 0xFFFFFF) == 0xFF0000;
        XDestroyImage(shot);
        return red;
    }));
    RECT client{};
    GetClientRect(framed, &client);
    // The frame takes 3 on either side: 100 - 6.
    EXPECT_EQ(client.right, 94);
}

TEST_F(X11, MenusAreDrawnAndAnswerTheMouseAndTheKeyboard)
{
    UseX11();
    CTestWindow owner(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200});
    ASSERT_TRUE(WaitViewable(owner));
    const HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 21, u"Deep &one");
    AppendMenuW(sub, MF_STRING, 22, u"Deep &two");
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"&Open");
    AppendMenuW(menu, MF_GRAYED, 2, u"&Grey");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
    AppendMenuW(menu, MF_STRING, 4, u"&Close");
    std::vector<CMenuEntry> entries;
    ASSERT_TRUE(GetMenuEntries(menu, &entries));
    // The same layout the display draws, to find the entries on the screen.
    const CDrawnMenu layout(entries, POINT{40, 30}, SIZE{800, 600});
    const CDrawnMenu::Level& level = layout.GetLevels()[0];
    // Blocks in a loop of its own until the menu closes, then returns the chosen entry's id, or 0
    // if none was chosen. The input must therefore come from a driver set up before the call.
    const auto track = [&] { return TrackPopupMenu(menu, TPM_RETURNCMD, 40, 30, 0, owner, nullptr); };
    const auto giveUp = [] { EndMenu(); };

    {
        CDriver driver(
            Name(), "_NET_WM_WINDOW_TYPE_POPUP_MENU",
            [&](Display* d, ::Window view) {
                const XGeometry g = GeometryOf(d, view);
                // Row 4 is Close: the separator counts as a row too, after Open and Grey and
                // before More. The rows are relative to the menu's window, so its place on the
                // screen is added.
                const CRect& close = level.rows[4];
                MoveTo(d, g.x + close.CenterPoint().x, g.y + close.CenterPoint().y);
                Click(d);
            },
            giveUp);
        EXPECT_EQ(track(), 4);
        EXPECT_TRUE(driver.Found());
    }
    {
        CDriver driver(
            Name(), "_NET_WM_WINDOW_TYPE_POPUP_MENU",
            [&](Display* d, ::Window) {
                // With nothing selected, the first Up goes to the last entry. Right opens the
                // submenu with its first entry selected, so a single Down reaches the second one,
                // id 22.
                for (const KeySym k : {XK_Up, XK_Up, XK_Right, XK_Down, XK_Return})
                    Type(d, k);
            },
            giveUp);
        EXPECT_EQ(track(), 22) << "up over Close to More, into it, down to Deep two";
    }
    {
        CDriver driver(
            Name(), "_NET_WM_WINDOW_TYPE_POPUP_MENU",
            [&](Display* d, ::Window) {
                // Far from the menu at (40, 30) and from the owner, which ends at (300, 200).
                MoveTo(d, 700, 500);
                Click(d);
            },
            giveUp);
        EXPECT_EQ(track(), 0) << "a click outside closes it";
    }
    EXPECT_EQ(FindWindowOfType(m_x, "_NET_WM_WINDOW_TYPE_POPUP_MENU"), 0u) << "its windows are gone";

    // Another client holds the pointer and the keyboard: no click or key
    // could ever reach the menu, so it closes at once, unchosen.
    ASSERT_EQ(XGrabPointer(m_x, DefaultRootWindow(m_x), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                           None, CurrentTime),
              GrabSuccess);
    ASSERT_EQ(XGrabKeyboard(m_x, DefaultRootWindow(m_x), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(m_x, False);
    const CThreadLoop loop = CThreadLoop::Current();
    // No driver watches this call, so a menu that stayed open would block the test for good. The
    // task closes it after twice the patience, and the time check below then fails instead.
    const CThreadLoop::TaskId safety = loop.PostTask(giveUp, 2 * kPatienceMs);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(track(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kPatienceMs)) << "it never waited";
    // Left in the loop, the task would call EndMenu later, on whatever menu happened to be open
    // then.
    loop.CancelTask(safety);
    // The grabs keep the pointer and the keyboard from all other clients, so they must be given up
    // before more input can reach our windows.
    XUngrabKeyboard(m_x, CurrentTime);
    XUngrabPointer(m_x, CurrentTime);
    XSync(m_x, False);
    EXPECT_EQ(FindWindowOfType(m_x, "_NET_WM_WINDOW_TYPE_POPUP_MENU"), 0u);
    DestroyMenu(menu);
}

TEST_F(X11, AnEmptyMenuLeavesNoConnectionBehind)
{
    UseX11();
    // Counts the process's open file descriptors, an X connection being one of them. The
    // descriptor used to read the directory is in both counts and so cancels out.
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto before = openFiles();
    // Runs on a thread of its own because connections belong to threads: one opened for the menu
    // has to be closed again by the time the thread has ended, and the join makes sure of that
    // before the second count.
    std::thread([] {
        const HMENU menu = CreatePopupMenu();
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr), 0);
        DestroyMenu(menu);
    }).join();
    EXPECT_EQ(openFiles(), before) << "the thread's X connection is closed";
}

TEST_F(X11, MessageBoxesAreDrawnModalAndAnswer)
{
    UseX11();
    CTestWindow owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 450, 350});
    ASSERT_TRUE(WaitViewable(owner));
    ASSERT_TRUE(Pump([&] { return GetFocus() == owner.Handle(); }));
    // The same request serves the layout computed here and the calls below, so the rectangle of
    // Cancel fits the box that is shown.
    const CMessageBoxRequest request{owner, u"Go on?", u"Question", MB_OKCANCEL};
    const CRect cancel = CDrawnMessageBox(request).GetButtonRect(IDCANCEL);
    // Destroying the owner ends the box as well, so a driver that gets nowhere does not leave
    // MessageBoxW blocking.
    const auto giveUp = [&] { DestroyWindow(owner); };
    // A key typed before the box has the X focus would go to the owner and be lost to the box.
    // After the patience runs out this returns all the same, and the result of the box tells of
    // the failure.
    const auto waitForFocus = [](Display* d, ::Window view) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kPatienceMs);
        while (Clock::now() < deadline) {
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus(d, &focus, &revert);
            if (focus == view)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    {
        CDriver driver(
            Name(), "_NET_WM_WINDOW_TYPE_DIALOG",
            [&](Display* d, ::Window view) {
                waitForFocus(d, view);
                Type(d, XK_Return);
            },
            giveUp);
        // Return presses the default button, which is OK for MB_OKCANCEL without a flag naming
        // another.
        EXPECT_EQ(MessageBoxW(owner, request.text.c_str(), request.caption.c_str(), request.type), IDOK);
        EXPECT_TRUE(driver.Found());
    }
    // Two messages: one as the owner is disabled for the box, one as it is enabled again
    // afterwards.
    EXPECT_EQ(owner.Only({WM_ENABLE}), (std::vector<UINT>{WM_ENABLE, WM_ENABLE})) << "disabled while it shows";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner.Handle()) << "the focus is back";
    {
        CDriver driver(
            Name(), "_NET_WM_WINDOW_TYPE_DIALOG",
            [&](Display* d, ::Window view) {
                const XGeometry g = GeometryOf(d, view);
                // The button's rectangle is relative to the box, so the place of its X window on
                // the screen is added.
                MoveTo(d, g.x + cancel.CenterPoint().x, g.y + cancel.CenterPoint().y);
                Click(d);
            },
            giveUp);
        EXPECT_EQ(MessageBoxW(owner, request.text.c_str(), request.caption.c_str(), request.type), IDCANCEL);
    }
}

}  // namespace
