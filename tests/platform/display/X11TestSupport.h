// The base of the tests that show windows on X11: one Xvfb per test
// program's suite, a connection of the test's own to look at the screen
// and synthesise input with XTest, and the waits that let the loop run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/display/Headless.h"
#include "platform/display/X11Display.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "tests/platform/display/XvfbServer.h"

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
