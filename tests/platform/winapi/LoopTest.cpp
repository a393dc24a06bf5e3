/*
 * Drives the calling thread's message loop with posted messages, tasks, timers, a quit and an
 * extra event source. Work is queued first and runs only when the test pumps the loop, through
 * RunUntilIdle, AdvanceTime or RunModal; the callbacks leave a trace in a window's record or a
 * local log, which the test then compares. The fixture's tests run on a manual clock, so due times
 * are exact. The tests outside the fixture switch to the real clock, and the last one also wakes
 * the loop from other threads.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "tests/platform/winapi/TestWindow.h"
#include "tests/support/ManualClock.h"

namespace {

constexpr UINT WM_TEST = WM_APP + 1;

class Loop : public ::testing::Test {
protected:
    // The loop belongs to the thread, not to the fixture, so work left over from one test would
    // run inside the next. The clock member is built before SetUp and destroyed after TearDown, so
    // both drains run while it exists.
    void SetUp() override { CThreadLoop::RunUntilIdle(); }
    void TearDown() override { CThreadLoop::RunUntilIdle(); }
    zutest::CManualClock clock;
};

TEST_F(Loop, PostedMessagesArriveInOrderAndDeadWindowsGetNothing)
{
    CTestWindow w;
    for (WPARAM i = 1; i <= 3; ++i)
        ASSERT_TRUE(PostMessageW(w, WM_TEST, i, 0));
    CThreadLoop::RunUntilIdle();
    const auto got = w.Of(WM_TEST);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].wParam, 1u);
    EXPECT_EQ(got[2].wParam, 3u);

    // Posted before the window died: dropped. Posted after: refused.
    PostMessageW(w, WM_TEST, 9, 0);
    const HWND dead = w.Handle();
    DestroyWindow(dead);
    // The result counts what ran, so 0 shows that the message posted for the dead window was
    // dropped and not dispatched.
    EXPECT_EQ(CThreadLoop::RunUntilIdle(), 0);
    EXPECT_FALSE(PostMessageW(dead, WM_TEST, 0, 0));
    EXPECT_EQ(SendMessageW(dead, WM_TEST, 0, 0), 0);
    EXPECT_FALSE(IsWindow(dead));
}

TEST_F(Loop, TasksRunLaterInDueTimeThenPostOrder)
{
    const CThreadLoop loop = CThreadLoop::Current();
    std::string order;
    loop.PostTask([&] { order += "c"; }, 20);
    loop.PostTask([&] { order += "a"; }, 10);
    const auto cancelled = loop.PostTask([&] { order += "x"; }, 10);
    loop.PostTask([&] { order += "b"; }, 10);
    loop.PostTask([&] { order += "0"; }, 0);
    // Posted after "0" and yet run before it: a task without a delay goes ahead of one that was
    // given a delay of 0.
    loop.PostTask([&] { order += "-"; });
    EXPECT_EQ(order, "") << "a task never runs inside the call that queues it";
    EXPECT_TRUE(loop.CancelTask(cancelled));
    EXPECT_FALSE(loop.CancelTask(cancelled));

    CThreadLoop::AdvanceTime(9);
    EXPECT_EQ(order, "-0");
    // The tenth millisecond makes "a" and "b" due together, and they run in the order they were
    // posted. The cancelled "x" stood between them and leaves no trace.
    CThreadLoop::AdvanceTime(1);
    EXPECT_EQ(order, "-0ab");
    CThreadLoop::AdvanceTime(100);
    EXPECT_EQ(order, "-0abc");
}

TEST_F(Loop, TimersAndDelayedTasksFireInClockOrder)
{
    const CThreadLoop loop = CThreadLoop::Current();
    const LONGLONG start = CClock::Now();
    std::vector<std::string> log;
    auto stamp = [&](const char* what) { log.push_back(what + std::to_string(CClock::Now() - start)); };
    const UINT_PTR timer = loop.SetTimer(100, [&] { stamp("T"); });
    loop.PostTask([&] { stamp("D"); }, 150);
    loop.PostTask([&] { stamp("D"); }, 250);
    // One advance of 300 stops at each due time on its way, so a callback reads its own due time
    // from the clock and not the end of the jump. That is why the log holds T100 and D150 and not
    // five entries of 300.
    CThreadLoop::AdvanceTime(300);
    EXPECT_EQ(log, (std::vector<std::string>{"T100", "D150", "T200", "D250", "T300"}));
    EXPECT_TRUE(loop.KillTimer(timer));
    CThreadLoop::AdvanceTime(500);
    EXPECT_EQ(log.size(), 5u);
}

// A timer killed while its tick waits in the queue, and a new timer set
// at once in its place: the waiting tick belongs to the dead one and runs
// nothing; the new one keeps its own period.
TEST_F(Loop, ATickOfAKilledTimerDoesNotReachTheTimerSetInItsPlace)
{
    const CThreadLoop loop = CThreadLoop::Current();
    const LONGLONG start = CClock::Now();
    std::vector<std::string> log;
    auto stamp = [&](const char* what) { log.push_back(what + std::to_string(CClock::Now() - start)); };
    UINT_PTR killed = 0, replacement = 0;
    // Set before the timer it kills, so that when both are due at 10 this callback comes first and
    // the other never logs its "X".
    const UINT_PTR killer = loop.SetTimer(10, [&] {
        // The killer keeps ticking every 10 ms; without this check each later tick would log
        // another "K" and set one more timer.
        if (replacement)
            return;
        stamp("K");
        loop.KillTimer(killed);
        // Set at 10 with a period of 50, so its first tick is due at 60, the moment the test's
        // advance ends.
        replacement = loop.SetTimer(50, [&] { stamp("R"); });
    });
    killed = loop.SetTimer(10, [&] { stamp("X"); });
    CThreadLoop::AdvanceTime(60);
    EXPECT_EQ(log, (std::vector<std::string>{"K10", "R60"}));
    EXPECT_TRUE(loop.KillTimer(killer));
    EXPECT_TRUE(loop.KillTimer(replacement));
    EXPECT_FALSE(loop.KillTimer(killed));
}

TEST_F(Loop, AStalledLoopFiresATimerOnceAndGoesOnFromThePresent)
{
    CTestWindow w;
    const LONGLONG start = CClock::Now();
    std::vector<LONGLONG> ticks;
    w.SetHandler([&](HWND, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER && id == 7)
            ticks.push_back(CClock::Now() - start);
        return std::nullopt;
    });
    ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
    CClock::JumpTime(350);  // nothing ran for three and a half periods
    CThreadLoop::RunUntilIdle();
    // The ticks missed at 100, 200 and 300 come as a single one at 350. The next period counts
    // from there, which gives 450 and 550 and not 400 and 500.
    EXPECT_EQ(ticks, (std::vector<LONGLONG>{350}));
    CThreadLoop::AdvanceTime(200);
    EXPECT_EQ(ticks, (std::vector<LONGLONG>{350, 450, 550}));

    // Setting a running timer again restarts it with the new period.
    SetTimer(w, 7, 30, nullptr);
    // Two periods of 30 fit into 60 ms, which brings the three earlier ticks to five.
    CThreadLoop::AdvanceTime(60);
    EXPECT_EQ(ticks.size(), 5u);
    // A dead window's timers die with it.
    DestroyWindow(w);
    CThreadLoop::AdvanceTime(300);
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_FALSE(KillTimer(w, 7));
}

TEST_F(Loop, ThreadTimersReachTheirProcThroughDispatch)
{
    // The timer procedure is a plain function pointer, so its lambda can capture nothing and must
    // count in a static. The static keeps its value between runs of the test, hence the reset.
    static int calls;
    calls = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND hwnd, UINT m, UINT_PTR, DWORD) {
        EXPECT_EQ(hwnd, nullptr);
        EXPECT_EQ(m, WM_TIMER);
        ++calls;
    });
    ASSERT_NE(id, 0u);
    // Ticks fall at 10, 20 and 30; the one at 40 is still to come.
    CThreadLoop::AdvanceTime(35);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Loop, QuitEndsGetMessageAndWaitsForTheOuterLoop)
{
    PostQuitMessage(5);
    CThreadLoop::Current().PostTask([] {});
    EXPECT_EQ(CThreadLoop::RunUntilIdle(), 1) << "the task runs, the quit stays";
    bool nestedDone = false;
    // The nested loop ends with false though its condition never held. It sees the quit but leaves
    // it queued, so that the outer GetMessageW can still take it.
    EXPECT_FALSE(CThreadLoop::RunModal([&] { return nestedDone; }));
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    // GetMessageW has used up the quit, so it is reported once and the queue is empty again.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Loop, PeekFiltersAndLeavesOtherMessages)
{
    CTestWindow a, b;
    PostMessageW(a, WM_TEST, 1, 0);
    PostMessageW(b, WM_TEST + 1, 2, 0);
    MSG msg;
    // Looking with PM_NOREMOVE leaves the message queued, and the next call finds it again. The
    // window filter passes over the older message for the other window.
    ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TEST + 1, WM_TEST + 1, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b.Handle());
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a.Handle());
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TEST, WM_TEST, PM_REMOVE));
}

TEST(LoopRealClock, DelaysAndTimersFollowTheRealClock)
{
    CClock::UseReal();
    const CThreadLoop loop = CThreadLoop::Current();
    const LONGLONG start = CClock::Now();
    // A negative value means the task has not run yet; the modal loop below waits for it to
    // change.
    LONGLONG ranAt = -1;
    int ticks = 0;
    // The timer first, so that it is due before the task however long this
    // thread waits between the two calls.
    const UINT_PTR timer = loop.SetTimer(10, [&] { ++ticks; });
    loop.PostTask([&] { ranAt = CClock::Now() - start; }, 30);
    EXPECT_TRUE(CThreadLoop::RunModal([&] { return ranAt >= 0; }));
    EXPECT_GE(ranAt, 30);
    EXPECT_GE(ticks, 1);
    loop.KillTimer(timer);
}

// A backend's event stream: bytes on a pipe, each turned into a message.
class CPipeSource : public IMessageLoopSource {
public:
    // The pipe must not block: Dispatch reads until nothing is left, and on a blocking pipe that
    // last read would hang the loop.
    explicit CPipeSource(HWND target) : m_target(target) { EXPECT_EQ(pipe2(m_fds, O_NONBLOCK), 0); }
    ~CPipeSource()
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    void Write(char c) { EXPECT_EQ(write(m_fds[1], &c, 1), 1); }
    int GetFileDescriptor() override { return m_fds[0]; }
    // Drains the pipe and posts one WM_TEST per byte, with the byte in wParam. The result tells
    // whether anything was posted.
    bool Dispatch() override
    {
        bool any = false;
        for (char c; read(m_fds[0], &c, 1) == 1; any = true)
            PostMessageW(m_target, WM_TEST, static_cast<WPARAM>(c), 0);
        return any;
    }

private:
    HWND m_target;
    int m_fds[2] = {-1, -1};
};

TEST(LoopSources, ASleepingLoopWakesForItsSourceAndForOtherThreads)
{
    CClock::UseReal();
    CTestWindow w;
    CPipeSource source(w);
    // The loop is handed a pointer to a local object, so the source is removed again before the
    // test returns.
    CThreadLoop::AddSource(&source);
    source.Write('a');
    CThreadLoop::RunUntilIdle();
    ASSERT_EQ(w.Of(WM_TEST).size(), 1u) << "polled while running";

    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.Write('b');
    });
    // The loop has nothing else to do here, so the byte written by the other thread has to wake it
    // through the pipe's descriptor.
    EXPECT_TRUE(CThreadLoop::RunModal([&] { return w.Of(WM_TEST).size() == 2; }));
    writer.join();
    EXPECT_EQ(w.Of(WM_TEST)[1].wParam, WPARAM{'b'});

    // A plain bool is enough: the task that sets it runs on this thread, the same one that tests
    // the condition. The other thread only posts.
    bool ran = false;
    const CThreadLoop loop = CThreadLoop::Current();
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.PostTask([&] { ran = true; });
    });
    EXPECT_TRUE(CThreadLoop::RunModal([&] { return ran; }));
    poster.join();
    CThreadLoop::RemoveSource(&source);
}

}  // namespace
