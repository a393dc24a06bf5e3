// A start/stop counter of milliseconds on the platform clock.
#pragma once

#include "platform/winapi/Types.h"

class CKPassCounterPerformance {
public:
    // Starts (again) from now.
    void Start();
    // Keeps the time passed since Start; nothing when not started.
    void Stop();
    // Milliseconds from Start to Stop, or to now while running; 0 before
    // the first Start.
    int GetCount() const;
    bool IsRunning() const { return m_running; }

private:
    LONGLONG m_start = 0;
    LONGLONG m_stop = 0;
    bool m_running = false;
};
