// A periodic timer on the thread that made it.
#pragma once

#include "platform/winapi/MessageLoop.h"

class CKTimer {
public:
    CKTimer() : m_loop(CThreadLoop::Current()) {}
    // A copy belongs to the thread that makes it and runs with the same
    // period when the original runs.
    CKTimer(const CKTimer& other);
    CKTimer& operator=(const CKTimer& other);
    // Stops the timer.
    virtual ~CKTimer();

    // periodMs > 0 starts the timer, or restarts it with that period (also
    // the same one); 0 or less stops it. `reserved` is 0. OnTimer is then
    // called every period on the timer's thread; after a stall the timer
    // fires once and goes on from the present.
    void SetTimer(int periodMs, int reserved = 0);
    bool IsRunning() const { return m_id != 0; }
    // The running period in ms; 0 when stopped.
    int GetPeriod() const { return m_period; }

    virtual void OnTimer() {}

private:
    CThreadLoop m_loop;
    UINT_PTR m_id = 0;
    int m_period = 0;
};
