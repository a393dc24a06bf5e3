#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Wait.h"
#include "platform/winapi/WindowPos.h"
#include "tests/platform/winapi/TestWindow.h"
#include "tests/support/LoopThread.h"
#include "tests/support/ManualClock.h"

namespace {

constexpr UINT WM_TEST = WM_APP + 1;

// A thread with a message loop and one hidden window, ended by WM_CLOSE to
// it or by quitting its loop.
struct CUiThread : zutest::CLoopThread {
    CUiThread() : CLoopThread(CRect(10, 20, 210, 170), WS_OVERLAPPED) {}
};

TEST(CrossThread, AWindowsMessagesArriveOnItsOwnThread)
{
    CUiThread ui;
    HWND hwnd = ui.Window();
    const DWORD uiThread = ui.Loop().GetThreadId();
    ASSERT_NE(uiThread, GetCurrentThreadId());
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), uiThread);
    ui.Window().SetHandler([](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TEST)
            return static_cast<LRESULT>(w * 2);
        return std::nullopt;
    });
    PostMessageW(hwnd, WM_TEST, 1, 0);
    EXPECT_EQ(SendMessageW(hwnd, WM_TEST, 21, 0), 42) << "a send waits for the answer";
    // A send is handled ahead of posted messages, so the post may still be
    // queued when the send returns; a task posted now runs after it.
    HANDLE handled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ui.Loop().PostTask([handled] { SetEvent(handled); });
    EXPECT_EQ(WaitForSingleObject(handled, INFINITE), WAIT_OBJECT_0);
    CloseHandle(handled);
    for (const auto& m : ui.Window().Of(WM_TEST))
        EXPECT_EQ(m.threadId, uiThread);
    EXPECT_EQ(ui.Window().Of(WM_TEST).size(), 2u);
}

TEST(CrossThread, ChangesToAWindowRunOnItsThread)
{
    CUiThread ui;
    HWND hwnd = ui.Window();
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 33, 44, SWP_NOZORDER | SWP_NOACTIVATE));
    const auto sizes = ui.Window().Of(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().threadId, ui.Loop().GetThreadId());
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(33, 44));
    ASSERT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(ui.Window().Of(WM_DESTROY).at(0).threadId, ui.Loop().GetThreadId());
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(CrossThread, ATaskFromAnotherThreadRunsOnceOnTheLoopsThread)
{
    CUiThread ui;
    std::atomic<int> runs{0};
    std::atomic<DWORD> ranOn{0};
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ui.Loop().PostTask([&] {
        ++runs;
        ranOn = GetCurrentThreadId();
        SetEvent(done);
    });
    EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
    ui.End();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, ui.Loop().GetThreadId());
    CloseHandle(done);

    // The loop has ended: posts are refused and the task is released.
    auto held = std::make_shared<int>(1);
    EXPECT_TRUE(ui.Loop().IsEnded());
    EXPECT_EQ(ui.Loop().PostTask([held] {}), 0u);
    EXPECT_EQ(held.use_count(), 1);
}

