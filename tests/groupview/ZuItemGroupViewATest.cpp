// Group view A on a headless stage, its model and its host side: a host
// subclass, made by the stage's class factory, logs its callbacks; the
// tests fill the view through its handles and compare the log, the
// manager order and the rows.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "groupview/ZuItemGroupView.h"
#include "platform/afx/Exception.h"
#include "platform/winapi/MessageLoop.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupView;

// Logs every callback as one line; members are named by their text.
class CHostView : public CZuItemGroupView {
public:
    std::vector<std::string> log;
    // Run inside the next open/close callback (once).
    std::function<void()> onOpenClose;

    static std::string Name(const CID& id)
    {
        if (CSubGroupID sub(id); !sub.IsEmpty())
            return sub.GetText().ToUtf8();
        if (CElementID element(id); !element.IsEmpty())
            return element.GetItem()->GetName().ToUtf8();
        return "?";
    }
    void OnGroupViewModeChanged() override { log.push_back("mode"); }
    void OnAddSuperGroup(CSuperGroupID id) override { log.push_back("super " + id.GetText().ToUtf8()); }
    void OnAddSubGroup(CSubGroupID id) override { log.push_back("add " + std::to_string(id.GetIndex())); }
    void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) override
    {
        log.push_back((id.IsOpened() ? "open " : "close ") + std::to_string(id.GetIndex()));
        if (auto react = std::exchange(onOpenClose, nullptr))
            react();
    }
    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        log.push_back("select " + std::to_string(notify->GetChangedElements().GetSize()) +
                      (scope && scope->IsUserOperation() ? " user" : ""));
    }
    bool OnZuGroupViewIsOrderReplaceable(CSubGroupID id) const override { return id.GetIndex() == 0; }
    void OnZuGroupViewElementOrderChanged(CSubGroupID id, int index, const CUIntArray& moved, const CKRange<int>& range,
                                          const CUIntArray& order) override
    {
        (void)index, (void)moved, (void)range, (void)order;
        log.push_back("order " + std::to_string(id.GetIndex()));
    }
};

class CFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CHostView")
            return new CHostView;
        return CZuClassFactory::NewItem(className);
    }
};

class CStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CFactory(this); }
};

struct GroupViewA : zutest::TStageTest<CStage> {
    CHostView* view = nullptr;

    void SetUp() override { view = LoadInto(scene); }
    static CHostView* LoadInto(zutest::CStageScene& scene, const std::string& inside = "")
    {
        if (!scene.Load(R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect><Item name="gv" classname="CHostView">)"
                        R"(<Rect>0,0,300,200</Rect>)" +
                        inside + "</Item></BaseItem>"))
            return nullptr;
        CThreadLoop::RunUntilIdle();
        return scene.Find<CHostView>("gv");
    }
    static void SetOpenCloseMode(View* v, int mode)
    {
        View::CSetting setting = v->GetSetting();
        setting.m_nOpenCloseMode = mode;
        v->SetSetting(setting);
    }
    static View::CSuperGroupID Super(View* v, const char* name)
    {
        View::CSuperGroupID id = v->AddSuperGroup();
        id.SetText(CString::FromUtf8(name));
        return id;
    }
    static View::CSubGroupID Sub(View* v, const View::CSuperGroupID& super, const std::string& name, int elements)
    {
        View::CSubGroupID id = v->AddSubGroup(super);
        id.SetText(CString::FromUtf8(name));
        CArray<View::CElementID> ids;
        v->AddElement(id, elements, ids);
        for (int i = 0; i < ids.GetSize(); ++i)
            ids[i].GetItem()->SetName(CString::FromUtf8(name + "." + std::to_string(i)));
        return id;
    }
    // The manager order by names: "S<row>" for a super group, a sub
    // group's text, an element's item name.
    static std::string Order(View* v)
    {
        std::string out;
        for (int i = 0; i < v->GetElementCount(); ++i) {
            CKGroup::CElement* member = v->GetElement(i);
            std::string name;
            if (auto* super = dynamic_cast<View::CIISuperGroup*>(member))
                name = "S" + std::to_string(super->GetIndex());
            else if (auto* sub = dynamic_cast<View::CIISubGroup*>(member))
                name = v->GetSubGroupID(sub->GetIndex()).GetText().ToUtf8();
            else if (auto* element = dynamic_cast<View::CIIElement*>(member))
                name = element->GetItem()->GetName().ToUtf8();
            out += (out.empty() ? "" : " ") + name;
        }
        return out;
    }
};

