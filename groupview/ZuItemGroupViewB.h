// CZuItemGroupViewB: a two-level list. Sub groups are the rows of a
// vertical list (the sub group list); each sub group's elements are shown by
// an element list inside its row. Every sub group and element is a member
// of the view's selection group (the view is its CKGroup::CManager), which
// holds their order (sub groups in row order, each followed by its elements
// in list order), the cursor and the anchor.
//
// Selection lives in the lists: a sub group's is its row's in the sub group
// list, an element's its element list's. Changes made through the members
// and changes made straight on a list both reach the view's notify scopes,
// and the host hears them once, when the outermost CAfterNotify ends.
//
// Handles (CID, CSubGroupID, CElementID) refer to one member each. Members
// are entered in the thread's member table (ZuGroupViewCore.h): a handle of
// a deleted member acts as empty, and a handle kept as an unsigned int is
// made again from it. The handles, the member modules, the element list
// and the model's operations are the group views' shared ones
// (ZuGroupViewHandles.h, ZuGroupViewModel.h). CSubGroupID::Delete removes nothing: only DeleteAll
// removes sub groups.
//
// Hosts adapt the view by subclassing: the On... members report what
// happened, the New... factories choose the items of rows and elements.
//
// Layout. Every change runs in a CAfterRefresh scope; the layout of the
// view mode runs once, when the outermost scope ends. A scope that ends
// while the layout runs only marks the view dirty, and one more pass runs
// after it (never more).
#pragma once

#include <memory>

#include "groupview/ZuGroupViewHandles.h"
#include "groupview/ZuGroupViewTwoLevel.h"

class CZuItemColumnHeader;

class CZuItemGroupViewB : public TZuGroupViewTwoLevel<CZuItemGroupViewB> {
public:
    enum enumVIEWMODE { VIEWMODE_NONE = -1, VIEWMODE_REPORT = 0, VIEWMODE_REPORTICON = 1, VIEWMODE_ICON = 2 };
    enum enumOPENCLOSEMODE { OPENCLOSE_OPEN = 0, OPENCLOSE_CLOSE = 1, OPENCLOSE_HOST = 2 };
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

