/*
 * Checks a periodic timer and a stopwatch on a clock that the tests move by hand, so that due
 * times are exact. AdvanceTime lets timers fire along the way, while JumpTime moves the clock
 * alone and imitates a stall. CCountingTimer records when each tick came.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fundo/KPassCounterPerformance.h"
#include "platform/fundo/KTimer.h"
#include "platform/winapi/Clock.h"

namespace {

class CCountingTimer : public CKTimer {
public:
    std::vector<LONGLONG> ticks;
    std::function<void()> onTick;
    void OnTimer() override
    {
        ticks.push_back(CClock::Now());
        // The callback comes last because it may delete this timer, and nothing may touch the
        // object after that.
        if (onTick)
            onTick();
    }
};

class Timer : public ::testing::Test {
protected:
    void SetUp() override
    {
        CClock::UseManual();
        m_start = CClock::Now();
    }
    LONGLONG Since(LONGLONG t) const { return t - m_start; }
    LONGLONG m_start = 0;
};

TEST_F(Timer, TicksEveryPeriodUntilStopped)
{
    CCountingTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.GetPeriod(), 0);
    timer.SetTimer(100, 0);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetPeriod(), 100);
    // Ticks fall at 100 and 200; the next would be due at 300.
    CThreadLoop::AdvanceTime(250);
    ASSERT_EQ(timer.ticks.size(), 2u);
    EXPECT_EQ(Since(timer.ticks[1]), 200);

    timer.SetTimer(30, 0);  // a new period starts from now
    // The clock stands at 250, so the tick comes at 280, and the old one due at 300 is gone.
    CThreadLoop::AdvanceTime(30);
    EXPECT_EQ(Since(timer.ticks.back()), 280);
    timer.SetTimer(0, 0);
    EXPECT_FALSE(timer.IsRunning());
    CThreadLoop::AdvanceTime(500);
    EXPECT_EQ(timer.ticks.size(), 3u);
}

TEST_F(Timer, AStallFiresOnceAndCopiesRunTheirOwnTimer)
{
    CCountingTimer timer;
    timer.SetTimer(10, 0);
    // Nine periods pass before the loop runs again, and they are made up for by a single tick.
    CClock::JumpTime(95);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(timer.ticks.size(), 1u);

    CCountingTimer copy(timer);
    // The recorded ticks were copied along with the timer.
    copy.ticks.clear();
    EXPECT_TRUE(copy.IsRunning());
    EXPECT_EQ(copy.GetPeriod(), 10);
    CThreadLoop::AdvanceTime(20);
    EXPECT_EQ(copy.ticks.size(), 2u);
}

TEST_F(Timer, DestructionStopsItAlsoFromInsideOnTimer)
{
    auto timer = std::make_unique<CCountingTimer>();
    timer->SetTimer(10, 0);
    timer.reset();
    CThreadLoop::AdvanceTime(100);  // nothing left to fire

    auto* self = new CCountingTimer;
    // A further tick within the 100 would reach a deleted object.
    self->onTick = [self] { delete self; };
    self->SetTimer(10, 0);
    CThreadLoop::AdvanceTime(100);
}

TEST_F(Timer, PassCounterMeasuresOnThePlatformClock)
{
    CKPassCounterPerformance counter;
    EXPECT_EQ(counter.GetCount(), 0);
    counter.Start();
    CClock::JumpTime(40);
    EXPECT_EQ(counter.GetCount(), 40) << "while running";
    counter.Stop();
    CClock::JumpTime(40);
    EXPECT_EQ(counter.GetCount(), 40);
    counter.Start();
    EXPECT_EQ(counter.GetCount(), 0);
}

}  // namespace
