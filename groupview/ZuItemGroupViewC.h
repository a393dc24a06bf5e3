// CZuItemGroupViewC: a two-level list with a focused sub group, named
// column rectangles and inline editing. Sub groups are the rows of a
// vertical list (the sub group list); an open sub group shows its elements
// in an element list inside its row, held by an element list base (shown
// and hidden, faded) and a container (placed by OnRearrangeElementListView).
// Every sub group and element is a member of the view's selection group
// (the view is its CKGroup::CManager), sub groups in row order, each
// followed by its elements. The model, the handles, the walk, the mouse and
// key skeletons and the hit test are the two-level views' shared ones
// (ZuGroupViewTwoLevel.h); this class adds what differs.
//
// View modes: Report (every sub group a row), Icon (sub groups as icons, no
// element list shows) and ReportFocused (the focused sub group's row alone,
// at the top). A sub group is open when its opened flag is set, or when it
// is the focused one in ReportFocused mode.
//
// Named column rectangles ("GroupViewRearrangeRectColumn"): chains of
// rearrange steps applied to the report-view rectangle of the sub group
// list's first column. They place the rows' dynamic column elements of
// those names and raise every row to the least row height, the largest
// bottom among them.
//
// Selection goes through OnZuGroupSelectAll wherever everything is
// cleared or selected: a host that overrides it decides. Handles of deleted
// members act as empty; CSubGroupID::Delete removes nothing (only DeleteAll
// removes sub groups).
//
// Layout. Every change runs in a CAfterRefresh scope; the layout runs once,
// when the outermost scope ends, comparing the setting as it was when that
// scope began with the current one. A scope that ends while the layout runs
// only marks the view dirty, and one more pass runs after it (never more).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "control/ZuItemScrollView.h"
#include "groupview/ZuGroupViewHandles.h"
#include "groupview/ZuGroupViewTwoLevel.h"
#include "platform/fundo/KRearrangeRect.h"

class CZuItemColumnHeader;

class CZuItemGroupViewC : public TZuGroupViewTwoLevel<CZuItemGroupViewC> {
public:
    enum enumVIEWMODE { VIEWMODE_NONE = -1, VIEWMODE_REPORT = 0, VIEWMODE_ICON = 1, VIEWMODE_REPORTFOCUSED = 2 };
    enum enumOPENCLOSEMODE { OPENCLOSE_OPEN = 0, OPENCLOSE_CLOSE = 1, OPENCLOSE_HOST = 2 };
    enum enumMOVEVIEWFORELEMENT { MOVEVIEWFORELEMENT_NEAR = 0 };

    // The fades of the element lists and of the icons.
    static constexpr int kOpenFadeMs = 500;
    static constexpr int kIconFadeMs = 1000;
    // The page count of Report and ReportFocused: 80 % of the client
    // height, at most this many members.
    static constexpr int kPageCountLimit = 101;

    class CIISubGroup;
    class CIIElement;
    class CElementListView;
    class CSubGroupListView;
    class CSubGroupScrollView;
    class CSubGroupID;
    class CElementID;

    // A member of this view; empty when it is none or gone.
    class CID : public TZuGroupViewCID<CID, CZuItemGroupViewC> {
    public:
        using TZuGroupViewCID::TZuGroupViewCID;
    };

    class CSubGroupID : public TZuGroupViewSubGroupID<CID, CZuItemGroupViewC, CIISubGroup, CElementID> {
    public:
        using TZuGroupViewSubGroupID::TZuGroupViewSubGroupID;
        // Null while the element list has not been made; not made here.
        CItemListView* GetElementListView() const;
        void OpenClose(bool open) const;
        // Scrolls the whole row into view at once.
        void MoveView(enumMOVEVIEWFORELEMENT placement, int offset) const;
        // Removes nothing: only DeleteAll removes sub groups.
        void Delete() const {}
    };

    class CElementID : public TZuGroupViewElementID<CID, CZuItemGroupViewC, CIIElement, CSubGroupID> {
    public:
        using TZuGroupViewElementID::TZuGroupViewElementID;
    };

