// The manual clock for the length of a scope: time stands still until the
// test moves it, so delays, timers, double-click times and animations run
// the same on every machine. The clock's mode before the scope comes back
// at its end, so a test never leaves the manual clock to the next one.
// Scopes nest. The clock is the process's: one scope at a time per
// program, whatever the threads.
#pragma once

#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"

namespace zutest {

class CManualClock {
public:
    CManualClock() : m_wasManual(CClock::IsManual()) { CClock::UseManual(); }
    ~CManualClock()
    {
        if (!m_wasManual)
            CClock::UseReal();
    }
    CManualClock(const CManualClock&) = delete;
    CManualClock& operator=(const CManualClock&) = delete;

    // Moves time on by `ms`, running the calling thread's loop at every due
    // timer and delayed task on the way (CThreadLoop::AdvanceTime).
    static void Advance(LONGLONG ms) { CThreadLoop::AdvanceTime(ms); }
    // Moves time on by `ms` at once, as after a stall (CClock::JumpTime).
    static void Jump(LONGLONG ms) { CClock::JumpTime(ms); }

private:
    bool m_wasManual;
};

}  // namespace zutest
