// Group view B on a headless stage: a host subclass, made by the stage's
// class factory, logs its callbacks; the tests fill the view through its
// handles and compare the whole log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "groupview/ZuItemGroupViewB.h"
#include "platform/winapi/MessageLoop.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupViewB;

// Logs every callback as one line.
class CHostView : public CZuItemGroupViewB {
public:
    std::vector<std::string> log;
    // Run inside the next selection callback (once).
    std::function<void()> onSelect;

    // The dynamic column elements asked for, as "sub group <row> <column>"
    // or "element <index> <column>".
    std::vector<std::string> columns;
    // Whether the user may drag elements into a new order.
    bool reorderable = false;

    void OnGroupViewModeChanged() override { log.push_back("mode"); }
    CItem* NewDynamicColumnElement(const CSubGroupID& id, const CString& column) override
    {
        // These requests go into a list of their own, so that the callback log can be compared
        // whole without the layout's requests in it. The base class still makes the element.
        columns.push_back("sub group " + std::to_string(id.GetIndex()) + " " + column.ToUtf8());
        return CZuItemGroupViewB::NewDynamicColumnElement(id, column);
    }
    CItem* NewDynamicColumnElement(CItem* element, const CString& column) override
    {
        // The host gets a bare item here, so it is turned into a handle first to learn its index
        // within the sub group.
        CElementID id;
        GetElementID(element, id);
        columns.push_back("element " + std::to_string(id.GetLocalIndex()) + " " + column.ToUtf8());
        return CZuItemGroupViewB::NewDynamicColumnElement(element, column);
    }
    bool OnZuGroupViewIsOrderReplaceable(CSubGroupID id) const override { return reorderable && !id.IsEmpty(); }
    void OnAddSubGroup(CSubGroupID id) override { log.push_back("add " + std::to_string(id.GetIndex())); }
    void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) override
    {
        // The state is read from the handle during the callback, so the line also shows that the
        // change has already been applied when the host is called.
        log.push_back((id.IsOpened() ? "open " : "close ") + std::to_string(id.GetIndex()));
    }
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        // The number is how many members changed, not how many are selected. " user" is added only
        // for a CAfterNotify opened as a user operation; for another kind of notify the cast gives
        // null and the word is left out.
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        log.push_back("select " + std::to_string(notify->GetChangedElements().GetSize()) +
                      (scope && scope->IsUserOperation() ? " user" : ""));
    }
};

class CFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        // Only the host class is added by name; every other class name in the skin goes on to the
        // base factory.
        if (className == u"CHostView")
            return new CHostView;
        return CZuClassFactory::NewItem(className);
    }
};

class CStage : public CZuStage {
protected:
    // The fixture's stage uses this factory, which is how classname="CHostView" in the skin
    // becomes the logging subclass.
    CZuClassFactory* CreateClassFactory() override { return new CFactory(this); }
};