    class CSetting {
    public:
        virtual ~CSetting() = default;
        friend bool operator==(const CSetting& a, const CSetting& b)
        {
            return a.m_nSelectMode == b.m_nSelectMode && a.m_nViewMode == b.m_nViewMode &&
                   a.m_nOpenCloseMode == b.m_nOpenCloseMode && a.m_FocusedSubGroupID == b.m_FocusedSubGroupID;
        }
        friend bool operator!=(const CSetting& a, const CSetting& b) { return !(a == b); }
        // ReportFocused with a focused sub group, else Icon.
        void SetIconOrFocusedView()
        {
            m_nViewMode = m_FocusedSubGroupID.IsEmpty() ? VIEWMODE_ICON : VIEWMODE_REPORTFOCUSED;
        }

        int m_nSelectMode = 1;     // 0: nothing selectable; 1: multiple, sub groups too
        int m_nViewMode = -1;      // enumVIEWMODE; -1: no layout pass
        int m_nOpenCloseMode = 0;  // enumOPENCLOSEMODE
        CSubGroupID m_FocusedSubGroupID;
    };

    // The three rectangles of an element list, each in its parent: the
    // base in the row, the container in the base, the list in the
    // container.
    class CElementListViewRect {
    public:
        virtual ~CElementListViewRect() = default;
        CRect m_rcBase;
        CRect m_rcContainer;
        CRect m_rcList;
    };

    // One named column: rearrange steps applied in order.
    class CRearrangeRectColumn {
    public:
        virtual ~CRearrangeRectColumn() = default;
        // Each step rearranges the previous result inside itself.
        CRect GetRect(const CRect& base) const;
        void Add(const CKRearrangeRect& step) { m_steps.push_back(step); }
        int GetCount() const { return static_cast<int>(m_steps.size()); }

    private:
        std::vector<CKRearrangeRect> m_steps;
    };

    // The named columns by name.
    class CMapRearrangeRectColumn {
    public:
        // The column's rectangle on the report-view rectangle of the sub
        // group list's first column; false for an unknown name or without
        // that column.
        bool GetRect(const CZuItemGroupViewC& view, const CString& name, CRect& rect) const;
        // The largest bottom of all named rectangles; 0 without any or
        // without the first column.
        int GetLeastRowHeight(const CZuItemGroupViewC& view) const;
        bool Has(const CString& name) const { return m_columns.count(name) != 0; }
        void Set(const CString& name, const CRearrangeRectColumn& column) { m_columns[name] = column; }
        void Remove(const CString& name) { m_columns.erase(name); }
        void RemoveAll() { m_columns.clear(); }
        bool IsEmpty() const { return m_columns.empty(); }
        const std::map<CString, CRearrangeRectColumn>& GetColumns() const { return m_columns; }

    private:
        std::map<CString, CRearrangeRectColumn> m_columns;
    };

    // Reads the "AutoRearrange" children of one named column.
    class CRearrangeRectColumnXmlLoad : public CXMLLoad {
    public:
        CRearrangeRectColumnXmlLoad();
        const CRearrangeRectColumn& GetColumn() const { return m_column; }
        static const NODEFORMAT s_XMLNodeFormatTable[];

    private:
        bool OnXMLLoad_AutoRearrange(CNodeData& node);
        CRearrangeRectColumn m_column;
    };

    // A sub group: the module on its row item. Its element list lies in
    // a base and a container, all three made together on first need.
    class CIISubGroup : public TZuGroupViewModule<CIISubGroup, CZuGroupViewSubGroup> {
    public:
        CIISubGroup(CItem* row, CZuItemGroupViewC* view);
        ~CIISubGroup() override;

        CZuItemGroupViewC* GetView() const { return m_view; }
        CZuGroupViewElementList* GetElementList() const override;
        CZuGroupViewElementList* GetElementListView() override;  // made on first need
        CItem* GetElementListBase() const { return m_base.Get(); }
        CItem* GetElementListContainer() const { return m_container.Get(); }
        void OnLButtonDown(UINT flags, CPoint point) override;
        void OnRButtonDown(UINT flags, CPoint point) override;
        void OnClick(UINT flags, CPoint point) override;

    private:
        CZuItemGroupViewC* m_view;
        CItemRef m_base;
        CItemRef m_container;
        CItemRef m_list;
    };

