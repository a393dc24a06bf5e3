/*
 * Feeds a skin's combo box elements into the item library's combo box. The constructor registers
 * the element table; a container element is passed on to the list box, text box or list button
 * through LoadInto, while a value element is read from its text and handed to one setter. The New
 * overrides create those three children as classes that load XML, so the container handlers have a
 * target. The value handlers return true even when the text does not read, which leaves the
 * earlier setting in place.
 */
#include "control/ZuItemComboBox.h"

#include "control/ZuItemButton.h"
#include "control/ZuItemTextBox.h"
#include "item/ZuAttachZuStage.h"
#include "list/ZuItemListBox.h"
#include "platform/afx/TypeName.h"
#include "stage/ZuStage.h"

namespace {

// Loads the node into the child when it takes XML; true otherwise.
bool LoadInto(CItem* child, CNodeData& node)
{
    // A child without the XML half gives a null target here; its element is then skipped and does
    // not fail the load.
    CZuItem* target = CZuItem::GetZuItem(child);
    return target ? target->XMLLoad(node) : true;
}

}  // namespace

// The empty entry ends the table, so new elements go above it.
const CXMLLoad::NODEFORMAT CZuItemComboBox::s_XMLNodeFormatTable[] = {
    {u"ListBox", Handler<&CZuItemComboBox::OnXMLLoad_ListBox>, kindContainer, {}},
    {u"TextBox", Handler<&CZuItemComboBox::OnXMLLoad_TextBox>, kindContainer, {}},
    {u"ListButton", Handler<&CZuItemComboBox::OnXMLLoad_ListButton>, kindContainer, {}},
    {u"ListBoxDirection", Handler<&CZuItemComboBox::OnXMLLoad_ListBoxDirection>, kindValue, {}},
    {u"ListBoxHeightMax", Handler<&CZuItemComboBox::OnXMLLoad_ListBoxHeightMax>, kindValue, {}},
    {u"ListBoxWidth", Handler<&CZuItemComboBox::OnXMLLoad_ListBoxWidth>, kindValue, {}},
    {u"ListBoxOffset", Handler<&CZuItemComboBox::OnXMLLoad_ListBoxOffset>, kindValue, {}},
    {u"ListButtonWidth", Handler<&CZuItemComboBox::OnXMLLoad_ListButtonWidth>, kindValue, {}},
    {u"ComboBoxEditable", Handler<&CZuItemComboBox::OnXMLLoad_ComboBoxEditable>, kindValue, {}},
    {},
};

CZuItemComboBox::CZuItemComboBox()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemComboBox));
}

CZuItemComboBox::~CZuItemComboBox()
{
    Destroy();
}

const CString& CZuItemComboBox::GetClassNameW()
{
    return ClassNameOf<CZuItemComboBox>();
}

void CZuItemComboBox::GetClassNames(CStringArray* names) const
{
    // The base names go in first, which keeps the most derived name last in the array; code that
    // wants an item's own class reads the last entry.
    CItemComboBox::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemComboBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemComboBox::ExistClassName(name);
}

CItem* CZuItemComboBox::NewListButton()
{
    return new CZuItemButton;
}

CItem* CZuItemComboBox::NewTextBox()
{
    return new CZuItemTextBox;
}

CItem* CZuItemComboBox::NewListBox()
{
    auto* box = new CZuItemListBox;
    // The list box heads a tree of its own: its stage link is the combo
    // box's stage.
    CZuAttachZuStage::CreateModule(box)->SetZuStage(GetZuStage());
    return box;
}

bool CZuItemComboBox::OnXMLLoad_ListBox(CNodeData& node)
{
    return LoadInto(GetListBox(), node);
}

bool CZuItemComboBox::OnXMLLoad_TextBox(CNodeData& node)
{
    return LoadInto(GetTextBox(), node);
}

bool CZuItemComboBox::OnXMLLoad_ListButton(CNodeData& node)
{
    return LoadInto(GetListButton(), node);
}

bool CZuItemComboBox::OnXMLLoad_ListBoxDirection(CNodeData& node)
{
    if (node.GetText().CompareNoCase(u"up") == 0)
        SetListBoxDirection(true);
    else if (node.GetText().CompareNoCase(u"down") == 0)
        SetListBoxDirection(false);
    return true;
}

bool CZuItemComboBox::OnXMLLoad_ListBoxHeightMax(CNodeData& node)
{
    if (int value = 0; node.GetNumber(value))
        SetListBoxHeightMax(value);
    return true;
}

bool CZuItemComboBox::OnXMLLoad_ListBoxWidth(CNodeData& node)
{
    if (int value = 0; node.GetNumber(value))
        SetListBoxWidth(value);
    return true;
}

bool CZuItemComboBox::OnXMLLoad_ListBoxOffset(CNodeData& node)
{
    // "4,2" gives CPoint(4, 2); with "4" alone the pair does not read and the offset stays as it
    // was.
    if (int x = 0, y = 0; node.GetNumber(x, y))
        SetListBoxOffset(CPoint(x, y));
    return true;
}

bool CZuItemComboBox::OnXMLLoad_ListButtonWidth(CNodeData& node)
{
    if (int value = 0; node.GetNumber(value))
        SetListButtonWidth(value);
    return true;
}

bool CZuItemComboBox::OnXMLLoad_ComboBoxEditable(CNodeData& node)
{
    // 0 switches editing off; 1, 2 or -1 switch it on.
    if (int value = 0; node.GetNumber(value))
        SetEditable(value != 0);
    return true;
}
