// Group view A's layout, drawing, XML, scrolling and hit test on a
// headless stage: a view of 300 x 200 whose rows, lists, header and bar
// are measured after each change, and whose stripes are read as pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/ZuItemColumnHeader.h"
#include "control/ZuItemScrollBar.h"
#include "groupview/ZuItemGroupView.h"
#include "item/ZuAttachXML.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemScrollView.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupView;

// view belongs to the scene loaded last, and the helpers below work on that one.
struct GroupViewALayout : zutest::StageTest {
    View* view = nullptr;

    View* Load(const std::string& inside = "", bool compiled = false) { return LoadInto(scene, inside, compiled); }
    // Takes the scene as a parameter so that a test can load into a stage of its own. It sets view
    // as well, so view is valid only as long as that stage lives. A failed load returns null
    // before view is touched.
    View* LoadInto(zutest::CStageScene& where, const std::string& inside, bool compiled = false)
    {
        if (!where.Load(R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect>)"
                        R"(<Item name="gv" classname="CZuItemGroupView"><Rect>0,0,300,200</Rect>)" +
                            inside + "</Item></BaseItem>",
                        compiled))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        view = where.Find<View>("gv");
        return view;
    }
    // Super groups of the given sub group element counts.
    std::vector<View::CSubGroupID> Fill(const std::vector<std::vector<int>>& supers)
    {
        // The result is one flat list across the super groups: {{7, 0}, {}, {2}} gives three ids,
        // and subs[2] is the sub group with 2 elements. The index is therefore also the row in the
        // sub group list.
        std::vector<View::CSubGroupID> subs;
        for (const std::vector<int>& counts : supers) {
            // A super group is added even for an empty list, which is how the tests get one
            // without sub groups.
            const View::CSuperGroupID super = view->AddSuperGroup();
            for (const int count : counts) {
                View::CSubGroupID sub = view->AddSubGroup(super);
                CArray<View::CElementID> ids;
                view->AddElement(sub, count, ids);
                subs.push_back(sub);
            }
        }
        CThreadLoop::RunUntilIdle();
        return subs;
    }
    void SetViewMode(int mode)
    {
        // Works on a copy of the setting, so only the view mode changes.
        View::CSetting setting = view->GetSetting();
        setting.m_nViewMode = mode;
        view->SetSetting(setting);
        CThreadLoop::RunUntilIdle();
    }
    CRect SuperRow(int row) const { return view->GetSuperGroupListView()->GetElementRect(row); }
    CRect SubRow(int row) const { return view->GetSubGroupListView()->GetElementRect(row); }
};

// Icon elements of 40 x 30 without margin: six per row in 279 pixels.
const char* const kIcons = R"(<GroupViewElementSize mode="IconView" margin="0,0">40,30</GroupViewElementSize>)";

TEST_F(GroupViewALayout, IconViewStacksTitlesAndElementRowsBesideTheSuperGroups)
{
    ASSERT_NE(Load(kIcons), nullptr);
    const auto subs = Fill({{7, 0}, {}, {2}});
    SetViewMode(View::VIEWMODE_ICON);
    // No header in icon view: the lists start at the top.
    EXPECT_FALSE(view->GetColumnHeader()->IsVisible());
    EXPECT_FALSE(view->GetHScrollBar()->IsVisible());
    EXPECT_EQ(view->GetSubGroupListView()->GetRect(), CRect(21, 0, 300, 200));
    EXPECT_EQ(view->GetSuperGroupListView()->GetRect(), CRect(0, 0, 20, 200));
    // Six icons of 40 fit in 279, so 7 elements need two rows: 20 + 2 * 30 = 80.
    EXPECT_EQ(SubRow(0), CRect(0, 0, 279, 80));    // 20 + two rows of 30
    EXPECT_EQ(SubRow(1), CRect(0, 80, 279, 100));  // open but empty: the title
    // Two elements fill one row, so the height is 20 + 30, starting at 100.
    EXPECT_EQ(SubRow(2), CRect(0, 100, 279, 150));
    // The sum of its rows, 80 + 20.
    EXPECT_EQ(SuperRow(0).Height(), 100);  // spans its two sub groups
    EXPECT_EQ(SuperRow(1).Height(), 0);    // no sub groups
    // The super group of height 0 takes no room, so the third begins where the first ends.
    EXPECT_EQ(SuperRow(2).top, 100);
    EXPECT_EQ(subs[0].GetElementListView()->GetRect(), CRect(0, 20, 279, 80));
    EXPECT_EQ(subs[0].GetTitleItem()->GetRect(), CRect(0, 0, 279, 20));
    // A closed sub group is as tall as its title.
    View::CSetting setting = view->GetSetting();
    setting.m_nOpenCloseMode = View::OPENCLOSE_HOST;
    view->SetSetting(setting);
    subs[0].OpenClose(false);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(SubRow(0).Height(), 20);
    // Both sub groups now count as titles only, 20 + 20, so the super group row shrinks along with
    // them.
    EXPECT_EQ(SuperRow(0).Height(), 40);
}

