// The developer tool: its menu button, the menu's entries and check mark,
// the outlines of the item under the mouse, and the list-view benchmark
// (outermost list views only, its report in a message box).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/ZuItemDevTool.h"
#include "list/ZuItemListView.h"
#include "platform/display/Headless.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/Bgra.h"

namespace {

// "Main" holds the tool "tool" over the whole window, a list view "list"
// of 20-pixel rows, 100 high, and a nested item chain "a" > "b".
struct DevTool : zutest::StageTest {
    // Both choosers go in before the scene loads, and both capture this fixture, so TearDown has
    // to take them out again.
    void SetUp() override
    {
        // Records the entries of each menu shown, then takes its choice from the front of answers.
        // A command that opens a second menu therefore uses up two answers, in the order they were
        // queued.
        CHeadlessDisplay::Get()->SetMenuChooser([this](const CTrackMenuRequest& request) -> std::optional<UINT_PTR> {
            menus.push_back(request.entries);
            // With nothing queued the menu is answered with 0, the value a popup menu gives when
            // it closes without a choice; front() on an empty vector would be undefined.
            if (answers.empty())
                return 0;
            const UINT_PTR answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        // Keeps the text as UTF-8, so tests can compare it with plain literals, and answers at
        // once with IDOK.
        CHeadlessDisplay::Get()->SetMessageBoxChooser([this](const CMessageBoxRequest& request) -> std::optional<int> {
            boxes.push_back(CString(request.text.c_str()).ToUtf8());
            return IDOK;
        });
        ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>)"
                               R"(<Item name="list" classname="CZuItemListView"><Rect>100,100,300,200</Rect>)"
                               R"(<ColumnData name="A" width="100"/><ListElementSize>0,20</ListElementSize></Item>)"
                               R"(<Item name="a"><Rect>10,100,90,200</Rect><Item name="b"><Rect>10,10,50,50</Rect>)"
                               R"(</Item></Item>)"
                               R"(<Item name="tool" classname="CZuItemDevTool"><Rect>0,0,320,240</Rect></Item>)"
                               R"(</BaseItem>)"));
        tool = scene.Find<CZuItemDevTool>("tool");
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override
    {
        // The headless display is reached through a global Get() and outlives this fixture. A
        // chooser left installed would call into a destroyed object in the next test that opens a
        // menu.
        CHeadlessDisplay::Get()->SetMenuChooser(nullptr);
        CHeadlessDisplay::Get()->SetMessageBoxChooser(nullptr);
    }
    // Queue answers before calling this: the menu chooser reads them while the click is being
    // handled.
    void ClickMenuButton() { scene.Click("DevToolMenuButton"); }

    CZuItemDevTool* tool = nullptr;
    // One element per menu in order of appearance, so menus[1] is the second menu, whether it came
    // from a second click or from a choice in the first.
    std::vector<std::vector<CMenuEntry>> menus;
    std::vector<UINT_PTR> answers;
    std::vector<std::string> boxes;
};

TEST_F(DevTool, TheMenuButtonSitsInTheCornerAndTheToolTakesNoMouse)
{
    CZuItemDevTool::CMenuButton* button = tool->GetMenuButton();
    ASSERT_TRUE(button->IsCreated());
    EXPECT_EQ(button->GetParent(), tool);
    EXPECT_EQ(button->GetName(), u"DevToolMenuButton");
    EXPECT_EQ(button->GetRect(), CRect(5, 5, 15, 15));
    EXPECT_TRUE(button->ExistClassName(u"CZuItemButton"));
    EXPECT_TRUE(button->ExistClassName(u"CZuItemDevTool::CMenuButton"));
    // The tool covers the whole window as the last child of "Main", so it must leave the mouse to
    // the items beneath it, while its own button still has to be clickable.
    EXPECT_EQ(tool->GetAcceptMouse(), CItem::ACCEPTMOUSE_OWNOFF);
}

TEST_F(DevTool, ShowItemInfoIsCheckedExactlyWhileTheOutlinesAreOn)
{
    answers = {CZuItemDevTool::MENU_SHOWITEMINFO};
    ClickMenuButton();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].size(), 2u);
    EXPECT_EQ(menus[0][0].text, u"ShowItemInfo");
    // The entries are recorded before the choice takes effect, so the first menu shows no check
    // mark although the module exists once the click returns.
    EXPECT_FALSE(menus[0][0].flags & MF_CHECKED);
    EXPECT_EQ(menus[0][1].text, u"Benchmark ListViewScroll");
    EXPECT_NE(CZuItemDevTool::CIIShowItemInfo::GetModule(tool), nullptr);
    answers = {CZuItemDevTool::MENU_SHOWITEMINFO};
    ClickMenuButton();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_TRUE(menus[1][0].flags & MF_CHECKED);
    // The same command acts as a switch: the module's presence is the "on" state, and the second
    // choice removes it.
    EXPECT_EQ(CZuItemDevTool::CIIShowItemInfo::GetModule(tool), nullptr);
}

