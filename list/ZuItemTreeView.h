// CZuItemTreeView: shows a tree model (CZuTreeList) as a vertical list of
// row items, one CZuItemTreeView::CElement per model element, indented by
// depth. The host owns the tree, fills it and hands it to Initialize; from
// then on every change made through the tree is mirrored: the rows, as the
// element views, create and delete rows, and the view, as the tree view,
// lays them out again.
//
// Rows: every row is a direct child item of the view, whatever its depth;
// the row tree (CElement's children) follows the model's. A row draws
// itself through the element model: a CZuElementDraw of named texts and
// images, a CZuElementLayout per mode and a ModeDataManager of per-mode
// values and fonts, filled from the settings node the skin keeps for the
// element's type ("TreeViewElementSettings"). Its mode follows its element:
// "Focused", else "Selected", else "Normal"; a layout without a list for the
// mode shows the empty mode's.
//
// Input: a click on a row collapses an expanded element, or expands a
// collapsed one through the tree (exclusive expand applies), then selects
// and focuses it. Each row that gains or loses the selection sends
// "TreeViewSelectChanged" through its command hook.
//
// Layout: rows move to their places over 100 ms; rows that appear fade in
// over 100 ms from their parent row's corner, and rows under a collapsed
// element are hidden and gathered at its corner. The view item is sized to
// what the rows need, or, inside a scroll view, the scroll view's map is.
// With center focus the selected row is kept in the view's vertical centre.
//
// Life: the root row (and with it every row) is deleted by Initialize, by
// OnDestroy and by the destructor; the view never deletes the tree. A tree
// destroyed first tells the view (OnTreeDeleted), and a view destroyed
// first stops being the tree's view, so neither keeps a dangling pointer.
// A model element removed from the tree loses its rows (they come back as
// new rows when it is inserted again), so row indexes match the model's.
//
// Threads: the stage's thread; the model is changed on that thread only.
#pragma once

#include <map>
#include <memory>

#include "control/ZuItemButton.h"
#include "item/ZuItemPlain.h"
#include "list/ZuElementDraw.h"
#include "list/ZuElementLayout.h"
#include "list/ZuElementModeData.h"
#include "list/ZuTreeList.h"

class CZuItemTreeView : public CZuItemPlain, public CZuTreeList::IView {
public:
    class CElement;

    CZuItemTreeView();
    ~CZuItemTreeView() override;

    static const CString& GetClassNameW();
    // CZuItemPlain's names, then "CZuItemTreeView".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // A new row (not created yet); the base makes a CElement.
    virtual CElement* NewElement(CElement* parent);
    // The row was made: the settings node kept for its element's type is
    // loaded into it.
    virtual void OnElementCreated(CElement* row);

    // Deletes the rows, becomes the tree's view (initialising the tree when
    // it has no root) and makes a row for every element.
    void Initialize(CZuTreeList* tree);
    // A row for `data` under `parent` (null: the root row) at `index`
    // among its children (0..count; else appended).
    CElement* CreateElement(CElement* parent, CZuTreeListElement* data, int index);
    // Names the row ("Composite" or "Leaf" below the root) and makes the
    // rows of the element's subtree.
    void ConstructListElement(CZuTreeListElement* element, CElement* row);
    // Lays every row out again.
    void RecalculateListElementRect();
    // The worker: lays `row` and its subtree out from `start`, growing
    // `extent`; returns the point below it.
    CPoint RecalculateListElementRect(const CPoint& start, CElement* row, CSize& extent);
    // Moves the rows below `row` by `offset`, opening the element vcenter
    // offset around the selected row.
    void OffsetListElementRect(CElement* row, const CPoint& offset, bool& passedSelected);

    CElement* GetRootElement() const { return m_root; }
    CZuTreeList* GetTreeList() const { return m_tree; }

