// The slider: the thumb and the two track parts follow the position, the
// position stays in its range, and the thumb drag, track presses and the
// wheel move it, each change raised once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemSlider.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// A slider that logs its events as "pos(user)=N" and "end", and may run
// an action on a change.
class CLogSlider : public CItemSlider {
public:
    explicit CLogSlider(Log* log) : m_log(log) {}
    // Logs the position before the base handler and the action run, so the entry is written even
    // when the action deletes the slider. The action comes last because it may do just that:
    // nothing may touch the object after it.
    void OnSliderPositionChanged(bool user) override
    {
        m_log->push_back("pos(" + std::to_string(user) + ")=" + std::to_string(GetPos()));
        CItemSlider::OnSliderPositionChanged(user);
        if (onChange)
            onChange();
    }
    void OnSliderUserOperationEnd() override
    {
        m_log->push_back("end");
        CItemSlider::OnSliderUserOperationEnd();
    }
    // Keeps the arguments of the latest call instead of drawing, so a test can compare them after
    // a full draw.
    void OnDrawLowArea(CKDib*, const CPoint& origin, const CRect&, const CRect& area) override
    {
        drawnOrigin = origin;
        drawnArea = area;
    }
    std::function<void()> onChange;
    CPoint drawnOrigin;
    CRect drawnArea;

private:
    Log* m_log;
};

// A 300x200 items window; the slider at (20, 40), 100 long and 20 thick,
// range 0..100, thumb 10 long.
struct Slider : ::testing::Test {
    // Mouse input enters through this window, so a test also covers how a press finds its way to
    // the thumb or a track part.
    CHostedItemsWnd hosted{300, 200};
    CItem root;
    Log log;
    CLogSlider* slider = new CLogSlider(&log);
    Slider()
    {
        root.Create(&hosted.wnd);
        slider->SetRect(20, 40, 120, 60);
        slider->SetThumbSize(CSize(10, 0));
        slider->Create(&root);
    }
    // Window coordinates of a point of the slider.
    CPoint At(int x, int y) const { return CPoint(20 + x, 40 + y); }
    void Mouse(UINT msg, CPoint p, WPARAM keys = 0) { InjectMouse(hosted.wnd, msg, p.x, p.y, keys); }
};

