// CItemRef: a reference that modules keep to an item they do not own. It
// turns null when the item is deleted (a destroyed item stays: it may be
// created again). For the item's own thread, like the item.
#pragma once

#include <memory>

#include "platform/wigo/Item.h"

class CItemRef {
public:
    CItemRef() = default;
    explicit CItemRef(CItem* item) { Reset(item); }
    CItemRef(const CItemRef& other) { Reset(other.Get()); }
    CItemRef& operator=(const CItemRef& other)
    {
        if (this != &other)
            Reset(other.Get());
        return *this;
    }

    void Reset(CItem* item = nullptr)
    {
        m_guard = item ? std::make_unique<CItem::CGuard>(item) : nullptr;
        m_item = item;
    }
    CItem* Get() const { return m_guard && !m_guard->IsDeleted() ? m_item : nullptr; }

private:
    CItem* m_item = nullptr;
    std::unique_ptr<CItem::CGuard> m_guard;
};
