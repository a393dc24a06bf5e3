// The stage thread: a stage on a thread of its own whose commands come back
// to the host as commands of a host item, host tasks that run on the stage
// thread with the stage, and the thread's start and end.
//
// The scene: a host stage on a host window (the test's thread), with a host
// item "hostItem" and the host observer (scene.log); a stage thread on the
// host window, its skin a button "button" at 0,0 whose Click sends
// Stage/Clicked/%ItemName%. Work on the stage thread runs through
// SendCommand and is waited for; commands queued for the host run when the
// test runs the host's loop.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <new>

#include "command/ZuHookCommandSender.h"
#include "hook/ZuHookChangerDrawDIB.h"
#include "item/ZuAttachWatchWMCOMMAND.h"
#include "platform/display/Inject.h"
#include "platform/pictra/KDibPainter.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Wait.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "stage/ZuSceneChanger.h"
#include "stage/ZuStageThread.h"
#include "stage/ZuStageTimer.h"
#include "tests/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

// Holds the one item that commands from the stage thread are sent for, so a name filled on the
// host's side reads "hostItem".
constexpr const char* kHostSkin = R"(<BaseItem name="Main">
  <Item classname="CZuItemPlain" name="hostItem"><Rect>0,0,50,50</Rect></Item>
</BaseItem>)";

// The word in paramA is filled before the command leaves the stage, so a click arrives at the host
// with "button" and not with the host item's name.
constexpr const char* kStageSkin = R"(<BaseItem name="Main">
  <Item classname="CZuItemPlain" name="button">
    <Rect>0,0,100,40</Rect>
    <Commands name="Click"><Command kind="Stage" command="Clicked" paramA="%ItemName%"/></Commands>
  </Item>
</BaseItem>)";

// What the stage threads' stages did, from any thread.
struct CThreadRecord {
    // Guards the log, which stage threads write while the test's thread reads.
    std::mutex lock;
    Log log;
    void Add(const std::string& entry)
    {
        std::lock_guard guard(lock);
        log.push_back(entry);
    }
    // Returns a copy, so the caller can compare it after the lock is released.
    Log Get()
    {
        std::lock_guard guard(lock);
        return log;
    }
};

// A stage that notes its deletion with the thread, and may send to a host
// window while it goes.
class CNotedStage : public CZuStage {
public:
    CNotedStage(CThreadRecord* record, HWND sendTo) : m_record(record), m_sendTo(sendTo) {}
    // Destroy has to run here, while this part of the object still exists: from the base
    // destructor the OnDestroy below would no longer be reached. The entry is added afterwards, so
    // it stands for a stage already torn down.
    ~CNotedStage() override
    {
        Destroy();
        m_record->Add("stage deleted on " + std::to_string(GetCurrentThreadId()));
    }

protected:
    // SendMessageW returns only when the window's own thread has handled the message, so the
    // stage's end blocks until the host serves it.
    void OnDestroy() override
    {
        if (m_sendTo)
            SendMessageW(m_sendTo, WM_APP + 1, 0, 0);
    }

private:
    // Not owned; the record must outlive the stage.
    CThreadRecord* m_record;
    HWND m_sendTo;
};

// A stage thread whose stage is noted; `fail` makes no stage; `sendTo`
// gets a message while the stage is made and while it goes.
class CTestThread : public CZuStageThread {
public:
    explicit CTestThread(CThreadRecord* record) : m_record(record) {}
    // Ends the thread before this class's members go, since the thread's work uses NewZuStage and
    // the record, and neither may be used once the base destructor has begun.
    ~CTestThread() override { EndStageThread(); }
    // This and sendTo are read when the stage is made, so a test sets them before Create.
    bool fail = false;
    HWND sendTo = nullptr;

private:
    CZuStage* NewZuStage(const CCreateInfo&) override
    {
        if (sendTo)
            SendMessageW(sendTo, WM_APP, 0, 0);
        return fail ? nullptr : new CNotedStage(m_record, sendTo);
    }
    CThreadRecord* m_record;
};

