// CZuItemListView: the skin-configured list view, the item library's
// CItemListView joined with CZuItem. Rows are virtual: a row has an element
// item (a CZuItemListViewElement) only while it is in view, edited or
// pinned (ItemListView.h), and its cells live in the list
// (CZuListViewCells), so a host that fills a big list uses the row API
// (SetElementText, ...) and makes no item.
//
// Every element item made for a row, at any time, gets the same: its
// CIIGroupElement bound to the row (so "GroupElementModeChange" modes follow
// the row's selection), its cells drawn from the row, the kept
// "ListViewElement" template and the row's "ListViewReferElement" nodes
// loaded into it, last first, after the hook modules heard
// OnListViewElementsCreated.
//
// Inline editing. A plain edit box item over one cell, a child of the
// row's element item, shows the native edit control (CIIEditBox) with the
// cell's text and writes every change back into the cell. Tab and
// Shift+Tab (the Shift of the key's own moment), and Up and Down outside
// the icon view for an "Edit" control, move the edit to the same column of
// the next or previous row. The edit gesture (a click on the selected
// cursor row with no double click following) edits the column under the
// point when it is inline-editable. Deleting the edited row ends the edit
// first (cancelled). The host takes part through slots 6 to 12 below.
//
// Kept nodes. While the skin is read from XML, every kept node that the
// load itself did not load ("ListViewElement" and "ListViewTextEdit",
// "DynamicColumnElement", "ListViewReferElement" for a row not there, the
// view-mode node of the mode not shown) is loaded once into a throwaway
// object of the class that would load it, so that the compiled copy holds
// it; a skin read from its copy makes no trial.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "item/ZuItem.h"
#include "item/ZuItemPlain.h"
#include "list/ZuHookListViewElementDraw.h"
#include "platform/fundo/KWindowMessageHook.h"
#include "platform/wigo/ItemListView.h"

class CIIEditBox;

class CZuItemListView : public CZuItem, public CItemListView, public CZuListViewCellsOwner {
public:
    // What an inline edit starts with; the confirm callback may change it.
    class CInlineEditInfo {
    public:
        CInlineEditInfo() = default;
        virtual ~CInlineEditInfo() = default;
        CInlineEditInfo(const CInlineEditInfo& other) { *this = other; }
        CInlineEditInfo& operator=(const CInlineEditInfo& other);

        CRect m_rect;  // in the element's coordinates: the column's rectangle
        CString m_text;
        CStringArray m_strings;  // candidate strings
    };

    // The edit box item over one cell.
    class CEditBoxItem : public CZuItemPlain, public CKWindowMessageHook {
    public:
        CEditBoxItem(CZuItemListView* list, int element, const CString& column, const CInlineEditInfo& info);
        ~CEditBoxItem() override;

        int GetElementIndex() const { return m_element; }
        const CString& GetColumn() const { return m_column; }
        const CInlineEditInfo& GetInfo() const { return m_info; }

        void OnDestroy() override;
        void OnTextBoxChangeText() override;
        void OnEditBoxGetStringCandidate(CStringArray& candidates) override;
        void OnEditBoxShowEditBox(bool show) override;
        void OnEditBoxEndEditBox(bool commit) override;
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;
        bool OnSubProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CZuItemListView* m_list;
        int m_element;
        CString m_column;
        CInlineEditInfo m_info;
    };

    // name + "," + class name -> node.
    using CMapDynamicColumnElementNode = std::map<CString, CNodeData*>;

