// CItem: the library's own handling of the key, draw and drag slots, and
// the rectangle results of moves.
#include "platform/wigo/Item.h"

bool CItem::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Ancestors hear of the key, nearest first, until one takes it. An
    // ancestor that deletes itself meanwhile has acted on the key.
    for (CItem* p = m_parent; p; p = p->m_parent) {
        CGuard alive(p);
        if (p->OnChildKeyDownNotify(key, repeat, flags) || alive.IsDeleted())
            return true;
    }
    return false;
}

void CItem::OnTabOrderPreProcess(bool& handled, UINT key, UINT repeat, UINT flags)
{
    for (CItem* item = this; item && !handled;) {
        CGuard alive(item);
        item->CallHookModule(&CItemInterface::OnTabOrderPreProcess, handled, key, repeat, flags);
        item = alive.IsAlive() ? item->m_parent : nullptr;
    }
}

void CItem::OnDragDrop(int kind, CItemsDataSource* source, DROPEFFECT effect, CItemsDropSource* dropSource)
{
    (void)kind, (void)source, (void)effect, (void)dropSource;
}
