#include "platform/wigo/ItemsTimer.h"

#include "platform/winapi/Time.h"
#include "platform/wigo/Item.h"

CItemsTimer::CItemsTimer(CItem* item, int id, int periodMs) : m_item(item), m_id(id)
{
    SetTimer(periodMs);
}

void CItemsTimer::OnTimer()
{
    // Nothing of the timer is touched after the call: the item may delete
    // it (with itself) there.
    if (m_item)
        m_item->OnTimer(m_id);
}

CItemsPeriodicEvent::CItemsPeriodicEvent(CItem* item, bool firstAtOnce)
    : CItemsTimer(item, 0, firstAtOnce ? 1 : kFirstDelayMs), m_beginTime(static_cast<int>(GetTickCount()))
{}

void CItemsPeriodicEvent::OnTimer()
{
    const std::shared_ptr<CItemsPeriodicEvent> keep = shared_from_this();
    if (m_first)
        SetTimer(kPeriodMs);
    if (m_item->IsMouseIn())
        m_item->OnLButtonPeriodic();
    m_first = false;
}
