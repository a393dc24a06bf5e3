/*
 * Connects skin nodes to a list of free-height rows. NewElement and NewScrollView decide which
 * item classes the list builds, while the two XML handlers deal with their nodes: the scroll
 * view's node is loaded at once, the row node only remembered. OnListViewElementsCreated later
 * loads the remembered node into each new batch, so rows made before it was read get nothing from
 * it.
 */
#include "list/ZuItemListViewFreeHeight.h"

#include <vector>

#include "control/ZuItemScrollView.h"
#include "item/ZuItemPlain.h"
#include "platform/afx/TypeName.h"

const CXMLLoad::NODEFORMAT CZuItemListViewFreeHeight::s_XMLNodeFormatTable[] = {
    {u"ScrollView", Handler<&CZuItemListViewFreeHeight::OnXMLLoad_ScrollView>, kindContainer, {}},
    {u"ListViewElement", Handler<&CZuItemListViewFreeHeight::OnXMLLoad_ListViewElement>, kindContainer, {}},
    {},
};

CZuItemListViewFreeHeight::CZuItemListViewFreeHeight()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemListViewFreeHeight));
}

CZuItemListViewFreeHeight::~CZuItemListViewFreeHeight()
{
    // Destroying here, while this class's part still exists, lets virtual calls made on the way
    // reach its overrides.
    CItem::Destroy();
}

const CString& CZuItemListViewFreeHeight::GetClassNameW()
{
    return ClassNameOf<CZuItemListViewFreeHeight>();
}

void CZuItemListViewFreeHeight::GetClassNames(CStringArray* names) const
{
    CItemListViewFreeHeight::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemListViewFreeHeight::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || name == u"CItemListViewBase" || name == u"CItemListViewFreeHeight" ||
           CItemListViewFreeHeight::ExistClassName(name);
}

CItem* CZuItemListViewFreeHeight::NewElement()
{
    return new CZuItemPlain;
}

CItem* CZuItemListViewFreeHeight::NewScrollView()
{
    return new CZuItemScrollView;
}

void CZuItemListViewFreeHeight::OnListViewElementsCreated(CItemPtrArray& elements)
{
    const CGuard alive(this);
    CItemListViewFreeHeight::OnListViewElementsCreated(elements);
    // The base handler may have destroyed the list, so the guard is tested before the member is
    // read.
    if (!alive.IsAlive() || !m_elementNode)
        return;
    std::vector<CItemRef> made;
    // Every row is held by a reference before any is loaded, because loading one may delete
    // another.
    for (INT_PTR i = elements.GetSize() - 1; i >= 0; --i)
        made.emplace_back(elements[i]);
    for (CItemRef& ref : made) {
        if (CZuItem* zu = CZuItem::GetZuItem(ref.GetAlive()))
            zu->XMLLoad(*m_elementNode);
        if (!alive.IsAlive())
            return;
    }
}

bool CZuItemListViewFreeHeight::OnXMLLoad_ScrollView(CNodeData& node)
{
    CZuItem* zu = CZuItem::GetZuItem(GetScrollView());
    return !zu || zu->XMLLoad(node);
}

bool CZuItemListViewFreeHeight::OnXMLLoad_ListViewElement(CNodeData& node)
{
    // Set before the trial row is made, since the creation hook reads it.
    m_elementNode = &node;
    if (!node.IsCompiledXML()) {
        // One trial element loads the template, so that it compiles.
        CItemPtrArray made;
        if (CreateElements(1, &made) == 1)
            DeleteElement(GetElementCount() - 1);
    }
    return true;
}
