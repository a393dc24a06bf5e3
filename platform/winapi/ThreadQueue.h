// The per-thread queue behind the message loop (MessageLoop.h). Internal to
// platform/winapi.
//
// Locks: each queue has its own mutex; the window table's lock
// (WindowTable.h) may be held while a queue's lock is taken, never the
// other way round. No lock is held while a procedure, task or timer runs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/TimedQueue.h"

class IThreadMessageFilter;

namespace winapi_detail {

class ThreadQueue;

// A message sent to a window of another thread, or a call to run there.
struct SendRequest {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> call;  // run instead of the message when set
    LRESULT result = 0;
    bool done = false;                    // guarded by the sender's lock
    std::shared_ptr<ThreadQueue> sender;  // null: nobody waits for it
};

// The input state of a thread: what GetKeyState, GetFocus and GetCapture
// answer there. Owning thread only.
struct InputState {
    BYTE keys[256] = {};  // 0x80 held, 0x01 toggled
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND lastClickWindow = nullptr;  // double-click detection
    UINT lastClickMessage = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{0, 0};
    std::vector<IThreadMessageFilter*> filters;
};

class ThreadQueue;
// The calling thread's queue once made: a plain pointer, the fast way to it
// on every message (initial-exec: no look-up call in a shared library).
inline thread_local ThreadQueue* t_threadQueue __attribute__((tls_model("initial-exec"))) = nullptr;

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
public:
    explicit ThreadQueue(DWORD threadId) : m_threadId(threadId) {}
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    // The calling thread's queue, made on first use; shut down when the
    // thread exits.
    static const std::shared_ptr<ThreadQueue>& Current();
    // The same as a reference.
    static ThreadQueue& Here()
    {
        ThreadQueue* q = t_threadQueue;
        return q ? *q : *Current();
    }
    static std::shared_ptr<ThreadQueue> Find(DWORD threadId);
    // Every queue looks at its state again (the clock moved).
    static void WakeAll();

    DWORD ThreadId() const { return m_threadId; }
    bool IsEnded();

    // ---- Any thread; false or 0 once the loop has ended ----
    bool Post(const MSG& msg);
    std::uint64_t PostTask(std::function<void()> task, int delayMs);
    bool CancelTask(std::uint64_t id);
    // Whether task `id` waits, and nothing was queued or came due since it
    // was posted: what joins it now runs where it would have run itself.
    bool IsNewestTask(std::uint64_t id);
    void PostQuit(int exitCode);
    bool PushSend(std::shared_ptr<SendRequest> request);
    // A window timer (hwnd set), a thread timer delivered as WM_TIMER to
    // `proc` (hwnd null), or a callback timer (`callback` set). Returns the
    // id, a new one when hwnd is null and id is 0 or unknown.
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs, TIMERPROC proc, std::function<void()> callback);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    // Drops a dead window's timers and the messages still queued for it.
    void ForgetWindow(HWND hwnd);
    void Wake();

    // ---- Owning thread ----
    enum class Got { Message, Quit, Nothing };
    // The next message for the caller, running sends, tasks and callback
    // timers on the way. With `block` it waits for one; with
    // `returnAfterWork` as well it returns Nothing instead of waiting once
    // it has run something.
    Got Next(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool block, bool returnAfterWork = false);
    // Queues `request` on `target` and waits for its reply, handling the
    // sends made to this thread meanwhile.
    LRESULT SendAndWait(ThreadQueue& target, const std::shared_ptr<SendRequest>& request);
    // Waits until `ready()` (called under this queue's lock) is true or the
    // clock reaches `deadline` (-1: never), handling sends meanwhile.
    bool WaitHandlingSends(const std::function<bool()>& ready, LONGLONG deadline);
    // The earliest due time of a delayed task or timer; -1 when none.
    LONGLONG NextDueTime();
    // Tasks, sends and callback timers handled so far.
    std::uint64_t HandledCount() const { return m_handled; }
    void Shutdown();
    void AddSource(IMessageLoopSource* source);
    void RemoveSource(IMessageLoopSource* source);

    InputState input;       // owning thread only
    DWORD messageTime = 0;  // owning thread only
    // Windows of this thread that wait for WM_PAINT, in invalidation order;
    // guarded by the window table's lock.
    std::vector<HWND> paintList;

