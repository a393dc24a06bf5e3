// The dynamic elements of the item library's list: one over each row in
// view, with a column element per column, recycled as the view moves.
#include <gtest/gtest.h>

#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemListView.h"
#include "tests/platform/wigo/WigoTestSupport.h"

namespace {

// Counts what the list reports of its dynamic elements.
class CCountingList : public CItemListView {
public:
    // Counts elements made, not elements in use: one that is recycled for another row does not
    // raise it, which is how the scrolling test tells reuse from creation.
    int madeDynamic = 0;
    int madeColumns = 0;

protected:
    void OnListViewCreatedDynamicElement(CItem* dynamicElement) override
    {
        ++madeDynamic;
        EXPECT_NE(GetElementFromDynamicElement(dynamicElement), nullptr) << "placed before it is reported";
    }
    void OnListViewCreatedDynamicColumnElement(CItem* dynamicElement, CItem* columnElement) override
    {
        ++madeColumns;
        EXPECT_EQ(columnElement->GetParent(), dynamicElement);
    }
};

// A report list of two columns (A 50, B 70) at (0, 0, 200, 100): rows 20
// high, no header row.
struct DynamicScene {
    // With no header row, row i covers 20 * i to 20 * i + 20, and five rows fill the height of
    // 100.
    DynamicScene()
    {
        base.SetRect(0, 0, 200, 100);
        base.Create(&host.wnd);
        list.SetRect(0, 0, 200, 100);
        list.Create(&base);
        list.AddColumn(u"A", 50);
        list.AddColumn(u"B", 70);
        list.SetColumnHeight(0);
    }
    // Dynamic elements are made and placed in a pass that runs with the message loop, so tests
    // call this between a change and the checks that depend on it.
    void Idle() { CThreadLoop::RunUntilIdle(); }
    // Every dynamic element in use stands over a row in view, at its rectangle.
    void ExpectOverRowsInView()
    {
        // These starting values stand for no rows: last - first + 1 is then 0. Otherwise last is
        // the last row in view itself, not the one after it.
        int first = 0, last = -1;
        list.GetElementsInRect(list.GetViewofMap(), first, last);
        CItemPtrArray dynamics;
        list.GetDynamicElements(dynamics);
        EXPECT_EQ(dynamics.GetSize(), last - first + 1);
        for (INT_PTR i = 0; i < dynamics.GetSize(); ++i) {
            CItem* element = list.GetElementFromDynamicElement(dynamics[i]);
            ASSERT_NE(element, nullptr);
            // The dynamic elements are expected in row order, so the i-th one belongs to row first
            // + i.
            EXPECT_EQ(list.GetElementIndex(element), first + i);
            EXPECT_EQ(dynamics[i]->GetRect(), element->GetRect());
            EXPECT_TRUE(dynamics[i]->IsVisible());
            EXPECT_EQ(list.GetDynamicElement(element), dynamics[i]);
        }
    }

