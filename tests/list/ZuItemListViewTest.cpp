// The skin-configured list view on a headless stage: its elements, rows
// with items only in view, the element template, view-mode nodes, the
// automatic column width and the compiled copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "item/ZuAttachModeManager.h"
#include "list/ZuItemListView.h"
#include "list/ZuItemListViewElement.h"
#include "platform/wigo/ItemColumnHeader.h"
#include "platform/winapi/MessageLoop.h"
#include "tests/support/StageScene.h"

namespace {

// A list "list" at (0, 0, 200, 100) with column "A" (100 wide) and rows 20
// high, five in view; `extra` goes inside it.
std::string ListSkin(const std::string& extra = "")
{
    // The extra elements come after the list's own, so they can replace them: a second
    // ListElementSize of 30,40 wins over 0,20.
    return R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>
      <Item name="list" classname="CZuItemListView"><Rect>0,0,200,100</Rect>
        <ColumnData name="A" width="100"/>
        <ListElementSize>0,20</ListElementSize><ColumnHeight>0</ColumnHeight>)" +
           extra + R"(</Item></BaseItem>)";
}

struct ListView : zutest::StageTest {
    // Loads the skin, runs the waiting work and returns the list, or null when the skin does not
    // load; callers have to check for that.
    CZuItemListView* Load(const std::string& extra = "")
    {
        if (!scene.Load(ListSkin(extra)))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        return scene.Find<CZuItemListView>("list");
    }
    // Collects the rows that have an item at the moment. GetElementIfExists does not make a
    // missing one, so looking leaves the list as it is.
    static std::vector<int> ItemRows(const CZuItemListView& list)
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetElementCount(); ++i)
            if (list.GetElementIfExists(i))
                rows.push_back(i);
        return rows;
    }
    static std::string ModeOf(const CItem* item) { return CZuAttachModeManager::GetMode(item).ToUtf8(); }
};

TEST_F(ListView, ElementsOfTheSkinSetTheList)
{
    struct Case {
        const char* xml;
        int viewMode;
        CSize reportSize, iconSize;
        bool iconHeader;
    };
    // The report size is the one ListSkin sets. The icon size is what the list has when no element
    // sets it.
    const CSize report(0, 20), icon(64, 64);
    // View names are matched without regard to case, as "iconview" shows, and an unknown one such
    // as "Sideways" or "Tiles" changes nothing. A ListElementSize without a mode sets the report
    // size.
    const Case cases[] = {
        {"<ListViewMode>iconview</ListViewMode>", 1, report, icon, false},
        {"<ListViewMode>Sideways</ListViewMode>", 0, report, icon, false},
        {"<ListElementSize>30,40</ListElementSize>", 0, CSize(30, 40), icon, false},
        {R"(<ListElementSize mode="IconView" margin="2,3">50,60</ListElementSize>)", 0, report, CSize(50, 60), false},
        {R"(<ListElementSize mode="Tiles">50,60</ListElementSize>)", 0, report, icon, false},
        {R"(<ListViewLayout mode="IconView" columnheadervisible="1"/>)", 0, report, icon, true},
        {R"(<ListViewLayout mode="Tiles" columnheadervisible="1"/>)", 0, report, icon, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // Each case gets its own stage, and this scene hides the fixture's one inside the loop.
        CZuStage own;
        zutest::CStageScene scene(own);
        ASSERT_TRUE(scene.Load(ListSkin(c.xml)));
        auto* list = scene.Find<CZuItemListView>("list");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetViewMode(), c.viewMode);
        EXPECT_EQ(list->GetElementRectSize(0), c.reportSize);
        EXPECT_EQ(list->GetElementRectSize(1), c.iconSize);
        EXPECT_EQ(list->GetLayout(1).m_bColumnHeaderVisible, c.iconHeader);
    }
    // The margin has no column in the table, so the same element is loaded once more to check it.
    CZuItemListView* list = Load(R"(<ListElementSize mode="IconView" margin="2,3">50,60</ListElementSize>)");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetElementRectMargin(1), CSize(2, 3));
}

