// Text colour animations over the manual clock.
#include <gtest/gtest.h>

#include "platform/winapi/Clock.h"
#include "platform/wigo/IITextColorAnime.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

TEST(TextColorAnime, StepsEachChannelToTheTarget)
{
    zutest::CManualClock clock;
    CItemsWnd wnd;
    CItem base, item;
    base.Create(&wnd);
    item.Create(&base);
    ASSERT_FALSE(item.HasOwnFontInfo());

    // The item has no font info of its own at this point, so the animation must be able to give it
    // a text colour from that state.
    CIITextColorAnime* anime = CIITextColorAnime::CreateModule(&item);
    anime->Start(0x80C86400, 100);
    EXPECT_TRUE(anime->IsAnimating());
    CThreadLoop::AdvanceTime(60);  // the clock steps every 15 ms
    // Each byte is stepped separately and rounded: 0x80 is 128, and 60 % of it is 76.8, so 77 or
    // 0x4D.
    EXPECT_EQ(item.GetTextColor(), 0x4D783C00u) << "60 % of the way, linear";
    anime->Start(0x00000000, 100);  // from where it is
    CThreadLoop::AdvanceTime(60);
    // 40 % of the colour reached is left: 77 gives 30.8, so 31 or 0x1F.
    EXPECT_EQ(item.GetTextColor(), 0x1F301800u);
    // Makes 105 ms in all, the first 15 ms step past the duration of 100.
    CThreadLoop::AdvanceTime(45);
    EXPECT_FALSE(anime->IsAnimating());
    EXPECT_EQ(item.GetTextColor(), 0x00000000u);

    anime->Start(RGB(1, 2, 3), 0);
    EXPECT_EQ(item.GetTextColor(), RGB(1, 2, 3)) << "no time: at once";
    anime->Start(RGB(9, 9, 9), 100);
    item.Destroy();
    EXPECT_FALSE(anime->IsAnimating()) << "ends with its item";
    CThreadLoop::AdvanceTime(200);
    EXPECT_EQ(item.GetTextColor(), RGB(1, 2, 3));

    ASSERT_TRUE(item.Create(&base));
    CIITextColorAnime::CreateModule(&item)->Start(RGB(9, 9, 9), 100);
    // Nothing is compared after this; the time that passes would run any step still pending for
    // the deleted module.
    item.DeleteHookModule(CIITextColorAnime::GetModule(&item));  // a running one may go
    CThreadLoop::AdvanceTime(200);
    CThreadLoop::RunUntilIdle();
}

}  // namespace
