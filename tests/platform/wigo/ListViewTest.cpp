// The item library's lists: rows, their element items, selection by row,
// the view and the edit gesture.
#include <gtest/gtest.h>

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
    void Click(int x, int y, WPARAM keys = 0)
    {
        InjectClick(host.wnd.GetSafeHwnd(), x, y, keys);
        Idle();
    }
    std::vector<int> ItemRows() const
    {
        std::vector<int> rows;
        for (int i = 0; i < list.GetElementCount(); ++i)
            if (list.GetElementIfExists(i))
                rows.push_back(i);
        return rows;
    }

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
    s.list.SetViewPosition(CPoint(0, 50000 * 20));
    s.Idle();
    EXPECT_EQ(s.ItemRows(), (std::vector<int>{50000, 50001, 50002, 50003, 50004}));
    EXPECT_EQ(s.list.GetElementIfExists(50000)->GetRectBaseScale().TopLeft(), s.list.GetRectBaseScale().TopLeft())
        << "the first row in view lies at the list's top";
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
    CItem* held = s.list.GetElement(500);
    ASSERT_NE(held, nullptr);
    const CItemRef ref(held);
    s.Idle();
    s.list.SetViewPosition(CPoint(0, 300 * 20));
    s.Idle();
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(s.list.GetElementIndex(held), 500);
    s.list.DeleteElement(10);
    EXPECT_EQ(s.list.GetElementIndex(held), 499) << "a deletion above moves it up";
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
    EXPECT_EQ(s.log, (Log{"changed 1!", "cursor", "changed 2 3!", "cursor", "changed 2!", "cursor"}));
    CIIGroupElement* element = CIIGroupElement::GetModule(s.list.GetElementIfExists(2));
    ASSERT_NE(element, nullptr);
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
    InjectKeyPress(s.host.wnd.GetSafeHwnd(), VK_END);
    s.Idle();
    EXPECT_EQ(s.list.GetCursorElement(), 999);
    EXPECT_TRUE(s.list.IsElementSelected(999));
    EXPECT_TRUE(s.list.IsElementInView(999));
    InjectKeyPress(s.host.wnd.GetSafeHwnd(), VK_UP);
    s.Idle();
    EXPECT_EQ(s.list.GetCursorElement(), 998);
    EXPECT_EQ(s.list.GetSelectedCount(), 1);
    EXPECT_LE(s.list.GetElementItemCount(), 6);
}

TEST(ListView, AClickOnTheSelectedCursorRowIsAnEditUnlessADoubleClickFollows)
{
    ListScene s;
    s.list.CreateElements(3, nullptr);
    s.Idle();
    s.Click(10, 25);
    zutest::CManualClock::Advance(1000);
    s.log.clear();
    s.Click(30, 28);
    EXPECT_EQ(s.log, Log{}) << "not before the double-click time";
    zutest::CManualClock::Advance(GetDoubleClickTime());
    s.Idle();
    EXPECT_EQ(s.log, (Log{"edit 1 30,8"}));
    s.log.clear();
    zutest::CManualClock::Advance(1000);
    InjectDoubleClick(s.host.wnd.GetSafeHwnd(), 30, 28);
    zutest::CManualClock::Advance(GetDoubleClickTime());
    s.Idle();
    EXPECT_EQ(s.log, Log{});
}

TEST(ListView, WithoutVirtualRowsEveryRowHasItsItem)
{
    ListScene s;
    s.list.CreateElements(50, nullptr);
    EXPECT_EQ(s.list.GetElementItemCount(), 50);
    EXPECT_EQ(s.hook->made, 50);
    s.Idle();
    EXPECT_EQ(s.list.GetElementItemCount(), 50);
}

}  // namespace
