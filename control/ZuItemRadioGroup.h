// CZuItemRadioGroup: a container whose children form one selection group.
// Each child, as it is registered with the group, gets a CIIGroupElement
// joined to the group's CIIGroupManager (on the group item, single
// selection unless someone changes it), so that selecting one child
// deselects the others. It has no elements of its own.
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/Item.h"

class CIIGroupManager;

class CZuItemRadioGroup : public CZuItem, public CItem {
public:
    CZuItemRadioGroup() = default;
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemRadioGroup() override;
    CZuItemRadioGroup(const CZuItemRadioGroup&) = delete;
    CZuItemRadioGroup& operator=(const CZuItemRadioGroup&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CZuItemRadioGroup".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Joins any item, a child or not, to the group (after the others); an
    // element of another group leaves that one. Null does nothing.
    void AddElement(CItem* item);
    // The group's manager, made on first use.
    CIIGroupManager* GetGroupManager();

    // The hook modules hear of the child first, then it joins the group.
    void OnRegistedChildItem(CItem* child) override;
};
