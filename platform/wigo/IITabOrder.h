// CIITabOrder: makes an item a stop of its items window's tab order.
#pragma once

#include "platform/wigo/ItemModule.h"

class CIITabOrder : public CModuleStatics<CIITabOrder, CItemHookModule> {
public:
    // The order of an item that is not a stop.
    static constexpr UINT TABORDER_NONE = 4294967295u;

    explicit CIITabOrder(CItem* item) : CModuleStatics(item) {}

    // Tab moves the key focus through the stops by increasing order, equal
    // orders in tree order. -1 (TABORDER_NONE) takes the item out.
    void SetTabOrder(int order) { m_order = static_cast<UINT>(order); }
    UINT GetTabOrder() const { return m_order; }
    void EnableTabStop(bool enable) { m_enabled = enable; }
    bool IsTabStopEnabled() const { return m_enabled && m_order != TABORDER_NONE; }

    // A dotted one-pixel rectangle along the inside of the item, in the
    // items window's bitmap, inside `clip`.
    void DrawFocusRect(CKDib* dib, const CRect& clip) const;

private:
    UINT m_order = TABORDER_NONE;
    bool m_enabled = true;
};
