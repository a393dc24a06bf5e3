/*
 * Connects the XML half of an item with its library half and with what hangs on the item tree. The
 * cross casts in GetZuItem and GetItem find the halves; GetZuStage and GetClassFactory go through
 * the base item's link module. CreateChildItem and CreateItemHook build on both, while the mode
 * calls pass to the mode manager module.
 */
#include "item/ZuItem.h"

#include "item/ZuAttachModeManager.h"
#include "item/ZuAttachZuStage.h"
#include "platform/wigo/IIChildItemManager.h"
#include "stage/ZuClassFactory.h"

CZuItem::CZuItem()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItem));
}

CZuItem* CZuItem::NewItem(const CString&)
{
    return nullptr;
}

CZuItem* CZuItem::CreateChildItem(const CString& className, const CString& name)
{
    CItem* self = GetItem();
    if (!self)
        return nullptr;
    CZuItem* child = nullptr;
    // Starts at this item itself and stops at the first answer; ancestors without a CZuItem half
    // are passed over. The factory is asked only when the whole chain gave null.
    for (CItem* item = self; item && !child; item = item->GetParent())
        if (CZuItem* asker = GetZuItem(item))
            child = asker->NewItem(className);
    if (!child) {
        CZuClassFactory* factory = GetClassFactory();
        if (!factory)
            return nullptr;
        child = factory->NewItem(className);
        if (!child)
            return nullptr;
    }
    CItem* childItem = child->GetItem();
    CIIChildItemManager* manager = CIIChildItemManager::CreateModule(self);
    if (!childItem || !manager->RegistChildItem(childItem)) {
        // A child that was not registered has no parent to delete it, so it is deleted here.
        delete child;
        return nullptr;
    }
    childItem->SetName(name);
    return child;
}

bool CZuItem::DeleteChildItem(CItem* child)
{
    CItem* self = GetItem();
    return self && CIIChildItemManager::CreateModule(self)->DeleteChildItem(child);
}

CZuItemHook* CZuItem::CreateItemHook(const CString& hookClassName)
{
    CZuClassFactory* factory = GetClassFactory();
    return factory ? factory->CreateHook(hookClassName, GetItem()) : nullptr;
}

void CZuItem::SetItemMode(const CString& mode)
{
    // The delay of -1 posts the announcement: GetItemMode gives the new mode at once, the hooks
    // hear of it later.
    if (CItem* item = GetItem())
        CZuAttachModeManager::CreateModule(item)->SetMode(mode, -1);
}

const CString& CZuItem::GetItemMode() const
{
    return CZuAttachModeManager::GetMode(GetItem());
}

const CString& CZuItem::GetDefaultItemMode()
{
    return CZuAttachModeManager::GetDefaultItemMode();
}

CZuItem* CZuItem::GetZuItem(CItem* item)
{
    return dynamic_cast<CZuItem*>(item);
}

const CZuItem* CZuItem::GetZuItem(const CItem* item)
{
    return dynamic_cast<const CZuItem*>(item);
}

CItem* CZuItem::GetItem(CZuItem* item)
{
    return dynamic_cast<CItem*>(item);
}

CItem* CZuItem::GetItem()
{
    // Null while CZuItem's own constructor or destructor runs, as the object is then not of the
    // concrete class.
    return dynamic_cast<CItem*>(this);
}

const CItem* CZuItem::GetItem() const
{
    return dynamic_cast<const CItem*>(this);
}

CZuStage* CZuItem::GetZuStage() const
{
    return GetZuStage(GetItem());
}

CZuStage* CZuItem::GetZuStage(const CItem* item)
{
    const CZuAttachZuStage* link = item ? CZuAttachZuStage::GetModule(item->GetBaseItem()) : nullptr;
    return link ? link->GetZuStage() : nullptr;
}

CZuClassFactory* CZuItem::GetClassFactory() const
{
    return GetClassFactory(GetItem());
}

CZuClassFactory* CZuItem::GetClassFactory(const CItem* item)
{
    const CZuAttachZuStage* link = item ? CZuAttachZuStage::GetModule(item->GetBaseItem()) : nullptr;
    return link ? link->GetClassFactory() : nullptr;
}
