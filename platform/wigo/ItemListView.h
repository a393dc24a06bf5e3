// CItemListViewBase and CItemListView: the item library's lists. A list
// holds rows (elements) by index; each row may have an element item, a
// child of the list's client area placed at the row's rectangle.
//
// Rows and items. With virtual rows (SetVirtualRows(true)) a row has an
// element item (from NewElement) only while it is in view, while it is
// pinned, or while the owner keeps it for its own reasons (KeepElement,
// the row that holds an edit box). GetElement, CreateElement and the
// `out` array of CreateElements pin the item they give: it stays until its
// row is deleted, so a pointer a host holds never dangles. The layout pass
// runs from the message loop (posted whenever rows, view, size or layout
// change), never inside a caller's call; it makes the items of the rows in
// view and releases the others. Without virtual rows every row has its item
// from creation to deletion. Nothing the list does by itself (keys,
// select-all, deletes) makes an item for a row out of view.
//
// Selection. The list's group manager (a CIIGroupManager on the list, in
// row mode) keeps the selection, cursor and anchor of its rows by index,
// so rows without items are selected and moved over like the others. Each
// element item has a CIIGroupElement bound to its row, so its selection
// and cursor are the row's. Changes open a CAfterNotify scope (the
// manager's); when the outermost scope ends, the element items of the
// changed rows hear OnGroupElementSelectChanged, the old and new cursor
// items OnGroupElementCursorChanged, and the list
// OnGroupManagerSelectChanged (the changed rows) and
// OnGroupManagerCursorChanged, each with its hook modules.
//
// Input. A left press on an element selects it (Ctrl toggles, Shift ranges
// from the anchor, with multiple selection) and makes it the cursor; a
// right press selects an unselected element alone. A click on the element
// that already was the selected cursor, with no second click following
// within the double-click time, raises OnListViewEditOperation(element,
// point in element coordinates). Keys (Up, Down, Home, End, Page Up, Page
// Down, Space, Ctrl+A) move the cursor and the selection as a group's keys
// do, through the group manager's key handling (the list's
// OnGroupManagerProcKeyDown first), and the view follows the cursor. The
// wheel scrolls.
//
// Drawing. After an element item's own look and before its children, the
// list raises on it and its hook modules OnListViewElementDrawBegin, then
// OnListViewElementDraw once per shown column in column order (the cell
// rectangle in the bitmap's coordinates), then OnListViewElementDrawEnd.
//
// Coordinates. The map is the area all rows span (GetNeedMapSize); the
// view is the part of it shown in the client area (GetViewofMap, in map
// coordinates). Element rectangles are kept in map coordinates.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/afx/Array.h"
#include "platform/fundo/KRange.h"
#include "platform/wigo/IIGroupManager.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemListRowSet.h"
#include "platform/wigo/ItemListViewColumnInfo.h"
#include "platform/wigo/ItemScrollView.h"

class CItemColumnHeader;

class CItemListViewBase : public CItem, public CIIGroupRows {
public:
    // The end of every range of rows.
    static constexpr int kAll = 2147483647;

    class CProperties {
    public:
        virtual ~CProperties() = default;
        friend bool operator==(const CProperties&, const CProperties&) = default;
        // A press outside every element clears the selection.
        bool m_bRemoveSelectionOnClickExceptElement = false;
        // Keys past either end go round.
        bool m_bRoundSelect = false;
        // The cursor follows the mouse as it moves over the rows.
        bool m_bElemCurFromMouseMove = false;
    };

    // Holds the notices of the selection changes made inside it until the
    // outermost scope ends: a CIIGroupManager::CAfterNotify on the list's
    // group manager, which nests with the manager's own scopes.
    class CAfterNotify {
    public:
        explicit CAfterNotify(CItemListViewBase* list, bool userOperation = false);
        ~CAfterNotify();
        CAfterNotify(const CAfterNotify&) = delete;
        CAfterNotify& operator=(const CAfterNotify&) = delete;

    private:
        std::unique_ptr<CIIGroupManager::CAfterNotify> m_scope;
    };
    // Holds the layout pass and redraws until the outermost scope ends;
    // then the pass is posted once. A copy is one more scope on the list.
    class CAfterRefresh {
    public:
        explicit CAfterRefresh(CItemListViewBase* list);
        ~CAfterRefresh();
        CAfterRefresh(const CAfterRefresh& other);
        CAfterRefresh& operator=(const CAfterRefresh&) = delete;

