// Group view C's layout and XML on a headless stage: the named column
// rectangles and the least row height, the rows and element lists of
// Report, ReportFocused and Icon, the fades, and the compiled copy.
#include "platform/wigo/ItemScrollView.h"
#include "tests/groupview/GroupViewCScene.h"

namespace {

using namespace gvc;

// "Badge": the first column's rectangle (0,0,100,20) less 10 on either
// side, then 40 high: (10,0,90,40).
const char* const kBadge = R"(<GroupViewRearrangeRectColumn name="Badge" deflatesize="1,1,1,1">)"
                           R"(<AutoRearrange><AllSide>10,0,10,0</AllSide></AutoRearrange>)"
                           R"(<AutoRearrange><Bottom align="Top">40</Bottom></AutoRearrange>)"
                           R"(</GroupViewRearrangeRectColumn>)";

// Item rectangles here are relative to their parent: the list's left edge is read inside the
// container and the base's top inside the row, so values from different levels must be added
// before they can be compared.
struct GroupViewCLayout : Scene {
    CItem* Base(int row) const { return Sub(row).GetModule()->GetElementListBase(); }
    CItem* Container(int row) const { return Sub(row).GetModule()->GetElementListContainer(); }
    CItemListView* List(int row) const { return Sub(row).GetElementListView(); }
    int ListHeight(int row) const { return List(row)->GetRect().Height(); }
};

TEST_F(GroupViewCLayout, NamedColumnsChainTheirStepsOnTheFirstColumnAndALaterOneReplaces)
{
    // Three columns go in: a chain of two steps, one without a name, and "Dot" twice with
    // different left edges, so a single load covers chaining, dropping and replacing.
    ASSERT_NE(Load(std::string(kBadge) +
                   R"(<GroupViewRearrangeRectColumn><AutoRearrange><Left>1</Left></AutoRearrange>)"
                   R"(</GroupViewRearrangeRectColumn>)"
                   R"(<GroupViewRearrangeRectColumn name="Dot"><AutoRearrange><Left>1</Left></AutoRearrange>)"
                   R"(</GroupViewRearrangeRectColumn>)"
                   R"(<GroupViewRearrangeRectColumn name="Dot"><AutoRearrange><Left>5</Left></AutoRearrange>)"
                   R"(</GroupViewRearrangeRectColumn>)"),
              nullptr);
    const View::CMapRearrangeRectColumn& map = view->GetMapRearrangeRectColumn();
    EXPECT_EQ(map.GetColumns().size(), 2u);  // the one without a name is not kept
    CRect rect;
    ASSERT_TRUE(map.GetRect(*view, u"Badge", rect));
    // The second step works on the result of the first: 10,0,90,20 becomes 10,0,90,40. The
    // deflatesize of 1 does not show in this rectangle.
    EXPECT_EQ(rect, CRect(10, 0, 90, 40));
    ASSERT_TRUE(map.GetRect(*view, u"Dot", rect));
    // The later "Dot" starts again from the first column, 0,0,100,20, so its left edge is 5 and
    // not 1 + 5.
    EXPECT_EQ(rect, CRect(5, 0, 100, 20));
    EXPECT_FALSE(map.GetRect(*view, u"Nothing", rect));
    // The larger of the two columns wins: 40 from "Badge" against 20 from "Dot".
    EXPECT_EQ(map.GetLeastRowHeight(*view), 40);
}

TEST_F(GroupViewCLayout, AColumnWhoseStepFailsFailsTheSkin)
{
    // The range names nothing known. The load as a whole must return null, not a view that merely
    // lacks the column.
    EXPECT_EQ(Load(R"(<GroupViewRearrangeRectColumn name="Bad"><AutoRearrange>)"
                   R"(<Left range="nowhere">1</Left></AutoRearrange></GroupViewRearrangeRectColumn>)"),
              nullptr);
}

TEST_F(GroupViewCLayout, WithoutColumnsNamedRectanglesGiveNothingAndNoLeastHeight)
{
    // The skin is written out in full here because the view must have no list columns. "Badge" is
    // then well formed but has no first column to start from.
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Item name="gv" classname="CZuItemGroupViewC">)"
                           R"(<Rect>0,0,300,200</Rect>)" +
                           std::string(kBadge) + "</Item></BaseItem>"));
    auto* bare = scene.Find<View>("gv");
    ASSERT_NE(bare, nullptr);
    CRect rect;
    EXPECT_FALSE(bare->GetMapRearrangeRectColumn().GetRect(*bare, u"Badge", rect));
    // Zero leaves the row heights alone, although "Badge" would ask for 40 if it had a column to
    // work on.
    EXPECT_EQ(bare->GetMapRearrangeRectColumn().GetLeastRowHeight(*bare), 0);
}

