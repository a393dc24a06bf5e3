// X windows of ours destroyed by another client (as `xdotool windowclose`
// does): the window that an X window showed is destroyed through the
// window layer's own path, the X windows that X took with it are not
// destroyed again, and a menu or box whose window goes ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

// DestroyWindow's request code in the core protocol (<X11/Xproto.h>, whose
// BOOL clashes with the window layer's).
constexpr int kDestroyWindowRequest = 4;

// Records the X errors of the whole process while it lives (Xlib's
// handler is the process's), then puts the previous handler back.
class CXErrors {
public:
    CXErrors() : m_previous(XSetErrorHandler(&Record)) { Failed().clear(); }
    ~CXErrors() { XSetErrorHandler(m_previous); }
    CXErrors(const CXErrors&) = delete;
    CXErrors& operator=(const CXErrors&) = delete;

    // Whether we asked X to destroy one of `windows` again. (Other requests
    // may name them while X's report of the destroy is on its way: those
    // fail harmlessly, and when they come depends on the timing.)
    static bool DestroyedAgain(const std::vector<::Window>& windows)
    {
        return std::any_of(Failed().begin(), Failed().end(), [&](const std::pair<int, XID>& f) {
            return f.first == kDestroyWindowRequest &&
                   std::find(windows.begin(), windows.end(), f.second) != windows.end();
        });
    }

private:
    static std::vector<std::pair<int, XID>>& Failed()
    {
        static std::vector<std::pair<int, XID>> failed;
        return failed;
    }
    static int Record(Display*, XErrorEvent* e)
    {
        Failed().emplace_back(e->request_code, e->resourceid);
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
        DestroyThisThreadsWindows();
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
    CTestWindow(WS_POPUP, RECT{0, 0, 10, 10});  // the loop's wake-up handle, made for a first connection, stays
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
    const std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY},
                                                      {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(m_destroys, expected) << "as when the program destroys it";
    EXPECT_EQ(GetCapture(), nullptr);
    XWindowAttributes a{};
    EXPECT_FALSE(XGetWindowAttributes(m_x, ownedX, &a)) << "the owned window's X window was destroyed";
    EXPECT_EQ(OpenFiles(), filesBefore) << "the thread's last window took its connection with it";
    EXPECT_FALSE(CXErrors::DestroyedAgain(gone)) << "the X windows that X destroyed are not destroyed again";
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
    // The last window is gone, and its connection closed: every error of
    // ours has come back.
    EXPECT_FALSE(CXErrors::DestroyedAgain(gone));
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
    EXPECT_FALSE(CXErrors::DestroyedAgain({xwin}));
}

// A menu cannot show itself without its window, nor stay open for an owner
// that is gone: either way it closes at once, unchosen.
TEST_F(X11ForeignDestroy, AMenuClosesUnchosenWhenItsWindowOrItsOwnerGoes)
{
    UseX11();
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"&Open");
    AppendMenuW(menu, MF_STRING, 2, u"&Close");
    for (const bool ownerGoes : {false, true}) {
        SCOPED_TRACE(ownerGoes ? "the owner's X window is destroyed" : "the menu's X window is destroyed");
        CXErrors errors;
        std::atomic<::Window> destroyed{0};
        bool gaveUp = false;
        {
            CTestWindow owner(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200});
            ASSERT_TRUE(WaitViewable(owner));
            const ::Window ownerX = XOf(owner);
            CDriver driver(
                Name(), "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                [&](Display* d, ::Window view) {
                    destroyed = ownerGoes ? ownerX : view;
                    XDestroyWindow(d, destroyed);
                    XSync(d, False);
                },
                [&] {
                    gaveUp = true;
                    EndMenu();
                });
            EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 30, 0, owner, nullptr), 0);
            EXPECT_TRUE(driver.Found());
            EXPECT_FALSE(gaveUp) << "it closed when its window or owner went";
            EXPECT_EQ(IsWindow(owner) != FALSE, !ownerGoes);
            EXPECT_EQ(FindWindowOfType(m_x, "_NET_WM_WINDOW_TYPE_POPUP_MENU"), 0u) << "no level stays open";
        }
        CThreadLoop::RunUntilIdle();
        EXPECT_FALSE(CXErrors::DestroyedAgain({destroyed}));
    }
    DestroyMenu(menu);
}

// A box whose window goes is answered as closed where closing answers, and
// as a box that cannot show otherwise; one whose owner goes ends too.
TEST_F(X11ForeignDestroy, AMessageBoxEndsWhenItsWindowOrItsOwnerGoes)
{
    UseX11();
    const struct {
        UINT type;
        bool ownerGoes;
        int expected;
    } cases[] = {
        {MB_OK, false, IDOK},
        {MB_YESNO, false, IDCANCEL},
        {MB_OKCANCEL, true, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.ownerGoes ? ", the owner goes" : ", the box goes"));
        CXErrors errors;
        std::atomic<::Window> destroyed{0};
        bool gaveUp = false;
        {
            CTestWindow owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 450, 350});
            ASSERT_TRUE(WaitViewable(owner));
            const ::Window ownerX = XOf(owner);
            CDriver driver(
                Name(), "_NET_WM_WINDOW_TYPE_DIALOG",
                [&](Display* d, ::Window view) {
                    destroyed = c.ownerGoes ? ownerX : view;
                    XDestroyWindow(d, destroyed);
                    XSync(d, False);
                },
                [&] {
                    gaveUp = true;
                    DestroyWindow(owner);
                });
            EXPECT_EQ(MessageBoxW(owner, u"Go on?", u"Question", c.type), c.expected);
            EXPECT_TRUE(driver.Found());
            EXPECT_FALSE(gaveUp);
            EXPECT_EQ(IsWindow(owner) != FALSE, !c.ownerGoes);
            if (!c.ownerGoes) {
                EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is given back";
            }
        }
        CThreadLoop::RunUntilIdle();
        EXPECT_FALSE(CXErrors::DestroyedAgain({destroyed}));
    }
}

}  // namespace
