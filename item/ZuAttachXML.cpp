#include "item/ZuAttachXML.h"

#include "item/ZuItem.h"
#include "stage/ZuStage.h"

namespace {

const CString& EmptyText()
{
    static const CString empty;
    return empty;
}

}  // namespace

// ---- CZuAttachXMLDelayLoader ----

bool CZuAttachXMLDelayLoader::SetNodeData(CNodeData& node)
{
    m_pending = &node;
    return node.IsCompiledXML() || LoadNodeData();
}

bool CZuAttachXMLDelayLoader::LoadNodeData()
{
    if (!m_pending)
        return true;
    CNodeData* node = m_pending;
    m_pending = nullptr;
    CZuItem* item = CZuItem::GetZuItem(GetItem());
    return item && item->XMLLoad(*node);
}

// ---- CZuAttachXMLNodeDataKeeper ----

const CXMLLoad::NODEFORMAT CZuAttachXMLNodeDataKeeper::CXmlText::s_XMLNodeFormatTable[] = {
    {u"#text", Handler<&CXmlText::OnXMLLoad_Text>, kindValue, {}},
    {},
};

CZuAttachXMLNodeDataKeeper::CXmlText::CXmlText()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXmlText));
}

bool CZuAttachXMLNodeDataKeeper::CXmlText::OnXMLLoad_Text(CNodeData&)
{
    return true;  // the text is what the compile step kept
}

void CZuAttachXMLNodeDataKeeper::SetNodeData(const CString& name, CNodeData* node)
{
    m_nodes.SetAt(name, node);
}

CNodeData* CZuAttachXMLNodeDataKeeper::GetNodeData(const CString& name) const
{
    CNodeData* node = nullptr;
    return m_nodes.Lookup(name, node) ? node : nullptr;
}

const CString& CZuAttachXMLNodeDataKeeper::GetNodeText(const CString& name) const
{
    CNodeData* node = GetNodeData(name);
    if (!node)
        return EmptyText();
    // A node still on the DOM compiles now, its texts into "#text" nodes.
    CXmlText().XMLLoad(*node);
    const std::vector<CNodeData*>& children = node->GetAryChildNodeData();
    return children.empty() ? EmptyText() : children.front()->GetText();
}

CNodeData* CZuAttachXMLNodeDataKeeper::GetNodeData(const CItem* item, const CString& name)
{
    const CZuAttachXMLNodeDataKeeper* keeper = GetModule(item);
    return keeper ? keeper->GetNodeData(name) : nullptr;
}

const CString& CZuAttachXMLNodeDataKeeper::GetNodeText(const CItem* item, const CString& name)
{
    const CZuAttachXMLNodeDataKeeper* keeper = GetModule(item);
    return keeper ? keeper->GetNodeText(name) : EmptyText();
}

// ---- CZuAttachXMLNodeMaster ----

bool CZuAttachXMLNodeMaster::XMLLoad(const CString& path)
{
    // The tree of a file loaded before stays: the items it made, their
    // kept and pending nodes point into it, so no second file replaces it.
    CZuItem* item = CZuItem::GetZuItem(GetItem());
    if (!item || IsOpened() || !OpenFileXML(path))
        return false;
    // Opening emptied the replace strings: the stage's apply here too.
    const CZuStage* stage = item->GetZuStage();
    const CXMLNodeDataMaster* skin = stage ? stage->GetXMLNodeDataMaster() : nullptr;
    if (skin)
        skin->GetMapRelapceString().ForEach(
            [this](const CString& key, const CString& value) { SetReplaceString(key, value); });
    return item->XMLLoad(*this);
}
