// CIIButton: makes an item a button: its title, the pushed state, and the
// left button's periodic events. Presses and clicks are every item's (see
// CItem), but only an item with this module (or one derived from it) is in
// STATE_PUSHED while it is pressed with the mouse over it; any other item
// stays STATE_HOT then. The title is the item's CIITextBox text, the text
// its text hook draws.
#pragma once

#include "platform/wigo/ItemModule.h"

class CIIButton : public CModuleStatics<CIIButton, CItemHookModule> {
public:
    explicit CIIButton(CItem* item) : CModuleStatics(item) {}

    // Sets the text of the item's CIITextBox (made when missing): a change
    // raises OnTextBoxChangeText and redraws the item; an equal title
    // raises nothing.
    void SetButtonTitle(const CString& title);
    // The item's CIITextBox text; empty when it has none (none is made).
    const CString& GetButtonTitle() const;
    // Button kind 0 (the left button): OnLButtonPeriodicBegin and
    // OnLButtonPeriodic while it is held on the item (CItem::SetPeriodic);
    // `firstAtOnce`: the first tick comes with the press.
    void SetPeriodic(int buttonKind, bool firstAtOnce);
};