    // An element: the module on its item.
    class CIIElement : public TZuGroupViewModule<CIIElement, CZuGroupViewElement> {
    public:
        CIIElement(CItem* item, CIISubGroup* subGroup);
        ~CIIElement() override;

        CIISubGroup* GetSubGroup() const { return m_subGroup; }
        void OnLButtonDown(UINT flags, CPoint point) override;
        void OnRButtonDown(UINT flags, CPoint point) override;
        void OnClick(UINT flags, CPoint point) override;

    private:
        CIISubGroup* m_subGroup;
    };

    // On the sub group list's map: a press on empty space clears the
    // selection.
    class CIISubGroupListViewMap : public CModuleStatics<CIISubGroupListViewMap, CItemHookModule> {
    public:
        CIISubGroupListViewMap(CItem* map, CZuItemGroupViewC* view) : CModuleStatics(map), m_view(view) {}
        void OnLButtonDown(UINT flags, CPoint point) override;

    private:
        CZuItemGroupViewC* m_view;
    };

    // On the sub group list's column header: changed column rectangles
    // lay the view out.
    class CIIColumnHeader : public CModuleStatics<CIIColumnHeader, CItemHookModule> {
    public:
        CIIColumnHeader(CItem* header, CZuItemGroupViewC* view) : CModuleStatics(header), m_view(view) {}
        void OnColumnHeaderChangedColumnRect() override;

    private:
        CZuItemGroupViewC* m_view;
    };

    // The list of a sub group's elements, "ListView" in its container.
    class CElementListView : public CZuGroupViewElementList {
    public:
        using CZuGroupViewElementList::CZuGroupViewElementList;
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;

    protected:
        CItem* NewDynamicColumnElement(CItem* element, const CString& column) override;
    };

    // The list whose rows are the sub groups.
    class CSubGroupListView : public CZuGroupViewSubGroupList {
    public:
        explicit CSubGroupListView(CZuItemGroupViewC* view) : CZuGroupViewSubGroupList(view), m_view(view) {}
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;
        void OnListViewChangedView(bool user) override;
        bool IsInlineEdittable(int element, const CString& column) const override;
        bool OnZuItemListView_InlineEditConfirm(int element, const CString& column, CInlineEditInfo& info) override;
        void OnZuListViewElementTextChanged(int element, const CString& column, const CString& text) override;
        void OnZuItemListView_InlineEditShowEditBox(bool show, HWND edit) override;
        // The list's own answer: the column is in its inline-editable set.
        bool IsColumnInlineEdittable(const CString& column) const
        {
            return CZuGroupViewSubGroupList::IsInlineEdittable(-1, column);
        }

    protected:
        CItem* NewScrollView() override;
        CItem* NewDynamicColumnElement(CItem* row, const CString& column) override;
        // Outside the icon view a name of a named rectangle is a column of
        // its own: its rectangle on the first column's.
        bool OnDynamicColumnInfo(const CString& name, int viewMode, CItemListViewColumnInfo& info) const override;

    private:
        CZuItemGroupViewC* m_view;
    };

    // The sub group list's scroll view: its band selects.
    class CSubGroupScrollView : public CZuItemScrollView {
    public:
        explicit CSubGroupScrollView(CZuItemGroupViewC* view) : m_view(view) {}
        void OnScrollViewExtentSelectChanged() override;

    private:
        CZuItemGroupViewC* m_view;  // the scroll view's ancestor, which outlives it
    };

    // Reports the selection changes made inside it when the outermost one
    // ends.
    class CAfterNotify : public CZuGroupViewNotify {
    public:
        CAfterNotify(CZuItemGroupViewC* view, bool userOperation)
            : CZuGroupViewNotify(view, view->GetNotifyDepth(), userOperation)
        {}
        ~CAfterNotify() override { End(); }
    };

    // Lays the view out when the outermost one ends; the outermost one
    // records the setting as it was when it began.
    class CAfterRefresh : public CRefreshScope {
    public:
        explicit CAfterRefresh(CZuItemGroupViewC* view) : CRefreshScope(view) {}
    };

