/*
 * Supplies time in milliseconds, either from the running steady clock or from a manual value that
 * stands still until JumpTime adds to it. Switching modes carries the current value over, so
 * elapsed times stay meaningful across the change. The mode and its values are atomics that Now
 * and NowCoarse read without the lock, while the lock guards the wall-clock origin from which
 * LocalNow derives manual local time.
 */
#include "platform/winapi/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <time.h>
#include <mutex>

#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/Time.h"

namespace {

// The real clock reads steady_clock; `offset` keeps the value continuous
// when the mode changes. The manual value is read without a lock.
struct ClockState {
    std::mutex lock;  // mode changes and the wall-clock origin
    std::atomic<bool> manual{false};
    std::atomic<LONGLONG> manualNow{0};
    std::atomic<LONGLONG> offset{0};
    LONGLONG localOrigin = 0;  // local wall-clock ms at originAt
    LONGLONG originAt = 0;     // clock value when the origin was set
    bool originSet = false;    // set by a test: kept when the mode changes
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

ClockState& State()
{
    static ClockState& state = *new ClockState;  // never destroyed: see WindowTable.h
    return state;
}

LONGLONG SteadyMs(const ClockState& s)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.start).count();
}

LONGLONG SystemLocalMs()
{
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds east of UTC: at UTC+2 it is 7200, which adds 7200000 ms.
    return ms + static_cast<LONGLONG>(local.tm_gmtoff) * 1000;
}

}  // namespace

LONGLONG CClock::Now()
{
    ClockState& s = State();
    if (s.manual.load(std::memory_order_acquire))
        return s.manualNow.load(std::memory_order_acquire);
    return SteadyMs(s) + s.offset.load(std::memory_order_relaxed);
}

LONGLONG CClock::NowCoarse()
{
    ClockState& s = State();
    if (s.manual.load(std::memory_order_acquire))
        return s.manualNow.load(std::memory_order_acquire);
    // CLOCK_MONOTONIC_COARSE counts from the same origin as steady_clock.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    const LONGLONG ms = static_cast<LONGLONG>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    const LONGLONG start = std::chrono::duration_cast<std::chrono::milliseconds>(s.start.time_since_epoch()).count();
    return ms - start + s.offset.load(std::memory_order_relaxed);
}

bool CClock::IsManual()
{
    return State().manual.load(std::memory_order_acquire);
}

void CClock::UseManual()
{
    ClockState& s = State();
    {
        std::lock_guard guard(s.lock);
        if (s.manual.load())
            return;
        const LONGLONG now = SteadyMs(s) + s.offset.load();
        // Stored before the release store of the flag, so a reader that sees manual mode also sees
        // this value.
        s.manualNow.store(now);
        if (!s.originSet) {
            s.localOrigin = SystemLocalMs();
            s.originAt = now;
        }
        s.manual.store(true, std::memory_order_release);
    }
    winapi_detail::ThreadQueue::WakeAll();
}

void CClock::UseReal()
{
    ClockState& s = State();
    {
        std::lock_guard guard(s.lock);
        if (!s.manual.load())
            return;
        // With the manual value at 5000 and the steady clock at 8000, the offset becomes -3000 and
        // Now continues from 5000.
        s.offset.store(s.manualNow.load() - SteadyMs(s));
        s.manual.store(false, std::memory_order_release);
    }
    winapi_detail::ThreadQueue::WakeAll();
}

void CClock::JumpTime(LONGLONG ms)
{
    ClockState& s = State();
    // Manual time does not run backwards, and in real mode a jump does nothing.
    if (ms <= 0 || !s.manual.load())
        return;
    s.manualNow.fetch_add(ms);
    winapi_detail::ThreadQueue::WakeAll();
}

void CClock::SetLocalTimeOrigin(const SYSTEMTIME& now)
{
    ClockState& s = State();
    std::lock_guard guard(s.lock);
    s.localOrigin = SystemTimeToMs(now);
    // Taken from the same scale as Now, so LocalNow starts exactly at the given time.
    s.originAt = s.manual.load() ? s.manualNow.load() : SteadyMs(s) + s.offset.load();
    s.originSet = true;
}

LONGLONG CClock::LocalNow()
{
    ClockState& s = State();
    if (!s.manual.load())
        return SystemLocalMs();
    std::lock_guard guard(s.lock);
    // An origin of 1000000 set at clock value 5000 reads 1000250 after JumpTime(250).
    return s.localOrigin + (s.manualNow.load() - s.originAt);
}
