// Item messages, item timers and periodic events over the thread's loop
// and the manual clock.
#include <gtest/gtest.h>

#include <thread>

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "platform/wigo/IIButton.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// An item that logs the ids of the messages and timer ticks it gets.
class CMsgItem : public CItem {
public:
    explicit CMsgItem(Log* log, const char* name = "item") : m_log(log), m_name(name) {}
    // Destroys the item while its log, name and callback still exist. By the time the base
    // destructor runs they are gone, and virtual calls no longer reach the overrides of this
    // class.
    ~CMsgItem() override { Destroy(); }
    void OnNotifyMessage(const CItemsMsg& msg) override
    {
        // Logged before the callback runs, because a callback may delete this item; no member may
        // be used after it returns.
        m_log->push_back(m_name + ":msg" + std::to_string(msg.m_nMsgID));
        if (onMessage)
            onMessage(msg);
    }
    void OnTimer(int id) override
    {
        // Timer ids are given out at run time, so the log shows 1 for the id kept in firstTimer
        // and 2 for any other. A test has to store firstTimer before it advances the clock.
        m_log->push_back(m_name + ":timer" + std::to_string(id == firstTimer ? 1 : 2));
        CItem::OnTimer(id);
    }
    std::function<void(const CItemsMsg&)> onMessage;
    int firstTimer = 0;

private:
    Log* m_log;
    std::string m_name;
};

// The clock is declared first so that it is in place before the window and outlives it. Members go
// in reverse order: base, then wnd, then the log they may still write to. Items local to a test
// are gone before TearDown runs what is left in the loop, and before base, which would otherwise
// delete them as its children.
struct Loop : ::testing::Test {
    zutest::CManualClock clock;
    void TearDown() override { CThreadLoop::RunUntilIdle(); }
    Log log;
    CItemsWnd wnd;
    CItem base;
};

TEST_F(Loop, MessagesArriveLaterInDueOrderThenPostOrder)
{
    ASSERT_TRUE(base.Create(&wnd));
    CMsgItem item(&log);
    ASSERT_TRUE(item.Create(&base));
    auto* hook = new CLogHook(&item, &log, "hook");
    (void)hook;
    struct CMsgHook : CModuleStatics<CMsgHook, CItemHookModule> {
        CMsgHook(CItem* i, Log* l) : CModuleStatics(i), log(l) {}
        void OnNotifyMessage(const CItemsMsg& m) override { log->push_back("hook:msg" + std::to_string(m.m_nMsgID)); }
        Log* log;
    };
    new CMsgHook(&item, &log);
    // Delay -1 goes ahead of delay 0 although 5 was posted before 6. The expected order over the
    // whole test is 3, 6 (both -1), 5 (0), 2, 4 (both 10), then 1 (30).
    for (auto [id, delay] : {std::pair{1, 30}, {2, 10}, {3, -1}, {4, 10}, {5, 0}, {6, -1}})
        ASSERT_TRUE(item.PostMessageW(CItemsMsg(id), delay));
    EXPECT_TRUE(log.empty()) << "never inside the call";
    EXPECT_EQ(item.GetItemsMsgQue().GetSize(), 6);
    // The manual clock does not move here, so only the delays -1 and 0 are due.
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(log, (Log{"item:msg3", "hook:msg3", "item:msg6", "hook:msg6", "item:msg5", "hook:msg5"}));
    log.clear();
    CThreadLoop::AdvanceTime(10);
    EXPECT_EQ(log, (Log{"item:msg2", "hook:msg2", "item:msg4", "hook:msg4"}));
    log.clear();
    // 10 + 19 = 29 ms, one short of the delay of message 1; the next single millisecond delivers
    // it.
    CThreadLoop::AdvanceTime(19);
    EXPECT_TRUE(log.empty());
    CThreadLoop::AdvanceTime(1);
    EXPECT_EQ(log, (Log{"item:msg1", "hook:msg1"}));
}

