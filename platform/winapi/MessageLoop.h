// The message loop: one per UI thread.
//
// A thread's loop holds, in this order of handling:
//   1. sends from other threads (SendMessageW, SendNotifyMessageW), handled
//      whenever the thread looks at its loop, also while it waits;
//   2. the posted queue, first in first out: posted messages
//      (PostMessageW, PostThreadMessageW), tasks (CThreadLoop::PostTask with
//      delay -1, CKThreadI::RegistOnce) and every delayed task or timer
//      tick that has fallen due (moved in by due time, then by post order);
//   3. WM_QUIT once PostQuitMessage was called and the queue is empty;
//   4. the events of the display backend's sources (IMessageLoopSource);
//   5. WM_PAINT for visible windows of the thread with an update region.
// Tasks and callback timers run inside GetMessageW / PeekMessageW; posted
// messages, window timers (WM_TIMER) and WM_PAINT are returned to the
// caller for DispatchMessageW.
//
// Timers never catch up: a tick fires at its due time, the next is due one
// period later; after a stall (a handler that took long, or
// CClock::JumpTime) the timer fires once and goes on from the present.
//
// A send to a window of another thread blocks the sender until it has been
// handled; the blocked sender still handles sends made to it, so two
// threads sending to each other never deadlock. When a thread's loop ends
// (the thread exits, or CThreadLoop::EndCurrent), its windows are
// destroyed, waiting senders are released with 0, and whatever it still had
// queued is dropped; later posts to it fail.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/winapi/Messages.h"
#include "platform/winapi/Types.h"

#ifndef CALLBACK
#define CALLBACK
#endif

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{0, 0};
};
using LPMSG = MSG*;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// ---- Win32 ----
// Returns FALSE for WM_QUIT, TRUE for any other message; blocks until one
// comes. The filter (window, first and last message) applies to posted
// messages, WM_TIMER and WM_PAINT; 0, 0 takes every message.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
// Calls the window's procedure (or the TIMERPROC of a WM_TIMER); messages
// for a destroyed window are dropped.
LRESULT DispatchMessageW(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);  // no effect: WM_CHAR comes as input
// Waits until the calling thread's loop has something to handle.
BOOL WaitMessage();

// FALSE for a destroyed window or a thread whose loop has ended. A null
// window posts to the calling thread.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// 0 for a destroyed window, and when the window's thread ends before it
// handled the message.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Like SendMessageW on the window's own thread; towards another thread it
// queues the message as a send and returns at once.
BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The time (GetTickCount) at which the message being handled was posted.
LONG GetMessageTime();

// Window timers post WM_TIMER (wParam the id, lParam the TIMERPROC) to the
// window; SetTimer with the id of a running timer restarts it with the new
// period. A null window makes a thread timer with a new id, delivered to
// `proc` by DispatchMessageW. 0 for a destroyed window. Periods below 1 ms
// count as 1 ms.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Event sources (ours) ----
// What a display backend adds to a thread's loop: the loop polls the source
// each time it runs out of posted messages, and when it would block it
// sleeps in poll() on the source's descriptor as well as on its own wake-up.
class IMessageLoopSource {
public:
    // Watched for reading while the loop sleeps; -1 for none.
    virtual int GetFileDescriptor() = 0;
    // Handles whatever is pending without blocking (turning it into
    // messages, typically DeliverInput); true when it handled something.
    virtual bool Dispatch() = 0;

protected:
    ~IMessageLoopSource() = default;
};

namespace winapi_detail {
class ThreadQueue;
}

// ---- The loop as an object (ours) ----
// A handle on one thread's loop, usable from any thread. It stays valid
// after the thread ends: posts then fail and return 0.
class CThreadLoop {
public:
    using TaskId = std::uint64_t;

    CThreadLoop() = default;
    // The calling thread's loop, made on first use.
    static CThreadLoop Current();
    // The loop of a thread, or an empty handle when it has none (yet).
    static CThreadLoop OfThread(DWORD threadId);
    // The loop of the thread that owns the window; empty for a dead window.
    static CThreadLoop OfWindow(HWND hwnd);

    bool IsEmpty() const { return !m_queue; }
    // True once the loop's thread has ended (or for an empty handle).
    bool IsEnded() const;
    DWORD GetThreadId() const;
    friend bool operator==(const CThreadLoop& a, const CThreadLoop& b) { return a.m_queue == b.m_queue; }

    // Queues `task` to run once on the loop's thread, never inside this
    // call. delayMs -1: into the posted queue at once; 0 or more: into the
    // posted queue when that many ms have passed, delayed tasks in due-time
    // then post order. Returns a handle for CancelTask, or 0 when the loop
    // has ended (the task is then dropped). Any thread.
    TaskId PostTask(std::function<void()> task, int delayMs = -1) const;
    // Removes a task that has not run yet; false when it ran, was cancelled
    // or is unknown. Any thread.
    bool CancelTask(TaskId id) const;
    // Whether task `id` has not started and nothing has been queued on the
    // loop, nor come due, since it was posted: work added to that task now
    // runs just where it would run as a task of its own. Any thread.
    bool IsNewestTask(TaskId id) const;
    // Runs `task` on the loop's thread and waits until it has run, handling
    // the sends made to the calling thread meanwhile (as SendMessageW does,
    // so two threads sending to each other never deadlock); at once when
    // this is the calling thread's loop. False, the task not run, when the
    // loop has ended or ends before running it. Any thread.
    bool SendTask(const std::function<void()>& task) const;

    // A callback timer on the loop's thread: `onTick` runs every period
    // (never catching up) until KillTimer. Returns its id (never 0), or 0
    // when the loop has ended. Any thread.
    UINT_PTR SetTimer(UINT periodMs, std::function<void()> onTick) const;
    bool KillTimer(UINT_PTR id) const;

    // ---- Running the calling thread's loop ----
    // Until WM_QUIT; returns its exit code.
    static int Run();
    // Handles everything that is ready now (sends, posted messages, tasks,
    // due delayed tasks and timers, backend events, paints) until nothing
    // is left; never blocks. A WM_QUIT met on the way stays queued and ends
    // the run. Returns the number of messages and tasks handled.
    static int RunUntilIdle();
    // A nested loop: handles messages until `done()` returns true (tested
    // after every message and before blocking). false when WM_QUIT came
    // first; the quit is then posted again for the outer loop.
    static bool RunModal(const std::function<bool()>& done);
    // Manual clock: moves the clock forward by `ms`, stopping at every due
    // time of the calling thread's delayed tasks and timers on the way and
    // running its loop until idle there, so everything fires in order and
    // periodic timers tick once per period. Other threads are woken at each
    // step. On the real clock it only runs the loop until idle.
    static void AdvanceTime(LONGLONG ms);
    // Ends the calling thread's loop now: destroys its windows, releases
    // senders, drops what is queued. Also done when the thread exits.
    static void EndCurrent();

    // ---- Backend sources of the calling thread's loop ----
    static void AddSource(IMessageLoopSource* source);
    static void RemoveSource(IMessageLoopSource* source);

private:
    explicit CThreadLoop(std::shared_ptr<winapi_detail::ThreadQueue> q) : m_queue(std::move(q)) {}
    std::shared_ptr<winapi_detail::ThreadQueue> m_queue;
};