TEST_F(ListView, ColumnDataAddsColumnsWithTheirDefaultsAndEditability)
{
    CZuItemListView* list = Load(R"(<ColumnData width="40"/>
        <ColumnData name="B" width="50" offset="3,1,2,0" inlineedittable="1" IconViewRect="1,2,30,40"/>
        <ColumnData name="C" visible="0"/>)");
    ASSERT_NE(list, nullptr);
    CStringArray order;
    list->GetColumnOrder(order);
    // The hidden column C still has its place in the order beside A and B.
    ASSERT_EQ(order.GetSize(), 3) << "a ColumnData without name adds nothing";
    EXPECT_EQ(list->GetColumnWidth(u"B"), 50);
    EXPECT_EQ(list->GetInlineEditableColumnList(), (std::set<CString>{u"B"}));
    CZuHookListViewElementDraw::CTextSetting setting;
    // The offset of a ColumnData ends up as the text blank in the defaults that are attached to
    // the list.
    ASSERT_TRUE(CZuHookListViewElementDraw::CZuAttachListViewElementDrawDefault::GetModule(list)->GetTextSetting(
        u"B", setting));
    EXPECT_TRUE(setting.m_bBlank);
    EXPECT_EQ(setting.m_blank, CRect(3, 1, 2, 0));
    CItemListViewColumnInfo info;
    ASSERT_TRUE(list->GetColumnInfo(u"B", CItemListView::VIEWMODE_REPORTVIEW, info));
    // Starts where A ends, at 100, and is 50 wide; the height of 20 comes from the element size.
    EXPECT_EQ(info.m_rect, CRect(100, 0, 150, 20));
    ASSERT_TRUE(list->GetColumnInfo(u"B", CItemListView::VIEWMODE_ICONVIEW, info));
    // In the icon view the cell sits exactly where IconViewRect puts it, whatever the widths of
    // the columns.
    EXPECT_EQ(info.m_rect, CRect(1, 2, 30, 40));
    EXPECT_FALSE(list->GetColumnInfo(u"C", CItemListView::VIEWMODE_REPORTVIEW, info)) << "hidden";
}

// Texts and selection belong to the list and not to the row items, so they must outlast an item
// that is dropped when its row leaves the view.
TEST_F(ListView, ABigListFilledByRowsKeepsItemsOnlyForTheRowsInView)
{
    CZuItemListView* list = Load(R"(<SelectMode>MultiSelect</SelectMode>)");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->CreateElements(100000, nullptr), 100000);
    for (int i = 0; i < 100000; ++i)
        list->SetElementText(i, u"A", CString::FromUtf8("row " + std::to_string(i)));
    list->SetElementSelect(2, true);
    CThreadLoop::RunUntilIdle();
    // The list is 100 high and the rows 20, so five fit.
    EXPECT_EQ(ItemRows(*list), (std::vector<int>{0, 1, 2, 3, 4}));
    // At 20 pixels a row this puts row 50000 at the top; the items of the first rows go.
    list->SetViewPosition(CPoint(0, 50000 * 20));
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(ItemRows(*list), (std::vector<int>{50000, 50001, 50002, 50003, 50004}));
    list->SetViewPosition(CPoint(0, 0));
    CThreadLoop::RunUntilIdle();
    auto* row2 = dynamic_cast<CZuItemListViewElement*>(list->GetElementIfExists(2));
    ASSERT_NE(row2, nullptr) << "made again as it comes back";
    CString text;
    // The text may sit in the new item or still in the list; the list is asked only if the item
    // has none.
    EXPECT_TRUE(row2->GetText(u"A", text) || list->GetElementText(2, u"A", text));
    EXPECT_EQ(text, u"row 2");
    EXPECT_TRUE(row2->IsSelected());
    EXPECT_EQ(row2->GetElementIndex(), 2);
    EXPECT_EQ(row2->GetItemListView(), list);
}

