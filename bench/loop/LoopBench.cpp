// The message loop's costs: a message posted and dispatched on one thread,
// and a run-once task queued from another thread and run on a UI thread.
// Each row's "per_message" / "per_task" counter is the time of one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/fundo/KThreadWindow.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Wait.h"
#include "platform/winapi/Window.h"

namespace {

constexpr int kMessages = 1000000;
constexpr int kTasks = 100000;

// A plain long is enough here, because BM_PostAndDispatch posts, dispatches and reads the count on
// one thread.
long g_received = 0;

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        ++g_received;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window belongs to the thread that calls this, and only that thread's loop receives its
// messages, so call it on the thread that will pump.
HWND MakeWindow()
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = u"ZuBenchLoop";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

void BM_PostAndDispatch(benchmark::State& state)
{
    const HWND hwnd = MakeWindow();
    MSG msg;
    for (auto _ : state) {
        g_received = 0;
        // The whole batch is queued before the first dispatch, so the queue has to hold kMessages
        // at once; a shortfall shows in the check after the loop.
        for (int i = 0; i < kMessages; ++i)
            PostMessageW(hwnd, WM_APP, static_cast<WPARAM>(i), 0);
        // PeekMessageW returns false on an empty queue, which ends the pass; GetMessageW would
        // block there.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        if (g_received != kMessages)
            state.SkipWithError("messages lost");
    }
    // The rate flag scales by the iterations and divides by the time, and kInvert turns that into
    // seconds per message: 1,000,000 messages in 0.5 s give 0.5 us.
    state.counters["per_message"] =
        benchmark::Counter(kMessages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PostAndDispatch)->Unit(benchmark::kMillisecond)->UseRealTime();

class CCount : public CKThreadI::COnce {
public:
    CCount(std::atomic<int>& count, HANDLE done, int last) : m_count(count), m_done(done), m_last(last) {}
    void OnEvent() override
    {
        // The increment yields each new value to just one task, so a single task of the batch sees
        // m_last and signals.
        if (++m_count == m_last)
            SetEvent(m_done);
    }

private:
    std::atomic<int>& m_count;
    HANDLE m_done;
    int m_last;
};

void BM_CrossThreadRunOnce(benchmark::State& state)
{
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND hwnd = nullptr;
    std::thread ui([&] {
        hwnd = MakeWindow();
        SetEvent(ready);
        CThreadLoop::Run();
    });
    WaitForSingleObject(ready, INFINITE);
    const auto window = CKThreadWindow::CreateInstance(hwnd);
    // Auto-reset, unlike `ready`: each wait uses up the signal, so the next iteration waits for
    // its own batch instead of returning at once.
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> count{0};
    for (auto _ : state) {
        count = 0;
        for (int i = 0; i < kTasks; ++i)
            window->RegistOnce(std::make_shared<CCount>(count, done, kTasks), false);
        WaitForSingleObject(done, INFINITE);
    }
    state.counters["per_task"] =
        benchmark::Counter(kTasks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Posted to the window because PostQuitMessage would reach only the calling thread's queue;
    // without it join would wait forever.
    PostMessageW(hwnd, WM_QUIT, 0, 0);
    ui.join();
    // Closed only after the join, as the UI thread may still be inside SetEvent when the wait on
    // `done` returns.
    CloseHandle(done);
    CloseHandle(ready);
}
BENCHMARK(BM_CrossThreadRunOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
