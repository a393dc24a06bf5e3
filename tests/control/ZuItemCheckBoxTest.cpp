// The check box: clicks on its button and its text toggling the check,
// the modes "On"/"Off" of box and button, the commands reaching the host,
// the check left to the host, the button showing the text's state, the
// children styled by the skin (also from the compiled copy), and the class
// names of the box and its children.
#include <gtest/gtest.h>

#include "control/ZuItemCheckBox.h"
#include "item/ZuAttachModeManager.h"
#include "platform/wigo/IITextBox.h"
#include "tests/control/ControlTestSupport.h"

using namespace controltest;

namespace {

// A box "c" at (10, 10, 110, 30): its button (0, 0, 20, 20), its text
// (20, 0, 100, 20); both events send commands of kind "C".
const std::string kCommands = R"(<Command name="CheckBoxClick" kind="C" command="Click"/>)"
                              R"(<Command name="ChangeCheck" kind="C" command="Change"/>)";

// Holds one loaded check box with plain pointers to it, its button and its text. The pointers are
// good only until the box is deleted or the skin reloaded; after a reload Find() must run again
// before they are used.
struct CCheckScene {
    explicit CCheckScene(const std::string& extra, bool compiled = false)
    {
        // `extra` comes after the Rect and the commands, so a test can override what they set: a
        // later Size of 90,24 replaces the Rect's 100 x 20.
        loaded = scene.Load(R"(<BaseItem name="Main"><Item name="c" classname="CZuItemCheckBox">)"
                            R"(<Rect>10,10,110,30</Rect>)" +
                                kCommands + extra + "</Item></BaseItem>",
                            compiled);
        Find();
    }
    void Find()
    {
        box = scene.Find<CZuItemCheckBox>("c");
        button = box ? box->GetCheckButton() : nullptr;
        text = box ? box->GetItemTextBox() : nullptr;
    }
    std::string ButtonMode() const { return CZuAttachModeManager::GetMode(button).ToUtf8(); }
    // Pending mode messages delivered.
    std::string BoxMode() const { return scene.Mode("c"); }
    void ClickOn(const CItem* item)
    {
        Press(*item);
        Release(*item);
        zutest::CStageScene::Advance(1000);  // no double click with the next
    }

