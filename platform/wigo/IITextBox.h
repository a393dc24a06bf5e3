// CIITextBox: the text an item shows. A change raises OnTextBoxChangeText
// on the item and its hook modules; the drawing is the hooks' business.
#pragma once

#include "platform/wigo/ItemModule.h"

class CIITextBox : public CModuleStatics<CIITextBox, CItemHookModule> {
public:
    explicit CIITextBox(CItem* item) : CModuleStatics(item) {}

    // An unchanged text (compared exactly) raises nothing.
    void SetText(const CString& text);
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};
