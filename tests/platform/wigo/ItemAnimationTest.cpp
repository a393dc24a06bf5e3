// Fades and moves over the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/pictra/KDibTools.h"
#include "platform/wigo/IIFadeAnime.h"
#include "platform/wigo/IIMoveAnime.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Writes each fade, move and rectangle notice to the shared log in the order it arrives. The flag
// passed to the end hooks picks the word, End for a run that reached its time and Cut for one
// broken off, so a test can compare a whole sequence.
class CAnimItem : public CItem {
public:
    explicit CAnimItem(Log* log) : m_log(log) {}
    // Destroyed here, while the object is still a CAnimItem, so that notices sent on the way out
    // still reach these overrides. Once the CItem destructor runs, virtual calls no longer come
    // here.
    ~CAnimItem() override { Destroy(); }
    void OnFadeInBegin() override { m_log->push_back("FadeInBegin"); }
    void OnFadeInEnd(bool done) override { m_log->push_back(done ? "FadeInEnd" : "FadeInCut"); }
    void OnFadeOutBegin() override { m_log->push_back("FadeOutBegin"); }
    void OnFadeOutEnd(bool done) override { m_log->push_back(done ? "FadeOutEnd" : "FadeOutCut"); }
    void OnMoveBegin() override { m_log->push_back("MoveBegin"); }
    void OnMoveEnd(bool done) override { m_log->push_back(done ? "MoveEnd" : "MoveCut"); }
    void OnChangedRectFinished() override { m_log->push_back("RectFinished"); }

private:
    Log* m_log;
};

struct Anim : ::testing::Test {
    void SetUp() override
    {
        wnd.SetClientSize(CSize(100, 100));
        base.Create(&wnd);
        item.SetRect(0, 0, 10, 10);
        item.Create(&base);
        log.clear();
    }
    // Runs before the fixture's members are destroyed, so queued work finishes while the window
    // and items still exist.
    void TearDown() override { CThreadLoop::RunUntilIdle(); }
    // Member order matters: the log is built first and destroyed last, because item keeps a
    // pointer to it. item goes first, then base, then the window.
    Log log;
    zutest::CManualClock clock;
    CItemsWnd wnd;
    CItem base;
    CAnimItem item{&log};
};

TEST_F(Anim, AFadeInShowsAtOnceAndReachesFullDepthAfterItsTime)
{
    item.SetVisible(false);
    item.FadeIn(100);
    EXPECT_TRUE(item.IsVisible()) << "visibility changes when the fade starts";
    EXPECT_TRUE(item.IsFadingIn());
    EXPECT_EQ(item.GetColorDepth(), 0);
    CThreadLoop::AdvanceTime(50);
    // Half of the time on a straight run to 128 would give 64; the wide bounds leave room for the
    // size of a clock step.
    EXPECT_GT(item.GetColorDepth(), 40);
    EXPECT_LT(item.GetColorDepth(), 90);
    CThreadLoop::AdvanceTime(50);
    EXPECT_EQ(item.GetColorDepth(), 128);
    EXPECT_FALSE(item.IsFadingIn());
    EXPECT_EQ(log, (Log{"FadeInBegin", "FadeInEnd"}));
    EXPECT_TRUE(CIIFadeAnime::GetModule(&item)) << "the fade lives in the attach module";
}

TEST_F(Anim, AFadeOutHidesAtOnceAndIsDrawnUntilItsEnd)
{
    // Paints a white box at its current depth, so the brightness of one pixel shows how far the
    // fade has come.
    struct CFill : CItem {
        void OnDraw(CKDib* dib, const CRect& r, const CRect& clip) override
        {
            CKDibTools::DrawBoxFill(dib, r, RGB(255, 255, 255), GetColorDepth_f(), clip);
        }
    } white;
    white.SetRect(20, 20, 30, 30);
    ASSERT_TRUE(white.Create(&base));
    base.SetDefaultDrawEnable(false);
    white.FadeOut(100, true);
    EXPECT_FALSE(white.IsVisible());
    EXPECT_FALSE(white.IsDrawn());
    EXPECT_TRUE(white.IsFadingOut());
    CThreadLoop::AdvanceTime(50);
    wnd.DrawUpdate();
    // (25,25) lies inside the 20 to 30 box. The fill is white, so one byte stands for the whole
    // brightness, about 127 at half depth.
    const std::uint32_t half = wnd.GetDib()->GetPixel(25, 25) & 0xFF;
    EXPECT_GT(half, 40u);
    EXPECT_LT(half, 220u);
    CThreadLoop::AdvanceTime(50);
    wnd.DrawUpdate();
    EXPECT_EQ(wnd.GetDib()->GetPixel(25, 25) & 0xFF, 0u) << "gone at the end";
    EXPECT_FALSE(white.IsFadingOut());
    EXPECT_EQ(white.GetColorDepth(), 128) << "full depth again for the next show";

    white.FadeOut(100, true);  // hidden already: nothing
    EXPECT_FALSE(white.IsFadingOut());
}

