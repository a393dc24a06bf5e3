// CItemTextBox: the base control of a text box, an item whose text is its
// CIITextBox text. SetText raises OnTextBoxChangeText on the item and its
// hook modules when the text changes (and nothing when it does not); the
// drawing is the hooks' (a text-draw hook draws the text). A change of the
// item's font raises OnChangedFont (slot 79) as on every item.
#pragma once

#include "platform/wigo/Item.h"

class CItemTextBox : public CItem {
public:
    CItemTextBox() = default;
    CItemTextBox(const CItemTextBox&) = delete;
    CItemTextBox& operator=(const CItemTextBox&) = delete;

    // Through the item's CIITextBox, made when missing.
    void SetText(const CString& text);
    // The CIITextBox text; empty while the item has none.
    const CString& GetText() const;

    static const CString& GetClassNameW();
    // CItem's names, then "CItemTextBox".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;
};
