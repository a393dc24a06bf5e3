// The changed areas of an items window: many small changes stay small
// areas, a change over a region is one area, nothing outside the bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsDirtyAreas.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/Print.h"

namespace {

// Pixels covered by several areas count once per area, so the sum is the real drawing cost and
// equals the covered surface only when the areas are disjoint.
long long PixelsOf(const std::vector<CRect>& areas)
{
    long long pixels = 0;
    for (const CRect& r : areas)
        pixels += static_cast<long long>(r.Width()) * r.Height();
    return pixels;
}

TEST(ItemsDirtyAreas, ChangesBecomeTheAreasTheyCoverJoinedWhereTheyLineUp)
{
    // In the overlapping case the second change, 100 pixels, loses the 25 it shares with the
    // first. What is left is a strip of 5 by 5 on the right and one of 10 by 5 below, 75 pixels in
    // two areas. A change that swallows earlier ones replaces them, and a change without width
    // adds nothing.
    const struct {
        const char* what;
        std::vector<CRect> changes;
        std::vector<CRect> areas;
    } cases[] = {
        {"one small change", {CRect(40, 40, 56, 56)}, {CRect(40, 40, 56, 56)}},
        {"across four cells", {CRect(24, 24, 40, 40)}, {CRect(24, 24, 40, 40)}},
        {"far apart", {CRect(0, 0, 4, 4), CRect(200, 100, 210, 110)}, {CRect(0, 0, 4, 4), CRect(200, 100, 210, 110)}},
        {"two in one cell", {CRect(1, 1, 3, 3), CRect(10, 10, 12, 12)}, {CRect(1, 1, 3, 3), CRect(10, 10, 12, 12)}},
        {"overlapping: the later one is what the first leaves",
         {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15)},
         {CRect(0, 0, 10, 10), CRect(10, 5, 15, 10), CRect(5, 10, 15, 15)}},
        {"one inside another", {CRect(0, 0, 20, 20), CRect(5, 5, 10, 10)}, {CRect(0, 0, 20, 20)}},
        {"a larger one after", {CRect(5, 5, 10, 10), CRect(2, 2, 6, 6), CRect(0, 0, 20, 20)}, {CRect(0, 0, 20, 20)}},
        {"the same twice, across cells", {CRect(20, 20, 50, 50), CRect(20, 20, 50, 50)}, {CRect(20, 20, 50, 50)}},
        {"the whole bitmap", {CRect(0, 0, 300, 200)}, {CRect(0, 0, 300, 200)}},
        {"partly outside", {CRect(-10, 190, 20, 250)}, {CRect(0, 190, 20, 200)}},
        {"wholly outside", {CRect(300, 0, 310, 10), CRect(0, 0, 0, 10)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CItemsDirtyAreas dirty;
        // The size given here is the limit that changes are cut to: (-10, 190, 20, 250) comes back
        // as (0, 190, 20, 200).
        dirty.Reset(CSize(300, 200));
        for (const CRect& r : c.changes)
            dirty.Add(r);
        // Asked before Take, which hands the areas over and leaves the object empty.
        EXPECT_EQ(dirty.IsEmpty(), c.areas.empty());
        EXPECT_EQ(dirty.Take(), c.areas);
        EXPECT_TRUE(dirty.IsEmpty()) << "taken";
        EXPECT_TRUE(dirty.Take().empty());
    }
}

TEST(ItemsDirtyAreas, FiveHundredScatteredSmallChangesRedrawLittleMoreThanThemselves)
{
    CItemsDirtyAreas dirty;
    dirty.Reset(CSize(1280, 720));
    long long changed = 0;
    for (int i = 0; i < 500; ++i) {
        // The multipliers spread the squares without random numbers: i = 1 gives (397, 211), i = 4
        // gives (324, 140). Taking 16 off each side keeps every square inside the bitmap, so no
        // pixels are lost to cutting.
        const int x = (i * 397) % (1280 - 16), y = (i * 211) % (720 - 16);
        dirty.Add(CRect(x, y, x + 16, y + 16));
        changed += 16 * 16;
    }
    const long long drawn = PixelsOf(dirty.Take());
    // The changes add up to 500 * 256 = 128000 pixels, so between 64000 and 256000 may be drawn.
    // The whole bitmap has 921600, and a single box around all the changes would fail the upper
    // limit.
    EXPECT_GE(drawn, changed / 2) << "overlaps count once";
    EXPECT_LE(drawn, changed * 2) << "not the box around them all";
}

// The areas are disjoint and cover what changed; while no cell holds too
// many parts, they cover nothing else and each area lies inside one change (so an item that
// changed and paints itself opaquely hides all below it in its areas).
TEST(ItemsDirtyAreas, AreasAreDisjointCoverTheChangesAndLieInsideOne)
{
    const struct {
        const char* what;
        CSize size;
        int count, maxSide;
        bool insideOne;
    } cases[] = {
        {"scattered small changes", CSize(1280, 720), 500, 24, true},
        {"many overlapping changes in one place", CSize(100, 100), 300, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CItemsDirtyAreas dirty;
        dirty.Reset(c.size);
        std::vector<CRect> changes;
        // A fixed start value gives the same sequence on each run, so a failure can be repeated.
        unsigned seed = 12345;
        const auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            // The high bits are used because the low bits of such a generator repeat after a short
            // cycle. Unsigned arithmetic wraps, so the overflow in the step before is well
            // defined.
            return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
        };
        for (int i = 0; i < c.count; ++i) {
            const int x = next(c.size.cx), y = next(c.size.cy);
            // Sides run from 1 to maxSide, so no change is empty, but one may reach past the right
            // or bottom edge.
            changes.emplace_back(x, y, x + 1 + next(c.maxSide), y + 1 + next(c.maxSide));
            dirty.Add(changes.back());
        }
        const std::vector<CRect> areas = dirty.Take();
        // One counter per pixel, row by row: pixel (x, y) is at y * width + x. The first map marks
        // what changed, the second counts how often each pixel would be drawn.
        std::vector<int> changedAt(static_cast<std::size_t>(c.size.cx * c.size.cy), 0);
        std::vector<int> drawnAt(changedAt.size(), 0);
        // Changes are cut to the bitmap here because they may reach past it. The areas below are
        // used as they come, so Take must return none that leaves the bitmap.
        for (const CRect& r : changes)
            for (int y = r.top; y < std::min<int>(r.bottom, c.size.cy); ++y)
                for (int x = r.left; x < std::min<int>(r.right, c.size.cx); ++x)
                    changedAt[static_cast<std::size_t>(y * c.size.cx + x)] = 1;
        for (const CRect& a : areas) {
            for (int y = a.top; y < a.bottom; ++y)
                for (int x = a.left; x < a.right; ++x)
                    ++drawnAt[static_cast<std::size_t>(y * c.size.cx + x)];
            if (c.insideOne) {
                // The intersection equals the area only when the area lies wholly within that
                // change.
                EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [&](const CRect& r) { return (a & r) == a; }))
                    << testing::PrintToString(a);
            }
        }
        if (c.insideOne) {
            EXPECT_EQ(drawnAt, changedAt) << "each changed pixel in exactly one area, nothing else";
        } else {
            // Unchanged pixels may be drawn in the crowded case, but none twice, and a changed
            // pixel must not be left out.
            for (std::size_t i = 0; i < drawnAt.size(); ++i)
                ASSERT_TRUE(drawnAt[i] == 1 || (drawnAt[i] == 0 && changedAt[i] == 0)) << "pixel " << i;
        }
    }
}