TEST_F(Anim, ShowingCutsAFadeOut)
{
    item.FadeOut(100, true);
    CThreadLoop::AdvanceTime(40);
    // A fade of zero length takes effect within the call: full depth is back and the running fade
    // is reported as cut. It logs no FadeIn notices of its own, as the next log check shows.
    item.FadeIn(0);
    EXPECT_TRUE(item.IsVisible());
    EXPECT_FALSE(item.IsFadingOut());
    EXPECT_EQ(item.GetColorDepth(), 128);
    EXPECT_EQ(log, (Log{"FadeOutBegin", "FadeOutCut"}));
    log.clear();
    // The second argument decides about hiding: with false the item ends at depth 0 but keeps its
    // visible flag.
    item.FadeOut(100, false);
    CThreadLoop::AdvanceTime(100);
    EXPECT_TRUE(item.IsVisible());
    EXPECT_EQ(item.GetColorDepth(), 0) << "faded out but not hidden";
    item.Fade(true, 100, 64, 0, 1.0);
    CThreadLoop::AdvanceTime(100);
    EXPECT_EQ(item.GetColorDepth(), 64);
}

TEST_F(Anim, AMoveEndsAtItsTargetAfterItsTime)
{
    EXPECT_TRUE(CIIMoveAnime::GetMapIIMoveAnime().IsEmpty());
    item.Move(100, CRect(50, 0, 60, 10), 0);
    EXPECT_TRUE(item.IsMoving());
    // The result rectangle is the target from the moment the move starts, while GetRect follows
    // the clock.
    EXPECT_EQ(item.GetRectResult(), CRect(50, 0, 60, 10));
    // The map holds the running moves by item. The entry is this item's own module and is gone
    // once the move ends.
    EXPECT_EQ(CIIMoveAnime::GetMapIIMoveAnime().Lookup(&item), CIIMoveAnime::GetModule(&item));
    CThreadLoop::AdvanceTime(45);
    // 45 of 100 ms on the way from left 0 to 50 is about 22 on a straight run.
    EXPECT_GT(item.GetRect().left, 10);
    EXPECT_LT(item.GetRect().left, 40);
    CThreadLoop::AdvanceTime(55);
    EXPECT_EQ(item.GetRect(), CRect(50, 0, 60, 10));
    EXPECT_FALSE(item.IsMoving());
    EXPECT_TRUE(CIIMoveAnime::GetMapIIMoveAnime().IsEmpty());
    EXPECT_EQ(log, (Log{"MoveBegin", "RectFinished", "MoveEnd"}));
}

TEST_F(Anim, AMoveToTheCurrentRectangleStartsNothingUnlessAMoveRuns)
{
    item.Move(100, CRect(0, 0, 10, 10), 0);
    EXPECT_FALSE(item.IsMoving());
    EXPECT_TRUE(CIIMoveAnime::GetMapIIMoveAnime().IsEmpty());
    EXPECT_EQ(log, Log{});

    item.Move(100, CRect(50, 0, 60, 10), 0);
    CThreadLoop::AdvanceTime(50);
    const CRect midway = item.GetRect();
    // The target equals the present rectangle, which would start nothing on an idle item. Here it
    // replaces the old target of 50, and the item is still moving afterwards.
    item.Move(100, midway, 0);
    EXPECT_TRUE(item.IsMoving()) << "a running move turns to the new target";
    EXPECT_EQ(item.GetRectResult(), midway);
    CThreadLoop::AdvanceTime(100);
    EXPECT_EQ(item.GetRect(), midway);
    EXPECT_FALSE(item.IsMoving());
}

TEST_F(Anim, AListMoveStartsAtItsFirstRectangle)
{
    CArray<CRect> path;
    path.Add(CRect(0, 40, 10, 50));
    path.Add(CRect(0, 20, 10, 30));
    path.Add(CRect(0, 0, 10, 10));
    item.Move(100, path, 0);
    EXPECT_EQ(item.GetRect(), CRect(0, 40, 10, 50)) << "placed on the first at once";
    CThreadLoop::AdvanceTime(60);  // a step of the clock: 1.2 of the 2 legs
    // Three rectangles make two legs of 50 ms. At 60 ms the item is 10 ms into the second, from
    // top 20 to 0, so the top is 20 - 20 * 10 / 50 = 16.
    EXPECT_EQ(item.GetRect(), CRect(0, 16, 10, 26));
    CThreadLoop::AdvanceTime(40);
    EXPECT_EQ(item.GetRect(), CRect(0, 0, 10, 10));

    log.clear();
    item.Move(100, CRect(80, 80, 90, 90), 0);
    CThreadLoop::AdvanceTime(30);
    item.SetRect(5, 5, 15, 15);
    EXPECT_FALSE(item.IsMoving()) << "SetRect ends the move";
    EXPECT_EQ(item.GetRectResult(), CRect(5, 5, 15, 15));
    EXPECT_EQ(log.front(), "MoveBegin");
    EXPECT_NE(std::find(log.begin(), log.end(), "MoveCut"), log.end());
}

