// The title bar: its buttons' modes follow the owner window's activation
// and maximisation, its commands act on the owner, a double click does
// what the maximise button does, and the system menu opens where asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "command/ZuHookCommandSender.h"
#include "control/ZuItemTitleBar.h"
#include "platform/display/Headless.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/System.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "item/ZuAttachModeManager.h"
#include "tests/support/LoopThread.h"
#include "tests/support/StageScene.h"
#include "tests/support/TestTmp.h"

namespace {

// A bar 30 high with a maximise button (maximise, restore while
// maximised) and a close button; the settings of "AppClose" lack a mode
// and are ignored, those of "Ghost" name a button that is not there.
std::string Bar(const std::string& settings = "")
{
    // The given settings land between the bar's height and its buttons, so a test adds rows of its
    // own without rewriting the buttons. Kinds and commands are spelt in both cases ("TitleBar"
    // and "titlebar", "apprestore"); the clicks below work only because the bar compares them
    // without regard to case.
    return R"(
    <BaseItem name="Main"/>
    <BaseItem name="TitleBar" classname="CZuItemTitleBar">
      <TitleBarHeight>30</TitleBarHeight>
      )" + settings +
           R"(
      <Item classname="CZuItemButton" name="AppMaximize">
        <Rect>200,0,230,30</Rect>
        <Command name="Click" kind="TitleBar" command="AppMaximize"/>
        <ItemMode name="Maximized">
          <Command name="Click" kind="titlebar" command="apprestore"/>
        </ItemMode>
      </Item>
      <Item classname="CZuItemButton" name="AppClose">
        <Rect>240,0,270,30</Rect>
        <Command name="Click" kind="TitleBar" command="AppClose"/>
      </Item>
      <TitleBarButtonSettings name="AppClose" activenormal="A" activemaximized="B" inactivenormal="C"/>
      <TitleBarButtonSettings name="Ghost" activenormal="A" activemaximized="B" inactivenormal="C"
                              inactivemaximized="D"/>
    </BaseItem>)";
}

// Each test starts with a loaded bar, a host window that records its messages and a list of the
// points where menus opened. Load replaces the stage, so take bar, and any item pointer, afresh
// after it.
struct TitleBar : zutest::StageTest {
    void SetUp() override
    {
        // The host keeps its system commands: they are only recorded.
        scene.host.SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // The answer 0 keeps SC_CLOSE from the default handling, which would close the host in
            // the middle of a test.
            if (message == WM_SYSCOMMAND)
                return 0;
            return std::nullopt;
        });
        // Stands in for the user: it notes the point and answers 0, as a menu dismissed without a
        // choice does, so no command follows.
        CHeadlessDisplay::Get()->SetMenuChooser([this](const CTrackMenuRequest& request) -> std::optional<UINT_PTR> {
            menus.push_back(request.point);
            return 0;
        });
        ASSERT_TRUE(Load());
    }
    // The display outlives the fixture and the chooser holds this, so it must be taken out before
    // the fixture goes.
    void TearDown() override { CHeadlessDisplay::Get()->SetMenuChooser(nullptr); }
    // May be called again in a test to try other settings. The old stage goes first, and bar is
    // looked up even when the load fails, so it is not left pointing into the destroyed stage.
    // False means either that the skin did not load or that it has no bar.
    bool Load(const std::string& settings = "")
    {
        stage.Destroy();
        const bool loaded = scene.Load(Bar(settings));
        bar = scene.Find<CZuItemTitleBar>("TitleBar");
        return loaded && bar;
    }
    // Hands the command to the bar without a button, which is how minimise and the system menu are
    // tried, as the skin has no buttons for them. The loop runs until idle, so the caller can
    // check the outcome at once.
    void Send(const char* command, const char* parameter = "")
    {
        CZuCommand sent(u"TitleBar", CString::FromUtf8(command));
        sent.sPrm1 = CString::FromUtf8(parameter);
        CZuHookCommandSender::SendCommandOwn(bar, sent, nullptr);
        CThreadLoop::RunUntilIdle();
    }
    // Only adds bits to the present style, so a box added earlier in a test remains.
    void AddStyle(DWORD style)
    {
        SetWindowLongW(scene.host, GWL_STYLE, GetWindowLongW(scene.host, GWL_STYLE) | static_cast<LONG>(style));
    }
    std::vector<POINT> menus;  // where each system menu opened
    CZuItemTitleBar* bar = nullptr;
};

