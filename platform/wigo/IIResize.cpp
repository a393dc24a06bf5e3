/*
 * Turns presses on the item's edge bands and title band into drags of the owner window. An event
 * hook on the items window sees the mouse messages, HitTest picks the sides for a press, and
 * m_drag carries the drag until the button goes up or the capture is lost. m_hooked records which
 * window holds the hook, so Hook and Unhook can be called repeatedly.
 */
#include "platform/wigo/IIResize.h"

#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"

CIIResize::CIIResize(CItem* item) : CModuleStatics(item)
{
    // For an item not created yet, OnCreateEnd sets the hook.
    if (item && item->IsCreated())
        Hook();
}

CIIResize::~CIIResize()
{
    Unhook();
}

void CIIResize::Hook()
{
    CItemsWnd* wnd = GetItem()->GetItemsWnd();
    if (wnd == m_hooked)
        return;
    Unhook();
    if (wnd)
        wnd->AddItemEventHook(&m_hook);
    m_hooked = wnd;
}

void CIIResize::Unhook()
{
    if (m_hooked)
        m_hooked->RemoveItemEventHook(&m_hook);
    m_hooked = nullptr;
}

void CIIResize::OnDestroy()
{
    m_drag.End();
    Unhook();
}

UINT CIIResize::HitTest(CPoint base, const CItem* hit) const
{
    const CItem* item = GetItem();
    if (!item || !item->IsDrawn() || !item->IsEnabledInherit())
        return 0;
    CRect frame = item->GetRectBaseScale();
    frame.DeflateRect(m_margin);
    if (!frame.PtInRect(base))
        return 0;
    UINT sides = 0;
    // In a frame from 0 to 200 with bands of 4, x from 0 to 3 is left and 196 to 199 is right.
    // Where the two overlap, left wins.
    if (base.x < frame.left + m_sides.left)
        sides |= CItemsWindowDrag::SIDE_LEFT;
    else if (base.x >= frame.right - m_sides.right)
        sides |= CItemsWindowDrag::SIDE_RIGHT;
    if (base.y < frame.top + m_sides.top)
        sides |= CItemsWindowDrag::SIDE_TOP;
    else if (base.y >= frame.bottom - m_sides.bottom)
        sides |= CItemsWindowDrag::SIDE_BOTTOM;
    if (sides)
        return sides;
    // The title height counts from the frame's top, so a top band of 4 and a title of 30 leave y
    // from 4 to 29 for moving.
    return hit == item && base.y < frame.top + m_titleBarCY ? CItemsWindowDrag::SIDE_ALL : 0;
}

bool CIIResize::OnItemMouseEvent(UINT message, CItem* item, CPoint base)
{
    CItem* self = GetItem();
    if (m_drag.IsDragging()) {
        switch (message) {
        case WM_MOUSEMOVE:
            if (GetKeyState(VK_LBUTTON) < 0) {
                m_drag.Drag(base);
                return true;
            }
            [[fallthrough]];  // the button went up where the window did not see it
        case WM_LBUTTONUP:
            m_drag.End();
            self->CaptureOff();
            return true;
        default: return false;
        }
    }
    if (message != WM_LBUTTONDOWN)
        return false;
    const UINT sides = HitTest(base, item);
    if (!sides || !m_drag.Begin(self, sides, base))
        return false;
    self->CaptureOn();  // the mouse stays with the drag outside the window
    return true;
}