TEST_F(GroupViewALayout, ReportViewPutsTheRowsUnderTheHeaderAndTheBarOnlyForWideColumns)
{
    ASSERT_NE(Load(R"(<ColumnData name="Name" width="100"/><ColumnData name="Size" width="100"/>)"), nullptr);
    const auto subs = Fill({{2}});
    SetViewMode(View::VIEWMODE_REPORT);
    EXPECT_TRUE(view->GetColumnHeader()->IsVisible());
    EXPECT_EQ(view->GetColumnHeader()->GetRect(), CRect(21, 0, 300, 16));
    // The sub group list keeps its full rectangle and leaves the header's 16 pixels blank at the
    // top, while the super group list is itself moved down by 16.
    EXPECT_EQ(view->GetSubGroupListView()->GetClientBlank(), CRect(0, 16, 0, 0));
    EXPECT_EQ(view->GetSuperGroupListView()->GetRect(), CRect(0, 16, 20, 200));
    // The columns add up to 200, which fits in 279.
    EXPECT_FALSE(view->GetHScrollBar()->IsVisible());
    EXPECT_EQ(SubRow(0).Height(), 20 + 2 * 20);  // report rows of 20
    // Wider columns than the 279 pixels beside the bar: the bar comes.
    CItemColumnHeader::CColumnInfo info;
    ASSERT_TRUE(view->GetColumnHeader()->GetColumnInfo(u"Size", info));
    // Only the width changes in the info just read. The columns now add up to 100 + 300 = 400.
    info.m_nWidth = 300;
    view->GetColumnHeader()->SetColumnInfo(info);
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(view->GetHScrollBar()->IsVisible());
    // The bar is 18 high and lies along the bottom, beside the super group list and not under it.
    EXPECT_EQ(view->GetHScrollBar()->GetRect(), CRect(21, 182, 300, 200));
    EXPECT_EQ(view->GetSubGroupListView()->GetRect().bottom, 182);
    // The range is the width of all columns and the page is the part in view, so 400 - 279 = 121
    // pixels can be scrolled.
    EXPECT_EQ(view->GetHScrollBar()->GetScrollRange(), 400);
    EXPECT_EQ(view->GetHScrollBar()->GetPageNum(), 279);
}

TEST_F(GroupViewALayout, AnOverflowShowsTheAutomaticBarAndNarrowsTheElementListsOnce)
{
    ASSERT_NE(Load(kIcons), nullptr);
    // Sixty icons at six per row make 10 rows, so 320 pixels are needed where 200 are shown.
    const auto subs = Fill({{60}});  // 20 + 10 rows of 30: taller than 200
    const CItemScrollView* scroll = view->GetSubGroupListView()->GetItemScrollView();
    ASSERT_NE(scroll, nullptr);
    // The width is asked of the scroll view, so the check holds for whatever width the bar has.
    const int bar = scroll->GetLayout().m_nVerticalWidth;
    EXPECT_EQ(subs[0].GetElementListView()->GetRect().right, 279 - bar);
    // 263 / 40: still six per row, so the height stays.
    EXPECT_EQ(SubRow(0).Height(), 20 + 10 * 30);
}

