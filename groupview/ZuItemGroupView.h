// CZuItemGroupView: a three-level grouped list. Super groups are the rows
// of a narrow list at the left (the super group list); sub groups are the
// rows of the list beside it (the sub group list); each sub group row holds
// a title line and, while the sub group is open, its own element list
// under the title. A super group's row is as tall as its sub group rows
// together, so that it stands beside them as a bracket. One column header
// over the sub group list and one horizontal bar under it serve the report
// columns of every element list.
//
// Members. Every super group, sub group and element is a member of the
// view's selection group (the view is its CKGroup::CManager). Manager
// order: super groups as added, each followed by its sub groups, each sub
// group followed by its elements. Rows are always appended, so a sub group
// added to an earlier super group after a later one has sub groups lies
// after the later one's rows; a super group's own sub groups are the ones
// in its array, never a span of rows.
//
// Selection. A super group keeps its own flag; a sub group's is its row's
// in the sub group list (granted only when the select mode lets sub groups
// be selected); an element's is its element list's. Changes made through
// the members and straight on the lists both reach the view's notify
// scopes; the host hears them once, when the outermost CAfterNotify ends.
//
// Handles (CID, CSuperGroupID, CSubGroupID, CElementID) refer to one
// member each and act as empty once it is gone; a handle kept as an
// unsigned int is made again from it. The handles, the members whose
// selection lives in a list, the element list and the scopes' counters are
// the group views' shared core (ZuGroupViewHandles.h, ZuGroupViewModel.h).
//
// Layout. Every change runs in a CAfterRefresh scope; the layout pass runs
// once, when the outermost scope ends. A scope ending during the pass only
// marks the view dirty, and one more pass runs after it (never more).
//
// Text editing. The text edit target is the element whose cell an element
// list edits, or the sub group whose title is renamed (a slow second press
// on a selected title). One edit at a time: a rename is refused during a
// cell edit and a cell edit during a rename. Deleting the edited member
// ends its edit first, without commit.
//
// Host calls made before the view is created (OnCreateEnd) do nothing and
// give empty handles. Hosts adapt the view by subclassing: the On...
// members report what happened, the New... factories choose the items.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "groupview/ZuGroupViewHandles.h"
#include "groupview/ZuGroupViewModel.h"
#include "item/ZuItemPlain.h"
#include "list/ZuItemListView.h"
#include "platform/wigo/ItemListViewFreeHeight.h"
#include "platform/wigo/ItemModule.h"

class CZuItemColumnHeader;
class CZuItemScrollBar;

class CZuItemGroupView : public CZuItemPlain, public CZuGroupViewModel {
public:
    enum enumVIEWMODE { VIEWMODE_REPORT = 0, VIEWMODE_ICON = 1 };
    enum enumOPENCLOSEMODE { OPENCLOSE_OPEN = 0, OPENCLOSE_ONE = 1, OPENCLOSE_HOST = 2 };
    enum enumMOVEVIEWFORELEMENT { MOVEVIEWFORELEMENT_NEAR = 0 };

    class CSetting {
    public:
        virtual ~CSetting() = default;
        friend bool operator==(const CSetting& a, const CSetting& b)
        {
            return a.m_nSelectMode == b.m_nSelectMode && a.m_nViewMode == b.m_nViewMode &&
                   a.m_nOpenCloseMode == b.m_nOpenCloseMode;
        }
        friend bool operator!=(const CSetting& a, const CSetting& b) { return !(a == b); }

        int m_nSelectMode = 2;     // the key of the select-mode table (0..6)
        int m_nViewMode = 1;       // enumVIEWMODE, given to every element list
        int m_nOpenCloseMode = 0;  // enumOPENCLOSEMODE
    };

    class CLayout {
    public:
        // Zero: only SetDefault gives the defaults.
        CLayout();
        virtual ~CLayout() = default;
        CLayout(const CLayout&) = default;
        CLayout& operator=(const CLayout&) = default;
        void SetDefault();
        friend bool operator==(const CLayout& a, const CLayout& b);
        friend bool operator!=(const CLayout& a, const CLayout& b) { return !(a == b); }
        // The element size with its margin in that view mode.
        CSize GetElementRectSizeAddMarign(int viewMode) const;