// A host task made of a function, that signals when it has run.
class CWorkCommand : public CZuStageThread::CCommand {
public:
    // The event is manual-reset and starts unsignalled: once set it stays set, so a wait that
    // begins after the work has finished still succeeds.
    explicit CWorkCommand(std::function<void(CZuStage&)> work)
        : m_work(std::move(work)), done(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {}
    // The handle lives as long as the last shared pointer to the task; a waiter must hold one of
    // its own while it waits.
    ~CWorkCommand() override { CloseHandle(done); }
    void OnEvent() override
    {
        // The event is set only after the work has returned, so whatever the work wrote through
        // captured references is complete when the waiter reads it.
        m_work(*GetZuStage());
        SetEvent(done);
    }

private:
    std::function<void(CZuStage&)> m_work;

public:
    const HANDLE done;
};

// Runs `work` on the stage thread and waits for it (serving sends only, so
// what the stage queued for the host waits); false when it did not run.
bool RunOnStage(CZuStageThread& thread, std::function<void(CZuStage&)> work)
{
    // This reference keeps the event handle valid through the wait, even when the thread has
    // already let go of the task.
    auto task = std::make_shared<CWorkCommand>(std::move(work));
    thread.SendCommand(task, false);
    // Waiting on the thread's handle too keeps a thread that ended without running the task from
    // hanging the test. The task's event comes first because the lowest signalled index is
    // reported: if the work ran and the thread then ended, the result is still WAIT_OBJECT_0.
    const HANDLE waited[] = {task->done, thread.m_hThread};
    return WaitForMultipleObjects(2, waited, FALSE, INFINITE) == WAIT_OBJECT_0;
}

// A click in the middle of the stage item, on the stage thread.
void ClickOnStage(CZuStageThread& thread, const char* name)
{
    // A failed ASSERT_NE leaves only the lambda. The task still signals, so `ran` is true and the
    // missing item shows as its own test failure.
    const bool ran = RunOnStage(thread, [name](CZuStage& stage) {
        CItem* item = stage.SearchItem(CString::FromUtf8(name), u"");
        ASSERT_NE(item, nullptr) << name;
        const CRect rect = item->GetRect();
        InjectClick(item->GetItemsWnd()->GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    });
    ASSERT_TRUE(ran);
}

struct StageThreads : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(scene.Load(kHostSkin)); }

    // Each call rewrites the same stage.xml in the test folder. Without a host item m_pHostItem is
    // null, and commands from the stage then have no item to be sent for.
    CZuStageThread::CCreateInfo Info(const char* body = kStageSkin, bool withHost = true)
    {
        CZuStageThread::CCreateInfo info;
        info.m_hParent = scene.host;
        info.m_strSkinXml = WriteFile(TestFolder() + "stage.xml", Skin(body));
        info.m_pHostItem = withHost ? scene.Find("hostItem") : nullptr;
        info.m_dwUser = 7;
        return info;
    }

    // Declared first so that it is destroyed last. The scene holds on to the stage and therefore
    // follows it; the stage threads are locals of the test bodies and are gone before any of
    // these.
    CThreadRecord record;
    CZuStage stage;
    zutest::CStageScene scene{stage};
};

