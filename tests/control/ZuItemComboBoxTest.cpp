// The combo box: its elements, its list box's stage, and the drop-down
// list in its popup window: opened by the button below or above the combo
// box, chosen by a click or the keys, closed unchosen by Escape or a press
// outside.
#include <gtest/gtest.h>

#include <string>

#include "control/ZuItemComboBox.h"
#include "list/ZuItemListBox.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/display/Inject.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "stage/ZuClassFactory.h"
#include "tests/support/StageScene.h"

namespace {

using zutest::Log;
using zutest::Take;

// A class of the host's own, made by the host's factory.
class CHostPart : public CZuItemPlain {};
class CFactory : public CZuClassFactory {
public:
    using CZuClassFactory::CZuClassFactory;
    CZuItem* NewItem(const CString& className) override
    {
        return className == u"CHostPart" ? new CHostPart : CZuClassFactory::NewItem(className);
    }
};
class CStage : public CZuStage {
protected:
    CZuClassFactory* CreateClassFactory() override { return new CFactory(this); }
};

// A combo box 120 x 20 at (40, 100) with four rows 20 high, a list at
// most 70 high, and the settings given.
std::string Combo(const std::string& settings)
{
    // The settings stand after the fixed Rect and height limit, so they can replace either. The
    // four rows need 80, more than the limit of 70, so the limit shows in the list's height.
    return R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>
      <Item classname="CZuItemComboBox" name="combo">
        <Rect>40,100,160,120</Rect>
        <ListBoxHeightMax>70</ListBoxHeightMax>
        )" +
           settings + R"(
        <ListBox>
          <ListView><ListElementSize>0,20</ListElementSize></ListView>
          <AddString>red</AddString>
          <AddString>green</AddString>
          <AddString>blue</AddString>
          <AddString>black</AddString>
          <Item classname="CHostPart" name="hostpart"/>
        </ListBox>
        <Command name="ComboBoxSelectChanged" kind="Combo" command="Changed" paramA="%bUserOperation%"/>
      </Item>
      <Item name="elsewhere"><Rect>200,10,300,40</Rect></Item>
    </BaseItem>)";
}

struct ComboBox : zutest::TStageTest<CStage> {
    // Destroys the previous combo box first, so a test can load several skins in turn, and renews
    // the pointer; combo is to be used only after a true result.
    bool Load(const std::string& settings = "")
    {
        stage.Destroy();
        if (!scene.Load(Combo(settings)))
            return false;
        combo = scene.Find<CZuItemComboBox>("combo");
        return combo != nullptr;
    }
    HWND Popup() const { return combo->GetListBoxWnd()->GetSafeHwnd(); }
    CRect PopupRect() const
    {
        RECT r;
        GetWindowRect(Popup(), &r);
        return CRect(r);
    }
    // A click in the middle of a row of the open list.
    void ClickRow(int row)
    {
        // Rows are 20 high, so row 1 is clicked at y = 1 * 20 + 10 = 30. This holds while the list
        // is not scrolled.
        InjectClick(Popup(), 20, row * 20 + 10);
        CThreadLoop::RunUntilIdle();
    }
    void Key(UINT vk)
    {
        InjectKeyPress(Popup(), vk);
        CThreadLoop::RunUntilIdle();
    }
    // A click on the list button, the combo box's right 16 pixels.
    void OpenByButton() { scene.Click("combo", CPoint(112, 10)); }
    CZuItemComboBox* combo = nullptr;
};

