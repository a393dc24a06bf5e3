// The progress bar and ring: the elements (with their bounds on bar
// numbers and their fallbacks), bar children placed in the frame and
// filled, the ring's sectors clockwise from twelve o'clock, its outline,
// and positions redrawn at most once per refresh interval.
#include <gtest/gtest.h>

#include <string>

#include "control/ZuItemProgressBar.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/Bgra.h"

using zutest::Bgra;

namespace {

constexpr std::uint32_t kGreen = Bgra(0, 255, 0);
// Has to match the BarBackColor 0,0,0 that the frame test loads.
constexpr std::uint32_t kBack = Bgra(0, 0, 0);

struct ProgressBar : zutest::StageTest {
    // A bar "p" at (10, 10) of `size` with the elements of `body`.
    CZuItemProgressBar* Load(const std::string& body, const char* classname = "CZuItemProgressBar",
                             CSize size = CSize(100, 20))
    {
        // A Rect holds left, top, right, bottom, so the size is added to the origin: 100 x 20
        // becomes "10,10,110,30".
        const std::string rect = "10,10," + std::to_string(10 + size.cx) + "," + std::to_string(10 + size.cy);
        // A failed load is only recorded here, since this function returns a value; callers check
        // the returned pointer before using it.
        EXPECT_TRUE(scene.Load(R"(<BaseItem name="Main"><Item name="p" classname=")" + std::string(classname) +
                               R"("><Rect>)" + rect + "</Rect>" + body + "</Item></BaseItem>"));
        return scene.Find<CZuItemProgressBar>("p");
    }
    // Draws until no pass asks for another (children are placed in one
    // pass and drawn in the next).
    std::uint32_t At(int x, int y)
    {
        scene.Pixel("p", CPoint(x, y));
        return scene.Pixel("p", CPoint(x, y));
    }
};

TEST_F(ProgressBar, BarSettingsMakeTheBarsBeforeThemAndReadTheirFallbacks)
{
    // One BarSetting per row; without a number it means bar 0. A colour of two numbers leaves
    // white. Depth is a factor of 128: 0.25 gives 32, and 1.5 is held at 128. A negative interval
    // becomes 0, an unreadable one 1000. Bar numbers -1 and 100 make no bar at all.
    struct Case {
        const char* attributes;
        int bars;  // after the element
        COLORREF color;
        int depth;
        int interval;
    } const cases[] = {
        {R"(no="3")", 4, 0xFFFFFF, 128, 1000},
        {R"(color="1,2,3" colordepth="1.5" refreshinterval="-5")", 1, RGB(1, 2, 3), 128, 0},
        {R"(color="1,2" colordepth="0.25" refreshinterval="20")", 1, 0xFFFFFF, 32, 20},
        {R"(colordepth="x" refreshinterval="y")", 1, 0xFFFFFF, 128, 1000},
        {R"(no="-1" color="1,2,3")", 0, 0, 0, 0},
        {R"(no="100" color="1,2,3")", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Picks the bar to read back. For the two refused numbers this is bar 0, which does not
        // exist there, so the getters are expected to give 0 throughout.
        const int no = std::string(c.attributes).find("no=\"3\"") != std::string::npos ? 3 : 0;
        // A new stage per row keeps the bars of one row out of the next. The scene refers to the
        // stage, so it is declared after it and destroyed before it.
        CZuStage own;
        zutest::CStageScene ownScene{own};
        ASSERT_TRUE(ownScene.Load(R"(<BaseItem name="Main"><Item name="p" classname="CZuItemProgressBar">)" +
                                  std::string("<BarSetting ") + c.attributes + "/></Item></BaseItem>"));
        const auto* bar = ownScene.Find<CZuItemProgressBar>("p");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetBarNum(), c.bars);
        EXPECT_EQ(bar->GetBarColor(no), c.color);
        EXPECT_EQ(bar->GetBarColorDepth(no), c.depth);
        EXPECT_EQ(bar->GetRefreshInterval(no), c.interval);
    }
}

TEST_F(ProgressBar, ValueElementsKeepTheirBoundsAndIgnoreWhatDoesNotRead)
{
    // The huge count must be cut to kMaxBars before any bars are made. In FrameSize the unreadable
    // second number counts as 0, while Range and BarBackColor are dropped as a whole when numbers
    // are lacking.
    CZuItemProgressBar* bar = Load("<BarCount>2000000000</BarCount><Range>5</Range><FrameSize>4,x</FrameSize>"
                                   "<BarBackColor>1,2,3</BarBackColor><BarBackColor>9,9</BarBackColor>"
                                   "<BarBackColorVisible>x</BarBackColorVisible>");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetBarNum(), CZuItemProgressBar::kMaxBars);
    // Starting at -1 shows that GetRange really writes both values.
    int min = -1;
    int max = -1;
    bar->GetRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100) << "one number is no range";
    EXPECT_EQ(bar->GetFrameSize(), CSize(4, 0));
    EXPECT_EQ(bar->GetBarBackColor(), RGB(1, 2, 3)) << "two numbers leave the colour";
    EXPECT_TRUE(bar->IsBackVisible());
}

