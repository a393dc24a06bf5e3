// The base of the tests that show windows on X11: one Xvfb per test
// program's suite, a connection of the test's own to look at the screen
// and synthesise input with XTest, the waits that let the loop run, and a
// driver for modal menus and boxes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Headless.h"
#include "platform/display/X11Display.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Window.h"
#include "tests/platform/display/XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11test {

// How long a wait for the X server gives it before the test fails: far
// above any machine's delay, loaded or under a sanitizer, as a wait that
// succeeds ends at once.
constexpr int kPatienceMs = 15000;

// Runs the calling thread's loop until `done` or the time is up.
inline bool Pump(const std::function<bool()>& done, int ms = kPatienceMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        CThreadLoop::RunUntilIdle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// How many pixels of the X window's top left differ from `image` (RGB
// only), or -1 when the window cannot be read.
inline int CountDifferingPixels(Display* d, ::Window w, const CWindowImage& image)
{
    XSync(d, False);
    XImage* shot = XGetImage(d, w, 0, 0, static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                             AllPlanes, ZPixmap);
    if (!shot)
        return -1;
    int differing = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            differing += (XGetPixel(shot, x, y) & 0xFFFFFF) != (image.At(x, y) & 0xFFFFFF);
    XDestroyImage(shot);
    return differing;
}

// A property of 32-bit items as longs; empty when missing.
inline std::vector<long> Property(Display* d, ::Window w, const char* name, Atom type = AnyPropertyType)
{
    XSync(d, False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data)
        XFree(data);
    return out;
}

// The first mapped top-level X window with this window type.
inline ::Window FindWindowOfType(Display* d, const char* type)
{
    XSync(d, False);
    const Atom wanted = XInternAtom(d, type, False);
    ::Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        const std::vector<long> types = Property(d, children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM);
        if (!types.empty() && static_cast<Atom>(types[0]) == wanted)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// Drives a modal menu or box from another thread with a connection of its
// own; when the view never shows, or is still open twice the patience
// later, it ends the wait of the thread that opened it with `giveUp` (run
// there).
class CDriver {
public:
    CDriver(const std::string& display, const char* type, std::function<void(Display*, ::Window)> act,
            std::function<void()> giveUp)
        : m_loop(CThreadLoop::Current())
    {
        m_safety = m_loop.PostTask(giveUp, 2 * kPatienceMs);
        m_thread = std::thread([=, this] {
            Display* d = XOpenDisplay(display.c_str());
            ::Window view = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
            while (d && !view && std::chrono::steady_clock::now() < deadline) {
                view = FindWindowOfType(d, type);
                if (!view)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            m_found = view != 0;
            if (view)
                act(d, view);
            else
                m_loop.PostTask(giveUp);
            if (d)
                XCloseDisplay(d);
        });
    }
    ~CDriver()
    {
        if (m_thread.joinable())
            m_thread.join();
        m_loop.CancelTask(m_safety);
    }
    CDriver(const CDriver&) = delete;
    CDriver& operator=(const CDriver&) = delete;
    // Whether the view showed (once the driver is done).
    bool Found()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_found;
    }

private:
    CThreadLoop m_loop;
    CThreadLoop::TaskId m_safety = 0;
    std::thread m_thread;
    std::atomic<bool> m_found{false};
};

// Skips every test of the suite, with the reason, when Xvfb cannot start.
// The display stays headless until a test calls UseX11; TearDown puts the
// headless display back.
class X11Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new CXvfbServer(); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        if (!s_server->IsRunning())
            GTEST_SKIP() << "Xvfb could not start (" << s_server->GetError() << "): the X11 display is not tested";
        CClock::UseReal();
        m_x = XOpenDisplay(s_server->GetDisplayName().c_str());
        ASSERT_NE(m_x, nullptr);
    }
    void TearDown() override
    {
        CThreadLoop::RunUntilIdle();
        if (CX11Display::Get())
            SetDisplayBackend(std::make_unique<CHeadlessDisplay>());
        if (m_x)
            XCloseDisplay(m_x);
        m_x = nullptr;
    }

    void UseX11() { ASSERT_TRUE(InstallX11Display(s_server->GetDisplayName().c_str())); }
    // Destroys the top-level windows that this thread's test left.
    static void DestroyThisThreadsWindows()
    {
        for (const HWND h : GetChildWindows(nullptr))
            if (GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId())
                DestroyWindow(h);
    }
    static ::Window XOf(HWND h) { return CX11Display::Get()->GetXWindow(h); }
    bool WaitViewable(HWND h)
    {
        return Pump([&] {
            XSync(m_x, False);
            XWindowAttributes a{};
            return XGetWindowAttributes(m_x, XOf(h), &a) && a.map_state == IsViewable;
        });
    }
    const std::string& Name() const { return s_server->GetDisplayName(); }

    Display* m_x = nullptr;
    static inline CXvfbServer* s_server = nullptr;
};

}  // namespace x11test
