/*
 * Steps the item's mode on a click by finding the present mode in a copied list and passing the
 * following entry to the item's mode manager.
 */
#include "hook/ZuHookToggleModeChange.h"

#include "item/ZuAttachModeManager.h"

bool CZuHookToggleModeChange::SetToggleItemMode(const CStringArray& modes)
{
    m_modes.Copy(modes);
    return true;
}

void CZuHookToggleModeChange::GetToggleItemMode(CStringArray& out) const
{
    out.Append(m_modes);
}

void CZuHookToggleModeChange::OnClick(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    const INT_PTR count = m_modes.GetSize();
    if (count == 0)
        return;
    const CString& current = CZuAttachModeManager::GetMode(GetItem());
    INT_PTR next = 0;
    // Searching from the end settles duplicates: in A, B, A, C with A current, i stops at 2 and
    // next is 3.
    for (INT_PTR i = count - 1; i >= 0; --i) {
        if (m_modes[i] == current) {
            next = (i + 1) % count;
            break;
        }
    }
    // SetMode stores a different mode and posts it; the same mode does nothing.
    CZuAttachModeManager::CreateModule(GetItem())->SetMode(m_modes[next], -1);
}
