// Selection groups of items and key-focus groups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/IIGroupManager.h"
#include "platform/wigo/IIKeyFocus.h"
#include "platform/wigo/IITabOrder.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Logs the group notices that reach an item's hooks.
class CGroupLog : public CModuleStatics<CGroupLog, CItemHookModule> {
public:
    CGroupLog(CItem* item, Log* log) : CModuleStatics(item), m_log(log) {}
    // Runs in the middle of the manager's round of notices, which lets a test delete elements or
    // the manager at that point.
    std::function<void()> onSelect;

    // A "!" at the end marks a change made by the user; the other notices in this class that show
    // the flag write it the same way.
    void OnGroupElementSelectChanged(bool user) override
    {
        Note(std::string("select") + (user ? "!" : ""));
        if (onSelect)
            onSelect();
    }
    void OnGroupElementCursorChanged(bool) override { Note("cursor"); }
    // Lists the changed indexes after the word. With an empty list the entry is just "changed",
    // which is what a release of selected elements gives.
    void OnGroupManagerSelectChanged(CUIntArray& changed, bool user) override
    {
        std::string s = "changed";
        for (INT_PTR i = 0; i < changed.GetSize(); ++i)
            s += " " + std::to_string(changed[i]);
        Note(s + (user ? "!" : ""));
    }
    void OnGroupManagerCursorChanged(bool) override { Note("cursor"); }
    // Writes the insert index, the half-open range the moved elements now fill, the new order as
    // old indexes, and how many moved.
    void OnGroupManagerElementOrderChanged(int index, CUIntArray& moved, CKRange<int> range, CUIntArray& order) override
    {
        std::string s = "order " + std::to_string(index) + " [" + std::to_string(range.GetFirst()) + "," +
                        std::to_string(range.GetLast()) + ")";
        for (INT_PTR i = 0; i < order.GetSize(); ++i)
            s += " " + std::to_string(order[i]);
        Note(s + " moved " + std::to_string(moved.GetSize()));
    }

private:
    void Note(const std::string& what) { m_log->push_back(Name(GetItem()) + ":" + what); }
    Log* m_log;
};

// The group item: answers the slots that are the item's own.
class CGroupItem : public CItem {
public:
    // Goes to the item's own log, apart from the fixture's, so the release slot does not mix with
    // the hook notices.
    void OnGroupManagerReleaseElement(int index, int count) override
    {
        log.push_back("release " + std::to_string(index) + "+" + std::to_string(count));
    }
    // Indexes start at 0, so the default of -1 blocks nothing.
    bool OnGroupManagerIsSelectable(int index) override { return index != unselectable; }
    // Returning true tells the manager that the key has been dealt with.
    bool OnGroupManagerProcKeyDown(UINT key, UINT, UINT) override { return key == takenKey; }
    Log log;
    int unselectable = -1;
    UINT takenKey = 0;
};

// A group item at (0, 0, 100, 100) with elements "a", "b", ... stacked
// 10 pixels high.
struct Group {
    explicit Group(int n, bool logged = true)
    {
        // (The log comes first: it outlives the items that write to it.)
        wnd.SetClientSize(CSize(100, 100));
        base.Create(&wnd);
        group.SetName(u"group");
        group.SetRect(0, 0, 100, 100);
        group.Create(&base);
        manager = CIIGroupManager::CreateModule(&group);
        // Without it the manager's notices are not logged, for tests that look at the state alone.
        if (logged)
            new CGroupLog(&group, &log);
        for (int i = 0; i < n; ++i)
            Add();
    }
    // Names and places come from the count of items ever added. Deleting one leaves its slot
    // empty, so after "d" the next is "e" even if earlier ones are gone.
    CItem* Add()
    {
        auto item = std::make_unique<CItem>();
        const int i = static_cast<int>(items.size());
        item->SetName(CString::FromUtf8(std::string(1, static_cast<char>('a' + i))));
        item->SetRect(0, 10 * i, 100, 10 * i + 10);
        item->Create(&group);
        // The unique_ptr owns the item, so the parent must not delete it as well.
        item->SetOwnedByParent(false);
        new CGroupLog(item.get(), &log);
        CIIGroupElement::CreateModule(item.get())->SetGroupManager(manager);
        items.push_back(std::move(item));
        return items.back().get();
    }
    // Goes through the elements in group order, so the letters show that order and not the one
    // they were selected in.
    std::string Selected() const
    {
        std::string s;
        for (int i = 0; i < manager->GetElementCount(); ++i)
            if (manager->IsSelected(i))
                s += Name(manager->GetElementItem(i));
        return s;
    }
    // Presses the middle of an element by its place on the screen: element 2 is hit at y = 25. The
    // matching release follows, and any message but the left press is taken as a right one.
    void Press(int element, UINT message = WM_LBUTTONDOWN, WPARAM keys = 0)
    {
        const LPARAM at = MAKELPARAM(50, 10 * element + 5);
        wnd.ProcessMouseMessage(message, keys, at);
        wnd.ProcessMouseMessage(message == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, 0, at);
    }
    // Goes straight to the manager, so no item needs the focus.
    bool Key(UINT vk) { return manager->OnKeyDown(vk, 1, 0); }

