// Group view A by mouse and keys on a headless stage: presses injected on
// the items window with their key flags, keys with Shift and Ctrl held,
// the rename gesture on the manual clock, and the selection, cursor and
// anchor they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "groupview/ZuItemGroupView.h"
#include "platform/display/Inject.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using View = CZuItemGroupView;

// Logs the host callbacks of selection and text.
class CHostView : public CZuItemGroupView {
public:
    // Holds one line per callback, in the order they ran. Tests clear it right before the action
    // they check, so they can compare the whole vector.
    std::vector<std::string> log;
    // The answer given to the view when it asks to start an edit. With false the edit must not
    // open.
    bool confirm = true;

    void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) override
    {
        // A notify that is not a CAfterNotify makes the cast null and is logged as plain "select";
        // the null test must stay in front of IsUserOperation.
        const auto* scope = dynamic_cast<const CAfterNotify*>(notify);
        log.push_back(std::string("select") + (scope && scope->IsUserOperation() ? " user" : ""));
    }
    void OnZuGroupViewTextChanged(const CID& id, const CString& column, const CString& text) override
    {
        (void)id;
        // A sub group rename has no column, so its line reads "text =X" with nothing before the
        // equals sign.
        log.push_back("text " + column.ToUtf8() + "=" + text.ToUtf8());
    }
    bool OnZuGroupView_InlineEditConfirm(const CID& id, const CString& column,
                                         CZuItemListView::CInlineEditInfo& info) override
    {
        (void)id, (void)info;
        // Logged before the answer is returned, so a refused edit leaves a line too. For a rename
        // the column is empty and the line ends in a space.
        log.push_back("confirm " + column.ToUtf8());
        return confirm;
    }
};

class CFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        // The classname attribute in the layout string arrives here. Other names must go on to the
        // base factory, or the ordinary items of the scene could not be made.
        if (className == u"CHostView")
            return new CHostView;
        return CZuClassFactory::NewItem(className);
    }
};

class CStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CFactory(this); }
};

// One super group "S" with the sub groups s0 (3 elements), s1 (8), s2
// (none) and s3 (2), every one open, in icon view with elements of 40 x 30
// and no margin: six per row beside the 21 pixels of the super group list
// and its gap. Rows: s0 50, s1 80, s2 20, s3 50 high. Elements are named
// "e<sub>_<i>", titles "t<sub>".
struct GroupViewAInput : zutest::TStageTest<CStage> {
    CHostView* view = nullptr;
    // Indexed by the digit in the names: subs[1] is "s1" with the title "t1" and the elements
    // "e1_0" to "e1_7".
    std::vector<View::CSubGroupID> subs;