    // On every dynamic element: the element item it stands over, on which
    // it keeps a CIIElement answering tooltips. It records the element and
    // its serial, so that it never touches an element that died, and the
    // element's CIIElement counts the dynamic elements relying on it: the
    // module goes when the last of them dies or moves to another row.
    class CIIDynamicElement : public CModuleStatics<CIIDynamicElement, CItemHookModule> {
    public:
        // The tooltip of a dynamic element's texts: the column under the
        // point asks its column element's children (visible ones under the
        // point, last first, each recursively), then the column element;
        // when nobody answers and the column element's CZuHookTextDraw text
        // does not fit, the tooltip is that full text over the text's
        // extent.
        class CIIElement : public CModuleStatics<CIIElement, CItemHookModule> {
        public:
            explicit CIIElement(CItem* element) : CModuleStatics(element) {}
            int GetReferenceCount() const { return m_references; }
            void OnToolTipProc(CPoint point, CToolTipInfo& info) override;

        private:
            friend class CIIDynamicElement;
            int m_references = 0;
        };

        explicit CIIDynamicElement(CItem* dynamicElement) : CModuleStatics(dynamicElement) {}
        ~CIIDynamicElement() override;
        // Stands over `element` from now on (null: none).
        void SetElement(CItem* element);
        // The element it stands over while that lives, else null.
        CItem* GetElement() const;
        // It made the element's CIIElement (the first to stand over it).
        bool IsModuleInstaller() const { return m_installed; }
        void OnDestroy() override;

    private:
        void Release();
        CItem* m_element = nullptr;
        WORD m_serial = 0;
        bool m_installed = false;  // this one made the element's CIIElement
    };

    CZuItemListView();
    ~CZuItemListView() override;

    static int ViewModeText2No(const CString& text);
    static int SelectModeText2No(const CString& text);
    static CString ViewModeNo2Text(int mode);
    // "IconViewRect" (left, top, right, bottom) into the setting. True.
    static bool XMLLoad_ColumnSetting(const CNodeData& node, CItemListView::CColumnSetting& setting);

    const std::set<CString>& GetInlineEditableColumnList() const { return m_inlineEditable; }
    void SetInlineEditable(const CString& column, bool editable);

    // ---- The row API: row `element` as the element's members of the same
    // name act on it; no item is made ----
    void SetElementText(int element, const CString& column, const CString& text);
    bool GetElementText(int element, const CString& column, CString& text) const;
    void SetElementTextSetting(int element, const CString& column,
                               const CZuHookListViewElementDraw::CTextSetting& setting);
    void SetElementDIB(int element, const CString& column, const CString& file, const CSize& size,
                       CZuHookListViewElementDraw::enumDIBPOSITION position);
    // The cell's just size (CZuHookListViewElementDraw::GetJustSize) from
    // the stored cell, in the list's font for the column.
    CSize GetElementJustSize(int element, const CString& column);

    // ---- Inline editing ----
    bool DoTextEditMode(int element, const CString& column);
    void EndTextEditMode(bool commit);
    bool IsTextEditMode() const;
    bool IsTextEditMode(int& element, CString& column, CIIEditBox** box) const;
    static bool GetTextEditState(const CEditBoxItem* edit, int& element, CString& column, CIIEditBox** box);

    CZuListViewCells* GetListViewCells() override { return &m_cells; }

    static const CString& GetClassNameW();
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

    // ---- Slots 6 to 12 ----
    // clang-format off
    virtual void OnTextEditModeInitialize(CZuItemPlain* edit);                                          // 6
    virtual void OnZuItemListView_EditBoxGetStringCandidate(int element, const CString& column,
                                                            CStringArray& candidates);                  // 7
    virtual bool IsInlineEdittable(int element, const CString& column) const;                          // 8
    virtual void OnZuListViewElementTextChanged(int element, const CString& column, const CString& text); // 9
    virtual bool OnZuItemListView_InlineEditConfirm(int element, const CString& column,
                                                    CInlineEditInfo& info);                             // 10
    virtual void OnZuItemListView_InlineEditShowEditBox(bool show, HWND edit);                          // 11
    virtual void OnListViewEditBoxKeyDown(int element, const CString& column, UINT key, bool& proceed); // 12
    // clang-format on

