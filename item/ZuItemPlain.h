// CZuItemPlain: the plain item, the XML half joined to the item library's
// plain CItem with no behaviour of its own. The stage's default base item,
// the generic panel of skins ("Item" classname="CZuItemPlain"), and the
// child that controls make for marks, bands and overlays.
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/Item.h"

class CZuItemPlain : public CZuItem, public CItem {
public:
    CZuItemPlain() = default;
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemPlain() override;
    CZuItemPlain(const CZuItemPlain&) = delete;
    CZuItemPlain& operator=(const CZuItemPlain&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CZuItemPlain".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;
};