    CZuStage stage;
    // Declared after the stage because it is built on a reference to it; members are destroyed in
    // reverse order, so the scene goes first.
    zutest::CStageScene scene{stage};
    bool loaded = false;
    CZuItemCheckBox* box = nullptr;
    CItem* button = nullptr;
    CItem* text = nullptr;
};

TEST(CheckBox, AClickOnTheButtonTogglesTheCheckAndTheModesAndTellsTheHost)
{
    CCheckScene s("");
    ASSERT_TRUE(s.loaded);
    ASSERT_NE(s.button, nullptr);
    EXPECT_EQ(s.BoxMode(), "Off") << "from the end of creation on";
    EXPECT_EQ(s.ButtonMode(), "Off");
    s.ClickOn(s.button);
    EXPECT_TRUE(s.box->GetCheck());
    EXPECT_EQ(s.BoxMode(), "On");
    EXPECT_EQ(s.ButtonMode(), "On");
    // The click is told before the change it causes. An entry reads host:kind/command/parameter,
    // with the last part empty because these commands pass none. Take also empties the log, so the
    // second click is checked by itself.
    EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:C/Click/", "host:C/Change/"}));
    s.ClickOn(s.button);
    EXPECT_FALSE(s.box->GetCheck());
    EXPECT_EQ(s.BoxMode(), "Off");
    EXPECT_EQ(s.ButtonMode(), "Off");
    EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:C/Click/", "host:C/Change/"}));
}

TEST(CheckBox, TheButtonsPerModeLooksFollowTheCheck)
{
    CCheckScene s(R"(<CheckButton><ItemMode name="On"><Text>x</Text></ItemMode>)"
                  R"(<ItemMode name="Off"><Text>-</Text></ItemMode></CheckButton>)");
    ASSERT_NE(s.button, nullptr);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(CIITextBox::GetModule(s.button)->GetText(), u"-");
    s.ClickOn(s.button);
    EXPECT_EQ(CIITextBox::GetModule(s.button)->GetText(), u"x");
}

TEST(CheckBox, APressOnTheTextTogglesAtOnceOrWithTextClickOnlyOnTheClick)
{
    for (const bool textClick : {false, true}) {
        SCOPED_TRACE(textClick ? "text click on" : "text click off (the default)");
        CCheckScene s("");
        ASSERT_NE(s.text, nullptr);
        EXPECT_FALSE(s.box->IsTextClickEnable());
        s.box->EnableTextClick(textClick);
        Press(*s.text);
        // With text click off the press alone has already checked the box; with it on the check
        // waits for the release.
        EXPECT_EQ(s.box->GetCheck(), !textClick) << "at the press";
        Release(*s.text);
        EXPECT_TRUE(s.box->GetCheck()) << "after the click";
        EXPECT_EQ(s.BoxMode(), "On");
        // If the release toggled again after the press had, the box would be back at Off and the
        // log twice as long.
        EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:C/Click/", "host:C/Change/"})) << "once";
    }
}

TEST(CheckBox, CheckSetOnClickZeroLeavesTheCheckToTheHost)
{
    CCheckScene s("<CheckSetOnClick>0</CheckSetOnClick>");
    ASSERT_NE(s.box, nullptr);
    EXPECT_FALSE(s.box->IsCheckSetOnClick());
    s.ClickOn(s.button);
    EXPECT_FALSE(s.box->GetCheck());
    // With 0 the click is still reported but changes nothing, so no Change entry follows. That one
    // comes later, from SetCheck.
    EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:C/Click/"}));
    s.box->SetCheck(true);
    EXPECT_EQ(s.BoxMode(), "On") << "the host's check moves the modes";
    EXPECT_EQ(s.ButtonMode(), "On");
    EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:C/Change/"}));
}

// Unreadable values are ignored, and the load goes on.
TEST(CheckBox, UnreadableCheckSetOnClickIsIgnored)
{
    // Each row gives the elements and the setting expected from them. The 2 counts as true; x is
    // no number and leaves the current value, which is the default true when it stands alone and
    // false after a 0.
    struct Case {
        const char* name;
        const char* extra;
        bool setOnClick;
    } cases[] = {
        {"none", "", true},
        {"0", "<CheckSetOnClick>0</CheckSetOnClick>", false},
        {"2", "<CheckSetOnClick>2</CheckSetOnClick>", true},
        {"x", "<CheckSetOnClick>x</CheckSetOnClick>", true},
        {"x after 0", "<CheckSetOnClick>0</CheckSetOnClick><CheckSetOnClick>x</CheckSetOnClick>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Size stands behind the value under test, so a box of 90 x 24 proves that reading
        // went on past it.
        CCheckScene s(std::string(c.extra) + "<Size>90,24</Size>");
        ASSERT_TRUE(s.loaded);
        ASSERT_NE(s.box, nullptr);
        EXPECT_EQ(s.box->GetCheckSetOnClick(), c.setOnClick);
        EXPECT_EQ(s.box->IsCheckSetOnClick(), c.setOnClick);
        EXPECT_EQ(s.box->GetSize(), CSize(90, 24));
    }
}

TEST(CheckBox, WithSyncStateTheButtonShowsTheTextsState)
{
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "sync" : "no sync");
        CCheckScene s("");
        ASSERT_NE(s.text, nullptr);
        s.box->SetSyncItemState(sync);
        // Points are relative to the box: x 60 lies in the text's 20 to 100, and x 10 further down
        // lies in the button's 0 to 20.
        s.scene.Move("c", CPoint(60, 10));  // over the text
        EXPECT_EQ(s.text->GetItemStateText(), u"Hot");
        EXPECT_EQ(s.button->GetItemStateText(), sync ? u"Hot" : u"Normal");
        Press(*s.text);
        EXPECT_EQ(s.button->GetItemStateText(), sync ? u"Pushed" : u"Normal");
        Release(*s.text);
        s.scene.Move("c", CPoint(10, 10));  // over the button
        // Checked for both settings: with sync on, a text back in its default state must not hide
        // the button's own Hot.
        EXPECT_EQ(s.button->GetItemStateText(), u"Hot") << "its own state when the text's is the default";
    }
}

TEST(CheckBox, ABoxCheckedWhenItsCreationEndsIsOnWithoutAClick)
{
    CCheckScene s("");
    ASSERT_NE(s.box, nullptr);
    auto* other = new CZuItemCheckBox;
    // Checked before Create, so no later change of the check can set the modes; they have to be
    // taken from the check as the creation ends.
    other->SetCheck(true);
    ASSERT_TRUE(other->Create(s.box->GetParent()));
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(other->GetItemMode(), u"On");
    EXPECT_EQ(CZuAttachModeManager::GetMode(other->GetCheckButton()), u"On");
    delete other;
}