        CItemListView::CLayout m_listLayout[CItemListView::kViewModeCount];  // per view mode
        int m_nListIndent = 0;
        int m_nColumnHeaderHeight = 0;
        int m_nHScrollBarHeight = 0;
        int m_nSuperGroupWidth = 0;
        int m_nListGap = 0;
        int m_nTitleHeight = 0;
        COLORREF m_clrStripeEven = 0;  // red in the low byte, alpha in the top byte
        COLORREF m_clrStripeOdd = 0;
        CRect m_rcStripeBlank;  // insets of a row's fill
        bool m_bStripePerSubGroup = false;
    };

    class CIISuperGroup;
    class CIISubGroup;
    class CIIElement;
    class CElementListView;
    class CSuperGroupID;
    class CSubGroupID;
    class CElementID;

    // A member of this view; empty when it is none or gone.
    class CID : public TZuGroupViewCID<CID, CZuItemGroupView> {
    public:
        // From a key that operator unsigned int gave; 0 or unknown: empty.
        explicit CID(unsigned int key = 0) : TZuGroupViewCID(key) {}

    protected:
        friend class CZuItemGroupView;
        friend class TZuGroupViewCID<CID, CZuItemGroupView>;
        friend class TZuGroupViewSubGroupID<CID, CZuItemGroupView, CIISubGroup, CElementID>;
        friend class TZuGroupViewElementID<CID, CZuItemGroupView, CIIElement, CSubGroupID>;
        explicit CID(CKGroup::CElement* member) : TZuGroupViewCID(member) {}
    };

    class CSuperGroupID : public CID {
    public:
        CSuperGroupID() = default;

        CItem* GetItem() const;
        void SetText(const CString& text) const;
        CString GetText() const;
        // Its own sub groups, in the order they were added.
        void GetSubGroupIDs(CArray<CSubGroupID>& ids) const;
        void Delete() const;

    private:
        friend class CZuItemGroupView;
        explicit CSuperGroupID(CIISuperGroup* module);
        CIISuperGroup* Module() const;
    };

    class CSubGroupID : public TZuGroupViewSubGroupID<CID, CZuItemGroupView, CIISubGroup, CElementID> {
    public:
        CSubGroupID() = default;
        // Empty when the member is not a sub group.
        explicit CSubGroupID(const CID& id) : TZuGroupViewSubGroupID(id) {}

        CSuperGroupID GetSuperGroupID() const;
        CItem* GetTitleItem() const;
        // Made on first use (hidden).
        CItemListView* GetElementListView() const;
        void SetText(const CString& text) const;
        CString GetText() const;
        void OpenClose(bool open) const;
        void MoveView(enumMOVEVIEWFORELEMENT placement, int offset) const;
        void SetDoubleClickOpenClose(bool on) const;
        bool GetDoubleClickOpenClose() const;
        void Delete() const;
    };

    // Its operations (the serial index, the in-view test, MoveView, Delete,
    // which ends an edit of its list first and lays nothing out) are the
    // core's.
    class CElementID : public TZuGroupViewElementID<CID, CZuItemGroupView, CIIElement, CSubGroupID> {
    public:
        CElementID() = default;
        // Empty when the member is not an element.
        explicit CElementID(const CID& id) : TZuGroupViewElementID(id) {}
    };

    // A super group: the module on its row of the super group list.
    class CIISuperGroup : public CModuleStatics<CIISuperGroup, CItemHookModule>, public CZuGroupViewMember {
    public:
        CIISuperGroup(CItem* row, CZuItemGroupView* view) : CModuleStatics(row), m_view(view) {}
        ~CIISuperGroup() override;
        CZuItemGroupView* GetView() const { return m_view; }
        int GetIndex() const;
        void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;

        std::vector<CIISubGroup*> m_subGroups;  // in the order added

    private:
        CZuItemGroupView* m_view;
    };

    // The list of one sub group's elements, inside its row (the group
    // views' element list: elements from NewElement, reorders to the
    // manager, inline-edit virtuals to the view, the edit moving across
    // sub groups).
    class CElementListView : public CZuGroupViewElementList {
    public:
        explicit CElementListView(CIISubGroup* subGroup);
        CIISubGroup* GetSubGroup() const { return m_subGroup; }

        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;
        bool OnIsOrderReplaceable() const override;
        void OnListViewChangedView(bool user) override;

