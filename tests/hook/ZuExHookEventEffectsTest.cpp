// The event effects: the animation that slides and fades an item in when it
// becomes drawn and names an idle item's state "MouseOut", and the ripple
// that spreads an overlay from an item at a release. Direct cases run on a
// small items window on the manual clock; the skin cases on a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/hook/ChangerScene.h"
#include "hook/ZuExHookEventAnimation.h"
#include "hook/ZuExHookEventRippleTransition.h"
#include "hook/ZuExHookListViewRubberBandSelect.h"
#include "hook/ZuHookChangerDrawDIB.h"
#include "item/ZuItemPlain.h"
#include "platform/wigo/ItemRef.h"
#include "stage/ZuGlobals.h"
#include "tests/support/StageScene.h"

namespace {

using CAnimeDIB = CZuHookChangerDrawDIB::CAnimeDIB;
using zutest::ChangerScene;
using zutest::CManualClock;

// Records the item's rectangle at every change.
class CRectLog : public CModuleStatics<CRectLog, CItemHookModule> {
public:
    explicit CRectLog(CItem* item) : CModuleStatics(item) {}
    // One entry per notice, in order, so a case can examine the path between two positions and not
    // just its ends.
    void OnChangedRect() override { rects.push_back(GetItem()->GetRect()); }
    std::vector<CRect> rects;
};

// The ripple with its effect at hand.
class CRippleProbe : public CZuExHookEventRippleTransition {
public:
    using CZuExHookEventRippleTransition::CZuExHookEventRippleTransition;
    using CZuExHookEventRippleTransition::DoIt;
};

// An item (20,30,60,50) under the base, hidden until a case shows it.
struct EventAnimation : ChangerScene {
    // Takes window coordinates and runs the message loop afterwards, so whatever the event posted
    // has been handled before the caller checks the item.
    void Mouse(UINT msg, int x, int y, UINT flags = 0)
    {
        wnd.ProcessMouseMessage(msg, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        CThreadLoop::RunUntilIdle();
    }
    // The item is hidden before it is created, so it does not become visible until a case has put
    // its hook on.
    EventAnimation()
    {
        item.SetRect(20, 30, 60, 50);
        item.SetVisible(false);
        item.Create(&base);
    }
    CItem item;
};

TEST_F(EventAnimation, ShowingTheItemSlidesItThroughTheOffsetsAndFadesItIn)
{
    struct Case {
        const char* name;
        std::vector<CPoint> offsets;  // the first set, the others added; none: as it is
        bool reset;                   // ResetMoveOffset first
        CRect first;
    };
    const CRect place(20, 30, 60, 50);
    // The expected first rectangle is the place plus the first offset: top 30 - 15 = 15 by
    // default, and 30 - 30 = 0 for the offset (0,-30).
    const std::vector<Case> cases{
        {"the default offset: from 15 pixels above", {}, false, CRect(20, 15, 60, 35)},
        {"three offsets, the first set and two added",
         {CPoint(0, -30), CPoint(40, 0), CPoint(0, 40)},
         false,
         CRect(20, 0, 60, 20)},
        {"no offset: a fade in place", {}, true, place},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the item visible. Only a change from hidden to visible starts the
        // effect, so it is hidden again first.
        item.SetVisible(false);
        item.SetRect(place);
        auto* hook = CZuExHookEventAnimation::CreateModule(&item);
        hook->SetMoveEase(0);
        hook->SetFadeEase(0);
        // This removes the default offset too, which leaves a run that only fades.
        if (c.reset)
            hook->ResetMoveOffset();
        // The first offset goes through SetMoveOffset, which replaces the default; the others are
        // appended and become the later stops of the path.
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            if (i == 0)
                hook->SetMoveOffset(c.offsets[i]);
            else
                hook->AddMoveOffset(c.offsets[i]);
        }
        // Attached after the item is put in place and before it is shown, so the log holds the
        // changes of this run alone.
        auto* log = CRectLog::CreateModule(&item);
        item.SetVisible(true);
        // Neither the clock nor the message loop has run since SetVisible, so the start position
        // and depth 0 must be applied within that call. Otherwise the item could be seen at its
        // final place first.
        EXPECT_EQ(item.GetRect(), c.first);
        EXPECT_EQ(item.GetColorDepth(), 0);
        // Small steps give the log samples close to the corners; a single advance of 200 could
        // pass over the turns.
        for (int ms = 0; ms < 200; ++ms)
            CManualClock::Advance(1);
        EXPECT_EQ(item.GetRect(), place);
        EXPECT_EQ(item.GetColorDepth(), 128);
        EXPECT_FALSE(item.IsMoving());
        // The second and third offsets reach 40 pixels right and 40 pixels down of the place, so a
        // maximum of 30 or more on each axis proves both were visited while leaving room for the
        // sampling.
        if (c.offsets.size() == 3) {
            // The path turns at each offset position (sampled each
            // millisecond, it comes within a few pixels of the corners).
            int maxX = 0, maxY = 0;
            for (const CRect& r : log->rects) {
                maxX = std::max(maxX, r.left - place.left);
                maxY = std::max(maxY, r.top - place.top);
            }
            EXPECT_GE(maxX, 30);
            EXPECT_GE(maxY, 30);
        }
        // The fade may report no rectangle at all, as all_of also holds for an empty log; what it
        // must not do is report a different one.
        if (c.reset) {
            EXPECT_TRUE(std::all_of(log->rects.begin(), log->rects.end(), [&](const CRect& r) { return r == place; }));
        }
        // Both hooks go before the next case, so neither the offsets nor the recorded rectangles
        // carry over.
        item.DeleteHookModule(log);
        item.DeleteHookModule(hook);
    }
}

TEST_F(EventAnimation, ShowingTheItemAgainWhileItMovesStartsNoSecondRun)
{
    CZuExHookEventAnimation::CreateModule(&item);
    item.SetVisible(true);
    // The run is still under way at 100 ms. The two asserts make sure of that, since hiding and
    // showing a finished item would be a new run.
    CManualClock::Advance(100);
    const CRect halfway = item.GetRect();
    ASSERT_TRUE(item.IsMoving());
    ASSERT_NE(halfway, CRect(20, 15, 60, 35));
    item.SetVisible(false);
    item.SetVisible(true);
    EXPECT_NE(item.GetRect(), CRect(20, 15, 60, 35)) << "no restart from the offset";
    // Together with the first 100 ms this is enough for the run that was already going to end at
    // the item's place.
    CManualClock::Advance(200);
    EXPECT_EQ(item.GetRect(), CRect(20, 30, 60, 50));
}

TEST_F(EventAnimation, AnIdleItemIsInTheStateMouseOutAndOtherwiseKeepsItsOwn)
{
    item.SetVisible(true);
    CThreadLoop::RunUntilIdle();
    CZuExHookEventAnimation::CreateModule(&item);
    // The hook supplies this name only while nothing is going on with the item; the steps below
    // bring in one cause at a time and undo it, so each is tested alone.
    EXPECT_EQ(item.GetItemStateText(), CString(u"MouseOut")) << "idle";

    // (30,40) lies inside the item's (20,30,60,50) and (150,90) outside it.
    Mouse(WM_MOUSEMOVE, 30, 40);
    ASSERT_TRUE(item.IsMouseIn());
    EXPECT_NE(item.GetItemStateText(), CString(u"MouseOut")) << "the mouse over it";
    Mouse(WM_MOUSEMOVE, 150, 90);
    EXPECT_EQ(item.GetItemStateText(), CString(u"MouseOut"));

    item.CaptureOn();
    EXPECT_NE(item.GetItemStateText(), CString(u"MouseOut")) << "captured";
    item.CaptureOff();

    item.SetEnable(false);
    EXPECT_NE(item.GetItemStateText(), CString(u"MouseOut")) << "disabled";
    item.SetEnable(true);

    // Dragging needs moving to be enabled and then a press followed by moves with the button held.
    // The assert on IsDragging keeps the state check from passing without a drag.
    item.SetMoveEnable(true);
    Mouse(WM_LBUTTONDOWN, 30, 40, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 40, 45, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 80, 70, MK_LBUTTON);
    ASSERT_TRUE(item.IsDragging());
    EXPECT_NE(item.GetItemStateText(), CString(u"MouseOut")) << "dragged";
    Mouse(WM_LBUTTONUP, 80, 70);
}

// A ripple on an item (20,30,60,50) with the AnimeDIBs "ripple" and "own".
struct RippleTransition : ChangerScene {
    // The bitmaps are registered by name through static calls and do not belong to the item, so
    // the destructor has to take both names out again or they would outlast the test.
    RippleTransition()
    {
        item.SetRect(20, 30, 60, 50);
        item.Create(&base);
        CAnimeDIB::CreateAnimeDIB(u"ripple");
        CAnimeDIB::CreateAnimeDIB(u"own");
    }
    ~RippleTransition() override
    {
        CAnimeDIB::DeleteAnimeDIB(u"ripple");
        CAnimeDIB::DeleteAnimeDIB(u"own");
    }
    CZuItemPlain item;
};

TEST_F(RippleTransition, TheBitmapIsTheConfiguredOneElseTheItemsOwnForItsModeAndStateElseItsDefault)
{
    struct Case {
        const char* name;
        const char16_t* configured;
        const char16_t* exactRecord;    // for the item's mode and state, or null
        const char16_t* defaultRecord;  // for the default mode and state, or null
        const char16_t* shown;          // null: no ripple
    };
    // The rows follow the order of the search. In the second one "nothing" is not registered, so
    // the exact record "own" is taken although the default record names a bitmap that exists. In
    // the last one a record is found but its bitmap is not, and no overlay is made.
    const Case cases[] = {
        {"the configured name", u"ripple", u"own", nullptr, u"ripple"},
        {"an unknown name: the item's record of its mode and state", u"nothing", u"own", u"ripple", u"own"},
        {"only the default record", u"", nullptr, u"own", u"own"},
        {"none", u"nothing", nullptr, nullptr, nullptr},
        {"a record naming no known bitmap", u"", u"nothing", nullptr, nullptr},
    };
    // The mode is set before the state text is read, because the exact records below are stored
    // under this mode and that state.
    SetModeOf(item, u"Big");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* changer = CZuHookChangerDrawDIB::CreateModule(&item);
        const CString state = item.GetItemStateText();
        if (c.exactRecord)
            changer->SetRefer(u"Big", state, c.exactRecord);
        if (c.defaultRecord)
            changer->SetRefer(ZuGlobals::DefaultItemMode(), ZuGlobals::DefaultStateText(), c.defaultRecord);
        // Built directly, not with CreateModule, so that the object is the probe and DoIt can be
        // called without a mouse release.
        auto* ripple = new CRippleProbe(&item);
        ripple->SetAnimeDib(c.configured);
        ripple->DoIt();
        CString unused;
        // GetRefer succeeds only if the case itself stored an exact record. A ripple that fell
        // back to the default, or found nothing, must not have written one.
        EXPECT_EQ(changer->GetRefer(u"Big", state, unused), c.exactRecord != nullptr) << "no record added";
        if (!c.shown) {
            EXPECT_EQ(ripple->GetOverlay(), nullptr);
        } else {
            ASSERT_NE(ripple->GetOverlay(), nullptr);
            EXPECT_EQ(CZuHookChangerDrawDIB::GetModule(ripple->GetOverlay())->GetAnimeDIB(), CString(c.shown));
        }
        // Removing the changer drops the records of this case and removing the ripple drops its
        // overlay, so the next row starts with neither.
        item.DeleteHookModule(ripple);
        item.DeleteHookModule(changer);
    }
}

