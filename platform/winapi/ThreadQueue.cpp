/*
 * Runs each thread's message loop: any thread adds messages, tasks, timers and sends under the
 * queue's lock, and the owning thread takes them out in Next. Delayed tasks and timers wait in
 * m_timed until MoveDueLocked turns them into m_posted entries, so one list orders messages, tasks
 * and ticks. Entries name a task id or timer generation instead of owning the work, so a cancelled
 * one is simply dropped when met. Calls that add work end in NotifyLocked, which wakes the owner.
 * Current registers a queue on first use, and Shutdown removes it at thread exit.
 */
#include "platform/winapi/ThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/winapi/Clock.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Time.h"
#include "platform/winapi/WindowTable.h"

namespace winapi_detail {

namespace {

struct Registry {
    std::mutex lock;
    // Weak, so the registry never keeps the queue of a finished thread alive; users lock an entry
    // before they touch the queue.
    std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues;
};

Registry& TheRegistry()
{
    static Registry& registry = *new Registry;  // never destroyed: see WindowTable.h
    return registry;
}

// Owns the thread's queue and ends its loop when the thread exits.
struct Holder {
    std::shared_ptr<ThreadQueue> queue;
    ~Holder()
    {
        if (queue)
            queue->Shutdown();
        // Cleared last, so that Here() still finds the queue while Shutdown destroys the thread's
        // windows.
        t_threadQueue = nullptr;
    }
};

bool Matches(const MSG& m, HWND filter, UINT first, UINT last)
{
    if (filter && m.hwnd != filter)
        return false;
    // A range of 0 to 0 means every message. With a window filter set, thread messages (null hwnd)
    // were already turned down above.
    return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

}  // namespace

ThreadQueue::~ThreadQueue()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

const std::shared_ptr<ThreadQueue>& ThreadQueue::Current()
{
    thread_local Holder holder;
    if (!holder.queue) {
        holder.queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        t_threadQueue = holder.queue.get();
        Registry& r = TheRegistry();
        std::lock_guard guard(r.lock);
        r.queues[holder.queue->ThreadId()] = holder.queue;
    }
    return holder.queue;
}

std::shared_ptr<ThreadQueue> ThreadQueue::Find(DWORD threadId)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    const auto it = r.queues.find(threadId);
    return it == r.queues.end() ? nullptr : it->second.lock();
}

void ThreadQueue::WakeAll()
{
    // The queues are collected first and woken after the registry lock is released, so that lock
    // is never held together with a queue's lock here. The shared pointers keep each queue alive
    // in between.
    std::vector<std::shared_ptr<ThreadQueue>> all;
    {
        Registry& r = TheRegistry();
        std::lock_guard guard(r.lock);
        for (const auto& [id, weak] : r.queues)
            if (auto q = weak.lock())
                all.push_back(std::move(q));
    }
    for (const auto& q : all)
        q->Wake();
}

bool ThreadQueue::IsEnded()
{
    std::lock_guard guard(m_lock);
    return m_ended;
}

// Needs m_lock held. The arrival count tells Next that something came in while it had the lock
// released, even if the owner was not asleep at that moment.
void ThreadQueue::NotifyLocked()
{
    ++m_arrivals;
    // Any arrival ends the newest task's claim. PostTask sets its own id after this call for that
    // reason.
    m_newestTask = 0;
    if (m_waiting)
        m_cv.notify_one();
    // A thread in poll() cannot see the condition variable, so the eventfd is made readable
    // instead.
    if (m_polling) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

void ThreadQueue::Wake()
{
    std::lock_guard guard(m_lock);
    NotifyLocked();
}

bool ThreadQueue::Post(const MSG& msg)
{
    std::lock_guard guard(m_lock);
    if (m_ended)
        return false;
    Posted p;
    p.msg = msg;
    m_posted.push_back(p);
    NotifyLocked();
    return true;
}

std::uint64_t ThreadQueue::PostTask(std::function<void()> task, int delayMs)
{
    if (!task)
        return 0;
    std::lock_guard guard(m_lock);
    if (m_ended)
        return 0;
    // Ids start at 1, which leaves 0 free to mean failure.
    const std::uint64_t id = ++m_nextTaskId;
    m_tasks.emplace(id, std::move(task));
    // A negative delay queues the task at once behind what is already posted. A delay of 0 or more
    // goes through m_timed, so even 0 takes its place only when the owner next calls
    // MoveDueLocked.
    if (delayMs < 0) {
        Posted p;
        p.kind = Posted::Kind::Task;
        p.key = id;
        m_posted.push_back(p);
    } else {
        PushTimedLocked(Timed{CClock::Now() + delayMs, m_nextSeq++, id, 0, false});
    }
    NotifyLocked();
    m_newestTask = id;
    return id;
}

bool ThreadQueue::IsNewestTask(std::uint64_t id)
{
    std::lock_guard guard(m_lock);
    // The task must still be in m_tasks: running or cancelling it erases it there without touching
    // m_newestTask.
    return id != 0 && m_newestTask == id && m_tasks.count(id) != 0;
}

bool ThreadQueue::CancelTask(std::uint64_t id)
{
    // Declared before the guard, so it is destroyed after it. Destroying a task may run
    // destructors of captured objects, and one that called back into this queue would block on the
    // non-recursive mutex.
    std::function<void()> dropped;  // destroyed after the lock is released
    std::lock_guard guard(m_lock);
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return false;
    dropped = std::move(it->second);
    // The entry in m_posted or m_timed stays behind and is skipped later because its id is no
    // longer found. A task that has begun to run is already gone from the map, so cancelling it
    // returns false.
    m_tasks.erase(it);
    return true;
}

void ThreadQueue::PostQuit(int exitCode)
{
    std::lock_guard guard(m_lock);
    // Quit is a flag and not a queue entry: Next reports it only when no matching message is left.
    // A second call before that replaces the exit code.
    m_quit = true;
    m_quitCode = exitCode;
    NotifyLocked();
}

bool ThreadQueue::PushSend(std::shared_ptr<SendRequest> request)
{
    std::lock_guard guard(m_lock);
    if (m_ended)
        return false;
    m_sends.push_back(std::move(request));
    NotifyLocked();
    return true;
}

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs, TIMERPROC proc, std::function<void()> callback)
{
    std::shared_ptr<std::function<void()>> shared;
    if (callback)
        shared = std::make_shared<std::function<void()>>(std::move(callback));
    std::shared_ptr<std::function<void()>> replaced;  // destroyed after the lock is released
    std::lock_guard guard(m_lock);
    if (m_ended)
        return 0;
    // A thread timer keeps its id only if it already exists; otherwise it gets a fresh one, the
    // first being 0x7FFF0001. Window timers keep the caller's id.
    if (!hwnd && (id == 0 || !m_timers.count({nullptr, id})))
        id = ++m_nextThreadTimerId;
    const TimerKey key{hwnd, id};
    // An existing key keeps its slot and is set anew below; a new key takes a freed slot before
    // the vector grows.
    const auto [it, added] = m_timers.try_emplace(key, 0);
    if (added) {
        if (m_freeTimerSlots.empty()) {
            it->second = static_cast<std::uint32_t>(m_timerSlots.size());
            m_timerSlots.emplace_back();
        } else {
            it->second = m_freeTimerSlots.back();
            m_freeTimerSlots.pop_back();
        }
    }
    const std::uint32_t slot = it->second;
    Timer& t = m_timerSlots[slot];
    replaced = std::move(t.callback);
    t.key = key;
    t.proc = proc;
    t.callback = std::move(shared);
    // A period of 0 becomes 1 ms, so that RescheduleLocked always finds a next due time later than
    // now.
    t.period = std::max<UINT>(periodMs, 1);
    t.due = CClock::Now() + t.period;
    // The new generation makes entries of the earlier setting stale: if the timer had generation 1
    // and is reset to 2, a queued tick with key 1 no longer passes LiveTimer. That is also why
    // pending can be cleared here.
    t.generation = ++m_nextGeneration;
    t.pending = false;
    PushTimedLocked(Timed{t.due, m_nextSeq++, t.generation, slot, true});
    NotifyLocked();
    // 0 means failure, so a window timer with id 0 reports 1 although its key still holds 0.
    return hwnd ? (id ? id : 1) : id;
}

void ThreadQueue::FreeTimerLocked(std::uint32_t slot)
{
    // The blank timer has generation 0, which no queued entry carries because settings count from
    // 1. Entries that still name this slot therefore fail LiveTimer, even after the slot is
    // reused.
    m_timerSlots[slot] = Timer{};
    m_freeTimerSlots.push_back(slot);
}

bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    // Released after the lock. If the callback is running right now, RunFrontInternal holds its
    // own reference, so a timer may kill itself from its callback.
    std::shared_ptr<std::function<void()>> dropped;
    std::lock_guard guard(m_lock);
    const auto it = m_timers.find({hwnd, id});
    if (it == m_timers.end())
        return false;
    dropped = std::move(m_timerSlots[it->second].callback);
    FreeTimerLocked(it->second);
    m_timers.erase(it);
    return true;
}

