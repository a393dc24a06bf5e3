// The text draw hook's scrolling over the manual clock: waits, passes,
// loops, clicks and text changes as a table of steps; the strip on the
// screen and its rebuilding; the width cap; and the hook made and loaded
// from a skin.
#include <gtest/gtest.h>

#include <vector>

#include "stage/ZuGlobals.h"
#include "tests/hook/TextDrawTestSupport.h"
#include "tests/stage/StageTestSupport.h"

using namespace textdrawtest;

namespace {

// The tests rely on this line being wider than the draw rectangle and on kShort fitting into it.
// The table test asserts both against the real font before it runs any step.
const CString kLong = u"The quick brown fox jumps over the lazy dog";
const CString kShort = u"Fits";

enum class Act { None, Play, Click, NewText, Grow, Stop };
enum class State { None, Waiting, Running };

// Scroll mode covers the waits as well as the passes, while IsScrolling is true in a pass alone.
// Scroll mode without scrolling is therefore a wait.
State StateOf(const CZuHookTextDraw& hook)
{
    if (!hook.IsScrollMode())
        return State::None;
    return hook.IsScrolling() ? State::Running : State::Waiting;
}

// Words instead of enum values, so that a failed step prints which state was met and which was
// expected.
const char* Name(State s)
{
    return s == State::None ? "none" : (s == State::Waiting ? "waiting" : "running");
}

// Advance the clock by `passes` passes and `ms`, then act, then expect.
struct Step {
    int passes;
    // Added to the passes and may be negative: {1, -1} stops one millisecond before the end of a
    // pass, and a following {0, 1} steps exactly onto it.
    int ms;
    Act act;
    int arg;  // Play's delay
    State expect;
};

TEST(TextDrawScroll, WaitsPassesLoopsClicksAndTextChanges)
{
    struct Case {
        const char* name;
        // A negative loop gives one pass and then ends. From 0 up the passes repeat, with a wait
        // of that many milliseconds between them but never under 200: loop 0 waits 200, loop 300
        // waits 300.
        int loop;
        // Lets a click start the scrolling from rest. Rows with it off still expect a click to act
        // once scrolling is under way: in a pass, loop 0 ends and loop 300 goes back to waiting.
        bool clickScroll;
        // Picks kShort instead of kLong. A fitting line may play with a loop of 0 or more, but it
        // never gets to a pass: when its wait is over it waits again.
        bool fits;
        // Times add up from step to step. In the row with a click in a pass, 250 ms is the 200 ms
        // wait plus 50 ms of the pass. The click starts a wait of 300 ms, so 299 ms later it still
        // waits and one more millisecond starts the next pass.
        std::vector<Step> steps;
    } cases[] = {
        {"a fitting line with a negative loop cannot play", -1, false, true, {{0, 0, Act::Play, 0, State::None}}},
        {"a fitting line plays with a loop of 0 or more",
         0,
         false,
         true,
         {{0, 0, Act::Play, 0, State::Waiting}, {0, 200, Act::None, 0, State::Waiting}}},
        {"play waits 200 ms at least",
         -1,
         false,
         false,
         {{0, 0, Act::Play, -1, State::Waiting},
          {0, 199, Act::None, 0, State::Waiting},
          {0, 1, Act::None, 0, State::Running}}},
        {"a longer delay is kept",
         -1,
         false,
         false,
         {{0, 0, Act::Play, 500, State::Waiting},
          {0, 499, Act::None, 0, State::Waiting},
          {0, 1, Act::None, 0, State::Running}}},
        {"one pass, then a negative loop ends",
         -1,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting},
          {0, 200, Act::None, 0, State::Running},
          {1, -1, Act::None, 0, State::Running},
          {0, 1, Act::None, 0, State::None}}},
        {"loop 0 waits 200 ms between passes and a click ends it",
         0,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting},
          {0, 200, Act::None, 0, State::Running},
          {1, 0, Act::None, 0, State::Waiting},
          {0, 199, Act::None, 0, State::Waiting},
          {0, 1, Act::None, 0, State::Running},
          {0, 30, Act::Click, 0, State::None}}},
        {"loop 300: a click in a pass restarts after the loop time",
         300,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting},
          {0, 250, Act::Click, 0, State::Waiting},
          {0, 299, Act::None, 0, State::Waiting},
          {0, 1, Act::None, 0, State::Running},
          {1, 300, Act::None, 0, State::Running}}},
        {"loop 300: a click in a wait restarts after 200 ms",
         300,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting},
          {0, 100, Act::Click, 0, State::Waiting},
          {0, 199, Act::None, 0, State::Waiting},
          {0, 1, Act::None, 0, State::Running}}},
        {"a new text with loop 0 starts again",
         0,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting},
          {0, 250, Act::NewText, 0, State::Waiting},
          {0, 199, Act::None, 0, State::Waiting},
          {0, 1, Act::None, 0, State::Running}}},
        {"a new text with a negative loop ends",
         -1,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting}, {0, 250, Act::NewText, 0, State::None}}},
        {"a click starts a pass only with click scroll",
         -1,
         false,
         false,
         {{0, 0, Act::Click, 0, State::None}, {0, 500, Act::None, 0, State::None}}},
        {"click scroll",
         -1,
         true,
         false,
         {{0, 0, Act::Click, 0, State::Waiting}, {0, 200, Act::None, 0, State::Running}}},
        {"a line that came to fit during the wait ends with a negative loop",
         -1,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting},
          {0, 100, Act::Grow, 0, State::Waiting},
          {0, 100, Act::None, 0, State::None}}},
        {"or waits again with a loop",
         400,
         false,
         false,
         {{0, 0, Act::Play, 0, State::Waiting},
          {0, 100, Act::Grow, 0, State::Waiting},
          {0, 100, Act::None, 0, State::Waiting},
          {0, 399, Act::None, 0, State::Waiting},
          {0, 1, Act::None, 0, State::Waiting}}},
        {"stop", 0, false, false, {{0, 0, Act::Play, 0, State::Waiting}, {0, 250, Act::Stop, 0, State::None}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so no wait, pass or changed rectangle carries over into the
        // next one.
        CTextScene scene;
        scene.SetText(c.fits ? kShort : kLong);
        CZuHookTextDraw::CScrollSetting setting;
        setting.m_nLoop = c.loop;
        setting.m_bClickScroll = c.clickScroll;
        scene.hook->SetScrollSetting(setting);
        // The strip is as wide as the text; a pass takes one tick more.
        const int pass = (scene.TextWidth(kLong) + 1) * setting.m_nSpeed;
        // Were either of these untrue for the font in use, the fits flag would be wrong and the
        // expected states would mean nothing, so the test stops here.
        ASSERT_GT(scene.TextWidth(kLong), scene.DrawRect().Width());
        ASSERT_LE(scene.TextWidth(kShort), scene.DrawRect().Width());
        int step = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++step));
            CThreadLoop::AdvanceTime(s.passes * pass + s.ms);
            switch (s.act) {
            case Act::None: break;
            // ScrollPlay reports whether it started, so its result must agree with the state
            // expected after the step: false exactly where the row expects none.
            case Act::Play: EXPECT_EQ(scene.hook->ScrollPlay(s.arg), s.expect != State::None); break;
            // Sent through the window rather than to the hook, so the point has to lie inside the
            // item for the click to arrive.
            case Act::Click: InjectClick(scene.hosted.wnd, 60, 20); break;
            // The added character makes the line wider than the one the pass length was computed
            // for. A row must not count in passes after this step, only in milliseconds.
            case Act::NewText: scene.SetText(kLong + u"!"); break;
            // Widens the item to 400 pixels, enough for the long line to fit. The running wait is
            // not cut short: the hook finds out when the wait ends.
            case Act::Grow: scene.item.SetRect(0, 10, 400, 40); break;
            case Act::Stop: scene.hook->ScrollStop(); break;
            }
            // Whatever the action posted must be handled before the state is read.
            CThreadLoop::RunUntilIdle();
            EXPECT_STREQ(Name(StateOf(*scene.hook)), Name(s.expect));
        }
        scene.hook->ScrollStop();
        EXPECT_TRUE(scene.item.GetItemsMsgQue().IsEmpty()) << "no scrolling message left behind";
    }
}

