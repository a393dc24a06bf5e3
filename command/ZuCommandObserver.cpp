#include "command/ZuCommandObserver.h"

#include <atomic>
#include <utility>
#include <vector>

#include "platform/afx/TypeName.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuGlobals.h"

namespace {

using CManager = CZuCommandObserver::CInstanceManager;

CZuThreadRegistries<CManager>& Registries()
{
    static CZuThreadRegistries<CManager> registries(ZuGlobals::ObserverRegistryLock());
    return registries;
}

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
    const DWORD here = GetCurrentThreadId();
    std::vector<CItemsWnd*> mine;
    {
        // Other threads' windows may go at any time: only their thread ids
        // are read, under the list's lock.
        const CItemsWndArray* wnds = CItemsWnd::GetpCItemsWnds();
        const auto lock = wnds->Lock();
        for (INT_PTR i = wnds->GetSize() - 1; i >= 0; --i)
            if (wnds->GetAt(i)->GetThreadID() == here)
                mine.push_back(wnds->GetAt(i));
    }
    for (CItemsWnd* wnd : mine)
        if (CItem* base = wnd->GetpCItemBase(); wnd->GetSafeHwnd() && base)
            return base;
    return nullptr;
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
    m_registry->Remove(this);
    m_receiver.Close();
}

void CZuCommandObserver::OnCommand(const CZuCommand&) {}

void CZuCommandObserver::SendCommand(const CZuCommand& command)
{
    if (CInstanceManager::GetInstance()->Holds(this))
        OnCommand(command);
}

void CZuCommandObserver::Deliver(CZuCommandObserver* observer, const CZuCommand& command)
{
    if (!observer || !CInstanceManager::IsLive(observer))
        return;
    if (command.IsSendCommand())
        observer->SendCommand(command);
    else
        observer->m_receiver.Post(command);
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

bool CZuCommandObserver::CReceivItem::Post(const CZuCommand& command)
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
            return HandOver(home, command);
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
    if (PostMessageW(msg, command.GetPostDelay()))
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
// if the observer still lives then, and checks that before touching it.
bool CZuCommandObserver::CReceivItem::QueueTask(const CThreadLoop& loop, std::function<void(CReceivItem&)> work)
{
    CZuCommandObserver* owner = m_owner;
    const std::uint64_t instance = owner->m_instance;
    return loop.PostTask([owner, instance, work = std::move(work)] {
        if (!CInstanceManager::IsLive(owner, instance))
            return;
        CReceivItem& receiver = owner->m_receiver;
        {
            std::lock_guard guard(receiver.m_lock);
            --receiver.m_tasks;
        }
        work(receiver);
    }) != 0;
}

bool CZuCommandObserver::CReceivItem::HandOver(DWORD home, const CZuCommand& command)
{
    if (QueueTask(CThreadLoop::OfThread(home), [command](CReceivItem& receiver) { receiver.Post(command); }))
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
    return Post(command);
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
        Destroy();  // the next post creates it anew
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