    void SetUp() override
    {
        ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Rect>0,0,400,300</Rect>)"
                               R"(<Item name="gv" classname="CHostView"><Rect>0,0,300,200</Rect>)"
                               R"(<GroupViewElementSize mode="IconView" margin="0,0">40,30</GroupViewElementSize>)"
                               R"(<ColumnData name="Name" width="100" inlineedittable="1"/>)"
                               R"(</Item></BaseItem>)"));
        view = scene.Find<CHostView>("gv");
        ASSERT_NE(view, nullptr);
        const View::CSuperGroupID super = view->AddSuperGroup();
        const int counts[] = {3, 8, 0, 2};
        for (int s = 0; s < 4; ++s) {
            View::CSubGroupID sub = view->AddSubGroup(super);
            // A sub group goes by two names: the title item's name "t1" is what Click looks up,
            // while the text "s1" is what NameOf reports. A click on "t1" is therefore expected to
            // show up as "s1".
            sub.GetTitleItem()->SetName(CString::FromUtf8("t" + std::to_string(s)));
            sub.SetText(CString::FromUtf8("s" + std::to_string(s)));
            CArray<View::CElementID> ids;
            view->AddElement(sub, counts[s], ids);
            for (int e = 0; e < ids.GetSize(); ++e)
                ids[e].GetItem()->SetName(CString::FromUtf8("e" + std::to_string(s) + "_" + std::to_string(e)));
            subs.push_back(sub);
        }
        // Lets the posted work finish so that the items have their rectangles before a test clicks
        // on them. The log is cleared after it, which drops the callbacks caused by filling the
        // view.
        CThreadLoop::RunUntilIdle();
        view->log.clear();
    }
    void SetSelectMode(int mode)
    {
        // Starts from the current setting, so the other fields, such as the open/close mode, stay
        // as they are.
        View::CSetting setting = view->GetSetting();
        setting.m_nSelectMode = mode;
        view->SetSetting(setting);
    }
    static std::string NameOf(const View::CID& id)
    {
        // A handle made from an ID of another kind is empty, so the kind is found by trying each
        // in turn. What is neither empty, an element nor a sub group must be the super group.
        if (View::CElementID e(id); !e.IsEmpty())
            return e.GetItem()->GetName().ToUtf8();
        if (View::CSubGroupID s(id); !s.IsEmpty())
            return s.GetText().ToUtf8();
        return id.IsEmpty() ? "" : "super";
    }
    // Every selected member: the super group, then each sub group row
    // followed by its elements.
    std::string Selection() const
    {
        std::vector<std::string> names;
        CArray<View::CSuperGroupID> supers;
        view->GetAllSuperGroupID(supers);
        for (int i = 0; i < supers.GetSize(); ++i)
            if (supers[i].IsSelected())
                names.push_back("super");
        // Follows the order in which SetUp added the sub groups, which is also their row order, so
        // the result does not depend on the order of selection.
        for (const View::CSubGroupID& sub : subs) {
            if (sub.IsSelected())
                names.push_back(NameOf(sub));
            CArray<View::CElementID> ids;
            sub.GetElementIDs(ids);
            for (int i = 0; i < ids.GetSize(); ++i)
                if (ids[i].IsSelected())
                    names.push_back(NameOf(ids[i]));
        }
        std::string out;
        // Joins with single spaces and none in front; an empty selection gives "", which the case
        // tables rely on.
        for (const std::string& name : names)
            out += (out.empty() ? "" : " ") + name;
        return out;
    }
    HWND Window(CItem* item, CPoint at, CPoint& client) const
    {
        // Mouse messages need client coordinates of the window that hosts the item, so the point
        // is offset in base scale first and then converted by that window. The item must already
        // be on an items window.
        CItemsWnd* wnd = item->GetItemsWnd();
        client = wnd->CalcScalePoint(item->GetRectBaseScale().TopLeft() + at, 0);
        return wnd->GetSafeHwnd();
    }
    // A press (left, or right) and release at (5, 5) of the item, with
    // MK_SHIFT or MK_CONTROL; the double-click time passes first.
    void Click(const char* name, WPARAM keys = 0, bool right = false)
    {
        CItem* item = scene.Find(name);
        // A fatal assertion leaves only this function, so the calling test runs on after an
        // unknown name; the streamed name tells which click was missed.
        ASSERT_NE(item, nullptr) << name;
        CPoint client;
        const HWND window = Window(item, CPoint(5, 5), client);
        scene.Advance(1000);
        // As in Win32, the press carries the flag of its own button along with the modifier, and
        // the release carries the modifier alone because the button is up by then.
        InjectMouse(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, client.x, client.y,
                    (right ? MK_RBUTTON : MK_LBUTTON) | keys);
        CThreadLoop::RunUntilIdle();
        InjectMouse(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, client.x, client.y, keys);
        CThreadLoop::RunUntilIdle();
    }
};

TEST_F(GroupViewAInput, TheRowsAreLaidOutForTheClicks)
{
    // The width is 300 - 21 = 279. The row starts below the 50 pixels of s0 and is 80 high: a 20
    // pixel title and two lines of 30 for eight elements.
    EXPECT_EQ(subs[1].GetItem()->GetRect(), CRect(0, 50, 279, 130));
    // Six elements of 40 fit into 279, so element 7 is in the second line, second column: x = 1 *
    // 40, y = 1 * 30, measured within its own list.
    EXPECT_EQ(subs[1].GetElementID(7).GetItem()->GetRect().TopLeft(), CPoint(40, 30));
    // The top is 0 although s3 is the last row, because a title's rectangle is relative to its
    // row.
    EXPECT_EQ(subs[3].GetTitleItem()->GetRect(), CRect(0, 0, 279, 20));
}

