/*
 * Keeps no title of its own: titles are written to and read from the item's CIITextBox, and the
 * periodic setting goes to the item itself.
 */
#include "platform/wigo/IIButton.h"

#include "platform/wigo/IITextBox.h"

void CIIButton::SetButtonTitle(const CString& title)
{
    if (CIITextBox* text = CIITextBox::CreateModule(GetItem()))
        text->SetText(title);
}

const CString& CIIButton::GetButtonTitle() const
{
    static const CString kNone;
    const CIITextBox* text = CIITextBox::GetModule(GetItem());
    return text ? text->GetText() : kNone;
}

void CIIButton::SetPeriodic(int buttonKind, bool firstAtOnce)
{
    if (buttonKind == 0 && GetItem())
        GetItem()->SetPeriodic(true, firstAtOnce);
}
