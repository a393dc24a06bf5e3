#include "platform/wigo/ItemPtrArray.h"

#include <algorithm>

void CItemsItemNotify::AddNotifyItem(CItem* item)
{
    if (item && std::find(m_items.begin(), m_items.end(), item) == m_items.end())
        m_items.Add(item);
}

void CItemsItemNotify::RemoveNotifyItem(CItem* item)
{
    for (INT_PTR i = m_items.GetSize() - 1; i >= 0; --i)
        if (m_items[i] == item)
            m_items.RemoveAt(i);
}