private:
    using TimerKey = std::pair<HWND, UINT_PTR>;
    struct TimerKeyHash {
        std::size_t operator()(const TimerKey& k) const noexcept
        {
            return std::hash<const void*>{}(k.first) ^ (std::hash<UINT_PTR>{}(k.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    // Timers live in slots, found by key only when set or killed; queued
    // entries name a slot and the generation of the setting they belong
    // to, so a tick finds its timer without a lookup and an entry of a
    // killed or reset timer is recognised as stale.
    struct Timer {
        TimerKey key{};
        TIMERPROC proc = nullptr;
        std::shared_ptr<std::function<void()>> callback;
        UINT period = 1;
        LONGLONG due = 0;
        std::uint64_t generation = 0;  // 0: a free slot
        bool pending = false;          // a tick waits in the posted queue
    };
    struct Posted {
        enum class Kind : std::uint8_t { Message, Task, TimerTick };
        Kind kind = Kind::Message;
        std::uint32_t slot = 0;  // TimerTick
        MSG msg;                 // Message; TimerTick: hwnd and wParam = id
        std::uint64_t key = 0;   // Task: its id; TimerTick: generation
    };
    struct Timed {
        LONGLONG due;
        std::uint64_t seq;
        std::uint64_t key;   // task id, or timer generation
        std::uint32_t slot;  // timer
        bool timer;
        friend bool operator>(const Timed& a, const Timed& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };

    // Takes the first queued send and handles it with the lock released;
    // false when there is none.
    bool HandleOneSend(std::unique_lock<std::mutex>& lock);
    void HandleSend(SendRequest& request);
    static void Complete(SendRequest& request, LRESULT result);
    void NotifyLocked();
    void MoveDueLocked(LONGLONG now);
    bool RunFrontInternal(std::unique_lock<std::mutex>& lock);
    bool FindMessage(MSG* out, HWND filter, UINT first, UINT last, bool remove);
    void RescheduleLocked(std::uint32_t slot, LONGLONG now);
    // The timer of `slot` while it still has that generation, else null.
    Timer* LiveTimer(std::uint32_t slot, std::uint64_t generation)
    {
        return slot < m_timerSlots.size() && m_timerSlots[slot].generation == generation ? &m_timerSlots[slot]
                                                                                         : nullptr;
    }
    void FreeTimerLocked(std::uint32_t slot);
    void PushTimedLocked(const Timed& t);
    LONGLONG NextDueLocked();
    void SleepLocked(std::unique_lock<std::mutex>& lock, LONGLONG deadline);
    bool DispatchSources();

    const DWORD m_threadId;
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_ended = false;
    bool m_shutDown = false;  // owning thread
    bool m_waiting = false;   // asleep on m_cv
    bool m_polling = false;   // asleep in poll()
    int m_wakeFd = -1;        // eventfd, made with the first source
    std::uint64_t m_arrivals = 0;
    std::deque<Posted> m_posted;
    std::deque<std::shared_ptr<SendRequest>> m_sends;
    std::unordered_map<std::uint64_t, std::function<void()>> m_tasks;
    TimedQueue<Timed> m_timed;  // smallest (due, seq) first
    std::vector<Timer> m_timerSlots;
    std::vector<std::uint32_t> m_freeTimerSlots;
    std::unordered_map<TimerKey, std::uint32_t, TimerKeyHash> m_timers;  // key to slot
    std::uint64_t m_nextTaskId = 0;
    std::uint64_t m_newestTask = 0;  // the last task queued, until anything follows it
    std::uint64_t m_nextSeq = 0;
    std::uint64_t m_nextGeneration = 0;
    UINT_PTR m_nextThreadTimerId = 0x7FFF0000;
    bool m_quit = false;
    int m_quitCode = 0;
    std::uint64_t m_handled = 0;                 // owning thread
    std::vector<IMessageLoopSource*> m_sources;  // owning thread
};

}  // namespace winapi_detail
