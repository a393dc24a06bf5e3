// The WM_COMMAND watcher: a host window's watched WM_COMMANDs become
// commands of an item, and may go on to a command target.
//
// The scene: an items window on a host window, its base item an observer
// of commands ("item:Kind/Command/sPrm1" with the thread that got it), the
// watcher on it hooking the host window, and a command target that logs
// "target:id,code" and handles id 100 only.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "command/ZuCommandObserver.h"
#include "item/ZuAttachWatchWMCOMMAND.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/HostWindow.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Log.h"
#include "tests/support/LoopThread.h"

namespace {

using zutest::Log;
using zutest::U8;

// Written on one thread and read on another only after a sync.
struct CSharedLog {
    std::mutex lock;
    Log log;
    // Replaced with each entry, so it tells the thread of the latest one only.
    DWORD lastThread = 0;
    void Add(const std::string& entry)
    {
        std::lock_guard guard(lock);
        log.push_back(entry);
        lastThread = GetCurrentThreadId();
    }
    // Taking the entries also empties the log, so each check sees just what came in since the one
    // before.
    Log Take()
    {
        std::lock_guard guard(lock);
        return zutest::Take(log);
    }
};

class CObservingItem : public CItem, public CZuCommandObserver {
public:
    explicit CObservingItem(CSharedLog* log) : m_log(log) {}
    // The commands are closed while this object is still whole. Once the base destructors run, a
    // command could no longer reach this class's OnCommand.
    ~CObservingItem() override { CloseCommands(); }
    void OnCommand(const CZuCommand& command) override
    {
        m_log->Add("item:" + U8(command.Kind) + "/" + U8(command.Command) + "/" + U8(command.sPrm1));
    }

private:
    CSharedLog* m_log;
};

class CTarget : public CCmdTarget {
public:
    explicit CTarget(CSharedLog* log) : m_log(log) {}
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // The suffix shows up when either pointer is set, so the plain entries expected below also
        // prove that the watcher passes null for both.
        m_log->Add("target:" + std::to_string(id) + "," + std::to_string(code) + (extra || info ? ",extra" : ""));
        return id == 100;
    }

private:
    CSharedLog* m_log;
};

