/*
 * Checks two kinds of message hook against real windows. A window hook is attached to one window
 * and hears its messages before and after the window procedure; a local hook sees the messages of
 * its thread and can keep one from reaching the window. In the first test hooks and window write
 * to one log, so the order of calls can be compared as a list. Hooks end in three ways here: by a
 * release call, by their destructor, and by the death of the window, once on another thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Inject.h"
#include "platform/fundo/KLocalMessageHook.h"
#include "platform/fundo/KWindowMessageHook.h"
#include "tests/platform/winapi/TestWindow.h"

namespace {

constexpr UINT WM_TEST = WM_APP + 1;

class CLoggingHook : public CKWindowMessageHook {
public:
    // The log is held by reference, so it must outlive the hook; the test declares it before the
    // hooks.
    CLoggingHook(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    bool handle = false;
    // Stays -1 until a WM_TEST comes back from the window, so a 3 here shows that the window's own
    // result was passed on.
    LRESULT after = -1;
    bool OnSubProc(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_TEST || message == WM_DESTROY)
            m_log.push_back(m_name + (message == WM_DESTROY ? ":destroy" : ":before"));
        if (handle && message == WM_TEST) {
            SetSubProcResult(5);
            return true;
        }
        return false;
    }
    void OnSubProcAfterProcessed(UINT message, WPARAM, LPARAM, LRESULT result) override
    {
        if (message == WM_TEST) {
            m_log.push_back(m_name + ":after");
            after = result;
        }
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(WindowMessageHook, HooksSeeEveryMessageBeforeAndAfterTheProcedure)
{
    CTestWindow w(WS_POPUP);
    std::vector<std::string> log;
    w.SetHandler([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TEST)
            return std::nullopt;
        log.push_back("window");
        return 3;
    });
    CLoggingHook a("a", log), b("b", log);
    ASSERT_TRUE(a.SetHookWindow(w));
    ASSERT_TRUE(b.SetHookWindow(w));
    EXPECT_EQ(SendMessageW(w, WM_TEST, 0, 0), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:before", "b:before", "window", "a:after", "b:after"}));
    EXPECT_EQ(a.after, 3);

    log.clear();
    a.handle = true;
    EXPECT_EQ(SendMessageW(w, WM_TEST, 0, 0), 5) << "handled: the hook's result";
    // The handling hook does not hide the message from b, but the window and both after-calls are
    // skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"a:before", "b:before"}));

    // Released in any order; a released hook sees nothing more.
    log.clear();
    a.ReleaseHookWindow();
    EXPECT_EQ(SendMessageW(w, WM_TEST, 0, 0), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:before", "window", "b:after"}));
    {
        CLoggingHook gone("gone", log);
        gone.SetHookWindow(w);
    }
    log.clear();
    SendMessageW(w, WM_TEST, 0, 0);
    // The three entries are b:before, window and b:after.
    EXPECT_EQ(log.size(), 3u) << "a destroyed hook was released";

    // The hook sees its window die, then holds no window.
    log.clear();
    DestroyWindow(w);
    EXPECT_EQ(log, (std::vector<std::string>{"b:destroy"}));
    EXPECT_EQ(b.GetHookWindow(), nullptr);
    EXPECT_FALSE(b.SetHookWindow(w));
}

// A hook may watch a window of another thread, which drops the hook when
// the window goes there while this thread may be releasing it.
TEST(WindowMessageHook, AWindowOfAnotherThreadDropsItsHookWhenItGoes)
{
    std::promise<HWND> made;
    std::promise<void> destroy;
    std::thread owner([&] {
        CTestWindow window;
        made.set_value(window.Handle());
        // Windows lets only the creating thread destroy a window, so the owner waits here until
        // the hook is attached and checked.
        destroy.get_future().wait();
        DestroyWindow(window.Handle());
    });
    const HWND w = made.get_future().get();
    CKWindowMessageHook hook;
    ASSERT_TRUE(hook.SetHookWindow(w));
    EXPECT_EQ(hook.GetHookWindow(), w);
    destroy.set_value();
    owner.join();
    // The join guarantees that the window is gone, so the hook must have dropped it before any
    // release call.
    EXPECT_EQ(hook.GetHookWindow(), nullptr);
    hook.ReleaseHookWindow();
    EXPECT_FALSE(hook.SetHookWindow(w));
}

class CSwallowClicks : public CKLocalMessageHook {
public:
    std::vector<UINT> seen;
    bool OnLocalMessage(MSG& msg) override
    {
        seen.push_back(msg.message);
        return msg.message == WM_LBUTTONDOWN;
    }
};

TEST(LocalMessageHook, SeesTheThreadsInputAndPostedMessages)
{
    CTestWindow w(WS_POPUP | WS_VISIBLE);
    CThreadLoop::RunUntilIdle();  // its first WM_PAINT
    CSwallowClicks hook;
    ASSERT_TRUE(hook.SetLocalHook());
    EXPECT_FALSE(hook.SetLocalHook());
    InjectClick(w, 1, 1);
    PostMessageW(w, WM_TEST, 0, 0);
    CThreadLoop::RunUntilIdle();
    // The button down is listed although it was swallowed: the hook sees a message before deciding
    // on it.
    EXPECT_EQ(hook.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_TEST}));
    EXPECT_TRUE(w.Of(WM_LBUTTONDOWN).empty()) << "swallowed";
    EXPECT_EQ(w.Of(WM_LBUTTONUP).size(), 1u);
    hook.ReleaseLocalHook();
    InjectClick(w, 1, 1);
    // One and not two, because the button down of the first click never arrived.
    EXPECT_EQ(w.Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(hook.seen.size(), 3u);
}

}  // namespace