TEST_F(StageThreads, AStageItemsCommandReachesTheHostLaterAsACommandOfTheHostItem)
{
    struct Case {
        const char* what;
        bool withHost;
        Log expected;
    };
    const Case cases[] = {
        {"with a host item", true, {"host:Stage/Clicked/button"}},
        {"without", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestThread thread(&record);
        ASSERT_TRUE(thread.Create(Info(kStageSkin, c.withHost)));
        EXPECT_EQ(thread.GetCreateInfo().m_dwUser, 7u);
        ASSERT_NE(thread.GetBaseWindow(), nullptr);
        // Returns once the click has been handled on the stage thread, so by the next check the
        // command has been sent but the host's loop has not run.
        ClickOnStage(thread, "button");
        EXPECT_EQ(scene.log, Log{}) << "queued for the host's loop";
        CThreadLoop::RunUntilIdle();
        // Take empties the log, so the second case starts clean and its expected empty log cannot
        // be met or spoilt by the first.
        EXPECT_EQ(zutest::Take(scene.log), c.expected);
    }
}

TEST_F(StageThreads, ReservedWordsAreFilledForTheHostItem)
{
    CTestThread thread(&record);
    ASSERT_TRUE(thread.Create(Info()));
    ASSERT_TRUE(RunOnStage(thread, [](CZuStage& stage) {
        // Sent from code, the command leaves the stage with its reserved word unfilled. The host
        // side fills it, giving "hostItem", whereas a click from the skin arrives already filled
        // with "button".
        CZuCommand command(u"Stage", u"Own");
        command.sPrm1 = u"%ItemName%";
        stage.GetCommandObservable().SendCommand(command);
    }));
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(scene.log, Log{"host:Stage/Own/hostItem"});
}

TEST_F(StageThreads, ACommandForAHostItemThatWentIsDropped)
{
    // The host item is deleted and a new one takes its address before the
    // queued command runs.
    CItem* base = scene.MainWnd()->GetpCItemBase();
    // Placement in one buffer guarantees that both items have the same address, which a heap
    // allocation would leave to chance. A check by pointer alone would then take the second item
    // for the first.
    alignas(CItem) unsigned char storage[sizeof(CItem)];
    CItem* first = new (storage) CItem;
    ASSERT_TRUE(first->Create(base));
    first->SetName(u"first");

    CZuStageThread::CCreateInfo info = Info();
    info.m_pHostItem = first;
    CTestThread thread(&record);
    ASSERT_TRUE(thread.Create(info));
    ClickOnStage(thread, "button");
    // The command is already queued for `first` at this point. Items in the buffer are ended by
    // explicit destructor calls, as the memory is not from the heap.
    first->~CItem();
    CItem* second = new (storage) CItem;
    ASSERT_TRUE(second->Create(base));
    ASSERT_EQ(second, first);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(scene.log, Log{});
    second->~CItem();
}

TEST_F(StageThreads, AHostTaskRunsOnTheStageThreadWithTheStage)
{
    CTestThread thread(&record);
    ASSERT_TRUE(thread.Create(Info()));
    DWORD ranOn = 0;
    CZuStage* given = nullptr;
    CWnd* floating = nullptr;
    // Capturing locals by reference works because RunOnStage returns only after the task has run
    // or the thread has ended.
    ASSERT_TRUE(RunOnStage(thread, [&](CZuStage& stage) {
        ranOn = GetCurrentThreadId();
        given = &stage;
        floating = stage.GetItemsFloatingWnd();
    }));
    EXPECT_EQ(ranOn, thread.m_nThreadID);
    EXPECT_NE(ranOn, GetCurrentThreadId());
    EXPECT_NE(given, nullptr);
    EXPECT_EQ(floating, thread.GetBaseWindow());
}

TEST_F(StageThreads, DeletingTheThreadEndsItAndDeletesTheStageOnceThere)
{
    auto thread = std::make_unique<CTestThread>(&record);
    ASSERT_TRUE(thread->Create(Info()));
    // Kept in a local because the thread object is gone when the log is compared.
    const DWORD stageThread = thread->m_nThreadID;
    EXPECT_EQ(record.Get(), Log{});
    thread.reset();
    // Comparing the whole log checks three things at once: the stage was deleted, on its own
    // thread, and a single time.
    EXPECT_EQ(record.Get(), Log{"stage deleted on " + std::to_string(stageThread)});
}

// A frame that notes its deletion, with the thread.
class CNotedPainter : public CKDibPainter {
public:
    // Draws nothing; the tests only look at when, and on which thread, it is deleted.
    explicit CNotedPainter(CThreadRecord* record) : m_record(record) {}
    ~CNotedPainter() override { m_record->Add("frame deleted on " + std::to_string(GetCurrentThreadId())); }
    bool IsCreated() const override { return true; }
    bool DrawToDib(CKDib*, const CPoint&, const CRect&) override { return false; }
    void Destroy() override {}

private:
    CThreadRecord* m_record;
};

TEST_F(StageThreads, TheThreadsAnimatedBitmapsGoWithItsEnd)
{
    auto thread = std::make_unique<CTestThread>(&record);
    ASSERT_TRUE(thread->Create(Info()));
    const DWORD stageThread = thread->m_nThreadID;
    // The bitmap is made on the stage thread so that it belongs to that thread and has to go when
    // the thread ends.
    ASSERT_TRUE(RunOnStage(*thread, [this](CZuStage&) {
        std::vector<std::unique_ptr<CKDibPainter>> frames;
        frames.push_back(std::make_unique<CNotedPainter>(&record));
        CZuHookChangerDrawDIB::CAnimeDIB::CreateAnimeDIB(u"glow")->AddPainters(std::move(frames));
    }));
    thread.reset();
    // The order matters as well as the thread: the stage goes first, and the frames it might still
    // draw go after it.
    EXPECT_EQ(record.Get(), (Log{"stage deleted on " + std::to_string(stageThread),
                                 "frame deleted on " + std::to_string(stageThread)}));
}

TEST_F(StageThreads, AfterTheThreadEndedATaskIsDroppedAndTheEndIsSound)
{
    struct Case {
        const char* what;
        const char* skin;
        bool askToQuit;
    };
    const Case cases[] = {
        {"a skin that does not load ends the thread by itself", "<BaseItem name=\"Main\" classname=\"NoSuchClass\"/>",
         false},
        {"the thread asked to quit", kStageSkin, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto thread = std::make_unique<CTestThread>(&record);
        // Create succeeds even for the skin that does not load; the failure shows only in the
        // thread's ending afterwards.
        ASSERT_TRUE(thread->Create(Info(c.skin)));
        if (c.askToQuit)
            PostThreadMessageW(thread->m_nThreadID, WM_QUIT, 0, 0);
        // Makes sure the thread is really over, so that the task below is sent to an ended thread
        // and not to one still ending.
        ASSERT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(record.Get().size(), 1u) << "the stage went with the thread";
        bool ran = false;
        auto task = std::make_shared<CWorkCommand>([&](CZuStage&) { ran = true; });
        thread->SendCommand(task, false);
        CThreadLoop::RunUntilIdle();
        EXPECT_FALSE(ran);
        // Only the test's own pointer is left, so the thread object kept no copy of the task.
        EXPECT_EQ(task.use_count(), 1) << "dropped, not held";
        thread.reset();
        // Read without the lock, as the thread has ended. One entry, the same as before the reset,
        // means the destructor deleted nothing again; taking it clears the record for the next
        // case.
        EXPECT_EQ(zutest::Take(record.log).size(), 1u) << "nothing deleted twice";
    }
}

TEST(StageThreadsStart, AStartUpWithoutAStageFailsWithoutAHang)
{
    zutest::CManualClock clock;
    zutest::CHostWindow host;
    CThreadRecord record;
    CTestThread thread(&record);
    thread.fail = true;
    CZuStageThread::CCreateInfo info;
    info.m_hParent = host;
    EXPECT_FALSE(thread.Create(info));
    // A timeout of zero only asks for the state: the thread must already be over when Create
    // returns.
    EXPECT_EQ(WaitForSingleObject(thread.m_hThread, 0), WAIT_OBJECT_0) << "joined";
    EXPECT_EQ(thread.GetBaseWindow(), nullptr);
    EXPECT_FALSE(thread.Create(info)) << "once only";
    EXPECT_EQ(record.Get(), Log{});
}

TEST_F(StageThreads, SendsToTheHostsWindowAreServedWhileCreateAndTheEndWait)
{
    auto thread = std::make_unique<CTestThread>(&record);
    thread->sendTo = scene.host;
    // While the stage is made it sends WM_APP to a window of this very thread, which is waiting
    // inside Create. If that wait did not serve sends, both threads would wait for each other
    // forever.
    ASSERT_TRUE(thread->Create(Info()));
    const auto made = scene.host.Of(WM_APP);
    ASSERT_EQ(made.size(), 1u);
    // The recorded thread is the one that ran the window procedure, not the sender.
    EXPECT_EQ(made[0].threadId, GetCurrentThreadId());
    thread.reset();
    const auto gone = scene.host.Of(WM_APP + 1);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].threadId, GetCurrentThreadId());
}

