// The item library's lists: rows, their element items, selection by row,
// the view and the edit gesture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Inject.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemListRowSet.h"
#include "platform/wigo/ItemListView.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Checks that a list works by row number: selection, cursor and order belong to rows, and with
// virtual rows an item exists only for a row in view or one a caller asked for. The scenes for
// rows use 20 high rows without a header row, so a mouse position divided by 20 gives the row.
// Items are placed in a pass that runs with the message loop or through RunPendingLayout, so tests
// run one of them before they look at positions. Notices are logged as text and compared in order.
TEST(ListRowSet, RunsMergeSplitAndShiftWithRowChanges)
{
    CItemListRowSet set;
    set.InsertRange(2, 4);
    EXPECT_TRUE(set.Insert(5)) << "touching runs merge";
    EXPECT_FALSE(set.Insert(3));
    EXPECT_EQ(set.Rows(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(set.Erase(3));
    EXPECT_EQ(set.Rows(), (std::vector<int>{2, 4, 5}));
    set.DeleteRows(3, 2);  // rows 3 and 4 go: 5 becomes 3
    EXPECT_EQ(set.Rows(), (std::vector<int>{2, 3}));
    set.InsertRows(3, 10);
    EXPECT_EQ(set.Rows(), (std::vector<int>{2, 13}));
    set.InsertRange(0, 2147483646);
    EXPECT_EQ(set.Count(), 2147483647LL) << "one run for everything";
    set.DeleteRows(0, 2147483647);
    EXPECT_TRUE(set.IsEmpty());
}

// Logs what reaches the list and its elements.
class CListLog : public CModuleStatics<CListLog, CItemHookModule> {
public:
    CListLog(CItem* item, Log* log) : CModuleStatics(item), m_log(log) {}
    // Lists the rows whose selection changed, not all the selected ones. A "!" at the end marks a
    // change reported as made by the user.
    void OnGroupManagerSelectChanged(CUIntArray& changed, bool user) override
    {
        std::string s = "changed";
        for (INT_PTR i = 0; i < changed.GetSize(); ++i)
            s += " " + std::to_string(changed[i]);
        m_log->push_back(s + (user ? "!" : ""));
    }
    void OnGroupManagerCursorChanged(bool) override { m_log->push_back("cursor"); }
    void OnListViewEditOperation(int element, CPoint point) override
    {
        m_log->push_back("edit " + std::to_string(element) + " " + std::to_string(point.x) + "," +
                         std::to_string(point.y));
    }
    // Elements are reported in batches, so the sizes are added up instead of counting the calls.
    void OnListViewElementsCreated(CItemPtrArray& elements) override { made += static_cast<int>(elements.GetSize()); }
    int made = 0;

private:
    Log* m_log;
};

// A report list of one column at (0, 0, 200, 100) in a hosted items
// window: rows 20 high, five in view.
struct ListScene {
    ListScene()
    {
        base.SetRect(0, 0, 200, 100);
        base.Create(&host.wnd);
        list.SetRect(0, 0, 200, 100);
        list.Create(&base);
        list.AddColumn(u"A", 150);
        list.SetColumnHeight(0);  // no header row: rows start at the top
        hook = new CListLog(&list, &log);
    }
    void Idle() { CThreadLoop::RunUntilIdle(); }
    // Runs the loop after the click, so that the notices and the layout it causes are done when
    // the caller looks at the log.
    void Click(int x, int y, WPARAM keys = 0)
    {
        InjectClick(host.wnd.GetSafeHwnd(), x, y, keys);
        Idle();
    }
    // Asks with GetElementIfExists because GetElement makes the item of a virtual row, which would
    // change the very thing being measured.
    std::vector<int> ItemRows() const
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetElementCount(); ++i)
            if (list.GetElementIfExists(i))
                rows.push_back(i);
        return rows;
    }

    // Declared first so that it is destroyed last: the hook on the list keeps its address.
    Log log;
    zutest::CHostedItemsWnd host{200, 100};
    CItem base;
    CItemListView list;
    CListLog* hook = nullptr;
};

