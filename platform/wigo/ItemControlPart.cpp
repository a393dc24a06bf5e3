/*
 * Passes the mouse, slider and scroll bar events of a child item on to the control that made it.
 * Attach ties the module to an owner; each handler then asks Owner() afresh and drops the event
 * when the owner's item is gone. The child is passed along, so one owner can tell several parts
 * apart.
 */
#include "platform/wigo/ItemControlPart.h"

CItemControlPart* CItemControlPart::Attach(CItem* part, CItem* ownerItem, CItemControlPartOwner* owner)
{
    CItemControlPart* module = CreateModule(part);
    if (module) {
        // Both are set together: Owner() tests the item but returns the pointer, so the item must
        // be the one whose life covers the owner.
        module->m_ownerItem.Reset(ownerItem);
        module->m_owner = owner;
    }
    return module;
}

void CItemControlPart::OnLButtonDown(UINT, CPoint point)
{
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartLButtonDown(GetItem(), point);
}

// A quick second press acts as a press.
void CItemControlPart::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
}

void CItemControlPart::OnMouseMove(UINT flags, CPoint point, CItem*)
{
    // The flags are handed on here because they tell a drag from a plain move.
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartMouseMove(GetItem(), flags, point);
}

void CItemControlPart::OnLButtonUp(UINT, CPoint point)
{
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartLButtonUp(GetItem(), point);
}

void CItemControlPart::OnLButtonPeriodic()
{
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartPeriodic(GetItem());
}

void CItemControlPart::OnSliderPositionChanged(bool user)
{
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartSliderPositionChanged(GetItem(), user);
}

void CItemControlPart::OnSliderUserOperationEnd()
{
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartSliderUserOperationEnd(GetItem());
}

void CItemControlPart::OnScrollBarPositionChanged(bool user)
{
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartScrollBarPositionChanged(GetItem(), user);
}

void CItemControlPart::OnScrollBarUserOperationEnd()
{
    if (CItemControlPartOwner* owner = Owner())
        owner->OnPartScrollBarUserOperationEnd(GetItem());
}