// The key is laid out like WM_COMMAND's wParam, with the id in the low word and the code in the
// high word: (100, 1) is 0x00010064 and so a different key from (100, 0). The key (200, 0) is
// there twice on purpose, to see which row wins.
const CZuAttachWatchWMCOMMAND::WATCHFORMAT kRows[] = {
    {MAKEWPARAM(100, 0), {u"Menu", u"Open", u"%ItemName%", nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
    {MAKEWPARAM(100, 1), {u"Menu", u"Notify", nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
    {MAKEWPARAM(0, 5), {u"Menu", u"Zero", nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
    {MAKEWPARAM(200, 0), {u"Menu", u"Old", nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
    {MAKEWPARAM(200, 0), {u"Menu", u"New", nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr}},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

struct WatchWMCommand : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(wnd.Create(host, CRect(0, 0, 200, 100)));
        ASSERT_TRUE(base.Create(&wnd));
        base.SetName(u"base");
        watcher = CZuAttachWatchWMCOMMAND::CreateModule(&base);
        watcher->SetWatchFormatTable(kRows, kRowCount);
        // The hook goes in last, so the table is already filled when the first message can arrive.
        ASSERT_TRUE(watcher->SetHookWindow(host));
    }
    void TearDown() override
    {
        // The window goes first, then the loop runs what is still queued while the items and logs
        // it may refer to exist.
        wnd.DestroyWindow();
        CThreadLoop::RunUntilIdle();
    }

    zutest::CManualClock clock;
    zutest::CHostWindow host;
    CItemsWnd wnd;
    // It stands before `base` and `target`, which keep its address. Members are destroyed in
    // reverse order, so the log outlives both.
    CSharedLog log;
    CObservingItem base{&log};
    CTarget target{&log};
    // Not deleted by the fixture, because the watcher goes with its item.
    CZuAttachWatchWMCOMMAND* watcher = nullptr;
};

TEST_F(WatchWMCommand, AWatchedMessageIsSentAndTheTargetAsked)
{
    // A non-zero lParam marks the message as coming from a control. Only then does the target get
    // the code: (100, 1) reaches it as "100,1" with a control and as "100,0" without.
    constexpr LPARAM kControl = 0x1234;
    struct Case {
        const char* what;
        WPARAM wParam;
        LPARAM lParam;
        bool withTarget;
        Log expected;
        // Only a target that handles the message keeps it from the window. An item command on its
        // own does not, as the rows without a target show.
        bool windowSeesIt;
    };
    // Where both are expected, the item's command comes before the target's entry. The last row
    // sets bit 32, above the key, which takes a 64-bit WPARAM, and must still find the row for
    // (100, 0).
    const Case cases[] = {
        {"watched, the target handles it",
         MAKEWPARAM(100, 0),
         0,
         true,
         {"item:Menu/Open/%ItemName%", "target:100,0"},
         false},
        {"a control's code is part of the key",
         MAKEWPARAM(100, 1),
         kControl,
         true,
         {"item:Menu/Notify/", "target:100,1"},
         false},
        {"without a control the code is not passed",
         MAKEWPARAM(100, 1),
         0,
         true,
         {"item:Menu/Notify/", "target:100,0"},
         false},
        {"unwatched: the target is still asked", MAKEWPARAM(300, 0), 0, true, {"target:300,0"}, true},
        {"an id of 0 is never the target's", MAKEWPARAM(0, 5), kControl, true, {"item:Menu/Zero/"}, true},
        {"no target", MAKEWPARAM(100, 0), 0, false, {"item:Menu/Open/%ItemName%"}, true},
        {"a later row replaces an earlier one", MAKEWPARAM(200, 0), 0, false, {"item:Menu/New/"}, true},
        {"only the low 32 bits are the key",
         (WPARAM{1} << 32) | MAKEWPARAM(100, 0),
         0,
         false,
         {"item:Menu/Open/%ItemName%"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Null takes away the target that an earlier row set, as the watcher is the same for the
        // whole table.
        watcher->SetCmdTarget(c.withTarget ? &target : nullptr);
        host.Clear();
        SendMessageW(host, WM_COMMAND, c.wParam, c.lParam);
        EXPECT_EQ(log.Take(), c.expected) << "sent at once on the item's own thread";
        EXPECT_EQ(host.Of(WM_COMMAND).size(), c.windowSeesIt ? 1u : 0u);
    }
    host.Clear();
    // The wParam is a watched one, so only the message number can keep this from becoming a
    // command.
    SendMessageW(host, WM_USER, MAKEWPARAM(100, 0), 0);
    EXPECT_EQ(log.Take(), Log{}) << "only WM_COMMAND";
}

TEST_F(WatchWMCommand, AnEmptiedTableSendsNothing)
{
    CZuCommand stored;
    ASSERT_TRUE(watcher->GetWatchCommand(MAKEWPARAM(200, 0), stored));
    EXPECT_EQ(stored.Command, u"New");
    // A row that gives no delay reads back as -1, which differs from a delay of 0.
    EXPECT_EQ(stored.GetPostDelay(), -1);
    watcher->ReleaseSetWatchTable();
    SendMessageW(host, WM_COMMAND, MAKEWPARAM(100, 0), 0);
    // A null table counts as an empty one, whatever the count beside it says. The log is read
    // after both sends, so a command from either would show.
    watcher->SetWatchFormatTable(nullptr, 3);
    SendMessageW(host, WM_COMMAND, MAKEWPARAM(100, 0), 0);
    EXPECT_EQ(log.Take(), Log{});
}

TEST_F(WatchWMCommand, AReactionThatDeletesTheItemEndsTheMessageSoundly)
{
    // The command's observer deletes the item, and with it the watcher,
    // inside the window's hook; the target set before is still asked.
    class CSelfDeleting : public CObservingItem {
    public:
        using CObservingItem::CObservingItem;
        void OnCommand(const CZuCommand& command) override
        {
            // Logging comes first, because after `delete this` neither the item nor its log
            // pointer may be used.
            CObservingItem::OnCommand(command);
            delete this;
        }
    };
    // The fixture's own watcher has to leave the host window, or it would answer the same messages
    // and add entries of its own.
    watcher->ReleaseHookWindow();
    auto* item = new CSelfDeleting(&log);
    ASSERT_TRUE(item->Create(&base));
    auto* watch = CZuAttachWatchWMCOMMAND::CreateModule(item);
    watch->SetWatchFormatTable(kRows, kRowCount);
    watch->SetCmdTarget(&target);
    ASSERT_TRUE(watch->SetHookWindow(host));
    // The target does not handle 200, so after the item and its watcher are gone the message still
    // has to go on to the window. Both `item` and `watch` dangle from here on.
    SendMessageW(host, WM_COMMAND, MAKEWPARAM(200, 0), 0);
    EXPECT_EQ(log.Take(), (Log{"item:Menu/New/", "target:200,0"}));
    SendMessageW(host, WM_COMMAND, MAKEWPARAM(200, 0), 0);
    EXPECT_EQ(log.Take(), Log{}) << "the watcher went with its item";
}

TEST(WatchWMCommandAcrossThreads, TheTargetIsAskedOnTheWindowsThreadTheCommandsComeOnTheItems)
{
    zutest::CManualClock clock;
    // The host window lives on a thread of its own, while the items window, the items and the
    // watcher belong to the test's thread.
    zutest::CLoopThread hostThread(CRect(0, 0, 200, 100));
    CSharedLog log;
    // A log apart from the item's, so that each lastThread belongs to one receiver.
    CSharedLog targetLog;
    {
        CItemsWnd wnd;
        ASSERT_TRUE(wnd.Create(hostThread.Handle(), CRect(0, 0, 200, 100)));
        CObservingItem base(&log);
        ASSERT_TRUE(base.Create(&wnd));
        CTarget target(&targetLog);
        auto* watcher = CZuAttachWatchWMCOMMAND::CreateModule(&base);
        watcher->SetWatchFormatTable(kRows, kRowCount);
        watcher->SetCmdTarget(&target);
        ASSERT_TRUE(watcher->SetHookWindow(hostThread.Handle()));

        // SendMessageW returns only when the host's thread has dealt with the message. The
        // target's entries can therefore be read at once, while the item's commands wait for this
        // thread's loop.
        SendMessageW(hostThread.Handle(), WM_COMMAND, MAKEWPARAM(100, 0), 0);
        SendMessageW(hostThread.Handle(), WM_COMMAND, MAKEWPARAM(200, 0), 0);
        EXPECT_EQ(targetLog.Take(), (Log{"target:100,0", "target:200,0"}));
        EXPECT_EQ(targetLog.lastThread, hostThread.ThreadId());
        EXPECT_EQ(log.Take(), Log{}) << "handed over, not sent there";
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(log.Take(), (Log{"item:Menu/Open/%ItemName%", "item:Menu/New/"})) << "in message order";
        EXPECT_EQ(log.lastThread, GetCurrentThreadId());

        // A send handed over for a module that has gone is dropped.
        SendMessageW(hostThread.Handle(), WM_COMMAND, MAKEWPARAM(100, 0), 0);
        // The command is queued by now but has not run. Deleting the watcher in between means that
        // the loop finds its module gone.
        base.DeleteAttachModule(watcher);
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(log.Take(), Log{});
    }
    // Runs what is still queued once the window and the item no longer exist.
    CThreadLoop::RunUntilIdle();
}

}  // namespace
