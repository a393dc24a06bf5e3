/*
 * Stores an item's fonts by mode and state and hands the effective one to the item. The static
 * setters go through ChangeField, which takes a whole font, changes one field and stores the
 * result with SetFontInfo. A record made this way is a complete font, and OnUpdateRequest gives
 * the item all of it, not just the changed field.
 */
#include "hook/ZuHookChangerFont.h"

void CZuHookChangerFont::SetFontInfo(const CString& mode, const CString& state, const CItemsFontInfo& font)
{
    CFontInfo record;
    record.m_fontInfo = font;
    SetRecord(mode, state, record);
}

bool CZuHookChangerFont::GetFontInfo(const CString& mode, const CString& state, CItemsFontInfo& out) const
{
    CFontInfo record;
    if (!GetRecord(mode, state, record))
        return false;
    out = record.m_fontInfo;
    return true;
}

template <class Change>
void CZuHookChangerFont::ChangeField(CItem* item, const CString& mode, const CString& state, Change change)
{
    CZuHookChangerFont* changer = CreateModule(item);
    if (!changer)
        return;
    CItemsFontInfo font;
    // Only a record of exactly this pair counts, so the first colour set for "Hot" starts from the
    // font the item has now, not from another state's record.
    if (!changer->GetFontInfo(mode, state, font))
        font = item->GetFontInfo();
    change(font);
    changer->SetFontInfo(mode, state, font);
}

void CZuHookChangerFont::SetTextDrawFormat(CItem* item, const CString& mode, const CString& state, UINT format)
{
    ChangeField(item, mode, state, [format](CItemsFontInfo& font) { font.SetTextDrawFormat(format); });
}

void CZuHookChangerFont::SetTextDrawBlank(CItem* item, const CString& mode, const CString& state, const CRect& blank)
{
    ChangeField(item, mode, state, [&blank](CItemsFontInfo& font) { font.SetTextDrawBlank(blank); });
}

void CZuHookChangerFont::SetTextColor(CItem* item, const CString& mode, const CString& state, COLORREF color)
{
    ChangeField(item, mode, state, [color](CItemsFontInfo& font) { font.SetTextColor(color); });
}

void CZuHookChangerFont::OnUpdateRequest(const CInfoBase* info)
{
    if (CItem* item = GetItem())
        item->SetFontInfo(static_cast<const CFontInfo*>(info)->m_fontInfo);
}
