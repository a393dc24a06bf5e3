#include "platform/wigo/IIButton.h"

void CIIButton::SetButtonTitle(const CString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    if (CItem* item = GetItem())
        item->UpdateItem(false);
}

void CIIButton::SetPeriodic(int buttonKind, bool firstAtOnce)
{
    if (buttonKind == 0 && GetItem())
        GetItem()->SetPeriodic(true, firstAtOnce);
}
