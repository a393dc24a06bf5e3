/*
 * Ends the item part while the whole object still exists, and extends CItem's class name queries
 * with this class's own name.
 */
#include "item/ZuItemPlain.h"

#include "platform/afx/TypeName.h"

CZuItemPlain::~CZuItemPlain()
{
    Destroy();
}

const CString& CZuItemPlain::GetClassNameW()
{
    return ClassNameOf<CZuItemPlain>();
}

void CZuItemPlain::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemPlain::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}
