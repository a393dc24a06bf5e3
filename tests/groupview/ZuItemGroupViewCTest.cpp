// Group view C's model on a headless stage: made by class name, the host's
// callbacks when sub groups are added, opened and closed, the setting's
// steps (the focused sub group, the view modes' deselection, cursor and
// anchor), and the handles of members that go.
#include "tests/groupview/GroupViewCScene.h"

namespace {

using namespace gvc;

struct GroupViewC : Scene {};

TEST_F(GroupViewC, IsMadeByItsClassNameWithItsNamesAndDefaults)
{
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Item name="gv" classname="CZuItemGroupViewC">)"
                           R"(<Rect>0,0,300,200</Rect></Item></BaseItem>)"));
    auto* made = scene.Find<View>("gv");
    ASSERT_NE(made, nullptr);
    CStringArray names;
    made->GetClassNames(&names);
    ASSERT_GE(names.GetSize(), 2);
    EXPECT_EQ(names[names.GetSize() - 2], CString(u"CZuItemPlain"));
    EXPECT_EQ(names[names.GetSize() - 1], CString(u"CZuItemGroupViewC"));
    const View::CSetting setting = made->GetSetting();
    EXPECT_EQ(setting.m_nSelectMode, 1);
    EXPECT_EQ(setting.m_nViewMode, -1);
    EXPECT_EQ(setting.m_nOpenCloseMode, 0);
    EXPECT_TRUE(setting.m_FocusedSubGroupID.IsEmpty());
    ASSERT_NE(made->GetSubGroupListView(), nullptr);
    EXPECT_EQ(made->GetSubGroupListView()->GetName(), CString(u"SubGroupListView"));
    EXPECT_TRUE(made->GetMapRearrangeRectColumn().IsEmpty());
}

TEST_F(GroupViewC, AddingSubGroupsCallsBackPerOpenCloseModeAndLaysOutOnce)
{
    struct Case {
        int mode;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {0, {"add 0", "open 0", "select 0", "add 1", "open 1", "select 0"}},
        {1, {"add 0", "add 1"}},
        {2, {"add 0", "add 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CStage own;
        zutest::CStageScene fresh(own);
        ASSERT_TRUE(fresh.Load(Skin()));
        CThreadLoop::RunUntilIdle();
        auto* host = fresh.Find<CHostViewC>("gv");
        ASSERT_NE(host, nullptr);
        View::CSetting setting = host->GetSetting();
        setting.m_nOpenCloseMode = c.mode;
        host->SetSetting(setting);
        host->log.clear();
        const int layouts = host->GetLayoutCount();
        CArray<View::CSubGroupID> ids;
        host->AddSubGroup(2, ids);
        EXPECT_EQ(host->log, c.log);
        EXPECT_EQ(host->GetLayoutCount() - layouts, 1);
        ASSERT_EQ(ids.GetSize(), 2);
        EXPECT_EQ(ids[1], host->GetSubGroupID(1));
        EXPECT_EQ(ids[0].IsOpened(), c.mode == 0);
        // No element list is made until it is needed.
        EXPECT_EQ(ids[0].GetElementListView(), nullptr);
    }
}

TEST_F(GroupViewC, OpeningAndClosingFollowTheModeAndClosingClearsTheElementSelection)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(2, 2, false);
    view->log.clear();
    Sub(0).OpenClose(true);
    EXPECT_EQ(view->log, (std::vector<std::string>{"open 0", "select 0"}));
    Sub(0).GetElementID(1).SetSelect(true);
    view->log.clear();
    Sub(0).OpenClose(false);
    EXPECT_EQ(view->log, (std::vector<std::string>{"close 0", "select 1"}));
    EXPECT_EQ(Selection(), "");

    // Mode 0 only opens, mode 1 only closes: a forbidden request calls
    // nothing.
    SetMode(View::VIEWMODE_REPORT, View::OPENCLOSE_CLOSE);
    view->log.clear();
    Sub(0).OpenClose(true);
    EXPECT_TRUE(view->log.empty());
    EXPECT_FALSE(Sub(0).IsOpened());
}

TEST_F(GroupViewC, TheFocusedSubGroupIsOpenInReportFocusedAndEverythingOutsideItIsDeselected)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(3, 2, false);
    Sub(0).SetSelect(true);
    Sub(2).GetElementListView()->SetSelectAll(true);
    Sub(1).GetElementID(0).SetSelect(true);
    view->SetCursor(Sub(2).GetElementID(1));
    view->SetFirstID(Sub(1).GetElementID(0));
    view->log.clear();

    SetMode(View::VIEWMODE_REPORTFOCUSED, View::OPENCLOSE_HOST, Sub(1));
    EXPECT_EQ(view->log, (std::vector<std::string>{"open 1", "select 3", "mode"}));
    EXPECT_TRUE(Sub(1).IsOpened());
    EXPECT_FALSE(Sub(0).IsOpened());
    EXPECT_EQ(Selection(), "e1_0");
    // The cursor moves into the focused sub group; the anchor is in it.
    EXPECT_EQ(Cursor(), "s1");
    EXPECT_EQ(Anchor(), "e1_0");
    // Open already: a request to open does nothing.
    view->log.clear();
    Sub(1).OpenClose(true);
    EXPECT_TRUE(view->log.empty());

    // Only the focused sub group changes: the mode callback still comes.
    SetMode(View::VIEWMODE_REPORTFOCUSED, View::OPENCLOSE_HOST, Sub(0));
    EXPECT_EQ(view->log.back(), "mode");
    CArray<View::CSubGroupID> opened;
    view->GetOpenedSubGroupIDs(opened);
    ASSERT_EQ(opened.GetSize(), 1);
    EXPECT_EQ(opened[0], Sub(0));
}