    Log log;
    CItemsWnd wnd;
    CItem base;
    CGroupItem group;
    CIIGroupManager* manager;
    std::vector<std::unique_ptr<CItem>> items;
};

TEST(GroupManager, SingleSelectionTellsOnceAtTheEndOfTheScope)
{
    Group g(3);
    EXPECT_EQ(g.manager->GetSelectMode(), CIIGroupManager::SELECTMODE_SINGLESELECT);
    ASSERT_TRUE(g.manager->SetSelect(0, true));
    EXPECT_EQ(g.log, (Log{"a:select", "group:changed 0"}));
    g.log.clear();
    // Selecting c takes the selection from a. Both elements are told first, then the group once
    // with both indexes.
    EXPECT_TRUE(CIIGroupElement::GetModule(g.items[2].get())->SetSelect(true, true));
    EXPECT_EQ(g.Selected(), "c");
    EXPECT_EQ(g.log, (Log{"a:select!", "c:select!", "group:changed 0 2!"}));

    g.log.clear();
    {
        // While the scope is open the state changes at once but the notices wait. At the end the
        // state is compared with that at the start: c is selected again and b is not, so neither
        // is told.
        CIIGroupManager::CAfterNotify outer(g.manager);
        g.manager->SetSelect(1, true);
        g.manager->SetSelect(2, true);  // c back as it was, b deselected again
        g.manager->SetCursorElement(1);
        {
            // The end of an inner scope tells nothing; the cursor's stop at b is lost because it
            // has moved on to a by the end of the outer one.
            CIIGroupManager::CAfterNotify inner(g.manager, true);
            g.manager->SetCursorElement(0);
        }
        EXPECT_TRUE(g.log.empty()) << "nothing before the outermost scope ends";
    }
    EXPECT_EQ(g.log, (Log{"a:cursor", "group:cursor"})) << "only what differs; no selection notice at all";
    EXPECT_EQ(g.manager->GetCursorElement(), 0);
    EXPECT_FALSE(g.manager->SetSelectAll(true)) << "select all needs multiple selection";
    // Turning selection off refuses new selections but keeps the one that is there.
    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_DISABLESELECT);
    EXPECT_FALSE(g.manager->SetSelect(1, true));
    EXPECT_EQ(g.Selected(), "c");
}