    // The setters only store; the values take effect at the next layout.
    void SetElementHeight(int height) { m_elementHeight = height; }
    int GetElementHeight() const { return m_elementHeight; }
    void SetElementHeightSelected(int height) { m_elementHeightSelected = height; }
    int GetElementHeightSelected() const { return m_elementHeightSelected; }
    void SetElementVCenterOffset(int offset) { m_elementVCenterOffset = offset; }
    int GetElementVCenterOffset() const { return m_elementVCenterOffset; }
    // Negative: a selected row is indented like the others.
    void SetElementSideMarginSelected(int margin) { m_elementSideMarginSelected = margin; }
    int GetElementSideMarginSelected() const { return m_elementSideMarginSelected; }
    void SetVCenterOffset(int offset) { m_vCenterOffset = offset; }
    int GetVCenterOffset() const { return m_vCenterOffset; }
    void SetRootVisible(bool visible) { m_rootVisible = visible; }
    bool IsRootVisible() const { return m_rootVisible; }
    void SetCenterFocus(bool center) { m_centerFocus = center; }
    bool IsCenterFocused() const { return m_centerFocus; }

    // ---- CZuTreeList::IView: each lays the rows out again ----
    void OnElementChildAdded(CZuTreeListElement* parent, CZuTreeListElement* child) override;
    void OnElementChildInserted(CZuTreeListElement* parent, CZuTreeListElement* child, int index) override;
    void OnElementChildRemoved(CZuTreeListElement* parent, CZuTreeListElement* child, int index) override;
    void OnElementChildDeleted(CZuTreeListElement* parent, int index) override;
    void OnElementAllChildrenDeleted(CZuTreeListElement* parent) override;
    // Forgets the tree; the rows have lost their elements already.
    void OnTreeDeleted(CZuTreeList* tree) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    // Deletes every row and stops being the tree's view.
    void OnDestroy() override;

private:
    friend class CElement;

    bool OnXMLLoad_TreeView(CNodeData& node);
    bool OnXMLLoad_TreeViewElementSettings(CNodeData& node);

    void DeleteRows();
    // A selection changes the layout: with center focus, and when a
    // selected row has a height or side margin of its own (its place would
    // otherwise wait for the next change of the model).
    bool HasSelectedLook() const
    {
        return m_centerFocus || m_elementSideMarginSelected >= 0 || m_elementHeightSelected != m_elementHeight;
    }
    // The place a row takes when its top-left point (before its own indent
    // and offset) is `at`.
    CRect RowRect(const CPoint& at, CElement* row, int width) const;
    // Hides the visible rows below `row` and gathers them at `at`.
    void GatherChildren(const CPoint& at, CElement* row);
    // Where the view's or its scroll view's map size goes.
    void SetNeededSize(const CSize& size);
    CElement* FindRow(CElement* row, const CZuTreeListElement* element) const;
    // The width the rows are laid out in: the view's, unless the view has
    // the width the layout itself gave it.
    int LayoutWidth() const { return m_layoutWidth >= 0 ? m_layoutWidth : GetRect().Width(); }

    CElement* m_root = nullptr;  // owned
    CZuTreeList* m_tree = nullptr;
    int m_elementHeight = 30;
    int m_elementHeightSelected = 30;
    int m_elementVCenterOffset = 0;
    int m_elementSideMarginSelected = -1;
    int m_vCenterOffset = 0;
    bool m_rootVisible = false;
    bool m_centerFocus = false;
    int m_layoutWidth = -1;
    int m_sizedWidth = -1;  // the width SetNeededSize gave the view; -1: none
    // Element type -> settings node, owned by the skin's node tree.
    std::map<CString, CNodeData*> m_settings;
};

class CZuItemTreeView::CElement : public CZuItemButton, public CZuTreeListElement::IView {
public:
    explicit CElement(CElement* owner);
    // Destroys the item part, deletes the child rows, clears the element's
    // view link.
    ~CElement() override;

    static const CString& GetClassNameW();
    // CZuItemButton's names, then "CZuItemTreeView::CElement".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    virtual ZuEx::CZuElementDraw* NewElementDraw();
    virtual ZuEx::CZuElementLayout* NewElementLayout();

    // Makes the draw and layout when the row has neither.
    void Init();

    // (indent, element offset).
    CPoint GetMargin() const { return CPoint(m_indent, m_elementOffset); }
    void SetHorizontalMargin(int indent) { m_indent = indent; }
    void SetVerticalMargin(int offset) { m_elementOffset = offset; }
    void SetElementData(CZuTreeListElement* data) { m_data = data; }
    CZuTreeListElement* GetElementData() const { return m_data; }
    void SetTreeList(CZuTreeList* tree) { m_tree = tree; }
    CZuTreeList* GetTreeList() const { return m_tree; }
    // Negative: up to the view's right edge less the root's indent.
    void SetElementWidth(long width) { m_elementWidth = width; }
    long GetElementWidth() const { return m_elementWidth; }
    CElement* GetOwner() const { return m_owner; }
    ZuEx::ModeDataManager& GetModeData() { return m_modeData; }

