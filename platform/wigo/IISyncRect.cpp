/*
 * Copies an item's rectangle to others, by push or by pull. CIISyncRect pushes: Sync looks its
 * targets up in the items window and sets on them what CalcSyncRect works out. CIISyncRectDangle
 * pulls: a change of the watched host's rectangle leads to Apply, which uses the same calculation
 * for its own item unless an update scope holds it back.
 */
#include "platform/wigo/IISyncRect.h"

#include "platform/wigo/ItemsWnd.h"

// ---- CIISyncRect ----

void CIISyncRect::SetTargetItem(const CTargetArray& targets)
{
    m_targets = targets;
    Sync();
}

void CIISyncRect::Sync()
{
    CItem* item = GetItem();
    CItemsWnd* wnd = item ? item->GetItemsWnd() : nullptr;
    // m_syncing keeps a SetRect below that changes this item in turn from starting a second round
    // inside the first.
    if (!wnd || !item->IsCreated() || m_syncing)
        return;
    m_syncing = true;
    const std::weak_ptr<bool> alive = m_life;
    for (INT_PTR t = 0; t < m_targets.GetSize() && !alive.expired(); ++t) {
        const CTarget target = m_targets[t];
        if (target.m_sName.IsEmpty() && target.m_sClassName.IsEmpty())
            continue;
        CItemPtrArray found;
        wnd->SearchItem(found, target.m_sName, target.m_sClassName);
        std::vector<CItemRef> refs;
        for (INT_PTR i = 0; i < found.GetSize(); ++i)
            if (!found[i]->IsAncestorOf(item))
                refs.emplace_back(found[i]);
        for (const CItemRef& ref : refs) {
            // The expiry test comes first: once this module is gone its item may be gone too, and
            // must not be read.
            if (alive.expired() || !item->IsCreated())
                break;
            if (CItem* other = ref.Get(); other && other->IsCreated())
                other->SetRect(CalcSyncRect(item, other));
        }
    }
    if (!alive.expired())
        m_syncing = false;
}

CRect CIISyncRect::CalcSyncRect(const CItem* source, const CItem* target)
{
    CRect rect = source->GetRectBaseScale();
    const CItemsWnd* from = source->GetItemsWnd();
    const CItemsWnd* to = target->GetItemsWnd();
    if (from && to && from != to) {
        // Base space to client pixels, across the screen, then into the other window's base space.
        // With screen origins at x 300 and 100 the rectangle shifts right by 200.
        rect = from->CalcScaleRect(rect, 0);
        const CPoint a = from->GetScreenOrigin(), b = to->GetScreenOrigin();
        rect.OffsetRect(a.x - b.x, a.y - b.y);
        rect = to->CalcScaleRect(rect, 1);
    }
    if (const CItem* parent = target->GetParent()) {
        const CPoint origin = parent->GetPositionBaseScale();
        rect.OffsetRect(-origin.x, -origin.y);
    }
    return rect;
}

// ---- CIISyncRectDangle ----

void CIISyncRectDangle::SetSyncHostItem(CItem* host, bool update)
{
    Watch(host == GetItem() ? nullptr : host);
    if (update)
        UpdateRect();
}

CRect CIISyncRectDangle::GetUpdateRect() const
{
    const CItem* item = GetItem();
    const CItem* host = GetSyncHostItem();
    if (!item)
        return CRect();
    return host ? CIISyncRect::CalcSyncRect(host, item) : item->GetRect();
}

void CIISyncRectDangle::OnWatchedRectChanged(CItem* host)
{
    (void)host;
    if (m_suspend == 0)
        Apply();
}

void CIISyncRectDangle::Apply()
{
    CItem* item = GetItem();
    if (item && item->IsCreated() && GetSyncHostItem())
        item->SetRect(GetUpdateRect());
}
