#include "command/ZuCommandObserver.h"

#include <atomic>
#include <map>
#include <utility>
#include <vector>

#include "platform/afx/TypeName.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Wait.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuGlobals.h"

namespace {

using CManager = CZuCommandObserver::CInstanceManager;

CZuThreadRegistries<CManager>& Registries()
{
    static CZuThreadRegistries<CManager> registries(ZuGlobals::ObserverRegistryLock());
    return registries;
}

// The deliveries under way, by observer number, each with the thread that
// runs it, and the destructions waiting for them. Guarded by the registry
// lock: a delivery finds its observer registered and takes its use in one
// hold, and a destruction leaves the registry in one hold, so no use begins
// once a destruction has.
class CUseTable {
public:
    using Use = std::multimap<std::uint64_t, DWORD>::iterator;

    // A use of the observer when some thread's registry holds it (with that
    // number, unless `wanted` is 0).
    bool Take(const CZuCommandObserver* observer, std::uint64_t wanted, Use& use)
    {
        CCriticalSectionLock guard(ZuGlobals::ObserverRegistryLock());
        std::uint64_t instance = 0;
        if (!observer || !Registries().FindAny(observer, instance) || (wanted != 0 && instance != wanted))
            return false;
        use = m_running.emplace(instance, GetCurrentThreadId());
        return true;
    }

    void Release(Use use)
    {
        CCriticalSectionLock guard(ZuGlobals::ObserverRegistryLock());
        const std::uint64_t instance = use->first;
        m_running.erase(use);
        const auto waiter = m_waiting.find(instance);
        if (waiter != m_waiting.end() && !RunningElsewhere(instance, waiter->second.thread))
            SetEvent(waiter->second.done);
    }

    // Takes the observer out of its registry, then waits until no other
    // thread holds a use of it. The wait handles the sends made to this
    // thread, so a delivery that sends here meanwhile can end.
    void LeaveAndWait(CManager& registry, const CZuCommandObserver* observer, std::uint64_t instance)
    {
        registry.Remove(observer);
        const DWORD here = GetCurrentThreadId();
        HANDLE done = nullptr;
        for (;;) {
            {
                CCriticalSectionLock guard(ZuGlobals::ObserverRegistryLock());
                if (!RunningElsewhere(instance, here)) {
                    m_waiting.erase(instance);
                    break;
                }
                if (!done)
                    done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
                m_waiting[instance] = CWaiter{here, done};
            }
            WaitForSingleObject(done, INFINITE);
        }
        if (done)
            CloseHandle(done);
    }

private:
    struct CWaiter {
        DWORD thread;
        HANDLE done;
    };

    bool RunningElsewhere(std::uint64_t instance, DWORD thread) const
    {
        const auto [first, last] = m_running.equal_range(instance);
        for (auto at = first; at != last; ++at)
            if (at->second != thread)
                return true;
        return false;
    }

    std::multimap<std::uint64_t, DWORD> m_running;
    std::map<std::uint64_t, CWaiter> m_waiting;
};

CUseTable& Uses()
{
    static CUseTable table;
    return table;
}

// One delivery's use of an observer, held for the scope.
class CUse {
public:
    CUse(const CZuCommandObserver* observer, std::uint64_t instance) : m_taken(Uses().Take(observer, instance, m_use))
    {}
    ~CUse()
    {
        if (m_taken)
            Uses().Release(m_use);
    }
    CUse(const CUse&) = delete;
    CUse& operator=(const CUse&) = delete;
    explicit operator bool() const { return m_taken; }

private:
    CUseTable::Use m_use;
    const bool m_taken;
};

std::uint64_t NextInstance()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Keys are 15-bit. After key 0, a bounded number of random draws, then a
// scan: the search ends even when every key is taken.
constexpr unsigned kKeyCount = 0x8000;
constexpr int kRandomDraws = 64;

// The base item of the calling thread's last items window that has a
// window and a base item; null when there is none.
CItem* BaseItemOfThisThread()
{
    // Other threads' windows may go at any time: only their thread ids are
    // read. The window found is this thread's, so it stays after the lock.
    const DWORD here = GetCurrentThreadId();
    const CItemsWnd* wnd = CItemsWnd::GetpCItemsWnds()->FindFromLast(
        [here](const CItemsWnd* w) { return w->GetThreadID() == here && w->GetSafeHwnd() && w->GetpCItemBase(); });
    return wnd ? wnd->GetpCItemBase() : nullptr;
}

}  // namespace

// ---- Registries ----

