// The test kit itself where a fault would hide in every test that uses it:
// input reaching the right item at the right point, the host observer,
// the pixel reader, keys with held modifiers, and the clock scope.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "item/ZuItemPlain.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/WindowPos.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/Bgra.h"
#include "tests/support/ItemsHost.h"
#include "tests/support/StageScene.h"

namespace {

using zutest::Log;
using zutest::Take;

// Fills its rectangle with one colour; logs its keys and characters to
// s_log as "name:Key(vk)" and "name:Char(c)".
class CProbeItem : public CZuItemPlain {
public:
    // Static because the stage makes the items from the skin, and the test has no constructor call
    // to pass them through. While s_log is null nothing is recorded.
    static inline Log* s_log = nullptr;
    static inline COLORREF s_fill = RGB(0, 0, 0);
    // Takes the colour at construction, so a later change of s_fill reaches only items made after
    // it.
    CProbeItem() : m_fill(s_fill) { SetDefaultDrawEnable(false); }
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        CKDibTools::DrawBoxFill(dib, rect, m_fill, GetColorDepth_f(), clip);
    }
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        // Noted before the base class handles the key, so a key that moves the focus is logged by
        // the item that had it. A negative GetKeyState means the key is down.
        Note("Key(" + std::to_string(key) + (GetKeyState(VK_SHIFT) < 0 ? "+shift" : "") + ")");
        return CZuItemPlain::OnKeyDown(key, repeat, flags);
    }

private:
    void Note(const std::string& what)
    {
        if (s_log)
            s_log->push_back(zutest::U8(GetName()) + ":" + what);
    }
    COLORREF m_fill;
};

// Makes the skin's classname="CProbeItem" work; other class names go on to the stock factory.
class CProbeFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CProbeItem")
            return new CProbeItem;
        return CZuClassFactory::NewItem(className);
    }
};

class CProbeStage : public CZuStage {
protected:
    // The hook that puts the probe class within reach of the skin parser.
    CZuClassFactory* CreateClassFactory() override { return new CProbeFactory(this); }
};

// "a" and "b" side by side, sending the point of their clicks ("b" of its
// left button's every event too); "pad" fills itself red and is a tab stop, "next"
// is the tab stop after it.
const char* const kScene = R"(
    <BaseItem name="Main">
      <Item name="a">
        <Rect>10,10,60,40</Rect>
        <Command name="Click" kind="T" command="ClickA" paramA="%Point%"/>
      </Item>
      <Item name="b">
        <Rect>70,10,120,40</Rect>
        <Command name="Click" kind="T" command="ClickB" paramA="%Point%"/>
        <Command name="LButtonDown" kind="T" command="Down" paramA="%Point%"/>
        <Command name="LButtonUp" kind="T" command="Up" paramA="%Point%"/>
        <Command name="LButtonDblClk" kind="T" command="Double" paramA="%Point%"/>
      </Item>
      <Item classname="CProbeItem" name="pad">
        <Rect>10,100,110,150</Rect>
        <TabOrder>1</TabOrder>
      </Item>
      <Item classname="CProbeItem" name="next">
        <Rect>120,100,130,110</Rect>
        <TabOrder>2</TabOrder>
      </Item>
    </BaseItem>)";

struct StageScene : zutest::TStageTest<CProbeStage> {
    void SetUp() override
    {
        // Keys seen by the items and commands heard by the host go into one log, so a test can
        // compare their order. Both statics must be set before Load, which constructs the probe
        // items.
        CProbeItem::s_log = &scene.log;
        CProbeItem::s_fill = RGB(255, 0, 0);
        ASSERT_TRUE(scene.Load(kScene));
    }
    // TearDown runs before the fixture's members are destroyed, so no item can write to the log
    // through s_log once the scene is going away.
    void TearDown() override { CProbeItem::s_log = nullptr; }
};

TEST_F(StageScene, AClickReachesTheNamedItemAtItsPointAndTheHostHearsIt)
{
    // Item "a" is 50 by 30, so its middle is (25, 15). It sends a command for Click alone, while
    // "b" also sends Down and Up, both ahead of its Click.
    scene.Click("a");
    scene.Click("b", CPoint(3, 4));
    EXPECT_EQ(Take(scene.log), (Log{"host:T/ClickA/25,15", "host:T/Down/3,4", "host:T/Up/3,4", "host:T/ClickB/3,4"}));

    // Two clicks in one place are two clicks; a double click is one.
    scene.Click("b");
    scene.Click("b");
    // The comparison is exact, so a Double line from the second click would fail it.
    EXPECT_EQ(Take(scene.log), (Log{"host:T/Down/25,15", "host:T/Up/25,15", "host:T/ClickB/25,15", "host:T/Down/25,15",
                                    "host:T/Up/25,15", "host:T/ClickB/25,15"}));
    scene.DoubleClick("b");
    // Only the Double line is counted; what else the four button events send is left open.
    EXPECT_EQ(std::count(scene.log.begin(), scene.log.end(), "host:T/Double/25,15"), 1);
}

