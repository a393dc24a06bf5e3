// The floating window: its two items windows, the title bar, following
// the parent, and ending a thread as its main window.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/afx/WinThread.h"
#include "platform/winapi/Wait.h"
#include "platform/winapi/WindowPos.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Reads window rectangles back from the window API to check where a floating window and its two
// inner items windows lie. One test takes a single floating window through creation, a visible
// title bar, margins that tie it to its parent's size and the end of that tie. Each resize of the
// parent is followed by a run of the message loop before the result is read. The other test closes
// a floating window that is the main window of its own thread and waits for that thread to end.
CRect ClientOf(HWND hwnd)
{
    CRect r;
    GetClientRect(hwnd, &r);
    return r;
}

// GetWindowRect answers in screen coordinates, so the parent's client origin is subtracted; the
// result can then be compared with plain rectangles in the parent's client area.
CRect PlaceOf(HWND hwnd)
{
    CRect r;
    GetWindowRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(GetParent(hwnd), &origin);
    r.OffsetRect(-origin.x, -origin.y);
    return r;
}

TEST(FloatingWnd, HoldsTheMainAndTitleBarItemsWindowsOverItsParent)
{
    CHostedItemsWnd hosted(300, 200);
    CItemsFloatingWnd floating;
    ASSERT_TRUE(floating.Create(hosted.host));
    EXPECT_FALSE(floating.Create(hosted.host));
    EXPECT_EQ(PlaceOf(floating.GetSafeHwnd()), CRect(0, 0, 300, 200));
    CItemsWnd* main = floating.GetItemsWnd(CItemsFloatingWnd::ITEMSWND_MAIN);
    CItemsWnd* bar = floating.GetItemsWnd(CItemsFloatingWnd::ITEMSWND_TITLEBAR);
    EXPECT_EQ(floating.GetItemsWnd(2), nullptr);
    EXPECT_EQ(PlaceOf(main->GetSafeHwnd()), CRect(0, 0, 300, 200));
    EXPECT_FALSE(IsWindowVisible(bar->GetSafeHwnd()));
    EXPECT_EQ(main->GetParentOwner()->GetSafeHwnd(), hosted.host);

    CItem base;
    ASSERT_TRUE(base.Create(main));
    EXPECT_EQ(base.GetRect(), CRect(0, 0, 300, 200));

    floating.SetTitleBarVisible(true);
    floating.SetTitleBarHeight(30);
    EXPECT_TRUE(floating.IsTitleBarVisible());
    EXPECT_TRUE(IsWindowVisible(bar->GetSafeHwnd()));
    EXPECT_EQ(PlaceOf(bar->GetSafeHwnd()), CRect(0, 0, 300, 30));
    // The title bar takes the top 30 rows, which leaves the main window 200 - 30 = 170 high. The
    // base item's rectangle below starts at 0 again because it is relative to that window.
    EXPECT_EQ(PlaceOf(main->GetSafeHwnd()), CRect(0, 30, 300, 200));
    EXPECT_EQ(base.GetRect(), CRect(0, 0, 300, 170)) << "the base item follows its window";

    floating.SetAutoResize(true, CRect(10, 5, 10, 5));
    bool on = false;
    CRect margins;
    floating.GetAutoResize(on, margins);
    EXPECT_TRUE(on);
    EXPECT_EQ(margins, CRect(10, 5, 10, 5));
    // The rectangle passed holds a margin for each side, not a position: 300 - 10 = 290 on the
    // right and 200 - 5 = 195 at the bottom.
    EXPECT_EQ(PlaceOf(floating.GetSafeHwnd()), CRect(10, 5, 290, 195));
    SetWindowPos(hosted.host, nullptr, 0, 0, 400, 100, SWP_NOMOVE | SWP_NOZORDER);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(PlaceOf(floating.GetSafeHwnd()), CRect(10, 5, 390, 95)) << "it follows its parent";
    floating.SetAutoResize(false, CRect());
    SetWindowPos(hosted.host, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    CThreadLoop::RunUntilIdle();
    // This is the width from the last time it followed, 390 - 10 = 380, although the parent is now
    // only 200 wide.
    EXPECT_EQ(ClientOf(floating.GetSafeHwnd()).Width(), 380);
    base.Destroy();
}

TEST(FloatingWnd, DestroyedAsAThreadsMainWindowItEndsTheThread)
{
    struct CStageThread : CWinThread {
        CItemsFloatingWnd* floating = nullptr;
        std::atomic<bool> ready{false};
        BOOL InitInstance() override
        {
            // The thread object is a local of the test, so it must not delete itself when the
            // thread ends; the test also still needs m_hThread for the wait.
            m_bAutoDelete = FALSE;
            floating = new CItemsFloatingWnd;
            floating->Create(nullptr);
            m_pMainWnd = floating;
            // Set last: the test thread reads the floating pointer as soon as it sees this flag.
            ready = true;
            return TRUE;
        }
        int ExitInstance() override
        {
            // Runs on the thread that created the window, after its message loop has ended.
            delete floating;
            return CWinThread::ExitInstance();
        }
    } thread;
    ASSERT_TRUE(thread.CreateThread());
    while (!thread.ready)
        std::this_thread::yield();
    // Posted rather than sent, so the message waits in the thread's queue until its loop takes it.
    PostMessageW(thread.floating->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(thread.m_hThread, 5000), WAIT_OBJECT_0);
}

}  // namespace
