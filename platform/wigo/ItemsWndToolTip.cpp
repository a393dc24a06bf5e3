// CItemsWnd: the tooltip (the rules are in ItemsToolTip.h).
#include "platform/winapi/Backend.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr UINT kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN;
}

}  // namespace

std::optional<CItemsToolTip> CItemsWnd::GetShownToolTip() const
{
    if (!m_toolTip.m_shown)
        return std::nullopt;
    CItemsToolTip tip = m_toolTip.m_tip;
    tip.m_pItem = m_toolTip.m_item.Get();
    return tip;
}

void CItemsWnd::HideToolTip()
{
    if (!m_toolTip.m_shown)
        return;
    m_toolTip.m_shown = false;
    m_toolTip.m_tip = CItemsToolTip();
    m_toolTip.m_item.Reset();
    if (m_hWnd)
        GetDisplayBackend().HideToolTip(m_hWnd);
}

void CItemsWnd::CancelToolTipWait()
{
    if (m_toolTip.m_wait)
        m_loop.CancelTask(m_toolTip.m_wait);
    m_toolTip.m_wait = 0;
}

// Leaving the window ends the tooltip; a press ends it and silences the
// item under the mouse.
void CItemsWnd::ToolTipOnMouseMessage(UINT message)
{
    if (message == WM_MOUSELEAVE) {
        CancelToolTipWait();
        HideToolTip();
    } else if (IsButtonDown(message)) {
        ToolTipOnKeyDown();
    }
}

void CItemsWnd::ToolTipOnKeyDown()
{
    CancelToolTipWait();
    m_toolTip.m_silenced.Reset(m_toolTip.m_shown ? m_toolTip.m_item.Get() : GetOnMouseItem());
    HideToolTip();
}

// After the items have seen the move: the tooltip stays while the mouse is
// in its area; otherwise the wait for the mouse to rest starts again.
void CItemsWnd::ToolTipOnMouseMove(UINT flags, CPoint base)
{
    CItemsToolTipState& t = m_toolTip;
    if (t.m_shown) {
        const CItem* item = t.m_item.Get();
        if (item && item->IsDrawn() && t.m_tip.m_rcArea.PtInRect(base))
            return;
        HideToolTip();
    }
    CItem* over = GetOnMouseItem();
    if (t.m_silenced.Get() && t.m_silenced.Get() == over)
        return;
    t.m_silenced.Reset();
    if (!over || GetTouchItem() || (flags & kButtons)) {
        CancelToolTipWait();
        return;
    }
    // A move that does not move the mouse (a window appearing under it)
    // keeps the wait.
    if (t.m_wait && base == t.m_restPoint)
        return;
    CancelToolTipWait();
    t.m_restPoint = base;
    t.m_wait = m_loop.PostTask(
        [life = m_life] {
            if (CItemsWnd* wnd = *life) {
                wnd->m_toolTip.m_wait = 0;
                wnd->AskToolTip();
            }
        },
        kToolTipDelayMs);
}

void CItemsWnd::ToolTipForget(const CItem* item)
{
    if (m_toolTip.m_shown && m_toolTip.m_item.Get() == item)
        HideToolTip();
}

// The mouse has rested: the item under it answers with a fresh record.
void CItemsWnd::AskToolTip()
{
    CItem* item = GetOnMouseItem();
    if (m_toolTip.m_shown || !item || !m_mouse.m_bInWindow || GetTouchItem())
        return;
    const CPoint base = m_mouse.m_point;
    const CPoint origin = item->GetPositionBaseScale();
    CItemInterface::CToolTipInfo info;
    CItem::CGuard alive(item);
    item->OnToolTipProc(CPoint(base.x - origin.x, base.y - origin.y), info);
    if (!alive.IsAlive() || item != GetOnMouseItem() || m_toolTip.m_shown || !info.m_bShow || info.m_sText.IsEmpty())
        return;
    CItemsToolTip& tip = m_toolTip.m_tip;
    tip.m_sText = info.m_sText;
    tip.m_bBalloon = info.m_bBalloon;
    tip.m_point = base;
    if (info.m_rcArea.IsRectEmpty()) {
        tip.m_rcArea = item->GetVisibleRectBaseScale();
    } else {
        // The item may have moved while it answered.
        const CPoint at = item->GetPositionBaseScale();
        tip.m_rcArea = info.m_rcArea;
        tip.m_rcArea.OffsetRect(at.x, at.y);
    }
    m_toolTip.m_item.Reset(item);
    m_toolTip.m_shown = true;
    if (!m_hWnd)
        return;
    CToolTipRequest request;
    request.owner = m_hWnd;
    const CPoint client = CalcScalePoint(base, 0);
    const CPoint screen = GetScreenOrigin();
    request.point = POINT{screen.x + client.x, screen.y + client.y};
    request.text = tip.m_sText.Std();
    request.balloon = tip.m_bBalloon;
    GetDisplayBackend().ShowToolTip(request);
}
