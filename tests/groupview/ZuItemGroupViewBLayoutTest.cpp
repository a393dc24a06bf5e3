// Group view B's view modes and XML on a headless stage: the rows' and the
// element lists' rectangles per mode, the kept nodes and the compiled copy.
#include <gtest/gtest.h>

#include <string>

#include "groupview/ZuItemGroupViewB.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemScrollView.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupViewB;

// A view of 300 x 200 whose sub group list has rows of 24 and no header,
// and whose element lists have rows of 20 and no header.
std::string Skin(const std::string& extra = "")
{
    // `extra` goes in after the two list nodes and before the closing Item tag, so a test can add
    // kept nodes to the same view while the sizes 24 and 20, on which its numbers rest, stay as
    // they are.
    return R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect>)"
           R"(<Item name="gv" classname="CZuItemGroupViewB"><Rect>0,0,300,200</Rect>)"
           R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize><ColumnHeight>0</ColumnHeight>)"
           R"(</GroupViewSubGroupListView>)"
           R"(<KeepNodeData name="ElementListView"><ListElementSize>0,20</ListElementSize>)"
           R"(<ColumnHeight>0</ColumnHeight></KeepNodeData>)" +
           extra + "</Item></BaseItem>";
}

struct GroupViewBLayout : zutest::StageTest {
    View* Load(const std::string& extra = "", bool compiled = false)
    {
        if (!scene.Load(Skin(extra), compiled))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        return scene.Find<View>("gv");
    }
    // `n` sub groups of `elements` elements each, opened, in `mode`.
    static void Fill(View* view, int mode, int n, int elements)
    {
        // Starting from a fresh CSetting puts every value not set here at its default, unlike the
        // tests that take GetSetting() to change one value.
        View::CSetting setting;
        setting.m_nViewMode = mode;
        // In mode 2 a new sub group starts closed and may be opened or closed by itself, so the
        // OpenClose(true) below is both needed and allowed.
        setting.m_nOpenCloseMode = 2;
        view->SetSetting(setting);
        for (int s = 0; s < n; ++s) {
            View::CSubGroupID sub = view->AddSubGroup();
            CArray<View::CElementID> ids;
            view->AddElement(sub, elements, ids);
            sub.OpenClose(true);
        }
        // Pending layout passes settle here, so that Row() and ListOf() read final rectangles.
        CThreadLoop::RunUntilIdle();
    }
    static CRect Row(View* view, int row) { return view->GetSubGroupListView()->GetElementRect(row); }
    // The rectangle is relative to the row that holds the list: with a blank of 2,40,2,2 row 1's
    // list is expected at (2, 40), although row 0 lies above it.
    static CRect ListOf(View* view, int row) { return view->GetSubGroupID(row).GetElementListView()->GetRect(); }
};

TEST_F(GroupViewBLayout, WithoutAViewModeTheListFillsTheViewAndNoPassRuns)
{
    View* view = Load();
    ASSERT_NE(view, nullptr);
    Fill(view, View::VIEWMODE_NONE, 2, 3);
    EXPECT_EQ(view->GetSubGroupListView()->GetRect(), CRect(0, 0, 300, 200));
    // Without a view mode the row height is never worked out: it stays 0 although the skin asks
    // for 24, and even an opened sub group shows no list.
    EXPECT_EQ(Row(view, 1).Height(), 0);
    EXPECT_FALSE(view->GetSubGroupID(0).GetElementListView()->IsVisible());
}