struct GroupViewB : zutest::TStageTest<CStage> {
    CHostView* Load(const std::string& inside = "") { return LoadInto(scene, inside); }
    // Static and given its scene, so that a test with several cases can load a new view for each
    // instead of using the fixture's scene.
    static CHostView* LoadInto(zutest::CStageScene& scene, const std::string& inside = "",
                               const char* className = "CHostView")
    {
        if (!scene.Load(std::string(R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect><Item name="gv" classname=")") +
                        className + R"("><Rect>0,0,300,200</Rect>)" + inside + "</Item></BaseItem>"))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        return scene.Find<CHostView>("gv");
    }
    static void SetOpenCloseMode(View* view, int mode)
    {
        // Starting from the current setting keeps the view mode and select mode as the test left
        // them.
        View::CSetting setting = view->GetSetting();
        setting.m_nOpenCloseMode = mode;
        view->SetSetting(setting);
    }
    // The handles come back in list order, so index i in the vector is the element's local index
    // until something is removed.
    static std::vector<View::CElementID> Elements(View* view, const View::CSubGroupID& sub, int n)
    {
        CArray<View::CElementID> ids;
        view->AddElement(sub, n, ids);
        std::vector<View::CElementID> out;
        for (int i = 0; i < ids.GetSize(); ++i)
            out.push_back(ids[i]);
        return out;
    }
};

TEST_F(GroupViewB, IsMadeByItsClassNameWithItsNames)
{
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Item name="gv" classname="CZuItemGroupViewB">)"
                           R"(<Rect>0,0,300,200</Rect></Item></BaseItem>)"));
    auto* view = scene.Find<View>("gv");
    ASSERT_NE(view, nullptr);
    CStringArray names;
    view->GetClassNames(&names);
    // The class names run from base to derived, so the last two are checked and the number of
    // names before them is left open.
    ASSERT_GE(names.GetSize(), 2);
    EXPECT_EQ(names[names.GetSize() - 2], CString(u"CZuItemPlain"));
    EXPECT_EQ(names[names.GetSize() - 1], CString(u"CZuItemGroupViewB"));
    // The skin gives the view nothing but a rectangle, so the setting, the blank and the sub group
    // list checked here are what the view provides by itself.
    EXPECT_EQ(view->GetSetting(), View::CSetting());
    EXPECT_EQ(view->GetLayout().m_rect, CRect(6, 100, 6, 6));
    ASSERT_NE(view->GetSubGroupListView(), nullptr);
    EXPECT_EQ(view->GetSubGroupListView()->GetName(), CString(u"SubGroupListView"));
}

TEST_F(GroupViewB, AddingSubGroupsCallsBackPerOpenCloseModeAndLaysOutOnce)
{
    struct Case {
        int mode;
        std::vector<std::string> log;
    };
    // In mode 0 each new sub group is opened as it is added, and the open, with its own "select
    // 0", comes before the next add. Modes 1 and 2 leave new sub groups closed and report only the
    // adds.
    const Case cases[] = {
        {0, {"add 0", "open 0", "select 0", "add 1", "open 1", "select 0", "add 2", "open 2", "select 0"}},
        {1, {"add 0", "add 1", "add 2"}},
        {2, {"add 0", "add 1", "add 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CStage own;
        zutest::CStageScene fresh(own);
        CHostView* view = LoadInto(fresh);
        ASSERT_NE(view, nullptr);
        SetOpenCloseMode(view, c.mode);
        // Setting the mode may itself call the host, so the log is emptied to leave only what
        // AddSubGroup() causes.
        view->log.clear();
        const int layouts = view->GetLayoutCount();
        CArray<View::CSubGroupID> ids;
        view->AddSubGroup(3, ids);
        EXPECT_EQ(view->log, c.log);
        // Three sub groups added in one call share a single layout, even in mode 0, where each is
        // also opened.
        EXPECT_EQ(view->GetLayoutCount() - layouts, 1);
        ASSERT_EQ(ids.GetSize(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ids[i], view->GetSubGroupID(i));
            EXPECT_EQ(ids[i].IsOpened(), c.mode == 0);
        }
    }
}

TEST_F(GroupViewB, OpenCloseFollowsTheModeAndAForbiddenRequestMakesNoCall)
{
    struct Case {
        int mode;
        bool open;  // the request, on a sub group in the other state
        bool applied;
    };
    // Mode 0 keeps sub groups open and refuses to close them, mode 1 keeps them closed and refuses
    // to open them, and mode 2 allows both.
    const Case cases[] = {
        {0, false, false},
        {1, true, false},
        {2, true, true},
        {2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.open ? " open" : " close"));
        CStage own;
        zutest::CStageScene fresh(own);
        CHostView* view = LoadInto(fresh);
        ASSERT_NE(view, nullptr);
        // Mode 2 lets the sub group be put in the other state first.
        SetOpenCloseMode(view, 2);
        View::CSubGroupID sub = view->AddSubGroup();
        sub.OpenClose(!c.open);
        SetOpenCloseMode(view, c.mode);
        // Modes 0 and 1 open or close every sub group when they are set.
        ASSERT_EQ(sub.IsOpened(), c.mode == 2 ? !c.open : c.mode == 0);
        view->log.clear();
        sub.OpenClose(c.open);
        EXPECT_EQ(sub.IsOpened(), c.applied ? c.open : !c.open);
        // A refused request still ends in a selection report with no changes, so "select 0" is
        // heard in both cases. What is missing is the open or close line.
        const std::vector<std::string> heard =
            c.applied ? std::vector<std::string>{std::string(c.open ? "open 0" : "close 0"), "select 0"}
                      : std::vector<std::string>{"select 0"};
        EXPECT_EQ(view->log, heard);
    }
}

TEST_F(GroupViewB, ClosingDeselectsTheElementsAndTheHostHearsItOnceAsNoUserOperation)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    SetOpenCloseMode(view, 2);
    View::CSubGroupID sub = view->AddSubGroup();
    sub.OpenClose(true);
    std::vector<View::CElementID> elements = Elements(view, sub, 3);
    elements[0].SetSelect(true);
    elements[2].SetSelect(true);
    view->log.clear();
    sub.OpenClose(false);
    // The close is reported first. The two deselected elements then arrive together as one "select
    // 2", without " user" because the program closed the sub group.
    EXPECT_EQ(view->log, (std::vector<std::string>{"close 0", "select 2"}));
    for (const View::CElementID& e : elements)
        EXPECT_FALSE(e.IsSelected());
}

