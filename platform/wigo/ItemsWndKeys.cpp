// CItemsWnd: the key focus and the tab order.
#include <algorithm>

#include "platform/wigo/IITabOrder.h"
#include "platform/wigo/ItemsWnd.h"

bool CItemsWnd::MoveTabFocus(bool backward)
{
    CItemPtrArray items;
    GetItems(items);
    std::vector<std::pair<UINT, CItem*>> stops;
    for (CItem* item : items) {
        const CIITabOrder* tab = CIITabOrder::GetModule(item);
        if (tab && tab->IsTabStopEnabled() && item->IsDrawn() && item->IsEnabledInherit())
            stops.emplace_back(tab->GetTabOrder(), item);
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (stops.empty())
        return false;
    const auto current = std::find_if(stops.begin(), stops.end(), [this](const auto& s) { return s.second == m_focus; });
    std::size_t next;
    if (current == stops.end())
        next = backward ? stops.size() - 1 : 0;
    else {
        const std::size_t at = static_cast<std::size_t>(current - stops.begin());
        if (stops.size() == 1)
            return false;
        next = backward ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    // A tab stop takes the focus whether or not it has the focus right.
    SetFocusItem(stops[next].second);
    return true;
}
