// CItemsWnd: mouse messages become item events.
//
// The item under the mouse is found from the base item down: an item takes
// part when it is created and visible and its mouse acceptance is not Off;
// the point must lie inside its rectangle (so children are hit only inside
// their parent), its children are asked topmost first, and the item itself
// answers when it accepts mouse events and its OnCheckEffectiveMousePoint
// agrees. A left-button press makes the pressed item the touch item and,
// unless it declines, the captured item: mouse events go to it until the
// button goes up, and the click follows when the button goes up over it.
// Disabled items are hit (they hide what lies below) but get no button,
// click or wheel events. The tooltip (ItemsToolTip.h) follows the moves,
// presses and the leaving of the window.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemHitGrid.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

CPoint Local(const CItem* item, CPoint base)
{
    const CPoint origin = item->GetPositionBaseScale();
    return CPoint(base.x - origin.x, base.y - origin.y);
}

}  // namespace

CItem* CItemsWnd::HitTest(CItem* item, CPoint point)
{
    if (!item->m_created || !item->m_visible || item->m_acceptMouse == CItem::ACCEPTMOUSE_OFF ||
        !item->m_rect.PtInRect(point))
        return nullptr;
    const CPoint local(point.x - item->m_rect.left, point.y - item->m_rect.top);
    if (const CItemHitGrid* grid = item->GetChildIndex()) {
        if (CItem* hit = HitTestIndexed(*grid, local))
            return hit;
    } else {
        for (auto it = item->m_children.rbegin(); it != item->m_children.rend(); ++it)
            if (CItem* hit = HitTest(*it, local))
                return hit;
    }
    if (item->IsAcceptMouseEvent() && item->OnCheckEffectiveMousePoint(local))
        return item;
    return nullptr;
}

// The children of the point's cell and the spanning ones, topmost first.
CItem* CItemsWnd::HitTestIndexed(const CItemHitGrid& grid, CPoint local)
{
    static const std::vector<CItem*> none;
    const std::vector<CItem*>* cellAt = grid.CellAt(local);
    const std::vector<CItem*>& cell = cellAt ? *cellAt : none;
    const std::vector<CItem*>& spanning = grid.Spanning();
    auto c = cell.rbegin();
    auto s = spanning.rbegin();
    while (c != cell.rend() || s != spanning.rend()) {
        const bool fromCell = s == spanning.rend() || (c != cell.rend() && CItemZBelow{}(*s, *c));
        CItem* child = fromCell ? *c++ : *s++;
        if (CItem* hit = HitTest(child, local))
            return hit;
    }
    return nullptr;
}

// While an item is modal, only its subtree takes input.
CItem* CItemsWnd::GetItemFromPoint(CPoint basePoint) const
{
    CItem* base = GetpCItemBase();
    CItem* hit = base ? HitTest(base, basePoint) : nullptr;
    return IsInputTarget(hit) ? hit : nullptr;
}

bool CItemsWnd::IsInputTarget(const CItem* item) const
{
    return m_modal.empty() || (item && m_modal.back()->item->IsAncestorOf(item));
}

// The item under the mouse: while an item holds the capture only it can
// be, and only while the mouse is over it.
void CItemsWnd::RefreshOnMouseItem(CItem* hit, CPoint base)
{
    CItem* captured = GetCapturedItem();
    CItem* over = captured ? (hit == captured ? hit : nullptr) : hit;
    const CItemRef old(m_onMouse);
    if (over == old.GetAlive())
        return;
    m_onMouse.Reset(over);
    const CItemRef overAlive(over);
    StopHover();
    if (CItem* left = old.GetAlive()) {
        left->OnMouseOut(overAlive.GetAlive());
        if (old.IsAlive())
            left->CheckStateChange();
    }
    if (overAlive.IsAlive() && GetOnMouseItem() == over) {
        if (over->RaiseWithHooks(&CItemInterface::OnMouseIn, Local(over, base), old.GetAlive()))
            over->CheckStateChange();
        if (overAlive.IsAlive() && GetOnMouseItem() == over)
            StartHover(over);
    }
}

