/*
 * Implements events, thread handles and waiting on them. A handle maps to a shared object that
 * holds a signalled flag and the queues of the threads waiting on it. A waiter registers its queue
 * with each object, tests them, and waits in its queue; Signal sets the flag and wakes the
 * registered queues, whose threads test again. The table lock covers only handle lookup, insertion
 * and removal, while each object's own lock covers its state.
 */
#include "platform/winapi/Wait.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/winapi/Clock.h"
#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace {

struct Waitable {
    std::mutex lock;
    bool signalled = false;
    bool manualReset = true;
    bool thread = false;
    DWORD exitCode = STILL_ACTIVE;
    // Weak references, so a registration does not keep the queue of an ended thread alive.
    std::vector<std::weak_ptr<ThreadQueue>> waiters;
};

struct HandleTable {
    std::mutex lock;
    std::unordered_map<HANDLE, std::shared_ptr<Waitable>> objects;
};

HandleTable& Handles()
{
    static HandleTable& table = *new HandleTable;  // never destroyed: see WindowTable.h
    return table;
}

std::shared_ptr<Waitable> Find(HANDLE h)
{
    HandleTable& t = Handles();
    std::lock_guard guard(t.lock);
    const auto it = t.objects.find(h);
    return it == t.objects.end() ? nullptr : it->second;
}

HANDLE Add(std::shared_ptr<Waitable> w)
{
    const HANDLE h = reinterpret_cast<HANDLE>(NextHandleValue());
    HandleTable& t = Handles();
    std::lock_guard guard(t.lock);
    t.objects.emplace(h, std::move(w));
    return h;
}

// Signals and wakes the waiting threads (each looks at the object again).
void Signal(Waitable& w)
{
    // The list is copied so that Wake runs without the object's lock, which the woken threads need
    // in order to test the flag.
    std::vector<std::weak_ptr<ThreadQueue>> waiters;
    {
        std::lock_guard guard(w.lock);
        w.signalled = true;
        waiters = w.waiters;
    }
    for (const auto& weak : waiters)
        if (const auto q = weak.lock())
            q->Wake();
}

}  // namespace

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, LPCWSTR)
{
    auto w = std::make_shared<Waitable>();
    w->manualReset = manualReset != FALSE;
    w->signalled = initialState != FALSE;
    return Add(std::move(w));
}

BOOL SetEvent(HANDLE event)
{
    const auto w = Find(event);
    if (!w || w->thread)
        return FALSE;
    Signal(*w);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    const auto w = Find(event);
    if (!w || w->thread)
        return FALSE;
    std::lock_guard guard(w->lock);
    w->signalled = false;
    return TRUE;
}

namespace {

// Takes the object's signal (resetting an automatic-reset event); false
// when it is not signalled.
bool Take(Waitable& w)
{
    std::lock_guard guard(w.lock);
    if (!w.signalled)
        return false;
    // Only an automatic-reset event loses its signal here; for it, testing and clearing under one
    // lock lets a single waiter through per signal.
    if (!w.manualReset)
        w.signalled = false;
    return true;
}

bool IsSignalled(Waitable& w)
{
    std::lock_guard guard(w.lock);
    return w.signalled;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs)
{
    return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs)
{
    if (!handles || count == 0 || count > MAXIMUM_WAIT_OBJECTS)
        return WAIT_FAILED;
    // Holding the objects themselves keeps the wait valid when another thread closes a handle
    // meanwhile.
    std::vector<std::shared_ptr<Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        objects.push_back(Find(handles[i]));
        if (!objects.back())
            return WAIT_FAILED;
    }
    const auto& queue = ThreadQueue::Current();
    // Registration comes before the first test; otherwise a signal set just after the test would
    // find no queue to wake.
    for (const auto& w : objects) {
        std::lock_guard guard(w->lock);
        w->waiters.push_back(queue);
    }
    // Stays 0 when waiting for all, which makes the result WAIT_OBJECT_0.
    DWORD which = 0;
    auto ready = [&] {
        // The first pass takes nothing, so with one event signalled and another not, the signalled
        // automatic-reset event keeps its signal.
        if (waitAll) {
            for (const auto& w : objects)
                if (!IsSignalled(*w))
                    return false;
            for (const auto& w : objects)
                Take(*w);
            return true;
        }
        for (DWORD i = 0; i < count; ++i) {
            if (Take(*objects[i])) {
                which = i;
                return true;
            }
        }
        return false;
    };
    // A deadline of -1 stands for no time limit.
    const LONGLONG deadline = timeoutMs == INFINITE ? -1 : CClock::Now() + timeoutMs;
    const bool done = queue->WaitHandlingSends(ready, deadline);
    for (const auto& w : objects) {
        std::lock_guard guard(w->lock);
        auto& list = w->waiters;
        // Erases one entry per listed object; a handle passed twice was registered twice and is
        // visited twice here.
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& weak) { return weak.lock() == queue; });
        if (it != list.end())
            list.erase(it);
    }
    return done ? WAIT_OBJECT_0 + which : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<Waitable> dropped;  // released after the lock
    HandleTable& t = Handles();
    std::lock_guard guard(t.lock);
    const auto it = t.objects.find(handle);
    if (it == t.objects.end())
        return FALSE;
    dropped = std::move(it->second);
    t.objects.erase(it);
    return TRUE;
}

HANDLE CreateThreadHandle()
{
    auto w = std::make_shared<Waitable>();
    w->thread = true;
    return Add(std::move(w));
}

void SignalThreadHandle(HANDLE thread, DWORD exitCode)
{
    const auto w = Find(thread);
    if (!w || !w->thread)
        return;
    {
        // The exit code is stored before the signal, so a thread woken by it reads the final code.
        std::lock_guard guard(w->lock);
        w->exitCode = exitCode;
    }
    Signal(*w);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    const auto w = Find(thread);
    if (!w || !w->thread || !exitCode)
        return FALSE;
    std::lock_guard guard(w->lock);
    *exitCode = w->exitCode;
    return TRUE;
}