TEST_F(DevTool, TheItemUnderTheMouseIsFramedInWhiteAndItsParentInItsColour)
{
    CZuItemDevTool::CIIShowItemInfo::CreateModule(tool);
    scene.Move("b", CPoint(20, 20));
    // "b" at (20, 110), depth 2: white; "a" at (10, 100), one place out:
    // 0x00FFFF (red and green); "Main" two out: 0xFF00FF.
    EXPECT_EQ(scene.Pixel("tool", CPoint(20, 149)), zutest::Bgra(255, 255, 255));
    // Right and bottom edges are exclusive. "b" spans y 110 to 150, so its bottom frame row is
    // 149; "a" ends at 200, giving row 199; "Main" is 320 wide, giving column 319.
    EXPECT_EQ(scene.Pixel("tool", CPoint(10, 199)), zutest::Bgra(255, 255, 0));
    EXPECT_EQ(scene.Pixel("tool", CPoint(319, 120)), zutest::Bgra(255, 0, 255));
}

TEST_F(DevTool, TheBenchmarkScrollsTheChosenOutermostListView)
{
    auto* list = scene.Find<CZuItemListView>("list");
    ASSERT_NE(list, nullptr);
    // 30 rows of 20 pixels make 600 pixels of content in a view 100 high, so there is something to
    // scroll.
    list->CreateElements(30, nullptr);
    // A list view inside the list's first row is not offered.
    auto* nested = new CZuItemListView;
    ASSERT_TRUE(nested->Create(list->GetElement(0)));
    EXPECT_EQ(tool->GetOutermostListViews(), (std::vector<CItemListViewBase*>{list}));
    // The first answer picks the benchmark in the tool's menu; the 1 picks the first entry of the
    // second menu, which lists the views on offer.
    answers = {CZuItemDevTool::MENU_BENCHLISTVIEWSCROLL, 1};
    ClickMenuButton();
    ASSERT_EQ(menus.size(), 2u);
    ASSERT_EQ(menus[1].size(), 1u);
    EXPECT_EQ(menus[1][0].text, u"CZuItemListView element=30");
    ASSERT_EQ(boxes.size(), 1u);
    // The zero times make the text fixed, which holds only as long as the clock the benchmark
    // reads stands still during the run.
    EXPECT_EQ(boxes[0], "CZuItemListView \"list\"\nTotalTime=0ms PageTime=0");
}

TEST_F(DevTool, ABenchmarkOfAViewWithNoHeightShowsNoPageAndStillReports)
{
    auto* list = scene.Find<CZuItemListView>("list");
    ASSERT_NE(list, nullptr);
    list->CreateElements(30, nullptr);
    // Top and bottom are both 100, so the view is 0 pixels high and has no page length to step by.
    // The call must still return 0 and put up its report.
    list->SetRect(100, 100, 300, 100);
    EXPECT_EQ(CZuItemDevTool::BenchListViewScroll(list), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "CZuItemListView \"list\"\nTotalTime=0ms PageTime=0");
}

}  // namespace
