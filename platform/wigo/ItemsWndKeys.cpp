// CItemsWnd: the key focus and the tab order.
#include <algorithm>

#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/IITabOrder.h"
#include "platform/wigo/ItemsWnd.h"

// Returns true when the key was used up, and WindowProc then skips the default handling. The focus
// item gets the key first, so Tab moves the focus only when that item leaves it unhandled.
bool CItemsWnd::ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return false;
    ToolTipOnKeyDown();
    const UINT key = static_cast<UINT>(wParam);
    const UINT repeat = LOWORD(static_cast<std::uintptr_t>(lParam));
    const UINT flags = HIWORD(static_cast<std::uintptr_t>(lParam));
    CItem* focus = GetFocusItem();
    if (!IsInputTarget(focus))
        focus = nullptr;
    if (focus && focus->IsEnabledInherit()) {
        CItem::CGuard alive(focus);
        bool handled = false;
        focus->OnTabOrderPreProcess(handled, key, repeat, flags);
        // OnTabOrderPreProcess may have destroyed the item, so the guard is asked before the
        // pointer is used again.
        if (!handled && alive.IsAlive())
            handled = focus->OnKeyDown(key, repeat, flags);
        if (handled)
            return true;
    }
    if (key == VK_TAB && message == WM_KEYDOWN)
        return MoveTabFocus(GetKeyState(VK_SHIFT) < 0);
    return false;
}

bool CItemsWnd::MoveTabFocus(bool backward)
{
    CItemPtrArray items;
    GetItems(items);
    std::vector<std::pair<UINT, CItem*>> stops;
    for (CItem* item : items) {
        const CIITabOrder* tab = CIITabOrder::GetModule(item);
        if (tab && tab->IsTabStopEnabled() && item->IsDrawn() && item->IsEnabledInherit() && IsInputTarget(item))
            stops.emplace_back(tab->GetTabOrder(), item);
    }
    // Stops with equal tab order keep the sequence GetItems gave them, which a plain sort would
    // not promise.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (stops.empty())
        return false;
    const auto current =
        std::find_if(stops.begin(), stops.end(), [focus = GetFocusItem()](const auto& s) { return s.second == focus; });
    std::size_t next;
    if (current == stops.end())
        next = backward ? stops.size() - 1 : 0;
    else {
        const std::size_t at = static_cast<std::size_t>(current - stops.begin());
        // The sole stop already has the focus, so the key counts as unhandled.
        if (stops.size() == 1)
            return false;
        // Adding the size before subtracting keeps the unsigned index from wrapping: with 3 stops,
        // backward from 0 gives (0 + 3 - 1) % 3 = 2.
        next = backward ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    // A tab stop takes the focus whether or not it has the focus right.
    TakeFocus(stops[next].second);
    return true;
}
