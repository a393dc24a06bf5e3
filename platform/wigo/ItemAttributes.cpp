// CItem: geometry, visibility, enabling, colour depth, z-order, the mouse,
// the key focus, item states and the font.
#include <algorithm>

#include "platform/wigo/Item.h"
#include "platform/wigo/IIFadeAnime.h"
#include "platform/wigo/IIMoveAnime.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsWnd.h"

// ---- Geometry ----

CRect CItem::ClampSize(const CRect& rect) const
{
    auto clamp = [](LONG v, LONG lo, LONG hi) {
        if (hi > 0)
            v = std::min(v, hi);
        return std::max(v, lo);
    };
    const LONG w = clamp(rect.Width(), std::max<LONG>(m_minSize.cx, 0), m_maxSize.cx);
    const LONG h = clamp(rect.Height(), std::max<LONG>(m_minSize.cy, 0), m_maxSize.cy);
    return CRect(rect.left, rect.top, rect.left + w, rect.top + h);
}

void CItem::SetRect(const CRect& rect)
{
    if (IsAnimationEnable() && m_created) {
        Move(kAnimationMs, rect, 0);
        return;
    }
    if (CIIMoveAnime* move = CIIMoveAnime::GetModule(this))
        move->Stop();
    ApplyRect(ClampSize(rect), false);
}

void CItem::SetSize(const CSize& size)
{
    SetRect(CRect(m_rect.TopLeft(), size));
}

void CItem::SetPosition(const CPoint& point)
{
    SetRect(CRect(point, m_rect.Size()));
}

// Stores the rectangle and raises the rect events: position, size, rect
// (with the hooks), the children's parent-rect notices and, unless a move
// is still running, the end of the change.
void CItem::ApplyRect(const CRect& rect, bool animating)
{
    if (rect == m_rect)
        return;
    const bool moved = rect.TopLeft() != m_rect.TopLeft();
    const bool resized = rect.Size() != m_rect.Size();
    UpdateItem(false);
    m_rect = rect;
    UpdateItem(false);
    if (m_parent)
        m_parent->ChildrenChanged();
    if (resized)
        ChildrenChanged();

    CGuard guard(this);
    if (moved)
        OnChangedPosition(animating);
    if (resized && guard.IsAlive())
        OnChangedSize(animating);
    if (!guard.IsAlive())
        return;
    RaiseWithHooks(&CItemInterface::OnChangedRect);
    if (!guard.IsAlive())
        return;
    NotifyChildrenParentRect(animating);
    if (!animating && guard.IsAlive())
        OnChangedRectFinished();
}

void CItem::NotifyChildrenParentRect(bool animating)
{
    ForEachChild([&](CItem* child) {
        if (child->m_notifyParentRect)
            child->OnChangedParentRect(animating);
    });
}

void CItem::OnChangedParentRect(bool animating)
{
    NotifyChildrenParentRect(animating);
}

CRect CItem::GetRectBaseScale() const
{
    CRect r = m_rect;
    for (const CItem* p = m_parent; p; p = p->m_parent)
        r.OffsetRect(p->m_rect.TopLeft());
    return r;
}

CPoint CItem::GetPositionBaseScale() const
{
    return GetRectBaseScale().TopLeft();
}

CRect CItem::GetVisibleRectBaseScale() const
{
    CRect r = m_rect;
    for (const CItem* p = m_parent; p; p = p->m_parent) {
        r.OffsetRect(p->m_rect.TopLeft());
        r &= p->m_rect;
    }
    return r;
}

CRect CItem::GetRectScreenScale() const
{
    CRect r = GetRectBaseScale();
    if (m_wnd) {
        r = m_wnd->CalcScaleRect(r, 0);
        r.OffsetRect(m_wnd->GetScreenOrigin());
    }
    return r;
}

CRect CItem::GetRectResultBaseScale() const
{
    CRect r = GetRectResult();
    for (const CItem* p = m_parent; p; p = p->m_parent)
        r.OffsetRect(p->GetRectResult().TopLeft());
    return r;
}

void CItem::SetMinimumSize(const CSize& size)
{
    if (size == m_minSize)
        return;
    m_minSize = size;
    ApplyRect(ClampSize(m_rect), false);
}

void CItem::SetMaximumSize(const CSize& size)
{
    if (size == m_maxSize)
        return;
    m_maxSize = size;
    ApplyRect(ClampSize(m_rect), false);
}

bool CItem::OnCheckEffectiveMousePoint(CPoint point)
{
    return GetRectMyScale().PtInRect(point);
}

// ---- Visibility ----

bool CItem::IsVisibleRegard() const
{
    for (const CItem* i = this; i; i = i->m_parent)
        if (!i->m_visible)
            return false;
    return true;
}

