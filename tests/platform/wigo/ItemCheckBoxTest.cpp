// The check box base control: its children made at creation and laid out
// inside it, a click on the check button toggling the check with the
// events raised once per change, the text left to classes of their own,
// and a box deleted by its own event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemCheckBox.h"
#include "platform/wigo/ItemTextBox.h"
#include "tests/platform/wigo/WigoTestSupport.h"

namespace {

// Logs its check events; `deleteOnClick` deletes the box in OnCheckBoxClick.
class CLoggedBox : public CItemCheckBox {
public:
    explicit CLoggedBox(std::vector<std::string>* log) : m_log(log) {}
    // Destroy runs here, while the object is still a CLoggedBox: once this body ends, virtual
    // calls no longer reach the overrides above and m_log is gone.
    ~CLoggedBox() override { Destroy(); }
    void OnCheckBoxClick() override
    {
        // Logged before the branch, since after "delete this" no member may be touched. The log
        // itself belongs to the Scene and outlives the box.
        m_log->push_back("CheckBoxClick");
        if (deleteOnClick)
            delete this;
        else
            CItemCheckBox::OnCheckBoxClick();
    }
    void OnChangeCheck() override
    {
        // GetCheck already gives the new state when this event arrives, so the entry names what
        // the check changed to.
        m_log->push_back(GetCheck() ? "ChangeCheck on" : "ChangeCheck off");
        CItemCheckBox::OnChangeCheck();
    }
    bool IsCheckSetOnClick() override { return setOnClick; }
    bool GetCheckButtonArea(CRect& area) override
    {
        area = buttonArea;
        // A null rectangle answers false, which leaves the box to its default layout; a test opts
        // in by setting the field.
        return !buttonArea.IsRectNull();
    }
    bool GetTextBoxArea(CRect& area) override
    {
        area = textArea;
        return !textArea.IsRectNull();
    }

