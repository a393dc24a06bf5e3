// CZuHookChangerColorDepth: the changer of an item's colour depth (its
// opacity, 0 to 128), one record per mode and state. It applies on mode
// changes and on every change of the item's state.
//
//   CZuHookChangerColorDepth::CSetting half;
//   half.m_nColorDepth = 64;
//   CZuHookChangerColorDepth::CreateModule(item)->SetSetting(u"", u"Disabled", half);
#pragma once

#include "hook/ZuHookChangerBase.h"

class CZuHookChangerColorDepth : public CModuleStatics<CZuHookChangerColorDepth, CZuHookChangerBase> {
public:
    class CSetting : public CZuHookChangerBase::CInfoBase {
    public:
        // A record made before any setter wrote it: full depth.
        int m_nColorDepth = CItem::COLORDEPTH_MAX;
    };

    explicit CZuHookChangerColorDepth(CItem* item) : CModuleStatics(item) {}

    // The setter and getter pattern on (mode, state).
    void SetSetting(const CString& mode, const CString& state, const CSetting& setting);
    bool GetSetting(const CString& mode, const CString& state, CSetting& out) const;

protected:
    std::unique_ptr<CInfoBase> NewInfo() const override { return std::make_unique<CSetting>(); }
    // CItem::SetColorDepth(depth, true).
    void OnUpdateRequest(const CInfoBase* info) override;
    bool IsStateChangedUpdate() const override { return true; }
};