TEST_F(Slider, PartsAreMadeAtCreationAndFollowThePosition)
{
    ASSERT_NE(slider->GetThumb(), nullptr);
    ASSERT_NE(slider->GetLow(), nullptr);
    ASSERT_NE(slider->GetHigh(), nullptr);
    EXPECT_EQ(slider->GetThumb()->GetParent(), slider);
    struct Case {
        int mode;
        CRect rect;
        CSize thumbSize;
        int pos;
        CRect thumb, low, high;
    };
    // The thumb starts at position * (track - thumb) / range. At 50 with a thumb of 10 that is 50
    // * 90 / 100 = 45, so the low part ends at 45 and the high part begins at 55. Mode 1 lies
    // along x, mode 0 along y.
    const Case cases[] = {
        {1, {20, 40, 120, 60}, {10, 0}, 0, {0, 0, 10, 20}, {0, 0, 0, 20}, {10, 0, 100, 20}},
        {1, {20, 40, 120, 60}, {10, 0}, 50, {45, 0, 55, 20}, {0, 0, 45, 20}, {55, 0, 100, 20}},
        {1, {20, 40, 120, 60}, {10, 0}, 100, {90, 0, 100, 20}, {0, 0, 90, 20}, {100, 0, 100, 20}},
        // 0 along: as long as the slider is thick; across: centred.
        {1, {20, 40, 120, 60}, {0, 10}, 100, {80, 5, 100, 15}, {0, 0, 80, 20}, {100, 0, 100, 20}},
        {0, {20, 40, 40, 140}, {0, 10}, 50, {0, 45, 20, 55}, {0, 0, 20, 45}, {0, 55, 20, 100}},
        // A thumb longer than the track is held inside it.
        {0, {20, 40, 40, 60}, {0, 50}, 50, {0, 0, 20, 20}, {0, 0, 20, 0}, {0, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        slider->SetMode(c.mode);
        slider->SetRect(c.rect);
        slider->SetThumbSize(c.thumbSize);
        slider->SetPos(c.pos);
        EXPECT_EQ(slider->GetThumb()->GetRect(), c.thumb);
        EXPECT_EQ(slider->GetLow()->GetRect(), c.low);
        EXPECT_EQ(slider->GetHigh()->GetRect(), c.high);
        EXPECT_EQ(slider->GetLowArea(), c.low);
        EXPECT_EQ(slider->GetThumbSize(), c.thumb.Size());
    }
}

TEST_F(Slider, ThePositionStaysInTheRangeAndEachChangeIsRaisedOnce)
{
    slider->SetPos(-5);
    EXPECT_EQ(slider->GetPos(), 0) << "already at the low end: no change";
    // 250 is held to 100 and logged as that. Setting 100 again changes nothing and so adds no
    // entry.
    slider->SetPos(250, true);
    slider->SetPos(100);
    EXPECT_EQ(slider->GetPos(), 100);
    // The ends are put in order as 20 and 80, which pulls the position from 100 down to 80. That
    // change comes from the program, hence pos(0). Giving the same range again below raises
    // nothing.
    slider->SetRange(80, 20);  // either order
    int low = 0, high = 0;
    slider->GetRange(low, high);
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 80);
    EXPECT_EQ(slider->GetRange(), 60);
    slider->SetRange(20, 80);
    EXPECT_EQ(log, (Log{"pos(1)=100", "pos(0)=80"}));
}

TEST_F(Slider, DraggingTheThumbMovesThePositionForTheUserAndEndsOnce)
{
    Mouse(WM_LBUTTONDOWN, At(5, 10));  // the middle of the thumb
    // The pointer has gone 45 from where it took hold, so the thumb starts at 45 and the position
    // is 45 * 100 / 90 = 50.
    Mouse(WM_MOUSEMOVE, At(50, 10), MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, At(200, 10), MK_LBUTTON);  // past the end
    Mouse(WM_LBUTTONUP, At(200, 10));
    EXPECT_EQ(log, (Log{"pos(1)=50", "pos(1)=100", "end"}));
    EXPECT_EQ(slider->GetThumb()->GetRect(), CRect(90, 0, 100, 20));
}

TEST_F(Slider, APressOnTheTrackStepsTowardsItAndRepeatsUntilTheThumbIsThere)
{
    slider->SetMoveValue(10);
    Mouse(WM_LBUTTONDOWN, At(80, 10));  // on the high part
    EXPECT_EQ(log, (Log{"pos(1)=10"}));
    // Time enough for more repeats than are needed, so it is the thumb's arrival that ends the
    // stepping. At 70 the thumb covers 63 to 73 and the press at 80 is still ahead; at 80 it
    // covers 72 to 82.
    CThreadLoop::AdvanceTime(2000);
    Mouse(WM_LBUTTONUP, At(80, 10));
    // The thumb of 80 starts at 72 and covers 80.
    EXPECT_EQ(slider->GetPos(), 80);
    EXPECT_EQ(log.back(), "end");
    log.clear();
    Mouse(WM_LBUTTONDOWN, At(10, 10));  // on the low part
    Mouse(WM_LBUTTONUP, At(10, 10));
    EXPECT_EQ(log, (Log{"pos(1)=70", "end"}));
}

TEST_F(Slider, TheWheelMovesByItsStepPerNotch)
{
    slider->SetMouseWheelMoveVal(5);
    // Turning the wheel towards the user raises the position: two notches of 5 give 10 in a single
    // change. Each wheel message is an operation of its own and so logs its own end.
    InjectWheel(hosted.wnd, 60, 50, -2 * WHEEL_DELTA);
    InjectWheel(hosted.wnd, 60, 50, WHEEL_DELTA);
    EXPECT_EQ(log, (Log{"pos(1)=10", "end", "pos(1)=5", "end"}));
    slider->SetMouseWheelMoveVal(0);
    InjectWheel(hosted.wnd, 60, 50, WHEEL_DELTA);
    EXPECT_EQ(slider->GetPos(), 5) << "a step of 0 leaves the wheel to the parent";
}

TEST_F(Slider, EveryDrawCallsTheLowAreaDrawingInItemCoordinates)
{
    slider->SetPos(50);
    hosted.wnd.DrawAll();
    // The origin is the slider's place in the window, while the area stays relative to the slider:
    // the low part of a thumb starting at 45.
    EXPECT_EQ(slider->drawnOrigin, CPoint(20, 40));
    EXPECT_EQ(slider->drawnArea, CRect(0, 0, 45, 20));
}

TEST_F(Slider, ASliderDeletedByItsOwnChangeDuringADragStopsThere)
{
    slider->onChange = [this] { delete slider; };
    Mouse(WM_LBUTTONDOWN, At(5, 10));
    // This move raises position 50 and the slider is deleted inside its own handler. The move and
    // release that follow must find nothing left to act on, so neither another position nor an end
    // is logged.
    Mouse(WM_MOUSEMOVE, At(50, 10), MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, At(60, 10), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, At(60, 10));
    EXPECT_EQ(log, (Log{"pos(1)=50"}));
    EXPECT_EQ(root.GetChildCount(), 0);
}

TEST_F(Slider, AFactoryThatGivesNoPartLeavesTheSliderWorking)
{
    // Only the thumb and the low part are refused. The high part still comes from the base class,
    // and the press at 50 lands on it, moving the position by the default step of 10.
    struct CBare : CItemSlider {
        CItem* NewThumb() override { return nullptr; }
        CItem* NewLow() override { return nullptr; }
    };
    auto* bare = new CBare;
    bare->SetRect(0, 100, 100, 120);
    ASSERT_TRUE(bare->Create(&root));
    EXPECT_EQ(bare->GetThumb(), nullptr);
    EXPECT_NE(bare->GetHigh(), nullptr);
    InjectMouse(hosted.wnd, WM_LBUTTONDOWN, 50, 110);
    InjectMouse(hosted.wnd, WM_LBUTTONUP, 50, 110);
    EXPECT_EQ(bare->GetPos(), 10);
    EXPECT_TRUE(bare->ExistClassName(u"CItemSlider"));
}

}  // namespace
