// A receiver item and the threads around it: posts from another thread
// while the receiver goes, observers destroyed away from the receiver's
// thread, and threads whose loop has ended.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <latch>
#include <memory>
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

// A thread with an items window and base item of its own, running its loop
// until the object goes.
class CItemsThread {
public:
    CItemsThread()
    {
        std::promise<void> ready;
        m_thread = std::thread([this, &ready] {
            wigotest::CHostedItemsWnd host;
            CItem base;
            EXPECT_TRUE(base.Create(&host.wnd));
            m_loop = CThreadLoop::Current();
            ready.set_value();
            CThreadLoop::Run();
        });
        ready.get_future().wait();
    }
    ~CItemsThread()
    {
        m_loop.PostTask([] { PostQuitMessage(0); });
        m_thread.join();
    }
    CItemsThread(const CItemsThread&) = delete;
    CItemsThread& operator=(const CItemsThread&) = delete;

    // Runs `f` there and waits for it.
    void Run(const std::function<void()>& f) { EXPECT_TRUE(m_loop.SendTask(f)); }
    const CThreadLoop& Loop() const { return m_loop; }
    DWORD Id() const { return m_loop.GetThreadId(); }

private:
    CThreadLoop m_loop;
    std::thread m_thread;
};

void Post(CZuCommandObserver* observer, const char16_t* name, int delayMs)
{
    CZuCommandObservable::SendCommand(observer, Posted(name, delayMs));
}

// Records the thread on which the observer's receiver is destroyed; to be
// called on the receiver's thread once it is created.
void WatchDestroy(CZuCommandObserver& observer, DWORD* thread)
{
    ASSERT_TRUE(observer.GetReceivItem().IsCreated());
    auto* hook = new COnDestroyHook(&observer.GetReceivItem());  // the item deletes it
    hook->onDestroy = [thread] { *thread = GetCurrentThreadId(); };
}

// This thread holds the receivers, with an items window and base item.
struct ReceiverThreads : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(base.Create(&host.wnd)); }
    void TearDown() override { CThreadLoop::RunUntilIdle(); }

    wigotest::CHostedItemsWnd host;
    CItem base;
    Log log;
};

// However the receiver goes, it stays this thread's until it has wholly
// gone: a post from another thread meanwhile is handed here and delivered
// here, never creating the receiver on the other thread's window.
TEST_F(ReceiverThreads, APostFromAnotherThreadWhileTheReceiverGoesIsHandedToItsThread)
{
    enum class Going { InItsLastDelivery, WithItsBaseItem, WithItsItemsWindow };
    const std::pair<Going, const char*> cases[] = {{Going::InItsLastDelivery, "in its last delivery"},
                                                   {Going::WithItsBaseItem, "with its base item"},
                                                   {Going::WithItsItemsWindow, "with its items window"}};
    CItemsThread other;
    for (const auto& [going, name] : cases) {
        SCOPED_TRACE(name);
        log.clear();
        CLogObserver observer(&log, "obs");
        const auto postFromOther = [&] { other.Run([&] { Post(&observer, u"there", 0); }); };
        bool posted = false;
        switch (going) {
        case Going::InItsLastDelivery:
            observer.onCommand = [&] {
                if (!std::exchange(posted, true))
                    postFromOther();
            };
            Post(&observer, u"here", 0);
            CThreadLoop::AdvanceTime(0);
            break;
        case Going::WithItsBaseItem:
            Post(&observer, u"dropped", 10);
            (new COnDestroyHook(&observer.GetReceivItem()))->onDestroy = postFromOther;
            base.Destroy();
            ASSERT_TRUE(base.Create(&host.wnd));
            CThreadLoop::AdvanceTime(0);
            break;
        case Going::WithItsItemsWindow: {
            auto last = std::make_unique<wigotest::CHostedItemsWnd>();
            CItem lastBase;
            ASSERT_TRUE(lastBase.Create(&last->wnd));
            Post(&observer, u"dropped", 10);
            ASSERT_EQ(observer.GetReceivItem().GetParent(), &lastBase);
            (new COnDestroyHook(&observer.GetReceivItem()))->onDestroy = postFromOther;
            last.reset();
            CThreadLoop::AdvanceTime(0);
            break;
        }
        }
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "obs:there");
        EXPECT_EQ(observer.thread, GetCurrentThreadId());
        CThreadLoop::AdvanceTime(10);
        EXPECT_FALSE(observer.GetReceivItem().IsCreated());
    }
}

