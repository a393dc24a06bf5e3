/*
 * Measures time as the difference of two clock readings; while running, GetCount takes a fresh
 * reading in place of m_stop.
 */
#include "platform/fundo/KPassCounterPerformance.h"

#include "platform/winapi/Clock.h"

void CKPassCounterPerformance::Start()
{
    m_start = m_stop = CClock::Now();
    m_running = true;
}

void CKPassCounterPerformance::Stop()
{
    if (!m_running)
        return;
    m_stop = CClock::Now();
    m_running = false;
}

int CKPassCounterPerformance::GetCount() const
{
    return static_cast<int>((m_running ? CClock::Now() : m_stop) - m_start);
}
