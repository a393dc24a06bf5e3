/*
 * Pushes the item's mode down to its direct CZuItem children, once at construction and again on
 * each mode-changed message.
 */
#include "hook/ZuHookSyncModeOfAllChildren.h"

#include "item/ZuItem.h"
#include "stage/ZuGlobals.h"

CZuHookSyncModeOfAllChildren::CZuHookSyncModeOfAllChildren(CItem* item) : CModuleStatics(item)
{
    SyncChildren();
}

void CZuHookSyncModeOfAllChildren::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == ZuGlobals::MSGID_MODECHANGED())
        SyncChildren();
}

void CZuHookSyncModeOfAllChildren::SyncChildren()
{
    CItem* item = GetItem();
    const CZuItem* zuItem = CZuItem::GetZuItem(item);
    if (!zuItem)
        return;
    const CString mode = zuItem->GetItemMode();
    // The count is read on every pass, so the loop stays within range if setting a mode changes
    // the children.
    for (int i = 0; i < item->GetChildCount(); ++i)
        if (CZuItem* child = CZuItem::GetZuItem(item->GetChild(i)))
            child->SetItemMode(mode);
}
