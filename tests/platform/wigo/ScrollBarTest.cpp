// The scroll bar: the position stays in 0 .. total - page, the track's
// thumb follows page / total with its minimum, and the buttons, the track,
// the thumb and the wheel move the position, each change raised once and
// posted to the items it notifies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemScrollBar.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

class CLogBar : public CItemScrollBar {
public:
    explicit CLogBar(Log* log) : m_log(log) {}
    void OnScrollBarPositionChanged(bool user) override
    {
        m_log->push_back("pos(" + std::to_string(user) + ")=" + std::to_string(GetScrollPos()));
        CItemScrollBar::OnScrollBarPositionChanged(user);
        if (onChange)
            onChange();
    }
    void OnScrollBarUserOperationEnd() override { m_log->push_back("end"); }
    std::function<void()> onChange;

private:
    Log* m_log;
};

// An item that logs the bar's posted messages.
struct CListener : CItem {
    explicit CListener(Log* l) : log(l) {}
    void OnNotifyMessage(const CItemsMsg& msg) override
    {
        if (msg.m_nMsgID == CItemScrollBar::GetMsgID_OnPositionChanged())
            log->push_back("msg=" + std::to_string(msg.m_nParam1) + "," + std::to_string(msg.m_nParam2));
    }
    Log* log;
};

// A vertical bar at (10, 10), 16 wide and 200 high: buttons of 16, a
// track of 168. Total 1000, page 100, move value 10.
struct ScrollBar : ::testing::Test {
    CHostedItemsWnd hosted{300, 300};
    CItem root;
    Log log;
    CLogBar* bar = new CLogBar(&log);
    ScrollBar()
    {
        root.Create(&hosted.wnd);
        bar->SetRect(10, 10, 26, 210);
        bar->Create(&root);
        bar->SetPnSr(1000, 100);
        bar->SetMoveValue(10);
    }
    void Mouse(UINT msg, int x, int y, WPARAM keys = 0) { InjectMouse(hosted.wnd, msg, 10 + x, 10 + y, keys); }
    int ThumbLength() const { return bar->GetSlider()->GetThumb()->GetSize().cy; }
};

TEST_F(ScrollBar, PartsLieAlongTheBarInItsDirection)
{
    ASSERT_NE(bar->GetScrollButton(0), nullptr);
    ASSERT_NE(bar->GetScrollButton(1), nullptr);
    ASSERT_NE(bar->GetSlider(), nullptr);
    EXPECT_EQ(bar->GetScrollButton(0)->GetRect(), CRect(0, 0, 16, 16));
    EXPECT_EQ(bar->GetScrollButton(1)->GetRect(), CRect(0, 184, 16, 200));
    EXPECT_EQ(bar->GetSlider()->GetRect(), CRect(0, 16, 16, 184));
    EXPECT_EQ(bar->GetSlider()->GetMode(), CItemSlider::VHMODE_VERTICAL);
    bar->SetMode(CItemScrollBar::VHMODE_HORIZONTAL);
    bar->SetRect(10, 10, 210, 26);
    CItemScrollBar::CLayout layout = bar->GetLayout();
    layout.m_sizeDown = CSize(30, 0);
    bar->SetLayout(layout);
    EXPECT_EQ(bar->GetScrollButton(0)->GetRect(), CRect(0, 0, 16, 16));
    EXPECT_EQ(bar->GetScrollButton(1)->GetRect(), CRect(170, 0, 200, 16));
    EXPECT_EQ(bar->GetSlider()->GetRect(), CRect(16, 0, 170, 16));
    EXPECT_EQ(bar->GetSlider()->GetMode(), CItemSlider::VHMODE_HORIZONTAL);
}

TEST_F(ScrollBar, TheThumbFollowsPageOverTotalNeverBelowItsMinimum)
{
    struct Case {
        int total, page, minimum, thumb;
    };
    const Case cases[] = {
        {1000, 100, 8, 16},                           // 168 * 100 / 1000
        {1000, 500, 8, 84},   {100000, 10, 8, 8},     // the minimum
        {100000, 10, 30, 30}, {100, 200, 8, 168},     // the page holds it all
        {0, 0, 8, 168},       {1000, 100, 500, 168},  // never past the track
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.page));
        CItemScrollBar::CLayout layout = bar->GetLayout();
        layout.m_sizeThumbMin = CSize(c.minimum, c.minimum);
        bar->SetLayout(layout);
        bar->SetPnSr(c.total, c.page);
        EXPECT_EQ(ThumbLength(), c.thumb);
    }
}