TEST_F(StageThreads, AHostTaskEntersASceneWhoseFadesRunOnTheStageThread)
{
    CTestThread thread(&record);
    ASSERT_TRUE(thread.Create(Info(R"(<BaseItem name="Main">
  <Item classname="CZuItemPlain" name="title"><Rect>0,0,100,20</Rect></Item>
  <Item classname="CZuItemPlain" name="panel"><Rect>0,20,100,60</Rect></Item>
</BaseItem>
<SceneChanger>
  <SceneDef name="one">
    <SceneItem mode="All" itemname="title" fade="in"/>
    <SceneItem mode="Shown" itemname="panel"/>
    <Init mode="Shown"/>
  </SceneDef>
  <Init mode="one"/>
</SceneChanger>)")));
    // Filled on the stage thread and compared here after the task, so one comparison shows all the
    // steps.
    Log seen;
    ASSERT_TRUE(RunOnStage(thread, [&](CZuStage& stage) {
        ASSERT_NE(stage.GetSceneChanger(), nullptr);
        CItem* title = stage.SearchItem(u"title", u"");
        CItem* panel = stage.SearchItem(u"panel", u"");
        seen.push_back(std::string("hidden at load: ") + (title->IsVisible() || panel->IsVisible() ? "no" : "yes"));
        stage.GetSceneChanger()->Init();
        seen.push_back(std::string("title fades in: ") + (title->IsFadingIn() ? "yes" : "no"));
        // Called inside the task because the fades run on the stage thread's timers, not on those
        // of the test's thread.
        CThreadLoop::AdvanceTime(1200);  // this thread's timers and fades
        seen.push_back(std::string("both shown: ") + (title->IsVisible() && panel->IsVisible() ? "yes" : "no"));
    }));
    EXPECT_EQ(seen, (Log{"hidden at load: yes", "title fades in: yes", "both shown: yes"}));
}

TEST_F(StageThreads, AWatchedCommandOfTheHostsWindowGoesToTheStageItemAndBack)
{
    CTestThread thread(&record);
    ASSERT_TRUE(thread.Create(Info()));
    const HWND hostWindow = scene.host;
    ASSERT_TRUE(RunOnStage(thread, [hostWindow](CZuStage& stage) {
        // Static, so the rows are still there after the lambda returns and the watch goes on. The
        // low word of the key is the command id 7, the high word the notification code 0.
        static const CZuAttachWatchWMCOMMAND::WATCHFORMAT rows[] = {
            {MAKEWPARAM(7, 0), {u"Menu", u"Open", u"%ItemName%", nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
        };
        auto* watch = CZuAttachWatchWMCOMMAND::CreateModule(stage.SearchItem(u"button", u""));
        watch->SetWatchFormatTable(rows, 1);
        ASSERT_TRUE(watch->SetHookWindow(hostWindow));
    }));
    SendMessageW(hostWindow, WM_COMMAND, MAKEWPARAM(7, 0), 0);  // the hook runs here
    // An empty task serves as a barrier: when it has run, the work handed to the stage thread
    // before it is done.
    ASSERT_TRUE(RunOnStage(thread, [](CZuStage&) {}));          // after the handed-over send
    EXPECT_EQ(scene.log, Log{});
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(scene.log, Log{"host:Menu/Open/hostItem"}) << "sent as stored, then filled for the host item";
}

// ---- The stage timer ----------------------------------------------------------

struct CTicks : CZuStageTimer::CNotify {
    int count = 0;
    void OnStageTimer() override { ++count; }
};

TEST(StageTimer, TicksItsClientEveryPeriodUntilStopped)
{
    zutest::CManualClock clock;
    CTicks ticks;
    CZuStageTimer timer;
    EXPECT_FALSE(timer.IsRunning()) << "made stopped";
    timer.SetTimer(100, 0);
    // Ticks fall due at 100 and 200 ms and find no client; they are not made up for later.
    zutest::CManualClock::Advance(250);
    EXPECT_EQ(ticks.count, 0) << "without a client a tick does nothing";

    timer.SetNotify(&ticks);
    // Moves the clock from 250 to 550 ms, so the ticks at 300, 400 and 500 reach the client.
    zutest::CManualClock::Advance(300);
    EXPECT_EQ(ticks.count, 3);
    CZuStageTimer copy(timer);
    EXPECT_EQ(copy.GetNotify(), &ticks);
    EXPECT_EQ(copy.GetPeriod(), 100);
    // Both timers notify the same client, so both are stopped. One left running would add the
    // ticks at 600 to 1000 ms and bring the count to 8.
    copy.SetTimer(0, 0);
    timer.SetTimer(0, 0);
    zutest::CManualClock::Advance(500);
    EXPECT_EQ(ticks.count, 3);
}

}  // namespace