CManager* CManager::GetInstance()
{
    return Registries().ForCurrentThread();
}

bool CManager::IsLive(const CZuCommandObserver* observer)
{
    return Registries().AnyHolds(observer);
}

bool CManager::IsLive(const CZuCommandObserver* observer, std::uint64_t instance)
{
    return Registries().AnyHolds(observer, instance);
}

// ---- The observer ----

CZuCommandObserver::CZuCommandObserver()
    : m_instance(NextInstance()), m_registry(CInstanceManager::GetInstance()), m_receiver(this)
{
    m_registry->Add(this, m_instance);
}

CZuCommandObserver::~CZuCommandObserver()
{
    CloseCommands();
}

void CZuCommandObserver::CloseCommands()
{
    if (std::exchange(m_commandsClosed, true))
        return;
    Uses().LeaveAndWait(*m_registry, this, m_instance);
    m_receiver.Close();
}

void CZuCommandObserver::OnCommand(const CZuCommand&) {}

void CZuCommandObserver::SendCommand(const CZuCommand& command)
{
    if (CInstanceManager::GetInstance()->Holds(this))
        OnCommand(command);
}

void CZuCommandObserver::Deliver(CZuCommandObserver* observer, std::uint64_t instance, const CZuCommand& command,
                                 EDelivery how)
{
    const CUse use(observer, instance);
    if (!use)
        return;
    if (command.IsSendCommand())
        observer->SendCommand(command);
    else if (how == EDelivery::PassOn && observer->m_registry == CInstanceManager::GetInstance())
        observer->OnCommand(command);
    else
        observer->m_receiver.Post(command, how == EDelivery::PassOn ? 0 : command.GetPostDelay());
}

// ---- The receiver ----

CZuCommandObserver::CReceivItem::CReceivItem(CZuCommandObserver* owner) : m_owner(owner)
{
    SetOwnedByParent(false);
}

CZuCommandObserver::CReceivItem::~CReceivItem()
{
    Destroy();
}

INT_PTR CZuCommandObserver::CReceivItem::GetPendingCount() const
{
    std::lock_guard guard(m_lock);
    return m_pending.GetCount();
}

const CString& CZuCommandObserver::CReceivItem::GetClassNameW()
{
    return ClassNameOf<CReceivItem>();
}

void CZuCommandObserver::CReceivItem::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuCommandObserver::CReceivItem::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

bool CZuCommandObserver::CReceivItem::Post(const CZuCommand& command, int delayMs)
{
    const DWORD here = GetCurrentThreadId();
    CItem* base = nullptr;
    for (;;) {
        DWORD home;
        {
            std::lock_guard guard(m_lock);
            if (m_closed)
                return false;
            if (m_home == 0 && base)
                m_home = here;  // an idle receiver is created by the posting thread
            home = m_home;
            if (home != 0 && home != here)
                ++m_tasks;
        }
        if (home == here)
            break;
        if (home != 0)
            return HandOver(home, command, delayMs);
        // Idle: taken only by a thread with an items window to hold it.
        base = BaseItemOfThisThread();
        if (!base)
            return false;
    }
    // Not while it is being destroyed: no message would deliver the command.
    if (!IsCreatedExceptDestroy()) {
        if (!base)
            base = BaseItemOfThisThread();
        if (!base || !Create(base)) {
            ReleaseIfIdle();
            return false;
        }
        SetDefaultDrawEnable(false);
    }
    WORD key;
    {
        std::lock_guard guard(m_lock);
        if (!ChooseKey(key))
            return false;
        m_pending.SetAt(key, command);
    }
    CItemsMsg msg(ZuGlobals::MSGID_COMMANDNOTIFY());
    msg.m_nParam1 = key;
    if (PostMessageW(msg, delayMs))
        return true;
    bool empty;
    {
        std::lock_guard guard(m_lock);
        m_pending.RemoveKey(key);
        empty = m_pending.IsEmpty();
    }
    if (empty)
        Destroy();
    return false;
}

// A task of the receiver, counted in m_tasks by the caller: it runs only
// if the observer still lives then, and holds a use of it while it runs.
bool CZuCommandObserver::CReceivItem::QueueTask(const CThreadLoop& loop, std::function<void(CReceivItem&)> work)
{
    CZuCommandObserver* owner = m_owner;
    const std::uint64_t instance = owner->m_instance;
    return loop.PostTask([owner, instance, work = std::move(work)] {
        const CUse use(owner, instance);
        if (!use)
            return;
        CReceivItem& receiver = owner->m_receiver;
        {
            std::lock_guard guard(receiver.m_lock);
            --receiver.m_tasks;
        }
        work(receiver);
    }) != 0;
}