        int m_nSelectMode = 1;     // 0: nothing selectable; 1: multiple, sub groups too
        int m_nViewMode = -1;      // enumVIEWMODE; -1: no layout pass
        int m_nOpenCloseMode = 0;  // enumOPENCLOSEMODE
    };

    // The blank around an element list in ReportIcon mode; its top is also
    // a closed row's height there.
    class CLayout {
    public:
        CLayout() { SetDefault(); }
        virtual ~CLayout() = default;
        CLayout(const CLayout&) = default;
        CLayout& operator=(const CLayout&) = default;
        void SetDefault() { m_rect = CRect(6, 100, 6, 6); }
        friend bool operator==(const CLayout& a, const CLayout& b) { return a.m_rect == b.m_rect; }
        friend bool operator!=(const CLayout& a, const CLayout& b) { return !(a == b); }

        CRect m_rect;
    };

    class CIISubGroup;
    class CIIElement;
    class CElementListView;
    class CSubGroupListView;
    class CSubGroupID;
    class CElementID;

    // A member of this view; empty when it is none or gone.
    class CID : public TZuGroupViewCID<CID, CZuItemGroupViewB> {
    public:
        using TZuGroupViewCID::TZuGroupViewCID;
    };

    class CSubGroupID : public TZuGroupViewSubGroupID<CID, CZuItemGroupViewB, CIISubGroup, CElementID> {
    public:
        using TZuGroupViewSubGroupID::TZuGroupViewSubGroupID;
        // Made on first use.
        CItemListView* GetElementListView() const;
        void OpenClose(bool open) const;
        void MoveView(enumMOVEVIEWFORELEMENT placement, int offset) const;
        void SetDoubleClickOpenClose(bool on) const;
        bool GetDoubleClickOpenClose() const;
        // Removes nothing: only DeleteAll removes sub groups.
        void Delete() const {}
    };

    class CElementID : public TZuGroupViewElementID<CID, CZuItemGroupViewB, CIIElement, CSubGroupID> {
    public:
        using TZuGroupViewElementID::TZuGroupViewElementID;
    };

    // A sub group: the module on its row item.
    class CIISubGroup : public TZuGroupViewModule<CIISubGroup, CZuGroupViewSubGroup> {
    public:
        CIISubGroup(CItem* row, CZuItemGroupViewB* view);
        ~CIISubGroup() override;

        CZuItemGroupViewB* GetView() const { return m_view; }
        CZuGroupViewElementList* GetElementList() const override { return m_list.get(); }
        CZuGroupViewElementList* GetElementListView() override;  // made on first use
        int GetIndex() const { return GetRow(); }
        void OnLButtonDblClk(UINT flags, CPoint point) override;
        void OnLButtonDown(UINT flags, CPoint point) override;
        void OnRButtonDown(UINT flags, CPoint point) override;
        void OnClick(UINT flags, CPoint point) override;

        bool m_doubleClick = true;

    private:
        CZuItemGroupViewB* m_view;
        std::unique_ptr<CElementListView> m_list;
    };

    // An element: the module on its item.
    class CIIElement : public TZuGroupViewModule<CIIElement, CZuGroupViewElement> {
    public:
        CIIElement(CItem* item, CIISubGroup* subGroup);
        ~CIIElement() override;

        CIISubGroup* GetSubGroup() const { return m_subGroup; }
        int GetIndex() const { return GetLocalIndex(); }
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
        CIISubGroupListViewMap(CItem* map, CZuItemGroupViewB* view) : CModuleStatics(map), m_view(view) {}
        void OnLButtonDown(UINT flags, CPoint point) override;

    private:
        CZuItemGroupViewB* m_view;
    };

    // The list of a sub group's elements, inside its row.
    // The list of a sub group's elements, inside its row (the group views'
    // element list: elements from NewElement, reorders to the manager,
    // the edit moving across sub groups).
    class CElementListView : public CZuGroupViewElementList {
    public:
        using CZuGroupViewElementList::CZuGroupViewElementList;
        // The host decides (OnZuGroupViewIsOrderReplaceable).
        bool OnIsOrderReplaceable() const override;

    protected:
        // The view's factory, with the element the dynamic element is
        // first made for.
        CItem* NewDynamicColumnElement(CItem* dynamicElement, const CString& column) override;
    };

    // The list whose rows are the sub groups (the two-level views' list of
    // free-height rows); its scroll view draws the band.
    class CSubGroupListView : public CZuGroupViewSubGroupList {
    public:
        explicit CSubGroupListView(CZuItemGroupViewB* view) : CZuGroupViewSubGroupList(view), m_view(view) {}
        void OnCreateEnd() override;

    protected:
        CItem* NewScrollView() override;
        // The view's factory, with the sub group the dynamic element is
        // first made for.
        CItem* NewDynamicColumnElement(CItem* dynamicElement, const CString& column) override;

    private:
        CZuItemGroupViewB* m_view;
    };

    // Reports the selection changes made inside it when the outermost one
    // ends.
    class CAfterNotify : public CZuGroupViewNotify {
    public:
        CAfterNotify(CZuItemGroupViewB* view, bool userOperation)
            : CZuGroupViewNotify(view, view->GetNotifyDepth(), userOperation)
        {}
        ~CAfterNotify() override { End(); }
    };

    // Lays the view out when the outermost one ends.
    class CAfterRefresh : public CRefreshScope {
    public:
        explicit CAfterRefresh(CZuItemGroupViewB* view) : CRefreshScope(view) {}
    };

    // Places the rows at once inside it; the list's animation setting is
    // restored at its end.
    class CRegulateElementAnime : public CZuGroupViewRegulateAnime {
    public:
        CRegulateElementAnime(CZuItemGroupViewB* view, bool regulate)
            : CZuGroupViewRegulateAnime(view->m_list.get(), regulate)
        {}
    };

    CZuItemGroupViewB();
    ~CZuItemGroupViewB() override;

    // ---- Host operations ----
    CSubGroupID AddSubGroup();
    void AddSubGroup(int n, CArray<CSubGroupID>& ids);
    CElementID AddElement(const CSubGroupID& subGroup);
    void AddElement(const CSubGroupID& subGroup, int n, CArray<CElementID>& ids);
    int GetSubGroupCount() const;
    CSubGroupID GetSubGroupID(int row) const;
    void GetAllSubGroupID(CArray<CSubGroupID>& ids) const;
    void GetAllElementIDs(CArray<CElementID>& ids) const;
    CElementID GetElementIDBySerialIndex(int index) const;
    void GetSelectedSubGroupIDs(CArray<CSubGroupID>& ids) const;
    void GetSelectedElementIDs(CArray<CElementID>& ids) const;
    CID GetSelectedFirstID() const;
    void DeleteAll();
    void DeleteDynamicElementAll();
    void SetSetting(const CSetting& setting);
    const CSetting& GetSetting() const { return m_setting; }
    void SetLayout(const CLayout& layout);
    const CLayout& GetLayout() const { return m_layout; }
    void SetSelectAll(bool select);
    void SetCursor(const CID& id) { m_cursor = id.GetMember(); }
    CID GetCursor() const { return CID(m_cursor); }
    void SetFirstID(const CID& id) { m_anchor = id.GetMember(); }
    CID GetFirstID() const { return CID(m_anchor); }
    CZuItemColumnHeader* GetColumnHeader() const;

    static bool GetElementID(CItem* item, CElementID& id);
    static CZuItemGroupViewB* ElementItem2GroupView(const CItem* item);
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
    virtual void OnZuItemGroupViewExtentSelectChanged(CRect& band);
    virtual CItem* NewElement();
    virtual CItem* NewSubGroup();
    virtual CItem* NewDynamicColumnElement(const CSubGroupID& id, const CString& column);
    virtual CItem* NewDynamicColumnElement(CItem* element, const CString& column);
    // clang-format on

    // ---- Events ----
    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnSelectChanged(CKGroup::CNotify* notify) override;
    void OnXMLLoadEnd() override;

    // The hit test: the sub group row nearest to the point (view
    // coordinates) and, when the point lies in its element list, the
    // nearest element and the insert index there (else -1).
    void GetIndicateID(CPoint point, CSubGroupID& subGroup, CElementID& element, int& insert) const;

    // A deferred scroll gives up waiting for running moves after this many
    // tries, 100 ms apart, and scrolls.
    static constexpr int kMoveViewTries = 20;
    static constexpr int kMoveViewRetryMs = 100;

