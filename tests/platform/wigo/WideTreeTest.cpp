// Items with many children: the order of siblings after removals and
// z-order changes, drawing and hit testing through the parent's spatial
// index, reactions that delete siblings mid-walk, the window's register.
//
// Most cases run twice: with a few children (searched one by one) and
// with a hundred (the parent then keeps a spatial index).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/pictra/KDibTools.h"
#include "tests/platform/wigo/WigoTestSupport.h"

namespace {

constexpr int kFew = 5;
constexpr int kMany = 100;

constexpr std::uint32_t Bgra(COLORREF c)
{
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Fills its rectangle with its colour; counts its draws and parent-rect
// notices, and runs a reaction on them and on its destroy.
class CCountItem : public CItem {
public:
    explicit CCountItem(COLORREF color = RGB(0, 0, 0)) : m_color(color) { SetDefaultDrawEnable(false); }
    ~CCountItem() override { Destroy(); }
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        ++draws;
        CKDibTools::DrawBoxFill(dib, rect, m_color, 1.0, clip);
        if (onDraw)
            onDraw();
    }
    void OnChangedParentRect(bool animating) override
    {
        ++notices;
        if (onParentRect)
            onParentRect();
        CItem::OnChangedParentRect(animating);
    }
    void OnDestroy() override
    {
        if (onDestroy)
            onDestroy();
    }
    COLORREF m_color;
    int draws = 0;
    int notices = 0;
    std::function<void()> onDraw, onParentRect, onDestroy;
};

// A 100x100 window whose base item holds `count` children of 10x10 in
// rows of ten, in creation order; the base owns them.
struct Wide {
    CItemsWnd wnd;
    CCountItem base;
    std::vector<CCountItem*> kids;

    explicit Wide(int count)
    {
        wnd.SetClientSize(CSize(100, 100));
        base.Create(&wnd);
        for (int i = 0; i < count; ++i) {
            auto* kid = new CCountItem(RGB(i, 100, 200));
            kid->SetRect(CRect(CPoint(i % 10 * 10, i / 10 * 10), CSize(10, 10)));
            kid->Create(&base);
            kids.push_back(kid);
        }
    }
    std::vector<CItem*> Children() const
    {
        std::vector<CItem*> out;
        for (int i = 0; i < base.GetChildCount(); ++i)
            out.push_back(base.GetChild(i));
        return out;
    }
    std::vector<CItem*> KidsBut(std::initializer_list<int> gone) const
    {
        std::vector<CItem*> out;
        for (int i = 0; i < static_cast<int>(kids.size()); ++i)
            if (std::find(gone.begin(), gone.end(), i) == gone.end())
                out.push_back(kids[static_cast<std::size_t>(i)]);
        return out;
    }
    static CPoint Centre(const CItem* item) { return item->GetRect().CenterPoint(); }
};

TEST(WideTree, RemovingAChildKeepsTheOthersInOrderAndFindable)
{
    for (const int count : {kFew, kMany}) {
        for (const int where : {0, count / 2, count - 1}) {
            for (const bool destroy : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << count << " children, #" << where << (destroy ? " destroyed" : " deleted"));
                Wide w(count);
                w.wnd.DrawAll();  // the index, when there is one, is built and then kept up
                CCountItem* gone = w.kids[static_cast<std::size_t>(where)];
                const CPoint spot = Wide::Centre(gone);
                if (destroy)
                    gone->Destroy();
                else
                    delete gone;
                std::vector<CItem*> expected = w.KidsBut({where});
                EXPECT_EQ(w.Children(), expected);
                if (destroy) {
                    ASSERT_TRUE(gone->Create(&w.base));
                    expected.push_back(gone);
                    EXPECT_EQ(w.Children(), expected) << "made again, on top";
                }
                for (CItem* kid : expected)
                    EXPECT_EQ(w.wnd.GetItemFromPoint(Wide::Centre(kid)), kid);
                if (!destroy) {
                    EXPECT_EQ(w.wnd.GetItemFromPoint(spot), &w.base) << "nothing left there";
                }
            }
        }
    }
}

