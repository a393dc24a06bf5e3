// Observables, observers and the delivery of commands: at once on the
// sending thread, or posted through the observer's receiver item.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command/ZuCommandObservable.h"
#include "command/ZuCommandObserver.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemModule.h"
#include "stage/ZuGlobals.h"
#include "tests/command/DeliveryTestSupport.h"
#include "tests/platform/wigo/WigoTestSupport.h"
#include "tests/support/ManualClock.h"

using namespace deliverytest;

namespace {

// The keys of the receiver's messages still queued, in post order.
std::vector<int> QueuedKeys(const CZuCommandObserver& observer)
{
    // Reads the queue without taking anything out of it, so a test can look at the keys before
    // time advances; m_nParam1 carries the key of the command the message stands for.
    std::vector<int> keys;
    for (const CItemsMsgQue& q : observer.GetReceivItem().GetItemsMsgQue())
        if (q.GetMessageW().m_nMsgID == ZuGlobals::MSGID_COMMANDNOTIFY())
            keys.push_back(q.GetMessageW().m_nParam1);
    return keys;
}

// A thread with an items window and base item of its own.
struct Delivery : ::testing::Test {
    // Receivers made during a test go under this base item. A failed assertion here is fatal, so
    // gtest does not run the test body without it.
    void SetUp() override
    {
        // A fixed seed gives this thread the same random numbers in every run.
        SeedThreadRandom(7);
        ASSERT_TRUE(base.Create(&host.wnd));
    }
    // Runs after the test body's locals are gone but before the fixture's members are destroyed,
    // so work still queued finds the window, the base item and the log in place.
    void TearDown() override { CThreadLoop::RunUntilIdle(); }

