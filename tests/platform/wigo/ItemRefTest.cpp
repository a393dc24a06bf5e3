// The weak item handle: what copies, moves and resets link and unlink, what
// it answers across deletion, destroy, re-creation and the end of the items
// window, and that no handle is touched after it or its item has gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/wigo/ItemRef.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Each case starts from `from` on the item and `to` on another item, then
// makes `to` answer for the item. Deleting the other item afterwards must
// leave both handles alone; deleting the item must clear both.
enum class After { Item, Other, Empty };  // what `from` answers afterwards
struct HandleCase {
    const char* name;
    std::function<void(CItemRef& from, CItemRef& to, CItem* item)> op;
    After from;
};

TEST(ItemRef, CopiesMovesAndResetsFollowTheItemAndLetGoOfTheOldOne)
{
    const HandleCase cases[] = {
        {"copy-construct", [](CItemRef& from, CItemRef& to, CItem*) { to = CItemRef(CItemRef(from)); }, After::Item},
        {"move-construct",
         [](CItemRef& from, CItemRef& to, CItem*) {
             CItemRef moved(std::move(from));
             to = moved;
         },
         After::Empty},
        {"copy-assign", [](CItemRef& from, CItemRef& to, CItem*) { to = from; }, After::Item},
        {"move-assign", [](CItemRef& from, CItemRef& to, CItem*) { to = std::move(from); }, After::Empty},
        {"self-assign",
         [](CItemRef& from, CItemRef& to, CItem*) {
             to = from;
             CItemRef& same = to;
             to = same;
             to = std::move(same);
         },
         After::Item},
        {"reset", [](CItemRef&, CItemRef& to, CItem* item) { to.Reset(item); }, After::Item},
        {"swap", [](CItemRef& from, CItemRef& to, CItem*) { std::swap(from, to); }, After::Other},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* item = new CItem;
        auto* other = new CItem;
        CItemRef from(item);
        CItemRef to(other);
        std::vector<CItemRef> more(3, from);  // several other handles on the item
        c.op(from, to, item);
        EXPECT_EQ(to.Get(), item);
        EXPECT_EQ(from.Get(), c.from == After::Item ? item : c.from == After::Other ? other : nullptr);
        EXPECT_EQ(to.IsAlive(), true);
        delete other;
        EXPECT_EQ(to.Get(), item);
        delete item;
        EXPECT_TRUE(to.IsDeleted());
        EXPECT_FALSE(to.IsAlive());
        EXPECT_EQ(from.Get(), nullptr);
        for (const CItemRef& ref : more)
            EXPECT_EQ(ref.Get(), nullptr);
        to.Reset();  // a handle to a deleted item is dropped safely
    }
}

TEST(ItemRef, HandlesDroppedInAnyOrderLeaveTheOthersLinked)
{
    // Handles go from the head, the middle and the tail of the item's list,
    // and the vector moves the rest as it grows and shrinks.
    auto item = std::make_unique<CItem>();
    std::vector<CItemRef> refs;
    for (int i = 0; i < 40; ++i)
        refs.emplace_back(item.get());
    refs.erase(refs.begin() + 20);
    refs.erase(refs.begin());
    refs.pop_back();
    {
        const CItemRef dropped(item.get());
    }
    refs.insert(refs.begin() + 5, CItemRef(item.get()));
    item.reset();
    for (const CItemRef& ref : refs)
        EXPECT_EQ(ref.Get(), nullptr);
}

TEST(ItemRef, TheLifeEndsWithADestroyOrACreateAndNeverComesBack)
{
    CItemsWnd wnd;
    CItem base;
    CItem item;
    ASSERT_TRUE(base.Create(&wnd));

    CItemRef before(&item);  // taken while not created
    EXPECT_TRUE(before.IsAlive());
    ASSERT_TRUE(item.Create(&base));
    EXPECT_FALSE(before.IsAlive()) << "created since";
    EXPECT_EQ(before.Get(), &item);

    const CItemRef created(&item);
    const WORD serial = item.GetSerial();
    EXPECT_EQ(created.GetAlive(), &item);
    item.Destroy();
    EXPECT_EQ(created.GetAlive(), nullptr);
    EXPECT_EQ(created.Get(), &item) << "a destroyed item stays";

    // Created again until the window's counter comes back to the old
    // serial: the old life is still over.
    for (int i = 0; i <= 0x10000 && item.GetSerial() != serial; ++i) {
        item.Destroy();
        ASSERT_TRUE(item.Create(&base));
    }
    EXPECT_EQ(item.GetSerial(), serial);
    EXPECT_FALSE(created.IsAlive());
    EXPECT_FALSE(CItemRef(created).IsAlive()) << "a copy answers as its source";
    EXPECT_TRUE(CItemRef(&item).IsAlive());
}

TEST(ItemRef, HandlesOutliveTheItemsWindowAndTheWindowsHandlesOutliveNothing)
{
    auto item = std::make_unique<CItem>();
    CItem base;
    CItemRef ref;
    {
        CItemsWnd wnd;
        ASSERT_TRUE(base.Create(&wnd));
        ASSERT_TRUE(item->Create(&base));
        item->SetFocusRight(true);
        item->SetFocus();
        ASSERT_EQ(wnd.GetFocusItem(), item.get());
        ref.Reset(item.get());
    }
    EXPECT_FALSE(ref.IsAlive()) << "destroyed with the window's tree";
    EXPECT_EQ(ref.Get(), item.get());
    item.reset();  // the window's handles went with it: nothing to clear
    EXPECT_TRUE(ref.IsDeleted());
}

TEST(ItemRef, TheItemsWindowForgetsADestroyedItemInEveryRole)
{
    Log log;
    CItemsWnd wnd;
    CLogItem base(&log, "base");
    CLogItem item(&log, "item");
    base.SetRect(0, 0, 100, 100);
    item.SetRect(10, 10, 50, 50);
    item.SetMoveEnable(true);
    item.SetFocusRight(true);
    ASSERT_TRUE(base.Create(&wnd));
    ASSERT_TRUE(item.Create(&base));
    item.SetFocus();
    const auto send = [&wnd](UINT msg, int x, int y, WPARAM flags) {
        wnd.ProcessMouseMessage(msg, flags, MAKELPARAM(x, y));
    };
    send(WM_MOUSEMOVE, 20, 20, 0);
    send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    send(WM_MOUSEMOVE, 30, 30, MK_LBUTTON);  // a drag
    ASSERT_EQ(wnd.GetDraggingItem(), &item);
    ASSERT_EQ(wnd.GetCapturedItem(), &item);

    item.Destroy();
    EXPECT_EQ(wnd.GetFocusItem(), nullptr);
    EXPECT_EQ(wnd.GetTouchItem(), nullptr);
    EXPECT_EQ(wnd.GetOnMouseItem(), nullptr);
    EXPECT_EQ(wnd.GetDraggingItem(), nullptr);
    EXPECT_EQ(wnd.GetCapturedItem(), nullptr);
    ASSERT_TRUE(item.Create(&base));
    EXPECT_EQ(wnd.GetFocusItem(), nullptr) << "a new life holds none of the old roles";
    send(WM_LBUTTONUP, 30, 30, 0);
    EXPECT_EQ(wnd.GetOnMouseItem(), &item);
}

}  // namespace