TEST_F(RippleTransition, TheOverlayGrowsBeyondTheItemWhileItFadesAndIsKeptUntilTheHookEnds)
{
    auto* ripple = new CRippleProbe(&item);
    ripple->SetAnimeDib(u"ripple");
    ripple->SetRippleOffset(6);
    ripple->SetMoveEase(0);
    ripple->SetFadeEase(0);
    ripple->DoIt();
    CItem* overlay = ripple->GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetParent(), &item);
    EXPECT_EQ(overlay->GetZOrderLevel(), 0);
    // The overlay is a child of the item, so its rectangle is in the item's coordinates: the item
    // is 40 by 20 and the overlay starts one pixel beyond it on each side.
    EXPECT_EQ(overlay->GetRect(), CRect(-1, -1, 41, 21));
    EXPECT_EQ(overlay->GetColorDepth(), 128);
    CManualClock::Advance(200);
    // The offset of 6 is added to each side of the start: -1 - 6 = -7, 41 + 6 = 47 and 21 + 6 =
    // 27.
    EXPECT_EQ(overlay->GetRect(), CRect(-7, -7, 47, 27));
    EXPECT_EQ(overlay->GetColorDepth(), 32);

    // The finished overlay is still there at its grown size, so a new ripple has to put it back to
    // the start rectangle.
    ripple->DoIt();
    EXPECT_EQ(ripple->GetOverlay(), overlay) << "a second ripple reuses the overlay";
    EXPECT_EQ(overlay->GetRect(), CRect(-1, -1, 41, 21));

    // The raw pointer dangles once the hook is gone; the reference can still be asked whether its
    // item was deleted.
    CItemRef watch(overlay);
    item.DeleteHookModule(ripple);
    EXPECT_TRUE(watch.IsDeleted()) << "the hook's end deletes the overlay";
}