    // Declared before base so that it is destroyed after it: the base item goes while its window
    // still exists.
    wigotest::CHostedItemsWnd host;
    CItem base;
    Log log;
};

TEST_F(Delivery, TheLastObserverAddedIsServedFirstAndEachOnce)
{
    CZuCommandObservable observable;
    CLogObserver first(&log, "first"), second(&log, "second"), third(&log, "third"), stranger(&log, "stranger");
    observable.AddObserver(&first);
    observable.AddObserver(&second);
    observable.AddObserver(&third);
    // Adding second again neither lists it twice nor moves it to the front of the serving order,
    // and releasing an observer that was never added changes nothing.
    observable.AddObserver(&second);
    observable.ReleaseObserver(&stranger);
    EXPECT_EQ(observable.GetObservers().GetSize(), 3);
    observable.SendCommand(CZuCommand(u"K", u"go"));
    EXPECT_EQ(log, (Log{"third:go", "second:go", "first:go"}));

    log.clear();
    observable.ReleaseObserver(&second);
    // The static form serves the one observer it is given and needs no list: second has just been
    // released and still gets the command.
    CZuCommandObservable::SendCommand(&second, CZuCommand(u"K", u"one"));
    CZuCommand disabled(u"K", u"rest");
    disabled.SetEnable(false);  // the flag does not stop a delivery
    observable.SendCommand(disabled);
    EXPECT_EQ(log, (Log{"second:one", "third:rest", "first:rest"}));
}

TEST_F(Delivery, ASendEndsWhenAReactionDestroysTheObservable)
{
    auto observable = std::make_unique<CZuCommandObservable>();
    CLogObserver first(&log, "first"), second(&log, "second");
    observable->AddObserver(&first);
    observable->AddObserver(&second);
    // second is served first, so the observable is destroyed while first is still waiting. The
    // send must notice this and stop without touching the list again.
    second.onCommand = [&] { observable.reset(); };
    observable->SendCommand(CZuCommand(u"K", u"go"));
    EXPECT_EQ(log, (Log{"second:go"}));
}

// Observers a, b and c, added in that order and served c, b, a; one of
// them changes the list while it is served.
TEST_F(Delivery, ChangesToTheListDuringASendServeEachListedObserverAtMostOnce)
{
    // While the observer named by reacting is served, change runs once; served holds the expected
    // names in order, without the ":go" that the log adds.
    struct Case {
        const char* name;
        const char* reacting;
        // Gets the observable and the observers by name (an entry may be
        // reset to delete that observer).
        std::function<void(CZuCommandObservable&, std::map<std::string, std::unique_ptr<CLogObserver>>&)> change;
        Log served;
    };
    using Observers = std::map<std::string, std::unique_ptr<CLogObserver>>;
    // In the first row c releases a while being served, so b still gets its turn and a does not:
    // c, b. The row that deletes b makes no release first, and the send has to pass over it and go
    // on to a.
    const Case cases[] = {
        {"one not yet served released",
         "c",
         [](CZuCommandObservable& o, Observers& at) { o.ReleaseObserver(at["a"].get()); },
         {"c", "b"}},
        {"itself released",
         "c",
         [](CZuCommandObservable& o, Observers& at) { o.ReleaseObserver(at["c"].get()); },
         {"c", "b", "a"}},
        {"one served already released",
         "b",
         [](CZuCommandObservable& o, Observers& at) { o.ReleaseObserver(at["c"].get()); },
         {"c", "b", "a"}},
        {"several released",
         "c",
         [](CZuCommandObservable& o, Observers& at) {
             o.ReleaseObserver(at["a"].get());
             o.ReleaseObserver(at["b"].get());
         },
         {"c"}},
        {"itself and the one before released",
         "b",
         [](CZuCommandObservable& o, Observers& at) {
             // c has been served by now and b is being served, so dropping a leaves nobody for the
             // rest of the send.
             o.ReleaseObserver(at["a"].get());
             o.ReleaseObserver(at["b"].get());
         },
         {"c", "b"}},
        {"all released", "c", [](CZuCommandObservable& o, Observers&) { o.ReleaseAllObserver(); }, {"c"}},
        {"one not yet served deleted", "c", [](CZuCommandObservable&, Observers& at) { at["b"].reset(); }, {"c", "a"}},
        {"one released and added again",
         "c",
         [](CZuCommandObservable& o, Observers& at) {
             // Added again, b is the latest and would come before c in a new send. In this one it
             // is still served in its old turn, once, between c and a.
             o.ReleaseObserver(at["b"].get());
             o.AddObserver(at["b"].get());
         },
         {"c", "b", "a"}},
        {"the list rebuilt in another order",
         "b",
         [](CZuCommandObservable& o, Observers& at) {
             // The new list would be served c, a, b. c has had its turn and b is having it, so
             // only a remains; going by positions in the new list could serve one of them twice or
             // miss a.
             o.ReleaseAllObserver();
             o.AddObserver(at["b"].get());
             o.AddObserver(at["a"].get());
             o.AddObserver(at["c"].get());
         },
         {"c", "b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destruction runs in reverse: the observable first, then the observers, and last the log
        // they write to.
        Log served;
        Observers at;
        CZuCommandObservable observable;
        for (const char* name : {"a", "b", "c"}) {
            at[name] = std::make_unique<CLogObserver>(&served, name);
            observable.AddObserver(at[name].get());
        }
        // std::exchange returns the old value, so only the first reaction changes the list. If the
        // observer were wrongly served twice, that would show in served and not as a second
        // change.
        bool changed = false;
        at[c.reacting]->onCommand = [&] {
            if (!std::exchange(changed, true))
                c.change(observable, at);
        };
        observable.SendCommand(CZuCommand(u"K", u"go"));
        Log expected;
        for (const std::string& name : c.served)
            expected.push_back(name + ":go");
        EXPECT_EQ(served, expected);
    }
}

TEST_F(Delivery, AnObserverAddedDuringASendWaitsForTheNext)
{
    CZuCommandObservable observable;
    CLogObserver first(&log, "first"), second(&log, "second"), added(&log, "added");
    observable.AddObserver(&first);
    observable.AddObserver(&second);
    // added becomes the latest observer and so the first to be served, but the running send is
    // already past that place. It appears only in the second send, at the front.
    second.onCommand = [&] { observable.AddObserver(&added); };
    observable.SendCommand(CZuCommand(u"K", u"one"));
    // Cleared so that the second send works on a list that stays as it is.
    second.onCommand = nullptr;
    observable.SendCommand(CZuCommand(u"K", u"two"));
    EXPECT_EQ(log, (Log{"second:one", "first:one", "added:two", "second:two", "first:two"}));
}

// The list notes each observer's number: a new observer that takes a
// deleted one's address is not served in its place until it is added.
TEST_F(Delivery, ANewObserverAtADeletedOnesAddressIsServedOnlyOnceAdded)
{
    // Building both observers in the same storage guarantees that they share an address, which two
    // separate allocations would not.
    alignas(CLogObserver) unsigned char storage[sizeof(CLogObserver)];
    CZuCommandObservable observable;
    auto* old = new (storage) CLogObserver(&log, "old");
    observable.AddObserver(old);
    // Destroyed without being released, so the list still has an entry for this address when next
    // is built there.
    old->~CLogObserver();
    auto* next = new (storage) CLogObserver(&log, "next");
    observable.SendCommand(CZuCommand(u"K", u"now"));
    // The posted way is tried as well as the immediate one, since both must tell the two observers
    // apart.
    observable.SendCommand(Posted(u"later", 0));
    CThreadLoop::AdvanceTime(0);
    EXPECT_TRUE(log.empty());

    observable.AddObserver(next);
    // The stale entry for the same address does not stay beside the new one: the size is 1, not 2.
    EXPECT_EQ(observable.GetObservers().GetSize(), 1);
    observable.SendCommand(CZuCommand(u"K", u"now"));
    EXPECT_EQ(log, (Log{"next:now"}));
    // An object made by placement new is not destroyed with its storage, so its destructor is
    // called by hand while the log still exists.
    next->~CLogObserver();
}

TEST_F(Delivery, AnObserverDeletedWithoutReleaseIsSkipped)
{
    CZuCommandObservable observable;
    CLogObserver kept(&log, "kept");
    auto gone = std::make_unique<CLogObserver>(&log, "gone");
    observable.AddObserver(&kept);
    observable.AddObserver(gone.get());
    // The list is not told. gone was added last and is therefore the first in turn, so the send
    // has to pass over it to reach kept.
    gone.reset();
    observable.SendCommand(CZuCommand(u"K", u"now"));
    observable.SendCommand(Posted(u"later", 0));
    CThreadLoop::AdvanceTime(0);
    EXPECT_EQ(log, (Log{"kept:now", "kept:later"}));
}

TEST_F(Delivery, AtOnceOnlyOnTheObserversThreadPostedOnTheSendersThread)
{
    std::unique_ptr<CLogObserver> other;
    // The observer is made on a thread that has ended by the time anything is sent, so nothing
    // could be delivered there any more.
    std::thread([&] { other = std::make_unique<CLogObserver>(&log, "other"); }).join();
    CZuCommandObservable observable;
    observable.AddObserver(other.get());

    observable.SendCommand(CZuCommand(u"K", u"now"));
    EXPECT_TRUE(log.empty()) << "not registered on this thread";

    // A post, unlike an immediate send, does not need the observer to belong to this thread: its
    // receiver is made in the sending thread's window and the command arrives here. Even a delay
    // of 0 waits for the message loop.
    observable.SendCommand(Posted(u"posted", 0));
    EXPECT_TRUE(log.empty()) << "never inside the send";
    EXPECT_EQ(other->GetReceivItem().GetItemsWnd(), &host.wnd);
    CThreadLoop::AdvanceTime(0);
    EXPECT_EQ(log, (Log{"other:posted"}));
    EXPECT_EQ(other->thread, GetCurrentThreadId());
}

TEST_F(Delivery, KeysStartAtZeroAndTheReceiverGoesWithItsLastCommand)
{
    CLogObserver observer(&log, "obs");
    const CZuCommandObserver::CReceivItem& receiver = observer.GetReceivItem();
    EXPECT_FALSE(receiver.IsCreated());

    // The longer delay is posted first, so key order and delivery order differ: slow gets key 0
    // and is due at 20, fast gets another key and is due at 10.
    CZuCommandObservable::SendCommand(&observer, Posted(u"slow", 20));
    CZuCommandObservable::SendCommand(&observer, Posted(u"fast", 10));
    ASSERT_TRUE(receiver.IsCreated());
    EXPECT_EQ(receiver.GetParent(), &base);
    EXPECT_FALSE(receiver.IsDefaultDrawEnable());
    const std::vector<int> keys = QueuedKeys(observer);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], 0);
    // Only the first key is fixed. Later ones are checked for being different and within 0 to
    // 0x7FFF, not for a value.
    EXPECT_NE(keys[1], 0);
    EXPECT_LT(keys[1], 0x8000);

    CThreadLoop::AdvanceTime(10);
    EXPECT_EQ(log, (Log{"obs:fast"}));
    EXPECT_TRUE(receiver.IsCreated()) << "one command still pending";
    CThreadLoop::AdvanceTime(10);
    EXPECT_EQ(log, (Log{"obs:fast", "obs:slow"}));
    // With nothing pending the receiver leaves the item tree, but the object itself remains part
    // of the observer and can be asked about its state.
    EXPECT_FALSE(receiver.IsCreated());
    EXPECT_EQ(receiver.GetParent(), nullptr);

    CZuCommandObservable::SendCommand(&observer, Posted(u"again", 0));
    EXPECT_EQ(QueuedKeys(observer), (std::vector<int>{0})) << "created anew, key 0 again";
    CThreadLoop::AdvanceTime(0);
    EXPECT_EQ(log.back(), "obs:again");
}

TEST_F(Delivery, AMessageForAKeyNoLongerPendingDoesNothing)
{
    CLogObserver observer(&log, "obs");
    CZuCommandObserver::CReceivItem& receiver = observer.GetReceivItem();
    CZuCommandObservable::SendCommand(&observer, Posted(u"first", 10));
    // Still pending at 20, so the receiver exists when the two messages below arrive; its own key
    // is not 0, as the first command holds that one when it is posted.
    CZuCommandObservable::SendCommand(&observer, Posted(u"second", 30));
    CItemsMsg stale(ZuGlobals::MSGID_COMMANDNOTIFY());
    stale.m_nParam1 = 0;  // the first command's key, delivered by then
    ASSERT_TRUE(receiver.PostMessageW(stale, 20));
    CItemsMsg unknown(ZuGlobals::MSGID_COMMANDNOTIFY());
    unknown.m_nParam1 = -1;
    ASSERT_TRUE(receiver.PostMessageW(unknown, 20));
    CThreadLoop::AdvanceTime(20);
    // At 20 the stale key 0 and the key -1 have both come in. Neither delivers anything, repeats
    // first or takes second away before its time.
    EXPECT_EQ(log, (Log{"obs:first"}));
    EXPECT_EQ(receiver.GetPendingCount(), 1);
    CThreadLoop::AdvanceTime(10);
    EXPECT_EQ(log, (Log{"obs:first", "obs:second"}));
}

TEST_F(Delivery, AReceiverWhoseBaseItemGoesFirstIsMadeAgainUnderTheNext)
{
    CLogObserver observer(&log, "obs");
    const CZuCommandObserver::CReceivItem& receiver = observer.GetReceivItem();
    {
        CItem other;
        ASSERT_TRUE(other.Create(&host.wnd));  // the window's base item now
        CZuCommandObservable::SendCommand(&observer, Posted(u"lost", 10));
        ASSERT_EQ(receiver.GetParent(), &other);
    }
    // The receiver is a member of the observer, so a parent that deleted it like an ordinary child
    // would free memory it does not own. Its pending command is dropped with the parent and is not
    // delivered later.
    EXPECT_FALSE(receiver.IsCreated());
    EXPECT_EQ(receiver.GetParent(), nullptr) << "detached, not deleted";
    EXPECT_EQ(receiver.GetPendingCount(), 0);

    // other had taken over as the window's base item, so base has to be created again before a
    // receiver can be placed under it.
    ASSERT_TRUE(base.Create(&host.wnd));
    CZuCommandObservable::SendCommand(&observer, Posted(u"kept", 10));
    EXPECT_EQ(receiver.GetParent(), &base);
    CThreadLoop::AdvanceTime(10);
    EXPECT_EQ(log, (Log{"obs:kept"}));
}

TEST_F(Delivery, APostFromAnotherThreadIsStoredOnTheReceiversThread)
{
    CLogObserver observer(&log, "obs");
    // Gives the receiver a home on this thread first; the other thread's post must then come here
    // and not create the receiver over there.
    CZuCommandObservable::SendCommand(&observer, Posted(u"here", 50));
    ASSERT_TRUE(observer.GetReceivItem().IsCreated());
    std::thread([&] { CZuCommandObservable::SendCommand(&observer, Posted(u"there", 0)); }).join();
    EXPECT_EQ(observer.GetReceivItem().GetPendingCount(), 1) << "stored only when the task runs here";
    // One round is enough both to run the task that stores the command and to deliver it, as its
    // delay is 0.
    CThreadLoop::AdvanceTime(0);
    EXPECT_EQ(log, (Log{"obs:there"}));
    EXPECT_EQ(observer.thread, GetCurrentThreadId());
    CThreadLoop::AdvanceTime(50);
    EXPECT_EQ(log, (Log{"obs:there", "obs:here"}));
}

TEST_F(Delivery, APostFromAnotherThreadWhileTheReceiverGoesWaitsForItsThread)
{
    CLogObserver observer(&log, "obs");
    const CZuCommandObserver::CReceivItem& receiver = observer.GetReceivItem();
    auto* hook = new COnDestroyHook(&observer.GetReceivItem());  // the item deletes it
    // The receiver goes with its last command; until it has gone, it still
    // belongs to this thread.
    hook->onDestroy = [&] {
        // The join holds up this thread in the middle of the receiver's teardown, so the post has
        // to return without waiting for it, or the two threads would wait for each other.
        std::thread([&] { CZuCommandObservable::SendCommand(&observer, Posted(u"there", 0)); }).join();
    };
    CZuCommandObservable::SendCommand(&observer, Posted(u"here", 0));
    CThreadLoop::AdvanceTime(0);
    // The first round delivers "here" and takes the receiver down; the second gives the command
    // posted meanwhile its turn. The checks below show that nothing is left behind afterwards.
    CThreadLoop::AdvanceTime(0);
    EXPECT_EQ(log, (Log{"obs:here", "obs:there"}));
    EXPECT_FALSE(receiver.IsCreated());
    EXPECT_EQ(receiver.GetPendingCount(), 0);
}

TEST_F(Delivery, WhenEveryKeyIsPendingAPostStoresNothing)
{
    CLogObserver observer(&log, "obs");
    const CZuCommandObserver::CReceivItem& receiver = observer.GetReceivItem();
    // Keys run from 0 to 0x7FFF, so 0x8000 (32768) commands use up each one. The long delay keeps
    // them all pending, as the clock is not advanced.
    for (int i = 0; i < 0x8000; ++i)
        CZuCommandObservable::SendCommand(&observer, Posted(u"wait", 1000));
    ASSERT_EQ(receiver.GetPendingCount(), 0x8000);
    // The queue is compared as well as the count: a message posted without a stored command would
    // be found here.
    const INT_PTR queued = receiver.GetItemsMsgQue().GetSize();
    CZuCommandObservable::SendCommand(&observer, Posted(u"more", 0));
    EXPECT_EQ(receiver.GetPendingCount(), 0x8000);
    EXPECT_EQ(receiver.GetItemsMsgQue().GetSize(), queued);
}

TEST(DeliveryWithoutWindow, NoReceiverMeansNothingIsStored)
{
    zutest::CManualClock clock;
    Log log;
    CLogObserver observer(&log, "obs");
    CItemsWnd windowless;  // no window handle
    CItem base;
    ASSERT_TRUE(base.Create(&windowless));
    // A base item alone is not enough. Without a window handle the receiver cannot be created, so
    // the command is dropped at once and not kept for a later window.
    CZuCommandObservable::SendCommand(&observer, Posted(u"lost", 0));
    EXPECT_FALSE(observer.GetReceivItem().IsCreated());
    EXPECT_EQ(observer.GetReceivItem().GetPendingCount(), 0);
    CThreadLoop::AdvanceTime(0);
    EXPECT_TRUE(log.empty());
}

TEST(Registries, ObjectsLeaveTheRegistryTheyJoinedOnWhateverThreadTheyGo)
{
    auto observable = std::make_unique<CZuCommandObservable>();
    auto observer = std::make_unique<CZuCommandObserver>();
    const CZuCommandObservable* observablePtr = observable.get();
    const CZuCommandObserver* observerPtr = observer.get();
    const WORD serial = observable->GetSerial();
    auto* observables = CZuCommandObservable::CCommandObservableManager::GetInstance();
    EXPECT_TRUE(observables->Holds(observablePtr, serial));
    EXPECT_TRUE(CZuCommandObserver::CInstanceManager::GetInstance()->Holds(observerPtr));

    CZuCommandObservable next;
    // serial + 1 is computed as int, so the cast is needed for the wrap: after 0xFFFF it gives 0,
    // where the plain sum would be 0x10000.
    EXPECT_EQ(next.GetSerial(), static_cast<WORD>(serial + 1));

    // Both objects registered on this thread but are destroyed on another, so they have to
    // remember which registry they joined; the registry of the destroying thread would not know
    // them.
    std::thread([&] {
        observable.reset();
        observer.reset();
    }).join();
    // The saved pointers are only compared as addresses from here on, never followed.
    EXPECT_FALSE(observables->Holds(observablePtr));
    EXPECT_FALSE(CZuCommandObserver::CInstanceManager::IsLive(observerPtr));
}

TEST(Receiver, ClassNamesEndWithItsOwn)
{
    CZuCommandObserver observer;
    CStringArray names;
    observer.GetReceivItem().GetClassNames(&names);
    // The names run from the base class to the most derived one, and the lookup below finds both
    // but tells upper from lower case.
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], u"CItem");
    EXPECT_EQ(names[1], u"CZuCommandObserver::CReceivItem");
    EXPECT_TRUE(observer.GetReceivItem().ExistClassName(u"CZuCommandObserver::CReceivItem"));
    EXPECT_TRUE(observer.GetReceivItem().ExistClassName(u"CItem"));
    EXPECT_FALSE(observer.GetReceivItem().ExistClassName(u"czucommandobserver::creceivitem"));
}

}  // namespace