    void SetLayoutModeNormal(const CString& name) { m_modeNormal = name; }
    void SetLayoutModeSelected(const CString& name) { m_modeSelected = name; }
    void SetLayoutModeFocused(const CString& name) { m_modeFocused = name; }

    // ---- Child rows ----
    void AddChild(CElement* child);
    // 0..count inserts there; any other index appends.
    void InsertChild(CElement* child, int index);
    CElement* GetChild(int index) const;
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // Without deleting; the position, or -1.
    int RemoveChild(CElement* child);
    // Deletes the row; the position, or -1.
    int DeleteChild(CElement* child);
    // Deletes every child row (the argument is not used).
    void DeleteAllChildren(CElement* unused = nullptr);

    // The first text info's text; empty without a draw.
    CString GetElementText() const;
    void SetElementText(const CString& text);
    void SetElementImage(const CString& path);

    // ---- CZuTreeListElement::IView, for the row's own element ----
    void OnElementSelected(CZuTreeListElement* element) override;
    void OnElementFocused(CZuTreeListElement* element) override;
    void OnElementExpanded(CZuTreeListElement* element) override;
    void OnElementDeleted(CZuTreeListElement* element) override;
    void OnElementChildAdded(CZuTreeListElement* parent, CZuTreeListElement* child) override;
    void OnElementChildInserted(CZuTreeListElement* parent, CZuTreeListElement* child, int index) override;
    // Deletes the removed child's rows, so that indexes keep matching.
    void OnElementChildRemoved(CZuTreeListElement* parent, CZuTreeListElement* child, int index) override;
    void OnElementChildDeleted(CZuTreeListElement* parent, int index) override;
    void OnElementAllChildrenDeleted(CZuTreeListElement* parent) override;

    // Sets the data path to the stage's data folder (empty without a
    // stage), then reads "indent", "elementoffset" and "width".
    void OnXMLLoadBegin(const CNodeData& node) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    const CString& GetLayoutModeNormal() const { return m_modeNormal; }
    const CString& GetLayoutModeSelected() const { return m_modeSelected; }
    const CString& GetLayoutModeFocused() const { return m_modeFocused; }
    ZuEx::CZuElementDraw* GetElementDraw() const { return m_draw.get(); }
    ZuEx::CZuElementLayout* GetElementLayout() const { return m_layout.get(); }

    // The item mode follows the element's state, then UpdateElement.
    void UpdateMode();
    // The paint rectangle, the mode's values and fonts, and its layout (the
    // empty mode's when the mode has none).
    void UpdateElement();

    void OnDestroy() override;
    void OnChangedRect() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    // The item's own drawing, then the element draw with the item's text
    // settings.
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;

private:
    friend class CZuItemTreeView;

    bool OnXMLLoad_TreeViewElementImage(CNodeData& node);
    bool OnXMLLoad_TreeViewElementText(CNodeData& node);
    // The info of an image or text element: the name, the rectangle and
    // rule of "rect", "param", then the info's own elements.
    bool LoadInfo(CNodeData& node, bool image);

    const CString& ModeName() const;
    CZuItemTreeView* View() const;
    bool IsMine(const CZuTreeListElement* element) const { return element && element == m_data; }

    std::unique_ptr<ZuEx::CZuElementDraw> m_draw;
    std::unique_ptr<ZuEx::CZuElementLayout> m_layout;
    ZuEx::ModeDataManager m_modeData;
    int m_textIndex = 0;
    int m_imageIndex = 0;
    std::vector<CElement*> m_children;  // owned
    CElement* m_owner;
    int m_indent;
    int m_elementOffset;
    long m_elementWidth = -1;
    CZuTreeListElement* m_data = nullptr;
    CZuTreeList* m_tree = nullptr;
    CString m_modeNormal = u"Normal";
    CString m_modeSelected = u"Selected";
    CString m_modeFocused = u"Focused";
};
