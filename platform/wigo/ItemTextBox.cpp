/*
 * Keeps no text itself: writing goes through the item's CIITextBox module, created on demand,
 * while reading only looks the module up.
 */
#include "platform/wigo/ItemTextBox.h"

#include "platform/afx/TypeName.h"
#include "platform/wigo/IITextBox.h"

void CItemTextBox::SetText(const CString& text)
{
    CIITextBox::CreateModule(this)->SetText(text);
}

const CString& CItemTextBox::GetText() const
{
    // Static because a reference is returned, which must stay valid after the call.
    static const CString kNone;
    const CIITextBox* box = CIITextBox::GetModule(this);
    return box ? box->GetText() : kNone;
}

const CString& CItemTextBox::GetClassNameW()
{
    return ClassNameOf<CItemTextBox>();
}

void CItemTextBox::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemTextBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}