TEST_F(GroupViewA, IsMadeByItsClassNameWithItsPartsAndDefaults)
{
    ASSERT_NE(view, nullptr);
    CStringArray names;
    view->GetClassNames(&names);
    ASSERT_GE(names.GetSize(), 2);
    EXPECT_EQ(names[names.GetSize() - 2], CString(u"CZuItemPlain"));
    EXPECT_EQ(names[names.GetSize() - 1], CString(u"CZuItemGroupView"));
    EXPECT_TRUE(view->ExistClassName(u"CZuItemGroupView"));
    EXPECT_EQ(view->GetSetting(), View::CSetting());
    View::CLayout defaults;
    defaults.SetDefault();
    EXPECT_EQ(view->GetLayout(), defaults);
    EXPECT_NE(view->GetColumnHeader(), nullptr);
    EXPECT_NE(view->GetHScrollBar(), nullptr);
    EXPECT_NE(view->GetSuperGroupListView(), nullptr);
    EXPECT_NE(view->GetSubGroupListView(), nullptr);
    // A new layout is zero until SetDefault.
    const View::CLayout zero;
    EXPECT_EQ(zero.m_nTitleHeight, 0);
    EXPECT_EQ(zero.m_nSuperGroupWidth, 0);
    EXPECT_NE(zero, defaults);
}

// Two super groups: A with a1 (3 elements) and a2 (none), B with b1 (2
// elements); then a3 (1 element) added to A after B has its sub group.
struct GroupViewAFilled : GroupViewA {
    View::CSuperGroupID a, b;
    View::CSubGroupID a1, a2, b1, a3;

    void SetUp() override
    {
        GroupViewA::SetUp();
        ASSERT_NE(view, nullptr);
        a = Super(view, "A");
        a1 = Sub(view, a, "a1", 3);
        a2 = Sub(view, a, "a2", 0);
        b = Super(view, "B");
        b1 = Sub(view, b, "b1", 2);
        a3 = Sub(view, a, "a3", 1);
        view->log.clear();
    }
    View::CElementID E(const View::CSubGroupID& sub, int i) const { return sub.GetElementID(i); }
};

TEST_F(GroupViewAFilled, KeepsTheManagerOrderAndAppendsTheRows)
{
    // a3 joins A's members in the manager, but its row comes after b1's.
    EXPECT_EQ(Order(view), "S0 a1 a1.0 a1.1 a1.2 a2 a3 a3.0 S1 b1 b1.0 b1.1");
    CArray<View::CSubGroupID> rows;
    view->GetAllSubGroupID(rows);
    ASSERT_EQ(rows.GetSize(), 4);
    EXPECT_EQ(rows[2], b1);
    EXPECT_EQ(rows[3], a3);
    CArray<View::CSuperGroupID> supers;
    view->GetAllSuperGroupID(supers);
    ASSERT_EQ(supers.GetSize(), 2);
    EXPECT_EQ(supers[1].GetText(), CString(u"B"));
    EXPECT_EQ(a1.GetSuperGroupID().GetText(), CString(u"A"));
    EXPECT_EQ(E(b1, 1).GetSubGroupID(), b1);
    EXPECT_EQ(E(b1, 1).GetGroupView(), view);
    // The selected elements come in serial (row) order, not manager order.
    E(a3, 0).SetSelect(true);
    E(b1, 1).SetSelect(true);
    E(a1, 2).SetSelect(true);
    CArray<View::CElementID> selected;
    view->GetSelectedElementIDs(selected);
    ASSERT_EQ(selected.GetSize(), 3);
    EXPECT_EQ(selected[0], E(a1, 2));
    EXPECT_EQ(selected[1], E(b1, 1));
    EXPECT_EQ(selected[2], E(a3, 0));
}

