// The skinnable slider and scroll bar: their elements, the commands of a
// thumb drag, the tiled low-area picture, the parts a factory did not make,
// and the bar's buttons on a stage.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "control/ZuItemScrollBar.h"
#include "control/ZuItemScrollView.h"
#include "control/ZuItemSlider.h"
#include "platform/display/Inject.h"
#include "platform/pictra/KDib.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemsTimer.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/control/ScrollTestSupport.h"

using namespace scrolltest;

namespace {

// Loads sliders and scroll bars from skin XML and checks the state each element leaves, the
// commands and positions that simulated input produces, and the pixels of a tiled picture. The
// fixtures take the stage, the scene and the Load and Find helpers from their base, and a test has
// to load its XML before it looks an item up. Two tests use no fixture: they call LoadInto on an
// item built on the stack, so that there is no stage behind it. The scroll bar tests reach the bar
// through its view, so their XML must contain an item named "view".
struct Slider : ControlTest {};

TEST_F(Slider, NumberElementsApplyWithTheirDefaultsWhenUnreadable)
{
    struct Case {
        const char* elements;
        std::function<void(CZuItemSlider&)> check;
    };
    // Each row is loaded into a new slider, so it starts from the defaults. An unreadable value
    // does not fail the load. The row with two SliderMode elements shows that it writes the
    // default instead of keeping what was there: the 1 makes the slider vertical, and the x turns
    // it back to horizontal.
    const Case cases[] = {
        {"<SliderStep>x</SliderStep>", [](CZuItemSlider& s) { EXPECT_EQ(s.GetMoveValue(), 1); }},
        {"<SliderStep>7</SliderStep>", [](CZuItemSlider& s) { EXPECT_EQ(s.GetMoveValue(), 7); }},
        {"<SliderWheelStep>x</SliderWheelStep>", [](CZuItemSlider& s) { EXPECT_EQ(s.GetMouseWheelMoveVal(), 1); }},
        {"<SliderMode>1</SliderMode><SliderMode>x</SliderMode>",
         [](CZuItemSlider& s) { EXPECT_EQ(s.GetMode(), CItemSlider::VHMODE_HORIZONTAL); }},
        {"<SliderMode>0</SliderMode>",
         [](CZuItemSlider& s) { EXPECT_EQ(s.GetMode(), CItemSlider::VHMODE_HORIZONTAL); }},
        {"<SliderMode>1</SliderMode>", [](CZuItemSlider& s) { EXPECT_EQ(s.GetMode(), CItemSlider::VHMODE_VERTICAL); }},
        {"<SliderMode>5</SliderMode>", [](CZuItemSlider& s) { EXPECT_EQ(s.GetMode(), CItemSlider::VHMODE_VERTICAL); }},
        {"<SliderRange>x</SliderRange>", [](CZuItemSlider& s) { EXPECT_EQ(s.GetRange(), 0); }},
        {"<SliderRange>40</SliderRange>",
         [](CZuItemSlider& s) {
             // Neither start value is an expected one, so the checks pass only if GetRange writes
             // both ends.
             int low = -1, high = -1;
             s.GetRange(low, high);
             EXPECT_EQ(low, 0);
             EXPECT_EQ(high, 40) << "40 and 0";
         }},
        {"<SliderThumbSize>x</SliderThumbSize>",
         [](CZuItemSlider& s) { EXPECT_EQ(s.GetThumbSize(), CSize(20, 20)) << "0, 0: as thick as the slider"; }},
        {"<SliderThumbSize>6,x</SliderThumbSize>", [](CZuItemSlider& s) { EXPECT_EQ(s.GetThumbSize(), CSize(6, 20)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        ASSERT_TRUE(Load(std::string("<Item name=\"s\" classname=\"CZuItemSlider\"><Rect>0,0,100,20</Rect>") +
                         c.elements + "</Item>"));
        c.check(*Find<CZuItemSlider>("s"));
        // Comes after the check, which still needs the slider, and clears the way for the next
        // row's item of the same name.
        stage.Destroy();
    }
}

TEST_F(Slider, AThumbDragSendsItsChangesAsTheUsersAndOneOperationEnd)
{
    // paramA puts the user flag into the last field of the logged command, which is how the log
    // below tells a change made by the user (1) from one made by code.
    ASSERT_TRUE(Load(R"(
        <Item name="volume" classname="CZuItemSlider">
          <Rect>10,10,110,30</Rect>
          <SliderThumbSize>10,0</SliderThumbSize>
          <Commands name="SliderPositionChanged"><Command kind="App" command="Volume" paramA="%bUserOperation%"/></Commands>
          <Commands name="SliderUserOperationEnd"><Command kind="App" command="Done"/></Commands>
        </Item>)"));
    auto* slider = Find<CZuItemSlider>("volume");
    EXPECT_TRUE(slider->ExistClassName(u"CItemSlider"));
    CStringArray names;
    slider->GetClassNames(&names);
    // The list runs from the base class to the most derived one, so the skin's own class is last.
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[1], u"CItemSlider");
    EXPECT_EQ(names[2], u"CZuItemSlider");
    // A thumb 10 wide on a track of 100 has 90 pixels to travel for positions 0 to 100. Taken at x
    // 5 and let go at x 50 it moves 45 pixels, which is position 50. Two position commands come
    // from the way there, and the release adds the single end command.
    scene.Drag("volume", CPoint(5, 10), CPoint(50, 10), 2);
    EXPECT_EQ(scene.log, (zutest::Log{"host:App/Volume/1", "host:App/Volume/1", "host:App/Done/"}));
    EXPECT_EQ(slider->GetPos(), 50);
}

// A vertical slider 20 wide whose low area is 35 long (position 39 of
// 0..100, a thumb 10 long), its parts transparent, over a red picture 8
// wide and 10 high: four tiles at 6..14, from 0 to 40, the last one cut by
// nothing but the slider's rectangle (the thumb draws nothing over it).
TEST_F(Slider, TheLowAreaPictureIsTiledFromTheTrackStartCentredAcross)
{
    CKDib tile;
    ASSERT_TRUE(tile.Create(8, 10, RGB(255, 0, 0)));
    // The file has to exist before the skin is loaded, since the first slider names it.
    ASSERT_TRUE(tile.SaveAsPng(CString::FromUtf8(TmpPath("tile.png"))));
    // The three sliders share these elements, so they differ only in their place and in the
    // low-area picture.
    const std::string parts = R"(<SliderMode>1</SliderMode><SliderThumbSize>0,10</SliderThumbSize>
          <Thumb><AlwaysTransparent>1</AlwaysTransparent></Thumb>
          <SliderLow><AlwaysTransparent>1</AlwaysTransparent></SliderLow>
          <SliderHigh><AlwaysTransparent>1</AlwaysTransparent></SliderHigh>)";
    ASSERT_TRUE(Load(R"(<Item name="s" classname="CZuItemSlider"><Rect>10,10,30,110</Rect>)" + parts +
                     R"(<SliderLowAreaDIB file="tile.png"/></Item>
        <Item name="missing" classname="CZuItemSlider"><Rect>40,10,60,110</Rect>)" +
                     parts + R"(<SliderLowAreaDIB file="nothing.png"/></Item>
        <Item name="plain" classname="CZuItemSlider"><Rect>70,10,90,110</Rect>)" +
                     parts + "</Item>"));
    // The thumb travels 90 pixels, and 39 * 90 / 100 is 35.1, so the low area ends at 35. That is
    // no multiple of the tile's height of 10, which is what makes the fourth tile reach past it.
    for (const char* name : {"s", "missing", "plain"})
        Find<CZuItemSlider>(name)->SetPos(39);
    ASSERT_EQ(Find<CZuItemSlider>("s")->GetLowArea(), CRect(0, 0, 20, 35));
    // The tile's colour again, as an opaque pixel with alpha in the top byte and red next to it;
    // RGB() keeps red in the lowest byte, so the two constants look different.
    const std::uint32_t red = 0xFFFF0000;
    // The slider without a picture shows what lies behind the transparent parts. If that were red
    // too, the probes below would prove nothing, hence the assertion.
    const std::uint32_t face = scene.Pixel("plain", CPoint(10, 5));
    ASSERT_NE(face, red);
    struct Probe {
        CPoint at;
        bool red;
    };
    // The probes sit on both sides of the tiles' edges. Across, (20 - 8) / 2 = 6, so the columns 6
    // to 13 are red and 5 and 14 are not; down, row 39 is the last of the fourth tile and row 40
    // is free.
    for (const Probe& p : {Probe{{6, 0}, true}, Probe{{13, 9}, true}, Probe{{10, 39}, true}, Probe{{5, 5}, false},
                           Probe{{14, 5}, false}, Probe{{10, 40}, false}}) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        EXPECT_EQ(scene.Pixel("s", p.at) == red, p.red);
    }
    EXPECT_EQ(scene.Pixel("missing", CPoint(10, 5)), face) << "a file that does not load draws nothing";
}

