/*
 * Keeps weak handles to the listed items and hands out the surviving ones as plain pointers.
 */
#include "platform/wigo/ItemPtrArray.h"

#include <algorithm>

void CItemsItemNotify::AddNotifyItem(CItem* item)
{
    // Each add first sweeps out handles whose item was deleted, so they do not pile up.
    std::erase_if(m_items, [](const CItemRef& r) { return r.IsDeleted(); });
    if (item && std::none_of(m_items.begin(), m_items.end(), [item](const CItemRef& r) { return r.Get() == item; }))
        m_items.emplace_back(item);
}

void CItemsItemNotify::RemoveNotifyItem(CItem* item)
{
    std::erase_if(m_items, [item](const CItemRef& r) { return r.Get() == item; });
}

CItemPtrArray CItemsItemNotify::GetNotifyItems() const
{
    CItemPtrArray items;
    for (const CItemRef& ref : m_items)
        if (CItem* item = ref.Get())
            items.Add(item);
    return items;
}
