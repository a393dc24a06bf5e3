/*
 * Puts the Win32 message calls and the CThreadLoop handle on top of ThreadQueue, which holds the
 * actual queue. Posts and timers go to the queue of the thread that owns the window, or to the
 * calling thread's for a null window. The pumps take messages from the calling thread's queue with
 * Next and hand them to DispatchMessageW, which picks between filters, a timer callback, a paint
 * and the window procedure. A nested pump that meets a quit posts it again, so the outer loop
 * still ends.
 */
#include "platform/winapi/MessageLoop.h"

#include <algorithm>

#include "platform/winapi/Clock.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/Time.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace {

// The queue of the thread that owns `hwnd`, and whether that is the
// calling thread.
std::shared_ptr<ThreadQueue> QueueOf(HWND hwnd, bool* here)
{
    // The result shares ownership, so the queue outlives the table lookup even if the window dies
    // right after it. For a dead window the result is null and `here` is left unwritten.
    return WithWindow(hwnd, std::shared_ptr<ThreadQueue>(), [here](const Window& w) {
        if (here)
            *here = w.threadId == GetCurrentThreadId();
        return w.queue;
    });
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // Stamped when the message is made, not when it is fetched. The cast keeps the low 32 bits, so
    // the value wraps after about 49.7 days.
    m.time = static_cast<DWORD>(CClock::NowCoarse());
    return m;
}

}  // namespace

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    MSG m;
    const auto got = ThreadQueue::Here().Next(&m, hwnd, first, last, true, true);
    if (msg)
        *msg = m;
    // Both tests are needed: a WM_QUIT sent through PostMessageW arrives as an ordinary message,
    // yet must end the loop too. `msg` is filled in before this, so Run can read the exit code
    // from its wParam.
    return got == ThreadQueue::Got::Quit || m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags)
{
    MSG m;
    // Only the PM_REMOVE bit is looked at; without it the message stays queued and the next call
    // sees it again.
    const auto got = ThreadQueue::Here().Next(&m, hwnd, first, last, (removeFlags & PM_REMOVE) != 0, false);
    if (got == ThreadQueue::Got::Nothing)
        return FALSE;
    if (msg)
        *msg = m;
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    // The filters work on a copy, so the caller's const message stays as it was.
    MSG m = *msg;
    if (RunThreadFilters(m))
        return 0;
    // A timer without a callback falls through and reaches the window procedure as a plain
    // WM_TIMER. With one, the window is checked again, because it may have been destroyed after
    // the tick was queued.
    if (m.message == WM_TIMER && m.lParam) {
        if (!m.hwnd || IsWindow(m.hwnd))
            reinterpret_cast<TIMERPROC>(m.lParam)(m.hwnd, WM_TIMER, m.wParam, GetTickCount());
        return 0;
    }
    if (!m.hwnd)
        return 0;
    // A direct send would skip DispatchPaint's validation, and a handler that never calls
    // BeginPaint would get WM_PAINT again and again.
    if (m.message == WM_PAINT)
        return DispatchPaint(m.hwnd);
    return SendMessageW(m.hwnd, m.message, m.wParam, m.lParam);
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

BOOL WaitMessage()
{
    MSG m;
    ThreadQueue::Here().Next(&m, nullptr, 0, 0, false, true, true);
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd)
        return ThreadQueue::Current()->Post(MakeMsg(nullptr, message, wParam, lParam)) ? TRUE : FALSE;
    // Queued under the table's lock, so the window cannot die in between.
    return WithWindow(hwnd, false,
                      [&](const Window& w) { return w.queue->Post(MakeMsg(hwnd, message, wParam, lParam)); });
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto queue = ThreadQueue::Find(threadId);
    return queue && queue->Post(MakeMsg(nullptr, message, wParam, lParam)) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    ThreadQueue::Current()->PostQuit(exitCode);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // `result` keeps its 0 when the window is gone or its thread ends before answering.
    SendToWindow(hwnd, message, wParam, lParam, true, &result);
    return result;
}

BOOL SendNotifyMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendToWindow(hwnd, message, wParam, lParam, false, nullptr) ? TRUE : FALSE;
}

LONG GetMessageTime()
{
    return static_cast<LONG>(ThreadQueue::Current()->messageTime);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs, TIMERPROC proc)
{
    const auto queue = hwnd ? QueueOf(hwnd, nullptr) : ThreadQueue::Current();
    return queue ? queue->SetTimer(hwnd, id, periodMs, proc, nullptr) : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    // Has to choose the queue the way SetTimer does. With a null window that is the calling
    // thread's, so a thread timer is killed on the thread that set it.
    const auto queue = hwnd ? QueueOf(hwnd, nullptr) : ThreadQueue::Current();
    return queue && queue->KillTimer(hwnd, id) ? TRUE : FALSE;
}

// ---- CThreadLoop ----

CThreadLoop CThreadLoop::Current()
{
    return CThreadLoop(ThreadQueue::Current());
}

CThreadLoop CThreadLoop::OfThread(DWORD threadId)
{
    return CThreadLoop(ThreadQueue::Find(threadId));
}

