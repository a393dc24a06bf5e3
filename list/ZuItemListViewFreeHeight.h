// CZuItemListViewFreeHeight: the skin-configured list of rows with heights
// of their own (CItemListViewFreeHeight). Every row has its item, a
// CZuItemPlain, from creation to deletion; the kept "ListViewElement"
// template (kept also without child nodes) is loaded into every new one,
// last first, after the item library's own handling.
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/ItemListViewFreeHeight.h"

class CZuItemListViewFreeHeight : public CZuItem, public CItemListViewFreeHeight {
public:
    CZuItemListViewFreeHeight();
    ~CZuItemListViewFreeHeight() override;

    static const CString& GetClassNameW();
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;
    void OnListViewElementsCreated(CItemPtrArray& elements) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    CItem* NewElement() override;
    CItem* NewScrollView() override;

private:
    bool OnXMLLoad_ScrollView(CNodeData& node);
    bool OnXMLLoad_ListViewElement(CNodeData& node);

    CNodeData* m_elementNode = nullptr;  // the node tree's
};