// Three overlapping items over small fillers: what shows at their common
// point, and what a click there hits, is always the topmost by z-order.
TEST(WideTree, ZOrderChangesKeepTheDrawAndHitOrder)
{
    for (const int fillers : {0, kMany}) {
        SCOPED_TRACE(testing::Message() << fillers << " fillers");
        Wide w(0);
        for (int i = 0; i < fillers; ++i) {
            auto* filler = new CCountItem;
            filler->SetRect(CRect(CPoint(i, 95), CSize(1, 5)));
            filler->Create(&w.base);
        }
        CCountItem a(RGB(255, 0, 0)), b(RGB(0, 255, 0)), c(RGB(0, 0, 255));
        a.SetRect(10, 10, 60, 60);
        b.SetRect(20, 20, 70, 70);
        c.SetRect(30, 30, 80, 80);
        for (CCountItem* i : {&a, &b, &c})
            ASSERT_TRUE(i->Create(&w.base));
        const CPoint p(40, 40);
        const auto topIs = [&](const CCountItem& top) {
            w.wnd.DrawUpdate();
            EXPECT_EQ(w.wnd.GetDib()->GetPixel(p.x, p.y), Bgra(top.m_color));
            EXPECT_EQ(w.wnd.GetItemFromPoint(p), &top);
        };
        const auto lastThree = [&] {
            const std::vector<CItem*> all = w.Children();
            return std::vector<CItem*>(all.end() - 3, all.end());
        };
        topIs(c);
        a.SetZOrderTop();
        topIs(a);
        c.SetZOrderTop();
        topIs(c);
        EXPECT_EQ(lastThree(), (std::vector<CItem*>{&b, &a, &c}));
        a.SetZOrderLevel(CItem::ZORDERLEVEL_TOPMOST);
        topIs(a);
        c.SetPopup(true);
        topIs(c);
        c.SetPopup(false);
        topIs(a);
        a.SetZOrderLevel(CItem::ZORDERLEVEL_NORMAL, false);
        topIs(c);
        EXPECT_EQ(lastThree(), (std::vector<CItem*>{&b, &a, &c})) << "a below its equal c";

        // c already stands above its equals: setting its value again changes nothing.
        c.SetZOrderTop();
        EXPECT_FALSE(w.wnd.HasUpdate());
        EXPECT_EQ(lastThree(), (std::vector<CItem*>{&b, &a, &c}));
        // a does not: the same value raises it above c.
        a.SetZOrderTop();
        EXPECT_TRUE(w.wnd.HasUpdate());
        topIs(a);

        b.SetZOrderBottom();
        EXPECT_EQ(w.base.GetChild(0), &b) << "below the fillers";
        topIs(a);
        a.Destroy();
        c.Destroy();
        topIs(b);
    }
}

// A list of 1,000 rows of 6 pixels in a window that shows ten of them.
TEST(WideTree, OnlyTheRowsInTheClipAreDrawnAndTheIndexFollowsMoves)
{
    CItemsWnd wnd;
    wnd.SetClientSize(CSize(100, 60));
    CCountItem base;
    base.Create(&wnd);
    auto* list = new CCountItem;
    list->SetRect(0, 0, 100, 6000);
    list->Create(&base);
    std::vector<CCountItem*> rows;
    for (int i = 0; i < 1000; ++i) {
        auto* row = new CCountItem(RGB(i % 256, i / 256, 7));
        row->SetRect(0, i * 6, 100, i * 6 + 6);
        row->Create(list);
        rows.push_back(row);
    }
    const auto drawnRows = [&] {
        std::vector<int> drawn;
        for (int i = 0; i < 1000; ++i) {
            EXPECT_LE(rows[i]->draws, 1) << "row " << i;
            if (rows[i]->draws > 0)
                drawn.push_back(i);
            rows[i]->draws = 0;
        }
        return drawn;
    };
    wnd.DrawAll();
    EXPECT_EQ(drawnRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    list->SetPosition(CPoint(0, -603));  // rows 100 to 110 show, the ends in part
    wnd.DrawUpdate();
    EXPECT_EQ(drawnRows(), (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(50, 1)), rows[100]);

    rows[500]->SetRect(0, 604, 100, 610);  // over row 100 and on top of it
    wnd.DrawUpdate();
    EXPECT_EQ(drawnRows(), (std::vector<int>{100, 101, 500}));
    EXPECT_EQ(wnd.GetDib()->GetPixel(50, 2), Bgra(rows[500]->m_color));
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(50, 2)), rows[500]);
    rows[500]->SetZOrderBottom();
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(50, 2)), rows[100]);

    list->SetSize(CSize(100, 3000));  // the index is made again for the new size
    list->SetPosition(CPoint(0, -2994));
    wnd.DrawUpdate();
    EXPECT_EQ(drawnRows(), (std::vector<int>{499})) << "the rows beyond the list are cut";
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(50, 3)), rows[499]);
    EXPECT_EQ(wnd.GetItemFromPoint(CPoint(50, 7)), &base);
}