TEST_F(ComboBox, ElementsSetTheComboAndBadValuesChangeNothing)
{
    struct Case {
        const char* settings;
        bool up;
        CPoint offset;
        int heightMax;
        int width;
        bool editable;
    };
    // Where a row has two elements, the second shows what a new or a bad value does to the first:
    // left is no direction and 7 is no point, so both leave the earlier value. The x leaves the 70
    // from the common skin, and 2 counts as true.
    const Case cases[] = {
        {"<ListBoxDirection>UP</ListBoxDirection>", true, CPoint(), 70, 0, false},
        {"<ListBoxDirection>UP</ListBoxDirection><ListBoxDirection>down</ListBoxDirection>", false, CPoint(), 70, 0,
         false},
        {"<ListBoxDirection>UP</ListBoxDirection><ListBoxDirection>left</ListBoxDirection>", true, CPoint(), 70, 0,
         false},
        {"<ListBoxOffset>3,4</ListBoxOffset><ListBoxOffset>7</ListBoxOffset>", false, CPoint(3, 4), 70, 0, false},
        {"<ListBoxHeightMax>x</ListBoxHeightMax><ListBoxWidth>90</ListBoxWidth>", false, CPoint(), 70, 90, false},
        {"<ComboBoxEditable>2</ComboBoxEditable>", false, CPoint(), 70, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(Load(c.settings));
        EXPECT_EQ(combo->GetListBoxDirection(), c.up);
        EXPECT_EQ(combo->GetListBoxOffset(), c.offset);
        EXPECT_EQ(combo->GetListBoxHeightMax(), c.heightMax);
        EXPECT_EQ(combo->GetListBoxWidth(), c.width);
        EXPECT_EQ(combo->IsEditable(), c.editable);
    }
}

TEST_F(ComboBox, TheListBoxReachesTheCombosStageAndItsFactory)
{
    ASSERT_TRUE(Load());
    auto* box = dynamic_cast<CZuItemListBox*>(combo->GetListBox());
    ASSERT_NE(box, nullptr);
    // The list box is shown in a popup window of its own and yet reports the combo box's stage.
    EXPECT_EQ(box->GetZuStage(), &stage);
    // CHostPart is known to the host's factory alone, so finding one inside the list box proves
    // that this factory was asked.
    EXPECT_TRUE(dynamic_cast<CHostPart*>(box->SearchChildCItem(u"hostpart", CString(), true)));
    EXPECT_EQ(combo->GetCount(), 4) << "the list box's rows are the combo box's";
}

TEST_F(ComboBox, TheButtonOpensTheListBelowOrAboveAtTheOffset)
{
    struct Case {
        const char* settings;
        CRect rect;  // on the screen, the host at (0, 0)
    };
    // Below, the list starts at the combo box's bottom: 120 + 70 = 190. Above, it ends at the top,
    // 100, giving 30 to 100, and the offset 5,-2 shifts that to 28 and 98. A limit of 0 means
    // none, so all four rows show, 120 + 80 = 200, and the width 60 replaces the combo box's 120.
    const Case cases[] = {
        {"", CRect(40, 120, 160, 190)},
        {"<ListBoxDirection>up</ListBoxDirection><ListBoxOffset>5,-2</ListBoxOffset>", CRect(45, 28, 165, 98)},
        {"<ListBoxHeightMax>0</ListBoxHeightMax><ListBoxWidth>60</ListBoxWidth>", CRect(40, 120, 100, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(Load(c.settings));
        const CRect origin = combo->GetRectScreenScale();
        ASSERT_EQ(origin.TopLeft(), CPoint(40, 100));
        EXPECT_FALSE(combo->IsListBoxOpened());
        EXPECT_FALSE(IsWindowVisible(Popup()));
        OpenByButton();
        EXPECT_TRUE(combo->IsListBoxOpened());
        EXPECT_TRUE(IsWindowVisible(Popup()));
        EXPECT_EQ(PopupRect(), c.rect);
        // With the capture the popup is also sent the mouse input outside its own area.
        EXPECT_EQ(GetCapture(), Popup());
        Key(VK_ESCAPE);
        EXPECT_FALSE(combo->IsListBoxOpened());
        EXPECT_FALSE(IsWindowVisible(Popup()));
    }
}

TEST_F(ComboBox, ARowIsChosenByAClickOrByTheKeysAndTheHostHearsIt)
{
    ASSERT_TRUE(Load());
    EXPECT_EQ(combo->GetCurSel(), -1);
    OpenByButton();
    ASSERT_TRUE(combo->IsListBoxOpened());
    ClickRow(1);
    EXPECT_FALSE(combo->IsListBoxOpened());
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetText(), u"green");
    // The parameter is bUserOperation: 1 for a choice made by click or key, 0 for the SetCurSel
    // call at the end.
    EXPECT_EQ(Take(scene.log), (Log{"host:Combo/Changed/1"}));

    scene.Click("combo", CPoint(30, 10));  // the text box opens it too
    ASSERT_TRUE(combo->IsListBoxOpened());
    // Down moves from green to blue but chooses nothing yet; Return does that and closes the list.
    Key(VK_DOWN);
    EXPECT_TRUE(combo->IsListBoxOpened());
    Key(VK_RETURN);
    EXPECT_FALSE(combo->IsListBoxOpened());
    EXPECT_EQ(combo->GetText(), u"blue");
    EXPECT_EQ(Take(scene.log), (Log{"host:Combo/Changed/1"}));

    OpenByButton();
    OpenByButton();
    EXPECT_FALSE(combo->IsListBoxOpened()) << "a second click closes";
    OpenByButton();
    // Moves away from blue first, so that Escape has something to discard.
    Key(VK_UP);
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo->IsListBoxOpened());
    OpenByButton();
    scene.Click("elsewhere");
    EXPECT_FALSE(combo->IsListBoxOpened()) << "a press outside closes it";
    EXPECT_EQ(combo->GetText(), u"blue") << "closed unchosen";
    // Three closings without a choice, by the button, by Escape and by a press outside, have sent
    // no command.
    EXPECT_TRUE(scene.log.empty());

    EXPECT_TRUE(combo->SetCurSel(0));
    EXPECT_EQ(combo->GetText(), u"red");
    // Rows are 0 to 3; index 4 is refused and sends no command, as the log below has one entry.
    EXPECT_FALSE(combo->SetCurSel(4));
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(Take(scene.log), (Log{"host:Combo/Changed/0"}));
}

TEST_F(ComboBox, AnEditableComboTakesTypedTextAndOnlyItsButtonOpensTheList)
{
    ASSERT_TRUE(Load("<ComboBoxEditable>1</ComboBoxEditable>"));
    // The same point opened the list of the combo box that is not editable; here it starts the
    // editing.
    scene.Click("combo", CPoint(30, 10));
    EXPECT_FALSE(combo->IsListBoxOpened());
    CIIEditBox* edit = CIIEditBox::GetModule(combo->GetTextBox());
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->IsEditBoxShown());
    scene.Type(u"teal");
    scene.PressKey(VK_RETURN);
    EXPECT_FALSE(edit->IsEditBoxShown());
    // No row is called teal, so an editable combo box accepts text outside its list.
    EXPECT_EQ(combo->GetText(), u"teal");
    OpenByButton();
    EXPECT_TRUE(combo->IsListBoxOpened());
}

TEST_F(ComboBox, HidingDisablingOrDeactivatingClosesTheList)
{
    ASSERT_TRUE(Load());
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        OpenByButton();
        ASSERT_TRUE(combo->IsListBoxOpened());
        if (hide)
            combo->SetVisible(false);
        else
            combo->SetEnable(false);
        // Checked without running the message loop, so the closing has to happen within the call
        // itself.
        EXPECT_FALSE(combo->IsListBoxOpened());
        EXPECT_FALSE(IsWindowVisible(Popup()));
        combo->SetVisible(true);
        combo->SetEnable(true);
    }
    OpenByButton();
    // The host window is made active first, so that taking the activation away is a real change.
    // The list must survive this step, or the last check would prove nothing.
    SetActiveWindow(scene.host);
    CThreadLoop::RunUntilIdle();
    ASSERT_TRUE(combo->IsListBoxOpened());
    SetActiveWindow(nullptr);
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(combo->IsListBoxOpened()) << "the owner window's deactivation closes it";

    // Kept before the stage goes, because Popup() reaches the window through the combo box, which
    // is destroyed with it.
    const HWND popup = Popup();
    stage.Destroy();
    EXPECT_FALSE(IsWindow(popup)) << "the popup goes with the combo box";
}

}  // namespace