// In a pass, k ticks in: the strip (the whole line) stands k pixels left of
// the draw rectangle, and the text follows it at the strip's width.
CKDib PassPicture(const CTextScene& scene, const CString& text, int k)
{
    const CRect draw = scene.DrawRect();
    const int width = scene.TextWidth(text);
    CKDib strip;
    // As large as the whole scene, so that the two pictures can be compared directly and paint
    // outside the draw rectangle counts as a difference.
    strip.Create(CTextScene::kWidth, CTextScene::kHeight);
    // The line is laid out one pixel wider than the text so that nothing of it is cut off. The
    // rest is laid out in the draw rectangle's own size, as the text stands when nothing scrolls.
    CKDibCharaText line, rest;
    EXPECT_TRUE(
        line.Create(text, CSize(width + 1, draw.Height()), scene.item.GetLogfont(), scene.item.GetTextDrawFormat()));
    EXPECT_TRUE(rest.Create(text, draw.Size(), scene.item.GetLogfont(), scene.item.GetTextDrawFormat()));
    line.SetColor(CTextScene::kRed);
    rest.SetColor(CTextScene::kRed);
    // The strip's area moved left by k and then cut to the draw rectangle. With draw.left 20,
    // width 250 and k 37 it runs from -17 to 233, and the part left of 20 is dropped.
    CRect stripClip(draw.left - k, draw.top, draw.left - k + width, draw.bottom);
    stripClip.IntersectRect(stripClip, draw);
    line.DrawToDib(&strip, CPoint(draw.left - k, draw.top), stripClip);
    // In the same example the following text starts at 20 + 250 - 37 = 233. It moves in from the
    // right as k grows, and at k equal to the width it stands at draw.left, which is the picture
    // at rest.
    rest.DrawToDib(&strip, CPoint(draw.left + width - k, draw.top), draw);
    return strip;
}