    private:
        CItemListViewBase* m_list;
        std::weak_ptr<bool> m_alive;
    };
    // With `regulate`, element items placed inside it take their
    // rectangles at once, without animation (a move under way ends there).
    // Either way the list's own animation setting (SetAnimationEnable) is
    // given back at its end, whatever happened to it meanwhile.
    class CRegulateElementAnime {
    public:
        explicit CRegulateElementAnime(CItemListViewBase* list, bool regulate = true);
        ~CRegulateElementAnime();
        CRegulateElementAnime(const CRegulateElementAnime&) = delete;
        CRegulateElementAnime& operator=(const CRegulateElementAnime&) = delete;

    private:
        CItemListViewBase* m_list;
        std::weak_ptr<bool> m_alive;
        bool m_regulate;
        bool m_enable = false, m_inherit = false;
    };

    CItemListViewBase();
    ~CItemListViewBase() override;

    // ---- Rows and element items ----
    // A new row at the end with its (pinned) item; null when the list is
    // not created or no item could be made.
    CItem* CreateElement();
    // n new rows at the end; `out` (may be null) receives their items,
    // pinned. Without `out` no item is made. The number of rows added.
    int CreateElements(int n, CItemPtrArray* out);
    // Deletes rows (held within the list); the later rows move up with
    // their selection. The list hears OnGroupManagerReleaseElement.
    bool DeleteElement(int index);
    bool DeleteElement(const CKRange<int>& range);
    void DeleteElementAll() { DeleteElement(CKRange<int>(0, kAll)); }
    int GetElementCount() const { return m_rowCount; }
    // Moves the rows at the positions `moved` (in the order given) so that
    // they stand together where the row at `index` stood (before it; at or
    // past the count: at the end), as CKGroup::CManager::ReplaceOrder
    // does. Each row takes its item, cells, selection, pin and the cursor
    // and anchor with it. Then the list hears
    // OnGroupManagerElementOrderChanged(index, moved, the range the moved
    // rows take, the old row at each new position). False, and nothing
    // moved, when a position is out of range or given twice, or none is.
    bool ReplaceOrder(int index, const CUIntArray& moved);
    // The row's item, made and pinned when it has none; null out of range.
    CItem* GetElement(int index);
    // The row's item when it has one; makes nothing.
    CItem* GetElementIfExists(int index) const;
    bool IsElementRegisted(const CItem* item) const { return GetElementIndex(item) >= 0; }
    // The row of an element item of this list, or -1.
    int GetElementIndex(const CItem* item) const;
    // The list an element item belongs to, or null.
    static CItemListViewBase* GetListViewOfElement(const CItem* item);
    // Keeps the row's item made and alive (a count): for the row that holds
    // an edit box. ReleaseKeepElement undoes one KeepElement.
    CItem* KeepElement(int index);
    void ReleaseKeepElement(int index);
    // The number of element items that exist.
    int GetElementItemCount() const { return static_cast<int>(m_items.size()); }

    // Rows are virtual (items only while needed); see the top of the file.
    // Changing it applies at the next layout pass. Off for a new list.
    void SetVirtualRows(bool on);
    bool IsVirtualRows() const { return m_virtual; }

