// The XML attach modules: an item's XML kept or fetched outside the normal
// load.
// - CZuAttachXMLDelayLoader holds an item's node to load it later (the
//   "Item" element with "delayload").
// - CZuAttachXMLNodeDataKeeper keeps named nodes for the item's own later
//   use (the "KeepNodeData" element), with a reader for their text.
// - CZuAttachXMLNodeMaster loads a separate XML file into its item and
//   keeps that file's tree as long as the item lives.
// The first two point into the stage's node tree, which outlives every item
// of the stage.
#pragma once

#include "platform/afx/Map.h"
#include "platform/wigo/ItemModule.h"
#include "xml/XMLLoad.h"
#include "xml/XMLNodeDataMaster.h"

class CZuAttachXMLDelayLoader : public CModuleStatics<CZuAttachXMLDelayLoader, CItemsAttachModule> {
public:
    explicit CZuAttachXMLDelayLoader(CItem* item) : CModuleStatics(item) {}

    // Keeps the node pending. A compiled node (read from a compiled copy)
    // waits for LoadNodeData: true. A node still on the DOM (read from XML)
    // is loaded at once, so that its subtree compiles: the load's result.
    bool SetNodeData(CNodeData& node);
    // Loads the pending node into the item's CZuItem half and forgets it,
    // whatever the result; true when nothing is pending.
    bool LoadNodeData();
    bool IsPending() const { return m_pending != nullptr; }

private:
    CNodeData* m_pending = nullptr;  // not owned
};

class CZuAttachXMLNodeDataKeeper : public CModuleStatics<CZuAttachXMLNodeDataKeeper, CItemsAttachModule> {
public:
    // Reads a node's text children: its one row, "#text", accepts them.
    class CXmlText : public CXMLLoad {
    public:
        CXmlText();
        static const NODEFORMAT s_XMLNodeFormatTable[];

    private:
        bool OnXMLLoad_Text(CNodeData& node);
    };

    explicit CZuAttachXMLNodeDataKeeper(CItem* item) : CModuleStatics(item) {}

    // Keeps the node under the name (names match exactly), replacing.
    void SetNodeData(const CString& name, CNodeData* node);
    // The node, or null.
    CNodeData* GetNodeData(const CString& name) const;
    // The text of the node's first child, once the node is loaded for its
    // text; empty for an unknown name or a node without children.
    const CString& GetNodeText(const CString& name) const;

    // The same on the item's keeper; null or empty when it has none.
    static CNodeData* GetNodeData(const CItem* item, const CString& name);
    static const CString& GetNodeText(const CItem* item, const CString& name);

private:
    CTypedPtrMap<CMapStringToPtr, CString, CNodeData*> m_nodes{10};
};

class CZuAttachXMLNodeMaster : public CModuleStatics<CZuAttachXMLNodeMaster, CItemsAttachModule>,
                               public CXMLNodeDataMaster {
public:
    explicit CZuAttachXMLNodeMaster(CItem* item) : CModuleStatics(item) {}

    // Opens the XML file as this module's tree and loads its root element
    // into the item's CZuItem half; the stage's replace strings apply to
    // the file's "DefaultNode" paths. False when the item has no CZuItem
    // half, the file does not open, or the load fails (the tree may then be
    // empty or half loaded). A module holds one file: once one opened,
    // another is refused (false), the first tree kept.
    bool XMLLoad(const CString& path);
};