TEST_F(TitleBar, TheButtonsModesFollowTheOwnersActivationAndSize)
{
    struct Case {
        bool active, zoomed;
        const char* maximize;
        const char* close;
    };
    // The maximise button goes through four modes, one for each pair of states. The close button
    // follows activation alone; had its incomplete settings row been taken, the modes here would
    // be A, B and C.
    const Case cases[] = {
        {true, false, "Normal", "Normal"},
        {true, true, "Maximized", "Normal"},
        {false, false, "Inactive", "Inactive"},
        {false, true, "InactiveMaximized", "Inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.active ? "active" : "inactive") + (c.zoomed ? " maximized" : " normal"));
        // The size is set before the activation: the other way round, showing the window would
        // activate it again and the two inactive rows would measure an active window.
        ShowWindow(scene.host, c.zoomed ? SW_MAXIMIZE : SW_RESTORE);  // which activates it
        SetActiveWindow(c.active ? scene.host.Handle() : nullptr);
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(scene.Mode("AppMaximize"), c.maximize);
        EXPECT_EQ(scene.Mode("AppClose"), c.close) << "settings without every mode are ignored";
    }

    // The last case left the host maximised and inactive, so both states are put back before the
    // message is tried alone.
    ShowWindow(scene.host, SW_RESTORE);
    SetActiveWindow(scene.host);
    CThreadLoop::RunUntilIdle();
    ASSERT_EQ(scene.Mode("AppMaximize"), "Normal");
    // Only the message is sent, with no call to SetActiveWindow, so the bar has to take the new
    // state from WA_INACTIVE itself.
    SendMessageW(scene.host, WM_ACTIVATE, WA_INACTIVE, 0);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(scene.Mode("AppMaximize"), "Inactive") << "a deactivation gives the inactive modes";
    // The row stays in the bar's data although there is no button whose mode it could change.
    ASSERT_NE(bar->GetButtonData(u"Ghost"), nullptr) << "a row whose button is missing is skipped";
}

TEST_F(TitleBar, CommandsActOnTheOwnerOnlyAsItsStyleAllows)
{
    SetActiveWindow(scene.host);
    scene.Click("AppMaximize");
    EXPECT_FALSE(IsZoomed(scene.host)) << "no maximise box";
    AddStyle(WS_MAXIMIZEBOX);
    scene.Click("AppMaximize");
    EXPECT_TRUE(IsZoomed(scene.host));
    EXPECT_EQ(scene.Mode("AppMaximize"), "Maximized");
    scene.Click("AppMaximize");
    EXPECT_FALSE(IsZoomed(scene.host)) << "restored by the maximised mode's command";

    Send("AppMinimize");
    EXPECT_FALSE(IsIconic(scene.host)) << "no minimise box";
    AddStyle(WS_MINIMIZEBOX);
    // The lower-case spelling does the same as "AppMinimize"; this time the minimise box is there.
    Send("appminimize");
    EXPECT_TRUE(IsIconic(scene.host));
    Send("AppRestore");
    EXPECT_FALSE(IsIconic(scene.host));

    scene.Click("AppClose");
    // Exactly one system command is on record, so the maximise, minimise and restore steps above
    // changed the window without sending one; only the close goes that way.
    ASSERT_EQ(scene.host.Of(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(scene.host.Of(WM_SYSCOMMAND)[0].wParam, static_cast<WPARAM>(SC_CLOSE));
    // The same command name under another kind: the count has to stay at 1.
    CZuCommand other(u"Window", u"AppClose");
    CZuHookCommandSender::SendCommandOwn(bar, other, nullptr);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(scene.host.Of(WM_SYSCOMMAND).size(), 1u) << "only commands of kind TitleBar";
}

TEST_F(TitleBar, ADoubleClickDoesWhatTheMaximizeButtonDoesUnlessSwitchedOff)
{
    AddStyle(WS_MAXIMIZEBOX);
    SetActiveWindow(scene.host);
    scene.DoubleClick("TitleBar");
    EXPECT_TRUE(IsZoomed(scene.host));
    scene.DoubleClick("TitleBar");
    EXPECT_FALSE(IsZoomed(scene.host));

    ASSERT_TRUE(Load(R"(<TitleBarSettings dblclk="0" rbuttondown="x"/>)"));
    // With the box present, a window that stays unmaximised can only be the work of dblclk="0".
    AddStyle(WS_MAXIMIZEBOX);
    scene.DoubleClick("TitleBar");
    EXPECT_FALSE(IsZoomed(scene.host));
    EXPECT_FALSE(bar->IsDoubleClickEnabled());
    EXPECT_TRUE(bar->IsRightButtonEnabled()) << "an unreadable number changes nothing";
}

TEST_F(TitleBar, TheSystemMenuOpensAtThePointHeldInsideTheVirtualScreen)
{
    const CPoint origin = bar->GetRectScreenScale().TopLeft();
    // The virtual screen may begin left of 0 when several monitors are joined, so its edge is
    // asked for.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    Send("AppSystemMenu");
    Send("AppSystemMenu", "-5000,3");
    Send("AppSystemMenu", "7,x");
    scene.RightClick("TitleBar");
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(CPoint(menus[0]), origin + CPoint(0, 30)) << "the bar's bottom-left corner";
    // The x of -5000 from the bar's corner lies left of the virtual screen and is held at its
    // edge; the y of 3 fits and is kept.
    EXPECT_EQ(CPoint(menus[1]), CPoint(left, origin.y + 3));
    // The 7 is used, and the half that is no number counts as 0.
    EXPECT_EQ(CPoint(menus[2]), origin + CPoint(7, 0));
    EXPECT_EQ(CPoint(menus[3]), origin + bar->GetRectMyScale().CenterPoint());

    ASSERT_TRUE(Load(R"(<TitleBarSettings rbuttondown="0"/>)"));
    // Clears the four points from above, so that an empty list means the right click opened
    // nothing.
    menus.clear();
    scene.RightClick("TitleBar");
    EXPECT_TRUE(menus.empty());
}

TEST_F(TitleBar, TitleBarHeightSetsTheBandsHeight)
{
    CItemsFloatingWnd* floating = stage.GetItemsFloatingWnd();
    // One value in the skin reaches two places, the floating window's title bar height and the
    // item's own rectangle.
    EXPECT_EQ(floating->GetTitleBarHeight(), 30);
    EXPECT_EQ(bar->GetRect().Height(), 30);
}

// The owner window and the stage live on different threads. The owner's changes must cross over
// through this thread's loop, since items may be touched only here.
TEST(TitleBarAcrossThreads, TheOwnersMessagesChangeTheModesOnTheBarsThread)
{
    zutest::CManualClock clock;
    zutest::CLoopThread owner;  // the host's window, on a thread of its own
    const std::filesystem::path skin = std::filesystem::path(zutest::TmpDir()) / "titlebar-threads.xml";
    std::ofstream(skin, std::ios::binary) << zutest::Skin(Bar());
    {
        // The inner scope ends the stage while the owner's thread is still running.
        CZuStage stage;
        ASSERT_TRUE(stage.Create(owner.Handle(), CString::FromUtf8(skin.string()), CString(), false));
        CItem* maximize = stage.SearchItem(u"AppMaximize", CString(), CZuStage::ITEMSWNDKIND_TITLEBAR);
        ASSERT_NE(maximize, nullptr);
        // Notes which thread delivers messages to the button.
        struct CThreadHook : CModuleStatics<CThreadHook, CItemHookModule> {
            using CModuleStatics::CModuleStatics;
            void OnNotifyMessage(const CItemsMsg&) override { thread = GetCurrentThreadId(); }
            DWORD thread = 0;
        };
        auto* hook = new CThreadHook(maximize);
        owner.Run([] { SetActiveWindow(nullptr); });
        owner.Sync();
        // Sync waits for the owner's side and this runs the bar's side; both are needed before a
        // mode can be compared.
        CThreadLoop::RunUntilIdle();
        ASSERT_EQ(CZuAttachModeManager::GetMode(maximize), u"Inactive");

        owner.Run([&] {
            SetActiveWindow(owner.Handle());
            ShowWindow(owner.Handle(), SW_MAXIMIZE);
        });
        owner.Sync();
        EXPECT_EQ(CZuAttachModeManager::GetMode(maximize), u"Inactive") << "handed over, not run there";
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(CZuAttachModeManager::GetMode(maximize), u"Maximized");
        EXPECT_EQ(hook->thread, GetCurrentThreadId());
        // The stage goes explicitly, and the loop then runs once more to clear what the teardown
        // queued.
        stage.Destroy();
    }
    CThreadLoop::RunUntilIdle();
}

}  // namespace