// Messages posted one after another for the same time travel as one task
// of the loop; anything else queued between them keeps its place, and a
// message posted while others are being delivered comes after what was
// queued before it.
TEST_F(Loop, ABurstOfMessagesIsOneTaskAndKeepsItsPlaceAmongOthers)
{
    ASSERT_TRUE(base.Create(&wnd));
    CMsgItem a(&log, "a"), b(&log, "b");
    ASSERT_TRUE(a.Create(&base));
    ASSERT_TRUE(b.Create(&base));
    const CThreadLoop loop = CThreadLoop::Current();
    for (int delay : {-1, 0}) {
        SCOPED_TRACE(delay);
        log.clear();
        a.PostMessageW(CItemsMsg(1), delay);
        b.PostMessageW(CItemsMsg(2), delay);
        a.PostMessageW(CItemsMsg(3), delay);
        EXPECT_EQ(CThreadLoop::RunUntilIdle(), 1) << "one task";
        EXPECT_EQ(log, (Log{"a:msg1", "b:msg2", "a:msg3"}));

        log.clear();
        a.PostMessageW(CItemsMsg(1), delay);
        // The task stands between two messages for the same time. If message 2 joined the burst of
        // message 1, it would overtake the task, and the log would show a:msg2 before it.
        loop.PostTask([&] { log.push_back("task"); }, delay);
        a.PostMessageW(CItemsMsg(2), delay);
        // One step later than the rest: delay 0 in the round with -1, and 1 ms in the round with
        // 0. Advancing by 1 ms makes it due in both rounds.
        b.PostMessageW(CItemsMsg(3), delay + 1);  // another time
        CThreadLoop::AdvanceTime(1);
        EXPECT_EQ(log, (Log{"a:msg1", "task", "a:msg2", "b:msg3"}));

        log.clear();
        // Message 4 is posted while b's message 2 still waits in the burst being delivered. It
        // must not join that burst, since the task was queued before it, so it comes last.
        a.onMessage = [&](const CItemsMsg& msg) {
            if (msg.m_nMsgID == 1)
                a.PostMessageW(CItemsMsg(4), delay);
        };
        a.PostMessageW(CItemsMsg(1), delay);
        b.PostMessageW(CItemsMsg(2), delay);
        loop.PostTask([&] { log.push_back("task"); }, delay);
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(log, (Log{"a:msg1", "b:msg2", "task", "a:msg4"}));
        // The next round posts message 1 again and expects no message 4 from it until the callback
        // is set anew.
        a.onMessage = nullptr;
    }
    // A task whose messages are all dropped is dropped with them.
    a.PostMessageW(CItemsMsg(5), -1);
    b.PostMessageW(CItemsMsg(5), -1);
    // Both items have a message 5 in the same burst. Only a's is removed, so the task still has
    // one message to carry and is run.
    a.DeleteItemsMsgQueByMsgID(5);
    EXPECT_EQ(CThreadLoop::RunUntilIdle(), 1) << "b's message still goes";
    b.PostMessageW(CItemsMsg(6), -1);
    // This time the burst holds nothing but b's message. Destroying b empties it, and the loop
    // then counts no task at all.
    b.Destroy();
    EXPECT_EQ(CThreadLoop::RunUntilIdle(), 0);
}

TEST_F(Loop, DeadAndUncreatedItemsGetNothing)
{
    ASSERT_TRUE(base.Create(&wnd));
    CMsgItem never(&log, "never");
    EXPECT_FALSE(never.PostMessageW(CItemsMsg(1), -1)) << "not created";

    auto* deleted = new CMsgItem(&log, "deleted");
    ASSERT_TRUE(deleted->Create(&base));
    deleted->PostMessageW(CItemsMsg(2), -1);
    deleted->PostMessageW(CItemsMsg(3), 50);
    // One message is due at once and one in 50 ms; deleting the item must drop both, or the loop
    // would later call into freed memory.
    delete deleted;

    CMsgItem destroyed(&log, "destroyed");
    ASSERT_TRUE(destroyed.Create(&base));
    destroyed.PostMessageW(CItemsMsg(4), 5);
    destroyed.Destroy();
    // The clock has not moved, so message 4 would still fall due 5 ms from now, at an item that is
    // created again at the same address. Messages belong to one life of the item, not to its
    // address.
    ASSERT_TRUE(destroyed.Create(&base)) << "created again: the old message is not for it";

    CMsgItem some(&log, "some");
    ASSERT_TRUE(some.Create(&base));
    some.PostMessageW(CItemsMsg(5), -1);
    some.PostMessageW(CItemsMsg(6), 20);
    some.PostMessageW(CItemsMsg(5), 20);
    // Removes every waiting message with this id whatever its delay, here one at -1 and one at 20;
    // message 6 keeps its place.
    some.DeleteItemsMsgQueByMsgID(5);
    CThreadLoop::AdvanceTime(100);
    EXPECT_EQ(log, (Log{"some:msg6"}));
}

