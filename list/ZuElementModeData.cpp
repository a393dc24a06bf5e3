// The mode data manager: records by info and mode, and applying a mode.
#include "list/ZuElementModeData.h"

#include "list/ZuElementDraw.h"
#include "list/ZuElementLayout.h"

namespace ZuEx {

namespace {

// The value a record gives, or false when it gives none.
bool ValueOf(ModeData& record, CString& value)
{
    // With a plain value "a", a named value "b" under "x" and "x" selected, the result is "b";
    // with nothing selected it is "a".
    if (record.bHasNamedValues && !record.strSelectedName.IsEmpty()) {
        // A selected name that has no value yet gets an empty one through the subscript, and that
        // empty text counts as a value. This insertion is why the record is not const.
        value = record.mapNamedValues[record.strSelectedName];
        return true;
    }
    if (record.bHasValue) {
        value = record.strValue;
        return true;
    }
    return false;
}

void ApplyFont(CZuElementDraw::CDrawInfo& info, const CItemsFontInfo& font)
{
    // All four overrides are set together, so a field left at its default in the record's font
    // overrides the info's own setting too.
    info.SetLogFontOrg(&font.GetLogFont());
    const COLORREF color = font.GetTextColor();
    info.SetColorOrg(&color);
    const UINT format = font.GetTextDrawFormat();
    info.SetTextFormatOrg(&format);
    const int quality = font.GetAntiAliasQuality();
    info.SetAntiAliasQaulityOrg(&quality);
}

// Clears what is set: clearing an override that is not set would render
// the text again for nothing.
void ClearFont(CZuElementDraw::CDrawInfo& info)
{
    info.SetLogFontOrg(nullptr);
    info.SetColorOrg(nullptr);
    if (info.GetTextFormatOrg())
        info.SetTextFormatOrg(nullptr);
    if (info.GetAntiAliasQaulityOrg())
        info.SetAntiAliasQaulityOrg(nullptr);
}

}  // namespace

CItemsFontInfo ModeDataManager::GetDefaultFontInfo(const CString&)
{
    // The mode is ignored here; a subclass can override this to give each mode its own starting
    // font.
    return CItemsFontInfo();
}

ModeData* ModeDataManager::AddModeData(const CString& info, const CString& mode)
{
    std::unique_ptr<CModeMap>& modes = m_records[info];
    if (!modes)
        modes = std::make_unique<CModeMap>();
    std::unique_ptr<ModeData>& record = (*modes)[mode];
    if (!record) {
        record = std::make_unique<ModeData>();
        // Only a new record gets the default font, and bHasFont stays false, so SetModeData does
        // not apply this font until a caller sets the flag.
        record->font = GetDefaultFontInfo(mode);
    }
    return record.get();
}

ModeData* ModeDataManager::GetModeData(const CString& info, const CString& mode) const
{
    // Unlike AddModeData this creates nothing, so null tells the caller that the info has no
    // record for the mode.
    const CModeMap* modes = GetModeDataMap(info);
    if (!modes)
        return nullptr;
    const auto it = modes->find(mode);
    return it == modes->end() ? nullptr : it->second.get();
}

ModeDataManager::CModeMap* ModeDataManager::GetModeDataMap(const CString& info) const
{
    const auto it = m_records.find(info);
    return it == m_records.end() ? nullptr : it->second.get();
}

void ModeDataManager::ClearModeData()
{
    // Destroys the records, so pointers obtained earlier from AddModeData, GetModeData or
    // GetModeDataMap must not be used afterwards.
    m_records.clear();
}

void ModeDataManager::SetModeDataValue(const CString& info, const CString& mode, const CString& value,
                                       const CString& name)
{
    // Here the empty mode means all existing records of the info, so the record stored under ""
    // cannot be set alone this way. The name is ignored in this case, and a record with a selected
    // named value goes on showing that one.
    if (mode.IsEmpty()) {
        if (CModeMap* modes = GetModeDataMap(info))
            for (auto& [m, record] : *modes) {
                record->strValue = value;
                record->bHasValue = true;
            }
        return;
    }
    ModeData* record = AddModeData(info, mode);
    if (!name.IsEmpty()) {
        record->mapNamedValues[name] = value;
        record->bHasNamedValues = true;
    } else {
        record->strValue = value;
        record->bHasValue = true;
    }
}

void ModeDataManager::SetModeDataValueMode(const CString& info, const CString& mode, const CString& selectedName)
{
    if (mode.IsEmpty()) {
        if (CModeMap* modes = GetModeDataMap(info))
            for (auto& [m, record] : *modes)
                record->strSelectedName = selectedName;
        return;
    }
    // Selecting a name does not set bHasNamedValues; until a named value is stored, the record
    // still gives its plain value.
    AddModeData(info, mode)->strSelectedName = selectedName;
}

void ModeDataManager::SetModeData(CZuElementDraw* draw, const CString& mode)
{
    if (!draw)
        return;
    // Goes through the draw's infos rather than the records, so several infos of one name all
    // receive the same record.
    for (int i = 0; i < draw->GetDrawInfoCount(); ++i) {
        CZuElementDraw::CDrawInfo* info = draw->GetInfo(i);
        ModeData* record = GetModeData(info->GetName(), mode);
        if (!record)
            continue;
        CString value;
        // A record without a value leaves the text as it was, but its font part below is still
        // applied.
        if (ValueOf(*record, value))
            info->SetTextValue(value);
        if (record->bHasFont)
            ApplyFont(*info, record->font);
        else
            ClearFont(*info);
    }
}

bool ModeDataManager::SetLayoutMode(const CString& mode)
{
    if (!m_draw || !m_layout)
        return false;
    return CZuElementFunction::SetElementLayoutByName(*m_draw, *m_layout, mode);
}

void ModeDataManager::Copy(ModeDataManager* target) const
{
    // The draw and layout pointers are not copied; the target keeps those it has.
    target->m_dataPath = m_dataPath;
    // A target record with the same info and mode is overwritten whole, and target records under
    // other keys remain.
    for (const auto& [info, modes] : m_records)
        for (const auto& [mode, record] : *modes)
            *target->AddModeData(info, mode) = *record;
}

}  // namespace ZuEx
