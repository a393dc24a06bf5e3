// The skinnable scroll view: its elements, the bars it styles, and the
// extent-select item that a rubber band makes, styled from the XML and
// from the compiled copy alike.
#include <gtest/gtest.h>

#include <string>

#include "control/ZuItemScrollBar.h"
#include "control/ZuItemScrollView.h"
#include "control/ZuItemSlider.h"
#include "platform/display/Inject.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/control/ScrollTestSupport.h"

using namespace scrolltest;

namespace {

struct ScrollView : ControlTest {
    // Looks the view up on each call, since a pointer taken before a reload must not be used after
    // it.
    CZuItemScrollView* View() const { return Find<CZuItemScrollView>("view"); }
};

TEST_F(ScrollView, ElementsSetTheBarsTheMapAndTheLayout)
{
    ASSERT_TRUE(Load(R"(
        <Item name="view" classname="CZuItemScrollView">
          <Rect>0,0,200,100</Rect>
          <ScrollBar><ColorDepth>10</ColorDepth></ScrollBar>
          <ScrollBar kind="sideways"><ColorDepth>11</ColorDepth></ScrollBar>
          <ScrollBar kind="Horizontal"><ColorDepth>12</ColorDepth></ScrollBar>
          <ScrollViewScrollBarSetting vertical="1" horizontal="x" verticalwidth="20"/>
          <ScrollViewMapSize>500,x</ScrollViewMapSize>
          <ScrollViewMapSize>150,80</ScrollViewMapSize>
          <ScrollViewDragOverMoveValue>3,4</ScrollViewDragOverMoveValue>
          <ScrollViewScrollBarStep verticalbutton="9" horizontalwheel="8"/>
          <ScrollViewLayout framesize="1,2,3"/>
          <ScrollViewLayout/>
          <ScrollViewMap><Item name="card"><Rect>5,5,50,50</Rect></Item></ScrollViewMap>
          <ScrollViewClientItem><ColorDepth>13</ColorDepth></ScrollViewClientItem>
          <ScrollViewRightBottomItem><ColorDepth>14</ColorDepth></ScrollViewRightBottomItem>
        </Item>)"));
    CZuItemScrollView* view = View();
    CStringArray names;
    view->GetClassNames(&names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[1], u"CItemScrollView");
    EXPECT_EQ(names[2], u"CZuItemScrollView");
    // Bar 0 is the vertical one and bar 1 the horizontal one, here and in the checks below.
    EXPECT_NE(dynamic_cast<CZuItemScrollBar*>(view->GetScrollBar(0)), nullptr);
    EXPECT_EQ(view->GetScrollBar(0)->GetColorDepthOwn(), 128) << "no kind, or an unknown one: nothing";
    EXPECT_EQ(view->GetScrollBar(1)->GetColorDepthOwn(), 12);
    EXPECT_EQ(view->GetClientCItem()->GetColorDepthOwn(), 13);
    EXPECT_EQ(view->GetRightBottomCItem()->GetColorDepthOwn(), 14);
    // Items inside ScrollViewMap become children of the map and not of the view, so they move with
    // the scrolled content.
    EXPECT_EQ(scene.Find("card")->GetParent(), view->GetMapCItem());
    const CItemScrollView::CLayout& layout = view->GetLayout();
    // The readable "1" switches the vertical bar to always shown; the "x" leaves the horizontal
    // one on automatic.
    EXPECT_EQ(layout.m_nVerticalMode, CItemScrollView::SCROLLBARMODE_SHOW);
    EXPECT_EQ(layout.m_nHorizontalMode, CItemScrollView::SCROLLBARMODE_AUTO);
    EXPECT_EQ(layout.m_nVerticalWidth, 20);
    EXPECT_EQ(layout.m_rcFrame, CRect()) << "three numbers, or none: the frame stays";
    EXPECT_EQ(view->GetMapSize(), CSize(150, 80));
    EXPECT_EQ(view->GetDragOverMoveValue(), CSize(3, 4));
    // One ScrollViewScrollBarStep element serves both bars: its button step goes to the vertical
    // bar and its wheel step to the horizontal one.
    EXPECT_EQ(view->GetScrollBar(0)->GetMoveValue(), 9);
    EXPECT_EQ(view->GetScrollBar(1)->GetMouseWheelMoveVal(), 8);
    // The vertical bar takes 20 of the 200 pixels. The map of 150 x 80 then fits into 180 x 100,
    // so the automatic horizontal bar stays away and the full height remains.
    EXPECT_EQ(view->GetClientRect(), CRect(0, 0, 180, 100));

    ASSERT_TRUE(LoadInto(*view, R"(<ScrollViewLayout framesize="1,2,3,4"/>)"));
    EXPECT_EQ(view->GetLayout().m_rcFrame, CRect(1, 2, 3, 4));
}

TEST_F(ScrollView, TheMapDragModeTakesBitsZeroAndOneAndKeepsTheOthers)
{
    ASSERT_TRUE(Load(R"(<Item name="view" classname="CZuItemScrollView"><Rect>0,0,200,100</Rect></Item>)"));
    CZuItemScrollView* view = View();
    CItemScrollView::CProperty property;
    // 0x14 sets bits 2 and 4, which do not belong to the drag mode and must survive; together with
    // the extent-select bit the flags start at 0x15.
    property.m_dwFlags = 0x14 | CItemScrollView::CProperty::MAPDRAG_EXTENTSELECT;
    view->SetProperty(property);
    struct Case {
        const char* text;
        DWORD flags;
    };
    // The rows run in turn on one view. "MapScroll" swaps bit 0 for bit 1, 0x15 to 0x16; an
    // unknown word keeps 0x16; "EXTENTSELECT" swaps back to 0x15, whatever the letter case.
    for (const Case& c : {Case{"MapScroll", 0x16}, Case{"nothing", 0x16}, Case{"EXTENTSELECT", 0x15}}) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(LoadInto(*view, std::string("<ScrollViewMapDragMode>") + c.text + "</ScrollViewMapDragMode>"));
        EXPECT_EQ(view->GetProperty().m_dwFlags, c.flags);
    }
}

// A rubber band over the map: its item takes the kept description's depth
// while the band is drawn, from the XML and again from the compiled copy.
TEST_F(ScrollView, AnExtentSelectDragMakesABandStyledByTheKeptDescription)
{
    ASSERT_TRUE(Load(R"(
        <Item name="view" classname="CZuItemScrollView">
          <Rect>0,0,200,100</Rect>
          <ScrollViewMapDragMode>extentselect</ScrollViewMapDragMode>
          <ScrollViewExtentSelect><ColorDepth>20</ColorDepth></ScrollViewExtentSelect>
          <ScrollViewExtentSelect><ColorDepth>64</ColorDepth><Item name="edge"/></ScrollViewExtentSelect>
        </Item>)",
                     true, "band.xml"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "from the XML" : "from the compiled copy");
        // Fetched inside the loop because the reload at the end of the first pass replaces the
        // items.
        CZuItemScrollView* view = View();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetMapCItem()->GetChildCount(), 0) << "no trial item is left";
        const HWND wnd = *scene.MainWnd();
        InjectMouse(wnd, WM_LBUTTONDOWN, 20, 20);
        // The view sits at the window's corner and is not scrolled, so mouse and map coordinates
        // agree: pressing at (20, 20) and moving to (60, 50) gives exactly the rectangle checked
        // below.
        InjectMouse(wnd, WM_MOUSEMOVE, 60, 50, MK_LBUTTON);
        CItem* band = view->GetExtentSelect();
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->GetRect(), CRect(20, 20, 60, 50));
        EXPECT_EQ(band->GetColorDepthOwn(), 64) << "the later description";
        // The description's child items are made along with the band, not just its own settings.
        EXPECT_NE(scene.Find("edge"), nullptr);
        // Letting go of the button ends the band, so the pointer above must not be used past this
        // line.
        InjectMouse(wnd, WM_LBUTTONUP, 60, 50);
        EXPECT_EQ(view->GetExtentSelect(), nullptr);
        if (pass == 0) {
            // Only the first pass reloads; the second then repeats the same drag on the rebuilt
            // view, which has to have kept the description for bands.
            ASSERT_TRUE(scene.Reload());
        }
    }
}