    // ---- Selection ----
    // The group manager that keeps the rows' selection (made with the list).
    CIIGroupManager* GetGroupManager() const { return m_manager; }
    void SetSelectMode(int mode);
    int GetSelectMode() const { return m_manager->GetSelectMode(); }
    void SetDefaultOperationDisable(bool disable) { m_manager->SetDefaultOperationDisable(disable); }
    bool IsDefaultOperationDisable() const { return m_manager->IsDefaultOperationDisable(); }
    bool IsElementSelected(int index) const { return m_manager->IsSelected(index); }
    // `single`: every other row is deselected first. False when the row is
    // out of range or the select mode refuses.
    bool SetElementSelect(int index, bool select, bool single = false, bool userOperation = false);
    // Deselecting works in every mode, selecting all only with multiple
    // selection.
    bool SetSelectAll(bool select, bool userOperation = false);
    // Every row of the range selected (multiple selection), others kept.
    bool SetSelectRange(int from, int to, bool userOperation = false);
    int GetSelectedElement() const { return m_manager->GetSelectedElement(); }
    // `out` is emptied first.
    void GetSelectedElements(CUIntArray& out) const { m_manager->GetSelectedElements(out); }
    long long GetSelectedCount() const { return m_manager->GetSelectedCount(); }
    int GetCursorElement() const { return m_manager->GetCursorElement(); }
    void SetCursorElement(int index, bool userOperation = false);
    int GetAnchorElement() const { return m_manager->GetAnchorElement(); }
    void SetAnchorElement(int index) { m_manager->SetAnchorElement(index); }
    bool IsElemCurFromMouseMove() const { return m_properties.m_bElemCurFromMouseMove; }
    const CProperties& GetProperties() const { return m_properties; }
    void SetProperties(const CProperties& properties);

    // ---- The view ----
    // The view in map coordinates.
    CRect GetViewofMap() const;
    CSize GetMapSize() const;
    // The size the rows need.
    virtual CSize GetNeedMapSize() const = 0;
    // Moves the view's top-left to `point`, held within the map; x
    // 0x7FFFFFFF (or y) means the end. `n` is kept for callers and unused.
    void SetViewPosition(CPoint point, int n = 0);
    // Scrolls as little as needed to show the rectangle (map coordinates),
    // `offset` pixels beyond it; placement 0 is the only one.
    void MoveViewForRect(const CRect& mapRect, int placement = 0, int offset = 0);
    void MoveViewForElement(int index, int placement = 0, int offset = 0);
    void MoveViewForElement(CItem* item, int placement = 0, int offset = 0);
    bool IsElementInView(int index) const;
    // The client area inside the list (list coordinates): the list less its
    // blank and the area above the rows.
    CRect GetClientRect() const;
    void SetClientBlank(const CRect& blank);
    const CRect& GetClientBlank() const { return m_clientBlank; }
    // The scroll view, when the list has one (NewScrollView; the default is
    // a CItemScrollView, whose map holds the rows).
    CItem* GetScrollView() const { return m_scrollView; }
    CItemScrollView* GetItemScrollView() const;
    // The item the rows lie on: the scroll view's map, or the list's own
    // client item without a scroll view.
    CItem* GetMap() const { return m_client; }
    // The scroll view's layout (the defaults without a scroll view) and
    // its setters, which do nothing without one.
    CItemScrollView::CLayout GetScrollViewLayout() const;
    void SetScrollViewLayout(const CItemScrollView::CLayout& layout);
    // enumSCROLLBARMODE for the bar of `vh` (CItemScrollBar::VHMODE).
    void SetScrollBarVisible(int vh, int mode);
    // The size the list needs to show a map of `mapSize` whole: the map,
    // the scroll view's frame, client blank and the bars it always shows
    // (an automatic bar is not needed then), the list's client blank and
    // the area above the rows.
    CSize CalcJustListViewBaseSize(const CSize& mapSize) const;
    // The list whose scroll view this is, or null.
    static CItemListViewBase* GetListViewByScrollView(const CItem* scrollView);
    // The row's rectangle in map coordinates.
    virtual CRect GetElementRect(int index) const = 0;
    // The rows that intersect `mapRect` (first > last: none).
    virtual void GetElementsInRect(const CRect& mapRect, int& first, int& last) const = 0;
    // The row under a map point, or -1.
    int GetElementFromMapPoint(CPoint point) const;
    // Where rows dropped at a map point go (0..count); the base list puts
    // them before the row under the point, or at the end.
    virtual int GetReplaceInsertIndex(CPoint mapPoint) const;
    // Whether the user may reorder the rows by dragging (false by
    // default). When it allows, a press on a selected row without Shift or
    // Ctrl keeps the selection until the release, so that the selected
    // rows can be dragged together: moved more than the drag threshold
    // with the left button and released over the list, they go, in their
    // order, to GetReplaceInsertIndex of the release point (ReplaceOrder,
    // which reports the move); a press that was not dragged selects its
    // row alone at the release, as a press does otherwise.
    virtual bool OnIsOrderReplaceable() const { return false; }
    // The row drag under way: the insert index it would drop at, or -1.
    int GetReorderDragInsertIndex() const { return m_reorder.dragging ? m_reorder.insert : -1; }

