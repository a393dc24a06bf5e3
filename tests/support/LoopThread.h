// A second thread with a message loop and a host window on it, for tests
// of what crosses threads. The window is made on the thread before the
// constructor returns, and destroyed there when the loop ends; the loop
// runs until End or the object's end. The test reaches the thread through
// its window (a send waits for the answer), its loop (PostTask) or Run.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "platform/winapi/MessageLoop.h"
#include "tests/support/HostWindow.h"

namespace zutest {

class CLoopThread {
public:
    explicit CLoopThread(const CRect& rect = CHostWindow::kRect, DWORD style = CHostWindow::kStyle);
    ~CLoopThread() { End(); }
    CLoopThread(const CLoopThread&) = delete;
    CLoopThread& operator=(const CLoopThread&) = delete;

    // Quits the thread's loop and waits for the thread; the window and
    // everything else of the thread's loop goes. Nothing when ended.
    void End();
    // Runs `task` on the thread and waits until it has run; false when the
    // loop has ended.
    bool Run(const std::function<void()>& task) const { return m_loop.SendTask(task); }
    // Returns once the thread has handled everything sent to its window
    // before.
    void Sync() const { SendMessageW(Handle(), WM_NULL, 0, 0); }

    CHostWindow& Window() { return *m_window; }
    HWND Handle() const { return m_window->Handle(); }
    const CThreadLoop& Loop() const { return m_loop; }
    DWORD ThreadId() const { return m_loop.GetThreadId(); }

private:
    std::unique_ptr<CHostWindow> m_window;
    CThreadLoop m_loop;
    std::thread m_thread;
};

}  // namespace zutest
