// The item elements that fill the condition, text and toggle-mode changers,
// and a toggle item on a stage: its clicks step the mode, its looks and a
// child's visibility and enabling follow, and its commands still reach the
// host.
#include <gtest/gtest.h>

#include <string>

#include "hook/ZuHookConditionChanger.h"
#include "hook/ZuHookTextChanger.h"
#include "hook/ZuHookToggleModeChange.h"
#include "item/ZuAttachModeManager.h"
#include "item/ZuItem.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IITextBox.h"
#include "tests/support/StageScene.h"

namespace {

// Loads item XML into a scene's stage and checks both halves of a per-mode setting: the record its
// element stores, and the look the item takes on when the mode changes. The first test reads
// records straight from the changer hooks, while the others click and compare modes, looks and the
// commands in the scene's log. The fixture wraps the XML in one base item and runs the message
// loop after a load or a mode change, because a mode takes effect through a posted message.
constexpr COLORREF kWhite = 0xFFFFFFFF;
// A COLORREF holds red in its low byte, so 255,0,0 in the XML is expected back as 0xFF0000FF, with
// the top byte set to 0xFF.
constexpr COLORREF kRed = 0xFF0000FF;

struct ModeChangerElements : zutest::StageTest {
    bool Load(const std::string& items, bool compiled = false)
    {
        const bool created = scene.Load("<BaseItem name=\"Main\">" + items + "</BaseItem>", compiled);
        CThreadLoop::RunUntilIdle();
        return created;
    }
    CString Text(const char* name) const
    {
        const CIITextBox* box = CIITextBox::GetModule(scene.Find(name));
        return box ? box->GetText() : CString(u"<none>");
    }
    // The name must belong to an existing CZuItem, as the lookup result is used unchecked. The
    // loop runs before returning so that the hooks have acted on the new mode.
    void SetMode(const char* name, const CString& mode)
    {
        CZuItem::GetZuItem(scene.Find(name))->SetItemMode(mode);
        CThreadLoop::RunUntilIdle();
    }
};

TEST_F(ModeChangerElements, ElementsStoreTheRecordsOfTheirMode)
{
    ASSERT_TRUE(Load(R"(
        <Item classname="CZuItemPlain" name="a">
          <Rect>0,0,40,20</Rect>
          <Visible>1</Visible>
          <Text>idle</Text>
          <ToggleItemMode>Off, On</ToggleItemMode>
          <ItemMode name="On">
            <Visible>0</Visible>
            <Enable>0</Enable>
            <AcceptMouseEvent>ownoff</AcceptMouseEvent>
            <Text enabletext="0" color="1,2,3" bgcolor="4,5,6">muted</Text>
          </ItemMode>
          <ItemMode name="Busy"><AcceptMouseEvent>7</AcceptMouseEvent><Text enabletext="1">busy</Text></ItemMode>
        </Item>)"));
    CItem* a = scene.Find("a");
    auto* cond = CZuHookConditionChanger::GetModule(a);
    ASSERT_NE(cond, nullptr);
    EXPECT_TRUE(a->IsEnabled()) << "a per-mode Enable is a record, not the item's";

    bool present = false, value = false;
    ASSERT_TRUE(cond->GetVisible(u"", present, value));
    EXPECT_TRUE(present && value);
    // value still holds true from the default mode's record, so a false here must have been
    // written by this call.
    ASSERT_TRUE(cond->GetEnabled(u"On", present, value));
    EXPECT_TRUE(present && !value);
    CItem::enumACCEPTMOUSE accept = CItem::ACCEPTMOUSE_ON;
    ASSERT_TRUE(cond->GetAcceptMouseEvent(u"On", present, accept));
    EXPECT_EQ(accept, CItem::ACCEPTMOUSE_OWNOFF);
    // accept enters as OWNOFF from the check above, so ON can only come from the Busy record's 7.
    ASSERT_TRUE(cond->GetAcceptMouseEvent(u"Busy", present, accept));
    EXPECT_EQ(accept, CItem::ACCEPTMOUSE_ON) << "a number not 0 is On";

    auto* text = CZuHookTextChanger::GetModule(a);
    ASSERT_NE(text, nullptr);
    struct Case {
        const char16_t* mode;
        bool enable;
        const char16_t* text;
    };
    for (const Case& c : {Case{u"", true, u"idle"}, Case{u"On", false, u"muted"}, Case{u"Busy", true, u"busy"}}) {
        // Starts as the opposite of the expected flag, so a GetText that left it untouched would
        // fail the case.
        bool enable = !c.enable;
        CString got;
        ASSERT_TRUE(text->GetText(c.mode, enable, got));
        EXPECT_EQ(enable, c.enable);
        EXPECT_EQ(got, c.text);
    }
    EXPECT_EQ(Text("a"), u"idle") << "the default mode's text applies at once";

    CStringArray modes;
    CZuHookToggleModeChange::GetModule(a)->GetToggleItemMode(modes);
    // "Off, On" is split at the comma alone, which leaves the second field with its leading space.
    ASSERT_EQ(modes.GetSize(), 2);
    EXPECT_EQ(modes[1], u" On") << "the fields are kept as written";

    // The mode is set directly, without the toggle list. The On record hides and disables the
    // item, but its enabletext="0" keeps "muted" from replacing the text.
    SetMode("a", u"On");
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_EQ(Text("a"), u"idle") << "the record's flag is off";
}

TEST_F(ModeChangerElements, ANamelessCommandsGivesItsModeNoCommands)
{
    ASSERT_TRUE(Load(R"(
        <Item classname="CZuItemPlain" name="b">
          <Rect>0,0,40,20</Rect>
          <Commands name="Click"><Command kind="B" command="Press"/></Commands>
          <ItemMode name="Quiet" set="1"><Commands/></ItemMode>
        </Item>)"));
    // No mode has been set by the test yet: set="1" already put the item in Quiet when it was
    // loaded.
    scene.Click("b");
    EXPECT_EQ(zutest::Take(scene.log), zutest::Log{}) << "the mode has its own, empty, event map";
    // The empty name is the default mode, whose Click commands were declared outside any ItemMode
    // and so answer again.
    SetMode("b", u"");
    scene.Click("b");
    EXPECT_EQ(zutest::Take(scene.log), (zutest::Log{"host:B/Press/"}));
}

// From the XML, and once more from the compiled copy alone.
TEST_F(ModeChangerElements, AToggleItemStepsItsModeAndItsLooksFollow)
{
    ASSERT_TRUE(Load(R"(
        <Item classname="CZuItemPlain" name="play">
          <Rect>10,10,90,40</Rect>
          <ToggleItemMode>Off,On</ToggleItemMode>
          <Text>Play</Text>
          <ToolTip>Starts</ToolTip>
          <Font><Color name="text">255,255,255</Color></Font>
          <Commands name="Click"><Command kind="Player" command="Toggle"/></Commands>
          <ItemMode name="On">
            <Text>Stop</Text>
            <ToolTip>Stops</ToolTip>
            <TextColor>255,0,0</TextColor>
            <AcceptMouseEvent>OwnOn</AcceptMouseEvent>
          </ItemMode>
          <Item classname="CZuItemPlain" name="lamp">
            <Rect>70,5,80,15</Rect>
            <CreateHook classname="CZuHookSyncModeParent"/>
            <ItemMode name="Off"><Visible>0</Visible><Enable>0</Enable></ItemMode>
            <ItemMode name="On"><Visible>1</Visible><Enable>1</Enable></ItemMode>
          </Item>
        </Item>)",
                     true));
    struct Step {
        const char* mode;
        const char16_t* text;
        const char16_t* tip;
        COLORREF colour;
        CItem::enumACCEPTMOUSE accept;
        bool lamp;  // the child, in its parent's mode: shown and enabled
    };
    // Each row is the state after one more click. The item starts in the default mode, which is
    // not in the toggle list, so the first click goes to the first field, Off, the second to On
    // and the third wraps back to Off. Off has no records of its own on this item, so its text,
    // tip and colour are those of the default mode.
    const Step steps[] = {
        {"Off", u"Play", u"Starts", kWhite, CItem::ACCEPTMOUSE_ON, false},
        {"On", u"Stop", u"Stops", kRed, CItem::ACCEPTMOUSE_OWNON, true},
        {"Off", u"Play", u"Starts", kWhite, CItem::ACCEPTMOUSE_OWNON, false},  // nothing sets it back
    };
    for (bool fromCopy : {false, true}) {
        SCOPED_TRACE(fromCopy ? "from the copy" : "from the XML");
        if (fromCopy) {
            // The reload starts the item over in its default mode, so the same three steps hold
            // for the second pass. play is looked up after it for that reason too, never carried
            // over from the first pass.
            ASSERT_TRUE(scene.Reload());
            CThreadLoop::RunUntilIdle();
        }
        CItem* play = scene.Find("play");
        ASSERT_NE(play, nullptr);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.mode);
            scene.Click("play");
            EXPECT_EQ(scene.Mode("play"), s.mode);
            EXPECT_EQ(Text("play"), s.text);
            CItemInterface::CToolTipInfo tip;
            play->OnToolTipProc(CPoint(1, 1), tip);
            EXPECT_EQ(tip.m_sText, s.tip);
            EXPECT_EQ(play->GetTextColor(), s.colour);
            // Only the On record names a mouse setting. Text, tip and colour fall back to default
            // records, but here the third step still reads OWNON.
            EXPECT_EQ(play->GetAcceptMouse(), s.accept);
            const CItem* lamp = scene.Find("lamp");
            ASSERT_NE(lamp, nullptr);
            EXPECT_EQ(scene.Mode("lamp"), s.mode);
            EXPECT_EQ(lamp->IsVisible(), s.lamp);
            EXPECT_EQ(lamp->IsEnabled(), s.lamp);
            EXPECT_EQ(zutest::Take(scene.log), (zutest::Log{"host:Player/Toggle/"}))
                << "the click still reaches the host";
        }
    }
}

}  // namespace
