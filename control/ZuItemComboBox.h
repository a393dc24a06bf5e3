// CZuItemComboBox: the skinnable drop-down list, the XML half joined to
// the item library's CItemComboBox (its behaviour: platform/wigo/
// ItemComboBox.h). Its three children are skinnable: the list button a
// CZuItemButton, the text box a CZuItemTextBox, the list box a
// CZuItemListBox that reaches the combo box's stage (data folder, class
// factory, commands) although it is the base item of a tree of its own.
//
// Elements:
//   "ListBox", "TextBox", "ListButton": their children load into that
//       child (its result is the element's); rows given to the list box
//       ("AddString") are the combo box's rows;
//   "ListBoxDirection" "up" | "down" (any case; other text: nothing);
//   "ListBoxHeightMax", "ListBoxWidth", "ListButtonWidth" "%d";
//   "ListBoxOffset" "%d,%d" (only when both read);
//   "ComboBoxEditable" "%d" (not 0: editable).
// A number that does not read changes nothing, and the load goes on.
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/ItemComboBox.h"

class CZuItemComboBox : public CZuItem, public CItemComboBox {
public:
    CZuItemComboBox();
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemComboBox() override;
    CZuItemComboBox(const CZuItemComboBox&) = delete;
    CZuItemComboBox& operator=(const CZuItemComboBox&) = delete;

    static const CString& GetClassNameW();
    // CItemComboBox's names, then "CZuItemComboBox".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    CItem* NewListButton() override;
    CItem* NewTextBox() override;
    CItem* NewListBox() override;

private:
    bool OnXMLLoad_ListBox(CNodeData& node);
    bool OnXMLLoad_TextBox(CNodeData& node);
    bool OnXMLLoad_ListButton(CNodeData& node);
    bool OnXMLLoad_ListBoxDirection(CNodeData& node);
    bool OnXMLLoad_ListBoxHeightMax(CNodeData& node);
    bool OnXMLLoad_ListBoxWidth(CNodeData& node);
    bool OnXMLLoad_ListBoxOffset(CNodeData& node);
    bool OnXMLLoad_ListButtonWidth(CNodeData& node);
    bool OnXMLLoad_ComboBoxEditable(CNodeData& node);
};
