// The element layout: modes and their entries, copies, and applying a mode
// to an element draw by position and by name.
#include <gtest/gtest.h>

#include <memory>

#include "list/ZuElementDraw.h"
#include "list/ZuElementLayout.h"

using namespace ZuEx;

namespace {

// Wraps a plain rectangle in a rule. Rules built from the same numbers compare equal, which the
// checks below depend on when they hold a stored rule against a fresh one.
CKRearrangeRect Fixed(int l, int t, int r, int b)
{
    CKRearrangeRect rule;
    rule.SetRect(CRect(l, t, r, b));
    return rule;
}

// Adds one entry to the list of a mode. AddInfoArray has to come first, because AddInfo returns
// null for a mode without a list and the SetName call would then go through a null pointer.
// Calling it again for the same mode keeps the list, so entries pile up in call order. The callers
// pass temporary rules that are gone when the statement ends, so the layout must hold a copy.
CZuElementLayout::CInfo* Entry(CZuElementLayout& layout, const CString& mode, const CString& name, bool visible,
                               const CKRearrangeRect& rule)
{
    layout.AddInfoArray(mode);
    CZuElementLayout::CInfo* info = layout.AddInfo(mode, visible, &rule);
    info->SetName(name);
    return info;
}

TEST(ElementLayout, ModesEntriesAndIndexesOutOfRange)
{
    CZuElementLayout layout;
    EXPECT_EQ(layout.AddInfo(u"Normal", true, nullptr), nullptr) << "no list yet";
    Entry(layout, u"Normal", u"a", true, Fixed(0, 0, 1, 1));
    Entry(layout, u"Normal", u"b", false, Fixed(0, 0, 2, 2));
    // Shares its name with entry 0 but has another rule and visibility, so a lookup by name that
    // found the last match would give 2.
    Entry(layout, u"Normal", u"a", false, Fixed(0, 0, 3, 3));
    EXPECT_EQ(layout.GetCount(), 0) << "no current list";
    EXPECT_TRUE(layout.SetMode(u"Normal"));
    EXPECT_EQ(layout.GetCount(), 3);
    EXPECT_EQ(layout.GetIndexByName(u"a"), 0) << "the first";
    EXPECT_EQ(layout.GetIndexByName(u"A"), -1) << "case-sensitive";
    EXPECT_EQ(layout.GetName(1), CString(u"b"));
    EXPECT_EQ(layout.GetName(3), CString());
    EXPECT_FALSE(layout.IsVisible(1));
    layout.SetVisible(1, true);
    // Index 7 lies past the three entries, so the call has to pass without effect.
    layout.SetVisible(7, true);
    EXPECT_TRUE(layout.IsVisible(1));
    EXPECT_EQ(*layout.GetRearangeRect(2), Fixed(0, 0, 3, 3));
    EXPECT_EQ(layout.GetRearangeRect(-1), nullptr);
    // Asking for a list that is already there returns that same list and not a new, empty one.
    EXPECT_EQ(layout.AddInfoArray(u"Normal"), layout.GetInfoArray(u"Normal"));

    // Mode names are case-sensitive too. A failed switch leaves no current list, so the count
    // drops to 0 and reads by index find nothing.
    EXPECT_FALSE(layout.SetMode(u"normal"));
    EXPECT_EQ(layout.GetCount(), 0);
    EXPECT_EQ(layout.GetMode(), CString(u"Normal")) << "the name stays";
    EXPECT_FALSE(layout.IsVisible(0));
    // AddInfo does not make a list on demand, and the failed call leaves none behind.
    EXPECT_EQ(layout.AddInfo(u"Missing", true, nullptr), nullptr);
    EXPECT_EQ(layout.GetInfoArray(u"Missing"), nullptr);
}

TEST(ElementLayout, CopyExtendsTheTargetAndKeepsTheCurrentMode)
{
    CZuElementLayout source;
    Entry(source, u"Selected", u"a", false, Fixed(1, 2, 3, 4));
    Entry(source, u"Selected", u"b", true, Fixed(0, 0, 0, 0));
    // The empty string is a mode name like the others, with a list of its own.
    Entry(source, u"", u"a", true, Fixed(0, 0, 5, 5));
    ASSERT_TRUE(source.SetMode(u"Selected"));

    CZuElementLayout target;
    // Takes index 0 in the target, so the two copied entries land at 1 and 2 and the count becomes
    // 3.
    Entry(target, u"Selected", u"own", true, CKRearrangeRect());
    source.Copy(&target);
    EXPECT_EQ(target.GetMode(), CString(u"Selected"));
    EXPECT_EQ(target.GetCount(), 3) << "the target's list is extended";
    EXPECT_EQ(target.GetName(1), CString(u"a"));
    EXPECT_FALSE(target.IsVisible(1));
    EXPECT_EQ(*target.GetRearangeRect(1), Fixed(1, 2, 3, 4));

    // Clone returns a plain pointer that the caller has to delete.
    std::unique_ptr<CZuElementLayout> clone(source.Clone());
    EXPECT_EQ(clone->GetCount(), source.GetCount());
    // Lists of modes that are not current are cloned as well.
    EXPECT_EQ(clone->GetInfoArray(u"")->GetCount(), 1);
    EXPECT_NE(clone->GetInfoArray(u"Selected"), source.GetInfoArray(u"Selected"));
}

// A draw with the infos "a", "b" and "a" again, all hidden at 0,0,9,9.
struct Applied : ::testing::Test {
    // Infos 0 and 2 share the name "a". All start hidden, so an info that is visible later was
    // shown by the layout.
    void SetUp() override
    {
        draw.SetPaintRect(CRect(0, 0, 100, 30));
        for (const char16_t* name : {u"a", u"b", u"a"}) {
            draw.AddText(u"x", CRect(0, 0, 9, 9), name);
            draw.SetInfoVisible(draw.GetDrawInfoCount() - 1, false);
        }
    }
    CZuElementDraw draw;
    CZuElementLayout layout;
};

TEST_F(Applied, ByPositionIgnoresEntriesWithoutAnInfo)
{
    // Four entries meet three infos, so entry 3 has nothing to act on. No info is called "n",
    // which leaves the position as the only way to match.
    for (int i = 0; i < 4; ++i)
        Entry(layout, u"M", u"n", true, Fixed(i, i, 10 + i, 10 + i));
    EXPECT_TRUE(CZuElementFunction::SetElementLayout(draw, layout, u"M"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(draw.IsInfoVisible(i));
        EXPECT_EQ(draw.GetInfoRect(i), CRect(i, i, 10 + i, 10 + i));
        EXPECT_EQ(draw.GetInfo(i)->GetPaintArrange(), Fixed(i, i, 10 + i, 10 + i));
    }
    // Fails like SetMode with an unknown name: the current list is gone, the old name stays.
    EXPECT_FALSE(CZuElementFunction::SetElementLayout(draw, layout, u"Missing"));
    EXPECT_EQ(layout.GetCount(), 0);
    EXPECT_EQ(layout.GetMode(), CString(u"M"));
}

TEST_F(Applied, ByNameTheFirstInfoOfTheNameAndTheLaterEntryWins)
{
    // Both "a" entries find info 0 and are applied in order, so it ends hidden at 3,3,4,4.
    Entry(layout, u"M", u"a", true, Fixed(1, 1, 2, 2));
    Entry(layout, u"M", u"a", false, Fixed(3, 3, 4, 4));
    Entry(layout, u"M", u"none", true, Fixed(5, 5, 6, 6));
    EXPECT_TRUE(CZuElementFunction::SetElementLayoutByName(draw, layout, u"M"));
    EXPECT_FALSE(draw.IsInfoVisible(0));
    EXPECT_EQ(draw.GetInfoRect(0), CRect(3, 3, 4, 4));
    EXPECT_EQ(draw.GetInfoRect(1), CRect(0, 0, 9, 9)) << "an info no entry names keeps its state";
    EXPECT_EQ(draw.GetInfoRect(2), CRect(0, 0, 9, 9)) << "only the first info of a name";
    // A mode whose list is empty still counts as found; only a mode without a list gives false.
    layout.AddInfoArray(u"Empty");
    EXPECT_TRUE(CZuElementFunction::SetElementLayoutByName(draw, layout, u"Empty"));
    EXPECT_FALSE(CZuElementFunction::SetElementLayoutByName(draw, layout, u"Missing"));
}

}  // namespace
