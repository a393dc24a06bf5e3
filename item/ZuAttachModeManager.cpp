/*
 * Holds an item's mode and posts a message to the item when SetMode changes it, storing the new
 * value before posting.
 */
#include "item/ZuAttachModeManager.h"

#include "stage/ZuGlobals.h"

const CString& CZuAttachModeManager::GetMode(const CItem* item)
{
    const CZuAttachModeManager* manager = GetModule(item);
    return manager ? manager->m_mode : GetDefaultItemMode();
}

const CString& CZuAttachModeManager::GetDefaultItemMode()
{
    return ZuGlobals::DefaultItemMode();
}

void CZuAttachModeManager::SetMode(const CString& mode, int delayMs)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Update(delayMs);
}

void CZuAttachModeManager::Update(int delayMs)
{
    CItemsMsg msg(GetMSGID_ModeChanged());
    // The message points to this manager instead of carrying the mode, so a delayed reader finds
    // the latest value.
    msg.m_pParam = this;
    if (CItem* item = GetItem())
        item->PostMessageW(msg, delayMs);
}

int CZuAttachModeManager::GetMSGID_ModeChanged()
{
    return ZuGlobals::MSGID_MODECHANGED();
}