    // Destroyed in reverse order: the list goes first, then its parent, then the window.
    zutest::CHostedItemsWnd host{200, 100};
    CItem base;
    CCountingList list;
};

TEST(ListViewDynamic, OffByDefaultAndOnGivesEachRowInViewOneWithItsColumns)
{
    DynamicScene s;
    s.list.CreateElements(3, nullptr);
    s.Idle();
    EXPECT_FALSE(s.list.IsDynamicElement());
    EXPECT_EQ(s.list.GetDynamicElementCount(), 0);
    EXPECT_EQ(s.list.GetDynamicElement(s.list.GetElement(0)), nullptr);

    s.list.SetDynamicElement(true);
    s.Idle();
    EXPECT_EQ(s.list.GetDynamicElementCount(), 3);
    s.ExpectOverRowsInView();
    EXPECT_EQ(s.list.madeDynamic, 3);
    // Three rows with two columns each.
    EXPECT_EQ(s.list.madeColumns, 6);
    CItem* dynamicElement = s.list.GetDynamicElement(s.list.GetElement(1));
    CItem* b = CItemListView::GetDynamicColumnElementFromDynamicElement(dynamicElement, u"B");
    ASSERT_NE(b, nullptr);
    // Column A takes the first 50 pixels, so B runs from 50 to 50 + 70 = 120. The rectangle is
    // relative to the dynamic element, hence the top of 0 although this is row 1.
    EXPECT_EQ(b->GetRect(), CRect(50, 0, 120, 20)) << "at the column's rectangle in the element";
    EXPECT_EQ(CItemListView::GetDynamicColumnElementFromDynamicElement(dynamicElement, u"C"), nullptr);

    // A hidden column hides its column element; its width moves the others.
    s.list.SetColumnVisible(u"A", false);
    s.Idle();
    EXPECT_FALSE(CItemListView::GetDynamicColumnElementFromDynamicElement(dynamicElement, u"A")->IsVisible());
    // B moves to the left edge and keeps its width of 70; the same element is moved, not a new one
    // made.
    EXPECT_EQ(b->GetRect(), CRect(0, 0, 70, 20));

    // A deleted row takes its dynamic element along to the spares.
    s.list.DeleteElement(0);
    s.Idle();
    EXPECT_EQ(s.list.GetDynamicElementCount(), 2);
    s.ExpectOverRowsInView();

    // Takes effect at once, without a pass. The old pointer is only looked up afterwards, and the
    // list no longer ties it to a row.
    s.list.SetDynamicElement(false);
    EXPECT_EQ(s.list.GetDynamicElementCount(), 0);
    EXPECT_EQ(s.list.GetElementFromDynamicElement(dynamicElement), nullptr);
}

TEST(ListViewDynamic, ScrollingAVirtualListRecyclesThem)
{
    DynamicScene s;
    s.list.SetVirtualRows(true);
    s.list.SetDynamicElement(true);
    s.list.CreateElements(100000, nullptr);
    s.Idle();
    s.ExpectOverRowsInView();
    const int first = s.list.madeDynamic;
    EXPECT_GT(first, 0);
    // 10 and 20 * 500 + 7 cut through rows, so six are partly in view instead of five; 0x7FFFFFFF
    // lies far past the end of the map, and 0 goes all the way back.
    for (int y : {10, 20 * 3, 20 * 500 + 7, 20 * 99990, 0x7FFFFFFF, 0}) {
        s.list.SetViewPosition(CPoint(0, y));
        s.Idle();
        s.ExpectOverRowsInView();
    }
    // The first view shows five whole rows and a cut one six, so a single extra element covers
    // every position tried.
    EXPECT_LE(s.list.madeDynamic, first + 1) << "rows coming in take the ones rows leaving gave up";
    // The bound follows from the height of the view and not from the 100000 rows.
    EXPECT_LE(s.list.GetElementItemCount(), 7);
}

TEST(ListViewDynamic, DeletingThemMakesNewOnesAtTheNextPass)
{
    DynamicScene s;
    s.list.SetDynamicElement(true);
    s.list.CreateElements(2, nullptr);
    s.Idle();
    ASSERT_EQ(s.list.madeDynamic, 2);
    CItem* one = s.list.GetDynamicElement(s.list.GetElement(0));
    const CItemRef ref(one);
    s.list.DeleteDynamicElement(one);
    // Deleting a dynamic element destroys it, whereas the one of a deleted row is kept as a spare.
    EXPECT_EQ(ref.GetAlive(), nullptr);
    s.Idle();
    // Only the missing one is made again: 2 + 1 = 3.
    EXPECT_EQ(s.list.madeDynamic, 3);
    s.list.AddColumn(u"C", 10);
    // The elements in use were made for two columns. Both are thrown away, and the next pass makes
    // two with three columns, which brings the count to 3 + 2 = 5.
    s.list.RefreshDeleteDynamicElement();
    s.Idle();
    EXPECT_EQ(s.list.madeDynamic, 5);
    EXPECT_NE(
        CItemListView::GetDynamicColumnElementFromDynamicElement(s.list.GetDynamicElement(s.list.GetElement(1)), u"C"),
        nullptr);
    s.list.DeleteDynamicElementAll();
    EXPECT_EQ(s.list.GetDynamicElementCount(), 0);
    s.list.DeleteDynamicElement(nullptr);  // not the list's: nothing
}

}  // namespace