TEST_F(GroupViewB, AddSubGroupAppendsAddElementReplacesAndNothingHappensForNoCount)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    CArray<View::CSubGroupID> subs;
    // An empty handle put in beforehand shows that AddSubGroup() appends: 1 + 2 = 3 entries, with
    // the first still empty.
    subs.Add(View::CSubGroupID());
    view->AddSubGroup(2, subs);
    EXPECT_EQ(subs.GetSize(), 3);
    EXPECT_TRUE(subs[0].IsEmpty());
    view->AddSubGroup(0, subs);
    view->AddSubGroup(-1, subs);
    EXPECT_EQ(subs.GetSize(), 3);
    EXPECT_EQ(view->GetSubGroupCount(), 2);

    // Three old handles and two new elements tell replacing from appending: the array must end at
    // 2, not 5. The later call with a count of 0 leaves even the old contents alone.
    CArray<View::CElementID> ids;
    ids.Add(View::CElementID());
    ids.Add(View::CElementID());
    ids.Add(View::CElementID());
    view->AddElement(subs[1], 2, ids);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[1].GetLocalIndex(), 1);
    view->AddElement(subs[1], 0, ids);
    EXPECT_EQ(ids.GetSize(), 2);
    // The manager's order: sub groups, each followed by its elements.
    EXPECT_EQ(view->GetElementCount(), 4);
    // The manager counts both kinds: subs[1] is at 0, its elements at 1 and 2, subs[2] at 3, and
    // the element added to it next at 4.
    EXPECT_EQ(subs[1].GetMember()->GetPosition(), 0);
    EXPECT_EQ(ids[0].GetMember()->GetPosition(), 1);
    View::CElementID first = view->AddElement(subs[2]);
    EXPECT_EQ(subs[2].GetMember()->GetPosition(), 3);
    EXPECT_EQ(first.GetMember()->GetPosition(), 4);
    EXPECT_EQ(first.GetSubGroupID(), subs[2]);
}