TEST_F(Anim, EnabledAnimationMakesSetRectAMove)
{
    // Starts as true so that the check below proves the call wrote false.
    bool inherit = true;
    EXPECT_FALSE(item.GetAnimationEnableOwn(&inherit));
    EXPECT_FALSE(inherit);
    // The second argument carries the setting to the children: with true the item is animated
    // through base, and with false at the end of the test it is not, although base itself stays
    // enabled.
    base.SetAnimationEnable(true, true);
    EXPECT_TRUE(item.IsAnimationEnable());
    item.SetRect(40, 40, 50, 50);
    EXPECT_TRUE(item.IsMoving());
    EXPECT_EQ(item.GetRectResultBaseScale(), CRect(40, 40, 50, 50));
    CThreadLoop::AdvanceTime(CItem::kAnimationMs);
    EXPECT_EQ(item.GetRect(), CRect(40, 40, 50, 50));
    base.SetAnimationEnable(true, false);
    EXPECT_FALSE(item.IsAnimationEnable());
}

TEST_F(Anim, AnItemDeletedMidwayLeavesNothingRunning)
{
    // On the heap, so that the test can delete it while both a fade and a move are running.
    auto* doomed = new CItem;
    ASSERT_TRUE(doomed->Create(&base));
    doomed->FadeIn(100);
    doomed->Move(100, CRect(1, 1, 2, 2), 0);
    CThreadLoop::AdvanceTime(30);
    delete doomed;
    EXPECT_TRUE(CIIMoveAnime::GetMapIIMoveAnime().IsEmpty());
    // Runs past the planned end of both animations. A step still aimed at the deleted item would
    // touch freed memory here.
    CThreadLoop::AdvanceTime(100);
}

// Many moves of different lengths; on the step at 10 ms one of them
// deletes a mover stepped after it and stops one stepped before it.
TEST_F(Anim, ManyMovesEndAtTheirTimesWhenAStepEndsOthers)
{
    // Runs a given action once, from inside the rectangle change that a move step causes.
    struct CReacting : CItem {
        std::function<void()> onRect;
        void OnChangedRect() override
        {
            // The exchange empties onRect before the action runs, so a further rectangle change
            // during the action cannot start it again.
            if (onRect)
                std::exchange(onRect, nullptr)();
        }
    };
    constexpr int kMovers = 200;
    std::vector<CReacting*> movers;
    for (int i = 0; i < kMovers; ++i) {
        auto* mover = new CReacting;
        mover->SetRect(0, 0, 1, 1);
        ASSERT_TRUE(mover->Create(&base));
        movers.push_back(mover);
    }
    // Lengths run from 10 to 59 ms, four movers to each. Mover 100 ends at 10 ms, while 60 and 160
    // would both run until 20 ms.
    const auto endOf = [](int i) { return 10 + i % 50; };
    for (int i = 0; i < kMovers; ++i)
        movers[i]->Move(endOf(i), CRect(90, 90, 91, 91), 0);
    // Set only after the moves have started, so the creation and SetRect above cannot use it up.
    // The slot of 160 is nulled because the loops below still walk over it.
    movers[100]->onRect = [&] {
        delete movers[160];
        movers[160] = nullptr;
        CIIMoveAnime::GetModule(movers[60])->Stop();
    };
    CThreadLoop::AdvanceTime(10);
    EXPECT_FALSE(movers[60]->IsMoving());
    for (int elapsed = 10; elapsed < 60; ++elapsed) {
        for (int i = 0; i < kMovers; ++i) {
            if (movers[i] && i != 60) {
                // The comparison is strict: a 10 ms move must already be over at 10 ms. Movers 60
                // and 160 are left out, since the action ended them early.
                ASSERT_EQ(movers[i]->IsMoving(), elapsed < endOf(i)) << i << " at " << elapsed;
                const CIIMoveAnime* running = movers[i]->IsMoving() ? CIIMoveAnime::GetModule(movers[i]) : nullptr;
                // Checks both directions: a running mover is in the map with its own module, and a
                // finished one looks up as null.
                ASSERT_EQ(CIIMoveAnime::GetMapIIMoveAnime().Lookup(movers[i]), running) << i << " at " << elapsed;
            }
        }
        CThreadLoop::AdvanceTime(1);
    }
    EXPECT_TRUE(CIIMoveAnime::GetMapIIMoveAnime().IsEmpty());
    // Mover 199 is among the longest, 10 + 199 % 50 = 59 ms, so it arrives on one of the last
    // steps.
    EXPECT_EQ(movers[199]->GetRect(), CRect(90, 90, 91, 91));
}

}  // namespace
