/*
 * Turns the selection and cursor state of an item's group element into one of five mode names and
 * sets it through the item's mode manager. Both hooks work through SetModeFromElement, which reads
 * the element afresh on each call, so the events' own arguments are not needed.
 */
#include "hook/ZuHookGroupElementModeChange.h"

#include "item/ZuAttachModeManager.h"
#include "platform/wigo/IIGroupManager.h"

namespace {

// Sets the item's mode from its group element; `withFocus` lets the item's
// focus count.
void SetModeFromElement(CItem* item, bool withFocus)
{
    if (!item)
        return;
    const CIIGroupElement* element = CIIGroupElement::CreateModule(item);
    const bool focused = withFocus && item->IsFocusedInherit();
    const CString mode = CZuHookGroupElementModeChange::ModeFor(element->IsSelected(), element->IsCursor(), focused);
    CZuAttachModeManager::CreateModule(item)->SetMode(mode, -1);
}

}  // namespace

// ---- CZuHookGroupElementModeChange ----

CZuHookGroupElementModeChange::CZuHookGroupElementModeChange(CItem* item) : CModuleStatics(item)
{
    SetModeFromElement(item, false);
}

CString CZuHookGroupElementModeChange::ModeFor(bool selected, bool cursor, bool focused)
{
    // Focus is tested before the cursor: selected, cursor and focused together give
    // "SelectedFocused". Without selection the focus is ignored, so cursor and focused give
    // "Cursor".
    if (selected && focused)
        return u"SelectedFocused";
    if (selected)
        return cursor ? u"SelectedCursor" : u"Selected";
    return cursor ? u"Cursor" : u"Normal";
}

void CZuHookGroupElementModeChange::OnGroupElementSelectChanged(bool)
{
    SetModeFromElement(GetItem(), false);
}

void CZuHookGroupElementModeChange::OnGroupElementCursorChanged(bool)
{
    SetModeFromElement(GetItem(), false);
}

// ---- CZuHookGroupElementModeChangeWithFocus ----

CZuHookGroupElementModeChangeWithFocus::CZuHookGroupElementModeChangeWithFocus(CItem* item) : CModuleStatics(item)
{
    SetModeFromElement(item, false);
}

// The hook handles no focus event, so a change of focus alone is picked up at the next draw.
// Setting the mode on each draw is harmless because an unchanged mode posts nothing.
void CZuHookGroupElementModeChangeWithFocus::OnDraw(CKDib*, const CRect&, const CRect&)
{
    SetModeFromElement(GetItem(), true);
}

void CZuHookGroupElementModeChangeWithFocus::OnGroupElementSelectChanged(bool)
{
    SetModeFromElement(GetItem(), true);
}

void CZuHookGroupElementModeChangeWithFocus::OnGroupElementCursorChanged(bool)
{
    SetModeFromElement(GetItem(), true);
}
