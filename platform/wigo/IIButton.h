// CIIButton: makes an item a button: its title, the pushed state, and the
// left button's periodic events. Presses and clicks are every item's (see
// CItem), but only an item with this module (or one derived from it) is in
// STATE_PUSHED while it is pressed with the mouse over it; any other item
// stays STATE_HOT then. The button keeps the title its text hook draws.
#pragma once

#include "platform/wigo/ItemModule.h"

class CIIButton : public CModuleStatics<CIIButton, CItemHookModule> {
public:
    explicit CIIButton(CItem* item) : CModuleStatics(item) {}

    void SetButtonTitle(const CString& title);
    const CString& GetButtonTitle() const { return m_title; }
    // Button kind 0 (the left button): OnLButtonPeriodicBegin and
    // OnLButtonPeriodic while it is held on the item (CItem::SetPeriodic);
    // `firstAtOnce`: the first tick comes with the press.
    void SetPeriodic(int buttonKind, bool firstAtOnce);

private:
    CString m_title;
};
