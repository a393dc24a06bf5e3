// CItem: geometry, visibility and redrawing.
#include <algorithm>

#include "platform/wigo/IIFadeAnime.h"
#include "platform/wigo/IIMoveAnime.h"
#include "platform/wigo/ItemsWnd.h"

// ---- Geometry ----

CRect CItem::ClampSize(const CRect& rect) const
{
    // A maximum of 0 or less means no limit. The minimum is applied last and so wins over a
    // smaller maximum: for v 100, lo 80 and hi 60 the value drops to 60 and then rises to 80.
    auto clamp = [](LONG v, LONG lo, LONG hi) {
        if (hi > 0)
            v = std::min(v, hi);
        return std::max(v, lo);
    };
    // A negative minimum counts as 0, so a rectangle whose sides are crossed comes out with width
    // 0. The top-left corner never moves.
    const LONG w = clamp(rect.Width(), std::max<LONG>(m_minSize.cx, 0), m_maxSize.cx);
    const LONG h = clamp(rect.Height(), std::max<LONG>(m_minSize.cy, 0), m_maxSize.cy);
    return CRect(rect.TopLeft(), CSize(w, h));
}

void CItem::SetRect(const CRect& rect)
{
    // Before creation the rectangle is stored at once, whatever the animation setting says.
    if (IsAnimationEnable() && m_created) {
        Move(kAnimationMs, rect, 0);
        return;
    }
    // A move still running could store its own next rectangle over the one set here, so it is
    // stopped first.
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
    // This call invalidates the old area and the one after the store the new area. Without the
    // first, the old picture would stay on the screen.
    UpdateItem(false);
    // The parent's grid finds a child's cells from its rectangle, so the child must leave the
    // index while m_rect still holds the old one.
    if (m_parent)
        m_parent->UnindexChild(this);
    m_rect = rect;
    if (m_parent)
        m_parent->IndexChild(this);
    UpdateItem(false);
    // A mere move keeps the grid valid, since the children's rectangles are relative to this
    // item's corner.
    if (resized)
        m_hitGridStale = true;

    // Each handler below may delete the item, so the guard is checked before every further use of
    // it.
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

void CItem::SetNotifyOnChangeParentRect(bool notify)
{
    // Without this test, setting the same value twice would count the child twice in the parent's
    // m_notifyingChildren.
    if (notify == m_notifyParentRect)
        return;
    m_notifyParentRect = notify;
    if (m_parent && m_place == EPlace::CHILD)
        notify ? ++m_parent->m_notifyingChildren : --m_parent->m_notifyingChildren;
}

// Only when some child asked: a parent of many rows, none of which asked,
// moves without a walk over them.
void CItem::NotifyChildrenParentRect(bool animating)
{
    if (m_notifyingChildren == 0)
        return;
    ForEachChild([&](CItem* child) {
        if (child->m_notifyParentRect)
            child->OnChangedParentRect(animating);
    });
}

void CItem::OnChangedParentRect(bool animating)
{
    // The notice goes down only through children that asked for it: a grandchild that asked is not
    // reached from here if its own parent did not.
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
        // The offset must come before the cut, so that both rectangles are in the same
        // coordinates. A child spanning 0 to 50 in a parent spanning 10 to 40 becomes 10 to 60 and
        // is then cut to 10 to 40.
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
    // Calling ApplyRect rather than SetRect applies the new limit at once, even when animation is
    // enabled.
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
    // UpdateItem invalidates nothing for a hidden item unless m_drawWhileHidden is set, so hiding
    // is repainted by this call and showing by the one after the change.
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
