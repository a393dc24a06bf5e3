/*
 * Builds a check box from two child items, a button and a text, and keeps its checked state.
 * OnCreateEnd creates both, hooks the button's clicks and lays the children out; a changed rect
 * lays them out again. A click goes through the hook to SetCheckInquire, which may flip the state
 * through SetCheck. The box paints the mark itself after its children, so it lies over the button.
 * Handlers may delete the box along the way, so guards are asked before its members are used
 * again.
 */
#include "platform/wigo/ItemCheckBox.h"

#include <algorithm>

#include "platform/afx/TypeName.h"
#include "platform/pictra/KDibTools.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemTextBox.h"

namespace {

// The hook on the check button that passes its clicks to the box whose
// button it is.
class CCheckButtonClick : public CModuleStatics<CCheckButtonClick, CItemHookModule> {
public:
    using CModuleStatics::CModuleStatics;

    void OnClick(UINT flags, CPoint point) override
    {
        (void)flags, (void)point;
        CItem* button = GetItem();
        auto* box = button ? dynamic_cast<CItemCheckBox*>(button->GetParent()) : nullptr;
        // An item that is no longer the box's check button is ignored, even if it still carries
        // the hook.
        if (box && box->GetCheckButton() == button)
            box->SetCheckInquire();
    }
};

// The mark of a checked box: inside the button, a quarter of its smaller
// side in from each edge.
CRect MarkRect(const CRect& button)
{
    CRect mark = button;
    // A button of 20 by 16 gives an inset of 4 and a mark of 12 by 8.
    const int inset = std::min(button.Width(), button.Height()) / 4;
    mark.DeflateRect(inset, inset);
    return mark;
}

}  // namespace

void CItemCheckBox::SetCheck(bool check)
{
    if (check == m_bCheck)
        return;
    // Stored before OnChangeCheck, so the handler reads the new state.
    m_bCheck = check;
    UpdateItem(false);
    OnChangeCheck();
}

void CItemCheckBox::SetCheckInquire()
{
    const CGuard guard(this);
    OnCheckBoxClick();
    // The state is read after OnCheckBoxClick, so a change made by that handler is what gets
    // flipped.
    if (guard.IsAlive() && IsCheckSetOnClick())
        SetCheck(!m_bCheck);
}

const CString& CItemCheckBox::GetClassNameW()
{
    return ClassNameOf<CItemCheckBox>();
}

void CItemCheckBox::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemCheckBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

// Keeps an item already in the handle, makes one with make otherwise, and creates it under the box
// unless that has been done.
void CItemCheckBox::CreateChild(CItemRef& child, CItem* (CItemCheckBox::*make)())
{
    CItem* item = child.Get();
    if (!item) {
        item = (this->*make)();
        if (!item)
            return;
        child.Reset(item);
    }
    if (item->IsCreated())
        return;
    if (item->Create(this))
        child.Reset(item);  // the handle follows the created life
    else if (child.Get() && !child.Get()->GetParent())
        delete child.Get();  // never attached: nobody else owns it
}

void CItemCheckBox::OnCreateEnd()
{
    const CGuard guard(this);
    CreateChild(m_checkButton, &CItemCheckBox::NewCheckButton);
    if (!guard.IsAlive())
        return;
    CCheckButtonClick::CreateModule(m_checkButton.GetAlive());
    CreateChild(m_text, &CItemCheckBox::NewText);
    if (!guard.IsAlive())
        return;
    LayoutChildren();
    CItem::OnCreateEnd();
}

void CItemCheckBox::OnChangedRect()
{
    LayoutChildren();
    CItem::OnChangedRect();
}

void CItemCheckBox::LayoutChildren()
{
    const CRect box = GetRectMyScale();
    // By default the button takes a square at the left and the text the rest: in a box of 100 by
    // 20 the button spans 0 to 20 and the text 20 to 100. A box taller than wide leaves the text
    // no width.
    const int side = std::min(box.Height(), box.Width());
    const CGuard guard(this);
    if (CItem* button = m_checkButton.GetAlive()) {
        CRect area;
        if (!GetCheckButtonArea(area))
            area = CRect(0, 0, side, box.Height());
        button->SetRect(area);
    }
    // SetRect can run handlers that delete the box.
    if (!guard.IsAlive())
        return;
    if (CItem* text = m_text.GetAlive()) {
        CRect area;
        if (!GetTextBoxArea(area))
            area = CRect(side, 0, box.Width(), box.Height());
        text->SetRect(area);
    }
}

void CItemCheckBox::OnDrawAfterChildDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    const CGuard guard(this);
    CItem::OnDrawAfterChildDraw(dib, rect, clip);
    if (!guard.IsAlive() || !m_bCheck || !IsDefaultDrawEnable() || IsAlwaysTransparent())
        return;
    if (const CItem* button = m_checkButton.GetAlive(); button && button->IsVisible())
        CKDibTools::DrawBoxFill(dib, MarkRect(button->GetRectBaseScale()), RGB(64, 64, 64), GetColorDepth_f(), clip);
}

// False selects the default area of LayoutChildren; an override fills in area and returns true.
// GetTextBoxArea follows the same rule.
bool CItemCheckBox::GetCheckButtonArea(CRect& area)
{
    (void)area;
    return false;
}

bool CItemCheckBox::GetTextBoxArea(CRect& area)
{
    (void)area;
    return false;
}

// An override returning false keeps OnCheckBoxClick but leaves the state alone on a click.
bool CItemCheckBox::IsCheckSetOnClick()
{
    return true;
}

CItem* CItemCheckBox::NewCheckButton()
{
    auto* button = new CItem;
    // This module makes a plain item count as a button, so that GetItemState can report it as
    // pushed.
    CIIButton::CreateModule(button);
    return button;
}

CItem* CItemCheckBox::NewText()
{
    return new CItemTextBox;
}