TEST_F(GroupViewAFilled, ASuperGroupTouchesOnlyItsOwnSubGroups)
{
    CArray<View::CSubGroupID> own;
    a.GetSubGroupIDs(own);
    ASSERT_EQ(own.GetSize(), 3);
    EXPECT_EQ(own[0], a1);
    EXPECT_EQ(own[1], a2);
    EXPECT_EQ(own[2], a3);
    view->SetCursor(a);
    view->SetFirstID(a);
    const int layouts = view->GetLayoutCount();
    a.Delete();
    EXPECT_EQ(view->GetLayoutCount() - layouts, 1);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(a1.IsEmpty());
    EXPECT_TRUE(a3.IsEmpty());
    EXPECT_TRUE(view->GetCursor().IsEmpty());
    EXPECT_TRUE(view->GetFirstID().IsEmpty());
    EXPECT_EQ(Order(view), "S0 b1 b1.0 b1.1");
    EXPECT_EQ(view->GetSubGroupID(0), b1);
    EXPECT_EQ(view->GetSuperGroupListView()->GetElementCount(), 1);
}

TEST_F(GroupViewAFilled, DeletingTheCursorTheAnchorOrTheOpenSubGroupClearsIt)
{
    SetOpenCloseMode(view, View::OPENCLOSE_ONE);  // a1, the first row, stays open
    ASSERT_TRUE(a1.IsOpened());
    ASSERT_FALSE(b1.IsOpened());
    view->SetCursor(E(a1, 1));
    view->SetFirstID(E(a1, 2));
    E(a1, 1).Delete();
    EXPECT_TRUE(view->GetCursor().IsEmpty());
    EXPECT_EQ(view->GetFirstID(), View::CID(static_cast<unsigned int>(E(a1, 1))));
    E(a1, 1).Delete();  // the anchor, now at 1
    EXPECT_TRUE(view->GetFirstID().IsEmpty());
    EXPECT_EQ(Order(view), "S0 a1 a1.0 a2 a3 a3.0 S1 b1 b1.0 b1.1");
    // Deleting the open sub group: none is kept open until the next opening.
    a1.Delete();
    b1.OpenClose(true);
    EXPECT_TRUE(b1.IsOpened());
    b1.OpenClose(false);  // the open one in mode 1 stays
    EXPECT_TRUE(b1.IsOpened());
}

TEST_F(GroupViewAFilled, AHandleKeptAsAnIntegerFindsItsMemberUntilItIsGone)
{
    const View::CElementID element = E(a1, 2);
    const unsigned int key = static_cast<unsigned int>(element);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(View::CElementID(View::CID(key)), element);
    EXPECT_EQ(static_cast<unsigned int>(element), key);
    // Handles of another kind made from it are empty.
    EXPECT_TRUE(View::CSubGroupID(View::CID(key)).IsEmpty());
    EXPECT_TRUE(View::CElementID(View::CID(static_cast<unsigned int>(a1))).IsEmpty());
    element.Delete();
    const View::CID again(key);
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_TRUE(element.IsEmpty());
    EXPECT_FALSE(element.IsSelected());
    EXPECT_FALSE(element.SetSelect(true));
    EXPECT_EQ(element.GetItem(), nullptr);
    EXPECT_EQ(element.GetSerialIndex(), -1);
    EXPECT_TRUE(element.GetSubGroupID().IsEmpty());
    element.Delete();  // no effect
    EXPECT_EQ(static_cast<unsigned int>(element), 0u);
    // A sub group deleted with its elements: its handles and its
    // elements' act as empty.
    const View::CElementID child = E(b1, 0);
    b1.Delete();
    EXPECT_TRUE(child.IsEmpty());
    EXPECT_EQ(b1.GetTitleItem(), nullptr);
    EXPECT_EQ(b1.GetText(), CString());
    EXPECT_FALSE(b1.IsOpened());
    EXPECT_TRUE(View::CID(0u).IsEmpty());
    EXPECT_TRUE(View::CID(0xFFFFFFF0u).IsEmpty());
}

