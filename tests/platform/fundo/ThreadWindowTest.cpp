/*
 * Checks that one-shot tasks queued on a window run on that window's thread, in order, and are
 * released afterwards. CLoopThread supplies a thread with its own window and message loop, and
 * Task wraps a lambda in the object that RegistOnce takes. Weak pointers show when a task is let
 * go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "platform/fundo/KThreadWindow.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Wait.h"
#include "platform/winapi/Window.h"

namespace {

class CTask : public CKThreadI::COnce {
public:
    explicit CTask(std::function<void()> f) : m_f(std::move(f)) {}
    void OnEvent() override { m_f(); }

private:
    std::function<void()> m_f;
};

std::shared_ptr<CTask> Task(std::function<void()> f)
{
    return std::make_shared<CTask>(std::move(f));
}

// A thread with a loop and a window, run until its loop is told to quit.
class CLoopThread {
public:
    CLoopThread()
    {
        // A window belongs to the thread that creates it, so it is made inside the new thread. The
        // constructor waits for the handle, so m_hwnd is set before a test can use it.
        std::promise<HWND> made;
        m_thread = std::thread([&made] {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = u"ZuThreadWindowTest";
            RegisterClassExW(&wc);
            made.set_value(
                CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
            CThreadLoop::Run();
        });
        m_hwnd = made.get_future().get();
        m_threadId = GetWindowThreadProcessId(m_hwnd, nullptr);
    }
    ~CLoopThread() { End(); }
    void End()
    {
        // A test may end the thread early, and the destructor then finds nothing left to join. A
        // std::thread destroyed while still joinable would terminate the program.
        if (m_thread.joinable()) {
            PostMessageW(m_hwnd, WM_QUIT, 0, 0);
            m_thread.join();
        }
    }
    HWND m_hwnd;
    DWORD m_threadId;

private:
    std::thread m_thread;
};

TEST(ThreadWindow, ATaskFromAnotherThreadRunsOnceOnTheWindowsThread)
{
    CLoopThread ui;
    const auto window = CKThreadWindow::CreateInstance(ui.m_hwnd);
    EXPECT_EQ(window->GetThreadID(), ui.m_threadId);
    std::string order;
    std::atomic<int> wrongThread{0};
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread third([&] {
        // The character is captured by value because the task may run after the loop has moved on.
        // The string needs no lock: the tasks share one thread, and the test reads it after the
        // event.
        for (char c : std::string("abc"))
            window->RegistOnce(Task([&, c] {
                                   order += c;
                                   if (GetCurrentThreadId() != ui.m_threadId)
                                       ++wrongThread;
                               }),
                               false);
        // Queued last, so the event also tells that the three tasks before it have run. Joining
        // the sender tells only that they were queued.
        window->RegistOnce(Task([&] { SetEvent(done); }), true);
    });
    third.join();
    ASSERT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(order, "abc") << "once each, in queue order";
    EXPECT_EQ(wrongThread, 0);
    CloseHandle(done);

    // Once the thread's loop has ended, tasks are dropped and released.
    ui.End();
    EXPECT_FALSE(window->IsAlive());
    auto late = Task([] { FAIL() << "ran on an ended thread"; });
    std::weak_ptr<CTask> watch = late;
    // The only strong pointer is given away, so an expired watch means that the task was not kept.
    window->RegistOnce(std::move(late), false);
    EXPECT_TRUE(watch.expired());
}

TEST(ThreadWindow, OnItsOwnThreadATaskRunsLaterAndIsHeldUntilThen)
{
    const auto window = CKThreadWindow::CreateInstance(nullptr);  // the calling thread
    EXPECT_EQ(window->GetThreadID(), GetCurrentThreadId());
    bool ran = false;
    auto task = Task([&] { ran = true; });
    std::weak_ptr<CTask> watch = task;
    window->RegistOnce(std::move(task), false);
    EXPECT_FALSE(ran) << "never inside the call";
    EXPECT_FALSE(watch.expired()) << "held until it has run";
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
