// The scroll view: the bars show as needed and carry the map and client
// sizes, the map lies in the client at minus the bars' positions, the
// wheel scrolls, and dragging on the map scrolls it or draws a rubber band
// with an extent-select item.
#include <gtest/gtest.h>

#include <string>

#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemScrollView.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

class CLogView : public CItemScrollView {
public:
    explicit CLogView(Log* log) : m_log(log) {}
    void OnScrollViewChangedView(bool user) override
    {
        const CPoint p = GetViewPos();
        m_log->push_back("view(" + std::to_string(user) + ")=" + std::to_string(p.x) + "," + std::to_string(p.y));
        CItemScrollView::OnScrollViewChangedView(user);
    }
    void OnScrollViewMapSizeChanged() override { m_log->push_back("mapsize"); }
    void OnScrollViewExtentSelectItemCreated() override { m_log->push_back("bandmade"); }
    void OnScrollViewExtentSelectChanged() override
    {
        const CRect r = GetExtentSelectRect();
        m_log->push_back("band=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                         std::to_string(r.right) + "," + std::to_string(r.bottom));
    }

private:
    Log* m_log;
};

// A 200x100 view at (0, 0) of a 400x300 items window, bars 16 thick, a
// 400x300 map.
struct ScrollView : ::testing::Test {
    CHostedItemsWnd hosted{400, 300};
    CItem root;
    Log log;
    CLogView* view = new CLogView(&log);
    ScrollView()
    {
        root.Create(&hosted.wnd);
        view->SetRect(0, 0, 200, 100);
        view->Create(&root);
        view->SetMapSize(CSize(400, 300));
        log.clear();
    }
    CItemScrollBar* Bar(int vh) const { return view->GetScrollBar(vh); }
    void Mouse(UINT msg, int x, int y, WPARAM keys = 0) { InjectMouse(hosted.wnd, msg, x, y, keys); }
};

TEST_F(ScrollView, BarsShowWhenNeededAndTheClientTakesTheRest)
{
    ASSERT_NE(view->GetClientCItem(), nullptr);
    ASSERT_NE(view->GetMapCItem(), nullptr);
    ASSERT_NE(view->GetRightBottomCItem(), nullptr);
    EXPECT_EQ(view->GetMapCItem()->GetParent(), view->GetClientCItem());
    EXPECT_EQ(CItemScrollView::GetScrollViewByMap(view->GetMapCItem()), view);
    EXPECT_EQ(CItemScrollView::GetScrollViewByMap(view->GetClientCItem()), nullptr);
    struct Case {
        CSize map;
        int vmode, hmode;
        bool v, h;
        CRect client;
    };
    using V = CItemScrollView;
    const Case cases[] = {
        {{400, 300}, V::SCROLLBARMODE_AUTO, V::SCROLLBARMODE_AUTO, true, true, {0, 0, 184, 84}},
        {{100, 50}, V::SCROLLBARMODE_AUTO, V::SCROLLBARMODE_AUTO, false, false, {0, 0, 200, 100}},
        {{100, 300}, V::SCROLLBARMODE_AUTO, V::SCROLLBARMODE_AUTO, true, false, {0, 0, 184, 100}},
        // The horizontal bar's height makes the vertical one needed.
        {{400, 90}, V::SCROLLBARMODE_AUTO, V::SCROLLBARMODE_AUTO, true, true, {0, 0, 184, 84}},
        {{100, 50}, V::SCROLLBARMODE_SHOW, V::SCROLLBARMODE_HIDE, true, false, {0, 0, 184, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map.cx) + "x" + std::to_string(c.map.cy));
        view->SetScrollBarVisible(0, c.vmode);
        view->SetScrollBarVisible(1, c.hmode);
        view->SetMapSize(c.map);
        EXPECT_EQ(Bar(0)->IsVisible(), c.v);
        EXPECT_EQ(Bar(1)->IsVisible(), c.h);
        EXPECT_EQ(view->GetRightBottomCItem()->IsVisible(), c.v && c.h);
        EXPECT_EQ(view->GetClientRect(), c.client);
        // The static calculation gives what the view placed.
        CRect v, h, client;
        CItemScrollView::CalcPartsRect(view->GetSize(), c.map, view->GetLayout(), v, h, client);
        EXPECT_EQ(v, c.v ? Bar(0)->GetRect() : CRect());
        EXPECT_EQ(h, c.h ? Bar(1)->GetRect() : CRect());
        EXPECT_EQ(client, c.client);
        EXPECT_EQ(Bar(0)->GetScrollRange(), c.map.cy);
        EXPECT_EQ(Bar(0)->GetPageNum(), c.client.Height());
        EXPECT_EQ(Bar(1)->GetPageNum(), c.client.Width());
        // The map is never smaller than the client.
        EXPECT_EQ(view->GetMapCItem()->GetSize(),
                  CSize(std::max(c.map.cx, c.client.Width()), std::max(c.map.cy, c.client.Height())));
    }
}

TEST_F(ScrollView, TheFrameAndTheClientBlankShrinkTheClient)
{
    CItemScrollView::CLayout layout = view->GetLayout();
    layout.m_rcFrame = CRect(1, 2, 3, 4);
    layout.m_rcClientBlank = CRect(5, 5, 5, 5);
    view->SetLayout(layout);
    // Inside the frame: 196x94; less the bars and the blank: 170x68.
    EXPECT_EQ(view->GetClientRect(), CRect(6, 7, 176, 75));
    EXPECT_EQ(Bar(0)->GetRect(), CRect(181, 2, 197, 80));
    EXPECT_EQ(Bar(1)->GetRect(), CRect(1, 80, 181, 96));
    CRect v, h, client;
    CItemScrollView::CalcPartsRect(CSize(200, 100), CSize(400, 300), layout, v, h, client);
    EXPECT_EQ(client, CRect(6, 7, 176, 75));
    EXPECT_EQ(v, CRect(181, 2, 197, 80));
    EXPECT_EQ(h, CRect(1, 80, 181, 96));
}

TEST_F(ScrollView, TheMapMovesByExactlyTheBarsPositions)
{
    view->SetScrollButtonStep(0, 20);
    Mouse(WM_LBUTTONDOWN, 190, 78);  // the vertical bar's down button
    Mouse(WM_LBUTTONUP, 190, 78);
    EXPECT_EQ(view->GetMapCItem()->GetRect().TopLeft(), CPoint(0, -20));
    view->SetViewPos(CPoint(500, 17));
    EXPECT_EQ(view->GetViewPos(), CPoint(400 - 184, 17));
    EXPECT_EQ(view->GetMapCItem()->GetRect().TopLeft(), CPoint(-216, -17));
    EXPECT_EQ(log, (Log{"view(1)=0,20", "view(0)=216,17"}));
}

TEST_F(ScrollView, TheWheelScrollsTheVerticalBarElseTheHorizontalOne)
{
    view->SetMouseWheelMoveVal(0, 30);
    view->SetMouseWheelMoveVal(1, 25);
    InjectWheel(hosted.wnd, 50, 50, -WHEEL_DELTA);
    view->SetMapSize(CSize(400, 50));
    InjectWheel(hosted.wnd, 50, 50, -WHEEL_DELTA);
    // The new map size is laid out before it is announced.
    EXPECT_EQ(log, (Log{"view(1)=0,30", "view(0)=0,0", "mapsize", "view(1)=25,0"}));
}

TEST_F(ScrollView, DraggingOnTheMapScrollsItInMapScrollMode)
{
    CItemScrollView::CProperty property;
    property.m_dwFlags = CItemScrollView::CProperty::MAPDRAG_MAPSCROLL | 0x10;
    view->SetProperty(property);
    Mouse(WM_LBUTTONDOWN, 100, 50);
    Mouse(WM_MOUSEMOVE, 80, 40, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 60, 20, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 60, 20);
    EXPECT_EQ(view->GetViewPos(), CPoint(40, 30));
    EXPECT_EQ(view->GetExtentSelect(), nullptr);
}

TEST_F(ScrollView, ARubberBandMakesTheExtentSelectItemAtItsFirstStepAndEndsWithTheButton)
{
    CItemScrollView::CProperty property;
    property.m_dwFlags = CItemScrollView::CProperty::MAPDRAG_EXTENTSELECT;
    view->SetProperty(property);
    view->SetViewPos(CPoint(10, 10));
    log.clear();
    Mouse(WM_LBUTTONDOWN, 100, 50);
    EXPECT_EQ(view->GetExtentSelect(), nullptr) << "not before the first step";
    Mouse(WM_MOUSEMOVE, 60, 20, MK_LBUTTON);
    ASSERT_NE(view->GetExtentSelect(), nullptr);
    EXPECT_EQ(view->GetExtentSelect()->GetParent(), view->GetMapCItem());
    EXPECT_EQ(view->GetExtentSelect()->GetRect(), CRect(70, 30, 110, 60));
    Mouse(WM_MOUSEMOVE, 150, 70, MK_LBUTTON);
    EXPECT_EQ(view->GetExtentSelect()->GetRect(), CRect(110, 60, 160, 80));
    Mouse(WM_LBUTTONUP, 150, 70);
    EXPECT_EQ(view->GetExtentSelect(), nullptr);
    EXPECT_EQ(view->GetMapCItem()->GetChildCount(), 0);
    EXPECT_EQ(log, (Log{"bandmade", "band=70,30,110,60", "band=110,60,160,80"}));
}

TEST_F(ScrollView, ABandDraggedOutsideTheClientScrollsTowardsTheMouse)
{
    CItemScrollView::CProperty property;
    property.m_dwFlags = CItemScrollView::CProperty::MAPDRAG_EXTENTSELECT;
    view->SetProperty(property);
    view->SetDragOverMoveValue(5, 7);
    Mouse(WM_LBUTTONDOWN, 100, 50);
    Mouse(WM_MOUSEMOVE, 120, 95, MK_LBUTTON);  // below the client
    EXPECT_EQ(view->GetViewPos(), CPoint(0, 7));
    EXPECT_EQ(view->GetExtentSelectRect(), CRect(100, 50, 120, 102));
    Mouse(WM_LBUTTONUP, 120, 95);
}

// A client that answers its new size with a map as wide as itself and
// three times as high, as content that flows to the width it is given.
TEST_F(ScrollView, AMapSizeAskedForWhileTheViewLaysOutReachesTheBars)
{
    struct CFlowView : CItemScrollView {
        struct CClient : CItem {
            CFlowView* view = nullptr;
            void OnChangedSize(bool) override
            {
                if (view && GetSize().cx > 0)
                    view->SetMapSize(CSize(GetSize().cx, 3 * GetSize().cy));
            }
        };
        CItem* NewClientItem() override
        {
            auto* client = new CClient;
            client->view = this;
            return client;
        }
    };
    auto* flow = new CFlowView;
    flow->SetRect(0, 100, 200, 200);
    ASSERT_TRUE(flow->Create(&root));
    // The first client is 200 x 100; its map needs the vertical bar, which
    // narrows the client to 184, whose map the bars then carry.
    EXPECT_EQ(flow->GetClientRect(), CRect(0, 0, 184, 100));
    EXPECT_EQ(flow->GetMapSize(), CSize(184, 300));
    EXPECT_EQ(flow->GetScrollBar(0)->GetScrollRange(), 300);
    EXPECT_EQ(flow->GetScrollBar(1)->GetScrollRange(), 184);
    EXPECT_FALSE(flow->GetScrollBar(1)->IsVisible());
}

}  // namespace