void ThreadQueue::ForgetWindow(HWND hwnd)
{
    // Collects the callbacks so that they are destroyed only after the lock is released.
    std::vector<std::shared_ptr<std::function<void()>>> dropped;
    std::lock_guard guard(m_lock);
    std::erase_if(m_timers, [&](const auto& entry) {
        if (entry.first.first != hwnd)
            return false;
        dropped.push_back(std::move(m_timerSlots[entry.second].callback));
        FreeTimerLocked(entry.second);
        return true;
    });
    // Only messages need removing here: ticks of the freed timers are recognised as stale by their
    // generation.
    m_posted.erase(
        std::remove_if(m_posted.begin(), m_posted.end(),
                       [hwnd](const Posted& p) { return p.kind == Posted::Kind::Message && p.msg.hwnd == hwnd; }),
        m_posted.end());
}

void ThreadQueue::PushTimedLocked(const Timed& t)
{
    m_timed.push(t);
}

// Moves everything due by now to the back of m_posted, earliest first and in order of setting for
// equal times. From then on it waits its turn behind what was posted before.
void ThreadQueue::MoveDueLocked(LONGLONG now)
{
    while (!m_timed.empty() && m_timed.front().due <= now) {
        // A copy, because the pop removes the entry it came from.
        const Timed t = m_timed.front();
        m_timed.pop();
        Posted p;
        if (t.timer) {
            Timer* timer = LiveTimer(t.slot, t.key);
            // A timer with a waiting tick gets no second one, so a slow loop does not pile up
            // ticks. The next entry in m_timed is made only when RescheduleLocked runs for the
            // tick that was taken.
            if (!timer || timer->pending)
                continue;
            timer->pending = true;
            p.kind = Posted::Kind::TimerTick;
            p.slot = t.slot;
            p.msg.hwnd = timer->key.first;
            p.msg.wParam = timer->key.second;
            p.key = t.key;
        } else {
            // The task was cancelled while it waited.
            if (!m_tasks.count(t.key))
                continue;
            p.kind = Posted::Kind::Task;
            p.key = t.key;
        }
        if (p.kind != Posted::Kind::Task || p.key != m_newestTask)
            m_newestTask = 0;  // something else came due after it
        m_posted.push_back(p);
    }
}

