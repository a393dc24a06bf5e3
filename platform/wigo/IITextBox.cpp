/*
 * Stores a changed text, then updates the item before announcing the change.
 */
#include "platform/wigo/IITextBox.h"

void CIITextBox::SetText(const CString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (CItem* item = GetItem()) {
        item->UpdateItem(false);
        item->NotifyTextBoxChangeText();
    }
}