TEST(TextDrawScroll, TheStripMovesOnePixelPerTickAndIsRebuiltWhenTheItemGrows)
{
    // Vertically centred: a strip of the old height would show the line
    // higher than the grown item's.
    CTextScene scene(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    scene.SetText(kLong);
    ASSERT_TRUE(scene.hook->ScrollPlay(0));
    // The delay of 0 is raised to the shortest wait of 200 ms, so this lands exactly on tick 0 of
    // the pass.
    CThreadLoop::AdvanceTime(200);
    ASSERT_TRUE(scene.hook->IsScrolling());
    EXPECT_EQ(Differences(scene.Draw(), PassPicture(scene, kLong, 0)), 0);
    // A tick takes 10 ms by default, so this is 37 ticks and a shift of 37 pixels.
    CThreadLoop::AdvanceTime(37 * 10);
    EXPECT_EQ(Differences(scene.Draw(), PassPicture(scene, kLong, 37)), 0);
    CThreadLoop::AdvanceTime(10);
    EXPECT_EQ(Differences(scene.Draw(), PassPicture(scene, kLong, 38)), 0);

    // Grows the height from 30 to 60 during the pass. The pass goes on counting, so the next tick
    // is 39 and not 0, and the expected picture is worked out from the new rectangle.
    scene.item.SetRect(20, 10, 180, 70);
    CThreadLoop::AdvanceTime(10);
    ASSERT_TRUE(scene.hook->IsScrolling());
    EXPECT_EQ(Differences(scene.Draw(), PassPicture(scene, kLong, 39)), 0);

    // At the end of the pass the text stands at rest.
    const int width = scene.TextWidth(kLong);
    // 39 ticks are already used, so this reaches the tick equal to the width. The pass has width +
    // 1 ticks, which leaves one on which the text already stands at rest before the scroll mode
    // ends.
    CThreadLoop::AdvanceTime((width - 39) * 10);
    EXPECT_EQ(Differences(scene.Draw(),
                          PaintedInDrawRect(scene, kLong, {{scene.DrawRect().TopLeft(), CTextScene::kRed, 128}})),
              0);
    CThreadLoop::AdvanceTime(10);
    EXPECT_FALSE(scene.hook->IsScrollMode());
}

// The strip is at most 32767 pixels wide, and a strip that cannot be made
// leaves the text at rest.
TEST(TextDrawScroll, AVeryLongTextScrollsACappedStripOrStaysAtRest)
{
    CTextScene scene;
    CString text;
    // Goes to 100000 pixels, about three times the widest strip, so the cap decides the length of
    // the pass and not the text.
    while (scene.TextWidth(text) < 100000)
        text += u"0123456789 abcdefghij ";
    scene.SetText(text);
    CZuHookTextDraw::CScrollSetting setting;
    // One millisecond per tick makes clock time and pixels the same number.
    setting.m_nSpeed = 1;
    scene.hook->SetScrollSetting(setting);

    ASSERT_TRUE(scene.hook->ScrollPlay(0));
    CThreadLoop::AdvanceTime(200);
    ASSERT_TRUE(scene.hook->IsScrolling());
    scene.Draw();
    // Moves the capped strip out completely. The pass still has its last tick to go, just as with
    // a strip that was not capped.
    CThreadLoop::AdvanceTime(CZuHookTextDraw::kMaxStripWidth);
    EXPECT_TRUE(scene.hook->IsScrolling()) << "a pass of 32768 ticks";
    EXPECT_EQ(Differences(scene.Draw(),
                          PaintedInDrawRect(scene, text, {{scene.DrawRect().TopLeft(), CTextScene::kRed, 128}})),
              0)
        << "the text at rest after the capped strip";
    CThreadLoop::AdvanceTime(1);
    EXPECT_FALSE(scene.hook->IsScrollMode());

    // Too tall for a strip of that width: at the start of the pass, or
    // when the item grows during one.
    const CKDib restPicture = PaintedInDrawRect(scene, text, {{scene.DrawRect().TopLeft(), CTextScene::kRed, 128}});
    ASSERT_TRUE(scene.hook->ScrollPlay(0));
    // A strip of 32767 by 4000 pixels would have about 131 million pixels. The item grows during
    // the wait, so the attempt is made when the pass begins and fails there without any drawing.
    scene.item.SetRect(20, 10, 180, 10 + 4000);
    CThreadLoop::AdvanceTime(200);
    EXPECT_FALSE(scene.hook->IsScrollMode());
    scene.item.SetRect(20, 10, 180, 40);
    ASSERT_TRUE(scene.hook->ScrollPlay(0));
    CThreadLoop::AdvanceTime(200);
    ASSERT_TRUE(scene.hook->IsScrolling());
    scene.item.SetRect(20, 10, 180, 10 + 4000);
    // This time the strip exists already and the item outgrows it. The rebuilding is tried while
    // drawing, so the scroll mode ends only after this call.
    scene.Draw();
    EXPECT_FALSE(scene.hook->IsScrollMode());
    scene.item.SetRect(20, 10, 180, 40);
    // The item is back at its first size, so the picture taken before both failures must come out
    // again.
    EXPECT_EQ(Differences(scene.Draw(), restPicture), 0);
}

TEST(TextDrawScroll, DeletingTheHookOrItsItemEndsTheScrollingCleanly)
{
    for (bool inPass : {false, true}) {
        SCOPED_TRACE(inPass ? "in a pass" : "waiting");
        CTextScene scene;
        scene.SetText(kLong);
        ASSERT_TRUE(scene.hook->ScrollPlay(0));
        // The wait lasts 200 ms: at 100 ms the hook is still in it, at 250 ms it is 50 ms into a
        // pass.
        CThreadLoop::AdvanceTime(inPass ? 250 : 100);
        ASSERT_TRUE(scene.item.DeleteHookModule(scene.hook));
        EXPECT_TRUE(scene.item.GetItemsMsgQue().IsEmpty());
        // Long enough for a timer or message left behind to come due after the hook is gone.
        CThreadLoop::AdvanceTime(10000);

        // On the heap so that it can be deleted outright, without Destroy first, while its hook is
        // waiting or in a pass.
        auto* item = new CItem;
        item->SetRect(20, 10, 180, 40);
        ASSERT_TRUE(item->Create(&scene.base));
        // The same font as the scene's item, so that the long text is too wide for the rectangle
        // here as well and ScrollPlay accepts it.
        item->SetFontInfo(scene.item.GetFontInfo());
        CZuHookTextDraw* hook = CZuHookTextDraw::CreateModule(item);
        CIITextBox::GetModule(item)->SetText(kLong);
        ASSERT_TRUE(hook->ScrollPlay(0));
        CThreadLoop::AdvanceTime(inPass ? 250 : 100);
        delete item;
        CThreadLoop::AdvanceTime(10000);
    }

    // A destroyed item takes no scrolling message: its pass ends the scrolling.
    CTextScene scene;
    scene.SetText(kLong);
    ASSERT_TRUE(scene.hook->ScrollPlay(0));
    CThreadLoop::AdvanceTime(250);
    // The item leaves its window but the object and its hook live on, so the hook can still be
    // asked for its state.
    scene.item.Destroy();
    // One whole pass of time, more than what was left of the one already begun.
    CThreadLoop::AdvanceTime((scene.TextWidth(kLong) + 1) * 10);
    EXPECT_FALSE(scene.hook->IsScrollMode());
}

// ---- From a skin ----

// An item that already has its text, font and text draw hook when the
// skin loads it, as a control that makes the hook itself.
class CTextItem : public CZuItemPlain {
public:
    CTextItem()
    {
        SetDefaultDrawEnable(false);
        CItemsFontInfo font;
        font.SetLogFont(pictra_test::Font());
        font.SetTextColor(CTextScene::kRed);
        font.SetTextDrawFormat(DT_SINGLELINE | DT_NOPREFIX);
        SetFontInfo(font);
        // Made during construction, so the hook is there before the skin's CreateHook for this
        // item is handled. The loader then has to find it and must not add another.
        CZuHookTextDraw::CreateModule(this);
        // The text box is used without a check because making the text draw hook has brought it.
        CIITextBox::GetModule(this)->SetText(kLong);
    }
};

class CTextItemFactory : public stagetest::CTestFactory {
public:
    using CTestFactory::CTestFactory;
    CZuItem* NewItem(const CString& className) override
    {
        // Other class names go on to the base factory, so the rest of the skin is built as usual.
        if (className == u"CTextItem")
            return new CTextItem;
        return CTestFactory::NewItem(className);
    }
};

class CTextStage : public stagetest::CTestStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CTextItemFactory(this); }
};