LONGLONG ThreadQueue::NextDueLocked()
{
    // Drop stale entries so that a killed timer does not wake the thread.
    while (!m_timed.empty()) {
        const Timed& t = m_timed.front();
        bool live;
        if (t.timer) {
            const Timer* timer = LiveTimer(t.slot, t.key);
            live = timer && !timer->pending;
        } else {
            live = m_tasks.count(t.key) != 0;
        }
        if (live)
            return t.due;
        m_timed.pop();
    }
    // No live entry is left; SleepLocked takes -1 as no time limit.
    return -1;
}

LONGLONG ThreadQueue::NextDueTime()
{
    std::lock_guard guard(m_lock);
    return NextDueLocked();
}

void ThreadQueue::RescheduleLocked(std::uint32_t slot, LONGLONG now)
{
    // No catch-up: after a stall the next tick is one period from now.
    Timer& timer = m_timerSlots[slot];
    timer.pending = false;
    // Counting from the old due time keeps the rhythm without drift. With due 1000 and period 100,
    // a tick handled at 1030 is next due at 1100; handled at 1250, the sum 1100 has passed, so it
    // becomes 1350.
    LONGLONG next = timer.due + timer.period;
    if (next <= now)
        next = now + timer.period;
    timer.due = next;
    m_newestTask = 0;
    PushTimedLocked(Timed{next, m_nextSeq++, timer.generation, slot, true});
}

