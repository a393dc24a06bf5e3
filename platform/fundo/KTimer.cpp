/*
 * Runs a periodic callback on the message loop of the thread that made the object; start, stop,
 * copy and destruction all go through SetTimer.
 */
#include "platform/fundo/KTimer.h"

CKTimer::CKTimer(const CKTimer& other) : m_loop(CThreadLoop::Current())
{
    if (other.IsRunning())
        SetTimer(other.m_period);
}

CKTimer& CKTimer::operator=(const CKTimer& other)
{
    // Assigning a timer to itself must not restart its period.
    if (this != &other)
        SetTimer(other.IsRunning() ? other.m_period : 0);
    return *this;
}

CKTimer::~CKTimer()
{
    SetTimer(0);
}

void CKTimer::SetTimer(int periodMs, int)
{
    if (m_id)
        m_loop.KillTimer(m_id);
    m_id = 0;
    m_period = 0;
    if (periodMs <= 0)
        return;
    m_id = m_loop.SetTimer(static_cast<UINT>(periodMs), [this] { OnTimer(); });
    if (m_id)
        m_period = periodMs;
}
