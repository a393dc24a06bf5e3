#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/afx/WinThread.h"
#include "platform/afx/Wnd.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Wait.h"
#include "tests/support/HostWindow.h"

namespace {

// A UI thread whose main window is made in InitInstance; `hostWindow`,
// when set, receives a send from ExitInstance.
class CUiThread : public CWinThread {
public:
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> exited{false};
    std::atomic<DWORD> exitThread{0};
    HWND hostWindow = nullptr;
    std::atomic<LRESULT> hostAnswer{0};
    bool init = true;
    std::atomic<bool>* destroyed = nullptr;

    ~CUiThread() override
    {
        CloseHandle(started);
        if (destroyed)
            *destroyed = true;
    }
    BOOL InitInstance() override
    {
        m_bAutoDelete = destroyed != nullptr;
        if (!init) {
            SetEvent(started);
            return FALSE;
        }
        m_pMainWnd = &m_main;
        m_main.CreateEx(0, zutest::PlainWindowClass(), u"main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr);
        SetEvent(started);
        return TRUE;
    }
    int ExitInstance() override
    {
        exited = true;
        exitThread = GetCurrentThreadId();
        if (hostWindow)
            hostAnswer = SendMessageW(hostWindow, WM_APP, 0, 0);
        return CWinThread::ExitInstance() + 4;
    }
    CWnd m_main;
};

TEST(WinThread, ClosingTheMainWindowEndsTheLoop)
{
    // The host's window answers a send made while the host waits.
    zutest::CHostWindow host(CRect(0, 0, 1, 1), WS_POPUP);
    host.SetHandler([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return m == WM_APP ? std::optional<LRESULT>(11) : std::nullopt;
    });

    CUiThread thread;
    thread.hostWindow = host;
    ASSERT_TRUE(thread.CreateThread(0, 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(thread.started, INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(thread.m_bAutoDelete);
    const HWND main = thread.m_pMainWnd->m_hWnd;
    EXPECT_EQ(GetWindowThreadProcessId(main, nullptr), thread.m_nThreadID);

    SendMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(thread.m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(thread.exited);
    EXPECT_EQ(thread.exitThread, thread.m_nThreadID);
    EXPECT_EQ(thread.hostAnswer, 11) << "the waiting host handled the thread's send";
    EXPECT_EQ(thread.m_pMainWnd, nullptr);
    EXPECT_FALSE(IsWindow(main));
    DWORD code = 0;
    GetExitCodeThread(thread.m_hThread, &code);
    EXPECT_EQ(code, 4u);
}

TEST(WinThread, AFailedStartStillExitsAndSignals)
{
    CUiThread thread;
    thread.init = false;
    ASSERT_TRUE(thread.CreateThread(CREATE_SUSPENDED));
    EXPECT_EQ(WaitForSingleObject(thread.started, 0), WAIT_TIMEOUT) << "suspended";
    thread.m_bAutoDelete = FALSE;
    EXPECT_EQ(thread.ResumeThread(), 1u);
    ASSERT_EQ(WaitForSingleObject(thread.m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(thread.exited);
    EXPECT_FALSE(thread.CreateThread()) << "one thread per object";
}

TEST(WinThread, AnAutoDeletingThreadDeletesItselfAtTheEnd)
{
    std::atomic<bool> destroyed{false};
    auto* thread = new CUiThread;
    thread->destroyed = &destroyed;
    ASSERT_TRUE(thread->CreateThread());
    WaitForSingleObject(thread->started, INFINITE);
    // The thread may delete itself as soon as the quit arrives: read what
    // is needed of it first.
    const DWORD id = thread->m_nThreadID;
    const HWND main = thread->m_pMainWnd->m_hWnd;
    // A quit posted to the thread ends it as well; the close then finds a
    // dead window and is dropped.
    PostThreadMessageW(id, WM_QUIT, 0, 0);
    PostMessageW(main, WM_CLOSE, 0, 0);
    // Nothing of the thread is left to wait on: watch the flag its
    // destructor sets, with a limit no machine's delay comes near.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!destroyed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(destroyed);
}

}  // namespace
