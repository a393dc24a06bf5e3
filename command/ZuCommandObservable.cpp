#include "command/ZuCommandObservable.h"

#include <vector>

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
    m_registry->Remove(this);
}

void CZuCommandObservable::AddObserver(CZuCommandObserver* observer)
{
    for (INT_PTR i = m_observers.GetSize() - 1; i >= 0; --i)
        if (m_observers[i] == observer)
            return;
    m_observers.Add(observer);
}

void CZuCommandObservable::ReleaseObserver(CZuCommandObserver* observer)
{
    for (INT_PTR i = 0; i < m_observers.GetSize(); ++i) {
        if (m_observers[i] == observer) {
            m_observers.RemoveAt(i);
            return;
        }
    }
}

void CZuCommandObservable::ReleaseAllObserver()
{
    m_observers.RemoveAll();
}

bool CZuCommandObservable::IsListed(const CZuCommandObserver* observer) const
{
    for (INT_PTR i = m_observers.GetSize() - 1; i >= 0; --i)
        if (m_observers[i] == observer)
            return true;
    return false;
}

void CZuCommandObservable::SendCommand(const CZuCommand& command) const
{
    if (m_observers.IsEmpty())
        return;
    const WORD serial = m_serial;
    const CCommandObservableManager* here = CCommandObservableManager::GetInstance();
    // Reactions may change the list: the walk goes over the list as it was,
    // serving those that are still in it when their turn comes.
    const std::vector<CZuCommandObserver*> due(m_observers.GetData(), m_observers.GetData() + m_observers.GetSize());
    for (auto at = due.rbegin(); at != due.rend(); ++at) {
        if (!IsListed(*at))
            continue;
        CZuCommandObserver::Deliver(*at, command);
        if (!here->Holds(this, serial))
            return;
    }
}

void CZuCommandObservable::SendCommand(CZuCommandObserver* observer, const CZuCommand& command)
{
    CZuCommandObserver::Deliver(observer, command);
}
