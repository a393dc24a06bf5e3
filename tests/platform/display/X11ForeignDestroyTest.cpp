// X windows of ours destroyed by another client (as `xdotool windowclose`
// does): the window that an X window showed is destroyed through the
// window layer's own path, the X windows that X took with it are never
// named again, and a menu or box whose window goes ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/display/X11Display.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/System.h"
#include "platform/winapi/WindowState.h"
#include "tests/platform/display/X11TestSupport.h"
#include "tests/platform/winapi/TestWindow.h"

#include <X11/Xlib.h>

namespace {

using namespace x11test;

// Records the X errors of the whole process while it lives (Xlib's
// handler is the process's), then puts the previous handler back.
class CXErrors {
public:
    CXErrors() : m_previous(XSetErrorHandler(&Record)) { Resources().clear(); }
    ~CXErrors() { XSetErrorHandler(m_previous); }
    CXErrors(const CXErrors&) = delete;
    CXErrors& operator=(const CXErrors&) = delete;

    // Whether a failed request named one of `windows`.
    static bool Named(const std::vector<::Window>& windows)
    {
        return std::any_of(Resources().begin(), Resources().end(), [&](XID id) {
            return std::find(windows.begin(), windows.end(), id) != windows.end();
        });
    }

private:
    static std::vector<XID>& Resources()
    {
        static std::vector<XID> resources;
        return resources;
    }
    static int Record(Display*, XErrorEvent* e)
    {
        Resources().push_back(e->resourceid);
        return 0;
    }

    XErrorHandler m_previous;
};

long OpenFiles()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

class X11ForeignDestroy : public X11Fixture {
protected:
    void TearDown() override
    {
        for (const HWND h : GetChildWindows(nullptr))
            if (GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId())
                DestroyWindow(h);
        X11Fixture::TearDown();
    }
    // What another client does to an X window of ours.
    void DestroyFromOutside(::Window xwin)
    {
        XDestroyWindow(m_x, xwin);
        XSync(m_x, False);
    }
    // Logs WM_DESTROY and WM_NCDESTROY of the windows, in the order they come.
    void LogDestroys(std::initializer_list<CTestWindow*> windows)
    {
        for (CTestWindow* w : windows)
            w->SetHandler([this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (m == WM_DESTROY || m == WM_NCDESTROY)
                    m_destroys.emplace_back(h, m);
                return std::nullopt;
            });
    }

    std::vector<std::pair<HWND, UINT>> m_destroys;
};

TEST_F(X11ForeignDestroy, ATopLevelWindowGoesThroughTheWindowLayersDestroy)
{
    UseX11();
    CTestWindow(WS_POPUP, RECT{0, 0, 10, 10});  // the loop's wake-up handle, made with a first connection, stays
    const long filesBefore = OpenFiles();
    CXErrors errors;
    CTestWindow top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 350, 250});
    CTestWindow child(WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, top);
    CTestWindow owned(WS_POPUP | WS_VISIBLE, RECT{400, 50, 500, 100}, top);
    ASSERT_TRUE(WaitViewable(child));
    ASSERT_TRUE(WaitViewable(owned));
    LogDestroys({&top, &child, &owned});
    const std::vector<::Window> gone{XOf(top), XOf(child)};
    const ::Window ownedX = XOf(owned);
    SetCapture(child);

    DestroyFromOutside(XOf(top));
    ASSERT_TRUE(Pump([&] { return !IsWindow(top); })) << "the window followed its X window";
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned)) << "owned windows go with their owner";
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY},
        {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(m_destroys, expected) << "as when the program destroys it";
    EXPECT_EQ(GetCapture(), nullptr);
    XWindowAttributes a{};
    EXPECT_FALSE(XGetWindowAttributes(m_x, ownedX, &a)) << "the owned window's X window was destroyed";
    EXPECT_EQ(OpenFiles(), filesBefore) << "the thread's last window took its connection with it";
    EXPECT_FALSE(CXErrors::Named(gone)) << "no request named an X window that X had destroyed";
}

TEST_F(X11ForeignDestroy, AChildWindowGoesAndItsParentStays)
{
    UseX11();
    CXErrors errors;
    std::vector<::Window> gone;
    {
        CTestWindow top(WS_POPUP | WS_VISIBLE, RECT{50, 50, 350, 250});
        CTestWindow child(WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, top);
        CTestWindow grandchild(WS_CHILD | WS_VISIBLE, RECT{5, 5, 25, 25}, child);
        ASSERT_TRUE(WaitViewable(grandchild));
        LogDestroys({&top, &child, &grandchild});
        gone = {XOf(child), XOf(grandchild)};
        SetCapture(grandchild);

        DestroyFromOutside(XOf(child));
        EXPECT_TRUE(Pump([&] { return !IsWindow(child); }));
        const std::vector<std::pair<HWND, UINT>> expected{
            {child, WM_DESTROY}, {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}};
        EXPECT_EQ(m_destroys, expected);
        EXPECT_TRUE(IsWindow(top));
        EXPECT_EQ(GetCapture(), nullptr);
        XWindowAttributes a{};
        EXPECT_TRUE(XGetWindowAttributes(m_x, XOf(top), &a) && a.map_state == IsViewable);
    }
    CThreadLoop::RunUntilIdle();
    // The last window is gone, and its connection closed: every reply and
    // error of ours has come back.
    EXPECT_FALSE(CXErrors::Named(gone));
}

TEST_F(X11ForeignDestroy, AWindowGoneInTheMiddleOfItsPaintEndsThePaintSafely)
{
    UseX11();
    CXErrors errors;
    CTestWindow w(WS_POPUP | WS_VISIBLE, RECT{50, 50, 150, 150});
    ASSERT_TRUE(WaitViewable(w));
    const ::Window xwin = XOf(w);
    bool painted = false;
    w.SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT || painted)
            return std::nullopt;
        painted = true;
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        // A nested loop in the paint (a box, a wait) sees the X window go.
        DestroyFromOutside(xwin);
        EXPECT_TRUE(Pump([&] { return !IsWindow(h); }));
        DeviceContextSurface s;
        if (GetDeviceContextSurface(dc, &s))
            std::fill_n(s.bits, static_cast<std::size_t>(s.stride) * s.height, std::uint8_t{0x7F});
        EndPaint(h, &ps);
        return 0;
    });
    InvalidateRect(w, nullptr, FALSE);
    ASSERT_TRUE(Pump([&] { return painted; }));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(CXErrors::Named({xwin}));
}

}  // namespace
