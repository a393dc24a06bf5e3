// Animated bitmaps: frames read from the pixels of a stage's items window on
// the manual clock, the painters and nine-part frames a skin makes, the
// per-thread registry and what a stage deletes when it is taken apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hook/ZuAnimeDIBs.h"
#include "hook/ZuHookChangerDrawDIB.h"
#include "item/ZuAttachModeManager.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibCharaMono.h"
#include "platform/pictra/KDibMapData.h"
#include "platform/pictra/KDibPartitionDraw.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/support/Bgra.h"
#include "tests/support/LoopThread.h"
#include "tests/support/StageScene.h"
#include "tests/support/TestTmp.h"

namespace {

using CAnimeDIB = CZuHookChangerDrawDIB::CAnimeDIB;
using zutest::Bgra;

constexpr std::uint32_t kRed = Bgra(255, 0, 0);
constexpr std::uint32_t kGreen = Bgra(0, 255, 0);
constexpr std::uint32_t kBlue = Bgra(0, 0, 255);
// The plain item's own face, where no frame is drawn.
constexpr std::uint32_t kFace = Bgra(236, 236, 236);

// One nine-part frame of one colour ("r,g,b").
std::string Fill(const std::string& color)
{
    return "<PartitionDraw><Part name=\"All\" color=\"" + color + "\"/></PartitionDraw>";
}
// Three frames, so the counter runs over 0, 1 and 2 for red, green and blue.
const std::string kRGB = Fill("255,0,0") + Fill("0,255,0") + Fill("0,0,255");

// The AnimeDIB "a" of `attributes` and `frames`, and the item "lamp"
// (10,10,50,50) that draws it.
std::string LampSkin(const std::string& attributes, const std::string& frames, const std::string& item = "")
{
    // The extra markup goes inside the item, after its own AnimeDIB reference, so a test can add
    // modes, states or a colour depth to the lamp.
    return "<Define_AnimeDIB name=\"a\" " + attributes + ">" + frames +
           "</Define_AnimeDIB>"
           "<BaseItem name=\"Main\"><Item name=\"lamp\"><Rect>10,10,50,50</Rect><AnimeDIB refer=\"a\"/>" +
           item + "</Item></BaseItem>";
}

// Counts the loop-overflow messages that reach its item.
class CLoopCounter : public CModuleStatics<CLoopCounter, CItemHookModule> {
public:
    // Sits on the lamp as a second module, since the overflow message is sent to the item that
    // draws the animation.
    explicit CLoopCounter(CItem* item) : CModuleStatics(item) {}
    void OnNotifyMessage(const CItemsMsg& msg) override
    {
        if (msg.m_nMsgID == CZuHookChangerDrawDIB::GetMsgID_LoopCountOverflow())
            ++count;
    }
    int count = 0;
};

// A stage and its scene; every test starts and ends with this thread's
// AnimeDIBs empty, so that none sees another's names.
struct AnimeDIB : zutest::StageTest {
    // The registry belongs to the thread and named entries outlive a stage, so destroying the
    // stage alone would not clear it.
    AnimeDIB() { CAnimeDIB::ReleaseAnimeDIB(); }
    ~AnimeDIB() override { CAnimeDIB::ReleaseAnimeDIB(); }

    // Loads the skin and counts the lamp's loop-overflow messages.
    bool LoadLamp(const std::string& skin)
    {
        // The counter can be made only once the skin has built the lamp. It belongs to that lamp,
        // so the pointer holds until the stage is destroyed, and each further load makes a new
        // one.
        if (!scene.Load(skin))
            return false;
        counter = CLoopCounter::CreateModule(scene.Find("lamp"));
        return counter != nullptr;
    }
    // The point is relative to the lamp, which is 40 by 40, so the default is its centre.
    std::uint32_t Lamp(CPoint at = CPoint(20, 20)) { return scene.Pixel("lamp", at); }
    CZuHookChangerDrawDIB* Changer() { return CZuHookChangerDrawDIB::GetModule(scene.Find("lamp")); }
    // A redraw of the lamp that no tick asked for.
    void Redraw()
    {
        // UpdateItem asks for the redraw, and reading a pixel makes it happen; the colour itself
        // is not needed.
        scene.Find("lamp")->UpdateItem(false);
        Lamp();
    }

