/*
 * Passes an item's rectangle changes on to its listeners. Listener and watcher point at each
 * other, and whichever goes first clears the other's link.
 */
#include "platform/wigo/IIRectWatcher.h"

#include <algorithm>

void CIIRectWatcher::CListener::Watch(CItem* item)
{
    CItem* old = m_watched.Get();
    if (old == item)
        return;
    if (old)
        if (CIIRectWatcher* watcher = CIIRectWatcher::GetModule(old))
            std::erase(watcher->m_listeners, this);
    m_watched.Reset(item);
    if (item) {
        std::vector<CListener*>& listeners = CIIRectWatcher::CreateModule(item)->m_listeners;
        if (std::find(listeners.begin(), listeners.end(), this) == listeners.end())
            listeners.push_back(this);
    }
}

CIIRectWatcher::~CIIRectWatcher()
{
    // A listener that outlives its item finds no watcher to leave.
    for (CListener* listener : m_listeners)
        listener->m_watched.Reset();
}

void CIIRectWatcher::OnChangedRect()
{
    // A callback may add or remove listeners, so the loop walks a copy and looks each one up again
    // before the call; one removed meanwhile may already be destroyed.
    const std::vector<CListener*> listeners(m_listeners);
    const std::weak_ptr<bool> alive = m_life;
    for (CListener* listener : listeners) {
        if (alive.expired())
            return;
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->OnWatchedRectChanged(GetItem());
    }
}