    void OnXMLLoadEnd() override;
    void OnDestroy() override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
    void OnListViewElementsCreated(CItemPtrArray& elements) override;
    void OnListViewEditOperation(int element, CPoint point) override;
    void OnListViewChangedViewMode() override;
    void OnListViewColumnResizeAreaDoubleClick(const CString& column, int& width) override;
    // A scroll while a cell is edited commits the edit: the native box
    // stays where it was shown.
    void OnListViewChangedView(bool user) override;

protected:
    CItem* NewElement() override;
    CItem* NewScrollView() override;
    CItem* NewColumnHeader() override;
    void OnRowsInserted(int at, int count) override;
    void OnRowsDeleted(int first, int count) override;
    void OnRowsReordered(const std::vector<int>& order) override;
    void OnBeforeDeleteRows(int first, int count) override;
    // Every row's item draws the row's cells.
    void OnElementItemMade(int index, CItem* item) override;
    // A column element of a dynamic element: of the "classname" of a
    // "DynamicColumnElement" node for the column the factory makes, else a
    // CZuItemPlain. Each new one loads the node of its name and class, or
    // else of its name without a class.
    CItem* NewDynamicColumnElement(CItem* dynamicElement, const CString& column) override;
    void OnListViewCreatedDynamicColumnElement(CItem* dynamicElement, CItem* columnElement) override;
    // Each dynamic element gets its CIIDynamicElement, which follows it to
    // the rows it is recycled to.
    void OnListViewCreatedDynamicElement(CItem* dynamicElement) override;
    void OnListViewMovedDynamicElement(CItem* dynamicElement, CItem* element) override;
    // A throwaway list of this class, for loading a kept view-mode node
    // once; null: no trial.
    virtual CZuItemListView* NewTrialList() { return new CZuItemListView; }

private:
    bool OnXMLLoad_ScrollView(CNodeData& node);
    bool OnXMLLoad_ColumnHeader(CNodeData& node);
    bool OnXMLLoad_ColumnData(CNodeData& node);
    bool OnXMLLoad_ColumnHeight(CNodeData& node);
    bool OnXMLLoad_ListElementSize(CNodeData& node);
    bool OnXMLLoad_ListViewMode(CNodeData& node);
    bool OnXMLLoad_SelectMode(CNodeData& node);
    bool OnXMLLoad_ListViewElement(CNodeData& node);
    bool OnXMLLoad_ListViewTextEdit(CNodeData& node);
    bool OnXMLLoad_ListViewReferElement(CNodeData& node);
    bool OnXMLLoad_ColumnBlankData(CNodeData& node);
    bool OnXMLLoad_ListViewLayout(CNodeData& node);
    bool OnXMLLoad_DynamicColumnElement(CNodeData& node);

    // A column of the list's own, without a skinnable header.
    void AddOwnColumn(const CNodeData& node, const CString& name);
    void LoadViewModeNode();
    void TrialLoadOtherViewModeNode();
    // Loads a DOM-backed node once into a throwaway plain item under the list.
    bool TrialLoad(CNodeData& node, CItem* trial);
    void DeleteEditBox();
    void OnEditKey(int element, UINT key, const CString& column, bool shift, bool editControl);
    CZuHookListViewElementDraw* DrawOfRow(int element) const;
    CNodeData* FindDynamicColumnNode(const CItem* columnElement) const;

    CEditBoxItem* m_edit = nullptr;  // owned; a child of the edited element while created
    int m_editRow = -1;              // the row kept for the edit box
    std::set<CString> m_inlineEditable;
    CMapDynamicColumnElementNode m_dynamicColumnNodes;
    bool m_viewModeLoading = false;
    bool m_openingEdit = false;  // DoTextEditMode scrolls the cell into view
    CNodeData* m_elementNode = nullptr;
    CNodeData* m_editNode = nullptr;
    // Row -> the "ListViewReferElement" nodes loaded into it.
    std::map<int, std::vector<CNodeData*>> m_referNodes;
    CZuListViewCells m_cells;
};
