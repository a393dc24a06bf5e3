// Group view B by mouse and keys on a headless stage: clicks injected on
// the items window with their key flags, keys with Shift and Ctrl held,
// and the selection and cursor they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groupview/ZuItemGroupViewB.h"
#include "platform/display/Inject.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupViewB;

// Two sub groups "s0" and "s1" of three elements each ("e0_0" ...), both
// open, in Report mode: rows of 24, elements of 20, so the rows end at 168
// of the view's 200.
struct GroupViewBInput : zutest::StageTest {
    View* view = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect>)"
                               R"(<Item name="gv" classname="CZuItemGroupViewB"><Rect>0,0,300,200</Rect>)"
                               R"(<GroupViewSubGroupListView><ListElementSize>0,24</ListElementSize><ColumnHeight>0</ColumnHeight>)"
                               R"(</GroupViewSubGroupListView>)"
                               R"(<KeepNodeData name="ElementListView"><ListElementSize>0,20</ListElementSize>)"
                               R"(</KeepNodeData></Item></BaseItem>)"));
        view = scene.Find<View>("gv");
        ASSERT_NE(view, nullptr);
        View::CSetting setting;
        setting.m_nViewMode = View::VIEWMODE_REPORT;
        setting.m_nOpenCloseMode = 2;
        view->SetSetting(setting);
        // Each open row is 24 + 3 * 20 = 84 high, so s0 spans 0 to 84 and s1 84 to 168. The strip
        // from 168 to 200 stays empty, and the tests use it for points that meet no row.
        for (int s = 0; s < 2; ++s) {
            View::CSubGroupID sub = view->AddSubGroup();
            // The names are put on the items themselves, because Click() finds its target by name
            // and NameOf() turns handles back into the same text.
            sub.GetItem()->SetName(CString::FromUtf8("s" + std::to_string(s)));
            CArray<View::CElementID> ids;
            view->AddElement(sub, 3, ids);
            for (int e = 0; e < 3; ++e)
                ids[e].GetItem()->SetName(CString::FromUtf8("e" + std::to_string(s) + "_" + std::to_string(e)));
            sub.OpenClose(true);
        }
        CThreadLoop::RunUntilIdle();
    }
    static std::string NameOf(const View::CID& id)
    {
        // A CID can stand for either kind. Converting it to the wrong kind gives an empty handle,
        // so the two attempts tell elements from sub groups, and an empty CID falls through to "".
        if (View::CElementID e(id); !e.IsEmpty())
            return e.GetItem()->GetName().ToUtf8();
        if (View::CSubGroupID s(id); !s.IsEmpty())
            return s.GetItem()->GetName().ToUtf8();
        return "";
    }
    std::string Selection() const
    {
        std::string out;
        // The manager holds each sub group followed by its elements, so the names come out in that
        // order and not in the order of the clicks: e0_2 clicked before e0_0 still reads "e0_0
        // e0_2".
        for (int i = 0; i < view->GetElementCount(); ++i)
            if (view->GetElement(i)->IsSelected())
                out += (out.empty() ? "" : " ") + NameOf(View::CID(view->GetElement(i)));
        return out;
    }
    // A press and release at (5, 5) of the item with Shift (MK_SHIFT) or
    // Ctrl (MK_CONTROL) flags.
    void Click(const char* name, WPARAM keys = 0, CPoint at = CPoint(5, 5))
    {
        CItem* item = scene.Find(name);
        ASSERT_NE(item, nullptr) << name;
        CItemsWnd* wnd = item->GetItemsWnd();
        ASSERT_NE(wnd, nullptr);
        const HWND window = wnd->GetSafeHwnd();
        // The item's rectangle is in base scale, while the injected message needs client pixels of
        // the items window, hence the conversion.
        const CPoint client = wnd->CalcScalePoint(item->GetRectBaseScale().TopLeft() + at, 0);
        // A second of stage time before each press keeps it from pairing with the previous click
        // as a double click.
        scene.Advance(1000);
        // The press carries MK_LBUTTON as well as the key flags, the release only the key flags,
        // since the button is no longer down by then. The loop runs after each, so the press is
        // fully handled before the release arrives.
        InjectMouse(window, WM_LBUTTONDOWN, client.x, client.y, MK_LBUTTON | keys);
        CThreadLoop::RunUntilIdle();
        InjectMouse(window, WM_LBUTTONUP, client.x, client.y, keys);
        CThreadLoop::RunUntilIdle();
    }
};