TEST(GroupManager, PressesSelectByModeAndKeys)
{
    struct Case {
        int mode;
        std::vector<std::pair<int, WPARAM>> presses;  // element, MK_ keys (MK_RBUTTON: a right press)
        const char* selected;
        int cursor;
    };
    const int multi = CIIGroupManager::SELECTMODE_MULTISELECT;
    // In the third case Ctrl adds d to b and then takes b out again, which leaves "d" with the
    // cursor on b. In the last one the press still moves the cursor, although nothing may be
    // selected.
    const Case cases[] = {
        {CIIGroupManager::SELECTMODE_SINGLESELECT, {{0, 0}, {2, MK_CONTROL}}, "c", 2},
        {multi, {{1, 0}, {3, MK_SHIFT}}, "bcd", 3},
        {multi, {{1, 0}, {3, MK_CONTROL}, {1, MK_CONTROL}}, "d", 1},
        {multi, {{3, 0}, {1, MK_SHIFT}, {0, MK_SHIFT}}, "abcd", 0},    // the anchor stays
        {multi, {{0, 0}, {1, MK_CONTROL}, {1, MK_RBUTTON}}, "ab", 1},  // a right press keeps a selection
        {multi, {{0, 0}, {2, MK_RBUTTON}}, "c", 2},
        {CIIGroupManager::SELECTMODE_DISABLESELECT, {{2, 0}}, "", 2},
    };
    for (const Case& c : cases) {
        Group g(4, false);
        g.manager->SetSelectMode(c.mode);
        // MK_RBUTTON only marks a right press in the table; it is turned into the message and not
        // passed on as a key.
        for (auto [element, keys] : c.presses)
            g.Press(element, keys == MK_RBUTTON ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, keys == MK_RBUTTON ? 0 : keys);
        EXPECT_EQ(g.Selected(), c.selected) << "case " << (&c - cases);
        EXPECT_EQ(g.manager->GetCursorElement(), c.cursor) << "case " << (&c - cases);
    }

    Group g(3);
    // With the default operation off, neither a press nor a key changes the group, and the key is
    // reported as not taken.
    g.manager->SetDefaultOperationDisable(true);
    g.Press(1);
    EXPECT_EQ(g.Selected(), "");
    EXPECT_FALSE(g.Key(VK_DOWN));
    g.manager->SetDefaultOperationDisable(false);
    g.Press(1);
    g.log.clear();
    // The three elements end at y = 30, so 80 is inside the group item but on none of them.
    g.wnd.ProcessMouseMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 80));  // on the group item itself
    EXPECT_EQ(g.Selected(), "b") << "off by default";
    g.manager->SetRemoveSelectionOnClickExceptElement(true);
    g.wnd.ProcessMouseMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 80));
    EXPECT_EQ(g.Selected(), "");
    EXPECT_EQ(g.log.back(), "group:changed 1!");
}

TEST(GroupManager, KeysMoveTheCursor)
{
    Group g(4, false);
    const auto cursor = [&g] { return g.manager->GetCursorElement(); };
    EXPECT_TRUE(g.Key(VK_DOWN));
    EXPECT_EQ(cursor(), 0) << "from no cursor the first";
    EXPECT_EQ(g.Selected(), "a");
    EXPECT_TRUE(g.Key(VK_UP));
    EXPECT_EQ(cursor(), 0) << "stays at the end";
    // Going round works at both ends: Up leads from the first to the last, Right from the last to
    // the first.
    g.manager->SetRoundSelect(true);
    EXPECT_TRUE(g.Key(VK_UP));
    EXPECT_EQ(cursor(), 3);
    EXPECT_TRUE(g.Key(VK_RIGHT));
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(g.Key(VK_END));
    EXPECT_EQ(g.Selected(), "d");
    // Page keys are not taken in a group of plain elements; row mode below does take them.
    EXPECT_FALSE(g.Key(VK_PRIOR));

    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    // Home puts both the cursor and the start of the range on a, so two Shift steps select a to c.
    EXPECT_TRUE(g.Key(VK_HOME));
    SetKeyStateForTest(VK_SHIFT, true);
    g.Key(VK_DOWN);
    g.Key(VK_DOWN);
    // The key state is not part of the group, so a key left down here would change later tests.
    SetKeyStateForTest(VK_SHIFT, false);
    EXPECT_EQ(g.Selected(), "abc");
    SetKeyStateForTest(VK_CONTROL, true);
    g.Key(VK_DOWN);
    EXPECT_EQ(g.Selected(), "abc") << "Ctrl moves the cursor only";
    // Ctrl and Space switch the element under the cursor, d, on and then off again, and leave the
    // rest selected.
    g.Key(VK_SPACE);
    EXPECT_EQ(g.Selected(), "abcd");
    g.Key(VK_SPACE);
    EXPECT_EQ(g.Selected(), "abc");
    g.Key('A');
    SetKeyStateForTest(VK_CONTROL, false);
    EXPECT_EQ(g.Selected(), "abcd");

    // The item answers true for this key, so the press counts as handled but the cursor does not
    // move.
    g.group.takenKey = VK_DOWN;
    EXPECT_TRUE(g.Key(VK_DOWN));
    EXPECT_EQ(cursor(), 3) << "the item's own key handling comes first";
}

