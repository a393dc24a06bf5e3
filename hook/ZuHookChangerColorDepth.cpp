/*
 * Keeps its records through the base's SetRecord and GetRecord, and passes the depth of the record
 * being applied to the item, if there is one.
 */
#include "hook/ZuHookChangerColorDepth.h"

void CZuHookChangerColorDepth::SetSetting(const CString& mode, const CString& state, const CSetting& setting)
{
    SetRecord(mode, state, setting);
}

bool CZuHookChangerColorDepth::GetSetting(const CString& mode, const CString& state, CSetting& out) const
{
    return GetRecord(mode, state, out);
}

void CZuHookChangerColorDepth::OnUpdateRequest(const CInfoBase* info)
{
    if (CItem* item = GetItem())
        item->SetColorDepth(static_cast<const CSetting*>(info)->m_nColorDepth, true);
}