TEST_F(GroupViewALayout, StripesAndLinesArePainted)
{
    ASSERT_NE(Load(std::string(kIcons) + R"(<StripeColor even="200,0,0,255" odd="0,0,200,255" blank="0,0,0,2"/>)"),
              nullptr);
    // Sub groups without elements are bare titles of 20, so the rows lie at 0, 20 and 40. The
    // first belongs to super group 0 and the other two to super group 1.
    Fill({{0}, {0, 0}});
    // By super group: sub group rows 1 and 2 share the odd colour.
    EXPECT_EQ(scene.Pixel("gv", CPoint(150, 5)), 0xFFC80000u);
    // The skin's 0,0,200,255 is red, green, blue and alpha, which reads back as 0xFF0000C8.
    EXPECT_EQ(scene.Pixel("gv", CPoint(150, 25)), 0xFF0000C8u);
    EXPECT_EQ(scene.Pixel("gv", CPoint(150, 45)), 0xFF0000C8u);
    EXPECT_EQ(scene.Pixel("gv", CPoint(10, 45)), 0xFF0000C8u);  // the super group row
    // The blank at the bottom leaves the line and the pixel above it.
    EXPECT_EQ(scene.Pixel("gv", CPoint(150, 19)), 0xFFFFFFFFu);
    EXPECT_NE(scene.Pixel("gv", CPoint(150, 18)), 0xFFC80000u);
    // The column at x = 20 lies between the two lists, which end at 20 and begin at 21.
    EXPECT_EQ(scene.Pixel("gv", CPoint(20, 30)), 0xFFFFFFFFu);  // the line beside the super group list
    // Per sub group: rows alternate, super group rows paint nothing.
    View::CLayout layout = view->GetLayout();
    // Changes a copy and hands it back through SetLayout, which also has to repaint, as the pixels
    // are read right after it.
    layout.m_bStripePerSubGroup = true;
    view->SetLayout(layout);
    // Now the row number alone decides: row 1 is odd, and row 2 is even again.
    EXPECT_EQ(scene.Pixel("gv", CPoint(150, 25)), 0xFF0000C8u);
    EXPECT_EQ(scene.Pixel("gv", CPoint(150, 45)), 0xFFC80000u);
    EXPECT_NE(scene.Pixel("gv", CPoint(10, 45)), 0xFF0000C8u);
}