TEST_F(RippleTransition, AnItemDeletedWithItsRippleDeletesTheOverlayOnce)
{
    // Made on the heap, unlike the fixture's item, because the case deletes it while the ripple is
    // attached.
    auto* other = new CZuItemPlain;
    other->SetRect(0, 0, 10, 10);
    other->Create(&base);
    auto* ripple = new CRippleProbe(other);
    ripple->SetAnimeDib(u"ripple");
    ripple->DoIt();
    CItemRef watch(ripple->GetOverlay());
    // The overlay can be reached in two ways here, as a child of the item and through the hook
    // that deletes it at its end. Deleting it twice would corrupt memory, not merely fail an
    // expectation.
    delete other;
    EXPECT_TRUE(watch.IsDeleted());
}

// ---- From a skin ----

struct EventEffectsSkin : zutest::StageTest {
    // The skin registers "wave" by name, so it is removed here by that name.
    ~EventEffectsSkin() override { CAnimeDIB::DeleteAnimeDIB(u"wave"); }
};

// The card's hook name is in lower case and the others are in mixed case; both spellings must find
// their hook. The card's param2 and param3 are not points and must add no offset.
const char* const kEffectsSkin = R"(
<Define_AnimeDIB name="wave"><PartitionDraw><Part name="All" color="255,0,0"/></PartitionDraw></Define_AnimeDIB>
<BaseItem name="Main">
  <Item name="card">
    <Rect>20,30,60,50</Rect>
    <ItemHook name="czuexhookeventanimation">
      <EventEffect event="show" movetime="100" fadetime="100" param1="5,-7" param2="1" param3="x"/>
    </ItemHook>
    <State name="MouseOut" referanimedib="wave"/>
  </Item>
  <Item name="tool">
    <Rect>80,30,120,50</Rect>
    <ItemHook name="CZuExHookEventRippleTransition">
      <EventEffect param1="wave" param2="4" colordepthend="64"/>
    </ItemHook>
  </Item>
  <Item name="pad">
    <Rect>130,30,190,90</Rect>
    <ItemHook name="CZuExHookListViewRubberBandSelect"><RubberBand><ColorDepth>64</ColorDepth></RubberBand></ItemHook>
  </Item>
