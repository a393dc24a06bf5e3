// The key focus and the tab order.
#include <gtest/gtest.h>

#include "platform/wigo/IITabOrder.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

TEST(TabOrder, TabVisitsTheDrawnEnabledStopsByOrder)
{
    CItemsWnd wnd;
    CItem base, a, b, c, hidden, plain;
    ASSERT_TRUE(base.Create(&wnd));
    for (CItem* i : {&a, &b, &c, &hidden, &plain})
        ASSERT_TRUE(i->Create(&base));
    CIITabOrder::CreateModule(&a)->SetTabOrder(2);
    CIITabOrder::CreateModule(&b)->SetTabOrder(1);
    CIITabOrder::CreateModule(&c)->SetTabOrder(2);
    CIITabOrder::CreateModule(&hidden)->SetTabOrder(0);
    // Order 0 would make this stop the first of all, so its absence from the visits below is due
    // to its being hidden.
    hidden.SetVisible(false);
    CIITabOrder* none = CIITabOrder::CreateModule(&plain);
    EXPECT_EQ(none->GetTabOrder(), CIITabOrder::TABORDER_NONE);
    EXPECT_FALSE(none->IsTabStopEnabled());

    std::vector<CItem*> visited;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(wnd.MoveTabFocus(false));
        visited.push_back(wnd.GetFocusItem());
    }
    // b has order 1 and comes first; a and c share order 2 and follow in the order they were
    // created under base; the fourth step wraps to b.
    EXPECT_EQ(visited, (std::vector<CItem*>{&b, &a, &c, &b})) << "by order, ties in tree order, wrapping";
    ASSERT_TRUE(wnd.MoveTabFocus(true));
    EXPECT_EQ(wnd.GetFocusItem(), &c);
    // The focus stands on c here. With c disabled and a's stop turned off, the step passes both
    // and lands on b; the step after it finds nowhere else to go and returns false.
    c.SetEnable(false);
    CIITabOrder::GetModule(&a)->EnableTabStop(false);
    ASSERT_TRUE(wnd.MoveTabFocus(false));
    EXPECT_EQ(wnd.GetFocusItem(), &b);
    EXPECT_FALSE(wnd.MoveTabFocus(false)) << "b is the only stop left";
}

TEST(TabOrder, TheFocusRectangleIsDotted)
{
    CItemsWnd wnd;
    wnd.SetClientSize(CSize(20, 20));
    CItem base;
    base.SetDefaultDrawEnable(false);
    ASSERT_TRUE(base.Create(&wnd));
    CItem item;
    item.SetRect(2, 2, 8, 7);
    ASSERT_TRUE(item.Create(&base));
    CKDib* dib = wnd.GetDib();
    dib->Fill(0xFFFFFFFFu);
    CIITabOrder::CreateModule(&item)->DrawFocusRect(dib, dib->GetRect());
    std::string rows;
    for (int y = 2; y < 7; ++y) {
        for (int x = 2; x < 8; ++x)
            rows += dib->GetPixel(x, y) == 0xFF000000u ? '#' : '.';
        rows += '/';
    }
    // The item is 6 by 5 pixels. A border pixel is dark where its column and row offsets add to an
    // even number, so the right edge, at offset 5, is dark on rows 1 and 3.
    EXPECT_EQ(rows, "#.#.#./.....#/#...../.....#/#.#.#./");
}

}  // namespace