    CLoopCounter* counter = nullptr;
};

// A picture file of one colour in the test's data folder.
void WritePicture(const std::string& name, std::uint32_t bgra, int size = 8)
{
    CKDib dib;
    dib.Create(size, size);
    dib.Fill(bgra);
    // A failing ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without its picture.
    ASSERT_TRUE(dib.SaveAsPng(CString::FromUtf8(zutest::TmpDir() + "/" + name)));
}

TEST_F(AnimeDIB, FramesStepOnTheClockAndTheLoopIndexDecidesWhatFollowsTheLast)
{
    struct Case {
        const char* attributes;
        std::vector<std::uint32_t> frames;  // at 0, 99, then every 100 ms
        int messages;                       // after the last step
        bool runs;                          // the timer at the end
    };
    // With three frames and loop index 1, the ticks show green, blue, green, blue, green: red is
    // seen once. An index of -1 stops on the last frame, and so does 2, the last frame's own
    // index. The first two cases wrap at 300 ms and again at 600 or 500 ms, hence two messages.
    const Case cases[] = {
        {"fps=\"10\" loopindex=\"0\"", {kRed, kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed}, 2, true},
        {"fps=\"10\" loopindex=\"1\"", {kRed, kRed, kGreen, kBlue, kGreen, kBlue, kGreen}, 2, true},
        {"fps=\"10\" loopindex=\"-1\"", {kRed, kRed, kGreen, kBlue, kBlue, kBlue}, 1, false},
        {"fps=\"10\" loopindex=\"2\"", {kRed, kRed, kGreen, kBlue, kBlue, kBlue}, 1, false},
        {"fps=\"0\"", {kRed, kRed, kRed, kRed}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(LoadLamp(LampSkin(c.attributes, kRGB)));
        EXPECT_EQ(Lamp(), c.frames[0]);
        scene.Advance(99);
        EXPECT_EQ(Lamp(), c.frames[1]) << "still the first frame at 99 ms";
        // Completes the first 100 ms, so entry 2 of the list is the frame after the first tick.
        scene.Advance(1);
        for (std::size_t i = 2; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Lamp(), c.frames[i]);
            // Guards the rule that ticks alone move the counter: if drawing moved it, the next
            // comparison would show the following frame.
            Redraw();
            EXPECT_EQ(Lamp(), c.frames[i]) << "a redraw between ticks shows the same frame";
            scene.Advance(100);
        }
        // More draws after the end must not announce it again.
        Redraw();
        Redraw();
        EXPECT_EQ(counter->count, c.messages) << "an end is announced once, a wrap every time";
        // At a rate of 0 there is still a timer object for several frames; it just does not run.
        ASSERT_NE(Changer()->GetTimer(), nullptr);
        EXPECT_EQ(Changer()->GetTimer()->IsRunning(), c.runs);
        // Takes the scene down so that the next case starts with a fresh lamp and counter at frame
        // 0.
        stage.Destroy();
    }
}

TEST_F(AnimeDIB, ThePeriodIsAThousandMillisecondsOverTheRateAndAtLeastOne)
{
    // Integer division: 1000 / 3 = 333. For 2000 the quotient is 0 and is raised to 1, while a
    // negative rate gives 0, meaning no stepping.
    const struct {
        const char* fps;
        int period;
    } cases[] = {{"3", 333}, {"10", 100}, {"2000", 1}, {"-5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        ASSERT_TRUE(LoadLamp(LampSkin(std::string("fps=\"") + c.fps + "\"", kRGB)));
        EXPECT_EQ(Lamp(), kRed);
        EXPECT_EQ(Changer()->GetTimer()->GetPeriod(), c.period);
        stage.Destroy();
    }
}

TEST_F(AnimeDIB, OneFrameDrawsWithoutATimerAndNoFrameDrawsNothing)
{
    // A single frame has nothing to step to, so no timer is made even though the default rate
    // applies.
    ASSERT_TRUE(LoadLamp(LampSkin("", Fill("255,0,0"))));
    EXPECT_EQ(Lamp(), kRed);
    EXPECT_EQ(Changer()->GetTimer(), nullptr);
    stage.Destroy();

    // A definition without frames still loads; the lamp then shows its own face.
    ASSERT_TRUE(LoadLamp(LampSkin("", "")));
    EXPECT_EQ(Lamp(), kFace);
    EXPECT_EQ(Changer()->GetTimer(), nullptr);
}

