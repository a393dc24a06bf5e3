// CZuHookChangerFont: the changer of an item's font record (face, size,
// colours, DrawText format, blanks), one record per mode and state. It
// applies on mode changes and on every change of the item's state.
//
//   CZuHookChangerFont::SetTextColor(item, u"", u"Hot", RGB(255, 0, 0) | 0xFF000000);
#pragma once

#include "hook/ZuHookChangerBase.h"
#include "platform/wigo/ItemsFontInfo.h"

class CZuHookChangerFont : public CModuleStatics<CZuHookChangerFont, CZuHookChangerBase> {
public:
    class CFontInfo : public CZuHookChangerBase::CInfoBase {
    public:
        CItemsFontInfo m_fontInfo;  // empty when the record is made
    };

    explicit CZuHookChangerFont(CItem* item) : CModuleStatics(item) {}

    // The setter and getter pattern on (mode, state), whole records.
    void SetFontInfo(const CString& mode, const CString& state, const CItemsFontInfo& font);
    bool GetFontInfo(const CString& mode, const CString& state, CItemsFontInfo& out) const;

    // Each changes one field of the record of exactly (mode, state), or,
    // without one, of the item's current font (CItem::GetFontInfo), and
    // stores the result with SetFontInfo on the item's font changer (found
    // or made). Nothing for a null item.
    static void SetTextDrawFormat(CItem* item, const CString& mode, const CString& state, UINT format);
    static void SetTextDrawBlank(CItem* item, const CString& mode, const CString& state, const CRect& blank);
    static void SetTextColor(CItem* item, const CString& mode, const CString& state, COLORREF color);

protected:
    std::unique_ptr<CInfoBase> NewInfo() const override { return std::make_unique<CFontInfo>(); }
    // CItem::SetFontInfo with the record's font.
    void OnUpdateRequest(const CInfoBase* info) override;
    bool IsStateChangedUpdate() const override { return true; }

private:
    // The record of exactly (mode, state), else the item's font, changed
    // by `change` and stored.
    template <class Change>
    static void ChangeField(CItem* item, const CString& mode, const CString& state, Change change);
};
