/*
 * Runs a message loop on a std::thread and ties its end to a waitable handle. CreateThread makes
 * the handle, starts the thread and waits for its id; on the new thread Main runs the instance
 * methods, tears the loop down and signals the handle. The thread-local t_current leads from a
 * thread to its object.
 */
#include "platform/afx/WinThread.h"

#include <future>
#include <system_error>

#include "platform/winapi/Thread.h"
#include "platform/winapi/Wait.h"

namespace {

thread_local CWinThread* t_current = nullptr;

}  // namespace

CWinThread* AfxGetThread()
{
    return t_current;
}

CWnd* AfxGetMainWnd()
{
    return t_current ? t_current->GetMainWnd() : nullptr;
}

CWinThread::~CWinThread()
{
    if (m_thread.joinable()) {
        // A thread cannot join itself, so a destructor running on its own thread detaches.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
    if (m_hThread)
        CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD flags, UINT, void*)
{
    // m_hThread stays set after the end, so an object that has run once cannot be started again.
    if (m_thread.joinable() || m_hThread)
        return FALSE;
    m_hThread = CreateThreadHandle();
    auto started = std::make_shared<std::promise<DWORD>>();
    auto resume = std::make_shared<std::promise<void>>();
    std::shared_future<void> resumed = resume->get_future().share();
    if (flags & CREATE_SUSPENDED)
        m_resume = resume;
    else
        resume->set_value();
    try {
        m_thread = std::thread([this, started, resumed] {
            started->set_value(GetCurrentThreadId());
            resumed.wait();
            Main();
        });
    } catch (const std::system_error&) {
        CloseHandle(m_hThread);
        m_hThread = nullptr;
        m_resume.reset();
        return FALSE;
    }
    m_nThreadID = started->get_future().get();
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    if (!m_resume)
        return 0;
    std::static_pointer_cast<std::promise<void>>(m_resume)->set_value();
    // Setting the promise twice would throw; once it is dropped, later calls return 0.
    m_resume.reset();
    return 1;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return m_quitCode;
}

BOOL CWinThread::PreTranslateMessage(MSG*)
{
    return FALSE;
}

int CWinThread::Run()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    m_quitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

void CWinThread::Main()
{
    t_current = this;
    const int code = InitInstance() ? Run() : ExitInstance();
    // t_current stays set during this call because CWnd::WndProcThunk looks up the thread when
    // windows are destroyed.
    CThreadLoop::EndCurrent();
    t_current = nullptr;
    // Once the handle is signalled the owner may delete this object: read
    // what is needed first.
    const HANDLE handle = m_hThread;
    if (m_bAutoDelete) {
        m_thread.detach();
        // Signalled before the delete, since the destructor closes the handle.
        SignalThreadHandle(handle, static_cast<DWORD>(code));
        delete this;
    } else {
        SignalThreadHandle(handle, static_cast<DWORD>(code));
    }
}
