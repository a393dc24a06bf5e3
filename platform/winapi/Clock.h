// The platform clock. Every delay, timer, wait timeout and tick count reads
// it, so tests can drive time themselves.
//
// Two modes: the real monotonic clock (the default) and a manual clock that
// stands still until a test moves it. The value never goes back, also when
// the mode changes. To step time while running the loop at every due
// message and timer, use CThreadLoop::AdvanceTime (MessageLoop.h).
#pragma once

#include "platform/winapi/Types.h"

class CClock {
public:
    // Milliseconds since the clock started.
    static LONGLONG Now();
    // The same to within a few milliseconds, cheaper to read on the real
    // clock: the time stamp of posted messages.
    static LONGLONG NowCoarse();
    static bool IsManual();
    // Switches to the manual clock; it holds the present value until moved.
    static void UseManual();
    // Back to the real clock, which goes on from the present value.
    static void UseReal();
    // Moves the manual clock forward by `ms` without running any loop: what
    // a loop sees after a stall. Loops and waits on every thread are woken
    // to look at the new time. Ignored on the real clock or for ms <= 0.
    static void JumpTime(LONGLONG ms);
    // The wall-clock time that GetLocalTime reports at the present clock
    // value while the clock is manual (it then runs with the manual clock).
    // Until set, the local time at the moment the clock became manual.
    static void SetLocalTimeOrigin(const SYSTEMTIME& now);
    // Wall-clock milliseconds since 1970-01-01 in local time (the calendar
    // value of GetLocalTime): from the system or, on the manual clock, from
    // the origin.
    static LONGLONG LocalNow();
};
