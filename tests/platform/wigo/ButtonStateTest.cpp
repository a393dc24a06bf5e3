// The pushed state is a button's: the same press leaves a plain item Hot
// and pushes an item with a CIIButton module (or a module derived from
// it), while both hear the press and the click.
#include <gtest/gtest.h>

#include "platform/winapi/Messages.h"
#include "platform/wigo/IIButton.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// Adds no behaviour to CIIButton, so the case that uses it shows that a module counts as a button
// through its base class and not only by its exact type.
class CDerivedButton : public CModuleStatics<CDerivedButton, CIIButton> {
public:
    using CModuleStatics::CModuleStatics;
};

// base (0,0,200,100) > item (10,10,60,40), with a hook that logs clicks.
struct Scene {
    // The order of the members matters: they are destroyed in reverse, so the items go before the
    // window and the log, to which the hook was given a pointer, goes last.
    Log log;
    CItemsWnd wnd;
    CItem base;
    CItem item;
    Scene()
    {
        base.SetRect(0, 0, 200, 100);
        item.SetRect(10, 10, 60, 40);
        base.Create(&wnd);
        item.Create(&base);
        new CLogHook(&item, &log, "item");
    }
    void Send(UINT msg, int x, int y, WPARAM flags = 0)
    {
        // Each coordinate is cut to a 16-bit half of lParam, as in a real mouse message.
        wnd.ProcessMouseMessage(msg, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
};

TEST(ButtonState, OnlyAnItemWithAButtonModuleIsPushedWhilePressed)
{
    struct Case {
        const char* name;
        void (*makeButton)(CItem*);
        const char16_t* pressed;
    };
    const Case cases[] = {
        {"plain item", [](CItem*) {}, u"Hot"},
        {"CIIButton", [](CItem* i) { CIIButton::CreateModule(i); }, u"Pushed"},
        {"a module derived from CIIButton", [](CItem* i) { CDerivedButton::CreateModule(i); }, u"Pushed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.makeButton(&s.item);
        s.Send(WM_MOUSEMOVE, 20, 20);
        EXPECT_EQ(s.item.GetItemStateText(), u"Hot");
        s.Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
        EXPECT_EQ(s.item.GetItemStateText(), c.pressed);
        // (120, 20) is off the item but still on the base. The button is held, yet the item must
        // not stay pushed.
        s.Send(WM_MOUSEMOVE, 120, 20, MK_LBUTTON);
        EXPECT_EQ(s.item.GetItemStateText(), u"Normal") << "pressed, the mouse off it";
        // No mouse message is sent in between: the same state, pressed with the mouse away, reads
        // as HotOut once the item is said to have one.
        s.item.SetItemStateHotOutExist(true);
        EXPECT_EQ(s.item.GetItemStateText(), u"HotOut");
        s.Send(WM_MOUSEMOVE, 20, 20, MK_LBUTTON);
        EXPECT_EQ(s.item.GetItemStateText(), c.pressed) << "back over it";
        s.Send(WM_LBUTTONUP, 20, 20);
        EXPECT_EQ(s.item.GetItemStateText(), u"Hot");
        // Leaving and coming back while pressed must still give exactly one click.
        EXPECT_EQ(s.log, (Log{"item:Click"})) << "every item that takes the mouse is clicked";
    }
}

TEST(ButtonState, TheStateChangeIsHeardOnlyWhenTheStateChanges)
{
    struct CStateItem : CItem {
        std::vector<CString> states;
        void OnChangeState() override
        {
            // Expects the new state to be in place already when the handler runs, so the text
            // recorded is the state entered.
            states.push_back(GetItemStateText());
            CItem::OnChangeState();
        }
    };
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "button" : "plain");
        CItemsWnd wnd;
        CItem base;
        base.SetRect(0, 0, 200, 100);
        base.Create(&wnd);
        CStateItem item;
        item.SetRect(10, 10, 60, 40);
        item.Create(&base);
        if (button)
            CIIButton::CreateModule(&item);
        // All three messages are at the same point, so only the button's press and release can
        // change the state after the first move.
        for (const UINT msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
            wnd.ProcessMouseMessage(msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(20, 20));
        // The plain item is Hot from the move onwards, so its press and release must add no
        // entries.
        const std::vector<CString> expected =
            button ? std::vector<CString>{u"Hot", u"Pushed", u"Hot"} : std::vector<CString>{u"Hot"};
        EXPECT_EQ(item.states, expected);
    }
}

}  // namespace