    // Places the rows at once inside it (regulate), or with the list's
    // element animation on; the list's own setting comes back at its end.
    class CRegulateElementAnime : public CZuGroupViewRegulateAnime {
    public:
        CRegulateElementAnime(CZuItemGroupViewC* view, bool regulate)
            : CZuGroupViewRegulateAnime(view->m_list.get(), regulate)
        {}
    };

    CZuItemGroupViewC();
    ~CZuItemGroupViewC() override;

    // ---- Host operations ----
    CSubGroupID AddSubGroup();
    void AddSubGroup(int n, CArray<CSubGroupID>& ids);
    CElementID AddElement(const CSubGroupID& subGroup);
    void AddElement(const CSubGroupID& subGroup, int n, CArray<CElementID>& ids);
    int GetSubGroupCount() const { return CZuGroupViewModel::GetSubGroupCount(); }
    CSubGroupID GetSubGroupID(int row) const;
    void GetAllSubGroupID(CArray<CSubGroupID>& ids) const;
    void GetAllElementIDs(CArray<CElementID>& ids) const;
    CElementID GetElementIDBySerialIndex(int index) const;
    void GetSelectedSubGroupIDs(CArray<CSubGroupID>& ids) const;
    void GetSelectedElementIDs(CArray<CElementID>& ids) const;
    CID GetSelectedFirstID() const;
    // Appends the open sub groups, in row order.
    void GetOpenedSubGroupIDs(CArray<CSubGroupID>& ids) const;
    void DeleteAll();
    void DeleteDynamicElementAll();
    void SetSetting(const CSetting& setting);
    const CSetting& GetSetting() const { return m_setting; }
    void SetSelectAll(bool select) { OnZuGroupSelectAll(select); }
    void SetCursor(const CID& id) { m_cursor = id.GetMember(); }
    CID GetCursor() const { return CID(m_cursor); }
    void SetFirstID(const CID& id) { m_anchor = id.GetMember(); }
    CID GetFirstID() const { return CID(m_anchor); }
    // Starts an inline edit of a member's column; false for an empty handle
    // or when the list refuses.
    bool DoTextEditMode(const CID& id, const CString& column);
    CZuItemColumnHeader* GetColumnHeader() const;
    const CMapRearrangeRectColumn& GetMapRearrangeRectColumn() const { return m_rearrangeRects; }
    void RefreshItems();

    static bool GetElementID(CItem* item, CElementID& id);
    static CZuItemGroupViewC* ElementItem2GroupView(const CItem* item);
    static CSubGroupID GetSubGroupIDBySubGroupListViewElement(const CItem* item);
    static bool GetBetweenID(const CID& from, const CID& to, CArray<CID>& ids);

    // The number of layouts run (the tests read it).
    int GetLayoutCount() const { return GetRefreshNesting().GetLayoutCount(); }

    static const CString& GetClassNameW();
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

    // ---- Callbacks and factories, in this order ----
    // clang-format off
    virtual void OnGroupViewModeChanged() {}
    virtual void OnAddSubGroup(CSubGroupID id) { (void)id; }
    virtual void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) { (void)notify; }
    virtual void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) { (void)id; }
    virtual bool OnZuGroupViewIsOrderReplaceable(CSubGroupID id) const { (void)id; return false; }
    virtual void OnZuGroupViewElementOrderChanged(CSubGroupID id, int index, const CUIntArray& moved,
                                                  const CKRange<int>& range, const CUIntArray& order)
    { (void)id, (void)index, (void)moved, (void)range, (void)order; }
    virtual bool OnZuGroupView_InlineEditConfirm(const CID& id, const CString& column,
                                                 CZuItemListView::CInlineEditInfo& info);
    virtual void OnZuGroupView_InlineEditShowEditBox(const CID& id, const CString& column, HWND edit)
    { (void)id, (void)column, (void)edit; }
    virtual void OnZuGroupView_InlineEditFinished() {}
    virtual void OnZuGroupViewTextChanged(const CID& id, const CString& column, const CString& text)
    { (void)id, (void)column, (void)text; }
    virtual void OnZuGroupSelectAll(bool select);
    virtual void OnRearrangeElementListView(const CElementListViewRect* previous, CElementListViewRect& rect);
    virtual void OnMoveViewForRect(const CID& id, CRect& rect) { (void)id, (void)rect; }
    virtual void SetElementArrange(const CArray<CRect>& rects, int first);
    virtual CItem* NewElement();
    virtual CItem* NewSubGroup();
    virtual CItem* NewElementListViewBase();
    virtual CItem* NewDynamicColumnElement(const CSubGroupID& id, const CString& column);
    virtual CItem* NewDynamicColumnElement(CItem* element, const CString& column);
    // clang-format on

    // ---- Events ----
    void OnCreateEnd() override;
    void OnDestroy() override {}
    void OnSelectChanged(CKGroup::CNotify* notify) override;
    void OnXMLLoadEnd() override;

    // The hit test: the sub group row nearest to the point (view
    // coordinates) and, when the point lies in its element list (made when
    // missing), the nearest element and the insert index there (else -1).
    void GetIndicateID(CPoint point, CSubGroupID& subGroup, CElementID& element, int& insert) const;

    // The row rectangles as the sub group list arranges them: Report and
    // ReportFocused stack the rows (the focused one at top 0 in
    // ReportFocused); other modes leave them.
    void CalcElementArrange(CArray<CRect>& rects, int first) const;