TEST(ListView, VirtualRowsKeepItemsOnlyForTheRowsInView)
{
    ListScene s;
    s.list.SetVirtualRows(true);
    EXPECT_EQ(s.list.CreateElements(100000, nullptr), 100000);
    EXPECT_EQ(s.list.GetElementItemCount(), 0) << "no item inside the caller's call";
    s.Idle();
    EXPECT_EQ(s.ItemRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Row 50000 starts at 50000 * 20 = 1000000, so the 100 pixels in view show rows 50000 to
    // 50004.
    s.list.SetViewPosition(CPoint(0, 50000 * 20));
    s.Idle();
    EXPECT_EQ(s.ItemRows(), (std::vector<int>{50000, 50001, 50002, 50003, 50004}));
    EXPECT_EQ(s.list.GetElementIfExists(50000)->GetRectBaseScale().TopLeft(), s.list.GetRectBaseScale().TopLeft())
        << "the first row in view lies at the list's top";
    // A position past the end is held at the last full view: the map is 2000000 high, the view
    // starts at 1999900, and 1999900 / 20 is row 99995.
    s.list.SetViewPosition(CPoint(0, 0x7FFFFFFF));
    s.Idle();
    EXPECT_EQ(s.list.GetViewofMap().bottom, 100000 * 20);
    EXPECT_EQ(s.ItemRows(), (std::vector<int>{99995, 99996, 99997, 99998, 99999}));
}

TEST(ListView, AnItemAHostWasGivenStaysUntilItsRowIsDeleted)
{
    ListScene s;
    s.list.SetVirtualRows(true);
    s.list.CreateElements(1000, nullptr);
    // Makes the item of a row that is far out of view, at once and without a pass. Since the
    // caller now holds the pointer, the list may not drop it when it tidies up the rows out of
    // view.
    CItem* held = s.list.GetElement(500);
    ASSERT_NE(held, nullptr);
    const CItemRef ref(held);
    s.Idle();
    // Rows 300 to 304 are in view now, so nothing but the earlier call keeps the item of row 500.
    s.list.SetViewPosition(CPoint(0, 300 * 20));
    s.Idle();
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(s.list.GetElementIndex(held), 500);
    s.list.DeleteElement(10);
    EXPECT_EQ(s.list.GetElementIndex(held), 499) << "a deletion above moves it up";
    // The held item's row is 499 by now, and deleting that row is what ends the item.
    s.list.DeleteElement(499);
    EXPECT_TRUE(ref.IsDeleted());
}

TEST(ListView, DeletingRowsMovesTheSelectionOfLaterRowsUp)
{
    ListScene s;
    s.list.SetVirtualRows(true);
    s.list.SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    s.list.CreateElements(100, nullptr);
    s.list.SetElementSelect(3, true);
    s.list.SetElementSelect(60, true);
    s.list.SetCursorElement(60);
    s.log.clear();
    // The end of the range is not included: rows 10 to 19 go, which is 10 rows, so row 60 becomes
    // 50 while row 3 stays.
    s.list.DeleteElement(CKRange<int>(10, 20));
    CUIntArray selected;
    s.list.GetSelectedElements(selected);
    ASSERT_EQ(selected.GetSize(), 2);
    EXPECT_EQ(selected[0], 3u);
    EXPECT_EQ(selected[1], 50u);
    EXPECT_EQ(s.list.GetCursorElement(), 50);
    EXPECT_EQ(s.list.GetElementCount(), 90);
    EXPECT_EQ(s.list.GetElementItemCount(), 0) << "deleting made no item";
}

TEST(ListView, PressesSelectRowsAndTellTheElementsAndTheList)
{
    ListScene s;
    s.list.SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    s.list.SetVirtualRows(true);
    s.list.CreateElements(10, nullptr);
    s.Idle();
    s.log.clear();
    s.Click(10, 25);              // row 1
    s.Click(10, 65, MK_SHIFT);    // rows 1 to 3
    s.Click(10, 45, MK_CONTROL);  // row 2 off
    CUIntArray selected;
    s.list.GetSelectedElements(selected);
    ASSERT_EQ(selected.GetSize(), 2);
    EXPECT_EQ(selected[0], 1u);
    EXPECT_EQ(selected[1], 3u);
    // The Shift click reports only 2 and 3 because row 1 was selected already; the Ctrl click
    // reports row 2 being taken out.
    EXPECT_EQ(s.log, (Log{"changed 1!", "cursor", "changed 2 3!", "cursor", "changed 2!", "cursor"}));
    CIIGroupElement* element = CIIGroupElement::GetModule(s.list.GetElementIfExists(2));
    ASSERT_NE(element, nullptr);
    // The cursor follows the Ctrl click even though that click takes the row out of the selection.
    EXPECT_TRUE(element->IsCursor());
    EXPECT_FALSE(element->IsSelected());
    EXPECT_EQ(element->GetIndex(), 2);
    EXPECT_EQ(element->GetGroupManagerItem(), &s.list);
}

TEST(ListView, KeysMoveTheCursorOverRowsWithoutItemsAndTheViewFollows)
{
    ListScene s;
    s.list.SetVirtualRows(true);
    s.list.CreateElements(1000, nullptr);
    s.Idle();
    s.Click(10, 5);
    // Row 999 has no item when the key arrives, so the cursor must move by number alone; the view
    // then scrolls to it.
    InjectKeyPress(s.host.wnd.GetSafeHwnd(), VK_END);
    s.Idle();
    EXPECT_EQ(s.list.GetCursorElement(), 999);
    EXPECT_TRUE(s.list.IsElementSelected(999));
    EXPECT_TRUE(s.list.IsElementInView(999));
    InjectKeyPress(s.host.wnd.GetSafeHwnd(), VK_UP);
    s.Idle();
    EXPECT_EQ(s.list.GetCursorElement(), 998);
    EXPECT_EQ(s.list.GetSelectedCount(), 1);
    // Scrolling to the end has not left items behind for the rows passed over.
    EXPECT_LE(s.list.GetElementItemCount(), 6);
}

TEST(ListView, AClickOnTheSelectedCursorRowIsAnEditUnlessADoubleClickFollows)
{
    ListScene s;
    s.list.CreateElements(3, nullptr);
    s.Idle();
    s.Click(10, 25);
    // Moves the clock on so that the next click is not taken as the second half of a double click.
    zutest::CManualClock::Advance(1000);
    s.log.clear();
    s.Click(30, 28);
    EXPECT_EQ(s.log, Log{}) << "not before the double-click time";
    // The edit waits until a second click could no longer make this a double click. The logged
    // point is relative to the row: 28 - 20 = 8.
    zutest::CManualClock::Advance(GetDoubleClickTime());
    s.Idle();
    EXPECT_EQ(s.log, (Log{"edit 1 30,8"}));
    s.log.clear();
    zutest::CManualClock::Advance(1000);
    InjectDoubleClick(s.host.wnd.GetSafeHwnd(), 30, 28);
    zutest::CManualClock::Advance(GetDoubleClickTime());
    s.Idle();
    // The second click came in time, so the waiting edit was dropped and does not appear later
    // either.
    EXPECT_EQ(s.log, Log{});
}

// A list whose host takes the Down key.
class CKeyTakingList : public CItemListView {
public:
    // True means the key has been dealt with, so the list does not move its cursor for it; other
    // keys go their normal way.
    bool OnGroupManagerProcKeyDown(UINT key, UINT, UINT) override { return key == VK_DOWN; }
};

TEST(ListView, TheListsGroupManagerKeepsTheRowsAndItsScopesHoldTheListsNotices)
{
    ListScene s;
    s.list.SetVirtualRows(true);
    s.list.SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    s.list.CreateElements(1000, nullptr);
    s.Idle();
    CIIGroupManager* manager = CIIGroupManager::GetModule(&s.list);
    ASSERT_EQ(manager, s.list.GetGroupManager());
    EXPECT_TRUE(manager->IsRowMode());
    EXPECT_EQ(manager->GetElementCount(), 1000);
    s.log.clear();
    {
        // While the scope lives, notices are held back and gathered; at its end the two selections
        // come out as one notice, followed by the one for the cursor.
        CIIGroupManager::CAfterNotify scope(manager, true);
        s.list.SetElementSelect(2, true);
        manager->SetSelect(700, true);  // no item
        s.list.SetCursorElement(700);
        EXPECT_EQ(s.log, Log{});
    }
    EXPECT_EQ(s.log, (Log{"changed 2 700!", "cursor"}));
    EXPECT_TRUE(s.list.IsElementSelected(700));
    EXPECT_EQ(CIIGroupElement::GetModule(s.list.GetElementIfExists(2))->GetGroupManager(), manager);

    zutest::CHostedItemsWnd host{200, 100};
    CItem base;
    base.SetRect(0, 0, 200, 100);
    base.Create(&host.wnd);
    CKeyTakingList list;
    list.SetRect(0, 0, 200, 100);
    list.Create(&base);
    list.CreateElements(10, nullptr);
    list.SetCursorElement(3);
    EXPECT_TRUE(list.OnKeyDown(VK_DOWN, 1, 0));
    EXPECT_EQ(list.GetCursorElement(), 3) << "the host took it first";
    // Up is not taken by the host, so the list moves the cursor itself, from 3 to 2.
    EXPECT_TRUE(list.OnKeyDown(VK_UP, 1, 0));
    EXPECT_EQ(list.GetCursorElement(), 2);
}

TEST(ListView, ARegulatedScopePlacesRowsAtOnceAndGivesTheAnimationSettingBack)
{
    ListScene s;
    s.list.SetAnimationEnable(true, true);
    s.list.CreateElements(4, nullptr);
    s.Idle();
    CItem* last = s.list.GetElementIfExists(3);
    s.list.DeleteElement(0);
    // Runs the layout without the message loop, so the animation has started but has not arrived
    // when it is checked. Row 3 has become row 2 and is on its way from 60 to 40.
    s.list.RunPendingLayout();
    EXPECT_TRUE(last->IsMoving()) << "rows move up animated";
    EXPECT_NE(last->GetRect().top, 40);
    {
        CItemListViewBase::CRegulateElementAnime regulate(&s.list);
        // Turning the animation off and on again inside the scope must not bring it back before
        // the scope ends.
        s.list.SetAnimationEnable(false, false);
        s.list.SetAnimationEnable(true, true);
        s.list.DeleteElement(0);
        s.list.RunPendingLayout();
        EXPECT_FALSE(last->IsMoving());
        // A second deletion makes it row 1, so its final place is 1 * 20.
        EXPECT_EQ(last->GetRect().top, 20) << "at once";
        s.list.SetAnimationEnable(false, true);
    }
    bool inherit = false;
    // The last call inside the scope turned the animation off, so finding it on shows that the
    // scope put back the setting from before it began.
    EXPECT_TRUE(s.list.GetAnimationEnableOwn(&inherit)) << "the setting it started with";
    EXPECT_TRUE(inherit);
    {
        // With false the scope regulates nothing, and the third deletion is animated like the
        // first.
        CItemListViewBase::CRegulateElementAnime unregulated(&s.list, false);
        s.list.DeleteElement(0);
        s.list.RunPendingLayout();
        EXPECT_TRUE(last->IsMoving());
    }
}

TEST(ListView, ACopiedRefreshScopeHoldsThePassUntilBothEnd)
{
    ListScene s;
    s.list.SetVirtualRows(true);
    // Held by pointer so that the test can end it while the copy made from it is still alive.
    auto outer = std::make_unique<CItemListViewBase::CAfterRefresh>(&s.list);
    {
        const CItemListViewBase::CAfterRefresh copy(*outer);
        // The original is gone before any row exists, so from here on only the copy holds the pass
        // back.
        outer.reset();
        s.list.CreateElements(3, nullptr);
        s.Idle();
        EXPECT_EQ(s.list.GetElementItemCount(), 0) << "the copy still holds it";
    }
    // With both scopes ended, the pass that was held back runs and makes the three items.
    s.Idle();
    EXPECT_EQ(s.list.GetElementItemCount(), 3);
}

TEST(ListView, WithoutVirtualRowsEveryRowHasItsItem)
{
    ListScene s;
    s.list.CreateElements(50, nullptr);
    // Without virtual rows the items are made inside CreateElements, not in a later pass, and the
    // pass after it does not drop the 45 rows out of view.
    EXPECT_EQ(s.list.GetElementItemCount(), 50);
    EXPECT_EQ(s.hook->made, 50);
    s.Idle();
    EXPECT_EQ(s.list.GetElementItemCount(), 50);
}

// A list whose rows the user may reorder by dragging; it logs the moves.
class CReorderList : public CItemListView {
public:
    // The list asks this before it lets a drag move rows; the test for a refused drag clears the
    // field.
    bool OnIsOrderReplaceable() const override { return replaceable; }
    // The index is the drop position counted in the old rows, and the range holds the new rows
    // with its end not included, so "3-5" stands for rows 3 and 4. At each new row, order gives
    // the old row that now lies there. The base class is called after logging.
    void OnGroupManagerElementOrderChanged(int index, CUIntArray& moved, CKRange<int> range, CUIntArray& order) override
    {
        std::string s = "order at " + std::to_string(index) + " moved";
        for (INT_PTR i = 0; i < moved.GetSize(); ++i)
            s += " " + std::to_string(moved[i]);
        s += " to " + std::to_string(range.GetFirst()) + "-" + std::to_string(range.GetLast()) + " now";
        for (INT_PTR i = 0; i < order.GetSize(); ++i)
            s += " " + std::to_string(order[i]);
        log.push_back(s);
        CItemListView::OnGroupManagerElementOrderChanged(index, moved, range, order);
    }
    bool replaceable = true;
    Log log;
};

// Eight rows 20 high in a 200 x 100 list, rows 1 and 2 selected.
struct ReorderScene {
    ReorderScene()
    {
        base.SetRect(0, 0, 200, 100);
        base.Create(&host.wnd);
        list.SetRect(0, 0, 200, 100);
        list.Create(&base);
        list.AddColumn(u"A", 150);
        list.SetColumnHeight(0);
        list.SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
        // Keeps the items in the order they were made, so items[i] stays the item that began as
        // row i wherever it is moved.
        list.CreateElements(8, &items);
        list.SetElementSelect(1, true);
        list.SetElementSelect(2, true);
        CThreadLoop::RunUntilIdle();
    }
    // Goes through the middle of the way first, so the list sees the button held over more than
    // one move. The release carries no MK_LBUTTON, since the button is up by then.
    void Drag(int x0, int y0, int x1, int y1)
    {
        const HWND hwnd = host.wnd.GetSafeHwnd();
        InjectMouse(hwnd, WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        InjectMouse(hwnd, WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
        InjectMouse(hwnd, WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
        InjectMouse(hwnd, WM_LBUTTONUP, x1, y1);
        CThreadLoop::RunUntilIdle();
    }
    // Gives, for each original row, the row its item has now. That is the inverse of the order in
    // the log; for the drag of rows 1 and 2 the two happen to read the same.
    std::vector<int> Rows() const
    {
        std::vector<int> rows;
        for (CItem* item : items)
            rows.push_back(list.GetElementIndex(item));
        return rows;
    }
    std::vector<int> Selected() const
    {
        CUIntArray selected;
        list.GetSelectedElements(selected);
        return std::vector<int>(selected.GetData(), selected.GetData() + selected.GetSize());
    }

    zutest::CHostedItemsWnd host{200, 100};
    CItem base;
    CReorderList list;
    CItemPtrArray items;
};

TEST(ListView, DraggingTheSelectedRowsMovesThemTogetherAndReportsTheMove)
{
    ReorderScene s;
    // From row 1 to the lower half of row 4: before row 5.
    s.Drag(10, 25, 10, 95);
    EXPECT_EQ(s.list.log, (Log{"order at 5 moved 1 2 to 3-5 now 0 3 4 1 2 5 6 7"}));
    EXPECT_EQ(s.Rows(), (std::vector<int>{0, 3, 4, 1, 2, 5, 6, 7})) << "each item goes with its row";
    EXPECT_EQ(s.Selected(), (std::vector<int>{3, 4})) << "the selection goes with the rows";
    // The press put the cursor on row 1, and it moved along with that row. The drop before row 5
    // becomes 5 - 2 = 3, because the two moved rows leave from above it.
    EXPECT_EQ(s.list.GetCursorElement(), 3);
    EXPECT_EQ(s.items[1]->GetRect().top, 60) << "the moved item lies at its new row";
    EXPECT_EQ(CIIGroupElement::GetModule(s.items[1])->GetIndex(), 3);
}

TEST(ListView, APressOnASelectedRowThatIsNotDraggedSelectsItAloneAtTheRelease)
{
    ReorderScene s;
    const HWND hwnd = s.host.wnd.GetSafeHwnd();
    // y 45 is in row 2, one of the two selected rows. Selecting it alone at once would make it
    // impossible to drag both, so that waits for the release.
    InjectMouse(hwnd, WM_LBUTTONDOWN, 10, 45, MK_LBUTTON);
    EXPECT_EQ(s.Selected(), (std::vector<int>{1, 2})) << "kept for a drag while the button is held";
    InjectMouse(hwnd, WM_MOUSEMOVE, 11, 46, MK_LBUTTON);  // within the threshold
    InjectMouse(hwnd, WM_LBUTTONUP, 11, 46);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(s.Selected(), (std::vector<int>{2}));
    EXPECT_EQ(s.list.log, Log{});
}

TEST(ListView, RowsStayWhereTheyAreWhenTheListRefusesOrTheDropMisses)
{
    struct Case {
        const char* name;
        bool replaceable;
        int x1, y1;
    };
    const Case cases[] = {
        {"refused", false, 10, 95},
        {"released outside the view", true, 10, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReorderScene s;
        s.list.replaceable = c.replaceable;
        // y 95 would be a valid drop, so only the refusal stops the first case; y 140 is below the
        // list, which ends at 100.
        s.Drag(10, 25, c.x1, c.y1);
        EXPECT_EQ(s.list.log, Log{});
        EXPECT_EQ(s.Rows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(ListView, ReplaceOrderRefusesBadPositions)
{
    ReorderScene s;
    // No rows at all, a row past the last one (rows are 0 to 7), and the same row twice. A refused
    // call changes nothing, so one scene serves for all three.
    for (const std::vector<UINT>& bad : {std::vector<UINT>{}, std::vector<UINT>{8}, std::vector<UINT>{2, 2}}) {
        CUIntArray moved;
        for (UINT p : bad)
            moved.Add(p);
        EXPECT_FALSE(s.list.ReplaceOrder(0, moved));
    }
    EXPECT_EQ(s.list.log, Log{});
    CUIntArray last;
    last.Add(7);
    EXPECT_TRUE(s.list.ReplaceOrder(-3, last)) << "below 0: to the start";
    // Item 7 is now row 0 and each other item is one row further down.
    EXPECT_EQ(s.Rows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
}

// Two lists: the second shares the first one's header.
struct SharedHeaderScene {
    // The sharer gets a column of its own first, so the tests can tell which of the two headers
    // its column calls are reading.
    SharedHeaderScene()
    {
        base.SetRect(0, 0, 400, 100);
        base.Create(&host.wnd);
        for (CItemListView* list : {&owner, &sharer}) {
            list->SetRect(0, 0, 200, 100);
            list->Create(&base);
        }
        owner.AddColumn(u"A", 50);
        owner.AddColumn(u"B", 70);
        sharer.AddColumn(u"Own", 30);
    }
    // Gives each column as name=width in the order shown, so one comparison covers names, widths
    // and order.
    static std::vector<std::string> Columns(const CItemListView& list)
    {
        CStringArray order;
        list.GetColumnOrder(order);
        std::vector<std::string> out;
        for (int i = 0; i < order.GetSize(); ++i)
            out.push_back(order[i].ToUtf8() + "=" + std::to_string(list.GetColumnWidth(order[i])));
        return out;
    }

    zutest::CHostedItemsWnd host{400, 100};
    CItem base;
    CItemListView owner;
    CItemListView sharer;
};

TEST(ListView, AListSharingAHeaderTakesItsColumnsAndFollowsItsChanges)
{
    SharedHeaderScene s;
    const int ownTop = s.sharer.GetClientRect().top;
    EXPECT_EQ(ownTop, 20) << "the own header's row";
    // The list's own header is hidden but kept, with its columns, for the time when the sharing
    // ends.
    s.sharer.SetActiveColumnHeader(s.owner.GetColumnHeader());
    EXPECT_EQ(s.sharer.GetActiveColumnHeader(), s.owner.GetColumnHeader());
    EXPECT_EQ(SharedHeaderScene::Columns(s.sharer), (std::vector<std::string>{"A=50", "B=70"}));
    EXPECT_FALSE(s.sharer.GetColumnHeader()->IsVisible());
    EXPECT_EQ(s.sharer.GetClientRect().top, 0) << "the hidden header takes no room";

    s.owner.SetColumnWidth(u"A", 80);
    EXPECT_EQ(SharedHeaderScene::Columns(s.sharer), (std::vector<std::string>{"A=80", "B=70"}));
    CItemListViewColumnInfo info;
    ASSERT_TRUE(s.sharer.GetColumnInfo(u"B", CItemListView::VIEWMODE_REPORTVIEW, info));
    // B starts where A ends, so the new width of A has moved it in the sharing list too.
    EXPECT_EQ(info.m_rect.left, 80);
    s.sharer.AddColumn(u"C", 10);
    EXPECT_EQ(SharedHeaderScene::Columns(s.owner), (std::vector<std::string>{"A=80", "B=70", "C=10"}))
        << "the sharer's column calls go to the shared header";

    // Null means the list's own header: its column, its visibility and its 20 pixel row all come
    // back.
    s.sharer.SetActiveColumnHeader(nullptr);
    EXPECT_EQ(SharedHeaderScene::Columns(s.sharer), (std::vector<std::string>{"Own=30"}));
    EXPECT_TRUE(s.sharer.GetColumnHeader()->IsVisible());
    EXPECT_EQ(s.sharer.GetClientRect().top, ownTop);
    s.owner.SetColumnWidth(u"A", 5);
    EXPECT_EQ(SharedHeaderScene::Columns(s.sharer), (std::vector<std::string>{"Own=30"})) << "no longer follows";
}

TEST(ListView, ASharedHeaderMayGoBeforeTheListsThatShareIt)
{
    zutest::CHostedItemsWnd host{400, 100};
    CItem base;
    base.SetRect(0, 0, 400, 100);
    base.Create(&host.wnd);
    // On the heap so that the test can delete it, and its header with it, before the lists that
    // use the header.
    auto* owner = new CItemListView;
    owner->SetRect(0, 0, 200, 100);
    owner->Create(&base);
    CItemListView sharers[2];
    for (CItemListView& sharer : sharers) {
        sharer.SetRect(0, 0, 200, 100);
        sharer.Create(&base);
        sharer.SetActiveColumnHeader(owner->GetColumnHeader());
    }
    sharers[0].SetActiveColumnHeader(nullptr);  // one leaves, the other stays
    delete owner;
    for (CItemListView& sharer : sharers) {
        // The second list was still sharing when the header went; it falls back to its own header
        // just like the one that left earlier.
        EXPECT_EQ(sharer.GetActiveColumnHeader(), sharer.GetColumnHeader());
        EXPECT_TRUE(sharer.GetColumnHeader()->IsVisible());
    }
}

TEST(ListView, TheJustSizeShowsTheWholeMapWithoutScrolling)
{
    ListScene s;
    s.list.CreateElements(7, nullptr);
    // The four values are margins for left, top, right and bottom, and so are those of the frame
    // below. Each side has its own value, so a mix-up of two sides would change the expected
    // sizes.
    s.list.SetClientBlank(CRect(1, 2, 3, 4));
    CItemScrollView::CLayout layout = s.list.GetScrollViewLayout();
    layout.m_rcFrame = CRect(1, 1, 1, 1);
    s.list.SetScrollViewLayout(layout);
    EXPECT_EQ(s.list.GetScrollViewLayout(), layout);
    s.Idle();
    struct Case {
        int vmode;
        CSize extra;  // beyond the map
    };
    // The extra is blank plus frame: 1 + 3 + 2 across and 2 + 4 + 2 down. A bar that is always
    // shown takes 16 more of the width; an automatic one takes none, since the whole map fits.
    const Case cases[] = {
        {CItemScrollView::SCROLLBARMODE_AUTO, {1 + 3 + 2, 2 + 4 + 2}},
        {CItemScrollView::SCROLLBARMODE_SHOW, {1 + 3 + 2 + 16, 2 + 4 + 2}},
    };
    for (const Case& c : cases) {
        s.list.SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, c.vmode);
        const CSize map = s.list.GetNeedMapSize();
        const CSize size = s.list.CalcJustListViewBaseSize(map);
        EXPECT_EQ(size, CSize(map.cx + c.extra.cx, map.cy + c.extra.cy));
        s.list.SetRect(CRect(CPoint(0, 0), size));
        s.Idle();
        EXPECT_EQ(s.list.GetViewofMap(), CRect(CPoint(0, 0), map)) << "the view is the whole map";
        // If the width were short by the vertical bar, the map would not fit across and this bar
        // would appear.
        EXPECT_FALSE(s.list.GetItemScrollView()->GetScrollBar(CItemScrollBar::VHMODE_HORIZONTAL)->IsVisible());
    }
}

TEST(ListView, TheGridOfTheElementsPerLineAndLines)
{
    ListScene s;
    s.list.CreateElements(7, nullptr);
    int cols = 0, rows = 0;
    s.list.GetElementRow(cols, rows);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rows, 7);
    s.list.SetViewMode(CItemListView::VIEWMODE_ICONVIEW);  // 64 x 64, margin 4: 2 of 68 in 184
    s.Idle();
    s.list.GetElementRow(cols, rows);
    // Seven icons in lines of two need four lines of 68, more than the height of 100, so the
    // vertical bar appears and takes 16 of the 200.
    EXPECT_EQ(s.list.GetViewofMap().Width(), 184);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 4);

    CItemListView::CLayout icon = s.list.GetLayout(CItemListView::VIEWMODE_ICONVIEW);
    CItemScrollView::CLayout bars;
    // With both bars hidden the whole width counts, so the cases below can sit exactly on a limit.
    bars.m_nVerticalMode = bars.m_nHorizontalMode = CItemScrollView::SCROLLBARMODE_HIDE;
    struct Case {
        int width, viewMode, count, perRow;
        CSize grid;
    };
    // 204 is exactly 3 * 68, and one pixel less fits only two. A width too small for one icon
    // still gives one per line, and a fixed number per line overrides the width. In the last case
    // 2147483647 / 3 is rounded up to 715827883, where adding to the count before dividing would
    // overflow an int.
    const Case cases[] = {
        {204, CItemListView::VIEWMODE_ICONVIEW, 7, 0, {3, 3}},
        {203, CItemListView::VIEWMODE_ICONVIEW, 7, 0, {2, 4}},
        {10, CItemListView::VIEWMODE_ICONVIEW, 2, 0, {1, 2}},
        {204, CItemListView::VIEWMODE_ICONVIEW, 7, 5, {5, 2}},
        {204, CItemListView::VIEWMODE_REPORTVIEW, 7, 0, {1, 7}},
        {204, CItemListView::VIEWMODE_ICONVIEW, 2147483647, 0, {3, 715827883}},
    };
    for (const Case& c : cases) {
        icon.m_nElementsPerRow = c.perRow;
        EXPECT_EQ(CItemListView::CalcElementRowXByRect(CSize(c.width, 2147483647), icon, bars, c.viewMode, c.count),
                  c.grid)
            << c.width << " " << c.count;
    }
}

}  // namespace