</BaseItem>)";

TEST_F(EventEffectsSkin, TheSkinsEffectsWorkAndWorkTheSameFromTheCompiledCopy)
{
    // The order matters: the first pass loads the XML, and the second reloads what that pass left,
    // with the same expectations.
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "from the compiled copy" : "from the XML");
        if (again)
            ASSERT_TRUE(scene.Reload());
        else
            ASSERT_TRUE(scene.Load(kEffectsSkin, true));
        CItem* card = scene.Find("card");
        ASSERT_NE(card, nullptr);
        auto* changer = CZuHookChangerDrawDIB::GetModule(card);
        ASSERT_NE(changer, nullptr);
        // The point is off the card, which leaves it idle so that the MouseOut record applies.
        scene.Move("card", CPoint(100, 90));
        EXPECT_EQ(card->GetItemStateText(), CString(u"MouseOut"));
        EXPECT_EQ(changer->GetAnimeDIB(), CString(u"wave")) << "the record of MouseOut shows on an idle item";

        card->SetVisible(false);
        card->SetVisible(true);
        // The offset (5,-7) moves (20,30,60,50) to (25,23,65,43).
        EXPECT_EQ(card->GetRect(), CRect(25, 23, 65, 43)) << "param1 is the one offset";
        scene.Advance(100);
        EXPECT_EQ(card->GetRect(), CRect(20, 30, 60, 50));

        // A click contains the release that starts the ripple.
        scene.Click("tool");
        CItem* tool = scene.Find("tool");
        auto* ripple = CZuExHookEventRippleTransition::GetModule(tool);
        ASSERT_NE(ripple, nullptr);
        ASSERT_NE(ripple->GetOverlay(), nullptr);
        scene.Advance(200);
        // The tool is 40 by 20, so the overlay starts at (-1,-1,41,21), and param2 adds 4 on each
        // side. The end depth comes from colordepthend.
        EXPECT_EQ(ripple->GetOverlay()->GetRect(), CRect(-5, -5, 45, 25));
        EXPECT_EQ(ripple->GetOverlay()->GetColorDepth(), 64);

        auto* band = CZuExHookListViewRubberBandSelect::GetModule(scene.Find("pad"));
        ASSERT_NE(band, nullptr);
        ASSERT_NE(band->GetBandNode(), nullptr) << "the RubberBand node reaches the compiled copy";
        EXPECT_EQ(band->GetBandNode()->GetAryChildNodeData().size(), 1u);
        // The drag ends with a release, after which no band may be left.
        scene.Drag("pad", CPoint(5, 5), CPoint(40, 40));
        EXPECT_EQ(band->GetBand(), nullptr);
    }
}

}  // namespace