    private:
        CIISubGroup* m_subGroup;
    };

    // A sub group: the module on its row of the sub group list. Its
    // selection is its row's, refused when the select mode keeps sub
    // groups unselected.
    class CIISubGroup : public TZuGroupViewModule<CIISubGroup, CZuGroupViewSubGroup> {
    public:
        CIISubGroup(CItem* row, CZuItemGroupView* view) : TZuGroupViewModule(row, view), m_view(view) {}
        ~CIISubGroup() override;

        CZuItemGroupView* GetView() const { return m_view; }
        CElementListView* GetElementList() const override { return m_list.get(); }
        CElementListView* GetElementListView() override;  // made on first use
        CItem* GetTitle() const { return m_title.get(); }
        int GetIndex() const { return GetRow(); }
        void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;

        CIISuperGroup* m_superGroup = nullptr;
        bool m_doubleClick = true;

    private:
        friend class CZuItemGroupView;
        CZuItemGroupView* m_view;
        std::unique_ptr<CElementListView> m_list;
        std::unique_ptr<CItem> m_title;
    };

    // An element: the module on its item; its selection is its list's.
    class CIIElement : public TZuGroupViewModule<CIIElement, CZuGroupViewElement> {
    public:
        CIIElement(CItem* item, CIISubGroup* subGroup) : TZuGroupViewModule(item, subGroup), m_subGroup(subGroup) {}
        ~CIIElement() override;

        CIISubGroup* GetSubGroup() const { return m_subGroup; }
        int GetIndex() const { return GetLocalIndex(); }
        void OnLButtonDown(UINT flags, CPoint point) override;
        void OnRButtonDown(UINT flags, CPoint point) override;
        void OnClick(UINT flags, CPoint point) override;

    private:
        CIISubGroup* m_subGroup;
    };

    // On a sub group's title: selection presses, the rename gesture and the
    // double click that opens and closes.
    class CIISubGroupTitle : public CModuleStatics<CIISubGroupTitle, CItemHookModule> {
    public:
        CIISubGroupTitle(CItem* title, CIISubGroup* subGroup) : CModuleStatics(title), m_subGroup(subGroup) {}
        void OnLButtonDown(UINT flags, CPoint point) override;
        void OnRButtonDown(UINT flags, CPoint point) override;
        void OnClick(UINT flags, CPoint point) override;
        void OnLButtonDblClk(UINT flags, CPoint point) override;
        void OnNotifyMessage(const CItemsMsg& msg) override;

    private:
        CIISubGroup* m_subGroup;
    };

    // On the rename's edit item: takes the text when the box commits.
    class CIISubGroupTitleEdit : public CModuleStatics<CIISubGroupTitleEdit, CItemHookModule> {
    public:
        CIISubGroupTitleEdit(CItem* edit, CIISubGroup* subGroup) : CModuleStatics(edit), m_subGroup(subGroup) {}
        void OnEditBoxEndEditBox(bool commit) override;

    private:
        CIISubGroup* m_subGroup;
    };

    // On the sub group list's scroll view: the super group list follows.
    class CIIScrollView : public CModuleStatics<CIIScrollView, CItemHookModule> {
    public:
        CIIScrollView(CItem* scroll, CZuItemGroupView* view) : CModuleStatics(scroll), m_view(view) {}
        void OnScrollViewChangedView(bool user) override;

    private:
        CZuItemGroupView* m_view;
    };

    // On the column header: changed columns lay the view out.
    class CIIColumnHeader : public CModuleStatics<CIIColumnHeader, CItemHookModule> {
    public:
        CIIColumnHeader(CItem* header, CZuItemGroupView* view) : CModuleStatics(header), m_view(view) {}
        void OnColumnHeaderChangedColumnRect() override;

    private:
        CZuItemGroupView* m_view;
    };

    // Marks the sub group list; no behaviour of its own.
    class CIISubGroupListView : public CModuleStatics<CIISubGroupListView, CItemHookModule> {
    public:
        using CModuleStatics::CModuleStatics;
    };

    // Reports the selection changes made inside it when the outermost one
    // ends; a host casts the notify of its callback to this class.
    class CAfterNotify : public CZuGroupViewNotify {
    public:
        CAfterNotify(CZuItemGroupView* view, bool userOperation);
        ~CAfterNotify() override { End(); }
    };