TEST(CrossThread, TwoThreadsSendingToEachOtherBothFinish)
{
    // The promises outlive the threads that answer them, also when a wait
    // below gives up.
    std::promise<LRESULT> fromA, fromB;
    CUiThread a, b;
    HWND ha = a.Window(), hb = b.Window();
    auto answer = [](HWND other, LRESULT mine) {
        return [other, mine](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_TEST)
                return std::nullopt;
            // The first message sends across, and the other side is sending
            // to us at the same moment.
            return w == 1 ? SendMessageW(other, WM_TEST, 2, 0) + mine : mine;
        };
    };
    a.Window().SetHandler(answer(hb, 10));
    b.Window().SetHandler(answer(ha, 20));
    a.Loop().PostTask([&] { fromA.set_value(SendMessageW(hb, WM_TEST, 1, 0)); });
    b.Loop().PostTask([&] { fromB.set_value(SendMessageW(ha, WM_TEST, 1, 0)); });
    auto fa = fromA.get_future(), fb = fromB.get_future();
    // A deadlock shows as a wait that gives up; the limit is far above any
    // machine's delay, loaded or under a sanitizer.
    ASSERT_EQ(fa.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    ASSERT_EQ(fb.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(fa.get(), 30);
    EXPECT_EQ(fb.get(), 30);
}

TEST(CrossThread, ASentTaskRunsOnTheLoopsThreadBeforeTheSenderGoesOn)
{
    CUiThread a, b;
    DWORD ranOn = 0;
    EXPECT_TRUE(a.Loop().SendTask([&] { ranOn = GetCurrentThreadId(); }));
    EXPECT_EQ(ranOn, a.Loop().GetThreadId());

    // On its own loop the task runs at once; a task that sends a task back
    // to the thread waiting for it is served by that thread meanwhile.
    std::promise<bool> nested;
    b.Loop().PostTask([&] {
        bool inner = false;
        const bool outer = a.Loop().SendTask(
            [&] { inner = b.Loop().SendTask([&] { EXPECT_TRUE(CThreadLoop::Current().SendTask([] {})); }); });
        nested.set_value(outer && inner);
    });
    auto done = nested.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(done.get());

    // An ended loop runs nothing more.
    a.End();
    bool ran = false;
    EXPECT_FALSE(a.Loop().SendTask([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(CrossThread, AThreadThatEndsReleasesItsWaitingSenders)
{
    auto ui = std::make_unique<CUiThread>();
    HWND hwnd = ui->Window();
    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread takes a task that ends its loop after a while; meanwhile a
    // send is queued to it, and another one after its end.
    ui->Loop().PostTask([&] {
        SetEvent(entered);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        CThreadLoop::EndCurrent();
    });
    WaitForSingleObject(entered, INFINITE);
    ui->Window().SetHandler([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TEST)
            return 5;
        return std::nullopt;
    });
    const LRESULT result = SendMessageW(hwnd, WM_TEST, 0, 0);
    EXPECT_EQ(result, 0) << "released with 0, never handled";
    EXPECT_FALSE(IsWindow(hwnd)) << "an ended loop's windows are destroyed";
    EXPECT_EQ(SendMessageW(hwnd, WM_TEST, 0, 0), 0);
    ui.reset();
    CloseHandle(entered);
}

TEST(CrossThread, AWaitingThreadStillHandlesSendsMadeToIt)
{
    CTestWindow mine;
    mine.SetHandler([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TEST)
            return 7;
        return std::nullopt;
    });
    HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<LRESULT> got{0};
    std::thread worker([&, hwnd = mine.Handle()] {
        got = SendMessageW(hwnd, WM_TEST, 0, 0);
        SetEvent(finished);
    });
    EXPECT_EQ(WaitForSingleObject(finished, INFINITE), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(got, 7);
    CloseHandle(finished);
}

TEST(Events, ResetModesAndTimeoutsOnTheManualClock)
{
    zutest::CManualClock clock;
    HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    ResetEvent(manual);

    // A timed wait ends when the clock is moved past its deadline. The
    // mover goes on moving it until the wait is over, as the wait may start
    // only after a first move.
    std::atomic<bool> waited{false};
    std::thread mover([&waited] {
        while (!waited) {
            CClock::JumpTime(100);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(WaitForSingleObject(manual, 50), WAIT_TIMEOUT);
    waited = true;
    mover.join();

    EXPECT_TRUE(CloseHandle(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(manual));
    CloseHandle(automatic);

    // One of several, or all of them.
    HANDLE a = CreateEventW(nullptr, TRUE, FALSE, nullptr), b = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    const HANDLE both[] = {a, b};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT) << "b reset itself";
    SetEvent(a);
    SetEvent(b);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    const HANDLE unknown[] = {a, nullptr};
    EXPECT_EQ(WaitForMultipleObjects(2, unknown, FALSE, 0), WAIT_FAILED);
    CloseHandle(a);
    CloseHandle(b);

    HANDLE thread = CreateThreadHandle();
    EXPECT_FALSE(SetEvent(thread));
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    SignalThreadHandle(thread, 3);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 3u);
    CloseHandle(thread);
}

}  // namespace
