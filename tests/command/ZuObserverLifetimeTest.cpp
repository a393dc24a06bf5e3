// Observers destroyed on one thread while another delivers commands to
// them: no delivery touches an observer whose destruction has begun, and a
// command being handled keeps its observer whole until it returns.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "command/ZuCommandObservable.h"
#include "command/ZuCommandObserver.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Wait.h"
#include "tests/command/DeliveryTestSupport.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace deliverytest;

namespace {

constexpr int kRounds = 2000;

// An observer with members of its own that OnCommand uses, closed first in
// its destructor, as a host's observer on another thread must be.
class CBusyObserver : public CZuCommandObserver {
public:
    explicit CBusyObserver(std::function<void(CBusyObserver&)> onCommand = nullptr) : m_onCommand(std::move(onCommand))
    {}
    ~CBusyObserver() override
    {
        CloseCommands();
        going = true;
    }
    void OnCommand(const CZuCommand& command) override
    {
        EXPECT_FALSE(going) << "a command after the destruction began";
        text += command.Command.ToUtf8();
        if (m_onCommand)
            m_onCommand(*this);
    }
    std::string text;
    bool going = false;

private:
    std::function<void(CBusyObserver&)> m_onCommand;
};

// An auto-reset event, waited for in the way that handles the sends made
// to the waiting thread.
class CSignal {
public:
    CSignal() : m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~CSignal() { CloseHandle(m_event); }
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;
    void Set() { SetEvent(m_event); }
    void Wait() { EXPECT_EQ(WaitForSingleObject(m_event, INFINITE), WAIT_OBJECT_0); }

private:
    HANDLE m_event;
};

// The sender's thread holds the receivers and keeps posting, with delay 0,
// to whichever observer is current, while this thread, the observers' own,
// replaces the current one and deletes the one before.
TEST(ObserverLifetime, AnObserverReplacedAndDeletedWhileAnotherThreadPostsToIt)
{
    std::mutex slotLock;
    CBusyObserver* current = new CBusyObserver;
    std::atomic<bool> done{false};
    CSignal started;
    std::thread sender([&] {
        wigotest::CHostedItemsWnd host;
        CItem base;
        EXPECT_TRUE(base.Create(&host.wnd));
        started.Set();
        while (!done.load()) {
            CZuCommandObserver* target;
            {
                std::lock_guard guard(slotLock);
                target = current;
            }
            CZuCommandObservable::SendCommand(target, Posted(u"x", 0));
            CZuCommandObservable::SendCommand(target, CZuCommand(u"K", u"y"));  // another thread's: dropped
            CThreadLoop::AdvanceTime(0);
        }
    });
    started.Wait();
    for (int i = 0; i < kRounds; ++i) {
        auto* next = new CBusyObserver;
        CBusyObserver* old;
        {
            std::lock_guard guard(slotLock);
            old = std::exchange(current, next);
        }
        delete old;  // the sender's thread destroys the receiver
    }
    done = true;
    sender.join();
    EXPECT_EQ(current->text.find('y'), std::string::npos);
    delete current;
}

// A command handled on the receiver's thread while the observer's own
// thread deletes the observer: the deletion waits until OnCommand returns.
TEST(ObserverLifetime, ADeletionWaitsForTheCommandBeingHandledOnAnotherThread)
{
    wigotest::CHostedItemsWnd host;
    CItem base;
    ASSERT_TRUE(base.Create(&host.wnd));
    CSignal made, deleteNow, finished;
    CBusyObserver* observer = nullptr;
    std::atomic<bool> deleted{false};
    const auto slowly = [&](CBusyObserver& self) {
        deleteNow.Set();
        for (int i = 0; i < 50; ++i) {
            std::this_thread::yield();
            self.text += '.';
        }
        EXPECT_FALSE(deleted.load()) << "deleted while its OnCommand ran";
    };
    std::thread owner([&] {
        for (int i = 0; i < kRounds; ++i) {
            observer = new CBusyObserver(slowly);
            deleted = false;
            made.Set();
            deleteNow.Wait();
            delete observer;
            deleted = true;
        }
        finished.Set();
    });
    for (int i = 0; i < kRounds; ++i) {
        made.Wait();  // meanwhile the owner destroys the last receiver here
        CZuCommandObservable::SendCommand(observer, Posted(u"x", 0));
        CThreadLoop::AdvanceTime(0);
    }
    finished.Wait();
    owner.join();
}

// A deletion on the observer's own thread inside its OnCommand does not
// wait for itself, whether the command came at once or posted.
TEST(ObserverLifetime, AnObserverDeletedInItsOwnOnCommandGoesAtOnce)
{
    wigotest::CHostedItemsWnd host;
    CItem base;
    ASSERT_TRUE(base.Create(&host.wnd));
    Log log;
    for (const int delay : {-1, 0}) {
        SCOPED_TRACE(delay);
        auto* observer = new CLogObserver(&log, "obs");
        observer->onCommand = [observer] { delete observer; };
        CZuCommandObservable::SendCommand(observer, Posted(u"go", delay));
        CThreadLoop::AdvanceTime(0);
        EXPECT_FALSE(CZuCommandObserver::CInstanceManager::IsLive(observer));
    }
    EXPECT_EQ(log, (Log{"obs:go", "obs:go"}));
}

}  // namespace