// Expects a non-empty m_posted and the lock held. True means that the front entry was run or
// dropped and the caller must look at the whole state again; false leaves the front for
// FindMessage.
bool ThreadQueue::RunFrontInternal(std::unique_lock<std::mutex>& lock)
{
    Posted& front = m_posted.front();
    if (front.kind == Posted::Kind::Task) {
        std::function<void()> task;
        const auto it = m_tasks.find(front.key);
        if (it != m_tasks.end()) {
            // Moved out and erased before it runs, so the task can post or cancel others without
            // disturbing this entry.
            task = std::move(it->second);
            m_tasks.erase(it);
        }
        // Popped before the lock is released: other threads may change m_posted meanwhile, and the
        // reference to the front would not survive that.
        m_posted.pop_front();
        lock.unlock();
        if (task) {
            ++m_handled;
            task();
        }
        // Destroys the captured objects while the lock is still released.
        task = nullptr;
        lock.lock();
        return true;
    }
    if (front.kind == Posted::Kind::TimerTick) {
        Timer* timer = LiveTimer(front.slot, front.key);
        if (!timer) {
            m_posted.pop_front();
            return true;
        }
        if (!timer->callback)
            return false;  // a WM_TIMER message
        // This reference keeps the function alive if it kills or resets its own timer while
        // running.
        auto callback = timer->callback;
        // Rescheduled before the call, so the callback's own running time does not delay the next
        // due time, and a KillTimer or SetTimer made inside it has the last word.
        RescheduleLocked(front.slot, CClock::Now());
        m_posted.pop_front();
        lock.unlock();
        ++m_handled;
        (*callback)();
        callback.reset();
        lock.lock();
        return true;
    }
    return false;
}

// Searches past entries that do not match, leaving them in place and in order. Tasks and callback
// timers are skipped, since RunFrontInternal runs those only at the front.
bool ThreadQueue::FindMessage(MSG* out, HWND filter, UINT first, UINT last, bool remove)
{
    for (auto p = m_posted.begin(); p != m_posted.end(); ++p) {
        if (p->kind == Posted::Kind::Message) {
            if (!Matches(p->msg, filter, first, last))
                continue;
            *out = p->msg;
            if (remove) {
                if (p == m_posted.begin())
                    m_posted.pop_front();
                else
                    m_posted.erase(p);
            }
            return true;
        }
        if (p->kind != Posted::Kind::TimerTick)
            continue;
        const Timer* timer = LiveTimer(p->slot, p->key);
        if (!timer || timer->callback)
            continue;
        // The tick becomes a WM_TIMER only now, so it carries the timer's current procedure and
        // the time of retrieval.
        MSG m;
        m.hwnd = timer->key.first;
        m.message = WM_TIMER;
        m.wParam = timer->key.second;
        m.lParam = reinterpret_cast<LPARAM>(timer->proc);
        m.time = GetTickCount();
        if (!Matches(m, filter, first, last))
            continue;
        *out = m;
        // A mere look leaves the tick queued and the timer pending, so no further tick comes due
        // until this one is removed.
        if (remove) {
            // This adds to m_timed and not to m_posted, so the iterator stays valid for the erase.
            RescheduleLocked(p->slot, CClock::Now());
            m_posted.erase(p);
        }
        return true;
    }
    return false;
}

bool ThreadQueue::DispatchSources()
{
    bool any = false;
    // Works on a copy because a source may add or remove sources while it is dispatched. The
    // search in m_sources before each call skips one that has been removed since.
    const std::vector<IMessageLoopSource*> sources = m_sources;
    for (IMessageLoopSource* s : sources)
        if (std::find(m_sources.begin(), m_sources.end(), s) != m_sources.end() && s->Dispatch())
            any = true;
    return any;
}

