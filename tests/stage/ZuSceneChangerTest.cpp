// The scene changer: scenes entered, left and stepped, their items shown,
// hidden and faded on the manual clock, the "All" items first and the
// current mode's items at the first poll after those settled, the host's
// view, the "SceneChange" commands and the compiled copy.
//
// The skin: items "title", "panel", "wide", "other", "later" and three
// buttons ("next", "back", "mode") whose clicks step the scene forward,
// back, and the mode forward (the last in small letters). Scene "one":
// "title" fades in for every mode, "panel" shows in "Small" (item mode
// "Narrow") and in "Big" ("Wide"), "wide" only in "Big"; its mode is
// "Small". Scene "two": "other" fades in and out for every mode and keeps
// its item mode; its mode is "All". Scene "three" has no "Init": its mode
// is empty, "later" is a record of mode "Later".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "item/ZuAttachModeManager.h"
#include "platform/wigo/Item.h"
#include "stage/ZuSceneChanger.h"
#include "tests/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

// Drives the scene changer through a loaded skin and reads the outcome from the items: visible,
// fading, and in which mode. A change of scene asks the view first, then applies the "All"
// records, and a poll applies the current mode's records once those items have settled. Time moves
// only through scene.Advance, so a test can stop in the middle of a fade. Most tests first enter
// "one" and let it settle, so that later changes start from a known state.
const std::string kSkin = R"(<BaseItem name="Main">
  <Item classname="CZuItemPlain" name="title"><Rect>0,0,100,20</Rect></Item>
  <Item classname="CZuItemPlain" name="panel"><Rect>0,20,100,60</Rect></Item>
  <Item classname="CZuItemPlain" name="wide"><Rect>0,60,100,100</Rect></Item>
  <Item classname="CZuItemPlain" name="other"><Rect>100,0,200,100</Rect></Item>
  <Item classname="CZuItemPlain" name="later"><Rect>200,0,300,100</Rect></Item>
  <Item classname="CZuItemPlain" name="next"><Rect>0,100,50,120</Rect>
    <Commands name="Click"><Command kind="SceneChange" command="Next" paramA="Scene"/></Commands></Item>
  <Item classname="CZuItemPlain" name="back"><Rect>50,100,100,120</Rect>
    <Commands name="Click"><Command kind="SceneChange" command="Back" paramA="Scene"/></Commands></Item>
  <Item classname="CZuItemPlain" name="mode"><Rect>100,100,150,120</Rect>
    <Commands name="Click"><Command kind="scenechange" command="next" paramA="mode"/></Commands></Item>
</BaseItem>
<SceneChanger>
  <SceneDef name="one">
    <SceneItem mode="All" itemname="title" fade="in"/>
    <SceneItem mode="Small" itemname="panel" arrangemode="Narrow"/>
    <SceneItem mode="Big" itemname="panel" arrangemode="Wide"/>
    <SceneItem mode="Big" itemname="wide"/>
    <Init mode="Small"/>
  </SceneDef>
  <SceneDef name="two">
    <SceneItem mode="All" itemname="other" fade="Both" arrangemode="scenechangecontroleremptymode"/>
    <Init mode="All"/>
  </SceneDef>
  <SceneDef name="three">
    <SceneItem mode="All" itemname="title" fade="in"/>
    <SceneItem mode="Later" itemname="later" visible="No"/>
  </SceneDef>
  <Init mode="one"/>
</SceneChanger>)";

// Vetoes every change while `veto` is set, and logs what it is told.
class CView : public CZuViewSceneChanger {
public:
    // Stays set until it is cleared, so a test must reset it before its next real change of scene.
    bool veto = false;
    Log log;
    bool OnSceneChanging(const CString& next, const CString& current) override
    {
        // Logged before the answer is given, so a vetoed change leaves a "changing" entry without
        // a "changed" one. The entry reads new<old, and nothing follows the "<" when no scene was
        // current, as in "changing:one<".
        log.push_back("changing:" + U8(next) + "<" + U8(current));
        return !veto;
    }
    void OnSceneChanged(const CString& now, const CString& previous) override
    {
        log.push_back("changed:" + U8(now) + "<" + U8(previous));
    }
};