TEST_F(GroupViewBLayout, ReportIconPutsEachListInsideTheBlankAndClosedRowsAreTheBlanksTop)
{
    View* view = Load();
    ASSERT_NE(view, nullptr);
    Fill(view, View::VIEWMODE_REPORTICON, 1, 2);
    CRect list = ListOf(view, 0);
    EXPECT_EQ(list.TopLeft(), CPoint(6, 100));
    // The default blank 6,100,6,6 gives the left, top, right and bottom margins, so the width is
    // 300 - 6 - 6 = 288. Two elements of 20 make the list 40 high and the row 100 + 40 + 6 = 146,
    // which fits in 200, so no bar takes any width yet.
    EXPECT_EQ(list.Width(), 300 - 12);
    EXPECT_EQ(Row(view, 0).Height(), 100 + list.Height() + 6);

    // A closed row is the blank's top; the rows now overflow the client
    // height, so a second pass makes room for the vertical bar.
    View::CSubGroupID closed = view->AddSubGroup();
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(closed.IsOpened());
    EXPECT_EQ(Row(view, 1).top, Row(view, 0).bottom);
    // The closed row adds 100 to the 146 above it, and 246 no longer fits in the client height of
    // 200.
    EXPECT_EQ(Row(view, 1).Height(), 100);
    const CItemScrollView* scroll = view->GetSubGroupListView()->GetItemScrollView();
    ASSERT_NE(scroll, nullptr);
    // `list` is a copy from before the second pass and must be read again: the width shrinks by
    // the bar while the corner stays.
    list = ListOf(view, 0);
    EXPECT_EQ(list.Width(), 300 - 12 - scroll->GetLayout().m_nVerticalWidth);
    EXPECT_EQ(list.TopLeft(), CPoint(6, 100));
}

TEST_F(GroupViewBLayout, IconModeShowsNoElementList)
{
    View* view = Load();
    ASSERT_NE(view, nullptr);
    // Starting in Report makes the lists visible first; otherwise their being hidden at the end
    // would prove nothing about the change to Icon.
    Fill(view, View::VIEWMODE_REPORT, 2, 2);
    EXPECT_TRUE(view->GetSubGroupID(0).GetElementListView()->IsVisible());
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_ICON;
    view->SetSetting(setting);
    // The loop is not run after SetSetting, so the list's own mode and the hidden lists must
    // already be in place when that call returns.
    EXPECT_EQ(view->GetSubGroupListView()->GetViewMode(), CItemListView::VIEWMODE_ICONVIEW);
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(view->GetSubGroupID(row).GetElementListView()->IsVisible()) << row;
}