TEST(GroupManager, ReleaseOrderAndSelectability)
{
    Group g(4);
    g.group.unselectable = 1;
    EXPECT_FALSE(g.manager->SetSelect(1, true));
    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    g.manager->SetSelect(2, true);
    g.manager->SetCursorElement(2);
    g.log.clear();
    // The range is half open: it releases b and c and keeps a and d.
    g.manager->ReleaseElement(CKRange<int>(1, 3));
    EXPECT_EQ(g.group.log, (Log{"release 1+2"}));
    // The released c was both selected and the cursor. The selection notice carries no index,
    // since c has none in the group any more.
    EXPECT_EQ(g.log, (Log{"group:changed", "group:cursor"})) << "released elements are not told";
    EXPECT_EQ(g.manager->GetElementCount(), 2);
    EXPECT_EQ(CIIGroupElement::GetModule(g.items[3].get())->GetIndex(), 1);
    EXPECT_EQ(CIIGroupElement::GetModule(g.items[2].get())->GetGroupManager(), nullptr);
    EXPECT_EQ(g.manager->GetCursorElement(), -1);

    g.items[3]->Destroy();  // its element leaves the group
    EXPECT_EQ(g.manager->GetElementCount(), 1);
    // Only a is left, so e and f take the indexes 1 and 2.
    g.Add();
    g.Add();
    g.log.clear();
    CUIntArray moved;
    moved.Add(0);
    // Index 3 is the place after the last element, counted before the move. Taking a out and
    // putting it there gives the old indexes 1 2 0, with a in [2,3).
    ASSERT_TRUE(g.manager->ReplaceOrder(3, moved));
    EXPECT_EQ(g.log, (Log{"group:order 3 [2,3) 1 2 0 moved 1"}));
    EXPECT_EQ(Name(g.manager->GetElementItem(2)), "a");

    // Leaves e and f, which the release of all then reports as two elements from index 0.
    g.items[0].reset();  // a deleted element leaves
    EXPECT_EQ(g.manager->GetElementCount(), 2);
    g.manager->ReleaseAllElement();
    EXPECT_EQ(g.manager->GetElementCount(), 0);
    EXPECT_EQ(g.group.log.back(), "release 0+2");
}

TEST(GroupManager, ElementsDeletedWhileTheyAreToldAreSkipped)
{
    Group g(3);
    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    // Deletes b after all three have been selected but before b has been told.
    CGroupLog::GetModule(g.items[0].get())->onSelect = [&g] { g.items[1].reset(); };
    g.manager->SetSelectAll(true);
    // The final indexes 0 and 1 are a and c, because c moved down when b left.
    EXPECT_EQ(g.log, (Log{"a:select", "group:changed", "c:select", "group:changed 0 1"}))
        << "b's release while selected is a notice of its own; the indexes are those after it";

    // A manager deleted by what it tells stops telling.
    g.log.clear();
    // The manager goes during its first notice, so c and the group hear nothing more, and the
    // elements no longer point to a manager.
    CGroupLog::GetModule(g.items[0].get())->onSelect = [&g] { g.group.DeleteHookModule(g.manager); };
    g.manager->SetSelectAll(false);
    EXPECT_EQ(g.log, (Log{"a:select"}));
    EXPECT_EQ(CIIGroupElement::GetModule(g.items[2].get())->GetGroupManager(), nullptr);
}

// ---- Key-focus groups ----

// A dialog: the group item (focus right, a key-focus manager) with three
// element items, then a button outside the group that is a tab stop.
struct Dialog {
    // The group comes first in the window's tab order and the button second, so Tab has somewhere
    // to go once the group's elements are used up.
    Dialog()
    {
        base.Create(&wnd);
        group.SetFocusRight(true);
        group.Create(&base);
        manager = CIIKeyFocusManager::CreateModule(&group);
        for (int i = 0; i < 3; ++i) {
            items[i].SetName(CString::FromUtf8(std::string(1, static_cast<char>('a' + i))));
            items[i].Create(&group);
            CIIKeyFocusElement::CreateModule(&items[i]);
            // The key-focus element just made is found as a group element, so it joins its manager
            // in the same way as in a plain group.
            CIIGroupElement::GetModule(&items[i])->SetGroupManager(manager);
        }
        after.Create(&base);
        CIITabOrder::CreateModule(&group)->SetTabOrder(0);
        CIITabOrder::CreateModule(&after)->SetTabOrder(1);
    }
    // Sent through the window, so the item with the focus decides whether the group sees the key
    // at all.
    void Key(UINT vk) { wnd.ProcessKeyMessage(WM_KEYDOWN, vk, 1); }
    int Cursor() const { return manager->GetCursorElement(); }

