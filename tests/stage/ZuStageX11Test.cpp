// The stage in a real window under Xvfb: a click synthesised with XTest on
// an item reaches the host as the item's command, and the window on the
// screen shows the stage pixel for pixel as the headless display renders it.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/display/X11TestSupport.h"
#include "tests/stage/StageTestSupport.h"

#include <X11/extensions/XTest.h>

using namespace stagetest;
using namespace x11test;

namespace {

const char* const kPanel = R"(
    <BaseItem name="Main" classname="CZuItemPlain">
      <Item classname="CZuItemPlain" name="bar">
        <Rect>10,10,290,60</Rect>
        <Item classname="CZuItemPlain" name="play">
          <Rect>10,10,110,40</Rect>
          <Command name="Click" kind="Player" command="Play" paramA="%ItemName%"/>
        </Item>
      </Item>
      <Item classname="CZuItemPlain" name="card">
        <Rect>10,80,290,220</Rect>
      </Item>
    </BaseItem>)";

// A host window on the real clock with a stage of the panel skin in it.
struct CShownStage {
    Log commands;
    CCommandLog host{&commands, "host"};
    CTestStage stage;
    zutest::CHostWindow window{CRect(40, 30, 340, 260)};

    explicit CShownStage(const CString& skin)
    {
        stage.GetCommandObservable().AddObserver(&host);
        created = stage.Create(window, skin, CString(), false);
        CThreadLoop::RunUntilIdle();
    }
    ~CShownStage() { stage.Destroy(); }
    CShownStage(const CShownStage&) = delete;
    CShownStage& operator=(const CShownStage&) = delete;

    bool created = false;
};

class StageX11 : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (IsSkipped())
            return;
        skin = WriteFile(TestFolder() + "skin.xml", Skin(kPanel));
    }

    // A left click at a point of the window's client area.
    void ClickAt(HWND hwnd, POINT at)
    {
        ClientToScreen(hwnd, &at);
        XTestFakeMotionEvent(m_x, DefaultScreen(m_x), at.x, at.y, CurrentTime);
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XSync(m_x, False);
    }

    CString skin;
};

TEST_F(StageX11, AClickOnAnItemInTheWindowReachesTheHost)
{
    UseX11();
    CShownStage shown(skin);
    ASSERT_TRUE(shown.created);
    CItemsWnd* wnd = shown.stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    ASSERT_TRUE(WaitViewable(shown.window));
    ASSERT_TRUE(WaitViewable(wnd->GetSafeHwnd()));

    CItem* play = shown.stage.SearchItem(u"play", CString());
    ASSERT_NE(play, nullptr);
    ClickAt(wnd->GetSafeHwnd(), wnd->CalcScalePoint(play->GetRectBaseScale().CenterPoint(), 0));
    ASSERT_TRUE(Pump([&] { return !shown.commands.empty(); })) << "no command reached the host";
    EXPECT_EQ(shown.commands, (Log{"host:Player/Play/play"}));

    // A click beside every item sends nothing: once a later click on the
    // item has come through, the one before it has been handled.
    shown.commands.clear();
    ClickAt(wnd->GetSafeHwnd(), POINT{5, 5});
    ClickAt(wnd->GetSafeHwnd(), wnd->CalcScalePoint(play->GetRectBaseScale().CenterPoint(), 0));
    ASSERT_TRUE(Pump([&] { return !shown.commands.empty(); }));
    EXPECT_EQ(shown.commands, (Log{"host:Player/Play/play"}));
}

TEST_F(StageX11, TheWindowShowsTheStageAsTheHeadlessDisplayRendersIt)
{
    CWindowImage headless;
    {
        CShownStage shown(skin);
        ASSERT_TRUE(shown.created);
        ASSERT_TRUE(CHeadlessDisplay::Get()->GetWindowImage(shown.window, headless));
    }
    ASSERT_GT(headless.width, 0);
    ASSERT_NE(std::count(headless.pixels.begin(), headless.pixels.end(), headless.pixels[0]),
              static_cast<std::ptrdiff_t>(headless.pixels.size()))
        << "the items draw their frames";
    UseX11();
    CShownStage shown(skin);
    ASSERT_TRUE(shown.created);
    ASSERT_TRUE(WaitViewable(shown.window));
    int differing = -1;
    const bool same = Pump([&] { return (differing = CountDifferingPixels(m_x, XOf(shown.window), headless)) == 0; });
    EXPECT_TRUE(same) << differing << " pixels differ";
}

}  // namespace