protected:
    bool IsSubGroupOpen(const CZuGroupViewSubGroup* subGroup) const override;

private:
    friend class CIISubGroup;
    friend class CIIElement;
    friend class TZuGroupViewTwoLevel<CZuItemGroupViewC>;
    friend class CSubGroupListView;
    friend class CSubGroupScrollView;
    friend class CElementListView;
    friend class CMapRearrangeRectColumn;

    CIISubGroup* Focused() const { return m_setting.m_FocusedSubGroupID.GetModule(); }
    void OpenClose(CIISubGroup* subGroup, bool open);
    void SetSelectAllElement(bool select);
    // Every element list's selection, last row first: cleared, or set for
    // the open sub groups.
    void SelectElementLists(bool select);
    void ApplyViewModeSetting(const CSetting& setting);
    void OnZuGroupBand();
    // The page count from a member: how many walk steps fit into 80 % of
    // the client height.
    int GetPageCount(CKGroup::CElement* start, int direction) const;
    bool ReportKeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized);
    void MoveViewSubGroup(CIISubGroup* subGroup, int placement, int offset);
    // The report-view rectangle of the sub group list's first column.
    bool GetFirstColumnRect(CRect& rect) const;

    // The two-level base's side.
    void SelectAllMembers(bool select) override { OnZuGroupSelectAll(select); }
    void SelectBetweenElement(CKGroup::CElement* from, CKGroup::CElement* to) override;
    void MoveView(CKGroup::CElement* member, int placement, int offset) override;
    bool KeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized) override;
    int GetPageStep() const override;
    void Layout() override;
    void OnOutermostRefreshBegins() override { m_oldSetting = m_setting; }
    CSize GetRowsMapSize() const override;
    CRect GetRowRect(int index) const override;
    void GetRowsInRect(const CRect& mapRect, int& first, int& last) const override;
    bool IsElementInlineEdittable(CZuGroupViewElementList* list, int element, const CString& column) const override;
    bool OnElementInlineEditConfirm(CZuGroupViewElementList* list, int element, const CString& column,
                                    CZuItemListView::CInlineEditInfo& info) override;
    void OnElementTextChanged(CZuGroupViewElementList* list, int element, const CString& column,
                              const CString& text) override;
    void OnElementEditBoxShown(CZuGroupViewElementList* list, bool show, HWND edit) override;

    // Layout passes.
    void LayoutRows();
    void LayoutReport();
    void LayoutReportFocused();
    void LayoutIcon();
    void PlaceNamedColumnElements();
    // A move of the view by the user: the view-dependent part of the layout.
    void OnViewMoved();
    void XmlLoadViewMode();
    bool OnXMLLoad_GroupViewSubGroupListView(CNodeData& node);
    bool OnXMLLoad_GroupViewRearrangeRectColumn(CNodeData& node);

    CSetting m_setting;
    CSetting m_oldSetting;  // as the outermost refresh scope found it
    CMapRearrangeRectColumn m_rearrangeRects;
};