TEST_F(AnimeDIB, SwitchingToAnotherAnimeDIBCountsOnAndComesBackIntoRange)
{
    ASSERT_TRUE(LoadLamp(LampSkin("", kRGB,
                                  "<ItemMode name=\"B\"><AnimeDIB name=\"b\">" + Fill("255,255,0") + Fill("0,255,255") +
                                      "</AnimeDIB></ItemMode>")));
    // No rate is given, so this relies on the default of 100 ms a frame: two ticks bring the
    // counter to 2.
    scene.Advance(200);
    EXPECT_EQ(Lamp(), kBlue) << "the counter is at 2";
    // The counter belongs to the changer and is carried over to b, which has only frames 0 and 1.
    // Going back into range counts as an overflow, hence the one message below.
    CZuAttachModeManager::CreateModule(scene.Find("lamp"))->SetMode(u"B", -1);
    EXPECT_EQ(Lamp(), Bgra(255, 255, 0)) << "2 is past b's last frame: back to its loop index 0";
    // Lets a message still in the queue arrive before it is counted.
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(counter->count, 1);
    scene.Advance(100);
    EXPECT_EQ(Lamp(), Bgra(0, 255, 255));
}

TEST_F(AnimeDIB, TheDIBPainterKindMakesThatPainterAndAnUnknownOneAnEmptyFrame)
{
    WritePicture("red.png", kRed);
    WritePicture("white.png", Bgra(255, 255, 255));
    // A rate of 0 holds the lamp on frame 0. The painter kinds are matched without regard to case,
    // as "Chara" and "CHARAMONO" show.
    ASSERT_TRUE(
        LoadLamp(LampSkin("fps=\"0\"", "<DIB painter=\"Chara\">red.png</DIB><DIB painter=\"other\">red.png</DIB>"
                                       "<DIB painter=\"CHARAMONO\">white.png</DIB><DIB>red.png</DIB>"
                                       "<DIB painter=\"chara\">missing.png</DIB>")));
    CAnimeDIB* anime = CAnimeDIB::GetAnimeDIB(u"a");
    ASSERT_NE(anime, nullptr);
    int count = 0, fps = 0, loop = 0;
    const CKRearrangeRect* rule = nullptr;
    // Asked before any painter is fetched, so the count has to include frames whose files have not
    // been opened.
    anime->GetAnimeInfo(count, fps, loop, rule);
    EXPECT_EQ(count, 5) << "the pending frames";
    EXPECT_NE(dynamic_cast<CKDibChara*>(anime->GetPainter(0)), nullptr);
    // Tells the plain kind from the default one, which the fourth frame gets by naming no painter.
    EXPECT_EQ(dynamic_cast<CKDibCharaApi*>(anime->GetPainter(0)), nullptr);
    EXPECT_EQ(anime->GetPainter(1), nullptr) << "an unknown kind leaves its frame empty";
    EXPECT_NE(dynamic_cast<CKDibCharaMono*>(anime->GetPainter(2)), nullptr) << "the later frames keep their places";
    EXPECT_NE(dynamic_cast<CKDibCharaApi*>(anime->GetPainter(3)), nullptr) << "the default kind";
    EXPECT_EQ(anime->GetPainter(4), nullptr) << "a file that does not read";
    // An index past the last frame gives null, just as an empty frame does; the count tells the
    // two apart.
    EXPECT_EQ(anime->GetPainter(5), nullptr);
    // Frames that turned out empty still count. Dropping them would shift the later frames to
    // other indices.
    anime->GetAnimeInfo(count, fps, loop, rule);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Lamp(), kRed) << "the picture stretched over the item";
}

TEST_F(AnimeDIB, TheDefaultPainterReadsTheDataFoldersBitmapStoreFirst)
{
    const std::string folder = zutest::TmpDir() + "/";
    WritePicture("only.png", kGreen);
    CStringArray names;
    names.Add(u"only.png");
    ASSERT_TRUE(CKDibMapData::Build(CString::FromUtf8(folder + "dib.bmp_"), CString::FromUtf8(folder), names));
    // With the loose file gone, green pixels can only come from the packed store.
    std::filesystem::remove(folder + "only.png");
    ASSERT_TRUE(LoadLamp(LampSkin("", "<DIB>only.png</DIB>")));
    EXPECT_EQ(Lamp(), kGreen) << "the file is only in the store";
}

TEST_F(AnimeDIB, ADamagedBitmapStoreDrawsNothing)
{
    std::ofstream(zutest::TmpDir() + "/dib.bmp_", std::ios::binary) << "ZUDIBMAP\x01\0\0\0\xff\xff\xff\x7f"
                                                                    << "junk";
    // No loose only.png is written either. The skin loads all the same, and the lamp falls back to
    // its face.
    ASSERT_TRUE(LoadLamp(LampSkin("", "<DIB>only.png</DIB>")));
    EXPECT_EQ(Lamp(), kFace);
}

