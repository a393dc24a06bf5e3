// The group views' shared core without a view: the select-mode lookup, the
// refresh nesting's "laying out" guard, the sync guard and the keys of the
// member table.
#include <gtest/gtest.h>

#include "groupview/ZuGroupViewCore.h"

namespace {

TEST(GroupViewCore, TheSelectModeTableIsSearchedFromTheLastRowAndAnUnknownKeySelectsNothing)
{
    // Key 1 stands in the first and the last row with different values. The case below expects the
    // last row's MULTI, so a later row overrides an earlier one.
    const CZuGroupViewSelectModeRow rows[] = {
        {1, {CKGroup::SELECTMODE_SINGLE, false}},
        {2, {CKGroup::SELECTMODE_MULTI, true}},
        {1, {CKGroup::SELECTMODE_MULTI, true}},
    };
    struct Case {
        int key;
        int manager;
        bool subGroups;
    };
    const Case cases[] = {
        {1, CKGroup::SELECTMODE_MULTI, true},
        {2, CKGroup::SELECTMODE_MULTI, true},
        {7, CKGroup::SELECTMODE_NONE, false},
        {-1, CKGroup::SELECTMODE_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const CZuGroupViewSelectMode mode = ZuGroupViewSelectModeOf(rows, c.key);
        EXPECT_EQ(mode.manager, c.manager);
        EXPECT_EQ(mode.subGroups, c.subGroups);
    }
    // Zero and negative numbers are raised to 1; larger ones pass unchanged.
    EXPECT_EQ(ZuGroupViewAtLeastOne(0), 1);
    EXPECT_EQ(ZuGroupViewAtLeastOne(-5), 1);
    EXPECT_EQ(ZuGroupViewAtLeastOne(3), 3);
}

TEST(GroupViewCore, AScopeEndingDuringALayoutRunsOneMorePassAndNeverMore)
{
    CZuGroupViewRefreshNesting nesting;
    int passes = 0;
    // Every pass ends an outermost scope of its own, as a layout that
    // raises change events would.
    std::function<void()> pass = [&] {
        ++passes;
        nesting.Enter();
        // While a layout runs, RunLayout must only note the request and not start a pass inside
        // the pass.
        if (nesting.Leave())
            nesting.RunLayout(pass);
    };
    nesting.Enter();
    nesting.Enter();
    EXPECT_FALSE(nesting.Leave());
    EXPECT_TRUE(nesting.Leave());
    // The first pass asks for another, which follows it; the request made by that second pass is
    // dropped. Hence 2 passes, where an unguarded version would never end.
    nesting.RunLayout(pass);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(nesting.GetLayoutCount(), 2);
    EXPECT_FALSE(nesting.IsLayingOut());
    // An unbalanced end leaves the depth at 0.
    EXPECT_TRUE(nesting.Leave());
    EXPECT_EQ(nesting.GetDepth(), 0);
}

TEST(GroupViewCore, TheSyncGuardDropsEchoesUntilTheOuterScopeEnds)
{
    CZuGroupViewSync sync;
    EXPECT_FALSE(sync.IsSyncing());
    {
        const CZuGroupViewSync::CScope outer(sync);
        {
            const CZuGroupViewSync::CScope inner(sync);
        }
        // The inner scope has ended, but the outer one still holds the guard; a plain flag would
        // already be off here.
        EXPECT_TRUE(sync.IsSyncing());
    }
    EXPECT_FALSE(sync.IsSyncing());
}

TEST(GroupViewCore, AKeyFindsItsMemberUntilTheMemberGoesAndIsNeverGivenAgain)
{
    auto first = std::make_unique<CZuGroupViewMember>();
    const CZuGroupViewID id(first.get());
    // Taking the key gives the member a number other than 0, since 0 stands for no member.
    const unsigned int key = static_cast<unsigned int>(id);
    EXPECT_NE(key, 0u);
    EXPECT_EQ(static_cast<unsigned int>(id), key);
    EXPECT_EQ(CZuGroupViewID(key), id);
    first.reset();
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_TRUE(CZuGroupViewID(key).IsEmpty());
    EXPECT_EQ(static_cast<unsigned int>(id), 0u);
    const auto second = std::make_unique<CZuGroupViewMember>();
    // The new member may well get the freed address, so a key made from the address could repeat;
    // this one must not.
    EXPECT_NE(static_cast<unsigned int>(CZuGroupViewID(second.get())), key);
    EXPECT_TRUE(CZuGroupViewID(0u).IsEmpty());
}

}  // namespace