TEST_F(GroupViewB, SerialIndexCountsClosedSubGroupsAndOutOfRangeGivesEmptyHandles)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    SetOpenCloseMode(view, 2);
    CArray<View::CSubGroupID> subs;
    view->AddSubGroup(3, subs);
    // The sub groups hold 2, 0 and 3 elements and all are closed. The last element's serial index
    // is 2 + 0 + 2 = 4, so closed and empty sub groups do not break the count, and 5 is the first
    // index out of range.
    Elements(view, subs[0], 2);
    Elements(view, subs[2], 3);
    EXPECT_FALSE(subs[0].IsOpened());
    const View::CElementID last = subs[2].GetElementID(2);
    EXPECT_EQ(last.GetSerialIndex(), 4);
    EXPECT_EQ(view->GetElementIDBySerialIndex(4), last);
    EXPECT_EQ(view->GetElementIDBySerialIndex(1), subs[0].GetElementID(1));
    for (int index : {-1, 5, 1000})
        EXPECT_TRUE(view->GetElementIDBySerialIndex(index).IsEmpty()) << index;
    for (int row : {-1, 3})
        EXPECT_TRUE(view->GetSubGroupID(row).IsEmpty()) << row;
    EXPECT_TRUE(subs[1].GetElementID(0).IsEmpty());
    EXPECT_TRUE(subs[2].GetElementID(3).IsEmpty());
    CArray<View::CElementID> all;
    view->GetAllElementIDs(all);
    EXPECT_EQ(all.GetSize(), 5);
    // A closed sub group's element counts as in view.
    EXPECT_TRUE(last.IsInView());
    bool h = false, v = true;
    EXPECT_TRUE(last.IsOutView(h, v));
    EXPECT_FALSE(h);
    EXPECT_TRUE(v);
}

TEST_F(GroupViewB, HandlesRoundTripThroughIntegersAndActAsEmptyOnceTheirMemberIsGone)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    View::CSubGroupID sub = view->AddSubGroup();
    std::vector<View::CElementID> elements = Elements(view, sub, 3);
    // The numbers are taken while the members are alive, so that the same keys can be tried again
    // after the deletions and must then give empty handles.
    const unsigned int subKey = static_cast<unsigned int>(sub);
    const unsigned int elementKey = static_cast<unsigned int>(elements[1]);
    EXPECT_NE(subKey, 0u);
    EXPECT_NE(subKey, elementKey);
    EXPECT_EQ(View::CSubGroupID(View::CID(subKey)), sub);
    EXPECT_EQ(View::CElementID(View::CID(elementKey)), elements[1]);
    // A sub group's key is valid but of the wrong kind, so converting it to an element handle
    // gives an empty one rather than some element.
    EXPECT_TRUE(View::CElementID(View::CID(subKey)).IsEmpty());
    EXPECT_TRUE(View::CID(0u).IsEmpty());

    // Cursor and first ID are put on different elements, so that each deletion is seen to clear
    // the one that pointed at the deleted member and leave the other.
    view->SetCursor(elements[1]);
    view->SetFirstID(elements[2]);
    elements[1].Delete();
    // The handle in the vector was not touched, yet it reads as empty: a handle has to find its
    // member again at each use.
    EXPECT_TRUE(elements[1].IsEmpty());
    EXPECT_TRUE(View::CID(elementKey).IsEmpty());
    EXPECT_TRUE(view->GetCursor().IsEmpty());
    EXPECT_EQ(view->GetFirstID(), elements[2]);
    elements[2].Delete();
    EXPECT_TRUE(view->GetFirstID().IsEmpty());
    EXPECT_EQ(elements[0].GetLocalIndex(), 0);
    // Every operation on a dead handle is harmless.
    EXPECT_FALSE(elements[1].SetSelect(true));
    EXPECT_EQ(elements[1].GetSerialIndex(), -1);
    elements[1].Delete();

    sub.Delete();  // removes nothing
    EXPECT_EQ(view->GetSubGroupCount(), 1);
    view->DeleteAll();
    EXPECT_EQ(view->GetSubGroupCount(), 0);
    EXPECT_EQ(view->GetElementCount(), 0);
    EXPECT_TRUE(sub.IsEmpty());
    EXPECT_TRUE(elements[0].IsEmpty());
    EXPECT_TRUE(View::CID(subKey).IsEmpty());
    EXPECT_EQ(sub.GetIndex(), -1);
    sub.OpenClose(true);
    // Adding through a dead sub group handle gives back an empty element handle, so a caller that
    // keeps handles must check the result.
    EXPECT_TRUE(view->AddElement(sub).IsEmpty());
}

