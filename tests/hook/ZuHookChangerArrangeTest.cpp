// The arrange changer: where a record puts the item, how it gets there on
// the manual clock, and the rule that keeps it placed in its parent.
#include <gtest/gtest.h>

#include "hook/ZuHookChangerArrange.h"
#include "item/ZuAttachModeManager.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IIAutoRearrange.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/platform/wigo/WigoTestSupport.h"  // prints rectangles
#include "tests/hook/ChangerScene.h"

namespace {

using CSetting = CZuHookChangerArrange::CSetting;

// Makes a record with a place but no size. The time is set explicitly, since a fresh record
// carries the default time and would animate instead of jumping.
CSetting At(int x, int y, int time = 0)
{
    CSetting setting;
    setting.m_bPositionExist = true;
    setting.m_ptPosition = CPoint(x, y);
    setting.m_nTime = time;
    return setting;
}

// base (0,0,200,100) > panel (0,0,100,80) > item (10,10,30,20), on the
// manual clock; the item's arrange changer.
struct Arrange : zutest::ChangerScene {
    // The parents are created before their children and the changer comes last, when the item is
    // already created: on an item not yet created even a timed record jumps.
    void SetUp() override
    {
        panel.SetRect(0, 0, 100, 80);
        panel.Create(&base);
        item.SetRect(kStart);
        item.Create(&panel);
        changer = CZuHookChangerArrange::CreateModule(&item);
    }
    void SetMode(const CString& mode) { SetModeOf(item, mode); }
    // 20 wide and 10 high. The expected rectangles follow from this size, for example a move to
    // (30,40) gives (30,40,50,50).
    static constexpr CRect kStart{10, 10, 30, 20};
    CItem panel;
    CItem item;
    CZuHookChangerArrange* changer = nullptr;
};

TEST_F(Arrange, ARecordWithoutTimeSetsThePlaceAtOnce)
{
    // Both edges are measured from the right edge of the panel, which is 100 wide: left 100 - 40 =
    // 60, right 100 - 10 = 90. Top and bottom have no offset and stay where the item has them.
    CKRearrangeRect fromTheRight;
    fromTheRight.SetOffset(CKRearrangeRect::SIDE_LEFT, CKRearrangeRect::OFFSETMODE_RIGHT, -40);
    fromTheRight.SetOffset(CKRearrangeRect::SIDE_RIGHT, CKRearrangeRect::OFFSETMODE_RIGHT, -10);
    struct Case {
        const char* what;
        CSetting setting;
        CRect expected;
    };
    // The size record must set its own time to 0, as it does not come from At().
    CSetting sized;
    sized.m_bSizeExist = true;
    sized.m_szSize = CSize(50, 5);
    sized.m_nTime = 0;
    CSetting both = At(30, 40);
    both.m_bSizeExist = true;
    both.m_szSize = CSize(50, 5);
    CSetting nothing;
    // Without this flag cleared, the record would still ask for the rule in the parent; here
    // neither place, size nor rule is left.
    nothing.m_bRearrange = false;
    nothing.m_nTime = 0;
    CSetting ruled;
    ruled.m_rearrangeRect = fromTheRight;
    ruled.m_nTime = 0;
    // The position first gives (0,30,20,40). The rule then replaces left and right with 60 and 90,
    // while the top and bottom from the position survive.
    CSetting ruledAfterPosition = At(0, 30);
    ruledAfterPosition.m_rearrangeRect = fromTheRight;
    const Case cases[] = {
        {"a position keeps the size", At(30, 40), CRect(30, 40, 50, 50)},
        {"a size keeps the top-left corner", sized, CRect(10, 10, 60, 15)},
        {"position and size", both, CRect(30, 40, 80, 45)},
        {"neither, and no rule: the place it has", nothing, kStart},
        {"the rule in the parent", ruled, CRect(60, 10, 90, 20)},
        {"the rule after the position", ruledAfterPosition, CRect(60, 30, 90, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one item, so it goes back to the start first; otherwise a size or a top
        // edge from the case before would leak into the next result.
        item.SetRect(kStart);
        // The item is in the default mode, so storing under the empty mode replaces the effective
        // record and applies it at once.
        changer->SetSetting(u"", c.setting);
        EXPECT_EQ(item.GetRect(), c.expected);
        EXPECT_FALSE(item.IsMoving());
    }
}

TEST_F(Arrange, TimeZeroJumpsAndHandsTheFixedSizeOnWithoutAnimation)
{
    // A zero in the fixed size leaves that direction alone: the width becomes 40 and the height
    // stays 10. The call also makes the item's auto-rearrange module, which the test reads back.
    changer->SetFixedSize(CSize(40, 0), true);
    CIIAutoRearrange* rearrange = CIIAutoRearrange::GetModule(&item);
    ASSERT_NE(rearrange, nullptr);
    EXPECT_EQ(rearrange->GetFixedSize(), CSize(40, 0));
    EXPECT_TRUE(rearrange->IsAnimate());
    EXPECT_EQ(item.GetRect(), kStart) << "the fixed size alone applies nothing";

    // The jump to (5,5) widens the item to 5 + 40 = 45. It also switches the animation flag off in
    // the module, while the fixed size stays as it was.
    changer->SetSetting(u"", At(5, 5));
    EXPECT_EQ(item.GetRect(), CRect(5, 5, 45, 15)) << "brought to the fixed width";
    EXPECT_EQ(rearrange->GetFixedSize(), CSize(40, 0));
    EXPECT_FALSE(rearrange->IsAnimate());
}

TEST_F(Arrange, ATimedRecordMovesOverItsTimeUnlessMovesAreDisabled)
{
    // The item is still in the default mode, so the move starts with the mode change below and not
    // here.
    changer->SetSetting(u"A", At(60, 50, 300));
    EXPECT_EQ(item.GetRect(), kStart) << "stored for another mode";
    SetMode(u"A");
    EXPECT_TRUE(item.IsMoving());
    // GetRectResult gives the destination of the running move, whereas GetRect gives the place
    // reached so far.
    EXPECT_EQ(item.GetRectResult(), CRect(60, 50, 80, 60));
    EXPECT_TRUE(CIIAutoRearrange::GetModule(&item)->IsAnimate());
    CThreadLoop::AdvanceTime(150);
    // Ease 0.5 runs ahead of a linear move, which would be at 35.
    EXPECT_GT(item.GetRect().left, 37);
    // The upper bound shows that the move is still under way at half time, well short of its end
    // at 60.
    EXPECT_LT(item.GetRect().left, 50);
    CThreadLoop::AdvanceTime(150);
    EXPECT_FALSE(item.IsMoving());
    EXPECT_EQ(item.GetRect(), CRect(60, 50, 80, 60));

    // With moves disabled, a record of 300 ms is applied like one of time 0: no move starts and
    // the item stands at its end place without the clock advancing.
    changer->EnableMove(false);
    changer->SetSetting(u"B", At(0, 0, 300));
    SetMode(u"B");
    EXPECT_FALSE(item.IsMoving());
    EXPECT_EQ(item.GetRect(), CRect(0, 0, 20, 10));
}

TEST_F(Arrange, AnItemNotCreatedYetJumpsToItsTimedPlace)
{
    // This item has a rectangle but was never created, and the clock is not advanced, so the place
    // checked below can come from a jump alone.
    CItem later;
    later.SetRect(kStart);
    CZuHookChangerArrange::CreateModule(&later)->SetSetting(u"", At(60, 50, 300));
    EXPECT_FALSE(later.IsMoving());
    EXPECT_EQ(later.GetRect(), CRect(60, 50, 80, 60));
}

TEST_F(Arrange, ANegativeTimeLeavesThePlaceUntouched)
{
    // A negative time differs from zero: the record is stored, but applying it neither moves the
    // item nor makes an auto-rearrange module.
    changer->SetSetting(u"", At(50, 50, -1));
    EXPECT_EQ(item.GetRect(), kStart);
    EXPECT_EQ(CIIAutoRearrange::GetModule(&item), nullptr);
}

TEST_F(Arrange, TheRuleKeepsTheItemPlacedWhenItsParentIsResized)
{
    CSetting setting;
    setting.m_nTime = 0;
    // In a panel 100 wide this gives 70 to 90; once the panel is 150 wide, 120 to 140. The item
    // moves with the right edge and keeps its width of 20.
    setting.m_rearrangeRect.SetOffset(CKRearrangeRect::SIDE_LEFT, CKRearrangeRect::OFFSETMODE_RIGHT, -30);
    setting.m_rearrangeRect.SetOffset(CKRearrangeRect::SIDE_RIGHT, CKRearrangeRect::OFFSETMODE_RIGHT, -10);
    changer->SetSetting(u"", setting);
    EXPECT_EQ(item.GetRect(), CRect(70, 10, 90, 20));
    panel.SetRect(0, 0, 150, 80);
    // The loop runs before the check, so the result does not depend on the item being placed
    // inside the SetRect call of its parent.
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(item.GetRect(), CRect(120, 10, 140, 20));
}

TEST_F(Arrange, TheDefaultTimeAndEaseReachOnlyRecordsMadeAfterwards)
{
    // The defaults are static and would carry over into later tests. A destructor puts them back
    // even when a failing ASSERT leaves the function early.
    struct CRestore {
        ~CRestore()
        {
            CSetting::SetDefaultTime(300);
            CSetting::SetDefaultEase(0.5);
        }
    } restoreEvenOnFailure;
    // Takes the defaults at construction, so it keeps 300 and 0.5 when they change below.
    const CSetting made;
    EXPECT_EQ(made.m_nTime, 300);
    EXPECT_EQ(made.m_dEase, 0.5);
    changer->SetSetting(u"A", made);
    // This record is made by the changer itself, not copied from a setting, and must take the
    // defaults in force at this moment too.
    changer->CreateInfo(u"B", u"Normal");

    CSetting::SetDefaultTime(50);
    CSetting::SetDefaultEase(0.1);
    CSetting out;
    EXPECT_EQ(out.m_nTime, 50);
    EXPECT_EQ(out.m_dEase, 0.1);
    ASSERT_TRUE(changer->GetSetting(u"A", out));
    EXPECT_TRUE(out == made);
    ASSERT_TRUE(changer->GetSetting(u"B", out));
    EXPECT_EQ(out.m_nTime, 300) << "a record made by CreateInfo before the change";
    EXPECT_FALSE(changer->GetSetting(u"C", out)) << "getters never fall back";
}

}  // namespace