private:
    friend class CSubGroupListView;
    class CIIMoveView;
    // Scrolls the row of a sub group into view now.
    static void ScrollSubGroupNow(CIISubGroup* subGroup, int placement, int offset);
    friend class CIISubGroup;
    friend class CIIElement;
    friend class TZuGroupViewTwoLevel<CZuItemGroupViewB>;
    void OpenClose(CIISubGroup* subGroup, bool open);
    // The model's and the two-level base's side.
    void SelectAllMembers(bool select) override { SetSelectAll(select); }
    void SelectSubGroupRange(CZuGroupViewSubGroup* subGroup) override;
    void ClearBesideCtrlClick(CZuGroupViewListMember* member) override;
    bool KeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized) override;
    void SelectBetweenElement(CKGroup::CElement* from, CKGroup::CElement* to) override;
    void MoveView(CKGroup::CElement* member, int placement, int offset) override;
    int GetPageStep() const override;
    // The target of a key in Report and ReportIcon; false: no move (the key
    // is used up). `recognized` false: the key is not the view's.
    bool ReportKeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized);
    void Layout() override;
    void LayoutReport();
    void LayoutReportIcon();
    void XmlLoadViewMode();
    void TrialLoadKeptNodes();
    bool OnXMLLoad_GroupViewSubGroupListView(CNodeData& node);

    CLayout m_layout;
    CSetting m_setting;
};