TEST_F(ListView, ReorderedRowsTakeTheirCellsAlsoWithoutItems)
{
    CZuItemListView* list = Load();
    ASSERT_NE(list, nullptr);
    // Set before the rows are created, so that they start without items.
    list->SetVirtualRows(true);
    list->CreateElements(1000, nullptr);
    // The rows in between stay without a text, which is why one expected text below is empty.
    for (int i : {0, 1, 2, 998, 999})
        list->SetElementText(i, u"A", CString::FromUtf8("row " + std::to_string(i)));
    CThreadLoop::RunUntilIdle();
    CUIntArray moved;
    moved.Add(999);  // out of view, no item
    moved.Add(1);
    // Takes rows 999 and 1 out and puts them in at 0 in the order given: 999, 1, 0, 2, 3 and so
    // on.
    ASSERT_TRUE(list->ReplaceOrder(0, moved));
    CThreadLoop::RunUntilIdle();
    // Rows between the two moved ones go down by one: the old 997, which has no text, is now 998,
    // and the old 998 is 999.
    const std::vector<std::pair<int, std::string>> expected = {{0, "row 999"}, {1, "row 1"}, {2, "row 0"},
                                                               {3, "row 2"},   {998, ""},    {999, "row 998"}};
    for (const auto& [row, text] : expected) {
        CString got;
        list->GetElementText(row, u"A", got);
        EXPECT_EQ(got.ToUtf8(), text) << row;
    }
    CString shown;
    auto* first = dynamic_cast<CZuItemListViewElement*>(list->GetElementIfExists(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetText(u"A", shown));
    EXPECT_EQ(shown, u"row 999") << "the row's item shows the moved cells";
}

TEST_F(ListView, TheTemplateReachesEveryItemMadeWhileScrollingAndModesFollowTheRow)
{
    CZuItemListView* list = Load(R"(<ListViewElement><GroupElementModeChange/></ListViewElement>)");
    ASSERT_NE(list, nullptr);
    list->CreateElements(100, nullptr);
    // Row 60 is far below the view and has no item yet, so the selection can only be kept by the
    // list.
    list->SetElementSelect(60, true);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(ModeOf(list->GetElementIfExists(0)), "Normal");
    // Puts row 58 at the top, so rows 58 to 62 get items. Each has to receive the template and
    // then the mode that fits its row.
    list->SetViewPosition(CPoint(0, 58 * 20));
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(ModeOf(list->GetElementIfExists(60)), "Selected") << "the row's selection, in a new item";
    EXPECT_EQ(ModeOf(list->GetElementIfExists(61)), "Normal");
}

TEST_F(ListView, ATemplateWithoutChildrenIsForgotten)
{
    CZuItemListView* list = Load(R"(<ListViewElement/>)");
    ASSERT_NE(list, nullptr);
    list->CreateElements(3, nullptr);
    CThreadLoop::RunUntilIdle();
    // With a loaded template the mode here would be "Normal", as in the test above.
    EXPECT_EQ(ModeOf(list->GetElementIfExists(0)), "") << "nothing loaded into it";
}

TEST_F(ListView, AViewModeNodeThatChangesTheViewModeLoadsOnce)
{
    // The two nodes each switch to the other's view. If a node could load while another is
    // loading, they would call each other without end.
    CZuItemListView* list = Load(R"(
        <KeepNodeData name="IconView"><ListViewMode>ReportView</ListViewMode>
          <ColumnHeight>31</ColumnHeight></KeepNodeData>
        <KeepNodeData name="ReportView"><ListViewMode>IconView</ListViewMode></KeepNodeData>)");
    ASSERT_NE(list, nullptr);
    // At the load's end the report node switched to the icon view; the
    // guard kept the icon node from loading inside that load.
    EXPECT_EQ(list->GetViewMode(), CItemListView::VIEWMODE_ICONVIEW);
    // Still the 0 of ListSkin; 31 would mean that the icon node had been loaded.
    EXPECT_EQ(list->GetColumnHeight(), 0);
    // Loads the report node again, which goes straight back to the icon view; the height shows
    // that the icon node is still held off.
    list->SetViewMode(CItemListView::VIEWMODE_REPORTVIEW);
    EXPECT_EQ(list->GetViewMode(), CItemListView::VIEWMODE_ICONVIEW) << "the report node switched back, once";
    EXPECT_EQ(list->GetColumnHeight(), 0);
}

TEST_F(ListView, TheAutomaticWidthMeasuresTheStoredTexts)
{
    CZuItemListView* list = Load();
    ASSERT_NE(list, nullptr);
    list->CreateElements(1000, nullptr);
    // Row 900 is far out of view and the loop has not run, so the width can only come from the
    // text kept in the list.
    list->SetElementText(900, u"A", u"a long text that is wider than one hundred pixels");
    list->AutoSizeColumn(u"A");
    EXPECT_GT(list->GetColumnWidth(u"A"), 100);
    EXPECT_EQ(list->GetElementItemCount(), 0) << "measured without items";
    list->AddColumn(u"E", 70);
    // Stores an empty text, which has no width to offer, so the 70 of AddColumn stays.
    list->SetElementText(5, u"E", u"");
    list->AutoSizeColumn(u"E");
    EXPECT_EQ(list->GetColumnWidth(u"E"), 70) << "empty cells keep the width";
}

TEST_F(ListView, ASkinWithKeptNodesGetsACompiledCopyThatBehavesTheSame)
{
    // All of these are nodes that the list keeps for later. The checks use the row template and
    // the icon view node; the others are there for the copy to carry.
    const std::string extra = R"(
        <ListViewElement><GroupElementModeChange/></ListViewElement>
        <ListViewTextEdit><TextDrawBlank>1,0,1,0</TextDrawBlank></ListViewTextEdit>
        <DynamicColumnElement name="A"><Visible>1</Visible></DynamicColumnElement>
        <ListViewReferElement no="7"><Visible>1</Visible></ListViewReferElement>
        <KeepNodeData name="IconView"><ColumnHeight>25</ColumnHeight></KeepNodeData>)";
    ASSERT_TRUE(scene.Load(ListSkin(extra), true));
    // From here on the checks use the reloaded list. Its kept nodes must still work when they are
    // needed: the template as rows are made, the icon node as the view changes.
    ASSERT_TRUE(scene.Reload()) << zutest::U8(stage.GetCompiledCopyError().ToString());
    CThreadLoop::RunUntilIdle();
    auto* list = scene.Find<CZuItemListView>("list");
    ASSERT_NE(list, nullptr);
    list->CreateElements(3, nullptr);
    list->SetElementSelect(1, true);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(ModeOf(list->GetElementIfExists(1)), "Selected");
    list->SetViewMode(CItemListView::VIEWMODE_ICONVIEW);
    // ListSkin sets 0, so 25 can only come from the node kept for the icon view.
    EXPECT_EQ(list->GetColumnHeight(), 25);
}