TEST_F(ScrollBar, ThePositionStaysBetweenZeroAndTotalLessPage)
{
    bar->SetScrollPos(-10);
    EXPECT_EQ(bar->GetScrollPos(), 0);
    bar->SetScrollPos(5000);
    EXPECT_EQ(bar->GetScrollPos(), 900);
    bar->SetScrollPos(900);
    bar->SetPnSr(500, 100);  // the range shrinks under the position
    EXPECT_EQ(bar->GetScrollPos(), 400);
    bar->SetPnSr(50, 100);
    EXPECT_EQ(bar->GetScrollMax(), 0);
    EXPECT_EQ(log, (Log{"pos(0)=900", "pos(0)=400", "pos(0)=0"}));
    EXPECT_EQ(bar->GetSlider()->GetPos(), 0);
}

TEST_F(ScrollBar, AButtonMovesByTheMoveValueAndRepeatsWhileHeld)
{
    CListener listener(&log);
    listener.Create(&root);
    bar->AddNotifyItem(&listener);
    Mouse(WM_LBUTTONDOWN, 8, 190);  // the down button
    Mouse(WM_LBUTTONUP, 8, 190);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(log, (Log{"pos(1)=10", "end", "msg=10,1"}));
    log.clear();
    Mouse(WM_LBUTTONDOWN, 8, 190);
    CThreadLoop::AdvanceTime(CItemsPeriodicEvent::kFirstDelayMs + 2 * CItemsPeriodicEvent::kPeriodMs);
    Mouse(WM_LBUTTONUP, 8, 190);
    EXPECT_EQ(bar->GetScrollPos(), 50) << "a press and three repeats";
    Mouse(WM_LBUTTONDOWN, 8, 5);  // the up button
    Mouse(WM_LBUTTONUP, 8, 5);
    EXPECT_EQ(bar->GetScrollPos(), 40);
}

TEST_F(ScrollBar, APressOnTheTrackPagesAndDraggingTheThumbScrolls)
{
    Mouse(WM_LBUTTONDOWN, 8, 150);  // below the thumb
    Mouse(WM_LBUTTONUP, 8, 150);
    EXPECT_EQ(log, (Log{"pos(1)=100", "end"}));
    log.clear();
    // The thumb of 100 starts 100 * 152 / 900 = 16 down the track, at 32
    // in the bar; dragged by 76 it starts at 92: 92 * 900 / 152 = 545.
    Mouse(WM_LBUTTONDOWN, 8, 36);
    Mouse(WM_MOUSEMOVE, 8, 112, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 8, 112);
    EXPECT_EQ(log, (Log{"pos(1)=545", "end"}));
}

TEST_F(ScrollBar, TheWheelMovesByItsStepOverTheBarAndItsParts)
{
    bar->SetMouseWheelMoveVal(30);
    InjectWheel(hosted.wnd, 18, 15, -WHEEL_DELTA);   // over the up button
    InjectWheel(hosted.wnd, 18, 100, -WHEEL_DELTA);  // over the track
    EXPECT_EQ(log, (Log{"pos(1)=30", "end", "pos(1)=60", "end"}));
}

TEST_F(ScrollBar, ABarDeletedByItsOwnChangeWhileAButtonIsHeldStopsThere)
{
    bar->onChange = [this] { delete bar; };
    Mouse(WM_LBUTTONDOWN, 8, 190);
    CThreadLoop::AdvanceTime(1000);
    Mouse(WM_LBUTTONUP, 8, 190);
    EXPECT_EQ(log, (Log{"pos(1)=10"}));
    EXPECT_EQ(root.GetChildCount(), 0);
}

// A hook on the track that answers the bar's setting of position 100 by
// moving the bar on to 200: the track ends where the bar is.
TEST_F(ScrollBar, ABarMovedAgainWhileItSetsItsTrackLeavesTheTrackWithIt)
{
    struct CMoveOn : CModuleStatics<CMoveOn, CItemHookModule> {
        CMoveOn(CItem* item, CItemScrollBar* b) : CModuleStatics(item), bar(b) {}
        void OnSliderPositionChanged(bool user) override
        {
            if (!user && bar->GetScrollPos() == 100)
                bar->SetScrollPos(200);
        }
        CItemScrollBar* bar;
    };
    new CMoveOn(bar->GetSlider(), bar);
    bar->SetScrollPos(100);
    EXPECT_EQ(bar->GetScrollPos(), 200);
    EXPECT_EQ(bar->GetSlider()->GetPos(), 200);
    EXPECT_EQ(log, (Log{"pos(0)=200", "pos(0)=200"})) << "the second change is raised first, from inside the first";
}

}  // namespace