void CItem::SetVisible(bool visible)
{
    // Showing an item that fades out while hidden ends that fade.
    if (visible && m_drawWhileHidden)
        if (CIIFadeAnime* fade = CIIFadeAnime::GetModule(this))
            fade->Stop();
    if (visible == m_visible)
        return;
    const bool wasDrawn = IsDrawn();
    UpdateItem(false);
    m_visible = visible;
    UpdateItem(false);
    CGuard guard(this);
    OnShowItem();
    if (guard.IsAlive())
        NotifyDrawableChanged(wasDrawn);
}

// Raises OnDrawableChanged on the item and on every visible descendant
// when the item's drawn state has flipped.
void CItem::NotifyDrawableChanged(bool wasDrawnBefore)
{
    if (!m_created || wasDrawnBefore == IsDrawn())
        return;
    CGuard guard(this);
    OnDrawableChanged();
    if (!guard.IsAlive())
        return;
    ForEachChild([&](CItem* child) {
        if (child->m_visible)
            child->NotifyDrawableChanged(wasDrawnBefore);
    });
}

void CItem::SetAlwaysTransparent(bool transparent)
{
    if (transparent == m_alwaysTransparent)
        return;
    m_alwaysTransparent = transparent;
    UpdateItem(false);
}

void CItem::SetDefaultDrawEnable(bool enable)
{
    if (enable == m_defaultDraw)
        return;
    m_defaultDraw = enable;
    UpdateItem(false);
}

// ---- Enabling ----

bool CItem::IsEnabledInherit() const
{
    for (const CItem* i = this; i; i = i->m_parent)
        if (!i->m_enabled)
            return false;
    return true;
}

void CItem::SetEnable(bool enable)
{
    if (enable == m_enabled)
        return;
    const bool before = IsEnabledInherit();
    m_enabled = enable;
    if (before != IsEnabledInherit())
        NotifyEnabledInherit();
}

// The item and every descendant that follows it hear of the change.
void CItem::NotifyEnabledInherit()
{
    CGuard guard(this);
    UpdateItem(false);
    OnChangeEnabledInherit();
    if (guard.IsAlive())
        CheckStateChange();
    if (!guard.IsAlive())
        return;
    ForEachChild([](CItem* child) {
        if (child->m_enabled)
            child->NotifyEnabledInherit();
    });
}

// ---- Colour depth ----

void CItem::SetColorDepth(int depth, bool notify)
{
    depth = depth < 0 ? COLORDEPTH_MAX : std::min(depth, COLORDEPTH_MAX);
    if (depth == m_colorDepth)
        return;
    m_colorDepth = depth;
    UpdateItem(false);
    if (notify)
        NotifyColorDepth();
}

int CItem::GetColorDepth() const
{
    int depth = COLORDEPTH_MAX;
    for (const CItem* i = this; i && depth > 0; i = i->m_parent)
        depth = depth * (i->m_colorDepth * i->m_fadeDepth / COLORDEPTH_MAX) / COLORDEPTH_MAX;
    return depth;
}

void CItem::NotifyColorDepth()
{
    CGuard guard(this);
    OnColorDepthChanged(GetColorDepth());
    if (guard.IsAlive())
        ForEachChild([](CItem* child) { child->NotifyColorDepth(); });
}

// ---- Z-order ----

void CItem::SetZOrder(int order)
{
    m_zOrder = std::clamp(order, ZORDER_BOTTOM, ZORDER_TOP);
    Reorder(true);
}

void CItem::SetZOrderLevel(int level, bool front)
{
    m_zLevel = static_cast<BYTE>(std::clamp(level, static_cast<int>(ZORDERLEVEL_POPUP),
                                            static_cast<int>(ZORDERLEVEL_BOTTOMMOST)));
    Reorder(front);
}

// ---- Mouse ----

bool CItem::IsMouseIn() const
{
    return m_wnd && m_wnd->GetOnMouseItem() == this;
}

bool CItem::IsMouseInRect() const
{
    return m_wnd && m_wnd->GetMouseState().m_bInWindow &&
           GetVisibleRectBaseScale().PtInRect(m_wnd->GetMouseState().m_point);
}

CItemsMouseState CItem::GetNowCMouseState() const
{
    CItemsMouseState state;
    if (m_wnd) {
        state = m_wnd->GetMouseState();
        const CPoint origin = GetPositionBaseScale();
        state.m_point.Offset(-origin.x, -origin.y);
    }
    return state;
}

CItem* CItem::GetCapturedItem() const
{
    return m_wnd ? m_wnd->GetCapturedItem() : nullptr;
}

bool CItem::IsCaptured() const
{
    return m_wnd && m_wnd->GetCapturedItem() == this;
}

void CItem::CaptureOn()
{
    if (m_created && m_wnd)
        m_wnd->SetCapturedItem(this);
}

