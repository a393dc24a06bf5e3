// The condition, text and toggle-mode changers: which mode's record applies,
// when it applies, and how a click steps the mode.
#include <gtest/gtest.h>

#include "hook/ZuHookConditionChanger.h"
#include "hook/ZuHookTextChanger.h"
#include "hook/ZuHookTextDraw.h"
#include "hook/ZuHookToggleModeChange.h"
#include "item/ZuAttachModeManager.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemsWnd.h"
#include "tests/hook/ChangerScene.h"

namespace {

// base (0,0,200,100) > item (10,10,60,40), on the manual clock.
struct ModeChangers : zutest::ChangerScene {
    void SetUp() override
    {
        item.SetRect(10, 10, 60, 40);
        item.Create(&base);
    }
    void SetMode(const CString& mode) { SetModeOf(item, mode); }
    CString Text() const
    {
        const CIITextBox* box = CIITextBox::GetModule(&item);
        return box ? box->GetText() : CString(u"<none>");
    }
    CItem item;
};

TEST_F(ModeChangers, ConditionRecordsApplyPresentPartsWithDefaultFallBack)
{
    auto* cond = CZuHookConditionChanger::CreateModule(&item);
    EXPECT_FALSE(cond->Update()) << "no record at all";

    // After the mode come the present flag and then the value, so this stores a visible part of
    // false under the default mode.
    cond->SetVisible(u"", true, false);
    EXPECT_FALSE(item.IsVisible()) << "the default mode is current: applied at once";
    SetMode(u"On");
    EXPECT_FALSE(item.IsVisible()) << "\"On\" has no record: the default mode's hides it";

    // Shown by hand so that the switch to "Off" can prove something: its record holds an enabled
    // and a mouse part, and the missing visible part must not be filled from the default record,
    // which would hide the item again.
    item.SetVisible(true);
    cond->SetEnabled(u"Off", true, false);
    cond->SetAcceptMouseEvent(u"Off", true, CItem::ACCEPTMOUSE_OWNOFF);
    EXPECT_TRUE(item.IsEnabled()) << "\"Off\" is not current";
    SetMode(u"Off");
    EXPECT_TRUE(item.IsVisible()) << "the visible part is absent: visibility stays";
    EXPECT_FALSE(item.IsEnabled());
    EXPECT_EQ(item.GetAcceptMouse(), CItem::ACCEPTMOUSE_OWNOFF);

    // Starts as true so that the false checked below must have been written by the getter.
    bool present = true, visible = true;
    ASSERT_TRUE(cond->GetVisible(u"Off", present, visible));
    EXPECT_FALSE(present);
    EXPECT_FALSE(cond->GetVisible(u"On", present, visible)) << "getters never fall back";
}

TEST_F(ModeChangers, ConditionDefaultRecordWaitsForTheNextModeChange)
{
    // The mode leaves the default before the record is stored, so storing it applies nothing.
    // "Other" has no record of its own, and the switch to it reaches the default one by the
    // fall-back.
    SetMode(u"On");
    auto* cond = CZuHookConditionChanger::CreateModule(&item);
    cond->SetVisible(u"", true, false);
    EXPECT_TRUE(item.IsVisible()) << "the default mode is not the current mode";
    SetMode(u"Other");
    EXPECT_FALSE(item.IsVisible());
}

TEST_F(ModeChangers, TextRecordsApplyOnlyWithTheirFlag)
{
    SetMode(u"On");
    auto* text = CZuHookTextChanger::CreateModule(&item);
    EXPECT_NE(CZuHookTextDraw::GetModule(&item), nullptr) << "the text changer brings the text-draw hook";

    text->SetText(u"", true, u"any");
    EXPECT_EQ(Text(), u"any") << "a default record applies at once while the mode has none of its own";
    text->SetText(u"On", true, u"stop");
    EXPECT_EQ(Text(), u"stop");
    text->SetText(u"", true, u"other");
    EXPECT_EQ(Text(), u"stop") << "the current mode has its own record";

    text->SetText(u"Off", false, u"never");
    SetMode(u"Off");
    EXPECT_EQ(Text(), u"stop") << "a record with the flag off leaves the text";

    // This replaces the default record that held "other". "Third" has no record, so the lookup
    // ends on a default record whose flag is off, and the text stays "stop".
    text->SetText(u"", false, u"never");
    SetMode(u"Third");
    EXPECT_EQ(Text(), u"stop") << "also as the fall-back";
    EXPECT_TRUE(text->Update()) << "a record was found, though nothing changed";

    bool enable = true;
    CString got;
    ASSERT_TRUE(text->GetText(u"Off", enable, got));
    EXPECT_FALSE(enable);
    EXPECT_EQ(got, u"never");
    EXPECT_FALSE(text->GetText(u"Third", enable, got));
}

CStringArray Modes(std::initializer_list<const char16_t*> names)
{
    CStringArray out;
    for (const char16_t* name : names)
        out.Add(name);
    return out;
}

TEST_F(ModeChangers, ToggleStepsThroughTheList)
{
    struct Case {
        std::initializer_list<const char16_t*> list;
        const char16_t* from;
        const char16_t* expected;
        bool posts;
    };
    // The rows expect a click to find the current mode and take the entry after it, wrapping at
    // the end: "On" at index 1 of 2 goes to index 0, "Off". A mode outside the list, the empty one
    // included, goes to index 0, and an empty list changes nothing.
    const Case cases[] = {
        {{u"Off", u"On"}, u"On", u"Off", true},
        {{u"Off", u"On"}, u"Off", u"On", true},
        {{u"Off", u"On"}, u"Elsewhere", u"Off", true},
        {{u"Off", u"On"}, u"", u"Off", true},
        {{u"A", u"B", u"A"}, u"A", u"A", false},  // the last "A" leads to index 0
        {{}, u"A", u"A", false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << row++);
        CItem probe;
        probe.SetRect(0, 0, 5, 5);
        probe.Create(&base);
        CZuAttachModeManager::CreateModule(&probe)->SetMode(c.from, -1);
        // Drains the message of the start mode before the changer exists, so that a later hiding
        // can come only from the click.
        CThreadLoop::RunUntilIdle();
        auto* cond = CZuHookConditionChanger::CreateModule(&probe);
        cond->SetVisible(c.expected, true, false);  // shows whether the message came
        // Where from equals expected, storing the record has already hidden the probe. Showing it
        // again makes such a row end visible unless a message comes.
        probe.SetVisible(true);

        auto* toggle = CZuHookToggleModeChange::CreateModule(&probe);
        toggle->SetToggleItemMode(Modes(c.list));
        toggle->OnClick(0, CPoint(1, 1));
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(CZuAttachModeManager::GetMode(&probe), c.expected);
        EXPECT_EQ(!probe.IsVisible(), c.posts) << "the mode-changed message reached the changers";
        probe.Destroy();
    }
}

TEST_F(ModeChangers, ToggleListIsCopiedAndAppended)
{
    auto* toggle = CZuHookToggleModeChange::CreateModule(&item);
    CStringArray list = Modes({u"Off", u"On"});
    toggle->SetToggleItemMode(list);
    // If the hook kept a reference to the caller's array, this would empty its list and the count
    // below would be 2 instead of 4.
    list.RemoveAll();
    CStringArray out = Modes({u"x", u"y"});
    toggle->GetToggleItemMode(out);
    ASSERT_EQ(out.GetSize(), 4);
    EXPECT_EQ(out[0], u"x");
    EXPECT_EQ(out[1], u"y");
    EXPECT_EQ(out[2], u"Off");
    EXPECT_EQ(out[3], u"On");
}

}  // namespace
