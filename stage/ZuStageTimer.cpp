#include "stage/ZuStageTimer.h"

void CZuStageTimer::OnTimer()
{
    // Nothing of the timer is touched after the call: the client may
    // delete it there.
    if (m_pNotify)
        m_pNotify->OnStageTimer();
}
