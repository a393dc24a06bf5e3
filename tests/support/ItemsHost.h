// An items window filling a host window, on the manual clock: the scene of
// the tests that build an item tree by hand. The items window is a child
// of the host at (0, 0) and the host's size; both go, the items window
// first, with the object (after which the loop runs until idle).
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/display/Headless.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/HostWindow.h"
#include "tests/support/ManualClock.h"

namespace zutest {

class CHostedItemsWnd {
public:
    explicit CHostedItemsWnd(int width = 200, int height = 100, DWORD style = CHostWindow::kStyle)
        : m_window(CRect(0, 0, width, height), style)
    {
        wnd.Create(host, CRect(0, 0, width, height));
    }
    ~CHostedItemsWnd() { wnd.DestroyWindow(); }
    CHostedItemsWnd(const CHostedItemsWnd&) = delete;
    CHostedItemsWnd& operator=(const CHostedItemsWnd&) = delete;

    // The host as shown, after the loop has painted.
    CWindowImage Image() { return Capture(host); }
    // A window as shown, after the loop has painted; empty when the
    // display has no picture of it.
    static CWindowImage Capture(HWND window)
    {
        CThreadLoop::RunUntilIdle();
        CWindowImage image;
        CHeadlessDisplay::Get()->GetWindowImage(window, image);
        return image;
    }

private:
    CManualClock m_clock;
    CHostWindow m_window;

public:
    const HWND host = m_window;
    CItemsWnd wnd;
};

}  // namespace zutest