TEST_F(GroupViewAFilled, WalksTheMembersAndStopsAtEitherEnd)
{
    a3.OpenClose(true);  // mode 0 keeps everything open; close a2 and b1 in mode 2
    SetOpenCloseMode(view, View::OPENCLOSE_HOST);
    b1.OpenClose(false);
    ASSERT_FALSE(b1.IsOpened());
    ASSERT_TRUE(a2.IsOpened());  // open, no elements
    struct Case {
        View::CID from;
        int n;
        std::string to;
    };
    const Case cases[] = {
        {E(a1, 0), 1, "a1.1"},  {E(a1, 2), 1, "a2"},  // the last element goes to the next row
        {a2, 1, "b1"},                                // open, empty: the next row
        {b1, 1, "a3"},                                // closed: its elements skipped
        {a3, 2, "a3.0"},                              // at the end: the last member reached
        {a3, -1, "b1"},                               // a closed previous row: the sub group
        {b1, -1, "a2"},                               // open and empty: the sub group itself
        {a2, -1, "a1.2"},                             // open: its last element
        {E(a1, 0), -1, "a1"},                         // before the first: its own sub group
        {E(a1, 1), -100, "a1"},                       // past the start
        {E(a1, 1), 0, "a1.1"},  {E(a1, 0), 4, "b1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CHostView::Name(c.from) + " " + std::to_string(c.n));
        EXPECT_EQ(CHostView::Name(c.from.GetNext(c.n)), c.to);
    }
    EXPECT_EQ(View::CID(a).GetNext(3), View::CID(a));
    EXPECT_TRUE(View::CID().GetNext(1).IsEmpty());
}

TEST_F(GroupViewAFilled, SerialIndexCountsClosedListsAndNotNeverMadeOnes)
{
    SetOpenCloseMode(view, View::OPENCLOSE_HOST);
    b1.OpenClose(false);
    // a2 has its list (mode 0 opened it); a sub group added now never had one.
    View::CSubGroupID none = view->AddSubGroup(b);
    ASSERT_FALSE(none.IsOpened());
    CArray<View::CElementID> ids;
    none.GetElementIDs(ids);
    EXPECT_EQ(ids.GetSize(), 0);
    EXPECT_EQ(E(a1, 2).GetSerialIndex(), 2);
    EXPECT_EQ(E(b1, 1).GetSerialIndex(), 4);
    EXPECT_EQ(E(a3, 0).GetSerialIndex(), 5);
    EXPECT_EQ(view->GetElementIDBySerialIndex(4), E(b1, 1));
    EXPECT_EQ(view->GetElementIDBySerialIndex(5), E(a3, 0));
    EXPECT_TRUE(view->GetElementIDBySerialIndex(6).IsEmpty());
    EXPECT_THROW(view->GetElementIDBySerialIndex(-1), CInvalidArgException);
    // An element of a closed sub group is in view; the flags stay.
    bool horizontal = false, vertical = true;
    EXPECT_TRUE(E(b1, 0).IsInView());
    EXPECT_TRUE(E(b1, 0).IsOutView(horizontal, vertical));
    EXPECT_FALSE(horizontal);
    EXPECT_TRUE(vertical);
}

TEST_F(GroupViewAFilled, TheStaticLookupsFindTheMembersOfTheirItems)
{
    View::CElementID found;
    EXPECT_TRUE(View::GetElementID(E(b1, 1).GetItem(), found));
    EXPECT_EQ(found, E(b1, 1));
    EXPECT_FALSE(View::GetElementID(b1.GetItem(), found));
    EXPECT_EQ(found, E(b1, 1));  // untouched
    EXPECT_FALSE(View::GetElementID(nullptr, found));
    EXPECT_EQ(View::ElementItem2GroupView(E(a3, 0).GetItem()), view);
    EXPECT_EQ(View::ElementItem2GroupView(a3.GetItem()), nullptr);
    EXPECT_EQ(View::GetSubGroupIDBySubGroupListViewElement(a2.GetItem()), a2);
    EXPECT_TRUE(View::GetSubGroupIDBySubGroupListViewElement(E(a1, 0).GetItem()).IsEmpty());
    CArray<View::CID> between;
    EXPECT_TRUE(View::GetBetweenID(E(a1, 1), a2, between));
    ASSERT_EQ(between.GetSize(), 3);
    EXPECT_EQ(View::CElementID(between[0]), E(a1, 1));
    EXPECT_EQ(View::CSubGroupID(between[2]), a2);
    // The reorder question goes to the host with the list's sub group.
    EXPECT_TRUE(dynamic_cast<View::CElementListView*>(a1.GetElementListView())->OnIsOrderReplaceable());
    EXPECT_FALSE(dynamic_cast<View::CElementListView*>(b1.GetElementListView())->OnIsOrderReplaceable());
}

TEST_F(GroupViewAFilled, AReorderInOneSubGroupKeepsEveryOtherMembersPlace)
{
    auto* list = dynamic_cast<View::CElementListView*>(a1.GetElementListView());
    ASSERT_NE(list, nullptr);
    CUIntArray moved, order;
    moved.Add(2);
    list->OnGroupManagerElementOrderChanged(0, moved, CKRange<int>(0, 1), order);
    EXPECT_EQ(Order(view), "S0 a1 a1.2 a1.0 a1.1 a2 a3 a3.0 S1 b1 b1.0 b1.1");
    moved.RemoveAll();
    moved.Add(0);
    // Past the end: clamped to the list, so the move stays in a1.
    list->OnGroupManagerElementOrderChanged(99, moved, CKRange<int>(2, 3), order);
    EXPECT_EQ(Order(view), "S0 a1 a1.0 a1.1 a1.2 a2 a3 a3.0 S1 b1 b1.0 b1.1");
    EXPECT_EQ(view->log, (std::vector<std::string>{"order 0", "order 0"}));
}

TEST_F(GroupViewA, AddingSubGroupsCallsBackPerOpenCloseMode)
{
    struct Case {
        int mode;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {0, {"super ", "add 0", "open 0", "add 1", "open 1"}},
        {1, {"super ", "add 0", "add 1"}},
        {2, {"super ", "add 0", "add 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CStage own;
        zutest::CStageScene fresh(own);
        CHostView* v = LoadInto(fresh);
        ASSERT_NE(v, nullptr);
        SetOpenCloseMode(v, c.mode);
        v->log.clear();
        View::CSuperGroupID super = v->AddSuperGroup();
        CArray<View::CSubGroupID> ids;
        ids.Add(View::CSubGroupID());  // appended to, not replaced
        v->AddSubGroup(super, 2, ids);
        EXPECT_EQ(v->log, c.log);
        ASSERT_EQ(ids.GetSize(), 3);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ids[i + 1], v->GetSubGroupID(i));
            EXPECT_EQ(ids[i + 1].IsOpened(), c.mode == 0);
        }
        v->AddSubGroup(super, 0, ids);
        EXPECT_EQ(ids.GetSize(), 3);
    }
}

TEST_F(GroupViewAFilled, OpenCloseFollowsTheModeAndARefusedRequestCallsNothing)
{
    // Each case starts from the state its mode leaves: mode 0 everything
    // open, mode 1 only a1 (the first row), mode 2 a1 open and b1 as given.
    struct Case {
        int mode;
        bool b1Open;  // the state before (mode 2)
        const char* target;
        bool open;
        bool applied;
    };
    const Case cases[] = {
        {0, true, "b1", false, false},   // mode 0 only opens
        {1, false, "a1", false, false},  // the open one stays open
        {1, false, "b1", true, true},    // and a1 closes
        {2, true, "b1", false, true},   {2, false, "b1", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.target + (c.open ? " open" : " close"));
        SetOpenCloseMode(view, View::OPENCLOSE_HOST);
        a1.OpenClose(true);
        b1.OpenClose(c.b1Open);
        SetOpenCloseMode(view, c.mode);
        const View::CSubGroupID target = std::string(c.target) == "a1" ? a1 : b1;
        ASSERT_EQ(target.IsOpened(), !c.open);
        view->log.clear();
        target.OpenClose(c.open);
        EXPECT_EQ(target.IsOpened(), c.applied ? c.open : !c.open);
        EXPECT_EQ(view->log.empty(), !c.applied);
        if (c.mode == 1 && c.applied) {
            EXPECT_FALSE(a1.IsOpened());
        }
    }
}

TEST_F(GroupViewAFilled, ModeOneKeepsTheSelectedElementsSubGroupOpenAndTellsOfTheDeselection)
{
    SetOpenCloseMode(view, View::OPENCLOSE_HOST);
    E(a1, 0).SetSelect(true);
    view->log.clear();
    // With a selected element of b1 (and one of a1 that goes): b1 stays.
    {
        View::CSetting multi = view->GetSetting();
        multi.m_nSelectMode = 6;
        view->SetSetting(multi);
    }
    E(b1, 1).SetSelect(true);
    E(a1, 0).SetSelect(true);
    view->log.clear();
    b1.SetSelect(false);
    // The first selected element in serial order is a1's.
    SetOpenCloseMode(view, View::OPENCLOSE_ONE);
    EXPECT_TRUE(a1.IsOpened());
    EXPECT_FALSE(b1.IsOpened());
    EXPECT_FALSE(a3.IsOpened());
    EXPECT_FALSE(E(b1, 1).IsSelected());
    EXPECT_TRUE(E(a1, 0).IsSelected());
    ASSERT_FALSE(view->log.empty());
    EXPECT_EQ(std::count(view->log.begin(), view->log.end(), "select 1"), 1) << ::testing::PrintToString(view->log);
    // Opening another one in mode 1 closes a1 and deselects its elements.
    view->log.clear();
    a3.OpenClose(true);
    EXPECT_TRUE(a3.IsOpened());
    EXPECT_FALSE(a1.IsOpened());
    EXPECT_FALSE(E(a1, 0).IsSelected());
    EXPECT_NE(std::find(view->log.begin(), view->log.end(), "select 1"), view->log.end());
}

TEST_F(GroupViewAFilled, ModeOneWithoutASelectionOpensTheFirstRow)
{
    SetOpenCloseMode(view, View::OPENCLOSE_ONE);
    EXPECT_TRUE(a1.IsOpened());
    EXPECT_FALSE(a2.IsOpened());
    EXPECT_FALSE(b1.IsOpened());
    EXPECT_FALSE(a3.IsOpened());
}

TEST_F(GroupViewAFilled, AnUnchangedSettingOrLayoutChangesNothing)
{
    const int layouts = view->GetLayoutCount();
    view->SetSetting(view->GetSetting());
    view->SetLayout(view->GetLayout());
    EXPECT_EQ(view->GetLayoutCount(), layouts);
    EXPECT_TRUE(view->log.empty());
    View::CLayout layout = view->GetLayout();
    layout.m_nTitleHeight = 24;
    view->SetLayout(layout);
    EXPECT_EQ(view->GetLayoutCount(), layouts + 1);
    EXPECT_EQ(view->GetLayout().m_nTitleHeight, 24);
}

TEST_F(GroupViewAFilled, ANewViewModeMakesEveryElementListAndSwitchesIt)
{
    View::CSubGroupID none = view->AddSubGroup(b);
    SetOpenCloseMode(view, View::OPENCLOSE_HOST);
    View::CSubGroupID later = view->AddSubGroup(b);
    ASSERT_EQ(dynamic_cast<View::CIISubGroup*>(later.GetMember())->GetElementList(), nullptr);
    view->log.clear();
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_REPORT;
    view->SetSetting(setting);
    EXPECT_EQ(view->log, (std::vector<std::string>{"mode"}));
    CArray<View::CSubGroupID> rows;
    view->GetAllSubGroupID(rows);
    for (int i = 0; i < rows.GetSize(); ++i) {
        auto* module = dynamic_cast<View::CIISubGroup*>(rows[i].GetMember());
        ASSERT_NE(module->GetElementList(), nullptr) << i;
        EXPECT_EQ(module->GetElementList()->GetViewMode(), CItemListView::VIEWMODE_REPORTVIEW) << i;
    }
    (void)none;
}

TEST_F(GroupViewAFilled, DeleteAllClearsEverythingAndTheHandles)
{
    view->SetCursor(E(a1, 0));
    view->SetFirstID(b1);
    const View::CElementID element = E(a1, 0);
    view->DeleteAll();
    EXPECT_EQ(view->GetElementCount(), 0);
    EXPECT_EQ(view->GetSubGroupListView()->GetElementCount(), 0);
    EXPECT_EQ(view->GetSuperGroupListView()->GetElementCount(), 0);
    EXPECT_TRUE(view->GetCursor().IsEmpty());
    EXPECT_TRUE(view->GetFirstID().IsEmpty());
    EXPECT_TRUE(element.IsEmpty());
    EXPECT_TRUE(a.IsEmpty());
    // Filling again works from position 0.
    View::CSuperGroupID c = Super(view, "C");
    Sub(view, c, "c1", 1);
    EXPECT_EQ(Order(view), "S0 c1 c1.0");
}

TEST_F(GroupViewA, AHostThatDeletesEverythingInACallbackLeavesNoDanglingMember)
{
    const View::CSuperGroupID super = Super(view, "S");
    view->onOpenClose = [this] { view->DeleteAll(); };
    CArray<View::CSubGroupID> ids;
    view->AddSubGroup(super, 3, ids);
    EXPECT_EQ(view->log, (std::vector<std::string>{"super ", "add 0", "open 0"}));
    EXPECT_EQ(view->GetSubGroupListView()->GetElementCount(), 0);
    EXPECT_EQ(view->GetElementCount(), 0);
    for (int i = 0; i < ids.GetSize(); ++i)
        EXPECT_TRUE(ids[i].IsEmpty());
    // A sub group deleted by the host while it opens.
    const View::CSuperGroupID again = Super(view, "T");
    SetOpenCloseMode(view, View::OPENCLOSE_HOST);
    const View::CSubGroupID sub = Sub(view, again, "t1", 2);
    view->onOpenClose = [sub] { sub.Delete(); };
    sub.OpenClose(true);
    EXPECT_TRUE(sub.IsEmpty());
    EXPECT_EQ(Order(view), "S0");
}

TEST(GroupViewAUncreated, HostCallsBeforeCreationDoNothing)
{
    CZuItemGroupView view;
    EXPECT_TRUE(view.AddSuperGroup().IsEmpty());
    CArray<View::CSubGroupID> ids;
    view.AddSubGroup(View::CSuperGroupID(), 2, ids);
    EXPECT_EQ(ids.GetSize(), 0);
    EXPECT_TRUE(view.GetSubGroupID(0).IsEmpty());
    view.DeleteAll();
    view.SetSelectAll(true);
    EXPECT_EQ(view.GetSubGroupListView(), nullptr);
}

}  // namespace