TEST_F(GroupViewCLayout, ReportStacksTitlesAndOpenListsUnderThemAfterTheFirstColumn)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(2, 3);
    Sub(1).OpenClose(false);
    // One second is longer than the half-second open and close fade, so the visibility checks
    // below see the settled state. The message loop then runs whatever work is still queued.
    scene.Advance(1000);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(Row(1).Height(), 20);
    EXPECT_EQ(Row(1).top, Row(0).bottom);
    EXPECT_GT(ListHeight(0), 0);
    // An open row is its title of 20 plus its list; the closed row above was the title alone.
    EXPECT_EQ(Row(0).Height(), 20 + ListHeight(0));
    // The base under the title; the container after the first column, the
    // list shifted back so that its columns line up with the rows'.
    EXPECT_EQ(Base(0)->GetRect().top, 20);
    EXPECT_EQ(Base(0)->GetRect().Width(), 300);
    EXPECT_EQ(Container(0)->GetRect().left, 100);
    // 100 for the container and -100 for the list add up to 0, the left edge of the row itself.
    EXPECT_EQ(List(0)->GetRect().left, -100);
    EXPECT_TRUE(Base(0)->IsVisible());
    EXPECT_FALSE(Base(1)->IsVisible());
}

TEST_F(GroupViewCLayout, NoRowIsLowerThanTheLeastRowHeightOfTheNamedColumns)
{
    ASSERT_NE(Load(kBadge), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(2, 1);
    Sub(1).OpenClose(false);
    scene.Advance(1000);
    CThreadLoop::RunUntilIdle();
    // The closed row would be 20 high for its title; the 40 of "Badge" lifts it.
    EXPECT_EQ(Row(1).Height(), 40);
    EXPECT_EQ(Row(0).Height(), std::max(20 + ListHeight(0), 40));
    // A row of at least 40 less the title of 20 leaves the base at least 20, however short the
    // list is.
    EXPECT_GE(Base(0)->GetRect().Height(), 20);
}

TEST_F(GroupViewCLayout, AHostPlacesTheListAndAResizedColumnLaysTheViewOut)
{
    ASSERT_NE(Load(), nullptr);
    // The hook runs for one row after another and adds 10 to the value it is handed. Row 1 goes
    // from 100 to 110; row 0 starts from that 110 and ends at 120, which shows that rows are laid
    // out from the bottom up.
    view->rearrange = [](View::CElementListViewRect& rect) { rect.m_rcContainer.left += 10; };
    SetMode(View::VIEWMODE_REPORT);
    Fill(2, 1);
    EXPECT_EQ(Container(1)->GetRect().left, 110);
    // The row above copies the horizontal values of the one below.
    EXPECT_EQ(Container(0)->GetRect().left, 120);

    const int layouts = view->GetLayoutCount();
    auto* header = view->GetSubGroupListView()->GetItemColumnHeader();
    ASSERT_NE(header, nullptr);
    view->GetSubGroupListView()->SetColumnWidth(u"Title", 140);
    CThreadLoop::RunUntilIdle();
    // The number of passes is left open; what matters is that the resize caused one. The count was
    // taken before the width changed.
    EXPECT_GT(view->GetLayoutCount(), layouts);
    // The shift back follows the first column's new width of 140, without the 10 that the host
    // added to the container.
    EXPECT_EQ(List(1)->GetRect().left, -140);
}

TEST_F(GroupViewCLayout, OpeningFadesTheListInOverHalfASecondAndClosingFadesItOut)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(1, 2, false);
    EXPECT_FALSE(Base(0)->IsVisible());
    Sub(0).OpenClose(true);
    // Checked before the clock moves, because the fade has to start within the call itself.
    EXPECT_TRUE(Base(0)->IsFadingIn());
    scene.Advance(View::kOpenFadeMs + 10);
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(Base(0)->IsFadingIn());
    EXPECT_TRUE(Base(0)->IsVisible());
    Sub(0).OpenClose(false);
    // Closing does not hide the base at once: it fades first and is hidden when the time is up.
    EXPECT_TRUE(Base(0)->IsFadingOut());
    scene.Advance(View::kOpenFadeMs + 10);
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(Base(0)->IsVisible());
}