    CItemsWnd wnd;
    CItem base, group, after;
    CItem items[3];
    CIIKeyFocusManager* manager;
};

// Row mode: a million rows, two of them with bound element items "r5" and
// "r6", page keys over 10 rows.
struct RowGroup : CIIGroupRows {
    RowGroup()
    {
        wnd.SetClientSize(CSize(100, 100));
        base.Create(&wnd);
        group.SetName(u"group");
        group.Create(&base);
        manager = CIIGroupManager::CreateModule(&group);
        // Set before the rows are inserted and the elements bound, as both calls work on a manager
        // in row mode.
        EXPECT_TRUE(manager->SetRowMode(this));
        new CGroupLog(&group, &log);
        manager->InsertRows(0, 1000000);
        for (int row : {5, 6}) {
            auto item = std::make_unique<CItem>();
            item->SetName(CString::FromUtf8("r" + std::to_string(row)));
            item->Create(&group);
            item->SetOwnedByParent(false);
            new CGroupLog(item.get(), &log);
            // Ties the element to one row instead of adding it to the group, so a million rows
            // need no more than these two items.
            CIIGroupElement::CreateModule(item.get())->BindRow(manager, row);
            items.push_back(std::move(item));
        }
    }
    // `line` is how far Up and Down go, as in a grid with that many rows side by side; tests
    // change it between keys.
    void GetGroupRowKeySteps(int& l, int& page) const override
    {
        l = line;
        page = 10;
    }
    // Takes the place in `items`, not a row: 0 is the element first bound to row 5, and 1 the one
    // bound to row 6.
    CIIGroupElement* Element(int i) const
    {
        return CIIGroupElement::GetModule(items[static_cast<std::size_t>(i)].get());
    }
    bool Key(UINT vk) { return manager->OnKeyDown(vk, 1, 0); }
    std::vector<int> Selected() const
    {
        CUIntArray out;
        manager->GetSelectedElements(out);
        return std::vector<int>(out.GetData(), out.GetData() + out.GetSize());
    }

    int line = 1;
    Log log;
    CItemsWnd wnd;
    CItem base;
    CGroupItem group;
    CIIGroupManager* manager;
    std::vector<std::unique_ptr<CItem>> items;
};

TEST(GroupManagerRows, RowsWithoutItemsAreSelectedAndReportedOncePerScope)
{
    RowGroup g;
    EXPECT_EQ(g.manager->GetElementCount(), 1000000);
    EXPECT_FALSE(g.manager->SetRowMode(&g) && g.manager->GetElement(0)) << "row 0 has no element";
    EXPECT_EQ(g.manager->GetElement(5), g.Element(0));
    EXPECT_EQ(g.Element(0)->GetIndex(), 5);
    EXPECT_EQ(g.Element(0)->GetGroupManagerItem(), &g.group);
    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    {
        // The outermost scope carries the user flag, and the selection notices below all end in
        // "!".
        CIIGroupManager::CAfterNotify outer(g.manager, true);
        EXPECT_TRUE(g.manager->SetSelectAll(true));
        // Takes the last row out again inside the scope, which leaves 999,999 selected.
        g.manager->SetSelect(999999, false);
        g.manager->SetCursorElement(6);
        EXPECT_EQ(g.log, Log{}) << "nothing before the outermost scope ends";
    }
    EXPECT_EQ(g.manager->GetSelectedCount(), 999999);
    // Makes sure there are enough entries for the fixed positions read below.
    ASSERT_GE(g.log.size(), 4u);
    EXPECT_EQ(g.log[0], "r5:select!");
    EXPECT_EQ(g.log[1], "r6:select!");
    // The list names every changed row, so only its first 20 characters are compared.
    EXPECT_EQ(g.log[2].substr(0, 20), "group:changed 0 1 2 ");
    EXPECT_EQ(g.log[g.log.size() - 2], "r6:cursor");
    EXPECT_EQ(g.log.back(), "group:cursor");
    EXPECT_TRUE(g.Element(1)->IsCursor());
    EXPECT_TRUE(g.Element(0)->IsSelected());

    // A bound element asks the manager, and hears once.
    g.log.clear();
    // Row 5 was selected already and stays so, which is why its element is not told; r6 loses its
    // selection and is.
    EXPECT_TRUE(g.Element(0)->SetSelectSingle(true, true));
    EXPECT_EQ(g.manager->GetSelectedCount(), 1);
    EXPECT_EQ(g.log.front(), "r6:select!");
    EXPECT_EQ(g.log.size(), 2u) << "r6, then the manager with 999,997 rows";
    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_DISABLESELECT);
    EXPECT_FALSE(g.manager->SetSelect(7, true));
}

