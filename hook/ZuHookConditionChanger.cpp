/*
 * Stores one record per mode for an item's visibility, enabling and mouse acceptance, and writes
 * the matching record into the item. The setters fill one part of a record and pass the mode to
 * UpdateIfCurrent, so a change to the mode in force shows at once. The mode-changed message leads
 * to the same Update, which takes its record through Find and applies the parts marked present.
 */
#include "hook/ZuHookConditionChanger.h"

#include "item/ZuAttachModeManager.h"
#include "stage/ZuGlobals.h"

// With `present` false the value is still stored, but later updates leave the item's visibility
// alone; what was applied before is not undone.
void CZuHookConditionChanger::SetVisible(const CString& mode, bool present, bool visible)
{
    CSetting& record = Record(mode);
    record.m_bVisibleExist = present;
    record.m_bVisible = visible;
    UpdateIfCurrent(mode);
}

void CZuHookConditionChanger::SetEnabled(const CString& mode, bool present, bool enabled)
{
    CSetting& record = Record(mode);
    record.m_bEnabledExist = present;
    record.m_bEnabled = enabled;
    UpdateIfCurrent(mode);
}

void CZuHookConditionChanger::SetAcceptMouseEvent(const CString& mode, bool present, CItem::enumACCEPTMOUSE value)
{
    CSetting& record = Record(mode);
    record.m_bAcceptMouseExist = present;
    record.m_acceptMouse = value;
    UpdateIfCurrent(mode);
}

// The out parameters are written only on true. The lookup is exact, so a mode that merely falls
// back to the default record gives false.
bool CZuHookConditionChanger::GetVisible(const CString& mode, bool& present, bool& visible) const
{
    const CSetting* record = Find(mode);
    if (!record)
        return false;
    present = record->m_bVisibleExist;
    visible = record->m_bVisible;
    return true;
}

bool CZuHookConditionChanger::GetEnabled(const CString& mode, bool& present, bool& enabled) const
{
    const CSetting* record = Find(mode);
    if (!record)
        return false;
    present = record->m_bEnabledExist;
    enabled = record->m_bEnabled;
    return true;
}

bool CZuHookConditionChanger::GetAcceptMouseEvent(const CString& mode, bool& present,
                                                  CItem::enumACCEPTMOUSE& value) const
{
    const CSetting* record = Find(mode);
    if (!record)
        return false;
    present = record->m_bAcceptMouseExist;
    value = record->m_acceptMouse;
    return true;
}

bool CZuHookConditionChanger::Update()
{
    return Update(CZuAttachModeManager::GetMode(GetItem()));
}

bool CZuHookConditionChanger::Update(const CString& mode)
{
    const CSetting* record = Find(mode);
    // The fallback replaces the whole record, not single parts: if "Off" has a record with only
    // the enabled part present, the default record's visible part is not used in "Off".
    if (!record)
        record = Find(CZuAttachModeManager::GetDefaultItemMode());
    if (!record)
        return false;
    CItem* item = GetItem();
    if (record->m_bVisibleExist)
        item->SetVisible(record->m_bVisible);
    if (record->m_bEnabledExist)
        item->SetEnable(record->m_bEnabled);
    if (record->m_bAcceptMouseExist)
        item->SetAcceptMouse(record->m_acceptMouse);
    return true;
}

void CZuHookConditionChanger::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == ZuGlobals::MSGID_MODECHANGED())
        Update();
}

const CZuHookConditionChanger::CSetting* CZuHookConditionChanger::Find(const CString& mode) const
{
    const auto it = m_settings.find(mode);
    return it == m_settings.end() ? nullptr : &it->second;
}

// The setters have just made the record, so Update finds it here without the fallback.
void CZuHookConditionChanger::UpdateIfCurrent(const CString& mode)
{
    if (mode == CZuAttachModeManager::GetMode(GetItem()))
        Update(mode);
}