TEST_F(GroupViewCLayout, ReportFocusedShowsTheFocusedRowAloneAtTheTopDownToTheViewsBottom)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(3, 2, false);
    SetMode(View::VIEWMODE_REPORTFOCUSED, View::OPENCLOSE_HOST, Sub(1));
    scene.Advance(1000);
    CThreadLoop::RunUntilIdle();
    // Row 1 stood below row 0 in Report; alone in the view, it moves up to 0.
    EXPECT_EQ(Row(1).top, 0);
    EXPECT_TRUE(Sub(1).GetItem()->IsVisible());
    EXPECT_FALSE(Sub(0).GetItem()->IsVisible());
    EXPECT_FALSE(Sub(2).GetItem()->IsVisible());
    EXPECT_TRUE(Base(1)->IsVisible());
    // The row starts at 0, so the base's bottom within the row can be compared directly with the
    // client height.
    EXPECT_GE(Base(1)->GetRect().bottom, view->GetSubGroupListView()->GetItemScrollView()->GetClientRect().Height());
    // The hidden rows add nothing to the map, so there is no empty range to scroll into.
    EXPECT_EQ(view->GetSubGroupListView()->GetNeedMapSize().cy, Row(1).Height());

    // Without a focused sub group nothing is laid out.
    const int layouts = view->GetLayoutCount();
    SetMode(View::VIEWMODE_REPORTFOCUSED);
    // The pass is counted, yet it leaves the rows as they were: row 1 is still visible afterwards.
    EXPECT_EQ(view->GetLayoutCount() - layouts, 1);
    EXPECT_TRUE(Sub(1).GetItem()->IsVisible());
}

TEST_F(GroupViewCLayout, IconHidesTheListsAndFromReportFocusedFadesTheIconsInOverASecond)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(3, 2);
    SetMode(View::VIEWMODE_REPORTFOCUSED, View::OPENCLOSE_HOST, Sub(2));
    scene.Advance(1000);
    CThreadLoop::RunUntilIdle();
    View::CSetting setting = view->GetSetting();
    setting.SetIconOrFocusedView();
    // With a focused sub group in the setting the choice is ReportFocused; once the ID is cleared,
    // the same call chooses Icon. Both calls work on a copy, and the view changes at SetSetting.
    EXPECT_EQ(setting.m_nViewMode, View::VIEWMODE_REPORTFOCUSED);
    setting.m_FocusedSubGroupID = View::CSubGroupID();
    setting.SetIconOrFocusedView();
    EXPECT_EQ(setting.m_nViewMode, View::VIEWMODE_ICON);
    view->SetSetting(setting);
    EXPECT_EQ(view->GetSubGroupListView()->GetViewMode(), CItemListView::VIEWMODE_ICONVIEW);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(Sub(row).GetItem()->IsVisible());
        EXPECT_FALSE(Base(row)->IsVisible());
        EXPECT_TRUE(Sub(row).GetItem()->IsFadingIn());
    }
    // The list's own animation setting is what it was.
    bool children = true;
    // The flag starts as true so that the false checked below must have been written by this call.
    EXPECT_FALSE(view->GetSubGroupListView()->GetAnimationEnableOwn(&children));
    EXPECT_FALSE(children);
    // The focused row's icon line is the view's top.
    EXPECT_EQ(view->GetSubGroupListView()->GetViewofMap().top, Row(2).top);
    scene.Advance(View::kIconFadeMs + 10);
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(Sub(0).GetItem()->IsFadingIn());
}