TEST_F(ProgressBar, BarChildrenFillTheirShareInsideTheFrame)
{
    CZuItemProgressBar* bar = Load("<Range>0,10</Range><FrameSize>2,3</FrameSize><BarBackColor>0,0,0</BarBackColor>"
                                   R"(<BarSetting no="0" color="0,255,0" refreshinterval="0"/>)"
                                   R"(<BarSetting no="1" color="255,0,0" refreshinterval="0"/>)");
    ASSERT_NE(bar, nullptr);
    bar->SetBarPosition(5, true, 0);
    bar->SetBarPosition(10, true, 1);
    // Drawn for its side effect: the bar children get their places during drawing, so their
    // rectangles are read only after this.
    At(0, 0);
    ASSERT_NE(bar->GetBarItem(0), nullptr);
    // The frame of 2 and 3 leaves x 2 to 98 and y 3 to 17 of the 100 x 20 bar. Position 5 of 10
    // fills half of those 96 pixels, so the right edge is 2 + 48 = 50.
    EXPECT_EQ(bar->GetBarItem(0)->GetRect(), CRect(2, 3, 50, 17));
    EXPECT_EQ(bar->GetBarItem(1)->GetRect(), CRect(2, 3, 98, 17)) << "the full bar kept from the right edge";
    EXPECT_EQ(At(1, 10), kBack);
    EXPECT_EQ(At(10, 10), kGreen) << "the shorter bar lies over the longer";
    // x = 60 is past the first bar's end at 50, so the second bar shows; at x = 10 both are
    // present.
    EXPECT_EQ(At(60, 10), Bgra(255, 0, 0));
    EXPECT_EQ(At(60, 2), kBack);
    bar->SetBarPosition(50, true, 0);
    EXPECT_EQ(bar->GetBarPosition(0), 10) << "held inside the range";
}