    // ---- Redrawing ----
    // Redraws the element items (all, or of the range) and posts the pass.
    void RefreshItems(bool immediate);
    void RefreshItems(const CKRange<int>& range, bool immediate);
    // Runs the layout pass now when one is pending (tests and benchmarks
    // call it after a change; the loop calls it otherwise).
    void RunPendingLayout();

    // ---- CIIGroupRows ----
    // Up and Down step over a grid line, the page keys over the rows in view.
    void GetGroupRowKeySteps(int& line, int& page) const override;

    // ---- Events ----
    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedSize(bool animating) override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

protected:
    // The factories: an element item (a plain CItem by default), the scroll
    // view (none by default: the list scrolls its client itself) and the
    // column header (none by default).
    virtual CItem* NewElement();
    virtual CItem* NewScrollView();
    virtual CItem* NewColumnHeader();
    // Draws the cells of one element (slot 74 per shown column); the base
    // list has no columns.
    virtual void DrawElementColumns(CItem* element, CKDib* dib, const CRect& rect, const CRect& clip);
    // The height above the rows inside the client blank (a column header).
    virtual int GetHeaderHeight() const { return 0; }
    // How many rows Up and Down step over (a grid line); 1: Left and Right
    // are not the list's.
    virtual int GetElementsPerLineForKeys() const { return 1; }
    // Rows came or went: [at, at + count) inserted, or deleted when count is
    // negative. Derived classes move their per-row data.
    virtual void OnRowsInserted(int at, int count) { (void)at, (void)count; }
    virtual void OnRowsDeleted(int first, int count) { (void)first, (void)count; }
    // Rows were reordered: `order` holds the old row at each new position.
    virtual void OnRowsReordered(const std::vector<int>& order) { (void)order; }
    // Called before rows holding `range` are deleted (an edit on them ends).
    virtual void OnBeforeDeleteRows(int first, int count) { (void)first, (void)count; }
    // A row's new item, bound and placed, before it is reported.
    virtual void OnElementItemMade(int index, CItem* item) { (void)index, (void)item; }
    // A row's item about to go.
    virtual void OnElementItemReleasing(int index, CItem* item) { (void)index, (void)item; }
    // The element items were placed (after a layout pass or a view move).
    virtual void OnElementItemsPlaced() {}
    // The view or the layout changed: the pass is posted.
    void RequestLayout();
    void RaiseViewChanged(bool user);
    // The items window's double-click time passed after a click on the
    // selected cursor element.
    void OnEditTimerElapsed(int row, CPoint point);

private:
    friend class CAfterNotify;
    friend class CAfterRefresh;
    friend class CRegulateElementAnime;
    class CElementLink;
    class CScrollLink;

    CItem* MakeItem(int index);
    void ReleaseItem(int index);
    // `atOnce` (or a CRegulateElementAnime scope): without animation.
    void PlaceItem(int index, CItem* item, bool atOnce = false);
    void PlaceAllItems(bool atOnce = false);
    void RunLayout();
    void OnElementPress(int row, UINT flags, CPoint point, bool right);
    void OnElementClick(int row, CPoint point);
    void OnElementDblClk(int row);
    void OnElementMouseMove(int row, CItem* element, UINT flags, CPoint point);
    void OnElementLButtonUp(int row, CItem* element, CPoint point);
    void EndReorderDrag();
    // The point in the element's coordinates in map coordinates.
    CPoint ElementToMap(const CItem* element, CPoint point) const;
    void DrawElement(CItem* element, CKDib* dib, const CRect& rect, const CRect& clip);
    CItem* GetRowsParent() const;
    void OnScrollViewMoved(bool user);
    void PlaceScrollView();