bool CItemsWnd::ProcessMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    CPoint client(lParam);
    if (message == WM_MOUSEWHEEL) {  // the wheel reports screen coordinates
        const CPoint origin = GetScreenOrigin();
        client = CPoint(client.x - origin.x, client.y - origin.y);
    }
    const CPoint base = CalcScalePoint(client, 1);
    const UINT flags = LOWORD(wParam);
    ToolTipOnMouseMessage(message);
    if (message == WM_MOUSELEAVE) {
        m_mouse.m_bInWindow = false;
        RefreshOnMouseItem(nullptr, m_mouse.m_point);
        return true;
    }
    m_mouse.m_point = base;
    m_mouse.m_nFlags = flags;
    m_mouse.m_bInWindow = true;
    CItem* hit = GetItemFromPoint(base);
    if (!m_eventHooks.empty()) {
        const std::vector<CItemEventHook*> hooks(m_eventHooks);
        CItemRef alive(hit);
        for (CItemEventHook* hook : hooks) {
            if (std::find(m_eventHooks.begin(), m_eventHooks.end(), hook) == m_eventHooks.end())
                continue;
            CItem* captured = GetCapturedItem();
            if (hook->OnItemMouseEvent(message, captured ? captured : hit, base))
                return true;
            // A hook that ended the item hit: the point is asked again,
            // and the next hook is watched for the new one.
            if (hit && !alive.IsAlive())
                alive.Reset(hit = GetItemFromPoint(base));
        }
    }

    switch (message) {
    case WM_MOUSEMOVE:
        OnItemsMouseMove(flags, base, hit);
        ToolTipOnMouseMove(flags, base);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnItemsLButtonPress(flags, base, hit, message == WM_LBUTTONDBLCLK); return true;
    case WM_LBUTTONUP: OnItemsLButtonRelease(flags, base, hit); return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: OnItemsRButton(flags, base, hit, message == WM_RBUTTONDOWN); return true;
    case WM_MOUSEWHEEL: {
        const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
        for (CItem* item = hit; item;) {
            const CItem::CGuard alive(item);
            if (item->IsEnabledInherit() && item->OnMouseWheel(flags, delta, Local(item, base)))
                break;
            item = alive.IsAlive() ? item->m_parent : nullptr;
        }
        return true;
    }
    default: return false;
    }
}

void CItemsWnd::OnItemsMouseMove(UINT flags, CPoint base, CItem* hit)
{
    CItem* touch = GetTouchItem();
    if (touch && touch->m_moveEnable && (flags & MK_LBUTTON) && DragMove(base))
        return;
    const CItemRef hitAlive(hit);
    const CItem* before = GetOnMouseItem();
    RefreshOnMouseItem(hit, base);
    // The mouse must rest for the hover delay: a move over the same item
    // starts the wait again.
    CItem* over = GetOnMouseItem();
    if (over && over == before && m_hoverItem.GetAlive() == over)
        StartHover(over);
    CItem* captured = GetCapturedItem();
    if (CItem* target = captured ? captured : hitAlive.GetAlive())
        target->RaiseWithHooks(&CItemInterface::OnMouseMove, flags, Local(target, base), hitAlive.GetAlive());
}

void CItemsWnd::OnItemsLButtonPress(UINT flags, CPoint base, CItem* hit, bool doubleClick)
{
    CItem* captured = GetCapturedItem();
    CItem* target = captured ? captured : hit;
    if (!target || !target->IsEnabledInherit())
        return;
    const CItemRef alive(target);
    const CItemRef hitAlive(hit);
    if (m_focusOnLButtonDown) {
        CItem* focus = target;
        while (focus && !focus->IsFocusRight())
            focus = focus->GetParent();
        if (focus)
            TakeFocus(focus);
        if (!alive.IsAlive())
            return;
    }
    m_touch.Reset(target);
    m_dragFrom = base;
    m_dragOrigin = target->GetRect().TopLeft();
    if (target->IsButtonDownMouseCapture())
        SetCapturedItem(target);
    if (!alive.IsAlive())
        return;
    // The focus and capture changes may have ended the item hit.
    RefreshOnMouseItem(hitAlive.IsAlive() ? hit : GetItemFromPoint(base), base);
    if (!alive.IsAlive())
        return;
    target->CheckStateChange();
    if (!alive.IsAlive())
        return;
    const auto down = doubleClick ? &CItemInterface::OnLButtonDblClk : &CItemInterface::OnLButtonDown;
    const auto event = doubleClick ? CItemInterface::MOUSEEVENT_LBUTTONDBLCLK : CItemInterface::MOUSEEVENT_LBUTTONDOWN;
    if (target->RaiseWithHooks(down, flags, Local(target, base)) &&
        target->Raise(&CItemInterface::OnMouseButtonEvent, event) && GetTouchItem() == target && target->m_periodic)
        StartPeriodic(target);
}