TEST_F(GroupViewALayout, TheXMLValuesChangeOnlyWhatReadsFully)
{
    struct Case {
        const char* xml;
        COLORREF even, odd;
        bool perSubGroup;
        CSize reportSize, iconSize;
    };
    // The sizes in force when the skin says nothing; a mode that is unknown or a size with one
    // number must leave both as they are.
    const CSize report(100, 20), icon(64, 64);
    // The first number goes into the lowest byte, so "1,2,3,4" becomes 0x04030201. Three numbers
    // are not a colour and leave 0, while 256 is a readable number of which only the low byte, 0,
    // is kept. Each attribute is judged by itself, so a bad odd colour does not spoil the even
    // one.
    const Case cases[] = {
        {R"(<StripeColor odd="1,2,3,4"/>)", 0, 0x04030201, false, report, icon},
        {R"(<StripeColor even="1,2,3,4" odd="5,6,7"/>)", 0x04030201, 0, false, report, icon},
        {R"(<StripeColor>1</StripeColor>)", 0, 0, true, report, icon},
        {R"(<StripeColor even="256,2,3,255">x</StripeColor>)", 0xFF030200, 0, false, report, icon},
        {R"(<GroupViewElementSize>50,22</GroupViewElementSize>)", 0, 0, false, CSize(50, 22), icon},
        {R"(<GroupViewElementSize mode="IconView">50,22</GroupViewElementSize>)", 0, 0, false, report, CSize(50, 22)},
        {R"(<GroupViewElementSize mode="Tiles">50,22</GroupViewElementSize>)", 0, 0, false, report, icon},
        {R"(<GroupViewElementSize mode="IconView">50</GroupViewElementSize>)", 0, 0, false, report, icon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A fresh stage for each case, so no value carries over from the one before. view points
        // into it and must not be used after the round.
        CZuStage own;
        zutest::CStageScene fresh(own);
        ASSERT_NE(LoadInto(fresh, c.xml), nullptr) << zutest::U8(own.GetCreateError().ToString());
        const View::CLayout& layout = view->GetLayout();
        EXPECT_EQ(layout.m_clrStripeEven, c.even);
        EXPECT_EQ(layout.m_clrStripeOdd, c.odd);
        EXPECT_EQ(layout.m_bStripePerSubGroup, c.perSubGroup);
        // Entry 0 holds the report view's layout and entry 1 the icon view's.
        EXPECT_EQ(layout.m_listLayout[0].m_sizeElement, c.reportSize);
        EXPECT_EQ(layout.m_listLayout[1].m_sizeElement, c.iconSize);
    }
}

TEST_F(GroupViewALayout, ColumnDataGoesToTheHeaderAndNamedColumnsToNewElementLists)
{
    ASSERT_NE(Load(R"(<ColumnData name="Name" width="80" IconViewRect="1,2,30,12" inlineedittable="1"/>)"
                   R"(<ColumnData name="Size" width="60"/><ColumnData width="60"/><ColumnHeight>24</ColumnHeight>)"),
              nullptr);
    // Three columns are given, but the one without a name is left out here and in the header.
    EXPECT_EQ(view->GetMapColumnSetting().size(), 2u);
    EXPECT_EQ(view->GetMapColumnSetting().at(u"Name").m_rcIconView, CRect(1, 2, 30, 12));
    EXPECT_EQ(view->GetColumnHeader()->GetColumnCount(), 2);
    EXPECT_EQ(view->GetLayout().m_nColumnHeaderHeight, 24);
    // The element list is made after the skin was read, so it must get its columns from the view's
    // stored settings.
    const auto subs = Fill({{1}});
    EXPECT_TRUE(view->OnZuItemGroupView_IsInlineEdittable(subs[0].GetElementID(0), u"Name"));
    // Column names are compared exactly: "name" is not "Name".
    EXPECT_FALSE(view->OnZuItemGroupView_IsInlineEdittable(subs[0].GetElementID(0), u"name"));
    CItemListView::CColumnSetting setting;
    EXPECT_TRUE(subs[0].GetElementListView()->GetColumnSetting(u"Name", setting));
    EXPECT_EQ(setting.m_rcIconView, CRect(1, 2, 30, 12));
    EXPECT_EQ(subs[0].GetElementListView()->GetColumnCount(), 2);
}

TEST_F(GroupViewALayout, TheHitTestFindsTheNearestRowAndInsideItsListTheElement)
{
    ASSERT_NE(Load(kIcons), nullptr);
    const auto subs = Fill({{3}, {2}});
    struct Case {
        CPoint point;
        int row;
        int element;  // -1: empty
        bool inside;
    };
    // Row 0 spans 0 to 50 and row 1 spans 50 to 100, each a title of 20 over one row of icons. At
    // (110, 30) two icons of 40 have been passed, so it is element 2; (30, 80) meets the first
    // icon of row 1. A point outside all rows still gets the nearest one.
    const Case cases[] = {
        {CPoint(100, -20), 0, -1, false},  // above the first row
        {CPoint(100, 10), 0, -1, false},   // on the title
        {CPoint(110, 30), 0, 2, true},     // the third element
        {CPoint(100, 190), 1, -1, false},  // below the last row
        {CPoint(30, 80), 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        View::CSubGroupID sub;
        View::CElementID element;
        // Starts at 7, so the cases outside a list pass only if the hit test really writes a
        // negative number.
        int insert = 7;
        view->GetIndicateID(c.point, sub, element, insert);
        EXPECT_EQ(sub, subs[static_cast<std::size_t>(c.row)]);
        if (c.element < 0)
            EXPECT_TRUE(element.IsEmpty());
        else
            EXPECT_EQ(element, subs[static_cast<std::size_t>(c.row)].GetElementID(c.element));
        EXPECT_EQ(insert >= 0, c.inside);
    }
}

TEST_F(GroupViewALayout, TheListsScrollTogetherWithoutLoops)
{
    ASSERT_NE(Load(std::string(kIcons) + R"(<ColumnData name="Name" width="600"/>)"), nullptr);
    // Each sub group is 20 + 5 * 30 = 170 high, 340 together. In a view of 200 that leaves 140 to
    // scroll, so the 120 below is within reach.
    const auto subs = Fill({{30}, {30}});
    CItemListViewFreeHeight* subList = view->GetSubGroupListView();
    subList->SetViewPosition(CPoint(0, 120));
    CThreadLoop::RunUntilIdle();
    // Only the sub group list was moved; the super group list must follow, or the titles would no
    // longer stand beside their groups.
    EXPECT_EQ(view->GetSuperGroupListView()->GetViewofMap().top, subList->GetViewofMap().top);
    EXPECT_GT(subList->GetViewofMap().top, 0);
    SetViewMode(View::VIEWMODE_REPORT);
    // The column of 600 is wider than the list, so report view needs the bar.
    ASSERT_TRUE(view->GetHScrollBar()->IsVisible());
    // Counted from here, so the layouts of loading and of the change of mode are left out.
    const int layouts = view->GetLayoutCount();
    view->GetHScrollBar()->SetScrollPos(50, true);
    CThreadLoop::RunUntilIdle();
    // One move of the bar must reach the header and every element list, of which the second is
    // checked.
    EXPECT_EQ(view->GetColumnHeader()->GetColumnsPositionX(), 50);
    EXPECT_EQ(subs[1].GetElementListView()->GetViewofMap().left, 50);
    // Back from one list: the bar, the header and the other list follow.
    subs[0].GetElementListView()->SetViewPosition(CPoint(80, 0));
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(view->GetHScrollBar()->GetScrollPos(), 80);
    EXPECT_EQ(view->GetColumnHeader()->GetColumnsPositionX(), 80);
    EXPECT_EQ(subs[1].GetElementListView()->GetViewofMap().left, 80);
    // If the lists answered each other's scrolling with new layouts, the count would run past this
    // limit after just two scrolls.
    EXPECT_LE(view->GetLayoutCount() - layouts, 4);
}

TEST_F(GroupViewALayout, ASkinWithEveryPartGetsACompiledCopyThatLaysOutTheSame)
{
    // Has a stripe, header, columns, both scroll bars, the sub group list and the two kept nodes,
    // so a part that did not survive the compiled form would show in the comparisons below.
    const std::string skin = std::string(kIcons) +
                             R"(<StripeColor even="200,0,0,255" odd="0,0,200,255">1</StripeColor>)"
                             R"(<ColumnHeader><ColumnHeaderSetting/></ColumnHeader>)"
                             R"(<ColumnData name="Name" width="120" inlineedittable="1"/>)"
                             R"(<ScrollBar kind="vertical"><ScrollStep button="7"/></ScrollBar>)"
                             R"(<ScrollBar kind="horizontal"><ScrollStep button="9"/></ScrollBar>)"
                             R"(<GroupViewSubGroupListView><Visible>1</Visible></GroupViewSubGroupListView>)"
                             R"(<KeepNodeData name="SubGroupTitle"><Visible>1</Visible></KeepNodeData>)"
                             R"(<KeepNodeData name="ElementListView"><ColumnHeight>30</ColumnHeight>)"
                             R"(</KeepNodeData>)";
    ASSERT_NE(Load(skin, true), nullptr);
    auto subs = Fill({{3}, {2}});
    // Copies, not references: the reload replaces the view these values are read from.
    const View::CLayout layout = view->GetLayout();
    const CRect row = SubRow(1), list = subs[1].GetElementListView()->GetRect();
    const auto settings = view->GetMapColumnSetting();
    ASSERT_TRUE(scene.Reload()) << zutest::U8(stage.GetCompiledCopyError().ToString());
    CThreadLoop::RunUntilIdle();
    // The old view and its ids are gone after the reload, so the new view is looked up before
    // anything is compared.
    view = scene.Find<View>("gv");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLayout(), layout);
    EXPECT_EQ(view->GetMapColumnSetting(), settings);
    // Groups are not part of the skin, so the same ones are added again to make the rectangles
    // comparable.
    subs = Fill({{3}, {2}});
    EXPECT_EQ(SubRow(1), row);
    EXPECT_EQ(subs[1].GetElementListView()->GetRect(), list);
    // The height comes from the node kept under "ElementListView", which is applied to each list
    // as it is made.
    EXPECT_EQ(subs[1].GetElementListView()->GetColumnHeight(), 30);
    CNodeData* title = CZuAttachXMLNodeDataKeeper::GetNodeData(view, u"SubGroupTitle");
    ASSERT_NE(title, nullptr);
    // Shows that the reload really took the compiled copy and did not fall back on the text.
    EXPECT_TRUE(title->IsCompiledXML());
}

}  // namespace