TEST_F(GroupViewBInput, ClicksSelectByTheirKeyFlags)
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
    // A Shift range cannot cross sub groups: from e0_1 to e1_1 it starts anew at e1_0, the first
    // element of the clicked sub group. Ctrl in another sub group likewise drops the old
    // selection. The cursor follows the clicked item even when Ctrl deselects it, but a click on
    // empty space clears the selection and leaves the cursor where it was.
    const Case cases[] = {
        {"plain", {{"e0_1", 0}}, "e0_1", "e0_1"},
        {"plain twice", {{"e0_1", 0}, {"e0_2", 0}}, "e0_2", "e0_2"},
        {"ctrl adds", {{"e0_0", 0}, {"e0_2", MK_CONTROL}}, "e0_0 e0_2", "e0_2"},
        {"ctrl toggles off", {{"e0_0", 0}, {"e0_2", MK_CONTROL}, {"e0_0", MK_CONTROL}}, "e0_2", "e0_0"},
        {"shift ranges", {{"e0_0", 0}, {"e0_2", MK_SHIFT}}, "e0_0 e0_1 e0_2", "e0_2"},
        {"shift stays in the sub group", {{"e0_1", 0}, {"e1_1", MK_SHIFT}}, "e1_0 e1_1", "e1_1"},
        {"ctrl in another sub group", {{"e0_0", 0}, {"e1_0", MK_CONTROL}}, "e1_0", "e1_0"},
        {"sub group", {{"e0_0", 0}, {"s1", 0}}, "s1", "s1"},
        {"sub groups by shift", {{"s0", 0}, {"s1", MK_SHIFT}}, "s0 s1", "s1"},
        {"empty space", {{"e0_0", 0}, {"SubGroupListView", 0}}, "", "e0_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one view, so selection, cursor and first ID are cleared to keep a case
        // from building on the one before.
        view->SetSelectAll(false);
        view->SetCursor(View::CID());
        view->SetFirstID(View::CID());
        for (const Step& step : c.steps) {
            // The list's (5, 5) would fall on s0's title. The point (150, 190) lies below the last
            // row's end at 168 and so hits the list itself. The std::string makes this a
            // comparison of text and not of pointers.
            if (std::string(step.name) == "SubGroupListView")
                Click(step.name, step.keys, CPoint(150, 190));
            else
                Click(step.name, step.keys);
        }
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(NameOf(view->GetCursor()), c.cursor);
    }
}

TEST_F(GroupViewBInput, SelectModeZeroMovesOnlyTheCursor)
{
    // Only the select mode changes; Report mode and the open sub groups must stay for the clicks
    // to find their items.
    View::CSetting setting = view->GetSetting();
    setting.m_nSelectMode = 0;
    view->SetSetting(setting);
    Click("e0_1");
    Click("s1");
    EXPECT_EQ(Selection(), "");
    // The element click moved the cursor without selecting; the later click on s1 did neither, so
    // the cursor is still on e0_1.
    EXPECT_EQ(NameOf(view->GetCursor()), "e0_1");
}

TEST_F(GroupViewBInput, ReportKeysMoveTheCursorAndTheSelection)
{
    struct Case {
        const char* from;
        UINT key;
        std::vector<UINT> held;
        std::string selection;
        const char* cursor;
    };
    // Without Shift a key walks titles and elements alike: Down from e0_2 reaches s1, End reaches
    // e1_2. With Shift it stays among members of one kind: Up from s1 passes over s0's elements to
    // s0, End from s0 stops at s1, and a page down from e0_0 stops at e0_2, the last element of
    // its sub group.
    const Case cases[] = {
        {"s0", VK_DOWN, {}, "e0_0", "e0_0"},
        {"e0_2", VK_DOWN, {}, "s1", "s1"},
        {"s1", VK_UP, {}, "e0_2", "e0_2"},
        {"s1", VK_UP, {VK_SHIFT}, "s0 s1", "s0"},
        {"e0_0", VK_UP, {VK_SHIFT}, "e0_0", "e0_0"},  // no move out of the sub group
        {"e0_0", VK_NEXT, {VK_SHIFT}, "e0_0 e0_1 e0_2", "e0_2"},
        {"s0", VK_END, {}, "e1_2", "e1_2"},
        {"s0", VK_END, {VK_SHIFT}, "s0 s1", "s1"},
        {"e1_2", VK_HOME, {}, "s0", "s0"},
        {"e0_1", VK_LEFT, {}, "e0_1", "e0_1"},  // not the view's key: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.key));
        // A plain click replaces the selection and sets the cursor, so the cases need no other
        // reset.
        Click(c.from);
        ASSERT_TRUE(view->SetFocus());
        std::vector<UINT> held = c.held;
        // The cases hold at most one key, and only held[0] is passed on; a case with two held keys
        // would need a branch of its own.
        switch (held.size()) {
        case 0:
            scene.PressKey(c.key);
            break;
        default:
            scene.PressKey(c.key, {held[0]});
            break;
        }
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(NameOf(view->GetCursor()), c.cursor);
    }
}