    int m_rowCount = 0;
    // Row -> item, for the rows that have one.
    std::map<int, CItem*> m_items;
    CItemListRowSet m_pinned;    // rows whose item a host was given
    std::map<int, int> m_kept;   // row -> KeepElement count
    CIIGroupManager* m_manager;  // a hook module on the list, deleted with it
    bool m_virtual = false;
    CProperties m_properties;
    CPoint m_view;
    CRect m_clientBlank;
    CItem* m_client = nullptr;  // owned by the tree: the rows' parent
    CItem* m_scrollView = nullptr;
    int m_refreshDepth = 0;
    int m_regulateDepth = 0;
    bool m_layoutPosted = false;
    bool m_layoutPending = false;
    // Whether the pending layout must place the rows' items again: not
    // when only the view moved over a scroll view's map, where the rows
    // keep their places (so that a scroll costs what shows).
    bool m_placePending = true;
    // The click that may become an edit operation.
    bool m_pressOnSelectedCursor = false;
    // A press on a selected row of a reorderable list, until its release.
    struct CReorder {
        int row = -1;  // -1: none
        CPoint start;  // map coordinates
        bool dragging = false;
        int insert = -1;
        bool user = false;
        bool selectOnRelease = true;  // false when the owner selects (default operations off)
    };
    CReorder m_reorder;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};

// The list with columns, a report view and an icon view.
class CItemListView : public CItemListViewBase {
public:
    enum enumVIEWMODE {
        VIEWMODE_REPORTVIEW = 0,
        VIEWMODE_ICONVIEW = 1,
    };
    static constexpr int kViewModeCount = 2;

    // One view mode's arrangement.
    class CLayout {
    public:
        CLayout() { SetDefault(); }
        virtual ~CLayout() = default;
        CLayout(const CLayout&) = default;
        CLayout& operator=(const CLayout&) = default;
        // Report: rows 20 high, no margin, one per line, header shown; the
        // icon view sets its own defaults (64 x 64, margin 4, header hidden).
        void SetDefault();
        friend bool operator==(const CLayout& a, const CLayout& b)
        {
            return a.m_sizeElement == b.m_sizeElement && a.m_sizeMargin == b.m_sizeMargin &&
                   a.m_nElementsPerRow == b.m_nElementsPerRow && a.m_bColumnHeaderVisible == b.m_bColumnHeaderVisible;
        }
        friend bool operator!=(const CLayout& a, const CLayout& b) { return !(a == b); }

        CSize m_sizeElement;
        CSize m_sizeMargin;
        int m_nElementsPerRow = 0;  // 0: as many as the client width holds
        bool m_bColumnHeaderVisible = true;
    };
    // A column's settings beyond the header's: its rectangle in the icon view.
    class CColumnSetting {
    public:
        virtual ~CColumnSetting() = default;
        friend bool operator==(const CColumnSetting& a, const CColumnSetting& b)
        {
            return a.m_rcIconView == b.m_rcIconView;
        }
        CRect m_rcIconView;
    };
    using CMapColumnSetting = std::map<CString, CColumnSetting>;

    // One column as the list shows it.
    struct CColumn {
        CString name;
        int width = 100;
        bool visible = true;
    };

    CItemListView();
    ~CItemListView() override;