void ThreadQueue::SleepLocked(std::unique_lock<std::mutex>& lock, LONGLONG deadline)
{
    // A manual clock does not advance with real time, so a timed wait would be meaningless; the
    // thread sleeps until a notification such as WakeAll.
    const bool timed = deadline >= 0 && !CClock::IsManual();
    const LONGLONG waitMs = timed ? std::max<LONGLONG>(deadline - CClock::Now(), 0) : -1;
    if (m_sources.empty()) {
        // The lock is held from the caller's last check until the wait releases it, so no
        // notification can slip in between. An early wake does no harm: Next checks everything
        // again.
        m_waiting = true;
        if (timed)
            m_cv.wait_for(lock, std::chrono::milliseconds(waitMs));
        else
            m_cv.wait(lock);
        m_waiting = false;
        return;
    }
    std::vector<pollfd> fds;
    fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
    for (IMessageLoopSource* s : m_sources)
        if (const int fd = s->GetFileDescriptor(); fd >= 0)
            fds.push_back(pollfd{fd, POLLIN, 0});
    // Set before the lock is released: a notification that comes before poll() starts then writes
    // to the eventfd, and poll() returns at once.
    m_polling = true;
    lock.unlock();
    ::poll(fds.data(), fds.size(), waitMs > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(waitMs));
    std::uint64_t drained = 0;
    // Resets the eventfd counter so that old wakes do not end the next poll(). The descriptor is
    // non-blocking, so this also returns when another descriptor or the timeout ended the sleep.
    [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &drained, sizeof drained);
    lock.lock();
    m_polling = false;
}

ThreadQueue::Got ThreadQueue::Next(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool block,
                                   bool returnAfterWork)
{
    std::unique_lock lock(m_lock);
    const std::uint64_t handledBefore = m_handled;
    // Each pass tries the sources of work in a fixed order: sends, posted entries, quit, loop
    // sources, then painting. Whatever ran with the lock released may have changed the queue, so
    // the pass starts again from the top.
    for (;;) {
        if (m_ended) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            return Got::Quit;
        }
        // Read before the work of this pass and compared before sleeping.
        const std::uint64_t arrivals = m_arrivals;
        if (HandleOneSend(lock))
            continue;
        if (!m_timed.empty())
            MoveDueLocked(CClock::Now());
        if (!m_posted.empty()) {
            // Fast path for a matching message at the front, which saves the search in
            // FindMessage.
            Posted& front = m_posted.front();
            if (front.kind == Posted::Kind::Message && Matches(front.msg, filter, first, last)) {
                *msg = front.msg;
                if (remove) {
                    messageTime = msg->time;
                    m_posted.pop_front();
                }
                return Got::Message;
            }
            if (RunFrontInternal(lock))
                continue;
        }
        if (FindMessage(msg, filter, first, last, remove)) {
            if (remove)
                messageTime = msg->time;
            return Got::Message;
        }
        if (m_quit) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(m_quitCode);
            // Looking without removing keeps the quit request for a later call.
            if (remove)
                m_quit = false;
            return Got::Quit;
        }
        if (!m_sources.empty()) {
            // Sources run foreign code that may post to this queue, so the lock must be free.
            lock.unlock();
            const bool any = DispatchSources();
            lock.lock();
            if (any) {
                ++m_handled;
                continue;
            }
        }
        // Painting comes last, and only if the range admits WM_PAINT. The lock is released because
        // the window table's lock may not be taken while a queue's lock is held.
        if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
            lock.unlock();
            const HWND paint = TakePaintCandidate(*this, filter);
            lock.lock();
            if (paint) {
                *msg = MSG{};
                msg->hwnd = paint;
                msg->message = WM_PAINT;
                msg->time = GetTickCount();
                return Got::Message;
            }
        }
        if (!block || (returnAfterWork && m_handled != handledBefore))
            return Got::Nothing;
        // Something arrived while the lock was released, and its notification found nobody asleep.
        // Sleeping now would miss it, so the loop goes round again.
        if (m_arrivals != arrivals || !m_sends.empty())
            continue;
        SleepLocked(lock, NextDueLocked());
    }
}

