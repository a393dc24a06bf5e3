// CZuHookChangerToolTip: the changer of an item's tooltip, one record per
// mode (stored under the default state). Nothing is applied when a record
// is set or the mode changes: the item library asks for the tooltip when
// it shows one (OnToolTipProc), and the effective record answers.
//
//   CZuHookChangerToolTip::CreateModule(item)->SetToolTip(u"", u"Opens the file", false);
#pragma once

#include "hook/ZuHookChangerBase.h"

class CZuHookChangerToolTip : public CModuleStatics<CZuHookChangerToolTip, CZuHookChangerBase> {
public:
    class CToolTipInfo : public CZuHookChangerBase::CInfoBase {
    public:
        CString m_sText;
        bool m_bBalloon = false;
    };

    explicit CZuHookChangerToolTip(CItem* item) : CModuleStatics(item) {}

    // Finds or makes the record of (mode, default state) and sets it.
    void SetToolTip(const CString& mode, const CString& text, bool balloon);
    // The record of (mode, default state); false when none.
    bool GetToolTip(const CString& mode, CString& text, bool& balloon) const;

    // With an effective record: the show flag on, the balloon flag and the
    // text from the record, the area as the item library gave it. Without
    // one the information is left as it came.
    void OnToolTipProc(CPoint point, CItemInterface::CToolTipInfo& info) override;
    // A mode change applies nothing, so it looks nothing up.
    void OnNotifyMessage(const CItemsMsg& msg) override { (void)msg; }

protected:
    std::unique_ptr<CInfoBase> NewInfo() const override { return std::make_unique<CToolTipInfo>(); }
    void OnUpdateRequest(const CInfoBase* info) override { (void)info; }
    bool IsStateChangedUpdate() const override { return false; }
};
