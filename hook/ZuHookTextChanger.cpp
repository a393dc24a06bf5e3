/*
 * Holds one text per mode and writes the fitting one into the item's text box when the mode
 * changes or a record in force is set. Drawing is left to the text-draw hook made in the
 * constructor.
 */
#include "hook/ZuHookTextChanger.h"

#include "hook/ZuHookTextDraw.h"
#include "item/ZuAttachModeManager.h"
#include "platform/wigo/IITextBox.h"
#include "stage/ZuGlobals.h"

CZuHookTextChanger::CZuHookTextChanger(CItem* item) : CModuleStatics(item)
{
    CZuHookTextDraw::CreateModule(item);
}

void CZuHookTextChanger::SetText(const CString& mode, bool enable, const CString& text)
{
    CSetting& record = m_settings[mode];
    record.m_bEnable = enable;
    record.m_sText = text;
    // A record stored with the flag off takes effect only by shielding its mode from the default
    // record; the text now shown stays.
    if (!enable)
        return;
    const CString& current = CZuAttachModeManager::GetMode(GetItem());
    // The second case covers the fallback: with the item in "Hover" and no "Hover" record, new
    // default text shows at once. Once "Hover" has a record, even a disabled one, it does not.
    if (mode == current || (mode == CZuAttachModeManager::GetDefaultItemMode() && !Find(current)))
        Update();
}

bool CZuHookTextChanger::GetText(const CString& mode, bool& enable, CString& text) const
{
    const CSetting* record = Find(mode);
    if (!record)
        return false;
    enable = record->m_bEnable;
    text = record->m_sText;
    return true;
}

bool CZuHookTextChanger::Update()
{
    return Update(CZuAttachModeManager::GetMode(GetItem()));
}

bool CZuHookTextChanger::Update(const CString& mode)
{
    const CSetting* record = Find(mode);
    if (!record)
        record = Find(CZuAttachModeManager::GetDefaultItemMode());
    if (!record)
        return false;
    // The result tells that a record was found, not that the text was set: a disabled record also
    // gives true.
    if (record->m_bEnable)
        CIITextBox::CreateModule(GetItem())->SetText(record->m_sText);
    return true;
}

void CZuHookTextChanger::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == ZuGlobals::MSGID_MODECHANGED())
        Update();
}

const CZuHookTextChanger::CSetting* CZuHookTextChanger::Find(const CString& mode) const
{
    const auto it = m_settings.find(mode);
    return it == m_settings.end() ? nullptr : &it->second;
}