    // Lays the view out when the outermost one ends; the two lists
    // refresh their items after it.
    class CAfterRefresh {
    public:
        explicit CAfterRefresh(CZuItemGroupView* view);
        CAfterRefresh(const CAfterRefresh& other) : CAfterRefresh(other.m_view) {}
        CAfterRefresh& operator=(const CAfterRefresh&) = delete;
        ~CAfterRefresh();

    private:
        CZuItemGroupView* m_view;
        CItemRef m_alive;  // a callback inside may delete the view
        std::unique_ptr<CItemListViewBase::CAfterRefresh> m_sub;
        std::unique_ptr<CItemListViewBase::CAfterRefresh> m_super;
    };

    // Places the two lists' rows at once inside it (regulate), or with
    // their element animation on; offered to hosts.
    class CRegulateElementAnime {
    public:
        CRegulateElementAnime(CZuItemGroupView* view, bool regulate);
        CRegulateElementAnime(const CRegulateElementAnime&) = delete;
        CRegulateElementAnime& operator=(const CRegulateElementAnime&) = delete;
        ~CRegulateElementAnime();

    private:
        std::unique_ptr<CZuGroupViewRegulateAnime> m_sub;
        std::unique_ptr<CZuGroupViewRegulateAnime> m_super;
    };

    CZuItemGroupView();
    ~CZuItemGroupView() override;

    // ---- Host operations ----
    CSuperGroupID AddSuperGroup();
    CSubGroupID AddSubGroup(const CSuperGroupID& superGroup);
    // Appends the new handles to `ids`.
    void AddSubGroup(const CSuperGroupID& superGroup, int n, CArray<CSubGroupID>& ids);
    CElementID AddElement(const CSubGroupID& subGroup);
    // `ids` becomes the new handles.
    void AddElement(const CSubGroupID& subGroup, int n, CArray<CElementID>& ids);
    void GetAllSuperGroupID(CArray<CSuperGroupID>& ids) const;
    void GetAllSubGroupID(CArray<CSubGroupID>& ids) const;
    CSubGroupID GetSubGroupID(int row) const;
    // Throws CInvalidArgException for a negative index; empty at or past
    // the end.
    CElementID GetElementIDBySerialIndex(int index) const;
    void GetSelectedElementIDs(CArray<CElementID>& ids);
    void GetSelectedSubGroupIDs(CArray<CSubGroupID>& ids);
    void DeleteAll();
    void SetSetting(const CSetting& setting);
    const CSetting& GetSetting() const { return m_setting; }
    void SetLayout(const CLayout& layout);
    const CLayout& GetLayout() const { return m_layout; }
    void SetSelectAll(bool select);
    void SetCursor(const CID& id) { m_cursor = id.GetMember(); }
    CID GetCursor() const { return CID(LiveOrNull(m_cursor)); }
    void SetFirstID(const CID& id) { m_anchor = id.GetMember(); }
    CID GetFirstID() const { return CID(LiveOrNull(m_anchor)); }
    // The hit test, the point in view coordinates: the nearest sub group
    // row, and inside its element list the nearest element and the insert
    // index (else an empty element and -1).
    void GetIndicateID(const CPoint& point, CSubGroupID& subGroup, CElementID& element, int& insertIndex) const;
    bool DoTextEditMode(const CElementID& element, const CString& column);
    bool DoTextEditMode(const CSubGroupID& subGroup);
    bool DoTextEditModeEnd();
    bool IsTextEditMode() const { return !m_editTarget.IsEmpty(); }
    const CItemListView::CMapColumnSetting& GetMapColumnSetting() const { return m_columnSettings; }
    CZuItemColumnHeader* GetColumnHeader() const { return m_header; }
    CZuItemScrollBar* GetHScrollBar() const { return m_hbar; }
    CItemListViewFreeHeight* GetSuperGroupListView() const { return m_superList; }
    CItemListViewFreeHeight* GetSubGroupListView() const override { return m_subList; }

    static bool GetElementID(CItem* item, CElementID& id);
    static CZuItemGroupView* ElementItem2GroupView(const CItem* item);
    static CSubGroupID GetSubGroupIDBySubGroupListViewElement(CItem* item);
    static bool GetBetweenID(const CID& from, const CID& to, CArray<CID>& ids);