TEST_F(ProgressBar, TheRingFillsItsSectorsClockwiseFromTwelve)
{
    // R = 30, outer 29.5, inner 10, centred at (50, 30).
    CZuItemProgressBar* ring = Load(R"(<BarBackColorVisible>0</BarBackColorVisible>)"
                                    R"(<BarSetting no="0" color="0,255,0" refreshinterval="0"/>)"
                                    R"(<BarSetting no="1" color="255,0,0" refreshinterval="0"/>)",
                                    "CZuItemProgressCircle", CSize(100, 60));
    ASSERT_NE(ring, nullptr);
    // The centre lies in the ring's hole and the background is switched off, so this is the colour
    // of whatever shows where no bar is drawn.
    const std::uint32_t face = At(50, 30);
    struct Probe {
        // Left and right are 20 pixels from the centre, between the radii 10 and 29.5. Top and
        // bottom stand 2 pixels to either side of the vertical axis, so that a half-filled ring
        // clearly includes the one and excludes the other. The last point is 47 pixels out.
        int x, y;
    } const right{70, 30}, left{30, 30}, top{52, 5}, bottom{48, 55}, centre{50, 30}, outside{3, 30};
    const auto colours = [&](std::initializer_list<Probe> probes) {
        std::vector<std::uint32_t> out;
        for (const Probe& p : probes)
            out.push_back(At(p.x, p.y));
        return out;
    };
    EXPECT_EQ(colours({right, left}), (std::vector<std::uint32_t>{face, face})) << "both bars at the start";
    ring->SetBarPosition(50, true, 0);
    EXPECT_EQ(colours({right, left, top, bottom}), (std::vector<std::uint32_t>{kGreen, face, kGreen, face}))
        << "half: the right half";
    ring->SetBarPosition(100, true, 0);
    EXPECT_EQ(colours({right, left, centre, outside}), (std::vector<std::uint32_t>{kGreen, kGreen, face, face}));
    // 30 and 60: the first bar ends at about four o'clock, the second
    // runs on to about seven.
    ring->SetBarPosition(30, true, 0);
    // The second bar's sector starts where the first one ends, so its position has to be the
    // larger to show.
    ring->SetBarPosition(60, true, 1);
    // At 3.6 degrees per step the bars end at 108 and 216 degrees. The points lie at about 63,
    // 127, 194 and 284 degrees clockwise from twelve: first bar, second bar twice, then nothing.
    EXPECT_EQ(colours({{70, 20}, {70, 45}, {45, 50}, {30, 25}}),
              (std::vector<std::uint32_t>{kGreen, Bgra(255, 0, 0), Bgra(255, 0, 0), face}));
    // With both ends at 7 the span is 0, so a share of it cannot be worked out by division.
    ring->SetRange(7, 7);
    EXPECT_EQ(colours({right, left}), (std::vector<std::uint32_t>{face, face})) << "an empty range draws no bar";
}

TEST_F(ProgressBar, TheRingsOutlineIsDrawnInTheBackColour)
{
    // The background stays visible here, unlike in the sector test, because the outline depends on
    // it.
    CZuItemProgressBar* ring = Load(R"(<BarBackColor>0,0,255</BarBackColor>)"
                                    R"(<BarSetting no="0" color="0,255,0" refreshinterval="0"/>)",
                                    "CZuItemProgressCircle", CSize(60, 60));
    ASSERT_NE(ring, nullptr);
    ring->SetBarPosition(100, true, 0);
    // R = 30, outer 29.5, inner 10: (30, 19) touches the hole, (30, 1)
    // lies next to (30, 0), which is inside R.
    EXPECT_EQ(At(30, 19), Bgra(0, 0, 255)) << "next to the inner hole";
    // 25 pixels above the centre, clear of both edges, so the bar's own colour shows and not the
    // outline.
    EXPECT_EQ(At(30, 5), kGreen);
    EXPECT_EQ(At(30, 1), kGreen);
    EXPECT_EQ(At(44, 4), Bgra(0, 0, 255)) << "a step of more than half a pixel out of R";
}

TEST_F(ProgressBar, APositionRedrawsAtMostOncePerRefreshInterval)
{
    CZuItemProgressBar* ring = Load(R"(<BarBackColorVisible>0</BarBackColorVisible>)"
                                    R"(<BarSetting no="0" color="0,255,0" refreshinterval="1000"/>)",
                                    "CZuItemProgressCircle", CSize(60, 60));
    ASSERT_NE(ring, nullptr);
    // Read before any position is set. Both points used below are 15 pixels from the centre, one
    // in the right half and one in the left.
    const std::uint32_t face = At(45, 30);
    ring->SetBarPosition(50, true, 0);
    EXPECT_EQ(At(45, 30), kGreen) << "the first change draws at once";
    // Falls within 1000 ms of the first change, so the ring must go on showing 50; reading pixels
    // does not bring the new position forward.
    ring->SetBarPosition(100, true, 0);
    EXPECT_EQ(At(15, 30), face) << "within the interval";
    // Stops 1 ms short, so the next step tests the exact limit: the held-back position appears at
    // 1000 ms without another SetBarPosition.
    scene.Advance(999);
    EXPECT_EQ(At(15, 30), face);
    scene.Advance(1);
    EXPECT_EQ(At(15, 30), kGreen) << "when the interval is over";
}

}  // namespace