TEST_F(GroupViewB, DeletingAnElementWhileItsCellIsEditedEndsTheEditFirst)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    View::CSubGroupID sub = view->AddSubGroup();
    std::vector<View::CElementID> elements = Elements(view, sub, 2);
    auto* list = dynamic_cast<CZuItemListView*>(sub.GetElementListView());
    ASSERT_NE(list, nullptr);
    list->AddColumn(u"A");
    list->SetInlineEditable(u"A", true);
    CThreadLoop::RunUntilIdle();
    // The edit is on row 1, the same element that is deleted next.
    if (!list->DoTextEditMode(1, u"A"))
        GTEST_SKIP() << "no edit box on this display";
    elements[1].Delete();
    // The loop has not run since Delete(), so the edit must end inside that call, not through
    // queued work. The idle run at the end lets whatever the edit left queued meet the shortened
    // list.
    EXPECT_FALSE(list->IsTextEditMode());
    EXPECT_EQ(list->GetElementCount(), 1);
    CThreadLoop::RunUntilIdle();
}

TEST_F(GroupViewB, SelectionMadeStraightOnAListReachesTheHostOnceAtTheOutermostScope)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    View::CSubGroupID sub = view->AddSubGroup();
    std::vector<View::CElementID> elements = Elements(view, sub, 3);
    view->log.clear();
    // This change goes to the list directly, with no notify scope around it, so the host hears
    // nothing although the element is selected.
    sub.GetElementListView()->SetElementSelect(2, true);
    EXPECT_EQ(view->log, (std::vector<std::string>{}));  // no scope was open: nothing to report yet
    {
        // Only the outermost scope reports, and with its own flag: the inner one, opened as no
        // user operation, neither reports when it ends nor takes " user" away.
        const View::CAfterNotify notify(view, true);
        sub.GetElementListView()->SetElementSelect(0, true);
        {
            const View::CAfterNotify inner(view, false);
            elements[1].SetSelect(true);
        }
        EXPECT_EQ(view->log, (std::vector<std::string>{}));
    }
    // The 2 covers elements 0 and 1, changed inside the scope. Element 2 was selected before it
    // opened and is not counted, though it is among the 3 selected ones below.
    EXPECT_EQ(view->log, (std::vector<std::string>{"select 2 user"}));
    CArray<View::CElementID> selected;
    view->GetSelectedElementIDs(selected);
    EXPECT_EQ(selected.GetSize(), 3);

    view->log.clear();
    view->SetSelectAll(false);
    EXPECT_EQ(view->log, (std::vector<std::string>{"select 3"}));
    EXPECT_TRUE(view->GetSelectedFirstID().IsEmpty());
}

TEST_F(GroupViewB, SubGroupsAreNotSelectableInSelectModeZero)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    View::CSubGroupID sub = view->AddSubGroup();
    // The default select mode accepts a sub group. It is deselected again before the mode changes,
    // so the last check sees the refusal and not a selection left over.
    EXPECT_TRUE(sub.SetSelect(true));
    EXPECT_TRUE(sub.IsSelected());
    sub.SetSelect(false);
    View::CSetting setting = view->GetSetting();
    setting.m_nSelectMode = 0;
    view->SetSetting(setting);
    EXPECT_FALSE(sub.SetSelect(true));
    EXPECT_FALSE(sub.IsSelected());
}