// Every row's rectangles and visibility, and the rectangles of the dynamic
// elements in use and their column elements, one line each.
std::string LayoutOf(const View& view)
{
    auto text = [](const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + " ";
    };
    std::string out;
    for (int row = 0; row < view.GetSubGroupCount(); ++row) {
        const auto* sub = view.GetSubGroupID(row).GetModule();
        out += text(view.GetSubGroupListView()->GetElementRect(row)) + text(sub->GetItem()->GetRect());
        // A part that does not exist is written as "-", which keeps it apart from one that exists
        // but is hidden, "h".
        const CItem* parts[] = {sub->GetElementListBase(), sub->GetElementListContainer(), sub->GetElementList()};
        for (const CItem* item : parts)
            out += item ? text(item->GetRect()) + (item->IsVisible() ? "v " : "h ") : "- ";
        out += "\n";
    }
    CItemPtrArray dynamics;
    // The elements are written in the order the list returns them, so a different order also makes
    // two texts differ.
    view.GetSubGroupListView()->GetDynamicElements(dynamics);
    for (int i = 0; i < dynamics.GetSize(); ++i) {
        out += text(dynamics[i]->GetRect());
        for (int c = 0; c < dynamics[i]->GetChildCount(); ++c)
            out += text(dynamics[i]->GetChild(c)->GetRect());
        out += "\n";
    }
    return out;
}

TEST_F(GroupViewCLayout, AScrollByTheUserLeavesTheLayoutAsAFullPassLaysItOut)
{
    ASSERT_NE(Load(kBadge), nullptr);
    // One view goes through all the modes and is filled once, so each later mode starts from the
    // rows and scroll position the previous one left.
    for (const int mode : {View::VIEWMODE_REPORT, View::VIEWMODE_REPORTFOCUSED, View::VIEWMODE_ICON}) {
        SCOPED_TRACE(mode);
        if (view->GetSubGroupCount() == 0)
            Fill(12, 4);
        SetMode(mode, View::OPENCLOSE_HOST, Sub(3));
        // Two seconds outlast the icon fade as well as the open fade, so no animation is running
        // when the layouts are compared.
        scene.Advance(2000);
        CThreadLoop::RunUntilIdle();
        CItemScrollView* scroll = view->GetSubGroupListView()->GetItemScrollView();
        ASSERT_NE(scroll, nullptr);
        // The positions go down and then part of the way back up, so rows come into view from
        // either end.
        for (const int y : {0, 130, 45}) {
            SCOPED_TRACE(y);
            const int layouts = view->GetLayoutCount();
            scroll->SetViewPos(CPoint(0, y), true);
            CThreadLoop::RunUntilIdle();
            if (mode == View::VIEWMODE_REPORT) {
                EXPECT_EQ(view->GetSubGroupListView()->GetViewofMap().top, y);
            }
            // Outside a refresh scope a view move runs no full pass.
            EXPECT_EQ(view->GetLayoutCount(), layouts);
            // This must be taken before RefreshItems, whose full pass would overwrite what the
            // scroll alone had laid out.
            const std::string scrolled = LayoutOf(*view);
            view->RefreshItems();
            CThreadLoop::RunUntilIdle();
            EXPECT_EQ(scrolled, LayoutOf(*view));
        }
    }
}

TEST_F(GroupViewCLayout, AStageFromTheCompiledCopyHasTheSameNamedColumnsAndRows)
{
    ASSERT_NE(Load(std::string(kBadge) + R"(<KeepNodeData name="ViewMode Icon"><Rect>0,0,250,200</Rect>)"
                                         R"(</KeepNodeData>)",
                   true),
              nullptr);
    ASSERT_TRUE(scene.Reload());
    CThreadLoop::RunUntilIdle();
    // The reload builds the stage anew, so the view has to be looked up again before the helpers
    // use it.
    view = scene.Find<CHostViewC>("gv");
    ASSERT_NE(view, nullptr);
    CRect rect;
    ASSERT_TRUE(view->GetMapRearrangeRectColumn().GetRect(*view, u"Badge", rect));
    EXPECT_EQ(rect, CRect(10, 0, 90, 40));
    SetMode(View::VIEWMODE_REPORT);
    Fill(1, 1, false);
    // A closed row with a title of 20 still comes out at 40, so the least height survives the
    // compiled copy too.
    EXPECT_EQ(Row(0).Height(), 40);
    SetMode(View::VIEWMODE_ICON);
    // The width comes from the node data kept for the Icon mode, 0,0,250,200, and is applied by
    // the switch of mode.
    EXPECT_EQ(view->GetRect().Width(), 250);
}

}  // namespace