TEST(ItemsDirtyAreas, AResetForgetsTheChangesAndTakesTheNewSize)
{
    CItemsDirtyAreas dirty;
    dirty.Reset(CSize(100, 100));
    dirty.Add(CRect(0, 0, 50, 50));
    dirty.Reset(CSize(40, 40));
    EXPECT_TRUE(dirty.IsEmpty());
    // The same rectangle as before the second reset, now cut to 40 by 40, which shows that the old
    // size is gone as well.
    dirty.Add(CRect(0, 0, 50, 50));
    EXPECT_EQ(dirty.Take(), std::vector<CRect>{CRect(0, 0, 40, 40)});
}

}  // namespace

namespace {

// Many scattered changes drawn in one walk give the pixels a full redraw
// gives: panels of small items, some of whose depths change, and small
// items over them that change where they hide what lies below.
TEST(ItemsDirtyAreas, ScatteredChangesDrawAsAFullRedrawWould)
{
    CItemsWnd wnd;
    wnd.SetClientSize(CSize(320, 200));
    CItem base;
    base.Create(&wnd);
    std::vector<CItem*> items;  // the base deletes them
    for (int p = 0; p < 4; ++p) {
        auto* panel = new CItem;
        panel->SetRect(p * 80, 0, p * 80 + 80, 200);
        panel->Create(&base);
        items.push_back(panel);
        for (int l = 0; l < 100; ++l) {
            auto* leaf = new CItem;
            // Leaves stand in a grid of 10 by 10 with cells of 8 by 20, relative to the panel.
            // Leaf 37 is in column 7, row 3, at (56, 60, 63, 78); the free pixel and two rows
            // beside it show the panel.
            leaf->SetRect((l % 10) * 8, (l / 10) * 20, (l % 10) * 8 + 7, (l / 10) * 20 + 18);
            leaf->Create(panel);
            items.push_back(leaf);
        }
    }
    // Over the panels, small items that overlap each other and the panels'
    // edges: most plain at full depth (each hides what is below it), some
    // lighter, one hidden.
    std::vector<CItem*> small;
    for (int i = 0; i < 60; ++i) {
        auto* item = new CItem;
        // The ranges keep each 12 pixel square inside the window, while the multipliers scatter
        // them so that some overlap.
        const int x = (i * 53) % (320 - 12), y = (i * 31) % (200 - 12);
        item->SetRect(x, y, x + 12, y + 12);
        item->Create(&base);
        if (i % 9 == 4)
            item->SetColorDepth(70, false);
        if (i == 10)
            item->SetVisible(false);
        small.push_back(item);
    }
    const auto expectAFullRedrawsPixels = [&] {
        EXPECT_NE(wnd.DrawUpdate(), CRect());
        // A copy, taken before DrawAll draws over the same bitmap; a pointer would compare the
        // full redraw with itself.
        const CKDib changed = *wnd.GetDib();
        wnd.DrawAll();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(changed.GetPixel(x, y), wnd.GetDib()->GetPixel(x, y)) << x << "," << y;
    };
    // Starts from a complete picture, so that the update below has only the later changes to draw.
    wnd.DrawAll();
    // Every seventh of the 404 items, with depths that differ: item 0, the first panel, gets 0 and
    // item 133 gets 5.
    for (std::size_t i = 0; i < items.size(); i += 7)
        items[i]->SetColorDepth(static_cast<int>(i % 128), true);
    expectAFullRedrawsPixels();
    {
        SCOPED_TRACE("the small items change, a few move and one is shown");
        for (std::size_t i = 0; i < small.size(); ++i)
            small[i]->UpdateItem(false);
        // Item 3 leaves (159, 93). Its old place has to be redrawn along with the new one, or the
        // item would remain visible there and differ from the full redraw.
        small[3]->SetRect(100, 100, 112, 112);
        small[10]->SetVisible(true);
        expectAFullRedrawsPixels();
    }
}

}  // namespace
