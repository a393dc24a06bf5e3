/*
 * Keeps a list of observers and hands each command to them through CZuCommandObserver::Deliver,
 * which chooses between an immediate call and a post. Sending and passing on share one walk, run
 * over a snapshot because a reaction may change the list or destroy the sender. The observer list
 * and the list of instance numbers run in parallel, so every change must touch both at the same
 * index.
 */
#include "command/ZuCommandObservable.h"

#include "command/ZuCommandObserver.h"
#include "stage/ZuGlobals.h"

namespace {

using CManager = CZuCommandObservable::CCommandObservableManager;

CZuThreadRegistries<CManager>& Registries()
{
    static CZuThreadRegistries<CManager> registries(ZuGlobals::ObservableRegistryLock());
    return registries;
}

}  // namespace

std::atomic<std::uint16_t> CZuCommandObservable::s_nextSerial{0};

CZuCommandObservable::CCommandObservableManager* CZuCommandObservable::CCommandObservableManager::GetInstance()
{
    return Registries().ForCurrentThread();
}

CZuCommandObservable::CZuCommandObservable()
    : m_serial(s_nextSerial.fetch_add(1, std::memory_order_relaxed)),
      m_registry(CCommandObservableManager::GetInstance())
{
    m_registry->Add(this, m_serial);
}

CZuCommandObservable::~CZuCommandObservable()
{
    // Uses the registry joined at construction, so the right one is left even when another thread
    // runs the destructor.
    m_registry->Remove(this);
}

void CZuCommandObservable::AddObserver(CZuCommandObserver* observer)
{
    // A null observer is listed with number 0; Deliver drops it.
    const std::uint64_t instance = observer ? observer->m_instance : 0;
    for (INT_PTR i = m_observers.GetSize() - 1; i >= 0; --i) {
        if (m_observers[i] == observer) {
            // A new observer at a deleted one's address takes its place.
            m_instances[static_cast<std::size_t>(i)] = instance;
            return;
        }
    }
    m_observers.Add(observer);
    m_instances.push_back(instance);
}

void CZuCommandObservable::ReleaseObserver(CZuCommandObserver* observer)
{
    for (INT_PTR i = 0; i < m_observers.GetSize(); ++i) {
        if (m_observers[i] == observer) {
            m_observers.RemoveAt(i);
            // Without this, every later observer would be paired with its neighbour's number and
            // be skipped as deleted.
            m_instances.erase(m_instances.begin() + i);
            return;
        }
    }
}

void CZuCommandObservable::ReleaseAllObserver()
{
    m_observers.RemoveAll();
    m_instances.clear();
}

bool CZuCommandObservable::IsListed(const CZuCommandObserver* observer, std::uint64_t instance) const
{
    // AddObserver keeps entries unique, so the first match settles the answer.
    for (INT_PTR i = m_observers.GetSize() - 1; i >= 0; --i)
        if (m_observers[i] == observer)
            return m_instances[static_cast<std::size_t>(i)] == instance;
    return false;
}

void CZuCommandObservable::SendCommand(const CZuCommand& command) const
{
    Serve(command, false);
}

void CZuCommandObservable::PassOnCommand(const CZuCommand& command) const
{
    Serve(command, true);
}

void CZuCommandObservable::Serve(const CZuCommand& command, bool passOn) const
{
    if (m_observers.IsEmpty())
        return;
    // Copied to a local because `this` may be gone by the time the serial is checked.
    const WORD serial = m_serial;
    const CCommandObservableManager* here = CCommandObservableManager::GetInstance();
    const auto how = passOn ? CZuCommandObserver::EDelivery::PassOn : CZuCommandObserver::EDelivery::Send;
    // Reactions may change the list: the walk goes over the list as it was,
    // serving those that are still in it when their turn comes.
    struct CDue {
        CZuCommandObserver* observer;
        std::uint64_t instance;
    };
    std::vector<CDue> due;
    due.reserve(m_instances.size());
    for (INT_PTR i = 0; i < m_observers.GetSize(); ++i)
        due.push_back({m_observers[i], m_instances[static_cast<std::size_t>(i)]});
    // With A, B, C added in that order, C is served first. If C's reaction releases B and adds D,
    // only A follows.
    for (auto at = due.rbegin(); at != due.rend(); ++at) {
        if (!IsListed(at->observer, at->instance))
            continue;
        CZuCommandObserver::Deliver(at->observer, at->instance, command, how);
        // Must come before the next IsListed, which reads members. The serial tells this
        // observable from a new one made at the same address.
        if (!here->Holds(this, serial))
            return;
    }
}

void CZuCommandObservable::SendCommand(CZuCommandObserver* observer, const CZuCommand& command)
{
    // Number 0 accepts whichever live observer is at that address.
    CZuCommandObserver::Deliver(observer, 0, command, CZuCommandObserver::EDelivery::Send);
}