TEST_F(GroupViewAInput, PressesAndClicksSelectPerSelectMode)
{
    struct Step {
        const char* name;
        WPARAM keys;
        bool right;
    };
    // The names are those NameOf gives, and "" stands for an empty cursor or anchor.
    struct Case {
        int mode;
        std::vector<Step> steps;
        std::string selection;
        const char* cursor;
        const char* anchor;
    };
    // Modes 0, 3 and 4 move the cursor without selecting. Modes 1 and 2 keep a single member and
    // ignore Ctrl; 5 and 6 take several. Titles count in 2, 4 and 6. Shift selects from the anchor
    // and leaves it in place, while a plain or Ctrl click moves it. For e0_0 and then Shift with
    // e1_1, the range runs over e0_1, e0_2, s1, e1_0 and e1_1, and mode 5 leaves out s1.
    const Case cases[] = {
        {0, {{"e0_1", 0, false}}, "", "e0_1", ""},
        {1, {{"e0_1", 0, false}, {"e1_2", 0, false}}, "e1_2", "e1_2", "e1_2"},
        {1, {{"t1", 0, false}}, "", "", ""},  // titles do nothing
        {2, {{"e0_1", 0, false}, {"t1", 0, false}}, "s1", "s1", "s1"},
        {2, {{"e0_1", 0, false}, {"e0_2", MK_CONTROL, false}}, "e0_2", "e0_2", "e0_2"},
        {3, {{"e0_1", 0, false}}, "", "e0_1", ""},
        {4, {{"e0_1", 0, false}, {"t1", 0, false}}, "", "s1", ""},
        {5, {{"e0_0", 0, false}, {"e1_1", MK_SHIFT, false}}, "e0_0 e0_1 e0_2 e1_0 e1_1", "e1_1", "e0_0"},
        {6, {{"e0_0", 0, false}, {"e1_1", MK_SHIFT, false}}, "e0_0 e0_1 e0_2 s1 e1_0 e1_1", "e1_1", "e0_0"},
        {5, {{"e0_0", 0, false}, {"e0_2", MK_CONTROL, false}}, "e0_0 e0_2", "e0_2", "e0_2"},  // the click toggles
        {5, {{"e0_0", 0, false}, {"e0_2", MK_CONTROL, false}, {"e0_2", MK_CONTROL, false}}, "e0_0", "e0_2", "e0_2"},
        {6, {{"t0", 0, false}, {"t1", MK_CONTROL, false}}, "s0 s1", "s1", "s1"},
        {6,
         {{"t0", 0, false}, {"t3", MK_SHIFT, false}},
         "s0 e0_0 e0_1 e0_2 s1 e1_0 e1_1 e1_2 e1_3 e1_4 e1_5 e1_6 e1_7 s2 s3",
         "s3",
         "s0"},
        {5, {{"e0_0", 0, false}, {"e0_1", 0, true}}, "e0_1", "e0_1", "e0_1"},  // right press: plain
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.mode);
        for (const Step& step : c.steps)
            what += std::string(" ") + step.name + (step.keys == MK_SHIFT ? "+shift" : step.keys ? "+ctrl" : "");
        // Names the failing row by its mode and clicks, for example "5 e0_0 e1_1+shift".
        SCOPED_TRACE(what);
        SetSelectMode(c.mode);
        // All cases share one view, so selection, cursor and anchor are reset here; a leftover
        // anchor would change the range of the next Shift click.
        view->SetSelectAll(false);
        view->SetCursor(View::CID());
        view->SetFirstID(View::CID());
        for (const Step& step : c.steps)
            Click(step.name, step.keys, step.right);
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(NameOf(view->GetCursor()), c.cursor);
        EXPECT_EQ(NameOf(view->GetFirstID()), c.anchor);
    }
}

TEST_F(GroupViewAInput, TheHostHearsOfAUserActionOnceAsAUserOperation)
{
    SetSelectMode(5);
    Click("e0_0");
    view->log.clear();
    Click("e1_1", MK_SHIFT);  // deselects all, then selects a range
    EXPECT_EQ(view->log, (std::vector<std::string>{"select user"}));
    view->log.clear();
    // Moves from e1_1 to e1_2. The old range goes and the new element is selected, yet this too
    // must arrive as one callback.
    scene.PressKey(VK_RIGHT);
    EXPECT_EQ(view->log, (std::vector<std::string>{"select user"}));
    view->log.clear();
    // The same kind of change made by a call instead of input: e1_2 is still selected, so there is
    // something to report, but without the user mark.
    view->SetSelectAll(false);
    EXPECT_EQ(view->log, (std::vector<std::string>{"select"}));
}