void ThreadQueue::Complete(SendRequest& request, LRESULT result)
{
    if (!request.sender)
        return;
    ThreadQueue& sender = *request.sender;
    // The reply is written under the sender's lock, where WaitHandlingSends reads done. The
    // handler's own queue lock is not held here, so two threads answering each other cannot
    // deadlock.
    std::lock_guard guard(sender.m_lock);
    request.result = result;
    request.done = true;
    sender.NotifyLocked();
}

bool ThreadQueue::HandleOneSend(std::unique_lock<std::mutex>& lock)
{
    if (m_sends.empty())
        return false;
    const auto request = std::move(m_sends.front());
    m_sends.pop_front();
    // The procedure may send, post or set timers on this same queue, all of which take the lock.
    lock.unlock();
    HandleSend(*request);
    lock.lock();
    return true;
}

void ThreadQueue::HandleSend(SendRequest& request)
{
    ++m_handled;
    const LRESULT result =
        request.call ? request.call() : CallWindowChain(request.hwnd, request.message, request.wParam, request.lParam);
    Complete(request, result);
}

LRESULT ThreadQueue::SendAndWait(ThreadQueue& target, const std::shared_ptr<SendRequest>& request)
{
    // Set before the request is queued, since the target may answer at once and Complete needs to
    // know whom to wake. The shared pointer also keeps this queue alive until then.
    request->sender = shared_from_this();
    // The target's loop has ended, so no answer would come.
    if (!target.PushSend(request))
        return 0;
    WaitHandlingSends([&] { return request->done; }, -1);
    return request->result;
}

bool ThreadQueue::WaitHandlingSends(const std::function<bool()>& ready, LONGLONG deadline)
{
    std::unique_lock lock(m_lock);
    for (;;) {
        if (ready())
            return true;
        // Handling sends while waiting is what lets two threads send to each other at the same
        // time: each answers the other's request before its own reply arrives. Posted messages and
        // tasks stay queued.
        if (HandleOneSend(lock))
            continue;
        if (deadline >= 0 && CClock::Now() >= deadline)
            return false;
        // Sleep without the backend's descriptors: a wait does not pump.
        m_waiting = true;
        if (deadline >= 0 && !CClock::IsManual())
            m_cv.wait_for(lock, std::chrono::milliseconds(std::max<LONGLONG>(deadline - CClock::Now(), 0)));
        else
            m_cv.wait(lock);
        m_waiting = false;
    }
}

void ThreadQueue::AddSource(IMessageLoopSource* source)
{
    if (!source || std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end())
        return;
    std::lock_guard guard(m_lock);
    // The eventfd is needed only once there are descriptors to poll; without sources SleepLocked
    // uses the condition variable.
    if (m_wakeFd < 0)
        m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_sources.push_back(source);
}

void ThreadQueue::RemoveSource(IMessageLoopSource* source)
{
    std::lock_guard guard(m_lock);
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void ThreadQueue::Shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Done while the queue still accepts work, and before the lock is taken, because destroying
    // windows can call back into ForgetWindow and similar methods.
    DestroyThreadWindows(m_threadId);
    // The contents are swapped into these locals so that tasks and callbacks are destroyed at the
    // end of the function, after both locks are released.
    std::deque<Posted> posted;
    std::deque<std::shared_ptr<SendRequest>> sends;
    std::unordered_map<std::uint64_t, std::function<void()>> tasks;
    std::vector<Timer> timers;
    {
        std::lock_guard guard(m_lock);
        // Set in the same locked step as the swaps: work added earlier is taken out here, and
        // later calls to Post, PostTask, PushSend and SetTimer are refused.
        m_ended = true;
        posted.swap(m_posted);
        sends.swap(m_sends);
        tasks.swap(m_tasks);
        timers.swap(m_timerSlots);
        m_timers.clear();
        m_freeTimerSlots.clear();
        m_timed.clear();
        m_sources.clear();
        NotifyLocked();
    }
    // Answers 0 to threads that still wait for a reply, which would otherwise sleep forever.
    for (const auto& request : sends)
        Complete(*request, 0);
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    const auto it = r.queues.find(m_threadId);
    if (it != r.queues.end() && it->second.lock().get() == this)
        r.queues.erase(it);
}

}  // namespace winapi_detail
