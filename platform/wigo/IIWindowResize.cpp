/*
 * Turns mouse movement over an item into a new place or size for the owner window. CIIWindowResize
 * hands its item's mouse events to CItemsWindowDrag: Begin records the window's rectangle and the
 * mouse's screen position, Drag applies the whole distance since then to that recorded rectangle,
 * and End forgets the window.
 */
#include "platform/wigo/IIWindowResize.h"

#include <algorithm>

#include "platform/winapi/Messages.h"
#include "platform/winapi/WindowPos.h"
#include "platform/wigo/ItemsWnd.h"

// ---- CItemsWindowDrag ----

bool CItemsWindowDrag::Begin(const CItem* item, UINT sides, CPoint base)
{
    End();
    const CItemsWnd* wnd = item ? item->GetItemsWnd() : nullptr;
    const CWnd* owner = wnd ? wnd->GetParentOwner() : nullptr;
    if (!(sides & SIDE_ALL) || !owner || !owner->m_hWnd || IsZoomed(owner->m_hWnd) || IsIconic(owner->m_hWnd))
        return false;
    m_owner = owner->m_hWnd;
    m_wnd = wnd;
    m_sides = sides & SIDE_ALL;
    GetWindowRect(m_owner, &m_start);
    m_from = ToScreen(base);
    return true;
}

CPoint CItemsWindowDrag::ToScreen(CPoint base) const
{
    const CPoint client = m_wnd->CalcScalePoint(base, 0);
    const CPoint origin = m_wnd->GetScreenOrigin();
    return CPoint(origin.x + client.x, origin.y + client.y);
}

void CItemsWindowDrag::Drag(CPoint base)
{
    if (!m_owner || !IsWindow(m_owner)) {
        End();
        return;
    }
    // Measured on the screen, because the items window's own origin moves along when the left or
    // top side does.
    const CPoint at = ToScreen(base);
    const int dx = at.x - m_from.x, dy = at.y - m_from.y;
    CRect r = m_start;
    if (m_sides == SIDE_ALL) {
        r.OffsetRect(dx, dy);
    } else {
        MINMAXINFO mmi{};
        // These limits stand if the window leaves the structure as it is; the least size of 0 is
        // then raised to 1 by hold.
        mmi.ptMaxTrackSize = POINT{0x7FFF, 0x7FFF};
        SendMessageW(m_owner, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        const auto hold = [](LONG size, LONG least, LONG most) {
            const LONG low = std::max<LONG>(least, 1);
            return std::clamp<LONG>(size, low, std::max(most, low));
        };
        if (m_sides & SIDE_LEFT)
            r.left += dx;
        if (m_sides & SIDE_RIGHT)
            r.right += dx;
        if (m_sides & SIDE_TOP)
            r.top += dy;
        if (m_sides & SIDE_BOTTOM)
            r.bottom += dy;
        const LONG cx = hold(r.right - r.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
        const LONG cy = hold(r.bottom - r.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
        // The side opposite the dragged one stays. If the left side of a window from 100 to 400 is
        // dragged by 250, the width would be 50; with a least width of 120 the left side stops at
        // 280.
        if (m_sides & SIDE_LEFT)
            r.left = r.right - cx;
        else
            r.right = r.left + cx;
        if (m_sides & SIDE_TOP)
            r.top = r.bottom - cy;
        else
            r.bottom = r.top + cy;
    }
    SetWindowPos(m_owner, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- CIIWindowResize ----

void CIIWindowResize::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    if (CItem* item = GetItem(); item && m_mode)
        m_drag.Begin(item, m_mode, item->GetPositionBaseScale() + point);
}

void CIIWindowResize::OnMouseMove(UINT flags, CPoint point, CItem* item)
{
    (void)item;
    if (!m_drag.IsDragging())
        return;
    // A move without the button means that the release did not arrive here, so the drag ends.
    if (flags & MK_LBUTTON)
        m_drag.Drag(GetItem()->GetPositionBaseScale() + point);
    else
        m_drag.End();
}

void CIIWindowResize::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    m_drag.End();
}