TEST_F(StageScene, TheHostStillHearsTheStageReloadedFromItsCopy)
{
    // SetUp loaded the skin without a compiled copy. Here it is loaded with one, so that the
    // Destroy inside Reload has a copy to write and the Create after it has one to read.
    stage.Destroy();
    ASSERT_TRUE(scene.Load(kScene, true));
    ASSERT_TRUE(scene.Reload()) << "read from the copy";
    // The command arrives only if the observer was registered again after the stage was recreated.
    scene.Click("a");
    EXPECT_EQ(scene.log, (Log{"host:T/ClickA/25,15"}));
}

TEST_F(StageScene, ADragPressesAtOnePointAndReleasesAtTheOtherOutsideTheItem)
{
    // The release is at (50, 55) in the window, left of "b" and below both buttons. It still goes
    // to "b", and no ClickB follows because the button came up outside the item.
    scene.Drag("b", CPoint(5, 5), CPoint(-20, 45));
    EXPECT_EQ(scene.log, (Log{"host:T/Down/5,5", "host:T/Up/-20,45"})) << "the press captures the mouse";
}

TEST_F(StageScene, AMissingItemFailsTheTest)
{
    // The macro catches the failure and demands exactly one with this text, so a helper that
    // reported the missing item twice would fail here.
    EXPECT_NONFATAL_FAILURE(scene.Click("nobody"), "no item \"nobody\"");
    EXPECT_NONFATAL_FAILURE(scene.Pixel("nobody", CPoint()), "no item \"nobody\"");
}

TEST_F(StageScene, ThePixelReaderReadsTheItemsOwnCoordinates)
{
    EXPECT_EQ(scene.Pixel("pad", CPoint(0, 0)), zutest::Bgra(255, 0, 0));
    // "pad" is 100 by 50, so (99, 49) is its last pixel and x = 100 the first column beside it.
    // That column is at 110 in the window, clear of "next", which is red too but starts at 120.
    EXPECT_EQ(scene.Pixel("pad", CPoint(99, 49)), zutest::Bgra(255, 0, 0));
    EXPECT_NE(scene.Pixel("pad", CPoint(100, 20)), zutest::Bgra(255, 0, 0)) << "beside the item";
    EXPECT_NE(scene.Pixel("pad", CPoint(-1, 0)), zutest::Bgra(255, 0, 0));
}

TEST_F(StageScene, KeysGoToTheFocusItemWithTheHeldKeys)
{
    // No item has the focus yet, so this Tab moves it to "pad" and logs nothing. Shift+Tab later
    // goes back from "pad", the first tab stop, and wraps round to "next".
    scene.PressKey(VK_TAB);
    scene.PressKey('A');
    scene.PressKey(VK_TAB, {VK_SHIFT});
    scene.PressKey('B', {VK_SHIFT});
    // The codes are 65 and 66 for A and B, 16 for Shift and 9 for Tab. Shift's own press is logged
    // with "+shift" because the key state has already changed when the item sees it.
    EXPECT_EQ(scene.log, (Log{"pad:Key(65)", "pad:Key(16+shift)", "pad:Key(9+shift)", "next:Key(16+shift)",
                              "next:Key(66+shift)"}));
    // Key state outlives the call, so a Shift left down would leak into later tests.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "released again";
}

TEST(ManualClock, TheScopeStopsTimeAndGivesBackTheModeItFound)
{
    // Sets a known mode first, so the last check tests what the outer scope restored and not what
    // an earlier test left.
    CClock::UseReal();
    {
        zutest::CManualClock clock;
        const LONGLONG now = CClock::Now();
        EXPECT_EQ(CClock::Now(), now);
        {
            // Finds the clock manual already, so its destructor leaves it so instead of turning on
            // the real one.
            zutest::CManualClock inner;
        }
        EXPECT_TRUE(CClock::IsManual()) << "an inner scope gives back the manual clock";
        clock.Advance(25);
        // Equality can be exact because nothing but Advance moves the manual clock between the two
        // readings.
        EXPECT_EQ(CClock::Now(), now + 25);
    }
    EXPECT_FALSE(CClock::IsManual());
}

TEST(HostedItemsWnd, TheItemsWindowFillsTheHost)
{
    zutest::CHostedItemsWnd host(120, 80);
    CRect client;
    GetClientRect(host.wnd.GetSafeHwnd(), &client);
    EXPECT_EQ(client, CRect(0, 0, 120, 80));
    // The client size alone would not show that the window is a child of this host.
    EXPECT_EQ(GetParent(host.wnd.GetSafeHwnd()), host.host);
    // No clock scope is made in this test; the hosted window has to bring the manual clock itself.
    EXPECT_TRUE(CClock::IsManual());
}

}  // namespace
