// CZuHookConditionChanger: sets an item's visibility, enabling and mouse
// acceptance by its mode. One record per mode (no states); a mode without
// a record falls back to the default mode's record as a whole. Each part of
// a record applies only when it is present.
//
//   auto* cond = CZuHookConditionChanger::CreateModule(item);
//   cond->SetVisible(u"Off", true, false);  // hidden in mode "Off"
#pragma once

#include <unordered_map>

#include "platform/afx/String.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemModule.h"

class CZuHookConditionChanger : public CModuleStatics<CZuHookConditionChanger, CItemHookModule> {
public:
    class CSetting {
    public:
        bool m_bVisibleExist = false;
        bool m_bVisible = false;
        bool m_bEnabledExist = false;
        bool m_bEnabled = false;
        bool m_bAcceptMouseExist = false;
        CItem::enumACCEPTMOUSE m_acceptMouse = CItem::ACCEPTMOUSE_ON;
    };

    explicit CZuHookConditionChanger(CItem* item) : CModuleStatics(item) {}

    // Set one part of the mode's record (made when absent); when the mode is
    // the item's current mode, the record is applied.
    void SetVisible(const CString& mode, bool present, bool visible);
    void SetEnabled(const CString& mode, bool present, bool enabled);
    void SetAcceptMouseEvent(const CString& mode, bool present, CItem::enumACCEPTMOUSE value);

    // The part of exactly that mode's record; false when the mode has none.
    bool GetVisible(const CString& mode, bool& present, bool& visible) const;
    bool GetEnabled(const CString& mode, bool& present, bool& enabled) const;
    bool GetAcceptMouseEvent(const CString& mode, bool& present, CItem::enumACCEPTMOUSE& value) const;

    // Applies the record of the current mode, or of the given mode; each
    // falls back to the default mode's record. False when neither exists.
    bool Update();
    bool Update(const CString& mode);

    // The mode-changed message applies the current mode's record.
    void OnNotifyMessage(const CItemsMsg& msg) override;

private:
    CSetting& Record(const CString& mode) { return m_settings[mode]; }
    const CSetting* Find(const CString& mode) const;
    void UpdateIfCurrent(const CString& mode);

    std::unordered_map<CString, CSetting> m_settings;
};