TEST_F(ListView, AClickOnTheStageSelectsTheRowUnderIt)
{
    CZuItemListView* list = Load();
    ASSERT_NE(list, nullptr);
    list->CreateElements(10, nullptr);
    CThreadLoop::RunUntilIdle();
    // The point is relative to the list, where y 45 is inside row 2 (40 to 60). The click moves
    // the cursor along with the selection.
    scene.Click("list", CPoint(10, 45));
    EXPECT_TRUE(list->IsElementSelected(2));
    EXPECT_EQ(list->GetCursorElement(), 2);
}

TEST_F(ListView, TheHeaderHoldsTheColumnsAndTheRowsFollowItsChanges)
{
    // Writes its own skin because ListSkin sets the column height to 0; here the header is 20
    // high.
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>
      <Item name="list" classname="CZuItemListView"><Rect>0,0,200,100</Rect>
        <ColumnHeight>20</ColumnHeight>
        <ColumnData name="A" width="80" title="First"/><ColumnData name="B" width="60"/>
        <ListElementSize>0,20</ListElementSize></Item></BaseItem>)"));
    CThreadLoop::RunUntilIdle();
    auto* list = scene.Find<CZuItemListView>("list");
    ASSERT_NE(list, nullptr);
    CItemColumnHeader* header = list->GetItemColumnHeader();
    ASSERT_NE(header, nullptr);
    // The header spans the whole list, not just the 140 pixels of its two columns.
    EXPECT_EQ(header->GetRect(), CRect(0, 0, 200, 20));
    CStringArray names;
    header->GetAllColumnName(names);
    ASSERT_EQ(names.GetSize(), 2);
    list->CreateElements(3, nullptr);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(list->GetElementIfExists(0)->GetRectBaseScale().top, 20) << "rows start under the header";
    CItemColumnHeader::CColumnInfo info;
    ASSERT_TRUE(header->GetColumnInfo(u"A", info));
    info.m_nWidth = 120;
    // Changes the header alone; SyncColumnsFromHeader then carries the new width over to the
    // columns of the list.
    header->SetColumnInfo(info);
    list->SyncColumnsFromHeader();
    CItemListViewColumnInfo cell;
    ASSERT_TRUE(list->GetColumnInfo(u"B", CItemListView::VIEWMODE_REPORTVIEW, cell));
    // A now ends at 120 and B keeps its width of 60, so B runs from 120 to 180.
    EXPECT_EQ(cell.m_rect, CRect(120, 0, 180, 20)) << "B follows A's new width";
    list->SetElementText(1, u"B", u"a text much wider than sixty pixels in any font");
    // The other direction: a width set by the list has to show up in the header.
    list->AutoSizeColumn(u"B");
    ASSERT_TRUE(header->GetColumnInfo(u"B", info));
    EXPECT_GT(info.m_nWidth, 60) << "the automatic width reaches the header";
}

