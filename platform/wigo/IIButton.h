// CIIButton: makes an item a button: its title, and the left button's
// periodic events. Presses, the pushed state and clicks are every item's
// (see CItem); the button keeps the title its text hook draws.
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