// A view outside any stage, never created: it has made none of its parts.
TEST(ScrollViewOutsideAStage, ContainersForMissingPartsAreSkipped)
{
    // Lives on the stack and never has Create called, so its bars, map and client item are null
    // while it reads the elements.
    CZuItemScrollView view;
    // An element whose target part does not exist is passed over with all its content, and the
    // load still succeeds. Reading goes on after it: the map size, a plain value of the view, is
    // still stored.
    EXPECT_TRUE(LoadInto(view, R"(<ItemOwn><ScrollBar kind="vertical"><ScrollStep button="3"/></ScrollBar>
        <ScrollViewMap><Item name="card"/></ScrollViewMap>
        <ScrollViewExtentSelect><ColorDepth>3</ColorDepth></ScrollViewExtentSelect>
        <ScrollViewMapSize>10,20</ScrollViewMapSize></ItemOwn>)"));
    EXPECT_EQ(view.GetScrollBar(0), nullptr);
    EXPECT_EQ(view.GetMapSize(), CSize(10, 20));
}

// What the skin set on the parts of a view and a slider, as one line.
std::string Describe(const zutest::CStageScene& scene)
{
    // Each part is written as name:depth@left,top,right,bottom, so a single string comparison
    // covers them all and a failure shows which part differs.
    std::string out;
    auto part = [&out](const char* what, const CItem* item) {
        out += std::string(what) + ":";
        // An absent part is written as "none", so it turns up as a difference in the text and not
        // as a crash.
        if (!item) {
            out += "none ";
            return;
        }
        const CRect r = item->GetRect();
        out += std::to_string(item->GetColorDepthOwn()) + "@" + std::to_string(r.left) + "," + std::to_string(r.top) +
               "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + " ";
    };
    auto* view = dynamic_cast<CZuItemScrollView*>(scene.Find("view"));
    auto* slider = dynamic_cast<CZuItemSlider*>(scene.Find("volume"));
    // A null from either cast means that the item was not found or has another type.
    if (!view || !slider)
        return "missing";
    // The bar, its slider and the two thumbs' owners are used without a check, so this helper
    // needs a view that was created on a stage and has made its parts.
    const CItemScrollBar* bar = view->GetScrollBar(0);
    part("client", view->GetClientCItem());
    part("map", view->GetMapCItem());
    part("corner", view->GetRightBottomCItem());
    part("up", bar->GetScrollButton(0));
    part("down", bar->GetScrollButton(1));
    part("track", bar->GetSlider());
    part("barthumb", bar->GetSlider()->GetThumb());
    part("card", scene.Find("card"));
    part("thumb", slider->GetThumb());
    part("low", slider->GetLow());
    part("high", slider->GetHigh());
    out += "step:" + std::to_string(bar->GetMoveValue()) + " range:" + std::to_string(slider->GetRange());
    return out;
}

TEST_F(ScrollView, AStageFromTheCompiledCopyKeepsEveryPartsDescription)
{
    // Each styled part gets a depth of its own, so a description that lands on the wrong part
    // shows up. "card" has none and keeps 128.
    ASSERT_TRUE(Load(R"(
        <Item name="view" classname="CZuItemScrollView">
          <Rect>0,0,200,100</Rect>
          <ScrollViewMapSize>300,400</ScrollViewMapSize>
          <ScrollBar kind="vertical">
            <ScrollStep button="7"/>
            <ScrollButton kind="up"><ColorDepth>21</ColorDepth></ScrollButton>
            <ScrollButton kind="down"><ColorDepth>22</ColorDepth></ScrollButton>
            <Slider><ColorDepth>23</ColorDepth><Thumb><ColorDepth>24</ColorDepth></Thumb></Slider>
          </ScrollBar>
          <ScrollViewMap><ColorDepth>25</ColorDepth><Item name="card"><Rect>1,2,30,40</Rect></Item></ScrollViewMap>
          <ScrollViewClientItem><ColorDepth>26</ColorDepth></ScrollViewClientItem>
          <ScrollViewRightBottomItem><ColorDepth>27</ColorDepth></ScrollViewRightBottomItem>
        </Item>
        <Item name="volume" classname="CZuItemSlider">
          <Rect>0,120,100,140</Rect>
          <SliderRange>0,50</SliderRange>
          <Thumb><ColorDepth>31</ColorDepth></Thumb>
          <SliderLow><ColorDepth>32</ColorDepth></SliderLow>
          <SliderHigh><ColorDepth>33</ColorDepth></SliderHigh>
        </Item>)",
                     true, "parts.xml"));
    const std::string fromXml = Describe(scene);
    // The map of 300 x 400 exceeds the view both ways, so both 16-pixel bars show and the client
    // is 184 x 84. The vertical bar is 84 high; its two buttons leave a track of 52, and the
    // visible share, 84 of 400, makes a thumb of 10. The slider stands at 0, so its low part is
    // empty.
    EXPECT_EQ(fromXml, "client:26@0,0,184,84 map:25@0,0,300,400 corner:27@184,84,200,100 up:21@0,0,16,16 "
                       "down:22@0,68,16,84 track:23@0,16,16,68 barthumb:24@0,0,16,10 card:128@1,2,30,40 "
                       "thumb:31@0,0,20,20 low:32@0,0,0,20 high:33@20,0,100,20 step:7 range:50");
    ASSERT_TRUE(scene.Reload());
    // Describe finds the items afresh after the reload, so depths, positions, step and range all
    // have to come back from the copy.
    EXPECT_EQ(Describe(scene), fromXml);
}

}  // namespace