TEST_F(GroupViewAInput, KeysMoveTheCursorAcrossSubGroups)
{
    // Each case clicks "from" first, which puts cursor, selection and anchor there before the key
    // is pressed.
    struct Case {
        const char* from;
        UINT key;
        const char* to;  // the cursor afterwards
    };
    // With six per line, the column is the index modulo 6. From e1_7 (column 1) Up gives e1_1, and
    // Down passes the empty s2 to column 1 of s3, e3_1. From e1_4 Down would be index 10, past the
    // eight elements, so it ends at e1_7. Left and Right do not wrap: e1_6 starts the second line
    // and e1_5 ends the first.
    const Case cases[] = {
        {"e0_1", VK_HOME, "e0_0"},  {"e0_1", VK_END, "e3_1"},
        {"e1_6", VK_LEFT, "e1_6"},   // the start of a row
        {"e1_5", VK_RIGHT, "e1_5"},  // the end of a row
        {"e0_2", VK_RIGHT, "e0_2"},  // no such element
        {"e1_1", VK_LEFT, "e1_0"},  {"e1_7", VK_UP, "e1_1"},
        {"e1_2", VK_UP, "e0_2"},    // the same column of the last row before
        {"e1_5", VK_UP, "e0_2"},    // clamped to the last element
        {"e0_2", VK_DOWN, "e1_2"},  // the same column of the next one
        {"e1_4", VK_DOWN, "e1_7"},  // clamped in its own sub group
        {"e1_7", VK_DOWN, "e3_1"},  // s2 has no elements; clamped
        {"e3_0", VK_DOWN, "e3_0"},  // nothing later
        {"e0_0", VK_UP, "e0_0"},    {"e0_0", 'Q', "e0_0"},
    };
    SetSelectMode(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.key));
        Click(c.from);
        scene.PressKey(c.key);
        EXPECT_EQ(NameOf(view->GetCursor()), c.to);
        // One side is made a std::string so that the text is compared and not the two pointers. A
        // key that moves nothing is checked by its cursor alone.
        if (std::string(c.from) != c.to) {
            EXPECT_EQ(Selection(), c.to);
            EXPECT_EQ(NameOf(view->GetFirstID()), c.to);
        }
    }
    // With Shift a range from the anchor (sub groups take it only when
    // selectable); with Ctrl the selection stays.
    for (const int mode : {5, 6}) {
        SCOPED_TRACE(mode);
        SetSelectMode(mode);
        // Down from e0_1 keeps column 1 and reaches e1_1, so the range crosses the title of s1,
        // which belongs to it in mode 6 but not in mode 5.
        const std::string range = mode == 5 ? "e0_1 e0_2 e1_0 e1_1" : "e0_1 e0_2 s1 e1_0 e1_1";
        Click("e0_1");
        scene.PressKey(VK_DOWN, {VK_SHIFT});
        EXPECT_EQ(Selection(), range);
        scene.PressKey(VK_RIGHT, {VK_CONTROL});
        EXPECT_EQ(Selection(), range);
    }
    // Ctrl with Right did move the cursor, from e1_1 to e1_2, while the range stayed selected.
    EXPECT_EQ(NameOf(view->GetCursor()), "e1_2");
}

TEST_F(GroupViewAInput, KeysOpenTheSubGroupTheyReachAndNeedAnElementCursor)
{
    View::CSetting setting = view->GetSetting();
    // In the default mode every sub group is kept open and the close request below would be
    // refused; this mode lets the host close one.
    setting.m_nOpenCloseMode = View::OPENCLOSE_HOST;
    view->SetSetting(setting);
    subs[1].OpenClose(false);
    Click("e0_2");
    // From column 2 of s0 the next line is in the closed s1. The key must open it, since the
    // cursor may not land on an element that is not shown.
    scene.PressKey(VK_DOWN);
    EXPECT_EQ(NameOf(view->GetCursor()), "e1_2");
    EXPECT_TRUE(subs[1].IsOpened());
    // A sub group cursor does not move.
    view->SetCursor(subs[2]);
    scene.PressKey(VK_DOWN);
    EXPECT_EQ(NameOf(view->GetCursor()), "s2");
}

TEST_F(GroupViewAInput, AKeyWithoutAnyElementReturnsFalse)
{
    view->DeleteAll();
    // Called directly to see the return value. False is expected both for a view with no members
    // and, below, for one whose only sub group is empty.
    EXPECT_FALSE(view->OnKeyDown(VK_DOWN, 1, 0));
    const View::CSuperGroupID super = view->AddSuperGroup();
    view->AddSubGroup(super);
    EXPECT_FALSE(view->OnKeyDown(VK_DOWN, 1, 0));
    EXPECT_TRUE(view->GetCursor().IsEmpty());
}

