/*
 * Supplies the parts of a skinned string list through factory overrides and reads its skin nodes.
 * NewListView hands the base list box a CListView, and that list's NewElement makes a
 * CZuItemTextBoxR for each row item. The format table, registered in the constructor, routes a
 * "ListView" node on to the inner list, while blank margins and strings go straight to the list
 * box. Row items start their text scrolling on hover and stop it when their drawable state
 * changes.
 */
#include "list/ZuItemListBox.h"

#include "hook/ZuHookTextDraw.h"
#include "platform/afx/TypeName.h"
#include "xml/DomIO.h"

// ---- CZuItemTextBoxR ----

CZuItemListBox::CZuItemTextBoxR::CZuItemTextBoxR()
{
    SetMouseHover(kHoverMs);
}

void CZuItemListBox::CZuItemTextBoxR::GetClassNames(CStringArray* names) const
{
    CZuItemTextBox::GetClassNames(names);
    if (names)
        names->Add(ClassNameOf<CZuItemTextBoxR>());
}

bool CZuItemListBox::CZuItemTextBoxR::ExistClassName(const CString& name) const
{
    return name == ClassNameOf<CZuItemTextBoxR>() || CZuItemTextBox::ExistClassName(name);
}

void CZuItemListBox::CZuItemTextBoxR::OnMouseHover()
{
    // The base handler may delete this item, so the guard is taken before the call and tested
    // before any member is used again.
    const CGuard alive(this);
    CZuItemTextBox::OnMouseHover();
    if (!alive.IsAlive())
        return;
    CZuHookTextDraw* text = GetTextDrawHook();
    // A scroll under way is left to run; starting it again would disturb it.
    if (text && !text->IsScrolling())
        text->ScrollPlay(-1);
}

void CZuItemListBox::CZuItemTextBoxR::OnDrawableChanged()
{
    const CGuard alive(this);
    CZuItemTextBox::OnDrawableChanged();
    if (!alive.IsAlive())
        return;
    // Stops the scroll on either change of the drawable state, since the new state is not tested.
    if (CZuHookTextDraw* text = CZuHookTextDraw::GetModule(this))
        text->ScrollStop();
}

// ---- CListView ----

void CZuItemListBox::CListView::GetClassNames(CStringArray* names) const
{
    CZuItemListView::GetClassNames(names);
    if (names)
        names->Add(ClassNameOf<CListView>());
}

bool CZuItemListBox::CListView::ExistClassName(const CString& name) const
{
    return name == ClassNameOf<CListView>() || CZuItemListView::ExistClassName(name);
}

CItem* CZuItemListBox::CListView::NewElement()
{
    return new CZuItemTextBoxR;
}

// ---- CZuItemListBox ----

const CXMLLoad::NODEFORMAT CZuItemListBox::s_XMLNodeFormatTable[] = {
    {u"ListView", Handler<&CZuItemListBox::OnXMLLoad_ListView>, kindContainer, {}},
    {u"ListViewBlank", Handler<&CZuItemListBox::OnXMLLoad_ListViewBlank>, kindValue, {}},
    {u"AddString", Handler<&CZuItemListBox::OnXMLLoad_AddString>, kindValue, {u"key"}},
    {},
};

CZuItemListBox::CZuItemListBox()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemListBox));
}

CZuItemListBox::~CZuItemListBox()
{
    CItem::Destroy();
}

const CString& CZuItemListBox::GetClassNameW()
{
    return ClassNameOf<CZuItemListBox>();
}

void CZuItemListBox::GetClassNames(CStringArray* names) const
{
    CItemListBox::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemListBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || name == u"CItemListBox" || CItemListBox::ExistClassName(name);
}

CItemListView* CZuItemListBox::NewListView()
{
    return new CListView;
}

bool CZuItemListBox::OnXMLLoad_ListView(CNodeData& node)
{
    // An inner list that is no skin item has nothing to load, which counts as success.
    CZuItem* zu = CZuItem::GetZuItem(GetListView());
    return !zu || zu->XMLLoad(node);
}

bool CZuItemListBox::OnXMLLoad_ListViewBlank(CNodeData& node)
{
    // Missing numbers are 0.
    int v[4] = {0, 0, 0, 0};
    // Four numbers 2, 4, 6, 8 give left 2, top 4, right 6, bottom 8.
    CDomIO::Get4Number(node.GetText(), v[0], v[1], v[2], v[3]);
    SetListViewBlank(CRect(v[0], v[1], v[2], v[3]));
    return true;
}

bool CZuItemListBox::OnXMLLoad_AddString(CNodeData& node)
{
    CString key;
    // A missing key does not stop the string from being added.
    node.GetAttributeString(u"key", key);
    AddString(node.GetText(), key);
    return true;
}