TEST_F(GroupViewB, ReportStacksRowsOfTitleAndOpenListWithoutGaps)
{
    CHostView* view = Load(R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize>)"
                           R"(</GroupViewSubGroupListView>)");
    ASSERT_NE(view, nullptr);
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_REPORT;
    setting.m_nOpenCloseMode = 2;
    view->SetSetting(setting);
    // The change to Report calls the host exactly once. The log is compared before any sub group
    // is added, because adding writes lines of its own.
    EXPECT_EQ(view->log, (std::vector<std::string>{"mode"}));
    CArray<View::CSubGroupID> subs;
    view->AddSubGroup(3, subs);
    Elements(view, subs[0], 2);
    Elements(view, subs[1], 3);
    subs[1].OpenClose(true);
    CThreadLoop::RunUntilIdle();
    CItemListView* list = view->GetSubGroupListView();
    EXPECT_EQ(list->GetRect(), CRect(0, 0, 300, 200));
    // This skin sets no element height, so it is read from the list, margin included, instead of
    // being assumed.
    const int element = subs[1].GetElementListView()->GetElementRectSizeAddMarign(0).cy;
    // The right edge is compared with itself and so left open; only left, top and bottom are
    // checked.
    EXPECT_EQ(list->GetElementRect(0), CRect(0, 0, list->GetElementRect(0).right, 24));
    EXPECT_EQ(list->GetElementRect(1).top, 24);
    // Row 1 starts at 24, below the closed row 0, whose two elements take no room. It then has its
    // own title of 24 and three elements.
    EXPECT_EQ(list->GetElementRect(1).bottom, 24 + 24 + 3 * element);
    EXPECT_EQ(list->GetElementRect(2).top, list->GetElementRect(1).bottom);
    EXPECT_EQ(list->GetElementRect(2).Height(), 24);
    const CRect inner = subs[1].GetElementListView()->GetRect();
    // The list's rectangle is relative to its row, so it starts at 24, right under the title.
    EXPECT_EQ(inner.top, 24);
    EXPECT_EQ(inner.Height(), 3 * element);
    EXPECT_GE(inner.Width(), 300);

    // The same layout again lays out nothing.
    const int layouts = view->GetLayoutCount();
    view->SetLayout(view->GetLayout());
    EXPECT_EQ(view->GetLayoutCount(), layouts);
}

TEST_F(GroupViewB, TheAnimationScopeRestoresTheListsOwnSetting)
{
    CHostView* view = Load();
    ASSERT_NE(view, nullptr);
    CItemListView* list = view->GetSubGroupListView();
    for (bool enable : {false, true}) {
        SCOPED_TRACE(enable);
        // The second argument is the inherit flag, read back at the end. Both values of the first
        // are tried, so a scope that simply left the flag on would fail for false.
        list->SetAnimationEnable(enable, true);
        {
            const View::CRegulateElementAnime scope(view, false);
            // Inside the scope the list's own flag reads true whichever value it had before, so
            // the old value has to be kept by the scope and put back when it ends.
            EXPECT_TRUE(list->GetAnimationEnableOwn());
        }
        // It starts as false, so the final check holds only if the call writes true.
        bool inherit = false;
        EXPECT_EQ(list->GetAnimationEnableOwn(&inherit), enable);
        EXPECT_TRUE(inherit);
    }
}

TEST_F(GroupViewB, AViewNeverCreatedFreesItsList)
{
    // Under the sanitizers a leak of the list would fail here.
    const View view;
    // Queries have to work on a view that has no stage and no skin: the count is 0 and any row
    // gives an empty handle.
    EXPECT_EQ(view.GetSubGroupCount(), 0);
    EXPECT_TRUE(view.GetSubGroupID(0).IsEmpty());
}

