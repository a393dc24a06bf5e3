/*
 * Joins children to one selection group as they are registered. OnRegistedChildItem hands the
 * child to AddElement, which ties the child's element module to the manager that GetGroupManager
 * keeps on this item.
 */
#include "control/ZuItemRadioGroup.h"

#include "platform/afx/TypeName.h"
#include "platform/wigo/IIGroupManager.h"

CZuItemRadioGroup::~CZuItemRadioGroup()
{
    Destroy();
}

const CString& CZuItemRadioGroup::GetClassNameW()
{
    return ClassNameOf<CZuItemRadioGroup>();
}

void CZuItemRadioGroup::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemRadioGroup::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

CIIGroupManager* CZuItemRadioGroup::GetGroupManager()
{
    return CIIGroupManager::CreateModule(this);
}

void CZuItemRadioGroup::AddElement(CItem* item)
{
    if (CIIGroupElement* element = CIIGroupElement::CreateModule(item))
        element->SetGroupManager(GetGroupManager());
}

void CZuItemRadioGroup::OnRegistedChildItem(CItem* child)
{
    // Both watches must exist before the base call, since they report what happened while it ran.
    // Without them AddElement could work on a deleted group or child.
    const CGuard guard(this);
    const CItemRef childRef(child);
    CItem::OnRegistedChildItem(child);
    // A hook's reaction may have ended either of them.
    if (guard.IsAlive() && childRef.IsAlive())
        AddElement(child);
}