TEST_F(AnimeDIB, PartRowsSetTheirPartsAndABadRowEndsTheRowsButKeepsTheFrame)
{
    WritePicture("dot.png", kBlue, 4);
    // The division points cut off 8 pixels on each side, so (1,1) lies in the upper-left part and
    // (20,20) in the centre. Alpha 128 of red over the face gives 255 * 128/255 + 236 * 127/255 =
    // 246 for red and 118 for the others. A short colour or the misspelt "center" ends the rows,
    // so the All row after it has no effect.
    const struct {
        const char* part;
        std::uint32_t centre;  // at (20, 20)
        std::uint32_t corner;  // at (1, 1)
    } cases[] = {
        {"<Part name=\"All\" color=\"255,0,0\"/>", kRed, kRed},
        {"<Part name=\"All\" color=\"255,0,0,128\"/>", Bgra(246, 118, 118), Bgra(246, 118, 118)},
        {"<Part name=\"All\" color=\"9,9\"/><Part name=\"All\" color=\"255,0,0\"/>", kFace, kFace},
        {"<Part name=\"Center\" color=\"0,255,0\"/>", kGreen, kFace},
        {"<Part name=\"center\" color=\"0,255,0\"/><Part name=\"All\" color=\"255,0,0\"/>", kFace, kFace},
        {"<Part name=\"CenterPoint\" file=\"dot.png\" color=\"255,0,0\"/>", kBlue, kFace},
        {"<Part name=\"All\" color=\"255,0,0\"/><Part name=\"UpperLeft\" reset=\"YES\"/>", kRed, kFace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_TRUE(LoadLamp(LampSkin("", std::string("<PartitionDraw><DivisionPoints>8,8,8,8</DivisionPoints>") +
                                              c.part + "</PartitionDraw>")));
        // A bad row makes the parts empty, not the frame: the painter still exists and takes its
        // place in the count.
        ASSERT_NE(CAnimeDIB::GetAnimeDIB(u"a")->GetPainter(0), nullptr) << "the painter stays a frame";
        const std::uint32_t centre = Lamp(CPoint(20, 20));
        const std::uint32_t corner = Lamp(CPoint(1, 1));
        // Compared by channel with a tolerance of 2, which leaves room for rounding in the blend.
        EXPECT_NEAR(centre >> 16 & 0xFF, c.centre >> 16 & 0xFF, 2);
        EXPECT_NEAR(centre >> 8 & 0xFF, c.centre >> 8 & 0xFF, 2);
        EXPECT_NEAR(centre & 0xFF, c.centre & 0xFF, 2);
        // Green is enough for the corner: it is 0 for red, 236 for the face and 118 for the blend,
        // so the expected colours stay apart.
        EXPECT_NEAR(corner >> 8 & 0xFF, c.corner >> 8 & 0xFF, 2);
        stage.Destroy();
    }
}

TEST_F(AnimeDIB, ATargetRectangleOrRuleLimitsWhereTheFramesAreDrawn)
{
    // The right and bottom edges are exclusive: of 10 to 30, pixel 29 is inside and 30 outside. In
    // the third case the rule wins over the target rectangle, as (5,5) is painted. Insets of 5 in
    // a lamp of 40 leave 5 to 35.
    const struct {
        const char* attributes;
        const char* rule;
        CPoint inside, outside;
    } cases[] = {
        {"targetrect=\"10,10,30,30\"", "", CPoint(10, 10), CPoint(9, 20)},
        {"targetrect=\"10,10,30,30\"", "", CPoint(29, 29), CPoint(30, 20)},
        {"targetrect=\"10,10,30,30\"", "<AutoRearrange><AllSide>5,5,5,5</AllSide></AutoRearrange>", CPoint(5, 5),
         CPoint(4, 20)},
        {"", "<AutoRearrange><AllSide>5,5,5,5</AllSide></AutoRearrange>", CPoint(34, 34), CPoint(35, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + c.rule);
        ASSERT_TRUE(LoadLamp(LampSkin(c.attributes, Fill("255,0,0") + c.rule)));
        EXPECT_EQ(Lamp(c.inside), kRed);
        EXPECT_EQ(Lamp(c.outside), kFace);
        stage.Destroy();
    }
}

TEST_F(AnimeDIB, TheItemsColourDepthScalesTheFrame)
{
    ASSERT_TRUE(LoadLamp(LampSkin("", Fill("0,0,0"), "<ColorDepth>64</ColorDepth>")));
    // Black at half opacity over the face.
    EXPECT_NEAR(Lamp() & 0xFF, 236 / 2, 2) << std::hex << Lamp();
}

// The changer tells the items window when the frame it draws next covers
// a clip opaquely, so that neither the item's face nor what lies below it
// is drawn there: an opaque picture at the item's own size and full
// colour depth, inside the frame's rectangle; the answer follows the
// frames as they step.
TEST_F(AnimeDIB, AnOpaqueFrameAtTheItemsSizeSaysItCoversTheClip)
{
    // 40 by 40 is exactly the lamp's size, so this picture is drawn unscaled; the one of 8 by 8
    // has to be stretched.
    WritePicture("opaque.png", kRed, 40);
    WritePicture("stretched.png", kRed, 8);
    {
        CKDib dib;
        dib.Create(40, 40);
        // The top byte is the alpha, here about half, so the picture lets the face show through
        // although its size fits.
        dib.Fill(0x80FF0000u);
        ASSERT_TRUE(dib.SaveAsPng(CString::FromUtf8(zutest::TmpDir() + "/translucent.png")));
    }
    // The lamp's rectangle and the clips share the parent's coordinates. "across" reaches to 60,
    // beyond the lamp's edge at 50.
    const CRect rect(10, 10, 50, 50), inside(15, 15, 30, 30), across(40, 40, 60, 60);
    // Each frame fails or meets one condition: opaque and fitting, translucent, then stretched.
    // The last tick used is at 200 ms, so the end is not passed.
    ASSERT_TRUE(LoadLamp(
        LampSkin("loopindex=\"-1\"", "<DIB>opaque.png</DIB><DIB>translucent.png</DIB><DIB>stretched.png</DIB>")));
    EXPECT_EQ(Lamp(), kRed);
    EXPECT_TRUE(Changer()->PaintsOpaquely(rect, inside));
    EXPECT_FALSE(Changer()->PaintsOpaquely(rect, across)) << "a clip reaching outside the frame";
    EXPECT_FALSE(Changer()->PaintsOpaquely(rect, CRect())) << "an empty clip";
    scene.Advance(100);
    // Draws the new frame before asking; the colour is a blend and not checked here.
    Lamp();
    EXPECT_FALSE(Changer()->PaintsOpaquely(rect, inside)) << "a translucent frame";
    scene.Advance(100);
    EXPECT_EQ(Lamp(), kRed);
    // The pixel is fully red here too, so the answer cannot be judged by what is seen: a stretched
    // picture is not taken as covering.
    EXPECT_FALSE(Changer()->PaintsOpaquely(rect, inside)) << "a picture stretched to the item's size";
    stage.Destroy();

    ASSERT_TRUE(LoadLamp(LampSkin("", "<DIB>opaque.png</DIB>", "<ColorDepth>127</ColorDepth>")));
    Lamp();
    EXPECT_FALSE(Changer()->PaintsOpaquely(rect, inside)) << "below full colour depth";
    stage.Destroy();

    WritePicture("small.png", kRed, 20);
    // The target rectangle is relative to the lamp at (10,10), so the frame lies at (10,10,30,30)
    // in the parent. The second clip ends at 35, past the frame but still within the lamp.
    ASSERT_TRUE(LoadLamp(LampSkin("targetrect=\"0,0,20,20\"", "<DIB>small.png</DIB>")));
    Lamp();
    EXPECT_TRUE(Changer()->PaintsOpaquely(rect, CRect(10, 10, 30, 30))) << "the placed frame at its own size";
    EXPECT_FALSE(Changer()->PaintsOpaquely(rect, CRect(25, 25, 35, 35))) << "a clip reaching past the placed frame";
}

TEST_F(AnimeDIB, ADefinitionReplacesOneOfItsNameAndReferToAnotherThreadsNameDrawsNothing)
{
    // Both definitions use the name "a" in one skin. The later one replaces the earlier, so the
    // registry holds one entry and not two.
    ASSERT_TRUE(LoadLamp("<Define_AnimeDIB name=\"a\">" + Fill("0,255,0") + "</Define_AnimeDIB>" +
                         LampSkin("", Fill("255,0,0"))));
    EXPECT_EQ(Lamp(), kRed) << "the second definition of \"a\"";
    EXPECT_EQ(CAnimeDIB::GetAnimeDIBMap()->GetCount(), 1);
    stage.Destroy();

    zutest::CLoopThread other;
    // The name exists in the process, but only in the registry of the other thread. An unknown
    // name does not make the skin fail to load; the lamp shows its face.
    other.Run([] { CAnimeDIB::CreateAnimeDIB(u"far")->AddPainters({}); });
    ASSERT_TRUE(LoadLamp("<BaseItem name=\"Main\"><Item name=\"lamp\"><Rect>10,10,50,50</Rect>"
                         "<AnimeDIB refer=\"far\"/></Item></BaseItem>"));
    EXPECT_EQ(CAnimeDIB::GetAnimeDIB(u"far"), nullptr);
    EXPECT_EQ(Lamp(), kFace);
    // Has to run on the other thread, as a release touches only the registry of the thread that
    // calls it.
    other.Run([] { CAnimeDIB::ReleaseAnimeDIB(); });
}

TEST_F(AnimeDIB, ReleasingEmptiesOnlyTheCallingThreadsAnimeDIBs)
{
    CAnimeDIB::CreateAnimeDIB(u"here");
    CAnimeDIB::CreateAnimeDIB(CString());
    EXPECT_EQ(CAnimeDIB::GetAnimeDIBMap()->GetCount(), 2) << "an empty name gets a unique one";
    zutest::CLoopThread other;
    bool kept = false;
    other.Run([] { CAnimeDIB::CreateAnimeDIB(u"there"); });
    CAnimeDIB::ReleaseAnimeDIB();
    EXPECT_EQ(CAnimeDIB::GetAnimeDIBMap()->GetCount(), 0);
    // Both the check and the clean-up must happen on the thread that owns the entry. The flag is
    // read here after Run has returned.
    other.Run([&] {
        kept = CAnimeDIB::GetAnimeDIB(u"there") != nullptr;
        CAnimeDIB::ReleaseAnimeDIB();
    });
    EXPECT_TRUE(kept);
}

TEST_F(AnimeDIB, AHostMadeAnimeDIBPlaysLikeASkinOne)
{
    ASSERT_TRUE(LoadLamp("<BaseItem name=\"Main\"><Item name=\"lamp\"><Rect>10,10,50,50</Rect></Item></BaseItem>"));
    CAnimeDIB* anime = CAnimeDIB::CreateAnimeDIB(u"host");
    std::vector<std::unique_ptr<CKDibPainter>> painters;
    // These values carry red in the lowest byte, so the first is red and the second green, unlike
    // the pixel constants above.
    for (DWORD rgba : {0xFF0000FFu, 0xFF00FF00u}) {
        auto frame = std::make_unique<CKDibPartitionDraw>();
        frame->Create(u"f");
        for (int part = 0; part < CKDibPartitionDraw::PART_COUNT; ++part)
            frame->SetPart(static_cast<CKDibPartitionDraw::EPART>(part), rgba);
        painters.push_back(std::move(frame));
    }
    // The painters are moved in, so the AnimeDIB owns them from here and the local list is spent.
    anime->AddPainters(std::move(painters));
    // 1000 / 5 gives 200 ms a frame, which is why the clock advances in steps of 200 below. The
    // second step wraps from frame 1 to 0 and sends the one message.
    anime->SetFPS(5);
    CZuHookChangerDrawDIB::CreateModule(scene.Find("lamp"))->SetRefer(u"", u"Normal", u"host");
    EXPECT_EQ(Lamp(), kRed);
    scene.Advance(200);
    EXPECT_EQ(Lamp(), kGreen);
    scene.Advance(200);
    EXPECT_EQ(Lamp(), kRed);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(counter->count, 1);
}

TEST_F(AnimeDIB, FilesOpenAtTheFirstUseUnlessTheStageKeepsACompiledCopy)
{
    const std::string skin = "<Define_AnimeDIB name=\"late\"><DIB>late.png</DIB></Define_AnimeDIB>"
                             "<BaseItem name=\"Main\"/>";
    // Looks the name up on every call, since the second load defines it anew and a kept pointer
    // would refer to the old object.
    const auto late = [] { return dynamic_cast<CAnimeDIB::CAnimeDIBs*>(CAnimeDIB::GetAnimeDIB(u"late")); };
    ASSERT_TRUE(scene.Load(skin));
    ASSERT_NE(late(), nullptr);
    EXPECT_TRUE(late()->HasPendingSources());
    // The file appears after the skin was loaded and before the first painter is asked for, so
    // finding it proves that opening was put off.
    WritePicture("late.png", kRed);
    EXPECT_NE(late()->GetPainter(0), nullptr) << "read at the first use";
    stage.Destroy();
    std::filesystem::remove(zutest::TmpDir() + "/late.png");

    // Here the stage keeps a compiled copy, so the file is read while the skin is defined. It is
    // missing then, and the frame stays empty even though the file is written before the painter
    // is asked for.
    ASSERT_TRUE(scene.Load(skin, true));
    EXPECT_FALSE(late()->HasPendingSources());
    WritePicture("late.png", kRed);
    EXPECT_EQ(late()->GetPainter(0), nullptr) << "read at definition, when it was missing";
}

TEST_F(AnimeDIB, ADefinitionOutlivesTheStageThatReadIt)
{
    WritePicture("red.png", kRed);
    // Neither frame has been used when the stage goes, so both have to hold what they need without
    // its nodes. The second stage then draws red.png first and the green frame 100 ms later.
    ASSERT_TRUE(scene.Load("<Define_AnimeDIB name=\"kept\"><DIB>red.png</DIB><PartitionDraw>"
                           "<Part name=\"All\" color=\"0,255,0\"/></PartitionDraw></Define_AnimeDIB>"
                           "<BaseItem name=\"Main\"/>"));
    stage.Destroy();  // its node tree goes; nothing was drawn
    ASSERT_TRUE(LoadLamp("<BaseItem name=\"Main\"><Item name=\"lamp\"><Rect>10,10,50,50</Rect>"
                         "<AnimeDIB refer=\"kept\"/></Item></BaseItem>"));
    EXPECT_EQ(Lamp(), kRed);
    scene.Advance(100);
    EXPECT_EQ(Lamp(), kGreen);
}

TEST_F(AnimeDIB, AStageDeletesTheUnnamedAnimeDIBsItDefinedAndKeepsTheNamedOnes)
{
    // Four entries: one definition without a name, one with an empty name, "a", and the nameless
    // one inside the Hot state. An empty name is treated like none.
    const std::string skin =
        "<Define_AnimeDIB>" + Fill("255,0,0") + "</Define_AnimeDIB>" + "<Define_AnimeDIB name=\"\">" + Fill("255,0,0") +
        "</Define_AnimeDIB>" +
        LampSkin("", Fill("0,255,0"), "<State name=\"Hot\"><AnimeDIB>" + Fill("0,0,255") + "</AnimeDIB></State>");
    // Repeated so that entries left behind would add up and show in the count; "a" is replaced by
    // its new definition in each round.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(LoadLamp(skin));
        EXPECT_EQ(CAnimeDIB::GetAnimeDIBMap()->GetCount(), 4);
        stage.Destroy();
        EXPECT_EQ(CAnimeDIB::GetAnimeDIBMap()->GetCount(), 1) << "only \"a\" stays";
        EXPECT_NE(CAnimeDIB::GetAnimeDIB(u"a"), nullptr);
    }
}

TEST_F(AnimeDIB, ModesAndStatesDrawTheirOwnAnimeDIBsFromTheXmlAndFromTheCompiledCopy)
{
    WritePicture("hot.png", kBlue);
    const std::string skin =
        "<Define_AnimeDIB name=\"pressed\">" + Fill("255,255,0") + "</Define_AnimeDIB>" +
        LampSkin("", Fill("255,0,0"),
                 "<State name=\"Hot\"><AnimeDIB><DIB>hot.png</DIB></AnimeDIB></State>"
                 "<ItemMode name=\"On\"><AnimeDIB name=\"on\">" +
                     Fill("0,255,0") + "</AnimeDIB><State name=\"Hot\" referanimedib=\"pressed\"/></ItemMode>");
    ASSERT_TRUE(scene.Load(skin, true)) << zutest::U8(stage.GetCreateError().ToString());
    // The same checks run on the scene built from the XML and on the one built from the compiled
    // copy, so both must give the same pictures.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "from the XML" : "from the compiled copy");
        // Puts the pointer over the lamp, which brings on the Hot state; (60,60) lies outside it
        // and ends that state.
        scene.Move("lamp", CPoint(20, 20));
        EXPECT_EQ(Lamp(), kBlue) << "the Hot state's own";
        scene.Move("lamp", CPoint(60, 60));
        EXPECT_EQ(Lamp(), kRed);
        // From here the mode's records come first: plain green from its own AnimeDIB, and in the
        // Hot state the separately defined "pressed".
        CZuAttachModeManager::CreateModule(scene.Find("lamp"))->SetMode(u"On", -1);
        EXPECT_EQ(Lamp(), kGreen) << "the mode's own";
        scene.Move("lamp", CPoint(20, 20));
        EXPECT_EQ(Lamp(), Bgra(255, 255, 0)) << "referanimedib in the mode's Hot state";
        scene.Move("lamp", CPoint(60, 60));
        if (pass == 0) {
            // Rebuilds the scene, so the lamp is back in its default mode and the second pass can
            // start from the beginning.
            ASSERT_TRUE(scene.Reload()) << zutest::U8(stage.GetCompiledCopyError().ToString());
        }
    }
}