void CItem::CaptureOff()
{
    if (IsCaptured())
        m_wnd->SetCapturedItem(nullptr);
}

bool CItem::IsUserEventing() const
{
    return m_wnd && m_wnd->GetTouchItem() == this;
}

bool CItem::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    (void)flags, (void)delta, (void)point;
    return false;
}

void CItem::SetMoveEnable(bool enable)
{
    if (enable == m_moveEnable)
        return;
    m_moveEnable = enable;
    OnChangedMoveEnable();
}

// ---- Key focus ----

void CItem::SetFocusRight(bool right)
{
    m_focusRight = right;
    if (!right && m_wnd && m_wnd->GetFocusItem() == this)
        m_wnd->SetFocusItem(nullptr);
}

bool CItem::SetFocus()
{
    if (!m_created || !m_wnd)
        return false;
    CItem* target = this;
    while (target && !target->m_focusRight)
        target = target->m_parent;
    if (!target)
        return false;
    m_wnd->TakeFocus(target);
    return true;
}

CItem* CItem::GetFocusItem() const
{
    return m_wnd ? m_wnd->GetFocusItem() : nullptr;
}

bool CItem::IsFocusedInherit() const
{
    const CItem* focus = GetFocusItem();
    return focus && focus->IsAncestorOf(this);
}

// ---- Item state ----

CItem::enumSTATE CItem::GetItemState() const
{
    if (!IsEnabledInherit())
        return STATE_DISABLED;
    if (m_wnd) {
        const bool over = m_wnd->GetOnMouseItem() == this;
        if (m_wnd->GetTouchItem() == this)
            return over ? STATE_PUSHED : (m_hotOutExist ? STATE_HOTOUT : STATE_NORMAL);
        if (over && !m_wnd->GetTouchItem())
            return STATE_HOT;
    }
    return STATE_NORMAL;
}

const CString& CItem::ItemState2Text(int state)
{
    static const CString texts[] = {u"Normal", u"HotOut", u"Hot", u"Pushed", u"Disabled"};
    if (state < 0 || state > STATE_DISABLED)
        return texts[STATE_NORMAL];
    return texts[state];
}

const CString& CItem::GetItemStateDefaultText()
{
    return ItemState2Text(STATE_NORMAL);
}

CString CItem::GetItemStateText()
{
    CString text;
    bool answered = false;
    auto ask = [&](CItemInterface& module) {
        CString t;
        if (!module.OnGetItemStateText(t))
            return false;
        text = t;
        answered = true;
        return true;
    };
    if (!m_hooks.empty())
        ForEachHookModule(&InvokeHook<decltype(ask)>, &ask);
    return answered ? text : ItemState2Text(GetItemState());
}

// Redraws and raises OnChangeState when the state has changed.
void CItem::CheckStateChange()
{
    const enumSTATE state = GetItemState();
    if (state == m_lastState)
        return;
    m_lastState = static_cast<BYTE>(state);
    UpdateItem(false);
    OnChangeState();
}

// ---- Font ----

const CItemsFontInfo& CItem::GetFontInfo() const
{
    static const CItemsFontInfo none;
    for (const CItem* i = this; i; i = i->m_parent)
        if (i->m_font)
            return *i->m_font;
    return none;
}

void CItem::SetFontInfo(const CItemsFontInfo& font)
{
    if (m_font && *m_font == font)
        return;
    if (m_font)
        *m_font = font;
    else
        m_font = std::make_unique<CItemsFontInfo>(font);
    NotifyFontChanged();
}

// The item and the descendants that use its font.
void CItem::NotifyFontChanged()
{
    CGuard guard(this);
    UpdateItem(false);
    RaiseWithHooks(&CItemInterface::OnChangedFont);
    if (!guard.IsAlive())
        return;
    ForEachChild([](CItem* child) {
        if (!child->m_font)
            child->NotifyFontChanged();
    });
}

void CItem::SetTextDrawFormat(UINT format)
{
    CItemsFontInfo font = GetFontInfo();
    font.SetTextDrawFormat(format);
    SetFontInfo(font);
}

void CItem::SetTextDrawBlank(const CRect& blank)
{
    CItemsFontInfo font = GetFontInfo();
    font.SetTextDrawBlank(blank);
    SetFontInfo(font);
}

void CItem::NotifyTextBoxChangeText()
{
    RaiseWithHooks(&CItemInterface::OnTextBoxChangeText);
}

// ---- Redrawing ----

void CItem::UpdateItem(bool immediate)
{
    if (!m_created || !m_wnd)
        return;
    if (IsVisibleRegard() || m_drawWhileHidden)
        m_wnd->Invalidate(GetVisibleRectBaseScale());
    if (immediate)
        m_wnd->RequestImmediateDraw();
}