    // ---- View mode ----
    // A change raises OnListViewChangedViewMode on the list and its hooks.
    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }

    // ---- Layout ----
    const CLayout& GetLayout(int mode) const;
    void GetLayout(CLayout layouts[kViewModeCount]) const;
    void SetLayout(int mode, const CLayout& layout);
    void SetLayout(const CLayout layouts[kViewModeCount]);
    void SetElementRectSize(int mode, const CSize& size);
    void SetElementRectMargin(int mode, const CSize& margin);
    CSize GetElementRectSize(int mode) const { return GetLayout(mode).m_sizeElement; }
    CSize GetElementRectMargin(int mode) const { return GetLayout(mode).m_sizeMargin; }
    CSize GetElementRectSizeAddMarign(int mode) const;
    CSize GetElementRectSizeAddMarign() const { return GetElementRectSizeAddMarign(m_viewMode); }
    void SetColumnHeight(int height);
    int GetColumnHeight() const { return m_columnHeight; }

    // ---- Columns ----
    // A new column at the end (an existing name: nothing). False for an
    // empty name.
    bool AddColumn(const CString& name, int width = 100);
    bool DeleteColumn(const CString& name);
    bool SetColumnWidth(const CString& name, int width);
    int GetColumnWidth(const CString& name) const;
    bool SetColumnVisible(const CString& name, bool visible);
    // The column names in order.
    void GetColumnOrder(CStringArray& out) const;
    bool SetColumnOrder(const CStringArray& order);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The name of the column at that place in the order, or "".
    CString ColumnNo2Name(int no) const;
    void SetColumnSetting(const CString& name, const CColumnSetting& setting);
    bool GetColumnSetting(const CString& name, CColumnSetting& setting) const;
    // The column's rectangle in element coordinates for that view mode;
    // false for an unknown or hidden column.
    bool GetColumnInfo(const CString& name, int viewMode, CItemListViewColumnInfo& info) const;
    // The column under a point in element coordinates, or "".
    CString GetColumnInfoByPoint(CPoint point) const { return GetColumnInfoByPoint(point, m_viewMode); }
    CString GetColumnInfoByPoint(CPoint point, int viewMode) const;
    // The shown columns with their rectangles, in order.
    void GetShownColumns(int viewMode, CItemListViewColumnInfoArray& out) const;
    // The width a column gets from a double click on its header's resize
    // area: the list hears OnListViewColumnResizeAreaDoubleClick with the
    // current width and applies the width the handler leaves.
    void AutoSizeColumn(const CString& name);

    // ---- Arrangement ----
    CSize GetNeedMapSize() const override;
    CRect GetElementRect(int index) const override;
    void GetElementsInRect(const CRect& mapRect, int& first, int& last) const override;
    // The line of the element (report: its row; icon: its grid line).
    int GetElementRow(int index) const;
    // The elements per line (cols) and the lines the elements take (rows).
    void GetElementRow(int& cols, int& rows) const;
    // The grid `count` elements take in a list of `size` with these
    // layouts: cx the elements per line (1 in the report view, else the
    // layout's fixed count or as many as the client width holds, at least
    // 1), cy the lines. The client is the one the scroll view layout gives
    // with the bars it always shows.
    static CSize CalcElementRowXByRect(const CSize& size, const CLayout& layout,
                                       const CItemScrollView::CLayout& scrollLayout, int viewMode, int count);
    // The elements per line in the current view mode.
    int GetElementsPerLine() const;
    // The x of the element's column in a grid line of that rectangle.
    int CalcElementRowXByRect(const CRect& mapRect) const;
    // The element nearest to a map point (-1 for an empty list).
    int GetNearElement(CPoint mapPoint) const;
    // Where an element dropped at a map point goes (0..count).
    int GetReplaceInsertIndex(CPoint mapPoint) const override;

    // The column header (NewColumnHeader; the default is a
    // CItemColumnHeader), made when the list is created. With one, the
    // header holds the columns, their order, widths and visibility: the
    // list's column calls go to it, and its changes (resizing, dragging,
    // the context menu) reach the list. It follows the horizontal scroll.
    CItem* GetColumnHeader() const { return m_header; }
    CItemColumnHeader* GetItemColumnHeader() const;
    bool HasColumnHeader() const { return m_header != nullptr; }
    // Shares another list's column header: the columns, their order,
    // widths and visibility come from `header` (a CItemColumnHeader) and
    // follow its changes, the list's column calls go to it, and the list's
    // own header is hidden and takes no room. Null, the list's own header
    // or an item that is no header return to the own header; so does the
    // shared header's deletion (the columns stay as they last were).
    void SetActiveColumnHeader(CItem* header);
    // The header the columns come from: the shared one, else the own one.
    CItem* GetActiveColumnHeader() const;
    CItemColumnHeader* GetActiveItemColumnHeader() const;
    // Reads the columns from the active header again (after it changed).
    void SyncColumnsFromHeader();

    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedSize(bool animating) override;
    // The header follows the view's horizontal position; a class that
    // overrides this calls it.
    void OnListViewChangedView(bool user) override;
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // ---- Dynamic elements ----
    // With dynamic elements on (off for a new list), every row in view that
    // has an element item also has a dynamic element: an item over the row
    // (a sibling above the element items) holding one dynamic column element
    // per column, made by NewDynamicColumnElement, named after its column and
    // placed at the column's rectangle (hidden while the column is not
    // shown). A row leaving the view gives its dynamic element to the next
    // row coming in, so their number follows the rows in view, not the rows.
    // A new one is reported, after the list has placed it, through
    // OnListViewCreatedDynamicElement and then each of its column elements
    // through OnListViewCreatedDynamicColumnElement; a recycled one is not
    // reported again, but heard through OnListViewMovedDynamicElement with
    // the element item it now stands over. Columns added later get column
    // elements from RefreshDeleteDynamicElement.
    void SetDynamicElement(bool on);
    bool IsDynamicElement() const { return m_dynamicOn; }
    // The dynamic element of an element item, or null.
    CItem* GetDynamicElement(const CItem* element) const;
    // The element item a dynamic element stands over, or null.
    CItem* GetElementFromDynamicElement(const CItem* dynamicElement) const;
    // The column element of that name in a dynamic element, or null.
    static CItem* GetDynamicColumnElementFromDynamicElement(const CItem* dynamicElement, const CString& column);
    // Deletes one; its row gets a new one at the next layout pass.
    void DeleteDynamicElement(CItem* dynamicElement);
    // Deletes every one and posts the pass, which makes them again.
    void RefreshDeleteDynamicElement();
    // Deletes every one, in use or spare; none is made before the next pass.
    void DeleteDynamicElementAll();
    // The dynamic elements in use, in row order.
    void GetDynamicElements(CItemPtrArray& out) const;
    int GetDynamicElementCount() const { return static_cast<int>(m_dynamicOf.size()); }
    // Places the column elements of a dynamic element at their columns'
    // rectangles in the current view mode.
    void RefreshDynamicColumnElementRect(CItem* dynamicElement);