// The receiver's thread destroys it, also while that thread waits inside a
// task of its own; a post still queued there finds the observer gone.
TEST_F(ReceiverThreads, AnObserverDestroyedOnAnotherThreadHasItsReceiverDestroyedOnItsOwn)
{
    CItemsThread home;
    auto observer = std::make_unique<CLogObserver>(&log, "obs");
    DWORD destroyedOn = 0;
    home.Run([&] {
        Post(observer.get(), u"late", 10);
        WatchDestroy(*observer, &destroyedOn);
    });

    const HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::promise<void> waiting;
    home.Loop().PostTask([&] {
        waiting.set_value();
        WaitForSingleObject(gate, INFINITE);  // handles sends, runs no task
    });
    waiting.get_future().wait();
    Post(observer.get(), u"handed", 0);  // queued behind the wait
    observer.reset();
    EXPECT_EQ(destroyedOn, home.Id());

    SetEvent(gate);
    home.Run([] { CThreadLoop::AdvanceTime(10); });
    EXPECT_TRUE(log.empty());
    CloseHandle(gate);
}

// Each waits for the other's thread to destroy a receiver, and each handles
// the other's request while it waits.
TEST_F(ReceiverThreads, ObserversGoingOnEachOthersThreadsAtOnceDoNotDeadlock)
{
    CItemsThread a, b;
    auto ofA = std::make_unique<CLogObserver>(&log, "a");
    auto ofB = std::make_unique<CLogObserver>(&log, "b");
    DWORD destroyedA = 0, destroyedB = 0;
    a.Run([&] {
        Post(ofA.get(), u"late", 10);
        WatchDestroy(*ofA, &destroyedA);
    });
    b.Run([&] {
        Post(ofB.get(), u"late", 10);
        WatchDestroy(*ofB, &destroyedB);
    });

    std::latch together(2);
    std::promise<void> doneOnA, doneOnB;
    a.Loop().PostTask([&] {
        together.arrive_and_wait();
        ofB.reset();
        doneOnA.set_value();
    });
    b.Loop().PostTask([&] {
        together.arrive_and_wait();
        ofA.reset();
        doneOnB.set_value();
    });
    doneOnA.get_future().wait();
    doneOnB.get_future().wait();
    EXPECT_EQ(destroyedA, a.Id());
    EXPECT_EQ(destroyedB, b.Id());
    EXPECT_TRUE(log.empty());
}

// A thread's loop may end before its items go (a thread object deleted
// after its loop): that thread can no longer let the receiver go, and the
// next post from another thread takes it over.
TEST_F(ReceiverThreads, AReceiverWhoseThreadEndedItsLoopIsTakenByTheNextPost)
{
    CLogObserver observer(&log, "obs");
    std::thread([&] {
        wigotest::CHostedItemsWnd there;
        CItem thereBase;
        ASSERT_TRUE(thereBase.Create(&there.wnd));
        Post(&observer, u"dropped", 10);
        EXPECT_EQ(observer.GetReceivItem().GetItemsWnd(), &there.wnd);
        CThreadLoop::EndCurrent();
    }).join();
    EXPECT_FALSE(observer.GetReceivItem().IsCreated());

    Post(&observer, u"kept", 0);
    EXPECT_EQ(observer.GetReceivItem().GetItemsWnd(), &host.wnd);
    CThreadLoop::AdvanceTime(10);
    EXPECT_EQ(log, (Log{"obs:kept"}));
    EXPECT_EQ(observer.thread, GetCurrentThreadId());
}

// Nothing runs on an ended loop: the observer's destructor takes its
// receiver out of that thread's items itself, and does not wait.
TEST_F(ReceiverThreads, AnObserverWhoseReceiversLoopHasEndedGoesWithoutWaiting)
{
    auto observer = std::make_unique<CLogObserver>(&log, "obs");
    std::promise<void> ended, observerGone;
    int childrenLeft = -1;
    std::thread thread([&] {
        wigotest::CHostedItemsWnd there;
        CItem thereBase;
        ASSERT_TRUE(thereBase.Create(&there.wnd));
        Post(observer.get(), u"dropped", 10);
        CThreadLoop::EndCurrent();
        ended.set_value();
        observerGone.get_future().wait();
        childrenLeft = thereBase.GetChildCount();
    });
    ended.get_future().wait();
    observer.reset();
    observerGone.set_value();
    thread.join();
    EXPECT_EQ(childrenLeft, 0);
}

}  // namespace