TEST(CheckBox, TheSkinStylesTheChildrenAlsoFromTheCompiledCopy)
{
    CCheckScene s(R"(<CheckButton><Title>x</Title><Size>30,20</Size></CheckButton>)"
                  R"(<CheckBoxText><Text>Loop</Text></CheckBoxText>)",
                  true);
    ASSERT_TRUE(s.loaded);
    for (const bool fromCopy : {false, true}) {
        SCOPED_TRACE(fromCopy ? "from the compiled copy" : "from the XML");
        // The first pass sees the items made from the XML. Reload builds them anew from the
        // compiled copy, so the old pointers must be replaced.
        if (fromCopy) {
            ASSERT_TRUE(s.scene.Reload());
            s.Find();
        }
        ASSERT_NE(s.button, nullptr);
        CThreadLoop::RunUntilIdle();
        EXPECT_EQ(CIITextBox::GetModule(s.button)->GetText(), u"x");
        EXPECT_EQ(s.button->GetSize(), CSize(30, 20));
        EXPECT_EQ(CIITextBox::GetModule(s.text)->GetText(), u"Loop");
    }
}

TEST(CheckBox, AChildLoadThatFailsFailsTheLoad)
{
    // A reference that wants one item and finds two fails.
    const std::string failing = R"(<Item name="x"/><Item name="x"/><ReferItem name="x" single="1"/>)";
    // The temporary scene lives to the end of the full expression, long enough to read loaded. The
    // failure arises among a child's elements and has to travel up to the whole load.
    EXPECT_FALSE(CCheckScene("<CheckBoxText>" + failing + "</CheckBoxText>").loaded);
    EXPECT_FALSE(CCheckScene("<CheckButton>" + failing + "</CheckButton>").loaded);
}

// Deletes the box "c" when its CheckBoxClick command arrives.
class CDeletingHost : public CZuCommandObserver {
public:
    explicit CDeletingHost(CZuStage& stage) : m_stage(stage) {}
    ~CDeletingHost() override { CloseCommands(); }
    void OnCommand(const CZuCommand& command) override
    {
        // Reacts to the command name alone, not its kind, and looks the box up by name; a Change
        // command passes without effect.
        if (command.Command == u"Click")
            delete m_stage.SearchItem(u"c", CString());
    }

private:
    CZuStage& m_stage;
};

TEST(CheckBox, ABoxTheHostDeletesOnItsClickEndsTheClickSafely)
{
    for (const bool onText : {false, true}) {
        SCOPED_TRACE(onText ? "a press on the text" : "a click on the button");
        CCheckScene s("");
        ASSERT_NE(s.box, nullptr);
        CDeletingHost host(s.stage);
        s.stage.GetCommandObservable().AddObserver(&host);
        const CItemRef box(s.box);
        const CItem* target = onText ? s.text : s.button;
        CPoint client;
        // Window and point are worked out before the press, because the target dies with the box.
        // That is also why raw messages go to the window here instead of ClickOn, which would use
        // the item again for the release.
        const HWND hwnd = WindowAt(*target, target->GetRectMyScale().CenterPoint(), client);
        InjectMouse(hwnd, WM_LBUTTONDOWN, client.x, client.y);
        InjectMouse(hwnd, WM_LBUTTONUP, client.x, client.y, MK_LBUTTON);
        CThreadLoop::RunUntilIdle();
        EXPECT_TRUE(box.IsDeleted());
        // Whatever was logged must be the click; a Change entry would mean that the click went on
        // with a deleted box.
        for (const std::string& line : zutest::Take(s.scene.log))
            EXPECT_EQ(line, "host:C/Click/") << "no change after the deletion";
        // The host is a local of this pass and is destroyed before the scene, so it is taken off
        // the stage's observers first.
        s.stage.GetCommandObservable().ReleaseObserver(&host);
    }
}

TEST(CheckBox, ClassNamesFollowTheChains)
{
    struct Case {
        CItem* item;
        std::vector<CString> names;
    };
    // Made without a stage or a Create call, since the names depend on the class alone.
    CZuItemCheckBox box;
    CZuItemCheckBox::CButton button;
    CZuItemCheckBox::CText text;
    const Case cases[] = {
        {&box, {u"CItem", u"CItemCheckBox", u"CZuItemCheckBox"}},
        {&button, {u"CItem", u"CZuItemButton", u"CZuItemCheckBox::CButton"}},
        {&text, {u"CItem", u"CItemTextBox", u"CZuItemTextBox", u"CZuItemCheckBox::CText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.back().ToUtf8());
        CStringArray names;
        c.item->GetClassNames(&names);
        // Asserted, as a differing count would let the loop index past the end of the expected
        // names.
        ASSERT_EQ(names.GetSize(), static_cast<int>(c.names.size()));
        for (int i = 0; i < names.GetSize(); ++i) {
            EXPECT_EQ(names[i], c.names[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(c.item->ExistClassName(names[i]));
        }
    }
    EXPECT_FALSE(box.ExistClassName(u"CZuItemButton"));
}

}  // namespace