TEST(GroupManagerRows, KeysStepOverLinesAndPagesWithShiftRangingFromTheAnchor)
{
    RowGroup g;
    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    struct Case {
        UINT key;
        int line;
        bool round;
        int from, to;  // the cursor before and after; -1: none
    };
    // With lines of 3, Down from 4 gives 7, and Up from 2 stops at 0 or, going round, at the last
    // row. Right still moves by one. Page Down adds 10, and Page Up from 4 stops at 0.
    const Case cases[] = {
        {VK_DOWN, 1, false, -1, 0},    {VK_UP, 1, false, -1, 999999}, {VK_DOWN, 3, false, 4, 7},
        {VK_UP, 3, false, 2, 0},       {VK_UP, 3, true, 2, 999999},   {VK_DOWN, 1, true, 999999, 0},
        {VK_RIGHT, 3, false, 4, 5},    {VK_NEXT, 1, false, 4, 14},    {VK_PRIOR, 1, false, 4, 0},
        {VK_END, 1, false, 4, 999999}, {VK_HOME, 1, false, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.from));
        g.line = c.line;
        g.manager->SetRoundSelect(c.round);
        g.manager->SetCursorElement(c.from);
        EXPECT_TRUE(g.Key(c.key));
        EXPECT_EQ(g.manager->GetCursorElement(), c.to);
        // Without Shift a key selects the new row alone, even in multiple selection, so nothing is
        // carried over from the case before.
        EXPECT_EQ(g.Selected(), std::vector<int>{c.to});
    }
    g.line = 1;
    EXPECT_FALSE(g.Key(VK_RIGHT)) << "a single line leaves Left and Right to others";
    g.manager->SetCursorElement(4);
    // Shift ranges from the anchor and not from the cursor's last place, so it is set here to
    // replace the one left by the cases above.
    g.manager->SetAnchorElement(4);
    SetKeyStateForTest(VK_SHIFT, true);
    EXPECT_TRUE(g.Key(VK_NEXT));
    SetKeyStateForTest(VK_SHIFT, false);
    EXPECT_EQ(g.manager->GetSelectedCount(), 11) << "4 to 14";
    EXPECT_EQ(g.manager->GetAnchorElement(), 4);
}