TEST_F(GroupViewBLayout, TheBlankTextSetsTheLayoutOnlyWithFourNumbers)
{
    struct Case {
        const char* text;
        CRect layout;
    };
    // Four numbers become left, top, right and bottom. With three or none the default stays whole:
    // "1,2,3" does not change even the first three sides.
    const Case cases[] = {
        {"1,2,3,4", CRect(1, 2, 3, 4)},
        {"1,2,3", CRect(6, 100, 6, 6)},
        {"", CRect(6, 100, 6, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A stage per case keeps the blank of one skin from being taken for the result of the
        // next. The scene is declared after its stage and so is destroyed before it.
        CZuStage own;
        zutest::CStageScene fresh(own);
        ASSERT_TRUE(fresh.Load(Skin(std::string(R"(<KeepNodeData name="ReportIcon ElementListViewBlank">)") + c.text +
                                    "</KeepNodeData>")));
        auto* view = fresh.Find<View>("gv");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetLayout().m_rect, c.layout);
    }
}

TEST_F(GroupViewBLayout, TheViewModeNodesLoadIntoTheViewAndTheAdditionIntoEveryList)
{
    // The ReportIcon node sets the blank through a node of its own: loading
    // it ends with the view's end-of-load handler, which must not recurse.
    View* view = Load(R"(<KeepNodeData name="ViewMode ReportIcon">)"
                      R"(<KeepNodeData name="ReportIcon ElementListViewBlank">2,40,2,2</KeepNodeData></KeepNodeData>)"
                      R"(<KeepNodeData name="ElementListView Addition"><ListElementSize>0,30</ListElementSize>)"
                      R"(</KeepNodeData>)");
    ASSERT_NE(view, nullptr);
    Fill(view, View::VIEWMODE_REPORT, 2, 1);
    // In Report the ReportIcon node has not been applied, so the blank still has its default.
    EXPECT_EQ(view->GetLayout().m_rect, CRect(6, 100, 6, 6));
    CItemListView* list = view->GetSubGroupID(1).GetElementListView();
    EXPECT_EQ(list->GetElementRectSize(0).cy, 30);
    // A height of 10, set by hand, is the marker: finding 30 again after the mode change shows
    // that the addition node was loaded into the list once more.
    list->SetElementRectSize(0, CSize(0, 10));
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_REPORTICON;
    view->SetSetting(setting);
    EXPECT_EQ(view->GetLayout().m_rect, CRect(2, 40, 2, 2));
    EXPECT_EQ(list->GetElementRectSize(0).cy, 30);
    EXPECT_EQ(ListOf(view, 1).TopLeft(), CPoint(2, 40));
}

TEST_F(GroupViewBLayout, ASkinWithEveryKeptNodeGetsACompiledCopyThatLaysOutTheSame)
{
    const std::string extra =
        R"(<KeepNodeData name="ElementListView Addition"><ListElementSize>0,30</ListElementSize></KeepNodeData>)"
        R"(<KeepNodeData name="ViewMode Report"><Visible>1</Visible></KeepNodeData>)"
        R"(<KeepNodeData name="ViewMode ReportIcon"><Visible>1</Visible></KeepNodeData>)"
        R"(<KeepNodeData name="ViewMode Icon"><Visible>1</Visible></KeepNodeData>)"
        R"(<KeepNodeData name="ReportIcon ElementListViewBlank">4,50,4,4</KeepNodeData>)";
    View* view = Load(extra, true);
    ASSERT_NE(view, nullptr);
    Fill(view, View::VIEWMODE_REPORTICON, 2, 2);
    // Both rectangles are copied by value because Reload() replaces the view they were read from;
    // for the same reason the view is looked up again afterwards.
    const CRect row = Row(view, 1), list = ListOf(view, 1);
    ASSERT_TRUE(scene.Reload()) << zutest::U8(stage.GetCompiledCopyError().ToString());
    CThreadLoop::RunUntilIdle();
    view = scene.Find<View>("gv");
    ASSERT_NE(view, nullptr);
    // Checked before Fill(), so the blank can only come from loading the skin.
    EXPECT_EQ(view->GetLayout().m_rect, CRect(4, 50, 4, 4));
    Fill(view, View::VIEWMODE_REPORTICON, 2, 2);
    EXPECT_EQ(Row(view, 1), row);
    EXPECT_EQ(ListOf(view, 1), list);
}

TEST_F(GroupViewBLayout, AReportIconListGrowsByTheBarOnlyWhenItsColumnsAreWiderThanTheRoom)
{
    // Two sub groups of two elements overflow the view's 200, so the
    // second pass leaves room for the vertical bar: 300 - 12 - the bar.
    // The width the first pass gave the lists never counts.
    for (int columns : {100, 400}) {
        SCOPED_TRACE(columns);
        CZuStage own;
        zutest::CStageScene fresh(own);
        ASSERT_TRUE(fresh.Load(Skin(R"(<KeepNodeData name="ElementListView Addition"><ColumnData name="c" width=")" +
                                    std::to_string(columns) + R"("/></KeepNodeData>)")));
        auto* view = fresh.Find<View>("gv");
        ASSERT_NE(view, nullptr);
        Fill(view, View::VIEWMODE_REPORTICON, 2, 2);
        // Each row is 100 + 40 + 6 = 146 high, and two make 292, more than 200. Columns of 100 fit
        // in the remaining room; columns of 400 exceed even the full 288, however wide the bar is.
        const int room = 300 - 12 - view->GetSubGroupListView()->GetItemScrollView()->GetLayout().m_nVerticalWidth;
        for (int row = 0; row < 2; ++row) {
            CItemListView* list = view->GetSubGroupID(row).GetElementListView();
            const int bar = list->GetItemScrollView()->GetLayout().m_nHorizontalHeight;
            EXPECT_EQ(list->GetRect().Height(), 2 * 20 + (columns > room ? bar : 0)) << row;
            // Wide columns make the list taller by its horizontal bar, never wider than the room.
            EXPECT_EQ(list->GetRect().Width(), room) << row;
        }
    }
}

}  // namespace
