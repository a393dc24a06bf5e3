// CZuItemListBox: the skin-configured list box (CItemListBox). Its strings
// show in an inner CZuItemListBox::CListView, a list view with virtual rows
// whose element items are CZuItemTextBoxR text boxes: a row whose text does
// not fit scrolls it once after the mouse has rested on it for a second.
#pragma once

#include "control/ZuItemTextBox.h"
#include "item/ZuItem.h"
#include "list/ZuItemListView.h"
#include "platform/wigo/ItemListBox.h"

class CZuItemListBox : public CZuItem, public CItemListBox {
public:
    // A list-box row: a text box that scrolls a text too wide for it when
    // the mouse rests on it (unless it is scrolling already), and stops
    // when it stops being drawn.
    class CZuItemTextBoxR : public CZuItemTextBox {
    public:
        static constexpr int kHoverMs = 1000;
        CZuItemTextBoxR();
        void OnMouseHover() override;
        void OnDrawableChanged() override;
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;
    };

    // The inner list: a list view whose rows are CZuItemTextBoxR.
    class CListView : public CZuItemListView {
    public:
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;

    protected:
        CItem* NewElement() override;
        // A list of strings has no columns to head.
        CItem* NewColumnHeader() override { return nullptr; }
        CZuItemListView* NewTrialList() override { return new CListView; }
    };

    CZuItemListBox();
    ~CZuItemListBox() override;

    static const CString& GetClassNameW();
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    CItemListView* NewListView() override;

private:
    bool OnXMLLoad_ListView(CNodeData& node);
    bool OnXMLLoad_ListViewBlank(CNodeData& node);
    bool OnXMLLoad_AddString(CNodeData& node);
};