TEST(GroupManagerRows, RowsComeGoAndMoveWithTheirSelectionAndBoundElements)
{
    RowGroup g;
    g.manager->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    g.manager->SetSelect(5, true);
    g.manager->SetSelect(8, true);
    g.manager->SetCursorElement(8);
    // Two rows put in at the top move everything by two: the selection from 5 and 8 to 7 and 10,
    // the bound element to 7, the cursor to 10.
    g.manager->InsertRows(0, 2);
    EXPECT_EQ(g.Selected(), (std::vector<int>{7, 10}));
    EXPECT_EQ(g.Element(0)->GetIndex(), 7);
    EXPECT_EQ(g.manager->GetCursorElement(), 10);

    g.log.clear();
    // Both bound elements lose their rows. Selected row 10 moves up to 8 with the cursor, and that
    // is not told, since the same row is still meant.
    g.manager->DeleteRows(7, 2);  // r5 and r6 go
    EXPECT_EQ(g.Selected(), std::vector<int>{8});
    EXPECT_EQ(g.manager->GetCursorElement(), 8);
    EXPECT_FALSE(g.Element(0)->IsBoundToRow());
    EXPECT_EQ(g.Element(0)->GetIndex(), -1);
    EXPECT_EQ(g.log, Log{}) << "a selection that went with its rows is not a change";
    // Row 8 is both selected and the cursor. Losing the selection is silent again, but having no
    // cursor any more is a change.
    g.manager->DeleteRows(8, 1);
    EXPECT_EQ(g.manager->GetCursorElement(), -1);
    EXPECT_EQ(g.log, (Log{"group:cursor"}));

    RowGroup h;
    h.manager->SetSelect(5, true);
    std::vector<int> order(1000000);
    // Each entry gives the old row for a new place: place 4 gets old row 5, so the selection and
    // the bound element move from 5 to 4.
    for (int i = 0; i < 1000000; ++i)
        order[static_cast<std::size_t>(i)] = (i + 1) % 1000000;  // row 0 goes to the end
    h.manager->ReorderRows(order);
    EXPECT_EQ(h.Selected(), std::vector<int>{4});
    EXPECT_EQ(h.Element(0)->GetIndex(), 4);
    EXPECT_TRUE(h.Element(0)->IsSelected());
    EXPECT_FALSE(h.manager->ReplaceOrder(0, CUIntArray())) << "the rows' owner moves rows";
    h.items.clear();  // deleted elements unbind
    // The row itself remains; only its element is gone.
    EXPECT_EQ(h.manager->GetElement(4), nullptr);
}

TEST(KeyFocus, KeysMoveTheCursorWhileTheGroupHasTheFocus)
{
    Dialog d;
    d.Key(VK_TAB);
    ASSERT_EQ(d.wnd.GetFocusItem(), &d.group) << "the window's tab order reaches the group";
    // The first Tab only brought the focus to the group, so the second is the first one to move
    // its cursor.
    d.Key(VK_TAB);
    EXPECT_EQ(d.Cursor(), 0);
    EXPECT_EQ(d.wnd.GetFocusItem(), &d.group) << "elements without the focus right leave it on the group";
    d.items[1].SetVisible(false);
    d.Key(VK_TAB);
    EXPECT_EQ(d.Cursor(), 2) << "hidden elements are passed over";
    // By default Down does nothing here; it starts to work once the key mode below includes it.
    d.Key(VK_DOWN);
    EXPECT_EQ(d.Cursor(), 2) << "not in the key mode";
    // The cursor is on the last element and round select is off, so the group lets Tab through.
    d.Key(VK_TAB);
    EXPECT_EQ(d.wnd.GetFocusItem(), &d.after) << "past the end Tab goes on through the tab order";

    // The cursor stayed on 2 while the focus was away, which is why Down goes round to 0.
    d.group.SetFocus();
    d.manager->SetKeyMode(CIIKeyFocusManager::KEYMODE_UPDOWN | CIIKeyFocusManager::KEYMODE_HOMEEND);
    d.manager->SetRoundSelect(true);
    d.Key(VK_DOWN);
    EXPECT_EQ(d.Cursor(), 0) << "round select goes round";
    d.Key(VK_END);
    EXPECT_EQ(d.Cursor(), 2);

    d.items[1].SetVisible(true);
    d.items[1].SetFocusRight(true);
    d.Key(VK_UP);
    EXPECT_EQ(d.wnd.GetFocusItem(), &d.items[1]) << "an element with the focus right takes it";
    // The key reaches the group although one of its elements has the focus. The next element
    // cannot take the focus, so it goes back to the group.
    d.Key(VK_UP);
    EXPECT_EQ(d.Cursor(), 0);
    EXPECT_EQ(d.wnd.GetFocusItem(), &d.group);

    d.items[1].SetFocus();
    EXPECT_EQ(d.Cursor(), 1) << "an element that gets the focus becomes the cursor";
    d.manager->SetParentControl(true);
    d.Key(VK_DOWN);
    EXPECT_EQ(d.Cursor(), 1) << "under parent control the group takes no keys";
}

}  // namespace