TEST_F(GroupViewC, IconTurnsCursorAndAnchorIntoSubGroupsAndReportClearsClosedSubGroupsOnly)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(2, 2);
    Sub(0).GetElementID(0).SetSelect(true);
    view->SetCursor(Sub(0).GetElementID(1));
    SetMode(View::VIEWMODE_ICON);
    EXPECT_EQ(Selection(), "");
    EXPECT_EQ(Cursor(), "s0");
    EXPECT_EQ(Anchor(), "s0");  // none: the first row's

    // From ReportFocused on the closed s1 to Report: s1's elements are
    // cleared, those of the open s0 stay.
    SetMode(View::VIEWMODE_REPORT);
    Sub(1).OpenClose(false);
    SetMode(View::VIEWMODE_REPORTFOCUSED, View::OPENCLOSE_HOST, Sub(1));
    Sub(0).GetElementListView()->SetSelectAll(true);
    Sub(1).GetElementListView()->SetSelectAll(true);
    EXPECT_EQ(Selection(), "e0_0 e0_1 e1_0 e1_1");
    SetMode(View::VIEWMODE_REPORT, View::OPENCLOSE_HOST, Sub(1));
    EXPECT_EQ(Selection(), "e0_0 e0_1");
}

TEST_F(GroupViewC, HandlesOfMembersThatGoActAsEmptyAndTheFocusedSubGroupIsForgotten)
{
    ASSERT_NE(Load(), nullptr);
    SetMode(View::VIEWMODE_REPORT);
    Fill(2, 2);
    const View::CElementID element = Sub(1).GetElementID(1);
    const unsigned int key = static_cast<unsigned int>(element);
    EXPECT_EQ(View::CElementID(View::CID(key)), element);
    EXPECT_EQ(element.GetSerialIndex(), 3);
    EXPECT_TRUE(View::CSubGroupID(View::CID(element)).IsEmpty());
    view->SetCursor(element);
    element.Delete();
    EXPECT_TRUE(element.IsEmpty());
    EXPECT_TRUE(View::CID(key).IsEmpty());
    EXPECT_TRUE(view->GetCursor().IsEmpty());

    SetMode(View::VIEWMODE_REPORTFOCUSED, View::OPENCLOSE_HOST, Sub(0));
    const View::CSubGroupID focused = Sub(0);
    view->DeleteAll();
    EXPECT_TRUE(focused.IsEmpty());
    EXPECT_TRUE(view->GetSetting().m_FocusedSubGroupID.IsEmpty());
    EXPECT_EQ(focused.GetIndex(), -1);
    EXPECT_EQ(view->GetSubGroupCount(), 0);
}

}  // namespace