TEST_F(Loop, AnItemDestroyedByItsOwnMessageStopsTheDelivery)
{
    ASSERT_TRUE(base.Create(&wnd));
    auto* item = new CMsgItem(&log);
    ASSERT_TRUE(item->Create(&base));
    new CLogHook(item, &log, "hook");
    item->onMessage = [item](const CItemsMsg&) { delete item; };
    item->PostMessageW(CItemsMsg(1), -1);
    // Still waiting when message 1 deletes the item. The delivery has to notice the deletion
    // between two messages, and before it turns to the hooks.
    item->PostMessageW(CItemsMsg(2), -1);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(log, (Log{"item:msg1", "hook:Destroy"})) << "the hooks hear the destruction, not the message";
    EXPECT_EQ(base.GetChildCount(), 0);
}

TEST_F(Loop, PostsFromAnotherThreadArriveOnTheItemsThread)
{
    ASSERT_TRUE(base.Create(&wnd));
    CMsgItem item(&log);
    ASSERT_TRUE(item.Create(&base));
    DWORD arrivedOn = 0;
    item.onMessage = [&](const CItemsMsg&) { arrivedOn = GetCurrentThreadId(); };
    bool posted = false;
    // The join makes the write to posted visible here and ends the posting before the loop runs,
    // so delivery can only happen in RunUntilIdle on this thread.
    std::thread([&] { posted = item.PostMessageW(CItemsMsg(9), -1); }).join();
    EXPECT_TRUE(posted);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(log, (Log{"item:msg9"}));
    EXPECT_EQ(arrivedOn, GetCurrentThreadId());
}

// Each item's own messages and timers go with it, whatever its neighbours
// have queued; what is left stays listed per item in post order.
TEST_F(Loop, DestroyingAnItemDropsOnlyItsOwnMessagesAndTimers)
{
    ASSERT_TRUE(base.Create(&wnd));
    CMsgItem a(&log, "a"), b(&log, "b"), c(&log, "c");
    for (CMsgItem* item : {&a, &b, &c}) {
        ASSERT_TRUE(item->Create(&base));
        item->PostMessageW(CItemsMsg(1), -1);
        item->PostMessageW(CItemsMsg(2), 10);
        item->PostMessageW(CItemsMsg(3), 20);
        item->firstTimer = item->AddTimer(15);
    }
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(log, (Log{"a:msg1", "b:msg1", "c:msg1"}));
    log.clear();
    // Message 1 has been delivered and is no longer listed; 2 and 3 remain, in post order,
    // although a's and c's messages were queued between them.
    const CItemsMsgQueArray left = b.GetItemsMsgQue();
    ASSERT_EQ(left.GetSize(), 2);
    EXPECT_EQ(left[0].GetMessageW().m_nMsgID, 2);
    EXPECT_EQ(left[1].GetMessageW().m_nMsgID, 3);
    c.DeleteItemsMsgQueByMsgID(2);
    b.Destroy();
    EXPECT_EQ(b.GetItemsMsgQue().GetSize(), 0);
    // At 10 ms only a has message 2 left, since c's was removed and b is destroyed. At 15 ms the
    // timers of a and c tick, and at 20 ms both get message 3. A second tick would come at 30.
    CThreadLoop::AdvanceTime(20);
    EXPECT_EQ(log, (Log{"a:msg2", "a:timer1", "c:timer1", "a:msg3", "c:msg3"}));
}

TEST_F(Loop, TimersTickUntilDeletedOrTheItemIsDestroyed)
{
    ASSERT_TRUE(base.Create(&wnd));
    CMsgItem item(&log);
    EXPECT_EQ(item.AddTimer(10), 0) << "not created";
    ASSERT_TRUE(item.Create(&base));
    item.firstTimer = item.AddTimer(10);
    const int second = item.AddTimer(25);
    ASSERT_NE(item.firstTimer, 0);
    // The 10 ms timer ticks at 10, 20 and 30, the 25 ms timer at 25, which puts the single timer2
    // before the last timer1.
    CThreadLoop::AdvanceTime(30);
    EXPECT_EQ(log, (Log{"item:timer1", "item:timer1", "item:timer2", "item:timer1"}));
    log.clear();
    EXPECT_TRUE(item.DeleteTimer(item.firstTimer));
    EXPECT_FALSE(item.DeleteTimer(item.firstTimer));
    // The clock goes from 30 to 55, so the second timer ticks once, at 50. The deleted one would
    // have ticked at 40 and 50.
    CThreadLoop::AdvanceTime(25);
    EXPECT_EQ(log, (Log{"item:timer2"}));
    log.clear();
    item.Destroy();
    CThreadLoop::AdvanceTime(100);
    EXPECT_TRUE(log.empty());
    // Destroy has already removed the timer, so its old id is unknown and the call returns false.
    EXPECT_FALSE(item.DeleteTimer(second));
}