TEST_F(GroupViewAInput, CtrlASelectsAllOnlyInModesThreeAndFive)
{
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        SetSelectMode(mode);
        Click("e0_0");
        // Undoes what the click selected, so that a selection found afterwards can only come from
        // Ctrl+A.
        view->SetSelectAll(false);
        scene.PressKey('A', {VK_CONTROL});
        // Mode 3 selects nothing by click and still takes Ctrl+A, while mode 6, which selects
        // several by click, does not.
        const bool all = mode == 3 || mode == 5;
        EXPECT_EQ(subs[1].GetElementID(7).IsSelected(), all);
        // s2 has no elements and is selected all the same, even in mode 5, where SetSelect on a
        // single sub group is refused.
        EXPECT_EQ(subs[2].IsSelected(), all);
    }
}

TEST_F(GroupViewAInput, ASubGroupRefusesSelectionWhenTheModeKeepsSubGroupsUnselected)
{
    SetSelectMode(5);
    EXPECT_FALSE(subs[1].SetSelect(true));
    EXPECT_FALSE(subs[1].IsSelected());
    SetSelectMode(6);
    EXPECT_TRUE(subs[1].SetSelect(true));
    EXPECT_TRUE(subs[1].IsSelected());
    // An unknown select mode selects nothing.
    view->SetSelectAll(false);
    SetSelectMode(9);
    EXPECT_FALSE(subs[0].GetElementID(0).SetSelect(true));
    EXPECT_FALSE(subs[1].SetSelect(true));
}

// ---- Renaming ----

struct GroupViewARename : GroupViewAInput {
    // The base SetUp must run first because it finds the view. Mode 2 is set since a title can be
    // selected by a click there.
    void SetUp() override
    {
        GroupViewAInput::SetUp();
        SetSelectMode(2);
        Click("t1");  // selected: the next slow press renames
        view->log.clear();
    }
    // Time passes before the press but not after it, so a rename started by this press is still
    // waiting on return and the test itself moves the clock up to it.
    void PressTitle(const char* name)
    {
        CItem* item = scene.Find(name);
        CPoint client;
        const HWND window = Window(item, CPoint(5, 5), client);
        scene.Advance(1000);
        InjectMouse(window, WM_LBUTTONDOWN, client.x, client.y, MK_LBUTTON);
        CThreadLoop::RunUntilIdle();
        InjectMouse(window, WM_LBUTTONUP, client.x, client.y, 0);
        CThreadLoop::RunUntilIdle();
    }
};

TEST_F(GroupViewARename, ASlowSecondPressRenamesAfterASecond)
{
    PressTitle("t1");
    EXPECT_FALSE(view->IsTextEditMode());
    // The clock moves only by Advance, so 999 and then 1 test the exact limit of 1000 ms after the
    // press.
    scene.Advance(999);
    EXPECT_FALSE(view->IsTextEditMode());
    scene.Advance(1);
    EXPECT_TRUE(view->IsTextEditMode());
    // The press on the title reports a selection even though it was already selected; the host is
    // asked only once the delay is over.
    EXPECT_EQ(view->log, (std::vector<std::string>{"select user", "confirm "}));
    // No cell edit during a rename, no second rename.
    EXPECT_FALSE(view->DoTextEditMode(subs[0].GetElementID(0), u"Name"));
    EXPECT_FALSE(view->DoTextEditMode(subs[0]));
}

TEST_F(GroupViewARename, EnterCommitsTheTextAndEscapeDoesNot)
{
    // Commit has to come first: the Escape pass relies on the text "X" it leaves.
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit);
        ASSERT_TRUE(view->DoTextEditMode(subs[1]));
        // Drops the "confirm " line that opening the edit has just logged.
        view->log.clear();
        scene.Type(u"X");
        scene.PressKey(commit ? VK_RETURN : VK_ESCAPE);
        EXPECT_FALSE(view->IsTextEditMode());
        if (commit) {
            EXPECT_EQ(view->log, (std::vector<std::string>{"text =X"}));
            EXPECT_EQ(subs[1].GetText(), CString(u"X"));
        } else {
            // The typed text equals the committed one, so the empty log is what shows that Escape
            // wrote nothing.
            EXPECT_TRUE(view->log.empty());
            EXPECT_EQ(subs[1].GetText(), CString(u"X"));  // the earlier commit
        }
    }
}

