/*
 * Runs a host window and its loop on a second thread; the constructor waits until both exist, and
 * End posts the quit there and joins.
 */
#include "tests/support/LoopThread.h"

#include <future>

namespace zutest {

CLoopThread::CLoopThread(const CRect& rect, DWORD style)
{
    std::promise<void> ready;
    m_thread = std::thread([this, &ready, rect, style] {
        m_window = std::make_unique<CHostWindow>(rect, style);
        m_loop = CThreadLoop::Current();
        ready.set_value();
        CThreadLoop::Run();
        // Reset here because only the thread that created a window can destroy it.
        m_window.reset();
    });
    ready.get_future().wait();
}

void CLoopThread::End()
{
    if (!m_thread.joinable())
        return;
    m_loop.PostTask([] { PostQuitMessage(0); });
    m_thread.join();
}

}  // namespace zutest
