// CWinThread: a user-interface thread with its own message loop.
//
// CreateThread starts a std::thread that runs InitInstance and, when that
// returns TRUE, Run: the message loop, until WM_QUIT (PostQuitMessage on
// the thread, or the destruction of m_pMainWnd's window, e.g. by WM_CLOSE
// to it); then ExitInstance (also when InitInstance returned FALSE). The
// loop's end destroys the thread's remaining windows and releases every
// sender waiting on it (MessageLoop.h); then m_hThread is signalled, so
// WaitForSingleObject(m_hThread, ...) waits for the thread's end. With
// m_bAutoDelete the object deletes itself on its thread at the end;
// otherwise its owner deletes it after the end, and the destructor joins
// the thread.
#pragma once

#include <memory>
#include <thread>

#include "platform/afx/CmdTarget.h"
#include "platform/winapi/MessageLoop.h"

class CWnd;

class CWinThread : public CCmdTarget {
public:
    CWinThread() = default;
    // Waits for a thread that was started and has not ended, then closes
    // m_hThread.
    ~CWinThread() override;

    // `flags` 0 or CREATE_SUSPENDED (the thread waits for ResumeThread);
    // stack size and security are not used. FALSE when already started or
    // when no thread can be made.
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, void* security = nullptr);
    DWORD ResumeThread();

    // Runs on the thread; FALSE ends it at once. FALSE by default.
    virtual BOOL InitInstance();
    // Runs on the thread last; its result is the thread's exit code (by
    // default the WM_QUIT exit code).
    virtual int ExitInstance();
    // The message loop, then ExitInstance.
    virtual int Run();
    // Called with every message before it is dispatched; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

private:
    void Main();

    std::thread m_thread;
    std::shared_ptr<void> m_resume;  // set while the thread waits to be resumed
    int m_quitCode = 0;
};

// The CWinThread running the calling thread, or null.
CWinThread* AfxGetThread();
// Its main window, or null.
CWnd* AfxGetMainWnd();