// The button-up goes to the captured item (else the item under the mouse);
// the capture taken for the press ends; the pressed item hears the click
// when the button went up over it.
void CItemsWnd::OnItemsLButtonRelease(UINT flags, CPoint base, CItem* hit)
{
    const CItemRef touched(std::move(m_touch));
    StopPeriodic();
    CItem* pressed = touched.GetAlive();
    if (pressed && pressed == GetDraggingItem()) {
        m_dragging.Reset();
        pressed->m_dragging = false;
        if (pressed->Raise(&CItemInterface::OnMoveEnd, true) && GetCapturedItem() == pressed)
            SetCapturedItem(nullptr);
        RefreshOnMouseItem(GetItemFromPoint(base), base);
        return;
    }
    CItem* captured = GetCapturedItem();
    CItem* target = captured ? captured : hit;
    const bool click = pressed && hit == pressed;
    if (target && target->IsEnabledInherit() &&
        target->RaiseWithHooks(&CItemInterface::OnLButtonUp, flags, Local(target, base)))
        target->Raise(&CItemInterface::OnMouseButtonEvent, CItemInterface::MOUSEEVENT_LBUTTONUP);
    if (touched.IsAlive() && GetCapturedItem() == pressed)
        SetCapturedItem(nullptr);
    if (click && touched.IsAlive())
        pressed->OnClick(flags, Local(pressed, base));
    if (touched.IsAlive())
        pressed->CheckStateChange();
    RefreshOnMouseItem(GetItemFromPoint(base), base);
}

// The right button's release asks for the context menu there.
void CItemsWnd::OnItemsRButton(UINT flags, CPoint base, CItem* hit, bool down)
{
    const CItemRef hitAlive(hit);
    RefreshOnMouseItem(hit, base);
    CItem* captured = GetCapturedItem();
    CItem* target = captured ? captured : hitAlive.GetAlive();
    if (!target || !target->IsEnabledInherit())
        return;
    const auto slot = down ? &CItemInterface::OnRButtonDown : &CItemInterface::OnRButtonUp;
    const auto event = down ? CItemInterface::MOUSEEVENT_RBUTTONDOWN : CItemInterface::MOUSEEVENT_RBUTTONUP;
    if (target->RaiseWithHooks(slot, flags, Local(target, base)) &&
        target->Raise(&CItemInterface::OnMouseButtonEvent, event) && !down)
        target->RaiseWithHooks(&CItemInterface::OnContextMenu, Local(target, base));
}

// The pressed item follows the mouse once it has moved 3 pixels.
bool CItemsWnd::DragMove(CPoint base)
{
    CItem* item = GetTouchItem();
    const CPoint delta(base.x - m_dragFrom.x, base.y - m_dragFrom.y);
    if (GetDraggingItem() != item) {
        if (std::abs(delta.x) < 3 && std::abs(delta.y) < 3)
            return false;
        m_dragging.Reset(item);
        item->m_dragging = true;
        if (!item->Raise(&CItemInterface::OnMoveBegin) || GetDraggingItem() != item)
            return true;
    }
    item->SetPosition(CPoint(m_dragOrigin.x + delta.x, m_dragOrigin.y + delta.y));
    return true;
}

void CItemsWnd::AddItemEventHook(CItemEventHook* hook)
{
    if (hook && std::find(m_eventHooks.begin(), m_eventHooks.end(), hook) == m_eventHooks.end())
        m_eventHooks.push_back(hook);
}

void CItemsWnd::RemoveItemEventHook(CItemEventHook* hook)
{
    std::erase(m_eventHooks, hook);
}

// ---- Periodic events and hover ----

void CItemsWnd::StartPeriodic(CItem* item)
{
    StopPeriodic();
    if (item->Raise(&CItemInterface::OnLButtonPeriodicBegin) && GetTouchItem() == item)
        m_periodic = std::make_shared<CItemsPeriodicEvent>(item, item->m_periodicAtOnce);
}

void CItemsWnd::StopPeriodic()
{
    if (!m_periodic)
        return;
    m_periodic->SetTimer(0);
    m_periodic.reset();
}

void CItemsWnd::StartHover(CItem* item)
{
    StopHover();
    if (item->GetMouseHover() <= 0)
        return;
    m_hoverItem.Reset(item);
    m_hoverTask = m_loop.PostTask(
        [life = m_life] {
            CItemsWnd* wnd = *life;
            if (!wnd)
                return;
            CItem* hovered = wnd->m_hoverItem.GetAlive();
            wnd->m_hoverItem.Reset();
            wnd->m_hoverTask = 0;
            if (hovered && hovered == wnd->GetOnMouseItem())
                hovered->OnMouseHover();
        },
        item->GetMouseHover());
}

void CItemsWnd::StopHover()
{
    if (m_hoverTask)
        m_loop.CancelTask(m_hoverTask);
    m_hoverTask = 0;
    m_hoverItem.Reset();
}
