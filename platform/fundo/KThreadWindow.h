// Thread windows and run-once tasks: the one way work crosses threads.
#pragma once

#include <memory>

#include "platform/winapi/MessageLoop.h"

// A queue into one thread's message loop.
class CKThreadI {
public:
    // A task that runs once on the served thread.
    class COnce {
    public:
        virtual ~COnce() = default;
        virtual void OnEvent() = 0;
    };

    virtual ~CKThreadI() = default;
    CKThreadI(const CKThreadI&) = delete;
    CKThreadI& operator=(const CKThreadI&) = delete;

    // Queues `task`: its OnEvent runs once, later, on the served thread,
    // never inside this call (also when called on that thread); tasks run
    // in the order they were queued, among the thread's posted messages.
    // The task is held until it has run. A task for a thread whose loop has
    // ended is dropped. `flag` is accepted and has no effect. Any thread.
    void RegistOnce(std::shared_ptr<COnce> task, bool flag = false);
    DWORD GetThreadID() const { return m_loop.GetThreadId(); }
    // False once the served thread's loop has ended.
    bool IsAlive() const { return !m_loop.IsEnded(); }

protected:
    explicit CKThreadI(CThreadLoop loop) : m_loop(std::move(loop)) {}

private:
    const CThreadLoop m_loop;
};

class CKThreadWindow : public CKThreadI {
public:
    // Serves the thread that owns `hwnd`; for a null or dead window, the
    // calling thread. Usable from any thread.
    static std::shared_ptr<CKThreadWindow> CreateInstance(HWND hwnd);
    HWND GetWindow() const { return m_hwnd; }

private:
    CKThreadWindow(CThreadLoop loop, HWND hwnd) : CKThreadI(std::move(loop)), m_hwnd(hwnd) {}
    const HWND m_hwnd;
};
