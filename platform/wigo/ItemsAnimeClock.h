// The clock that steps the running fades and moves of a thread, reading
// the platform clock: while anything runs it steps every kPeriodMs, and
// also exactly when an animation's time is up, so that each one ends at
// its time.
#pragma once

#include <vector>

#include "platform/winapi/MessageLoop.h"

class CItemRef;

// What the fade and move modules share: their time, ease and running
// state, and the stop that ends them early.
class CItemsAnime {
public:
    bool IsRunning() const { return m_running; }
    // Ends the animation where it is, with its end event (completed false).
    void Stop()
    {
        if (m_running)
            Finish(false, true);
    }
    // Ends it without events (its item is being destroyed).
    void Cancel()
    {
        if (m_running)
            Finish(false, false);
    }
    // `now` in platform-clock ms.
    virtual void OnAnimeStep(LONGLONG now) = 0;
    // When the animation's time is up.
    LONGLONG GetAnimeEnd() const { return m_start + m_ms; }

protected:
    ~CItemsAnime() = default;
    // Running from now for `ms`, stepped by the thread's clock.
    void Begin(int ms, double ease);
    // Out of the clock's hands.
    void End();
    // The share of the time gone, 0 to 1.
    double TimeShare(LONGLONG now) const { return m_ms > 0 ? static_cast<double>(now - m_start) / m_ms : 1.0; }
    virtual void Finish(bool completed, bool notify) = 0;
    // The two ends of a restart, shared by the animations of an item: a
    // running pass first ends with its end event (false when a reaction to
    // it deleted the item); a new pass of no time steps to its end at once,
    // unless a reaction to its start deleted the item or ended the pass.
    bool EndBeforeRestart(const CItemRef& alive);
    void StepIfInstant(const CItemRef& alive);

    LONGLONG m_start = 0;
    int m_ms = 0;
    double m_ease = 0;
    bool m_running = false;

private:
    friend class CItemsAnimeClock;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t m_clockSlot = kNoSlot;  // the place in the clock's list
};

class CItemsAnimeClock {
public:
    static constexpr int kPeriodMs = 15;

    // On the calling thread. Add again after the end time changed.
    static void Add(CItemsAnime* anime);
    static void Remove(CItemsAnime* anime);
    static LONGLONG Now();
    // The eased share of a time share t (0..1): ease 0 is even; above 0 it
    // starts fast and slows down (1 - (1 - t)^(1 + ease)); below 0 it
    // starts slowly (t^(1 - ease)).
    static double Ease(double t, double ease);

    CItemsAnimeClock() : m_loop(CThreadLoop::Current()) {}
    ~CItemsAnimeClock();
    CItemsAnimeClock(const CItemsAnimeClock&) = delete;
    CItemsAnimeClock& operator=(const CItemsAnimeClock&) = delete;

private:
    static CItemsAnimeClock* Get();
    // A tick by the earliest end of all, or by `end` and the tick already due.
    void Schedule();
    void ScheduleBy(LONGLONG end);
    void Tick();
    void Compact();

    CThreadLoop m_loop;
    // Each animation knows its slot, so that adding and removing one costs
    // O(1); a removed one leaves a hole, and the holes go once they are
    // half the list (never during a tick, whose snapshot holds slots).
    std::vector<CItemsAnime*> m_running;
    std::size_t m_holes = 0;
    bool m_ticking = false;
    CThreadLoop::TaskId m_task = 0;
    LONGLONG m_due = 0;
};