TEST_F(AnimeDIB, AReferWithChildrenStillCompilesThemSoTheSkinKeepsItsCopy)
{
    // The element has both a refer and a frame of its own. The refer decides what is drawn and the
    // child makes no registry entry, but it must still compile, or the reload from the copy would
    // fail.
    ASSERT_TRUE(scene.Load("<Define_AnimeDIB name=\"a\">" + Fill("255,0,0") +
                               "</Define_AnimeDIB>"
                               "<BaseItem name=\"Main\"><Item name=\"lamp\"><Rect>10,10,50,50</Rect>"
                               "<AnimeDIB refer=\"a\">" +
                               Fill("0,255,0") + "</AnimeDIB></Item></BaseItem>",
                           true));
    EXPECT_EQ(Lamp(), kRed) << "the refer, not the children";
    EXPECT_EQ(CAnimeDIB::GetAnimeDIBMap()->GetCount(), 1);
    ASSERT_TRUE(scene.Reload()) << zutest::U8(stage.GetCompiledCopyError().ToString());
    EXPECT_EQ(Lamp(), kRed);
}

}  // namespace

// A host-made AnimeDIB of one frame of one colour ("rgba", r lowest).
void DefineHostColour(const CString& name, DWORD rgba)
{
    // The painter fills its parts one by one, since SetPart takes a single part. Calling this
    // again with the same name replaces the earlier AnimeDIB.
    auto frame = std::make_unique<CKDibPartitionDraw>();
    frame->Create(u"f");
    for (int part = 0; part < CKDibPartitionDraw::PART_COUNT; ++part)
        frame->SetPart(static_cast<CKDibPartitionDraw::EPART>(part), rgba);
    // Filled by moving, as a list of unique pointers cannot be built from a braced initializer,
    // which copies.
    std::vector<std::unique_ptr<CKDibPainter>> painters;
    painters.push_back(std::move(frame));
    CAnimeDIB::CreateAnimeDIB(name)->AddPainters(std::move(painters));
}