// Logs the selection notices that reach the list's hooks.
class CNoticeLog : public CModuleStatics<CNoticeLog, CItemHookModule> {
public:
    // Attaches itself to the item and writes to a log it does not own, which has to outlive it.
    CNoticeLog(CItem* item, zutest::Log* log) : CModuleStatics(item), m_log(log) {}
    // Writes the changed rows in the order given, with "!" at the end for a change by the user:
    // rows 1 and 2 give "changed 1 2!".
    void OnGroupManagerSelectChanged(CUIntArray& changed, bool user) override
    {
        std::string s = "changed";
        for (INT_PTR i = 0; i < changed.GetSize(); ++i)
            s += " " + std::to_string(changed[i]);
        m_log->push_back(s + (user ? "!" : ""));
    }
    void OnGroupManagerCursorChanged(bool) override { m_log->push_back("cursor"); }

private:
    zutest::Log* m_log;
};

TEST(ListViewRows, VirtualRowsOnAndOffGiveTheSamePixelsCommandsAndNotices)
{
    struct Outcome {
        zutest::Log notices, commands;
        std::vector<std::uint32_t> pixels;
    };
    auto run = [](bool virtualRows) {
        // Declared before the stage, so the log is still there while the stage and its items are
        // taken down.
        Outcome out;
        CZuStage stage;
        zutest::CStageScene scene(stage);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a lambda that returns one. The red text of the Selected mode makes the selection
        // visible in the pixels.
        EXPECT_TRUE(scene.Load(ListSkin(R"(<SelectMode>MultiSelect</SelectMode>
            <ListViewElement><GroupElementModeChange/>
              <ItemMode mode="Selected"><Font><Color name="text">255,0,0</Color></Font></ItemMode>
            </ListViewElement>
            <Command name="GroupManagerSelectChanged" kind="L" command="Sel" paramA="%bUserOperation%"/>)")));
        auto* list = scene.Find<CZuItemListView>("list");
        // Has to be set before the rows are created, so that the whole run uses one way of keeping
        // them.
        list->SetVirtualRows(virtualRows);
        new CNoticeLog(list, &out.notices);
        list->CreateElements(40, nullptr);
        for (int i = 0; i < 40; ++i)
            list->SetElementText(i, u"A", CString::FromUtf8("row " + std::to_string(i)));
        CThreadLoop::RunUntilIdle();
        // The clicks hit rows 1 and 3. The keys then go to the far end and back, through rows out
        // of view, which have items in only one of the two runs.
        scene.Click("list", CPoint(10, 25));
        scene.Click("list", CPoint(10, 65));
        scene.PressKey(VK_DOWN, {VK_SHIFT});
        scene.PressKey(VK_END);
        scene.PressKey(VK_UP, {VK_SHIFT});
        scene.PressKey(VK_HOME, {VK_CONTROL});
        out.commands = scene.log;
        // Samples a grid instead of each pixel: 34 lines of 40 points, 1360 in all.
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 200; x += 5)
                out.pixels.push_back(scene.Pixel("list", CPoint(x, y)));
        return out;
    };
    const Outcome on = run(true), off = run(false);
    EXPECT_EQ(on.notices, off.notices);
    EXPECT_EQ(on.commands, off.commands);
    // Two empty logs would be equal too, so this makes sure that the commands were sent at all.
    EXPECT_FALSE(on.commands.empty());
    // Compared as one bool, so a failure does not print the pixel values.
    EXPECT_TRUE(on.pixels == off.pixels);
}

}  // namespace
