// The activation and maximisation watchers: the owner window's state
// becomes the item's mode, on the item's thread.
#include <gtest/gtest.h>

#include "item/ZuAttachActivateApp.h"
#include "item/ZuAttachMaximizedApp.h"
#include "item/ZuAttachModeManager.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/ItemModule.h"
#include "tests/support/ItemsHost.h"
#include "tests/support/LoopThread.h"

namespace {

struct Watchers : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(base.Create(&host.wnd));
        ASSERT_TRUE(item.Create(&base));
    }
    // Queued work runs here, while the items it may concern are still members of the living
    // fixture.
    void TearDown() override { CThreadLoop::RunUntilIdle(); }
    CString Mode() const { return CZuAttachModeManager::GetMode(&item); }

    zutest::CHostedItemsWnd host;
    CItem base;
    CItem item;
};

TEST_F(Watchers, ActivationSetsTheModeAtOnceAndFollowsTheWindow)
{
    // The first mode depends on the host being the active window, so this is checked before the
    // watcher is made.
    ASSERT_EQ(GetActiveWindow(), host.host);
    CZuAttachActivateApp* watcher = CZuAttachActivateApp::CreateModule(&item);
    EXPECT_EQ(Mode(), u"Active");
    EXPECT_TRUE(CZuAttachActivateApp::IsActive(&item));

    zutest::CHostWindow other(CRect(300, 0, 350, 50));  // shown, so it takes the activation
    EXPECT_EQ(Mode(), u"Inactive");
    SetActiveWindow(host.host);
    EXPECT_EQ(Mode(), u"Active");

    // A new name for the present state waits for the next message.
    watcher->SetItemMode(CZuAttachActivateApp::MODE_ACTIVE, u"Lit");
    EXPECT_EQ(watcher->GetItemMode(CZuAttachActivateApp::MODE_ACTIVE), u"Lit");
    EXPECT_EQ(Mode(), u"Active");
    // Disabling and enabling the host supply the messages that the new name waits for. The way
    // back to the active state then shows "Lit", not "Active".
    EnableWindow(host.host, FALSE);
    EXPECT_EQ(Mode(), u"Inactive");
    EXPECT_FALSE(CZuAttachActivateApp::IsActive(&item));
    EnableWindow(host.host, TRUE);
    EXPECT_EQ(Mode(), u"Lit");

    // WM_ACTIVATE with wParam 0 is inactive whatever the window's state.
    SendMessageW(host.host, WM_ACTIVATE, 0, 0);
    EXPECT_EQ(Mode(), u"Inactive");
    // The value 2 has no name of its own and must give an empty string.
    EXPECT_EQ(watcher->GetItemMode(static_cast<CZuAttachActivateApp::enumMODE>(2)), u"");
}

TEST_F(Watchers, MaximisationWaitsForASizeOrARenameOfThePresentState)
{
    CZuAttachMaximizedApp* watcher = CZuAttachMaximizedApp::CreateModule(&item);
    // Unlike the activation watcher, this one sets no mode when it is made, so the item does not
    // even have a mode manager until the first size message.
    EXPECT_EQ(CZuAttachModeManager::GetModule(&item), nullptr) << "the mode is not touched yet";
    ShowWindow(host.host, SW_MAXIMIZE);
    EXPECT_TRUE(CZuAttachMaximizedApp::IsMaximized(&item));
    EXPECT_EQ(Mode(), u"Maximized");

    watcher->SetItemMode(CZuAttachMaximizedApp::MODE_NORMAL, u"Small");
    EXPECT_EQ(Mode(), u"Maximized") << "not the present state";
    // The window is maximised, so renaming that state changes the mode without a message. The name
    // given to the normal state two lines up shows only after the restore below.
    watcher->SetItemMode(CZuAttachMaximizedApp::MODE_MAXIMIZED, u"Big");
    EXPECT_EQ(Mode(), u"Big") << "the present state: at once";

    ShowWindow(host.host, SW_RESTORE);
    EXPECT_FALSE(CZuAttachMaximizedApp::IsMaximized(&item));
    EXPECT_EQ(Mode(), u"Small");
}

TEST_F(Watchers, AnItemWithoutAnOwnerWindowIsInactiveAndNormal)
{
    // This items window is not created, so it has no owner window whose state could be read.
    CItemsWnd windowless;
    CItem lone;
    ASSERT_TRUE(lone.Create(&windowless));
    CZuAttachActivateApp::CreateModule(&lone);
    EXPECT_EQ(CZuAttachModeManager::GetMode(&lone), u"Inactive");
    // The explicit call is needed: creating this watcher leaves the mode alone, and with no window
    // there is no size message to set it.
    CZuAttachMaximizedApp::CreateModule(&lone)->UpdateItemMode();
    EXPECT_EQ(CZuAttachModeManager::GetMode(&lone), u"Normal");
    EXPECT_FALSE(CZuAttachMaximizedApp::IsMaximized(&lone));
}

TEST(WatchersAcrossThreads, TheHostsMessagesChangeTheModeOnTheItemsThread)
{
    zutest::CManualClock clock;
    zutest::CLoopThread hostThread(CRect(0, 0, 200, 100));
    {
        CItemsWnd wnd;
        ASSERT_TRUE(wnd.Create(hostThread.Handle(), CRect(0, 0, 200, 100)));
        CItem base;
        ASSERT_TRUE(base.Create(&wnd));
        struct CThreadHook : CModuleStatics<CThreadHook, CItemHookModule> {
            using CModuleStatics::CModuleStatics;
            // The thread starts as 0, which is no valid thread id, so a hook that is not notified
            // at all fails the comparison too.
            void OnNotifyMessage(const CItemsMsg&) override { thread = GetCurrentThreadId(); }
            DWORD thread = 0;
        };
        auto* hook = new CThreadHook(&base);
        auto* watcher = CZuAttachMaximizedApp::CreateModule(&base);
        ASSERT_EQ(watcher->GetHookWindow(), hostThread.Handle());

        ShowWindow(hostThread.Handle(), SW_MAXIMIZE);  // runs on the host's thread
        // Waiting for the host's thread makes the next check count. Without it the mode could be
        // missing just because the messages had not been handled yet.
        hostThread.Sync();
        EXPECT_EQ(CZuAttachModeManager::GetModule(&base), nullptr) << "handed over, not run there";
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(CZuAttachModeManager::GetMode(&base), u"Maximized");
        EXPECT_EQ(hook->thread, GetCurrentThreadId());

        // Work handed over for a module that has gone does nothing.
        ShowWindow(hostThread.Handle(), SW_RESTORE);
        hostThread.Sync();
        // The restore is already queued for this thread when the watcher goes. The mode has to
        // stay "Maximized" although the window is back to normal.
        base.DeleteAttachModule(watcher);
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(CZuAttachModeManager::GetMode(&base), u"Maximized");
    }
    CThreadLoop::RunUntilIdle();
}

}  // namespace