TEST_F(GroupViewBInput, CtrlASelectsTheSubGroupsOrTheElementsOfTheFirstSelectedOnesSubGroup)
{
    ASSERT_TRUE(view->SetFocus());
    scene.PressKey('A', {VK_CONTROL});
    // With nothing selected Ctrl+A takes the sub groups. After the click on e1_1 the first
    // selected member is an element, so the second Ctrl+A takes the three elements of s1 and
    // leaves s0 alone.
    EXPECT_EQ(Selection(), "s0 s1");
    Click("e1_1");
    ASSERT_TRUE(view->SetFocus());
    scene.PressKey('A', {VK_CONTROL});
    EXPECT_EQ(Selection(), "e1_0 e1_1 e1_2");
}

TEST_F(GroupViewBInput, TheWalkStopsAtBothEndsAndSkipsClosedSubGroups)
{
    const View::CSubGroupID s0 = view->GetSubGroupID(0), s1 = view->GetSubGroupID(1);
    // The open walk is s0, e0_0, e0_1, e0_2, s1, e1_0, e1_1, e1_2, so two steps from s0 give e0_1.
    // Steps past either end stop at s0 or e1_2 instead of giving an empty handle.
    EXPECT_EQ(NameOf(s0.GetNext(2)), "e0_1");
    EXPECT_EQ(NameOf(s0.GetNext(-5)), "s0");
    EXPECT_EQ(NameOf(s0.GetNext(100)), "e1_2");
    EXPECT_EQ(NameOf(s1.GetNext(-1)), "e0_2");
    EXPECT_EQ(NameOf(s0.GetNext(0)), "s0");
    s0.OpenClose(false);
    // Once s0 is closed its three elements leave the walk, and s0 and s1 are neighbours in both
    // directions.
    EXPECT_EQ(NameOf(s0.GetNext(1)), "s1");
    EXPECT_EQ(NameOf(s1.GetNext(-1)), "s0");
}

TEST_F(GroupViewBInput, AKeyWithoutSubGroupsIsNotTheViews)
{
    view->DeleteAll();
    // The handler is called directly because its result matters here: false says that the key was
    // not handled.
    EXPECT_FALSE(view->OnKeyDown(VK_DOWN, 1, 0));
}

TEST_F(GroupViewBInput, TheHitTestFindsTheRowAndTheElementUnderAPoint)
{
    struct Case {
        CPoint point;
        const char* subGroup;
        const char* element;
        bool insert;
    };
    // At y = 54 the point is 30 below the end of s0's title, and 30 / 20 gives element 1. At y =
    // 153 it is 45 below the end of s1's title, which gives element 2.
    const Case cases[] = {
        {CPoint(5, 5), "s0", "", false},
        {CPoint(5, 24 + 20 + 10), "s0", "e0_1", true},
        {CPoint(5, 84 + 5), "s1", "", false},
        {CPoint(5, 84 + 24 + 45), "s1", "e1_2", true},
        {CPoint(5, 195), "s1", "", false},  // below the rows: the nearest row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.y);
        View::CSubGroupID sub;
        View::CElementID element;
        // Starting at 0 makes the check meaningful: over a title the hit test has to write a
        // negative value, or the case would count as having an insert position.
        int insert = 0;
        view->GetIndicateID(c.point, sub, element, insert);
        EXPECT_EQ(NameOf(sub), c.subGroup);
        EXPECT_EQ(NameOf(element), c.element);
        EXPECT_EQ(insert >= 0, c.insert);
    }
}