    // The item message ids of the rename: begin (to a title) and end (to
    // the view).
    static int GetMsgID_SubGroupRename();
    static int GetMsgID_SubGroupRenameEnd();

    // The number of layout passes run (tests and benchmarks read it).
    int GetLayoutCount() const { return GetRefreshNesting().GetLayoutCount(); }
    // The walk of members: n steps on (negative: back), stopping at the
    // ends; a super group stays.
    CKGroup::CElement* GetNext(CKGroup::CElement* member, int n) const;

    // ---- The model's side (CZuGroupViewModel) ----
    bool MaySelectSubGroups() const override;
    bool IsSubGroupOpen(const CZuGroupViewSubGroup* subGroup) const override;
    void OpenSubGroup(CZuGroupViewSubGroup* subGroup) override;
    CItem* NewElementItem(CZuGroupViewSubGroup* subGroup) override;
    void MakeElementModule(CItem* item, CZuGroupViewSubGroup* subGroup) override;
    void OnElementsReordered(CZuGroupViewSubGroup* subGroup, int index, const CUIntArray& moved,
                             const CKRange<int>& range, const CUIntArray& order) override;
    bool IsElementInlineEdittable(CZuGroupViewElementList* list, int element, const CString& column) const override;
    bool OnElementInlineEditConfirm(CZuGroupViewElementList* list, int element, const CString& column,
                                    CZuItemListView::CInlineEditInfo& info) override;
    void OnElementTextChanged(CZuGroupViewElementList* list, int element, const CString& column,
                              const CString& text) override;
    void OnElementEditBoxShown(CZuGroupViewElementList* list, bool show, HWND edit) override;
    void OnElementEditBoxCandidates(CZuGroupViewElementList* list, int element, const CString& column,
                                    CStringArray& candidates) override;
    void ForgetMember(const CKGroup::CElement* member) override;

    static const CString& GetClassNameW();
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

    // ---- Callbacks and factories, in this order ----
    // clang-format off
    virtual void OnGroupViewModeChanged() {}
    virtual void OnAddSuperGroup(CSuperGroupID id) { (void)id; }
    virtual void OnAddSubGroup(CSubGroupID id) { (void)id; }
    virtual void OnZuItemGroupViewSelectChanged(const CKGroup::CNotify* notify) { (void)notify; }
    virtual void OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID id) { (void)id; }
    virtual bool OnZuItemGroupView_IsInlineEdittable(CElementID id, const CString& column) const;
    virtual void OnZuItemGroupView_EditBoxGetStringCandidate(const CElementID& id, const CString& column,
                                                             CStringArray& candidates)
    { (void)id, (void)column, (void)candidates; }
    virtual void OnZuGroupViewTextChanged(const CID& id, const CString& column, const CString& text)
    { (void)id, (void)column, (void)text; }
    virtual bool OnZuGroupView_InlineEditConfirm(const CID& id, const CString& column,
                                                 CZuItemListView::CInlineEditInfo& info)
    { (void)id, (void)column, (void)info; return true; }
    virtual void OnZuGroupView_InlineEditShowEditBox(const CID& id, const CString& column, HWND edit)
    { (void)id, (void)column, (void)edit; }
    virtual void OnZuGroupView_InlineEditFinished() {}
    virtual bool OnZuGroupViewIsOrderReplaceable(CSubGroupID id) const { (void)id; return false; }
    virtual void OnZuGroupViewElementOrderChanged(CSubGroupID id, int index, const CUIntArray& moved,
                                                  const CKRange<int>& range, const CUIntArray& order)
    { (void)id, (void)index, (void)moved, (void)range, (void)order; }
    virtual CItemListViewFreeHeight* NewSuperGroupListView();
    virtual CItemListViewFreeHeight* NewSubGroupListView();
    virtual CItem* NewSubGroupTitle(const CSubGroupID& id);
    virtual CItem* NewSubGroupTitleEdit(const CSubGroupID& id);
    virtual CItem* NewElement();
    // clang-format on

    // ---- Events ----
    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedRect() override;
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
    void OnSelectChanged(CKGroup::CNotify* notify) override;
    void OnXMLLoadEnd() override;