// Goes through the hooks one by one because GetModule returns a single hook and could not reveal a
// second one of the same class.
int CountTextHooks(const CItem* item)
{
    int n = 0;
    for (int i = 0; i < item->GetHookModuleCount(); ++i)
        n += dynamic_cast<CZuHookTextDraw*>(item->GetHookModuleAt(i)) != nullptr;
    return n;
}

TEST(TextDrawScroll, ASkinCreatesOrFindsTheHookAndLoadsItsSettingsAlsoFromTheCompiledCopy)
{
    stagetest::CHostWindow window;
    const std::string folder = stagetest::TestFolder();
    const CString skin = stagetest::WriteFile(folder + "skin.xml", stagetest::Skin(R"(
    <BaseItem name="Main">
      <Item classname="CTextItem" name="status">
        <Rect>10,10,110,30</Rect>
        <CreateHook classname="CZuHookTextDraw">
          <HookTextDrawSetting disabletranslucent="0" other="1"/>
          <HookTextDrawScrollSetting speed="5" loop="700" scrolldelaytime="50" clickscroll="1" play="1"/>
        </CreateHook>
      </Item>
      <Item name="plain">
        <Rect>10,40,110,60</Rect>
        <CreateHook classname="CZuHookTextDraw">
          <HookTextDrawSetting disabletranslucent="x"/>
          <HookTextDrawScrollSetting loop="-5"/>
        </CreateHook>
      </Item>
    </BaseItem>)"));
    // The order matters: the first round has to read the XML, and the second needs the compiled
    // copy which that round leaves beside the skin.
    for (bool compiled : {false, true}) {
        SCOPED_TRACE(compiled ? "from the compiled copy" : "from the XML");
        CTextStage stage;
        ASSERT_TRUE(stage.Create(window.hwnd, skin, CString(), true));
        // The copy has the skin's name with an underscore added. It is still absent right after
        // the first stage is created and present in the second round.
        EXPECT_EQ(stagetest::Exists(skin + u"_"), compiled);
        CItem* status = stage.SearchItem(u"status", CString());
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(CountTextHooks(status), 1) << "the item's own hook, found";
        CZuHookTextDraw* hook = CZuHookTextDraw::GetModule(status);
        EXPECT_EQ(hook->GetTranslucent(), CZuHookTextDraw::TRANSLUCENT_NONE);
        const CZuHookTextDraw::CScrollSetting& setting = hook->GetScrollSetting();
        EXPECT_EQ(setting.m_nSpeed, 5);
        EXPECT_EQ(setting.m_nLoop, 700);
        // The setting keeps the 50 from the skin unchanged. The lower limit of 200 ms is applied
        // to the wait and not to the stored value.
        EXPECT_EQ(setting.m_nScrollDelayTime, 50);
        EXPECT_TRUE(setting.m_bClickScroll);
        EXPECT_TRUE(hook->IsScrollMode()) << "play";
        CThreadLoop::AdvanceTime(199);
        EXPECT_FALSE(hook->IsScrolling()) << "the wait is 200 ms, whatever the delay time says";
        CThreadLoop::AdvanceTime(1);
        EXPECT_TRUE(hook->IsScrolling());

        CItem* plain = stage.SearchItem(u"plain", CString());
        ASSERT_NE(plain, nullptr);
        CZuHookTextDraw* made = CZuHookTextDraw::GetModule(plain);
        ASSERT_NE(made, nullptr) << "made by its class name";
        EXPECT_TRUE(made->IsDisableTranslucent()) << "an unreadable number changes nothing";
        EXPECT_EQ(made->GetScrollSetting().m_nLoop, -5);
        // The skin gives no speed here, so the default of 10 stays. Without a play attribute the
        // hook does not start either.
        EXPECT_EQ(made->GetScrollSetting().m_nSpeed, 10);
        EXPECT_FALSE(made->IsScrollMode());
        // Ends this round's stage before the next one is created in the same window.
        stage.Destroy();
    }
}

}  // namespace