TEST_F(GroupViewBInput, AnElementScrollsIntoViewAtOnceASubGroupOnceNoMoveRuns)
{
    // Four more open sub groups make six rows of 84, 504 in all. With 200 visible, showing the
    // last element means scrolling to about 304, hence the bound of 300 below.
    for (int s = 2; s < 6; ++s) {
        View::CSubGroupID sub = view->AddSubGroup();
        sub.GetItem()->SetName(CString::FromUtf8("s" + std::to_string(s)));
        CArray<View::CElementID> ids;
        view->AddElement(sub, 3, ids);
        sub.OpenClose(true);
    }
    CThreadLoop::RunUntilIdle();
    CItemListView* list = view->GetSubGroupListView();
    ASSERT_GT(list->GetNeedMapSize().cy, 400);
    const View::CElementID last = view->GetSubGroupID(5).GetElementID(2);
    // The clock is not advanced before the checks, so the element's scroll must be done when
    // MoveView() returns.
    last.MoveView(View::MOVEVIEWFORELEMENT_NEAR, 0);
    EXPECT_GT(list->GetViewofMap().top, 300);
    EXPECT_TRUE(last.IsInView());

    // A running move holds the sub group's scroll back until it ends.
    auto* mover = new CItem;
    // The mover is a child of the view's parent, not of the view, so a move elsewhere on the stage
    // is enough to hold the scroll back.
    ASSERT_TRUE(mover->Create(view->GetParent()));
    mover->SetRect(300, 0, 310, 10);
    mover->Move(250, CRect(350, 0, 360, 10));
    ASSERT_TRUE(mover->IsMoving());
    view->GetSubGroupID(0).MoveView(View::MOVEVIEWFORELEMENT_NEAR, 0);
    EXPECT_GT(list->GetViewofMap().top, 300);
    // After 100 of the 250 ms the move still runs and the list must not have scrolled. The four
    // further steps reach 500 ms, which covers the end of the move and the retry after it.
    scene.Advance(100);
    EXPECT_GT(list->GetViewofMap().top, 300);
    for (int i = 0; i < 4; ++i)
        scene.Advance(100);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(list->GetViewofMap().top, 0);

    // An endless move: after at most 20 tries the scroll happens anyway.
    last.MoveView(View::MOVEVIEWFORELEMENT_NEAR, 0);
    // This move outlasts the test, so only the limit on tries can let the scroll through.
    mover->Move(100000000, CRect(400, 0, 410, 10));
    view->GetSubGroupID(0).MoveView(View::MOVEVIEWFORELEMENT_NEAR, 0);
    // One try fewer than the limit leaves the list where it is; the single step after the check is
    // the last try, which scrolls.
    for (int i = 0; i < View::kMoveViewTries - 1; ++i)
        scene.Advance(View::kMoveViewRetryMs);
    EXPECT_GT(list->GetViewofMap().top, 300);
    scene.Advance(View::kMoveViewRetryMs);
    EXPECT_EQ(list->GetViewofMap().top, 0);
    delete mover;
    scene.Advance(1000);
}