    bool setOnClick = true;
    bool deleteOnClick = false;
    CRect buttonArea;
    CRect textArea;

private:
    std::vector<std::string>* m_log;
};

// base (0,0,200,100) > box (10,10,110,30).
struct Scene {
    // Declared first so that it is destroyed last: the items below may still log through their
    // pointer while they go.
    std::vector<std::string> log;
    CItemsWnd wnd;
    CItem base;
    // Made with new because deleteOnClick runs delete on it, which a member object could not
    // survive.
    CLoggedBox* box = new CLoggedBox(&log);
    Scene()
    {
        base.SetRect(0, 0, 200, 100);
        box->SetRect(10, 10, 110, 30);
        // Only the base is created here. Each test creates the box itself, so it can set the box's
        // flags first.
        base.Create(&wnd);
    }
    void Send(UINT msg, CPoint at, WPARAM flags = 0)
    {
        wnd.ProcessMouseMessage(msg, flags, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }
    void Click(CPoint at)
    {
        Send(WM_MOUSEMOVE, at);
        Send(WM_LBUTTONDOWN, at, MK_LBUTTON);
        // The release carries no MK_LBUTTON, as the button is already up when Windows sends it.
        Send(WM_LBUTTONUP, at);
    }
    // In window coordinates. Less the box's corner (10,10) this is (10,10), inside the check
    // button's (0,0,20,20); kOnText becomes (50,10), inside the text's (20,0,100,20).
    static constexpr CPoint kOnButton{20, 20};
    static constexpr CPoint kOnText{60, 20};
};

TEST(ItemCheckBox, MakesItsChildrenWhenCreatedAndLaysThemOut)
{
    Scene s;
    EXPECT_EQ(s.box->GetCheckButton(), nullptr) << "nothing before it is created";
    ASSERT_TRUE(s.box->Create(&s.base));
    CItem* button = s.box->GetCheckButton();
    CItem* text = s.box->GetItemTextBox();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(button->GetParent(), s.box);
    EXPECT_TRUE(button->IsCreated() && text->IsCreated());
    EXPECT_NE(dynamic_cast<CItemTextBox*>(text), nullptr);
    EXPECT_EQ(s.box->GetRect(), CRect(10, 10, 110, 30));
    EXPECT_EQ(button->GetRect(), CRect(0, 0, 20, 20)) << "a square of the box's height at the left";
    EXPECT_EQ(text->GetRect(), CRect(20, 0, 100, 20));
    // The height grows from 20 to 30, so the button becomes 30 wide and the text starts at 30
    // instead of 20.
    s.box->SetSize(CSize(150, 30));
    EXPECT_EQ(button->GetRect(), CRect(0, 0, 30, 30));
    EXPECT_EQ(text->GetRect(), CRect(30, 0, 150, 30));

    s.box->buttonArea = CRect(130, 5, 150, 25);
    s.box->textArea = CRect(0, 0, 130, 30);
    // Setting the two fields tells the box nothing. The resize, 30 to 31 high, gives it a reason
    // to ask for the areas again.
    s.box->SetSize(CSize(150, 31));
    EXPECT_EQ(button->GetRect(), CRect(130, 5, 150, 25)) << "the areas the class gives";
    EXPECT_EQ(text->GetRect(), CRect(0, 0, 130, 30));

    // Destroy ends the window life of the children but keeps the objects, so the pointers taken
    // above stay usable.
    s.box->Destroy();
    ASSERT_TRUE(s.box->Create(&s.base));
    EXPECT_EQ(s.box->GetCheckButton(), button) << "created again, the same children";
    EXPECT_TRUE(button->IsCreated());
}

TEST(ItemCheckBox, AClickOnTheButtonTogglesAndRaisesEachEventOnce)
{
    Scene s;
    ASSERT_TRUE(s.box->Create(&s.base));
    s.Click(Scene::kOnButton);
    EXPECT_TRUE(s.box->GetCheck());
    s.Click(Scene::kOnButton);
    EXPECT_FALSE(s.box->GetCheck());
    // The click event comes before the check changes. The extra parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(s.log, (std::vector<std::string>{"CheckBoxClick", "ChangeCheck on", "CheckBoxClick", "ChangeCheck off"}));

    s.log.clear();
    s.Click(Scene::kOnText);
    EXPECT_TRUE(s.log.empty()) << "the library leaves clicks on the text alone";
    // Two clicks have brought the check back to off, so this sets the value it already has.
    s.box->SetCheck(false);
    EXPECT_TRUE(s.log.empty()) << "an unchanged check raises nothing";
    // A check set from code raises the change event but no click event.
    s.box->SetCheck(true);
    EXPECT_EQ(s.log, (std::vector<std::string>{"ChangeCheck on"}));
}

TEST(ItemCheckBox, WithoutSetOnClickTheCheckIsTheHosts)
{
    Scene s;
    s.box->setOnClick = false;
    ASSERT_TRUE(s.box->Create(&s.base));
    s.Click(Scene::kOnButton);
    EXPECT_FALSE(s.box->GetCheck());
    // The click is still reported, so a host can decide on the check itself.
    EXPECT_EQ(s.log, (std::vector<std::string>{"CheckBoxClick"}));
}

TEST(ItemCheckBox, ABoxDeletedByItsClickEventEndsTheClickSafely)
{
    Scene s;
    s.box->deleteOnClick = true;
    ASSERT_TRUE(s.box->Create(&s.base));
    // s.box dangles once the click has deleted the box, so the checks below go through this
    // reference and the base instead.
    CItemRef box(s.box);
    s.Click(Scene::kOnButton);
    EXPECT_TRUE(box.IsDeleted());
    EXPECT_EQ(s.log, (std::vector<std::string>{"CheckBoxClick"}));
    EXPECT_EQ(s.base.GetChildCount(), 0);
}

TEST(ItemCheckBox, AppendsItsClassNameAfterCItems)
{
    // Never created: the class names need neither a window nor a parent.
    CItemCheckBox box;
    CStringArray names;
    box.GetClassNames(&names);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[1], u"CItemCheckBox");
    EXPECT_TRUE(box.ExistClassName(u"CItemCheckBox"));
    // The text box is a child of the box, not one of its base classes, so its name does not count.
    EXPECT_FALSE(box.ExistClassName(u"CItemTextBox"));
}

}  // namespace
