#include "command/ZuCommandObserver.h"

#include <atomic>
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
    m_receiver.Destroy();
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
    DWORD home;
    {
        std::lock_guard guard(m_lock);
        if (m_home == 0)
            m_home = here;  // an idle receiver is created by the posting thread
        home = m_home;
    }
    if (home != here) {
        // Stored and posted on the receiver's own thread, if the observer
        // still lives when the task runs there.
        CZuCommandObserver* owner = m_owner;
        const std::uint64_t instance = owner->m_instance;
        return CThreadLoop::OfThread(home).PostTask([owner, instance, command] {
            if (CInstanceManager::IsLive(owner, instance))
                owner->m_receiver.Post(command);
        }) != 0;
    }
    if (!IsCreated() && !CreateUnderBaseItem()) {
        std::lock_guard guard(m_lock);
        m_home = 0;
        return false;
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
        DestroyOnItsThread();
    return false;
}

// The receiver gives its thread up only once it is wholly gone: a post from
// another thread meanwhile is handed here and finds it not created.
void CZuCommandObserver::CReceivItem::DestroyOnItsThread()
{
    m_destroyingItself = true;
    Destroy();
    m_destroyingItself = false;
    std::lock_guard guard(m_lock);
    m_home = 0;
}

// Under the base item of the calling thread's last items window that has a
// window and a base item.
bool CZuCommandObserver::CReceivItem::CreateUnderBaseItem()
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
    for (CItemsWnd* wnd : mine) {
        CItem* base = wnd->GetpCItemBase();
        if (wnd->GetSafeHwnd() && base) {
            if (!Create(base))
                return false;
            SetDefaultDrawEnable(false);
            return true;
        }
    }
    return false;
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
        if (!m_pending.Lookup(key, command))
            return;
        m_pending.RemoveKey(key);
        empty = m_pending.IsEmpty();
    }
    if (empty)
        DestroyOnItsThread();  // the next post creates it anew
    m_owner->OnCommand(command);
}

// However the receiver goes (its last command delivered, its observer or
// its base item destroyed), what was pending goes with it.
void CZuCommandObserver::CReceivItem::OnDestroy()
{
    std::lock_guard guard(m_lock);
    m_pending.RemoveAll();
    if (!m_destroyingItself)
        m_home = 0;
}