CThreadLoop CThreadLoop::OfWindow(HWND hwnd)
{
    return CThreadLoop(QueueOf(hwnd, nullptr));
}

bool CThreadLoop::IsEnded() const
{
    return !m_queue || m_queue->IsEnded();
}

DWORD CThreadLoop::GetThreadId() const
{
    return m_queue ? m_queue->ThreadId() : 0;
}

CThreadLoop::TaskId CThreadLoop::PostTask(std::function<void()> task, int delayMs) const
{
    return m_queue ? m_queue->PostTask(std::move(task), delayMs) : 0;
}

bool CThreadLoop::IsNewestTask(TaskId id) const
{
    return m_queue && m_queue->IsNewestTask(id);
}

bool CThreadLoop::CancelTask(TaskId id) const
{
    // Id 0 is what a failed PostTask returns, so cancelling it reports false without asking the
    // queue.
    return m_queue && id && m_queue->CancelTask(id);
}

bool CThreadLoop::SendTask(const std::function<void()>& task) const
{
    if (!m_queue || !task)
        return false;
    // Waiting here would block the very thread that has to run the task, so it is called directly.
    if (m_queue.get() == &ThreadQueue::Here()) {
        task();
        return true;
    }
    // An ending loop releases its senders without running their calls.
    bool ran = false;
    auto request = std::make_shared<SendRequest>();
    // The lambda refers to locals of this frame, so it must not run once SendAndWait has returned.
    request->call = [&task, &ran] {
        task();
        ran = true;
        return LRESULT{0};
    };
    ThreadQueue::Current()->SendAndWait(*m_queue, request);
    return ran;
}

UINT_PTR CThreadLoop::SetTimer(UINT periodMs, std::function<void()> onTick) const
{
    if (!m_queue || !onTick)
        return 0;
    return m_queue->SetTimer(nullptr, 0, periodMs, nullptr, std::move(onTick));
}

bool CThreadLoop::KillTimer(UINT_PTR id) const
{
    return m_queue && m_queue->KillTimer(nullptr, id);
}

int CThreadLoop::Run()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int CThreadLoop::RunUntilIdle()
{
    const auto queue = ThreadQueue::Current();
    // Tasks run inside Next and never show up as messages, so they are counted by the growth of
    // HandledCount. One dispatched message while the count goes from 7 to 9 returns 3.
    const std::uint64_t before = queue->HandledCount();
    int dispatched = 0;
    MSG msg;
    for (;;) {
        const auto got = queue->Next(&msg, nullptr, 0, 0, true, false);
        if (got == ThreadQueue::Got::Nothing)
            break;
        if (got == ThreadQueue::Got::Quit || msg.message == WM_QUIT) {
            // Leaving the loop must follow at once: another Next would fetch the same quit again.
            queue->PostQuit(static_cast<int>(msg.wParam));  // left for the outer loop
            break;
        }
        DispatchMessageW(&msg);
        ++dispatched;
    }
    return dispatched + static_cast<int>(queue->HandledCount() - before);
}

bool CThreadLoop::RunModal(const std::function<bool()>& done)
{
    const auto queue = ThreadQueue::Current();
    MSG msg;
    while (!done()) {
        // A result that is neither a message nor a quit dispatches nothing and leads straight back
        // to done().
        const auto got = queue->Next(&msg, nullptr, 0, 0, true, true, true);
        if (got == ThreadQueue::Got::Quit || (got == ThreadQueue::Got::Message && msg.message == WM_QUIT)) {
            queue->PostQuit(static_cast<int>(msg.wParam));  // for the outer loop
            return false;
        }
        if (got == ThreadQueue::Got::Message)
            DispatchMessageW(&msg);
    }
    return true;
}

void CThreadLoop::AdvanceTime(LONGLONG ms)
{
    // Work that is ready now runs before the clock moves, so delayed tasks it posts are counted in
    // the due times below.
    RunUntilIdle();
    if (!CClock::IsManual() || ms <= 0)
        return;
    const auto queue = ThreadQueue::Current();
    const LONGLONG target = CClock::Now() + ms;
    for (;;) {
        const LONGLONG now = CClock::Now();
        const LONGLONG due = queue->NextDueTime();
        // A negative `due` means nothing is scheduled, and an overdue one counts as now, so the
        // clock never steps back. From 1000 with ms 100 and work due at 1030 and 1250, the steps
        // are 1030 and 1100; the 1250 one stays pending.
        const LONGLONG step = (due < 0 || due > target) ? target : std::max(due, now);
        if (step > now)
            CClock::JumpTime(step - now);
        RunUntilIdle();
        if (step >= target)
            break;
    }
}

void CThreadLoop::EndCurrent()
{
    ThreadQueue::Current()->Shutdown();
}

void CThreadLoop::AddSource(IMessageLoopSource* source)
{
    ThreadQueue::Current()->AddSource(source);
}

void CThreadLoop::RemoveSource(IMessageLoopSource* source)
{
    ThreadQueue::Current()->RemoveSource(source);
}