TEST_F(Loop, PeriodicEventsWhileTheLeftButtonIsHeld)
{
    CHostedItemsWnd hosted;
    CItem root;
    ASSERT_TRUE(root.Create(&hosted.wnd));
    struct CRepeat : CItem {
        int begins = 0, ticks = 0, firsts = 0;
        void OnLButtonPeriodicBegin() override { ++begins; }
        void OnLButtonPeriodic() override
        {
            ++ticks;
            // The event object is asked for during the tick, and the pointer is checked before
            // use; the first tick of a press can be told from the repeats this way.
            if (GetItemsWnd()->GetPeriodicEvent() && GetItemsWnd()->GetPeriodicEvent()->IsFirstPeriodic())
                ++firsts;
        }
    } button;
    button.SetRect(10, 10, 50, 50);
    ASSERT_TRUE(button.Create(&root));
    CIIButton::CreateModule(&button)->SetPeriodic(0, false);
    EXPECT_TRUE(button.IsPeriodic());
    InjectMouse(hosted.wnd, WM_LBUTTONDOWN, 20, 20);
    EXPECT_EQ(button.begins, 1);
    // One millisecond short of the first delay: the press has raised the begin call, but no tick
    // yet.
    CThreadLoop::AdvanceTime(CItemsPeriodicEvent::kFirstDelayMs - 1);
    EXPECT_EQ(button.ticks, 0);
    // The 1 ms completes the first delay and gives the first tick; three full periods add three
    // more, which makes 4.
    CThreadLoop::AdvanceTime(1 + 3 * CItemsPeriodicEvent::kPeriodMs);
    EXPECT_EQ(button.ticks, 4);
    EXPECT_EQ(button.firsts, 1);
    // The point (80, 80) lies outside the button's rectangle, which ends at 50, while the flag
    // says that the left button is still down.
    InjectMouse(hosted.wnd, WM_MOUSEMOVE, 80, 80, MK_LBUTTON);
    CThreadLoop::AdvanceTime(3 * CItemsPeriodicEvent::kPeriodMs);
    EXPECT_EQ(button.ticks, 4) << "not while the mouse is off the item";
    InjectMouse(hosted.wnd, WM_LBUTTONUP, 80, 80);
    // Coming back over the button after the release must not resume the ticks; only a new press
    // could start them.
    InjectMouse(hosted.wnd, WM_MOUSEMOVE, 20, 20);
    CThreadLoop::AdvanceTime(1000);
    EXPECT_EQ(button.ticks, 4);
}

TEST_F(Loop, HoverComesOnceTheMouseHasRested)
{
    CHostedItemsWnd hosted;
    CItem root;
    ASSERT_TRUE(root.Create(&hosted.wnd));
    struct CHover : CItem {
        int hovers = 0;
        void OnMouseHover() override { ++hovers; }
    } item;
    item.SetRect(10, 10, 50, 50);
    item.SetMouseHover(100);
    ASSERT_TRUE(item.Create(&root));
    InjectMouse(hosted.wnd, WM_MOUSEMOVE, 20, 20);
    CThreadLoop::AdvanceTime(60);
    InjectMouse(hosted.wnd, WM_MOUSEMOVE, 21, 20);
    // 120 ms have passed since the first move but only 60 since the second, which is the one that
    // counts.
    CThreadLoop::AdvanceTime(60);
    EXPECT_EQ(item.hovers, 0) << "the move started the wait again";
    // 60 + 40 reaches the 100 ms set above, counted from the second move.
    CThreadLoop::AdvanceTime(40);
    EXPECT_EQ(item.hovers, 1);
    // Five more waits pass without a move: one rest of the mouse gives one hover, not one per
    // wait.
    CThreadLoop::AdvanceTime(500);
    EXPECT_EQ(item.hovers, 1);
}

}  // namespace
