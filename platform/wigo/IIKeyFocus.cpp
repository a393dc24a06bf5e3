/*
 * Keeps a group's cursor and the key focus in step, in both directions. A key press yields a start
 * element, then a usable target, then a cursor change, which comes back through
 * OnCursorElementChanged and draws the focus along. The other way round, CIIKeyFocusElement makes
 * its element the cursor when its item gets the focus. FocusCursor does nothing once the focus
 * lies inside the cursor's item, so the two directions do not chase each other.
 */
#include "platform/wigo/IIKeyFocus.h"

#include "platform/winapi/Input.h"

// ---- CIIKeyFocusManager ----

CIIKeyFocusManager::CIIKeyFocusManager(CItem* item) : CModuleStatics(item)
{
    SetSelectMode(SELECTMODE_DISABLESELECT);
}

void CIIKeyFocusManager::FocusCursor()
{
    CItem* group = GetItem();
    CItem* cursor = GetElementItem(GetCursorElement());
    if (!group || !cursor || m_parentControl)
        return;
    CItem* focus = group->GetFocusItem();
    // A focus outside the group is not pulled in by a cursor change, and one deeper inside the
    // cursor's item stays where it is.
    if (!focus || !group->IsAncestorOf(focus) || cursor->IsAncestorOf(focus))
        return;
    for (CItem* item = cursor; item; item = item->GetParent()) {
        if (item->IsFocusRight()) {
            if (item != focus)
                item->SetFocus();
            return;
        }
        if (item == group)
            return;
    }
}

void CIIKeyFocusManager::OnCursorElementChanged(bool userOperation)
{
    (void)userOperation;
    FocusCursor();
}

int CIIKeyFocusManager::GetCurrentElement() const
{
    // With elements nested in each other, the lowest index that contains the focus wins.
    if (const CItem* focus = GetItem() ? GetItem()->GetFocusItem() : nullptr)
        for (int i = 0; i < GetElementCount(); ++i)
            if (const CItem* item = GetElementItem(i); item && item->IsAncestorOf(focus))
                return i;
    return GetCursorElement();
}

int CIIKeyFocusManager::FindUsable(int from, int step) const
{
    const int count = GetElementCount();
    int index = from;
    // At most count steps, so the search ends even when nothing is usable. With round select the
    // start element itself is tried last: from 1 of 3 going forward the order is 2, 0, 1.
    for (int tries = 0; tries < count; ++tries) {
        index += step;
        if (index < 0 || index >= count) {
            if (!IsRoundSelect())
                return -1;
            // Adding count first keeps the remainder from going negative: of 4 elements, -1
            // becomes 3 and 4 becomes 0.
            index = (index + count) % count;
        }
        if (const CItem* item = GetElementItem(index); item && item->IsDrawn() && item->IsEnabledInherit())
            return index;
    }
    return -1;
}

void CIIKeyFocusManager::OnTabOrderPreProcess(bool& handled, UINT key, UINT repeat, UINT flags)
{
    (void)repeat, (void)flags;
    if (handled || m_parentControl || GetElementCount() == 0 || GetKeyState(VK_CONTROL) < 0)
        return;
    const int current = GetCurrentElement();
    const int count = GetElementCount();
    int target = -1;
    switch (key) {
    case VK_TAB:
        if (!(m_keyMode & KEYMODE_TAB))
            return;
        // With no current element (-1), going back starts at count so that the last element is
        // tried first; going forward, -1 + 1 already gives 0.
        target = GetKeyState(VK_SHIFT) < 0 ? FindUsable(current < 0 ? count : current, -1) : FindUsable(current, +1);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        const bool vertical = key == VK_UP || key == VK_DOWN;
        if (!(m_keyMode & (vertical ? KEYMODE_UPDOWN : KEYMODE_LEFTRIGHT)))
            return;
        const bool back = key == VK_UP || key == VK_LEFT;
        target = back ? FindUsable(current < 0 ? count : current, -1) : FindUsable(current, +1);
        break;
    }
    case VK_HOME:
    case VK_END:
        if (!(m_keyMode & KEYMODE_HOMEEND))
            return;
        target = key == VK_HOME ? FindUsable(-1, +1) : FindUsable(count, -1);
        break;
    default: return;
    }
    // The key stays unhandled here, so others still get it.
    if (target < 0)
        return;
    handled = true;
    CAfterNotify scope(this, true);
    if (GetSelectMode() != SELECTMODE_DISABLESELECT)
        SetSelectSingle(target, true, true);
    SetAnchorElement(target);
    SetCursorElement(target, true);
}

// ---- CIIKeyFocusElement ----

CIIKeyFocusElement::CIIKeyFocusElement(CItem* item) : CModuleStatics(item)
{
    CIIGroupElement::CreateModule(item);
}

void CIIKeyFocusElement::OnSetFocus()
{
    if (CIIGroupElement* element = GetGroupElement())
        element->SetCursor(true);
}

void CIIKeyFocusElement::OnGroupElementCursorChanged(bool userOperation)
{
    (void)userOperation;
    CIIGroupElement* element = GetGroupElement();
    // An element that has just lost the cursor also gets here and must not move the focus.
    if (!element || !element->IsCursor())
        return;
    if (auto* manager = dynamic_cast<CIIKeyFocusManager*>(element->GetGroupManager()))
        manager->FocusCursor();
}
