// The modal panel: the commands "ok" and "cancel" of its descendants end
// its modal state, the rest of the window is dimmed meanwhile, and it
// fades out when it ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "control/ZuItemModal.h"
#include "platform/winapi/MessageLoop.h"
#include "tests/support/StageScene.h"

namespace {

using zutest::Log;

// A panel over a backdrop: "ok" sends "OK" of one kind, "deep" (inside
// "box") "cAnCeL" of another, "apply" a command the panel leaves alone.
const char* const kScene = R"(
    <BaseItem name="Main">
      <Item name="back"><Rect>0,0,320,240</Rect></Item>
      <Item classname="CZuItemModal" name="panel">
        <Rect>100,50,200,150</Rect>
        <Visible>0</Visible>
        <Item name="ok">
          <Rect>10,10,40,30</Rect>
          <Command name="Click" kind="Dialog" command="OK"/>
        </Item>
        <Item name="apply">
          <Rect>50,10,80,30</Rect>
          <Command name="Click" kind="Dialog" command="apply"/>
        </Item>
        <Item name="box">
          <Rect>10,40,90,90</Rect>
          <Item name="deep">
            <Rect>5,5,30,30</Rect>
            <Command name="Click" kind="Other" command="cAnCeL"/>
          </Item>
        </Item>
      </Item>
    </BaseItem>)";

struct ModalPanel : zutest::StageTest {
    void SetUp() override
    {
        ASSERT_TRUE(scene.Load(kScene));
        panel = scene.Find<CZuItemModal>("panel");
        ASSERT_NE(panel, nullptr);
    }
    // DoModalItem with `inside` run from within its loop.
    int RunModal(std::function<void()> inside)
    {
        CThreadLoop::Current().PostTask(std::move(inside));
        return panel->DoModalItem();
    }
    CZuItemModal* panel = nullptr;
};

TEST_F(ModalPanel, OkAndCancelOfAnyKindAndCaseEndItOtherCommandsDoNot)
{
    struct Case {
        const char* clicked;
        int result;
    };
    for (const Case c : {Case{"ok", 1}, Case{"deep", 2}}) {
        SCOPED_TRACE(c.clicked);
        bool modalAfterApply = false;
        const int result = RunModal([&] {
            scene.Click("apply");
            modalAfterApply = panel->IsModalItem();
            scene.Click(c.clicked);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(modalAfterApply);
        EXPECT_FALSE(panel->IsModalItem());
        scene.Advance(CZuItemModal::kFadeMs);
    }
    EXPECT_EQ(scene.log, (Log{"host:Dialog/apply/", "host:Dialog/OK/", "host:Dialog/apply/", "host:Other/cAnCeL/"}))
        << "the host hears every command as well";
}

TEST_F(ModalPanel, WhileModalWhatLiesBehindIsDimmedAndTheEndFadesOut)
{
    const CPoint behind(20, 20);
    const std::uint32_t before = scene.Pixel("back", behind);
    std::uint32_t during = 0;
    RunModal([&] {
        during = scene.Pixel("back", behind);
        scene.Advance(CZuItemModal::kFadeMs);  // the panel is fully in
        panel->EndModalItem(7);
    });
    for (int shift : {0, 8, 16}) {
        SCOPED_TRACE(shift);
        const double expected = 0.7 * ((before >> shift) & 0xFF);
        EXPECT_NEAR(static_cast<double>((during >> shift) & 0xFF), expected, 1.0);
    }

    EXPECT_FALSE(panel->IsVisible()) << "hidden at once";
    EXPECT_TRUE(panel->IsFadingOut()) << "drawn until the fade ends";
    EXPECT_EQ(scene.Pixel("back", behind), before) << "the dimming ends with the modal state";
    scene.Advance(CZuItemModal::kFadeMs);
    EXPECT_FALSE(panel->IsFadingOut());
}

}  // namespace