struct Scenes : zutest::StageTest {
    void SetUp() override
    {
        ASSERT_TRUE(scene.Load(kSkin));
        changer = stage.GetSceneChanger();
        ASSERT_NE(changer, nullptr);
        changer->SetViewSceneChanger(&view);
    }
    // Follows the visible flag and not the fade: an item counts as shown from the start of its
    // fade in, and as hidden from the start of its fade out. An item that is not found counts as
    // hidden.
    bool Shown(const char* name) const
    {
        CItem* item = scene.Find(name);
        return item && item->IsVisible();
    }
    // Enters "one" and lets its items settle.
    void EnterOne()
    {
        ASSERT_TRUE(changer->Init());
        // Long enough for the fade of "title" and the poll after it: InitFadesTheAllItemsIn...
        // finds "panel" still hidden at 500 and shown at 1200.
        scene.Advance(1500);
        ASSERT_TRUE(Shown("panel"));
        // Drops the entries of entering "one", so that a test compares only the changes it makes
        // itself.
        view.log.clear();
    }

    // Owned by the stage and deleted by its Destroy, so it must be fetched again after the stage
    // is loaded anew.
    CZuSceneChanger* changer = nullptr;
    CView view;
};

// Loading alone applies the "All" records and those of each scene's current mode in their hidden
// form, before any scene is entered. That is why "panel" already has the mode of its "Small"
// record, while "wide", named only for "Big", stays as the skin made it.
TEST_F(Scenes, AtLoadEveryScenesItemsAreHiddenAndTakeTheirRecordsMode)
{
    EXPECT_EQ(changer->GetCurrentScene(), u"");
    EXPECT_EQ(changer->GetInitScene(), u"one");
    EXPECT_FALSE(Shown("title"));
    EXPECT_FALSE(Shown("panel"));
    EXPECT_EQ(scene.Mode("panel"), "Narrow") << "hidden, still arranged";
    EXPECT_TRUE(Shown("wide")) << "not a record of the current mode: untouched";
    EXPECT_FALSE(Shown("other"));
    CZuSceneChanger::CScene* one = changer->GetScene(u"one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetCurrentMode(), u"Small");
    // The modes are "All", "Small" and "Big"; the second "Big" record and the "Small" of Init add
    // no further entry.
    EXPECT_EQ(one->GetModeOrder().GetSize(), 3);
    EXPECT_EQ(changer->GetScene(u"three")->GetCurrentMode(), u"") << "no Init: the empty mode";
}

TEST_F(Scenes, InitFadesTheAllItemsInAndShowsTheModesItemsAtTheFirstPollAfter)
{
    ASSERT_TRUE(changer->Init());
    EXPECT_EQ(view.log, (Log{"changing:one<", "changed:one<"}));
    EXPECT_TRUE(Shown("title"));
    EXPECT_TRUE(scene.Find("title")->IsFadingIn());
    EXPECT_TRUE(changer->GetScene(u"one")->IsPolling());
    scene.Advance(500);
    EXPECT_FALSE(Shown("panel")) << "the title still fades in";
    // 500 and 700 make 1200: the fade has ended and a poll has seen it, so the records of "Small"
    // are applied and the poll stops.
    scene.Advance(700);
    EXPECT_TRUE(Shown("panel"));
    EXPECT_EQ(scene.Mode("panel"), "Narrow");
    EXPECT_FALSE(changer->GetScene(u"one")->IsPolling()) << "stopped once settled";
}

TEST_F(Scenes, ClicksStepTheModeAndTheScene)
{
    EnterOne();
    scene.Click("mode");  // "scenechange" "next" "mode": the words in small letters
    // The order is All, Small, Big, so one step from "Small" gives "Big". "title" has settled long
    // ago, so the new mode's records apply within the click, without an Advance.
    EXPECT_EQ(changer->GetScene(u"one")->GetCurrentMode(), u"Big");
    EXPECT_EQ(scene.Mode("panel"), "Wide");
    EXPECT_TRUE(Shown("wide"));

    // Sets up states the scene change must alter or keep. "other" is hidden, so only entering
    // "two" can show it, and both items get the mode "Own", which tells a mode left alone
    // ("other") from one reset to the default ("title").
    scene.Find("other")->SetVisible(false);
    CZuAttachModeManager::CreateModule(scene.Find("other"))->SetMode(u"Own", -1);
    CZuAttachModeManager::CreateModule(scene.Find("title"))->SetMode(u"Own", -1);
    scene.Click("next");
    EXPECT_EQ(changer->GetCurrentScene(), u"two");
    EXPECT_EQ(view.log, (Log{"changing:two<one", "changed:two<one"}));
    EXPECT_FALSE(Shown("title")) << "fades in only: hidden at once";
    EXPECT_EQ(scene.Mode("title"), "") << "no arrange mode: the default mode, on hiding too";
    // Leaving the scene hides the items of its current mode "Big" as well as those of "All".
    EXPECT_FALSE(Shown("panel"));
    EXPECT_FALSE(Shown("wide"));
    EXPECT_TRUE(Shown("other"));
    EXPECT_EQ(scene.Mode("other"), "Own") << "SceneChangeControlerEmptyMode, any case, leaves the mode";

    scene.Click("next");
    EXPECT_EQ(changer->GetCurrentScene(), u"three");
    scene.Click("next");
    EXPECT_EQ(changer->GetCurrentScene(), u"three") << "no wrap";
    // Goes from "three" to "two" and on to "one" with no Advance between, so the fade out of
    // "other" is caught at its start.
    scene.Click("back");
    scene.Click("back");
    EXPECT_EQ(changer->GetCurrentScene(), u"one");
    EXPECT_TRUE(Shown("title"));
    EXPECT_TRUE(scene.Find("other")->IsFadingOut());
    EXPECT_FALSE(Shown("other"));
}

TEST_F(Scenes, ChangesStepsAndTheirEdges)
{
    struct Case {
        const char* what;
        // Runs with "one" entered and settled. Where it joins two calls, the first brings about
        // the state and the second is the step under test.
        std::function<bool(CZuSceneChanger&, CView&)> act;
        bool result;
        const char* current;  // the current scene after it
    };
    // Letter case counts differently in two places: "ONE" matches the current scene ignoring case,
    // so there is nothing to change and the call succeeds, while "Two" must be found by its exact
    // name and fails.
    const Case cases[] = {
        {"the current scene in other letters", [](auto& c, auto&) { return c.ChangeScene(u"ONE"); }, true, "one"},
        {"a scene's name in other letters", [](auto& c, auto&) { return c.ChangeScene(u"Two"); }, false, "one"},
        {"an unknown scene", [](auto& c, auto&) { return c.ChangeScene(u"four"); }, false, "one"},
        {"a veto",
         [](auto& c, auto& v) {
             v.veto = true;
             return c.ChangeScene(u"two");
         },
         false, "one"},
        {"back from the first", [](auto& c, auto&) { return c.SceneBack(); }, false, "one"},
        {"the mode back from the first, All", [](auto& c, auto&) { return c.ChangeMode(u"All", u"") && c.ModeBack(); },
         false, "one"},
        {"the mode of another scene", [](auto& c, auto&) { return c.ChangeMode(u"Later", u"three"); }, true, "one"},
        {"the mode of no scene", [](auto& c, auto&) { return c.ChangeMode(u"Big", u"nine"); }, false, "one"},
        {"next from the last", [](auto& c, auto&) { return c.ChangeScene(u"three") && !c.SceneNext(); }, true, "three"},
        {"the mode back with a single mode", [](auto& c, auto&) { return c.ChangeScene(u"two") && c.ModeBack(); },
         false, "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on, "one" is already current, and Init must still succeed; the
        // Advance lets the fades of the previous round run out.
        EnterOne();
        EXPECT_EQ(c.act(*changer, view), c.result);
        // A veto left set would refuse the changes below that restore the starting state.
        view.veto = false;
        EXPECT_EQ(U8(changer->GetCurrentScene()), c.current);
        EXPECT_EQ(changer->GetScene(u"one")->IsActive(), std::string(c.current) == "one");
        // After most cases "one" is still current and changing to it would do nothing, so the way
        // through "two" makes it a real entry.
        ASSERT_TRUE(changer->ChangeScene(u"two"));
        ASSERT_TRUE(changer->ChangeScene(u"one"));
        // One case leaves "one" in mode "All", in which no record shows the "panel" that EnterOne
        // expects. The empty scene name means the current scene.
        changer->ChangeMode(u"Small", u"");
    }
}

TEST_F(Scenes, WithoutACurrentSceneNextEntersTheFirst)
{
    EXPECT_FALSE(changer->SceneBack());
    EXPECT_TRUE(changer->SceneNext());
    EXPECT_EQ(changer->GetCurrentScene(), u"one");
}

TEST_F(Scenes, AnEmptyCurrentModeStartsNoPoll)
{
    // Marks the item: its "Later" record has no arrange mode, so applying it would reset this mode
    // to the empty default.
    CZuAttachModeManager::CreateModule(scene.Find("later"))->SetMode(u"Untouched", -1);
    ASSERT_TRUE(changer->ChangeScene(u"three"));
    EXPECT_TRUE(scene.Find("title")->IsFadingIn());
    EXPECT_FALSE(changer->GetScene(u"three")->IsPolling());
    // Well past the 1200 at which the poll of "one" had applied its mode's items, so a poll would
    // have shown its effect.
    scene.Advance(2000);
    EXPECT_EQ(scene.Mode("later"), "Untouched") << "the mode's records wait for the next Apply";
    // Changing the mode applies its records at once: the item loses its mark, and visible="No"
    // hides it although its scene is current.
    ASSERT_TRUE(changer->ChangeMode(u"Later", u""));
    EXPECT_EQ(scene.Mode("later"), "");
    EXPECT_FALSE(Shown("later"));
}

TEST(ScenesLoad, TwoScenesOfOneNameKeepTheSecondAndTheNameTwiceInTheOrder)
{
    CZuStage stage;
    zutest::CStageScene scene(stage);
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"/>
<SceneChanger>
  <SceneDef name="a"><Init mode="first"/></SceneDef>
  <SceneDef name="b"/>
  <SceneDef name="a"><Init mode="second"/></SceneDef>
</SceneChanger>)"));
    CZuSceneChanger* changer = stage.GetSceneChanger();
    ASSERT_NE(changer, nullptr);
    // The two init modes differ only to tell which definition was kept: the later one replaces the
    // earlier under the same name, while the order gets an entry for each definition read.
    EXPECT_EQ(changer->GetScene(u"a")->GetInitMode(), u"second");
    const CStringArray& order = changer->GetSceneOrder();
    ASSERT_EQ(order.GetSize(), 3);
    EXPECT_EQ(order[0], u"a");
    EXPECT_EQ(order[1], u"b");
    EXPECT_EQ(order[2], u"a");
}

TEST_F(Scenes, TheSameScenesComeFromTheCompiledCopy)
{
    // The fixture has already loaded this stage, so it is destroyed before the next load;
    // `changer` points to a deleted object from here until it is fetched again.
    stage.Destroy();
    ASSERT_TRUE(scene.Load(kSkin, true, "copied.xml"));
    ASSERT_TRUE(scene.Reload());
    changer = stage.GetSceneChanger();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->GetSceneOrder().GetSize(), 3);
    EXPECT_EQ(changer->GetScene(u"one")->GetCurrentMode(), u"Small");
    // No view is set on the new changer, so the changes from here on run without one to ask.
    ASSERT_TRUE(changer->Init());
    scene.Advance(1200);
    EXPECT_TRUE(Shown("title"));
    EXPECT_TRUE(Shown("panel"));
    EXPECT_EQ(scene.Mode("panel"), "Narrow");
    scene.Click("next");
    EXPECT_EQ(changer->GetCurrentScene(), u"two");
}

TEST_F(Scenes, DestroyDeletesTheChangerAndAStageWithoutOneHasNone)
{
    stage.Destroy();
    EXPECT_EQ(stage.GetSceneChanger(), nullptr);
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"/>)"));
    EXPECT_EQ(stage.GetSceneChanger(), nullptr);
    // The call to GetSceneChanger above made nothing. CreateSceneChanger makes the changer on its
    // first call and returns the same one afterwards; the stage owns it, so a caller must not
    // delete it.
    CZuSceneChanger* made = stage.CreateSceneChanger();
    EXPECT_EQ(stage.CreateSceneChanger(), made) << "made once";
}

}  // namespace
