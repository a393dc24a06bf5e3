// CZuHookToggleModeChange: steps its item's mode through a list on every
// click. The mode after the last occurrence of the current mode is taken
// (the list wraps); a mode not in the list gives the first entry. The
// change goes through the item's mode manager, so it is posted to every
// changer, and the same mode again posts nothing.
//
//   CStringArray modes;  // "Off", "On"
//   CZuHookToggleModeChange::CreateModule(item)->SetToggleItemMode(modes);
#pragma once

#include "platform/afx/Array.h"
#include "platform/wigo/ItemModule.h"

class CZuHookToggleModeChange : public CModuleStatics<CZuHookToggleModeChange, CItemHookModule> {
public:
    explicit CZuHookToggleModeChange(CItem* item) : CModuleStatics(item) {}

    // Replaces the list with a copy.
    bool SetToggleItemMode(const CStringArray& modes);
    // Appends the list to out; what out held stays before it.
    void GetToggleItemMode(CStringArray& out) const;

    void OnClick(UINT flags, CPoint point) override;  // slot 52

private:
    CStringArray m_modes;
};