TEST_F(AnimeDIB, EveryDrawSeesTheAnimeDIBTheNameHasNow)
{
    ASSERT_TRUE(LoadLamp("<BaseItem name=\"Main\"><Item name=\"lamp\"><Rect>10,10,50,50</Rect></Item></BaseItem>"));
    // The reference is set while the name has no definition. It is kept as a name, so a definition
    // made later is found.
    CZuHookChangerDrawDIB::CreateModule(scene.Find("lamp"))->SetRefer(u"", u"Normal", u"host");
    // Each step changes the map after the lamp was drawn at least once,
    // then redraws it.
    const struct {
        // The steps build on each other and their order matters. A changer that held on to the
        // object it found would draw stale frames after "redefined" and use a deleted one after
        // "deleted"; one that remembered a miss would stay on the face in the second step. Changes
        // to "other" must not disturb "host".
        const char* step;
        std::function<void()> change;
        std::uint32_t expected;
    } kSteps[] = {
        {"not defined yet", [] {}, kFace},
        {"defined after a draw found nothing", [] { DefineHostColour(u"host", 0xFF0000FFu); }, kRed},
        {"redefined", [] { DefineHostColour(u"host", 0xFF00FF00u); }, kGreen},
        {"deleted", [] { EXPECT_TRUE(CAnimeDIB::DeleteAnimeDIB(u"host")); }, kFace},
        {"defined again", [] { DefineHostColour(u"host", 0xFFFF0000u); }, kBlue},
        {"another name defined", [] { DefineHostColour(u"other", 0xFF00FF00u); }, kBlue},
        {"another name deleted", [] { EXPECT_TRUE(CAnimeDIB::DeleteAnimeDIB(u"other")); }, kBlue},
        {"all released", [] { CAnimeDIB::ReleaseAnimeDIB(); }, kFace},
    };
    for (const auto& s : kSteps) {
        s.change();
        // Forces a draw, so that the pixel shows what the name finds now and not what was painted
        // before the change.
        Redraw();
        EXPECT_EQ(Lamp(), s.expected) << s.step << std::hex << " 0x" << Lamp();
    }
}
