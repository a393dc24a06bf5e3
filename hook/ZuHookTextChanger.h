// CZuHookTextChanger: sets an item's text (its CIITextBox) by its mode. One
// record per mode (no states); a mode without a record falls back to the
// default mode's record as a whole. A record whose flag is off leaves the
// text as it is. Making the changer makes the item's text-draw hook, which
// draws the text.
//
//   CZuHookTextChanger::CreateModule(item)->SetText(u"On", true, u"Stop");
#pragma once

#include <unordered_map>

#include "platform/afx/String.h"
#include "platform/wigo/ItemModule.h"

class CZuHookTextChanger : public CModuleStatics<CZuHookTextChanger, CItemHookModule> {
public:
    class CSetting {
    public:
        bool m_bEnable = false;
        CString m_sText;
    };

    explicit CZuHookTextChanger(CItem* item);

    // Stores the mode's record. With the flag on it is applied when the mode
    // is the current one, or when it is the default mode and the current
    // mode has no record of its own.
    void SetText(const CString& mode, bool enable, const CString& text);
    // Exactly that mode's record; false when none.
    bool GetText(const CString& mode, bool& enable, CString& text) const;

    // Applies the record of the current mode, or of the given mode; each
    // falls back to the default mode's record. False when neither exists.
    bool Update();
    bool Update(const CString& mode);

    // The mode-changed message applies the current mode's record.
    void OnNotifyMessage(const CItemsMsg& msg) override;

private:
    const CSetting* Find(const CString& mode) const;

    std::unordered_map<CString, CSetting> m_settings;
};
