// CZuItemColumnHeader: the skinnable header row of the list and group
// views: the item library's column header with skinned children (buttons
// for the columns and the chevron, a plain item for the blank), its
// setting and columns read from the skin, and one shared description of
// every column item, also of the columns a host adds later.
//
// Elements: "ColumnHeaderSetting" (the context menu switch and the
// overflow scheme), "ColumnData" (one column's attributes and the
// description of its item), "ColumnBlankData" (whether the blank takes
// dropped columns), "ColumnItem" (the description every column item gets),
// "ColumnBlankItem" and "ChevronItem" (loaded into those items). The views
// that own a header hand it their own "ColumnData" and "ColumnBlankData"
// elements through the public loaders.
//
// The "ColumnItem" node is kept, not copied: it belongs to the node tree
// of the skin that holds it, which the stage keeps for its whole life.
// Read from XML before any column exists, it is loaded into a column made
// for that purpose ("CompiledXML") and deleted at once, so that its
// subtree compiles into the stage's compiled copy.
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/ItemColumnHeader.h"

class CZuItemColumnHeader : public CZuItem, public CItemColumnHeader {
public:
    CZuItemColumnHeader();
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemColumnHeader() override;
    CZuItemColumnHeader(const CZuItemColumnHeader&) = delete;
    CZuItemColumnHeader& operator=(const CZuItemColumnHeader&) = delete;

    static const CString& GetClassNameW();
    // CItemColumnHeader's names, then "CZuItemColumnHeader".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // "ColumnData": no "name", nothing at all (true). Else the column is
    // added when it is new; each attribute present and readable changes
    // only its field; the children load into the column's item, whose
    // result is the element's (true without an item of this library).
    bool OnXMLLoad_ColumnData(CNodeData& node);
    // "ColumnBlankData": "orderchangedrop", when readable. True.
    bool OnXMLLoad_ColumnBlankData(CNodeData& node);

    // Hooks first, then the kept "ColumnItem" node is loaded into the new
    // column's item.
    void OnColumnHeaderColumnAdded(CItem* column) override;

    // The column item's description, or null.
    CNodeData* GetColumnItemNode() const { return m_pColumnNode; }

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    // A CZuItemButton for each column and for the chevron, a CZuItemPlain
    // for the blank.
    CItem* NewColumn() override;
    CItem* NewColumnBlank() override;
    CItem* NewChevron() override;

private:
    bool OnXMLLoad_ColumnItem(CNodeData& node);
    bool OnXMLLoad_ColumnBlankItem(CNodeData& node);
    bool OnXMLLoad_ChevronItem(CNodeData& node);
    bool OnXMLLoad_ColumnHeaderSetting(CNodeData& node);

    CNodeData* m_pColumnNode = nullptr;  // not owned: the skin's node tree
};