bool CZuCommandObserver::CReceivItem::HandOver(DWORD home, const CZuCommand& command, int delayMs)
{
    if (QueueTask(CThreadLoop::OfThread(home),
                  [command, delayMs](CReceivItem& receiver) { receiver.Post(command, delayMs); }))
        return true;
    // The home thread's loop has ended: it runs nothing more and has dropped
    // what was queued for it, so the receiver is free again (unless another
    // post has found that first).
    {
        std::lock_guard guard(m_lock);
        if (m_home == home) {
            m_home = 0;
            m_tasks = 0;
        }
    }
    return Post(command, delayMs);
}

// The thread is let go from a task, not at once: the item is still being
// torn down here (and a delivery may still hold it further up the stack);
// a task runs from the loop, once all that has returned. Until it runs,
// posts from other threads are handed here and counted, and the task lets
// go only when none of them is still queued: so no task of the receiver is
// ever queued anywhere but on its home thread.
void CZuCommandObserver::CReceivItem::ReleaseLater()
{
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return;
        ++m_tasks;
    }
    if (!QueueTask(CThreadLoop::Current(), [](CReceivItem& receiver) { receiver.ReleaseIfIdle(); })) {
        // This loop has ended: the next post from another thread finds that
        // and takes the receiver over.
        std::lock_guard guard(m_lock);
        --m_tasks;
    }
}

void CZuCommandObserver::CReceivItem::ReleaseIfIdle()
{
    std::lock_guard guard(m_lock);
    if (m_home == GetCurrentThreadId() && m_tasks == 0 && m_delivering == 0 && !IsCreated())
        m_home = 0;
}

// The tasks still queued on the home thread find the observer gone and
// leave it alone. A loop that has ended can run nothing: the receiver is
// then destroyed here, as its thread has gone or is going.
void CZuCommandObserver::CReceivItem::Close()
{
    DWORD home;
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
        home = m_home;
    }
    if (home == 0)
        return;  // not created, and nothing of it queued anywhere
    if (home != GetCurrentThreadId() && CThreadLoop::OfThread(home).SendTask([this] { Destroy(); }))
        return;
    Destroy();
}

bool CZuCommandObserver::CReceivItem::ChooseKey(WORD& key) const
{
    const auto isFree = [this](unsigned k) { return m_pending.PLookupValue(static_cast<WORD>(k)) == nullptr; };
    if (isFree(0)) {
        key = 0;
        return true;
    }
    for (int i = 0; i < kRandomDraws; ++i) {
        unsigned int r = 0;
        rand_s(&r);
        if (isFree(r % kKeyCount)) {
            key = static_cast<WORD>(r % kKeyCount);
            return true;
        }
    }
    for (unsigned k = 1; k < kKeyCount; ++k) {
        if (isFree(k)) {
            key = static_cast<WORD>(k);
            return true;
        }
    }
    return false;
}

void CZuCommandObserver::CReceivItem::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID != ZuGlobals::MSGID_COMMANDNOTIFY() || msg.m_nParam1 < 0 ||
        msg.m_nParam1 >= static_cast<int>(kKeyCount))
        return;
    // The receiver lives until its home thread has destroyed it, so the
    // owner's number can be read; the use keeps the owner whole until the
    // delivery ends.
    const CUse use(m_owner, m_owner->m_instance);
    if (!use)
        return;
    const WORD key = static_cast<WORD>(msg.m_nParam1);
    CZuCommand command;
    bool empty;
    {
        std::lock_guard guard(m_lock);
        if (m_closed || !m_pending.Lookup(key, command))
            return;
        m_pending.RemoveKey(key);
        empty = m_pending.IsEmpty();
    }
    ++m_delivering;
    if (empty)
        Destroy();             // the next post creates it anew
    const CGuard guard(this);  // the observer may delete itself in OnCommand
    m_owner->OnCommand(command);
    if (guard.IsDeleted())
        return;
    if (--m_delivering == 0 && !IsCreated())
        ReleaseLater();
}

// However the receiver goes (its last command delivered, its observer or
// its base item destroyed), what was pending goes with it.
void CZuCommandObserver::CReceivItem::OnDestroy()
{
    {
        std::lock_guard guard(m_lock);
        m_pending.RemoveAll();
    }
    // A delivery lets the thread go itself when it ends.
    if (m_delivering == 0)
        ReleaseLater();
}
