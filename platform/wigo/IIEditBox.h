// CIIEditBox: the native edit control (the window class "Edit") in place
// over its item, for typing the item's text (its CIITextBox, made when
// missing).
//
// ShowEditBox asks the item for completion strings
// (OnEditBoxGetStringCandidate), makes the control over the item's
// rectangle in the items window with the item's text, font and horizontal
// alignment, selects the text, gives the control the key focus and raises
// OnEditBoxShowEditBox(true). Every change of the text goes to the text
// box, which raises OnTextBoxChangeText. Enter, Escape and the loss of the
// key focus ask to end (OnEditBoxEndRequest, with commit true, false and
// true and the text), then end. EndEditBox raises
// OnEditBoxShowEditBox(false) while the control still exists, destroys the
// control (the focus goes back to the items window when the control had
// it), gives the text box back the text it had when the box was shown
// unless it commits, and raises OnEditBoxEndEditBox(commit). The events
// reach the item and its hook modules; a handler may end the item or the
// module. An item that stops being drawn ends its box as the loss of the
// focus does; a destroyed item closes it without events. While shown, the
// control follows the item's place in the items window: when the item or
// any of its ancestors moves or changes size.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/fundo/KWindowMessageHook.h"
#include "platform/wigo/ItemModule.h"

class CIIEditBox : public CModuleStatics<CIIEditBox, CItemHookModule> {
public:
    explicit CIIEditBox(CItem* item) : CModuleStatics(item) {}
    ~CIIEditBox() override;

    // The most UTF-16 code units the user may enter; 0 or less: the
    // control's own limit. Applies to a shown box at once.
    void SetLimitText(int limit);
    int GetLimitText() const { return m_limit; }
    // Typing and pasting accept the digits 0 to 9 only (ES_NUMBER).
    void SetAcceptOnlyNumber(bool only);
    bool IsAcceptOnlyNumber() const { return m_onlyNumber; }

    // True when the box is shown (also when it was already); false when
    // the item is not created or its items window has no window.
    bool ShowEditBox();
    bool IsEditBoxShown() const { return m_control != nullptr; }
    // Nothing when the box is not shown.
    void EndEditBox(bool commit);
    // The control while the box is shown, else null.
    HWND GetControl() const { return m_control; }

    void OnChangedRect() override;
    void OnDrawableChanged() override;
    void OnDestroy() override { Close(); }

private:
    // Hears the control's notifications in its parent, the items window.
    // A module deleted while its hook passes a notification on leaves the
    // hook to be deleted by the loop, once the hook has returned.
    class CParentHook : public CKWindowMessageHook {
    public:
        explicit CParentHook(CIIEditBox* owner) : m_owner(owner) {}
        bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        // Deletes the hook now, or after the notification it passes on.
        void Drop();

    private:
        CIIEditBox* m_owner;
        int m_busy = 0;  // notifications being passed on
    };

    // On each ancestor while the box is shown: its moves move the control.
    class CAncestorWatch;
    void WatchAncestors();
    void UnwatchAncestors();

    void OnNotify(WORD code);
    void RequestEnd(bool commit);
    void TakeText();
    CRect GetControlRect() const;
    // Destroys the control without events.
    void Close();

    int m_limit = 0;
    bool m_onlyNumber = false;
    bool m_ending = false;
    HWND m_control = nullptr;
    CString m_original;
    CParentHook* m_parentHook = new CParentHook(this);
    std::vector<std::pair<CItemRef, CItemHookModule*>> m_watches;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};