protected:
    // The dynamic element and its column elements (plain CItems by default).
    virtual CItem* NewDynamicElement();
    virtual CItem* NewDynamicColumnElement(CItem* dynamicElement, const CString& column);
    virtual void OnListViewCreatedDynamicElement(CItem* dynamicElement) { (void)dynamicElement; }
    virtual void OnListViewCreatedDynamicColumnElement(CItem* dynamicElement, CItem* columnElement)
    {
        (void)dynamicElement, (void)columnElement;
    }
    virtual void OnListViewMovedDynamicElement(CItem* dynamicElement, CItem* element)
    {
        (void)dynamicElement, (void)element;
    }
    void OnElementItemReleasing(int index, CItem* item) override;
    void OnElementItemsPlaced() override;
    CItem* NewColumnHeader() override;
    void DrawElementColumns(CItem* element, CKDib* dib, const CRect& rect, const CRect& clip) override;
    int GetHeaderHeight() const override;
    int GetElementsPerLineForKeys() const override
    {
        return m_viewMode == VIEWMODE_ICONVIEW ? GetElementsPerLine() : 1;
    }
    // Offers a column's information for a name the list does not know
    // (hosts with computed columns); false: none.
    virtual bool OnDynamicColumnInfo(const CString& name, int viewMode, CItemListViewColumnInfo& info) const
    {
        (void)name, (void)viewMode, (void)info;
        return false;
    }
    void OnColumnsChanged();

private:
    class CHeaderLink;
    class CSharedHeaderLink;
    void ReleaseSharedHeader();
    void OnSharedHeaderGone();
    bool IsSharingHeader() const;
    int FindColumn(const CString& name) const;
    void PlaceHeader();
    int GetElementWidth(int viewMode) const;
    CItem* MakeDynamicElement(CItem* element);
    void RetireDynamicElement(const CItem* element);
    void SyncDynamicElements();

    bool m_dynamicOn = false;
    bool m_dynamicSyncing = false;
    std::map<const CItem*, CItem*> m_dynamicOf;         // element item -> its dynamic element
    std::map<const CItem*, CItem*> m_elementOfDynamic;  // dynamic element -> element item
    std::vector<CItem*> m_spareDynamic;                 // hidden, for the next row coming in

    int m_viewMode = VIEWMODE_REPORTVIEW;
    CLayout m_layouts[kViewModeCount];
    int m_columnHeight = 20;
    std::vector<CColumn> m_columns;
    CMapColumnSetting m_columnSettings;
    CItem* m_header = nullptr;  // owned by the tree
    // The shared header and the module this list hangs on it.
    CItemRef m_sharedHeader;
    CSharedHeaderLink* m_sharedLink = nullptr;
};