TEST_F(GroupViewBInput, TheBandSelectsTheSubGroupsItMeetsOrTheElementsOfTheRowUnderTheMouse)
{
    struct Case {
        const char* what;
        CRect band;
        const char* mouseOver;  // the item the mouse rests on
        std::string selection;
    };
    // The band 0 to 100 meets the rows 0 to 84 and 84 to 168, so both sub groups are selected. The
    // band 30 to 60 meets e0_0 at 24 to 44 and e0_1 at 44 to 64 but not e0_2. The item under the
    // mouse decides which kind is selected.
    const Case cases[] = {
        {"over a title", CRect(0, 0, 50, 100), "s1", "s0 s1"},
        {"over an element", CRect(0, 30, 50, 60), "e0_1", "e0_0 e0_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetSelectAll(false);
        scene.Move(c.mouseOver, CPoint(3, 3));
        CRect band = c.band;
        {
            // The inner block ends the notify scope, and with it the report to the host, before
            // the selection is read.
            const View::CAfterNotify notify(view, true);
            view->OnZuItemGroupViewExtentSelectChanged(band);
        }
        EXPECT_EQ(Selection(), c.selection);
    }
}

TEST_F(GroupViewBInput, TabOnALastElementEditsTheFirstElementOfTheNextSubGroupWithElementsOpeningIt)
{
    // After s1 come s2 without elements and s3, closed: the edit crosses
    // s2 into s3 and opens it.
    view->AddSubGroup();
    View::CSubGroupID s3 = view->AddSubGroup();
    CArray<View::CElementID> ids;
    view->AddElement(s3, 2, ids);
    CZuItemListView* lists[2] = {dynamic_cast<CZuItemListView*>(view->GetSubGroupID(1).GetElementListView()),
                                 dynamic_cast<CZuItemListView*>(s3.GetElementListView())};
    // Both lists need an editable column of the same name, because the edit is expected to go on
    // in column A of the other list.
    for (CZuItemListView* list : lists) {
        ASSERT_NE(list, nullptr);
        list->AddColumn(u"A");
        list->SetInlineEditable(u"A", true);
    }
    CThreadLoop::RunUntilIdle();
    // Being closed at this point is what shows that Tab opened s3 and not the set-up.
    ASSERT_FALSE(s3.IsOpened());
    if (!lists[0]->DoTextEditMode(2, u"A"))
        GTEST_SKIP() << "no edit box on this display";
    CThreadLoop::RunUntilIdle();
    scene.PressKey(VK_TAB);
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(lists[0]->IsTextEditMode());
    EXPECT_TRUE(s3.IsOpened());
    int element = -1;
    CString column;
    ASSERT_TRUE(lists[1]->IsTextEditMode(element, column, nullptr));
    EXPECT_EQ(element, 0);
    EXPECT_EQ(column, CString(u"A"));
}

TEST_F(GroupViewBInput, IconKeysStayOnTheirLineAndALetterReselectsTheCursor)
{
    for (int s = 2; s < 5; ++s)
        view->AddSubGroup().GetItem()->SetName(CString::FromUtf8("s" + std::to_string(s)));
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_ICON;
    view->SetSetting(setting);
    CThreadLoop::RunUntilIdle();
    // The number of icons per line is read from the list, not assumed. From 2 to 4 columns, five
    // icons need more than one line, which the keys below depend on.
    const int cols = view->GetSubGroupListView()->GetElementsPerLine();
    ASSERT_GE(cols, 2);
    ASSERT_LT(cols, 5);  // five icons: the last line is partly filled
    struct Case {
        int from;
        UINT key;
        int to;  // -1: the key moves nothing
        bool handled;
    };
    // With 3 columns this is 4 / 3 * 3 = 3, so the last line holds icons 3 and 4; with 4 columns
    // it is 4, the last icon alone.
    const int lastLineStart = (4 / cols) * cols;
    // A key that cannot move is still handled, so it returns true and changes nothing. 'Q' is the
    // reverse: it returns false, yet selects the sub group under the cursor.
    const Case cases[] = {
        {0, VK_LEFT, -1, true},
        {0, VK_UP, -1, true},
        {0, VK_RIGHT, 1, true},
        {0, VK_END, 4, true},
        {4, VK_HOME, 0, true},
        {lastLineStart, VK_DOWN, -1, true},
        {1, 'Q', 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.key));
        // The cursor is placed with nothing selected, so an empty selection afterwards tells a key
        // that did nothing from one that selected the same sub group again.
        view->SetSelectAll(false);
        const View::CSubGroupID from = view->GetSubGroupID(c.from);
        view->SetCursor(from);
        view->SetFirstID(from);
        EXPECT_EQ(view->OnKeyDown(c.key, 1, 0), c.handled);
        const int to = c.to < 0 ? c.from : c.to;
        EXPECT_EQ(view->GetCursor(), view->GetSubGroupID(to));
        EXPECT_EQ(Selection(), c.to < 0 ? "" : "s" + std::to_string(to));
    }
}

TEST_F(GroupViewBInput, APageUnitOfZeroStepsOneMember)
{
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_REPORTICON;
    view->SetSetting(setting);
    View::CLayout layout;
    // The blank's top is the height of a closed row, so this layout takes that height down to
    // zero. Page down must still advance, here by one member from s0 to e0_0.
    layout.m_rect = CRect(0, 0, 0, 0);
    view->SetLayout(layout);
    view->SetCursor(view->GetSubGroupID(0));
    EXPECT_TRUE(view->OnKeyDown(VK_NEXT, 1, 0));
    EXPECT_EQ(NameOf(view->GetCursor()), "e0_0");
}

}  // namespace
