/*
 * Keeps a tooltip text and balloon flag per mode and answers the item library's query with them;
 * setting and reading use one fixed state, while OnToolTipProc takes the effective record.
 */
#include "hook/ZuHookChangerToolTip.h"

#include "stage/ZuGlobals.h"

void CZuHookChangerToolTip::SetToolTip(const CString& mode, const CString& text, bool balloon)
{
    // CreateInfo gives the stored record itself, so the two assignments overwrite what the mode
    // had.
    auto* record = static_cast<CToolTipInfo*>(CreateInfo(mode, ZuGlobals::DefaultStateTextToolTip()));
    record->m_sText = text;
    record->m_bBalloon = balloon;
}

bool CZuHookChangerToolTip::GetToolTip(const CString& mode, CString& text, bool& balloon) const
{
    const auto* record = static_cast<const CToolTipInfo*>(GetInfo(mode, ZuGlobals::DefaultStateTextToolTip()));
    if (!record)
        return false;
    text = record->m_sText;
    balloon = record->m_bBalloon;
    return true;
}

void CZuHookChangerToolTip::OnToolTipProc(CPoint point, CItemInterface::CToolTipInfo& info)
{
    (void)point;
    const auto* record = static_cast<const CToolTipInfo*>(GetInfoSafe());
    if (!record)
        return;
    info.m_bShow = true;
    info.m_bBalloon = record->m_bBalloon;
    info.m_sText = record->m_sText;
}
