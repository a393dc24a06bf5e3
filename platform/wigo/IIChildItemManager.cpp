/*
 * Marks a registered child as owned before creating it, and deletes a child only when its parent
 * is the module's item.
 */
#include "platform/wigo/IIChildItemManager.h"

bool CIIChildItemManager::RegistChildItem(CItem* child)
{
    if (!child || !GetItem())
        return false;
    child->SetOwnedByParent(true);
    return child->Create(GetItem());
}

bool CIIChildItemManager::DeleteChildItem(CItem* child)
{
    if (!child || !GetItem() || child->GetParent() != GetItem())
        return false;
    delete child;
    return true;
}