TEST_F(GroupViewB, DynamicColumnElementsComeFromTheHostsFactoriesAndReportListsShareTheRowsHeader)
{
    CHostView* view = Load(R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize>)"
                           R"(<ColumnHeight>20</ColumnHeight><ColumnData name="Title" width="180"/>)"
                           R"(<ColumnData name="Length" width="200"/></GroupViewSubGroupListView>)");
    ASSERT_NE(view, nullptr);
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_REPORT;
    setting.m_nOpenCloseMode = 2;
    view->SetSetting(setting);
    View::CSubGroupID sub = view->AddSubGroup();
    Elements(view, sub, 2);
    sub.OpenClose(true);
    CThreadLoop::RunUntilIdle();
    CItemListView* rows = view->GetSubGroupListView();
    CItemListView* list = sub.GetElementListView();
    // In Report an element list uses the header of the sub group list, so the cells of both line
    // up under the same columns.
    EXPECT_EQ(list->GetActiveColumnHeader(), rows->GetColumnHeader());
    // The columns (380) are wider than the view (300).
    EXPECT_EQ(list->GetRect().Width(), 380);
    // The sub group's cells are asked for first, then each element's, column by column: (1 + 2) *
    // 2 = 6 requests.
    EXPECT_EQ(view->columns, (std::vector<std::string>{"sub group 0 Title", "sub group 0 Length", "element 0 Title",
                                                       "element 0 Length", "element 1 Title", "element 1 Length"}));
    // The counts go by row and not by cell: one sub group and two elements, although two columns
    // were made for each.
    EXPECT_EQ(rows->GetDynamicElementCount(), 1);
    EXPECT_EQ(list->GetDynamicElementCount(), 2);
    // One call on the view clears both levels, the rows and the element lists inside them.
    view->DeleteDynamicElementAll();
    EXPECT_EQ(rows->GetDynamicElementCount(), 0);
    EXPECT_EQ(list->GetDynamicElementCount(), 0);
}

TEST_F(GroupViewB, ADragReordersAnElementListOnlyWhenTheHostAllowsAndTheManagerFollowsTheList)
{
    CHostView* view = Load(R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize>)"
                           R"(<ColumnHeight>0</ColumnHeight></GroupViewSubGroupListView>)"
                           R"(<KeepNodeData name="ElementListView"><ListElementSize>0,20</ListElementSize>)"
                           R"(<ColumnHeight>0</ColumnHeight></KeepNodeData>)");
    ASSERT_NE(view, nullptr);
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_REPORT;
    setting.m_nOpenCloseMode = 2;
    view->SetSetting(setting);
    View::CSubGroupID sub = view->AddSubGroup();
    const std::vector<View::CElementID> elements = Elements(view, sub, 3);
    for (int i = 0; i < 3; ++i)
        elements[static_cast<std::size_t>(i)].GetItem()->SetName(CString::FromUtf8("e" + std::to_string(i)));
    sub.OpenClose(true);
    CThreadLoop::RunUntilIdle();
    // The element list's order and the manager's, by name.
    auto orders = [&] {
        // The list's order comes from the sub group's handles, the manager's from a walk over all
        // its members, in which sub groups turn into empty element handles and are skipped.
        std::string list, manager;
        CArray<View::CElementID> ids;
        sub.GetElementIDs(ids);
        for (int i = 0; i < ids.GetSize(); ++i)
            list += ids[i].GetItem()->GetName().ToUtf8();
        for (int i = 0; i < view->GetElementCount(); ++i)
            if (View::CElementID e{View::CID(view->GetElement(i))}; !e.IsEmpty())
                manager += e.GetItem()->GetName().ToUtf8();
        return std::make_pair(list, manager);
    };
    // The refused drag comes first and must leave e0, e1, e2 in place, because the allowed one
    // starts from that order.
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        view->reorderable = allowed;
        // e0 is selected by a click, then dragged below e2.
        scene.Click("e0", CPoint(5, 5));
        View::CElementID e0;
        ASSERT_TRUE(View::GetElementID(scene.Find("e0"), e0));
        // The click must have selected e0 before the drag, so that the drag starts on a selected
        // element.
        ASSERT_TRUE(e0.IsSelected());
        // 3 * 20 - 3 is 57, just short of the end of three elements of 20, so the drop lands at
        // the last one and e0 moves behind e2.
        scene.Drag("e0", CPoint(5, 5), CPoint(5, 3 * 20 - 3), 6);
        const auto [list, manager] = orders();
        EXPECT_EQ(list, allowed ? "e1e2e0" : "e0e1e2");
        // Compared in both rounds: whether or not the list changed, the manager must hold the
        // elements in the same order, or ranges and serial walks would disagree with what is
        // shown.
        EXPECT_EQ(manager, list);
    }
}

}  // namespace
