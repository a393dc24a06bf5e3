// CItemCheckBox: the base control of a check box: a check state, a check
// button child and a text child.
//
// Children. When the box is created (OnCreateEnd, before anything loads
// into it) it makes its check button through NewCheckButton and its text
// through NewText and creates them under itself; they are its children,
// deleted with it. A box destroyed and created again creates the same
// children again. They are laid out inside the box whenever its size
// changes: GetCheckButtonArea and GetTextBoxArea may give their
// rectangles (box coordinates); when they answer false the button is a
// square of the box's height at the left and the text fills the rest.
//
// Checking. A completed click on the check button calls SetCheckInquire.
// The library does nothing itself on a click on the text: a class of its
// own asks for the change through SetCheckInquire. SetCheckInquire raises
// OnCheckBoxClick on the box (and its hooks), then, when IsCheckSetOnClick
// answers true, toggles the check. Every change of the check (by the box
// or by SetCheck) redraws the box and raises OnChangeCheck on it and its
// hooks; an unchanged check raises nothing.
//
// Look. With its default look on, the box draws a dark square inside its
// check button while it is checked, over the button.
#pragma once

#include "platform/wigo/Item.h"

class CItemCheckBox : public CItem {
public:
    CItemCheckBox() = default;
    CItemCheckBox(const CItemCheckBox&) = delete;
    CItemCheckBox& operator=(const CItemCheckBox&) = delete;

    bool GetCheck() const { return m_bCheck; }
    // A change redraws the box and raises OnChangeCheck.
    void SetCheck(bool check);
    // The request to change the check, as a click on the check button makes.
    void SetCheckInquire();

    // Null before the box is first created, or after a child was deleted.
    CItem* GetCheckButton() const { return m_checkButton.Get(); }
    CItem* GetItemTextBox() const { return m_text.Get(); }

    static const CString& GetClassNameW();
    // CItem's names, then "CItemCheckBox".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Makes (or creates again) the children, then the event goes on.
    void OnCreateEnd() override;
    void OnChangedRect() override;
    void OnDrawAfterChildDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;

    // The children's rectangles in the box's coordinates; false: the
    // library's layout.
    virtual bool GetCheckButtonArea(CRect& area);
    virtual bool GetTextBoxArea(CRect& area);
    // Whether SetCheckInquire toggles the check (true here).
    virtual bool IsCheckSetOnClick();
    // The children, made by the box (a button item, a text box here);
    // null: the box has no such child.
    virtual CItem* NewCheckButton();
    virtual CItem* NewText();

protected:
    // Lays the children out inside the box.
    void LayoutChildren();

    bool m_bCheck = false;
    CItemRef m_checkButton;
    CItemRef m_text;

private:
    // Makes the child through `make` when there is none, and creates it.
    void CreateChild(CItemRef& child, CItem* (CItemCheckBox::*make)());
};