// A slider outside any stage, whose factory makes no thumb.
TEST(SliderOutsideAStage, ALowAreaPictureFailsAndAMissingPartIsSkipped)
{
    // Returning null here stands for a factory that declines to make the part, so the Thumb
    // element finds nothing to load into.
    struct CNoThumb : CZuItemSlider {
        CItem* NewThumb() override { return nullptr; }
    } slider;
    // The content of Thumb is passed over without an error, and the step after it shows that the
    // load went on to the next element.
    EXPECT_TRUE(LoadInto(slider, "<ItemOwn><Thumb><Rect>1,1,2,2</Rect></Thumb><SliderStep>3</SliderStep></ItemOwn>"));
    EXPECT_EQ(slider.GetMoveValue(), 3);
    // Unlike a missing part, a picture that cannot be had makes the load return false, and no
    // picture is left set.
    EXPECT_FALSE(LoadInto(slider, R"(<SliderLowAreaDIB file="tile.png"/>)"));
    EXPECT_EQ(slider.GetLowAreaDib(), nullptr);
}

// A bar outside any stage, never created: it has made none of its parts.
TEST(ScrollBarOutsideAStage, ContainersForMissingPartsAreSkipped)
{
    CZuItemScrollBar bar;
    // The first two containers belong to parts that do not exist, while ScrollStep belongs to the
    // bar itself and must still be applied.
    EXPECT_TRUE(LoadInto(bar, R"(<ItemOwn><ScrollButton kind="down"><Rect>1,1,2,2</Rect></ScrollButton>
        <Slider><SliderStep>4</SliderStep></Slider><ScrollStep button="6"/></ItemOwn>)"));
    EXPECT_EQ(bar.GetScrollButton(1), nullptr);
    // The 6 is from the bar's own ScrollStep; the 4 was meant for the absent slider and must not
    // end up in the bar.
    EXPECT_EQ(bar.GetMoveValue(), 6);
}

struct ScrollBar : ControlTest {
    // vh 0 is the vertical bar. The result is null if the view has no such bar or one of another
    // class, but the view itself must be loaded, because its pointer is used unchecked.
    CZuItemScrollBar* Bar(int vh) const
    {
        return dynamic_cast<CZuItemScrollBar*>(Find<CZuItemScrollView>("view")->GetScrollBar(vh));
    }
};

TEST_F(ScrollBar, ElementsStyleTheButtonsAndSetTheStepsAndSizes)
{
    // ScrollStep and ScrollBarLayout each pair a readable value with an unreadable one, to show
    // that the values are applied one by one. The mixed spelling of the kinds shows that their
    // case does not matter.
    ASSERT_TRUE(Load(R"(
        <Item name="view" classname="CZuItemScrollView">
          <Rect>0,0,200,100</Rect>
          <ScrollViewMapSize>100,1000</ScrollViewMapSize>
          <ScrollBar kind="vertical">
            <ScrollButton><ColorDepth>77</ColorDepth></ScrollButton>
            <ScrollButton kind="DOWN"><ColorDepth>66</ColorDepth></ScrollButton>
            <ScrollStep button="25" wheel="x"/>
            <ScrollButtonSize down="0,20"/>
            <ScrollBarLayout thumbminsize="4,x"/>
            <Slider><ColorDepth>55</ColorDepth></Slider>
          </ScrollBar>
        </Item>)"));
    CZuItemScrollBar* bar = Bar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->ExistClassName(u"CZuItemScrollBar"));
    EXPECT_EQ(bar->GetScrollButton(0)->GetColorDepthOwn(), 77) << "no kind: the up button";
    EXPECT_EQ(bar->GetScrollButton(1)->GetColorDepthOwn(), 66);
    EXPECT_EQ(bar->GetSlider()->GetColorDepthOwn(), 55);
    EXPECT_NE(dynamic_cast<CZuItemSlider*>(bar->GetSlider()), nullptr);
    EXPECT_EQ(bar->GetMoveValue(), 25);
    EXPECT_EQ(bar->GetMouseWheelMoveVal(), 3) << "unreadable: unchanged";
    const CItemScrollBar::CLayout& layout = bar->GetLayout();
    EXPECT_EQ(layout.m_sizeUp, CSize(0, 0)) << "only the down size changes";
    EXPECT_EQ(layout.m_sizeDown, CSize(0, 20));
    EXPECT_EQ(layout.m_sizeThumbMin, CSize(4, 8)) << "the number that read replaces";
    // The bar is 16 wide and 100 high, so a down button 20 long lies from 80 to 100.
    EXPECT_EQ(bar->GetScrollButton(1)->GetRect(), CRect(0, 80, 16, 100));
}

TEST_F(ScrollBar, TheDownButtonMovesByTheButtonStepAndRepeatsWhileHeld)
{
    ASSERT_TRUE(Load(R"(
        <Item name="view" classname="CZuItemScrollView">
          <Rect>0,0,200,100</Rect>
          <ScrollViewMapSize>100,1000</ScrollViewMapSize>
          <ScrollBar kind="vertical"><ScrollStep button="25"/></ScrollBar>
          <ScrollViewMap><Item name="card"><Rect>10,100,100,150</Rect></Item></ScrollViewMap>
        </Item>)"));
    scene.Click("view", CPoint(192, 92));  // the vertical bar's down button
    EXPECT_EQ(Bar(0)->GetScrollPos(), 25);
    // The card lies at y 100 in the map, and 100 - 25 = 75.
    EXPECT_EQ(scene.Find("card")->GetRectBaseScale().TopLeft(), CPoint(10, 75)) << "the map moves by the step";
    const HWND wnd = *scene.MainWnd();
    // Press and release are sent separately here to keep the button down while time passes. The
    // view starts at the window's origin, so the point is the same as for the click above.
    InjectMouse(wnd, WM_LBUTTONDOWN, 192, 92);
    // The first delay brings one repeat and the period after it another. The position goes from
    // 25, left by the click, to 50 at the press, then to 75 and 100.
    scene.Advance(CItemsPeriodicEvent::kFirstDelayMs + CItemsPeriodicEvent::kPeriodMs);
    InjectMouse(wnd, WM_LBUTTONUP, 192, 92);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(Bar(0)->GetScrollPos(), 100) << "a press and two repeats";
}

}  // namespace