TEST(WideTree, ReactionsThatDeleteSiblingsMidWalk)
{
    for (const int count : {kFew, kMany}) {
        SCOPED_TRACE(testing::Message() << count << " children");
        {
            // While drawing: one drawn before, one not yet drawn. The first
            // child widens over the first row, so that only that row is
            // redrawn (with many children, through the index).
            Wide w(count);
            w.wnd.DrawAll();
            w.kids[0]->SetRect(0, 0, 100, 10);
            for (CCountItem* kid : w.kids)
                kid->draws = 0;
            w.kids[1]->onDraw = [&] {
                delete w.kids[0];
                delete w.kids[3];
                w.kids[0] = w.kids[3] = nullptr;
            };
            w.wnd.DrawUpdate();
            EXPECT_EQ(w.kids[2]->draws, 1);
            EXPECT_EQ(w.kids[4]->draws, 1);
            EXPECT_EQ(w.kids[count - 1]->draws, count == kFew ? 1 : 0);
            EXPECT_EQ(w.Children(), w.KidsBut({0, 3}));
        }
        {
            // While the parent's rectangle changes.
            Wide w(count);
            for (CCountItem* kid : w.kids)
                kid->SetNotifyOnChangeParentRect(true);
            w.kids[1]->onParentRect = [&] {
                delete w.kids[2];
                w.kids[2] = nullptr;
            };
            w.wnd.SetClientSize(CSize(120, 100));
            for (int i : {0, 1, 3, count - 1})
                EXPECT_EQ(w.kids[static_cast<std::size_t>(i)]->notices, 1) << i;
        }
        {
            // While the parent is destroyed, top to bottom: one below goes early.
            Wide w(count);
            int destroyed = 0;
            for (CCountItem* kid : w.kids)
                kid->onDestroy = [&destroyed] { ++destroyed; };
            w.kids[2]->onDestroy = [&] {
                ++destroyed;
                delete w.kids[0];
                w.kids[0] = nullptr;
            };
            w.base.Destroy();
            EXPECT_EQ(destroyed, count) << "each once, the deleted one included";
            EXPECT_EQ(w.base.GetChildCount(), 0);
        }
    }
}

// Parent-rect notices go to the children that ask for them at the time,
// however they came to ask: before being made, after being made again,
// and not after they stopped asking or went. Each step leaves one child
// asking, so that a miscount of those that ask shows.
TEST(WideTree, ParentRectNoticesFollowTheChildrenThatAsk)
{
    for (const int count : {kFew, kMany}) {
        SCOPED_TRACE(testing::Message() << count << " children");
        Wide w(count);
        LONG width = 100;
        const auto resize = [&] { w.wnd.SetClientSize(CSize(++width, 100)); };
        auto* early = new CCountItem;
        early->SetNotifyOnChangeParentRect(true);
        early->SetRect(CRect(0, 0, 10, 10));
        ASSERT_TRUE(early->Create(&w.base));
        resize();
        EXPECT_EQ(early->notices, 1) << "asked before it was made";

        early->SetNotifyOnChangeParentRect(false);
        w.kids[3]->SetNotifyOnChangeParentRect(true);
        w.kids[3]->Destroy();
        ASSERT_TRUE(w.kids[3]->Create(&w.base));
        resize();
        EXPECT_EQ(early->notices, 1) << "stopped asking";
        EXPECT_EQ(w.kids[3]->notices, 1) << "made again";

        w.kids[3]->SetNotifyOnChangeParentRect(false);
        w.kids[1]->SetNotifyOnChangeParentRect(true);
        w.kids[1]->SetNotifyOnChangeParentRect(true);
        w.kids[2]->SetNotifyOnChangeParentRect(true);
        delete w.kids[2];
        w.kids[2] = nullptr;
        resize();
        EXPECT_EQ(w.kids[1]->notices, 1) << "asked twice, heard once; a sibling that asked went";
        EXPECT_EQ(w.kids[3]->notices, 1);
        EXPECT_EQ(w.kids[static_cast<std::size_t>(count) - 1]->notices, 0) << "never asked";
    }
}

TEST(WideTree, TheRegisterFollowsManyItemsMadeAndDestroyed)
{
    CItemsWnd wnd;
    CItem base;
    ASSERT_TRUE(base.Create(&wnd));
    std::vector<std::unique_ptr<CItem>> items;
    for (int i = 0; i < 3000; ++i) {
        items.push_back(std::make_unique<CItem>());
        ASSERT_TRUE(items.back()->Create(&base));
    }
    std::vector<WORD> serials;
    for (int i = 0; i < 3000; i += 3) {
        serials.push_back(items[i]->GetSerial());
        items[i]->Destroy();
    }
    const CItemsWnd::CMapItem& map = wnd.GetItemManager().GetMapItem();
    EXPECT_EQ(map.GetCount(), 1 + 2000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(wnd.IsCreatedCItem(items[i].get()), i % 3 != 0) << i;
    for (int i = 0; i < 3000; i += 3) {
        ASSERT_TRUE(items[i]->Create(&base));
        EXPECT_NE(items[i]->GetSerial(), serials[i / 3]);
        EXPECT_FALSE(wnd.IsCreatedCItem(items[i].get(), serials[i / 3]));
    }
    EXPECT_EQ(map.GetCount(), 3001);
    for (const auto& item : items)
        ASSERT_TRUE(wnd.IsCreatedCItem(item.get(), item->GetSerial()));
    CItem never;
    EXPECT_FALSE(wnd.IsCreatedCItem(&never));
    EXPECT_FALSE(wnd.IsCreatedCItem(nullptr));
}

}  // namespace
