// Group view C by mouse, keys, band and inline edits on a headless stage:
// clicks injected with their key flags, keys with Shift and Ctrl held, and
// the selection, cursor and host callbacks they leave.
#include "platform/wigo/ItemScrollView.h"
#include "tests/groupview/GroupViewCScene.h"

namespace {

using namespace gvc;

// Three sub groups of three elements in Report mode; s0 and s1 open, s2
// closed.
struct GroupViewCInput : Scene {
    void SetUp() override
    {
        ASSERT_NE(Load(), nullptr);
        SetMode(View::VIEWMODE_REPORT);
        Fill(3, 3);
        Sub(2).OpenClose(false);
        scene.Advance(1000);
        CThreadLoop::RunUntilIdle();
        view->log.clear();
    }
    void Reset()
    {
        view->SetSelectAll(false);
        view->SetCursor(View::CID());
        view->SetFirstID(View::CID());
    }
    // A band dragged over the sub group list's map, in map coordinates.
    void Band(CPoint from, CPoint to)
    {
        auto* scroll = view->GetSubGroupListView()->GetItemScrollView();
        CItemScrollView::CProperty property;
        property.m_dwFlags = CItemScrollView::CProperty::MAPDRAG_EXTENTSELECT;
        scroll->SetProperty(property);
        CItem* map = scroll->GetMapCItem();
        map->SetName(u"map");
        scene.Drag("map", from, to);
        CThreadLoop::RunUntilIdle();
    }
};

TEST_F(GroupViewCInput, ClicksSelectByTheirKeyFlagsAndCtrlTogglesOnlyTheClickedMember)
{
    struct Step {
        const char* name;
        WPARAM keys;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string selection;
        const char* cursor;
    };
    const Case cases[] = {
        {"plain", {{"e0_1", 0}}, "e0_1", "e0_1"},
        {"ctrl keeps another sub group's", {{"e0_0", 0}, {"e1_2", MK_CONTROL}}, "e0_0 e1_2", "e1_2"},
        {"ctrl keeps a sub group beside an element", {{"s1", 0}, {"e0_0", MK_CONTROL}}, "e0_0 s1", "e0_0"},
        {"ctrl toggles off", {{"e0_0", 0}, {"e0_2", MK_CONTROL}, {"e0_0", MK_CONTROL}}, "e0_2", "e0_0"},
        {"shift from an element to a sub group takes both kinds",
         {{"e0_1", 0}, {"s2", MK_SHIFT}},
         "e0_1 e0_2 s1 e1_0 e1_1 e1_2 s2",
         "s2"},
        {"shift across a closed sub group skips its elements", {{"s2", 0}, {"e1_1", MK_SHIFT}}, "e1_1 e1_2 s2", "e1_1"},
        {"sub group alone", {{"e0_0", 0}, {"s1", 0}}, "s1", "s1"},
        {"empty space clears", {{"e0_0", 0}, {"SubGroupListView", 0}}, "", "e0_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        for (const Step& step : c.steps) {
            if (std::string(step.name) == "SubGroupListView")
                Click(step.name, step.keys, CPoint(150, 195));
            else
                Click(step.name, step.keys);
        }
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(Cursor(), c.cursor);
    }
}

TEST_F(GroupViewCInput, OneUserActionIsReportedOnceAsAUserOperation)
{
    Click("e0_1");
    EXPECT_EQ(view->log, (std::vector<std::string>{"select 1 user", "select 0 user"}));
}

TEST_F(GroupViewCInput, SelectAllTakesWhatTheViewModeShows)
{
    struct Case {
        int mode;
        std::string selection;
    };
    const Case cases[] = {
        {View::VIEWMODE_REPORT, "s0 e0_0 e0_1 e0_2 s1 e1_0 e1_1 e1_2 s2"},
        {View::VIEWMODE_ICON, "s0 s1 s2"},
        {View::VIEWMODE_REPORTFOCUSED, "s2 e2_0 e2_1 e2_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode, View::OPENCLOSE_HOST, c.mode == View::VIEWMODE_REPORTFOCUSED ? Sub(2) : View::CSubGroupID());
        view->SetSelectAll(true);
        EXPECT_EQ(Selection(), c.selection);
        view->SetSelectAll(false);
        EXPECT_EQ(Selection(), "");
    }
    // Ctrl+A goes the same way.
    SetMode(View::VIEWMODE_REPORT);
    Key('A', {VK_CONTROL});
    EXPECT_EQ(Selection(), "s0 e0_0 e0_1 e0_2 s1 e1_0 e1_1 e1_2 s2");
}

TEST_F(GroupViewCInput, ReportKeysFollowTheirTable)
{
    struct Case {
        const char* from;
        UINT key;
        const char* cursor;
        bool opened;  // s2 afterwards
    };
    const Case cases[] = {
        {"s0", VK_DOWN, "e0_0", false}, {"e0_2", VK_DOWN, "s1", false},    {"s1", VK_UP, "e0_2", false},
        {"e1_1", VK_LEFT, "s1", false}, {"e1_1", VK_RIGHT, "e1_1", false}, {"e1_1", VK_HOME, "s0", false},
        {"s0", VK_END, "s2", false},    {"s2", VK_RIGHT, "s2", true},  // a closed sub group opens
        {"s2", VK_UP, "e1_2", false},   {"s1", VK_DOWN, "e1_0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.key));
        Sub(2).OpenClose(false);
        Click(c.from);
        Key(c.key);
        EXPECT_EQ(Cursor(), c.cursor);
        EXPECT_EQ(Selection(), c.cursor);
        EXPECT_EQ(Sub(2).IsOpened(), c.opened);
    }
    // Right opens a closed sub group; a second Right moves to its first
    // element.
    Sub(2).OpenClose(false);
    Click("s2");
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    EXPECT_EQ(Cursor(), "e2_0");
}

TEST_F(GroupViewCInput, ReportFocusedKeysStayInTheFocusedSubGroup)
{
    SetMode(View::VIEWMODE_REPORTFOCUSED, View::OPENCLOSE_HOST, Sub(1));
    struct Case {
        const char* from;
        UINT key;
        const char* cursor;
    };
    const Case cases[] = {
        {"s1", VK_HOME, "s1"},     {"s1", VK_UP, "s1"},     {"s1", VK_PRIOR, "s1"}, {"e1_2", VK_DOWN, "e1_2"},
        {"e1_0", VK_NEXT, "e1_2"}, {"e1_2", VK_HOME, "s1"}, {"s1", VK_END, "e1_2"}, {"e1_1", VK_LEFT, "e1_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.key));
        view->SetCursor(View::CID());
        Click(c.from);
        Key(c.key);
        EXPECT_EQ(Cursor(), c.cursor);
    }
    // Without a focused sub group End has nowhere to go.
    SetMode(View::VIEWMODE_REPORTFOCUSED);
    view->SetCursor(Sub(0));
    Key(VK_END);
    EXPECT_EQ(Cursor(), "s0");
}

TEST_F(GroupViewCInput, PageDownMovesAsManyMembersAsFitIntoEightyPercentOfTheHeight)
{
    view->DeleteAll();
    Fill(20, 0, false);
    Click("s0");
    // Rows of 20 in a client of 200: the goal 160 lies between s8 and s9.
    Key(VK_NEXT);
    EXPECT_EQ(Cursor(), "s9");
    // Back from s9 the goal 20 is s1's top: the walk stops between s2 and
    // s1, eight steps.
    Key(VK_PRIOR);
    EXPECT_EQ(Cursor(), "s1");
}

TEST_F(GroupViewCInput, TheBandSelectsTitlesAndElementsRightOfTheFirstColumnAndInIconModeOnlyClears)
{
    // From the empty space below the rows (they end at 180) up over every
    // row, right of the first column (100): titles and elements.
    Band(CPoint(290, 195), CPoint(150, 1));
    EXPECT_EQ(Selection(), "s0 e0_0 e0_1 e0_2 s1 e1_0 e1_1 e1_2 s2");
    // Within the first column: the titles it meets, no element.
    Band(CPoint(90, 195), CPoint(10, 1));
    EXPECT_EQ(Selection(), "s0 s1 s2");

    SetMode(View::VIEWMODE_ICON);
    Band(CPoint(290, 195), CPoint(1, 1));
    EXPECT_EQ(Selection(), "");
}

TEST_F(GroupViewCInput, AHostTakesOverSelectingAllAndShiftsTheRectangleOfASubGroupScrolledIntoView)
{
    std::vector<bool> heard;
    view->selectAll = [&heard](bool select) { heard.push_back(select); };
    Click("e0_1");
    Click("e1_1", MK_SHIFT);  // clears through the host first
    Key('A', {VK_CONTROL});
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(Selection(), "e0_1 e0_2 s1 e1_0 e1_1");
    // A plain press lets the Shift of the last one go.
    Click("e1_1");

    // With ten more rows the map is 380 high: the row of s2 (160 to 180)
    // is scrolled into view at once, by the host's rectangle, 100 lower.
    CArray<View::CSubGroupID> more;
    view->AddSubGroup(10, more);
    CThreadLoop::RunUntilIdle();
    view->log.clear();
    view->moveViewForRect = [](CRect& rect) { rect.OffsetRect(0, 100); };
    Sub(2).MoveView(View::MOVEVIEWFORELEMENT_NEAR, 0);
    EXPECT_EQ(view->log, (std::vector<std::string>{"move view s2"}));
    EXPECT_GT(view->GetSubGroupListView()->GetViewofMap().top, 0);
}

TEST_F(GroupViewCInput, InlineEditsAreConfirmedByTheHostAndTheSubGroupListsColumnsDecide)
{
    const View::CElementID element = Sub(1).GetElementID(1);
    EXPECT_FALSE(view->DoTextEditMode(element, u"Title"));  // not editable in the sub group list
    EXPECT_EQ(view->log, (std::vector<std::string>{"confirm e1_1 Title"}));
    view->log.clear();
    ASSERT_TRUE(view->DoTextEditMode(element, u"Size"));
    EXPECT_EQ(view->log, (std::vector<std::string>{"confirm e1_1 Size", "shown e1_1 Size"}));
    view->log.clear();
    scene.PressKey(VK_ESCAPE);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(view->log, (std::vector<std::string>{"finished"}));

    view->log.clear();
    // A sub group is scrolled into view at once, then its row is edited.
    ASSERT_TRUE(view->DoTextEditMode(Sub(0), u"Size"));
    EXPECT_EQ(view->log, (std::vector<std::string>{"move view s0", "confirm s0 Size", "shown s0 Size"}));
    view->GetSubGroupListView()->SetSelectAll(false);
    dynamic_cast<CZuItemListView*>(view->GetSubGroupListView())->EndTextEditMode(false);
    view->refuseEdit = true;
    EXPECT_FALSE(view->DoTextEditMode(Sub(0), u"Size"));
    EXPECT_FALSE(view->DoTextEditMode(View::CID(), u"Size"));
}

TEST_F(GroupViewCInput, ATypedEditReachesTheHostWithTheElementAndEndAndHomeScrollAtOnce)
{
    ASSERT_TRUE(view->DoTextEditMode(Sub(1).GetElementID(2), u"Size"));
    view->log.clear();
    scene.Type(u"42 kB");
    scene.PressKey(VK_RETURN);
    CThreadLoop::RunUntilIdle();
    // Each change of the text is told, the last one the whole text.
    ASSERT_GE(view->log.size(), 2u);
    EXPECT_EQ(view->log.front(), "text e1_2 Size 4");
    EXPECT_EQ(view->log[view->log.size() - 2], "text e1_2 Size 42 kB");
    EXPECT_EQ(view->log.back(), "finished");

    // Ten more closed rows under s2: End goes to the last row and shows it
    // now, Home back to the top.
    CArray<View::CSubGroupID> more;
    view->AddSubGroup(10, more);
    more[9].GetItem()->SetName(u"last");
    CThreadLoop::RunUntilIdle();
    Click("s0");
    Key(VK_END);
    EXPECT_EQ(Cursor(), "last");
    const CRect shown = view->GetSubGroupListView()->GetViewofMap();
    EXPECT_LE(Row(12).bottom, shown.bottom);
    EXPECT_GT(shown.top, 0);
    Key(VK_HOME);
    EXPECT_EQ(Cursor(), "s0");
    EXPECT_EQ(view->GetSubGroupListView()->GetViewofMap().top, 0);
}

TEST_F(GroupViewCInput, TabMovesTheEditIntoTheNextSubGroupWithElementsAndOpensIt)
{
    Sub(1).OpenClose(false);
    view->DoTextEditMode(Sub(0).GetElementID(2), u"Size");
    view->log.clear();
    scene.PressKey(VK_TAB);
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(Sub(1).IsOpened());
    int edited = -1;
    CString column;
    CIIEditBox* box = nullptr;
    auto* list = dynamic_cast<CZuItemListView*>(Sub(1).GetElementListView());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsTextEditMode(edited, column, &box));
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(column, CString(u"Size"));
}

}  // namespace