private:
    friend class CIISuperGroup;
    friend class CIISubGroup;
    friend class CIIElement;
    friend class CIISubGroupTitle;
    friend class CIISubGroupTitleEdit;
    friend class CElementListView;

    static CSubGroupID SubID(CKGroup::CElement* module) { return CSubGroupID(CID(module)); }
    static CElementID ElemID(CKGroup::CElement* module) { return CElementID(CID(module)); }
    static CZuGroupViewSelectMode LookUpSelectMode(int mode);
    bool SubGroupsSelectable() const { return LookUpSelectMode(m_setting.m_nSelectMode).subGroups; }

    // ---- Model ----
    CIISuperGroup* GetIISuperGroup(int row) const;
    CIISubGroup* GetIISubGroup(int row) const;
    int GetSuperGroupCount() const;
    CIIElement* GetIIElementFirst() const;
    CIIElement* GetIIElementLast() const;
    // The sub group of the nearest row before (step -1) or after (+1) the
    // row that has at least one element; null: none.
    CIISubGroup* NearSubGroupWithElements(int row, int step) const;
    CKGroup::CElement* LiveOrNull(CKGroup::CElement* member) const;
    // The manager position after the member's last descendant.
    int PositionAfter(const CIISuperGroup* superGroup) const;
    int PositionAfter(const CIISubGroup* subGroup) const;
    void DeleteSubGroup(CIISubGroup* subGroup);
    void DeleteSuperGroup(CIISuperGroup* superGroup);
    void OpenClose(CIISubGroup* subGroup, bool open);
    void UpdateSubGroupOpenClose(const CIISubGroup* given);
    void MoveViewForElement(CIIElement* element);
    void RefreshItems();

    // ---- Selection and editing ----
    void SelectBetween(CKGroup::CElement* from, CKGroup::CElement* to);
    void PressElement(CIIElement* element, UINT flags);
    void ClickElement(CIIElement* element, UINT flags);
    void PressTitle(CIISubGroup* subGroup, UINT flags, bool left);
    void ClickTitle(CIISubGroup* subGroup, UINT flags);
    void DblClkTitle(CIISubGroup* subGroup);
    void RenameArrived(CIISubGroup* subGroup);
    // The key's target from the cursor element; null: no move.
    CIIElement* KeyTarget(CIIElement* cursor, UINT key) const;
    // Ends a rename without commit and drops the pending rename messages.
    void EndRenameForDelete();
    void EndCellEdits();

    // ---- Layout, drawing and XML ----
    void Layout();
    void SyncHorizontal(int x);
    void SyncVertical();
    void SyncBarFromList(CElementListView* list);
    void ApplyListLayout(CElementListView* list, int cols) const;
    CElementID ElementOf(CZuGroupViewElementList* list, int element) const;
    void LoadKeptNode(const CString& name, CItem* target);
    void TrialLoadKeptNodes();
    bool OnXMLLoad_GroupViewSubGroupListView(CNodeData& node);
    bool OnXMLLoad_ColumnHeader(CNodeData& node);
    bool OnXMLLoad_ColumnHeight(CNodeData& node);
    bool OnXMLLoad_GroupViewElementSize(CNodeData& node);
    bool OnXMLLoad_ColumnData(CNodeData& node);
    bool OnXMLLoad_GroupViewStripeColor(CNodeData& node);
    bool OnXMLLoad_ScrollBar(CNodeData& node);

    CZuItemColumnHeader* m_header = nullptr;  // children of the view, deleted in OnDestroy
    CZuItemScrollBar* m_hbar = nullptr;
    CItemListViewFreeHeight* m_superList = nullptr;
    CItemListViewFreeHeight* m_subList = nullptr;
    CIISubGroup* m_openSubGroup = nullptr;
    CID m_editTarget;
    std::unique_ptr<CItem> m_titleEdit;
    // The cursor, the anchor, the notify and refresh counters and the sync
    // guard are the model's.
    CLayout m_layout;
    CSetting m_setting;
    CItemListView::CMapColumnSetting m_columnSettings;
    std::map<CString, int> m_inlineEditable;
    int m_cols = 1;  // elements per row of the last layout pass
    bool m_keptNodesTried = false;
};