TEST_F(GroupViewARename, ADoubleClickOrTheMouseLeavingCancelsTheRename)
{
    // The first press on the selected title starts the delay and the second one must stop it.
    // Waiting 2000 ms, twice the delay, shows that no rename is left pending.
    scene.DoubleClick("t1");
    scene.Advance(2000);
    EXPECT_FALSE(view->IsTextEditMode());
    PressTitle("t1");
    // The title is 20 pixels high, so y = 200 is well outside it and the pointer has left before
    // the delay ends.
    scene.Move("t1", CPoint(5, 200));
    scene.Advance(2000);
    EXPECT_FALSE(view->IsTextEditMode());
    // A press on a title that is not selected does not rename either.
    PressTitle("t0");
    scene.Advance(2000);
    EXPECT_FALSE(view->IsTextEditMode());
}

TEST_F(GroupViewARename, APendingEndOfAnEarlierRenameDoesNotCancelTheNextOne)
{
    ASSERT_TRUE(view->DoTextEditMode(subs[1]));
    CItem* title = subs[1].GetTitleItem();
    ASSERT_EQ(title->GetChildCount(), 1);
    // While a rename runs, the edit box is the single child of the title item, which is how the
    // test gets hold of it.
    CIIEditBox* box = CIIEditBox::GetModule(title->GetChild(0));
    ASSERT_NE(box, nullptr);
    box->EndEditBox(true);  // posts the end
    // Ends the rename at once, while the end posted by the box is still in the queue. The next
    // rename must begin before the queue is run, or the late message would meet no edit and
    // nothing would be tested.
    EXPECT_TRUE(view->DoTextEditModeEnd());
    ASSERT_TRUE(view->DoTextEditMode(subs[3]));
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(view->IsTextEditMode());
}

TEST_F(GroupViewARename, AHostThatRefusesKeepsEverythingAsItWas)
{
    view->confirm = false;
    EXPECT_FALSE(view->DoTextEditMode(subs[1]));
    EXPECT_FALSE(view->IsTextEditMode());
    // With no edit open there is nothing to end, and that counts as success.
    EXPECT_TRUE(view->DoTextEditModeEnd());
}

TEST_F(GroupViewARename, DeletingTheRenamedSubGroupEndsTheRenameFirst)
{
    ASSERT_TRUE(view->DoTextEditMode(subs[1]));
    // The edit box is a child of the title that goes away here, so the rename has to end before
    // the sub group's items are deleted.
    subs[1].Delete();
    EXPECT_FALSE(view->IsTextEditMode());
    // Runs whatever the ended rename left in the queue, now that its sub group is gone; the next
    // rename must still be able to start.
    CThreadLoop::RunUntilIdle();
    ASSERT_TRUE(view->DoTextEditMode(subs[3]));
    view->DeleteAll();
    EXPECT_FALSE(view->IsTextEditMode());
    CThreadLoop::RunUntilIdle();
}

// ---- Cell edits ----

TEST_F(GroupViewAInput, TabMovesACellEditAcrossSubGroupsAndRenameWaits)
{
    View::CSetting setting = view->GetSetting();
    setting.m_nViewMode = View::VIEWMODE_REPORT;
    view->SetSetting(setting);
    CThreadLoop::RunUntilIdle();
    // Element 2 is the last of s0 and "Name" is the only column, so Tab has no further cell here
    // and must go on to the first element of s1.
    ASSERT_TRUE(view->DoTextEditMode(subs[0].GetElementID(2), u"Name"));
    EXPECT_TRUE(view->IsTextEditMode());
    EXPECT_FALSE(view->DoTextEditMode(subs[1]));  // no rename during a cell edit
    scene.PressKey(VK_TAB);
    auto* next = dynamic_cast<CZuItemListView*>(subs[1].GetElementListView());
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int element = -1;
    CString column;
    ASSERT_TRUE(next->IsTextEditMode(element, column, nullptr));
    EXPECT_EQ(element, 0);
    EXPECT_EQ(column, CString(u"Name"));
    scene.PressKey(VK_TAB, {VK_SHIFT});
    auto* back = dynamic_cast<CZuItemListView*>(subs[0].GetElementListView());
    ASSERT_TRUE(back->IsTextEditMode(element, column, nullptr));
    EXPECT_EQ(element, 2);
    // Deleting the edited element ends the edit.
    subs[0].GetElementID(2).Delete();
    // Both the list that held the edit and the view above it must report the end; a view still in
    // edit mode would go on refusing renames.
    EXPECT_FALSE(back->IsTextEditMode());
    EXPECT_FALSE(view->IsTextEditMode());
}

}  // namespace
