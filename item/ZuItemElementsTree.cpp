// The item elements of the tree: children by class name, effect and
// behaviour hooks by class name, references to other items, the item's own
// elements, define strings and kept nodes.
#include "item/ZuAttachXML.h"
#include "item/ZuItem.h"
#include "item/ZuItemElementsRead.h"
#include "item/ZuItemHook.h"
#include "platform/wigo/Item.h"
#include "stage/ZuClassFactory.h"
#include "stage/ZuStage.h"

using zuitem::AttributeOrEmpty;

bool CZuItem::OnXMLLoad_Item(CNodeData& node)
{
    CZuItem* child = CreateChildItem(AttributeOrEmpty(node, u"classname"), AttributeOrEmpty(node, u"name"));
    if (!child)
        return true;  // a class nobody knows: the load goes on without it
    // The node's master is told of the child before the child's own elements load, so at this
    // point it sees the child without them.
    if (auto* notify = dynamic_cast<CXMLNotify*>(node.GetMaster()))
        notify->OnXMLItemCreated(child);
    // The local stays 0 when the attribute is missing, which means loading now. From 1 up the
    // child already exists, but its node goes to a loader module on the child; if that module
    // cannot be made, the load fails.
    int delayLoad = 0;
    node.GetAttributeNumber(u"delayload", delayLoad);
    if (delayLoad >= 1) {
        CZuAttachXMLDelayLoader* loader = CZuAttachXMLDelayLoader::CreateModule(child->GetItem());
        return loader && loader->SetNodeData(node);
    }
    return child->XMLLoad(node);
}

bool CZuItem::OnXMLLoad_ItemHook(CNodeData& node)
{
    CZuItemHook* hook = CreateItemHook(AttributeOrEmpty(node, u"name"));
    if (!hook)
        return true;
    // The parameters are set before XMLLoad, so the hook has them when its own elements are read.
    // A missing attribute leaves its parameter unchanged.
    CString param;
    if (node.GetAttributeString(u"param1", param))
        hook->SetHookParam1(param);
    if (node.GetAttributeString(u"param2", param))
        hook->SetHookParam2(param);
    if (node.GetAttributeString(u"param3", param))
        hook->SetHookParam3(param);
    return hook->XMLLoad(node);
}

bool CZuItem::OnXMLLoad_ReferItem(CNodeData& node)
{
    CItem* self = GetItem();
    if (!self)
        return true;
    int single = 0;
    node.GetAttributeNumber(u"single", single);
    CItemPtrArray matches;
    self->SearchChildCItem(matches, AttributeOrEmpty(node, u"name"), AttributeOrEmpty(node, u"classname"), true);
    // A nonzero "single" with two or more matches fails before any match is loaded. No match at
    // all is a success, with or without "single".
    if (single != 0 && matches.GetSize() >= 2)
        return false;
    // Every match is loaded, also after one failed.
    bool result = true;
    for (INT_PTR i = 0; i < matches.GetSize(); ++i)
        if (CZuItem* match = GetZuItem(matches[i]))
            result = match->XMLLoad(node) && result;
    return result;
}

bool CZuItem::OnXMLLoad_ItemOwn(CNodeData& node)
{
    // The element makes no child: its node is loaded by this same item.
    return XMLLoad(node);
}

bool CZuItem::OnXMLLoad_DefineString(CNodeData& node)
{
    const CString name = AttributeOrEmpty(node, u"name");
    // An empty name or a missing stage drops the string without failing the load.
    if (CZuStage* stage = GetZuStage(); stage && !name.IsEmpty())
        stage->SetDefineString(name, node.GetText());
    return true;
}

bool CZuItem::OnXMLLoad_KeepNodeData(CNodeData& node)
{
    const CString name = AttributeOrEmpty(node, u"name");
    if (!name.IsEmpty())
        if (CZuAttachXMLNodeDataKeeper* keeper = CZuAttachXMLNodeDataKeeper::CreateModule(GetItem()))
            keeper->SetNodeData(name, &node);
    return true;
}

bool CZuItem::OnXMLLoad_CreateHook(CNodeData& node)
{
    const CString className = AttributeOrEmpty(node, u"classname");
    CZuClassFactory* factory = GetClassFactory();
    if (className.IsEmpty() || !factory)
        return true;
    CItemHookModule* hook = factory->CreateHookModule(className, GetItem());
    // The cast gives null both for a hook that was not made and for one without an XML half, and
    // both count as success. Only the hook's own XMLLoad can fail the element.
    auto* loader = dynamic_cast<CXMLLoad*>(hook);
    return !loader || loader->XMLLoad(node);
}
