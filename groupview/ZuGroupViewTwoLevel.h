// CZuGroupViewTwoLevel: what the two-level group views (B and C) share.
// Sub groups are the rows of a vertical list (CZuGroupViewSubGroupList),
// each sub group's elements the rows of its element list; every sub group
// and element is a member of the view's selection group, sub groups in row
// order, each followed by its elements.
//
// The base holds the sub group list, the walk of keys, adding sub groups,
// deleting them all, the row heights, the mouse press and click skeleton,
// the key handler's skeleton with the Icon key table, the hit test, the
// select-mode table and the refresh scope with its nesting. A view gives
// its differences through the virtuals below: its setting's values, how
// it selects and clears everything and a Shift range, what a Ctrl click
// clears beside the clicked member, how it scrolls a member into view, its
// key targets per view mode, its page step and its layout.
//
// Notify scopes are the view's own class (NewNotify), so that a host that
// casts its callback's notify to the view's CAfterNotify finds it.
#pragma once

#include <functional>
#include <memory>

#include "groupview/ZuGroupViewModel.h"
#include "item/ZuItemPlain.h"

class CZuGroupViewTwoLevel;

// The list whose rows are a two-level view's sub groups. Outside the icon
// view its rows have free heights, kept in their modules' ranges and
// stacked in row order; the view may place them otherwise (RowRect).
class CZuGroupViewSubGroupList : public CZuItemVideoListView {
public:
    explicit CZuGroupViewSubGroupList(CZuGroupViewTwoLevel* view) : m_view(view) {}

    CZuGroupViewTwoLevel* GetView() const { return m_view; }
    CZuGroupViewSubGroup* Row(int index) const;
    CSize GetNeedMapSize() const override;
    CRect GetElementRect(int index) const override;
    void GetElementsInRect(const CRect& mapRect, int& first, int& last) const override;
    void OnListViewElementsCreated(CItemPtrArray& elements) override;
    void OnGroupManagerReleaseElement(int index, int count) override;
    // The row nearest to a map point (-1 without rows).
    int GetNearRow(CPoint mapPoint) const;
    // Restacks the rows from `first`: each takes the previous bottom.
    void Restack(int first);
    // The stacked rows' answers, for the view's defaults.
    CSize GetStackedMapSize() const;
    CRect GetStackedRect(int index) const;
    void GetStackedInRect(const CRect& mapRect, int& first, int& last) const;
    bool IsIconView() const { return GetViewMode() == VIEWMODE_ICONVIEW; }

protected:
    CItem* NewElement() override;
    CZuItemListView* NewTrialList() override { return nullptr; }

private:
    CZuGroupViewTwoLevel* m_view;
};

class CZuGroupViewTwoLevel : public CZuItemPlain, public CZuGroupViewModel {
public:
    // The select-mode table of the two-level views: 1 selects several
    // members, sub groups too; any other mode selects nothing.
    static CZuGroupViewSelectMode SelectModeOf(int mode);

    // Lays the view out when the outermost one ends.
    class CRefreshScope {
    public:
        explicit CRefreshScope(CZuGroupViewTwoLevel* view);
        CRefreshScope(const CRefreshScope& other) : CRefreshScope(other.m_view) {}
        ~CRefreshScope();
        CRefreshScope& operator=(const CRefreshScope&) = delete;

    private:
        CZuGroupViewTwoLevel* m_view;
        CItemRef m_alive;  // the view: a callback inside may delete it
        std::unique_ptr<CItemListViewBase::CAfterRefresh> m_list;
    };

    CZuGroupViewTwoLevel();
    ~CZuGroupViewTwoLevel() override;

    CItemListView* GetSubGroupListView() const override { return m_list.get(); }
    CZuGroupViewSubGroupList* GetRowList() const { return m_list.get(); }
    bool MaySelectSubGroups() const override { return SelectModeOf(GetSelectModeKey()).subGroups; }
    void OpenSubGroup(CZuGroupViewSubGroup* subGroup) override { OpenCloseSubGroup(subGroup, true); }

    // The walk of keys: n steps on (negative: back), stopping at the ends;
    // a sub group's elements are walked when it is open.
    CKGroup::CElement* GetNext(CKGroup::CElement* member, int n) const;

    void OnNotifyMessage(const CItemsMsg& msg) override;
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;

    // ---- What each view gives ----
    virtual int GetSelectModeKey() const = 0;
    virtual int GetOpenCloseModeKey() const = 0;
    // A notify scope of the view's own class.
    virtual std::unique_ptr<CZuGroupViewNotify> NewNotify(bool userOperation) = 0;
    virtual CItem* NewSubGroupItem() = 0;
    virtual void MakeSubGroupModule(CItem* row) = 0;
    // Opens or closes by the view's rules.
    virtual void OpenCloseSubGroup(CZuGroupViewSubGroup* subGroup, bool open) = 0;
    // Selects or clears everything.
    virtual void SelectAllMembers(bool select) = 0;
    // Selects the range between two members by the view's rule.
    virtual void SelectBetweenElement(CKGroup::CElement* from, CKGroup::CElement* to) = 0;
    // A Shift press on a sub group; the default clears everything and
    // selects the range from the sub group to the anchor.
    virtual void SelectSubGroupRange(CZuGroupViewSubGroup* subGroup);
    // What a Ctrl click clears before it toggles the member; the default
    // clears nothing.
    virtual void ClearBesideCtrlClick(CZuGroupViewListMember* member) { (void)member; }
    // Scrolls a member into view.
    virtual void MoveView(CKGroup::CElement* member, int placement, int offset) = 0;
    // The target of a key in the current view mode; false: no move (the
    // key is used up). `recognized` false: the key is not the view's.
    virtual bool KeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized) = 0;
    // Rows a page step moves in the Icon key table.
    virtual int GetPageStep() const = 0;
    // The layout pass, run when the outermost refresh scope ends.
    virtual void Layout() = 0;
    // Called when an outermost refresh scope begins.
    virtual void OnOutermostRefreshBegins() {}
    // The rows outside the icon view; the defaults are the stacked rows.
    virtual CSize GetRowsMapSize() const { return m_list->GetStackedMapSize(); }
    virtual CRect GetRowRect(int index) const { return m_list->GetStackedRect(index); }
    virtual void GetRowsInRect(const CRect& mapRect, int& first, int& last) const
    {
        m_list->GetStackedInRect(mapRect, first, last);
    }

protected:
    // Every member of the selection gets this view's select mode.
    void ApplySelectMode() { SetSelectMode(SelectModeOf(GetSelectModeKey()).manager); }
    // Creates the sub group list as "SubGroupListView" with the settings
    // both views give it; false when it could not be created.
    bool CreateSubGroupList();
    // Adds n rows at the end, registered at the end of the manager; each
    // new sub group is handed to `added` and then gets its first open
    // state, all in one refresh scope (one layout).
    void AddSubGroups(int n, const std::function<void(CZuGroupViewSubGroup*)>& added);
    // In one refresh scope: every edit ends, every row goes, cursor and
    // anchor are cleared.
    void DeleteAllSubGroups();
    // The open/close mode's step of a new setting: every sub group, last
    // row first, opened (mode 0) or closed (mode 1), in one refresh scope.
    void ApplyOpenCloseMode();
    void EndRefresh();
    // Sets a row's height. The rows below move once, from the first row
    // whose height changed, when RestackChangedRows runs (a pass calls it
    // before it reads the rows' places; the end of a layout calls it too).
    void SetRowHeight(int row, int height);
    void RestackChangedRows();
    // Deselects the selected sub groups (`subGroups`) and elements
    // (`elements`, but for those of `keepElementsOf`). The manager knows
    // which members may be selected: this costs what is selected, not the
    // number of members.
    void Deselect(bool subGroups, bool elements, const CZuGroupViewSubGroup* keepElementsOf);
    // Loads the node kept for the view under `name` into `target`; a
    // missing node does nothing.
    void LoadKeptNode(const CString& name, CItem* target);
    // Loads a kept node still read from the XML once into `made` (owned
    // here, a throwaway of the kind that loads the node later), so that
    // the compiled copy holds the node compiled.
    void TrialLoadKeptNode(const CString& name, CItem* made);

    // The mouse: every handler in one notify scope of the user.
    void PressElement(CZuGroupViewElement* element, UINT flags);
    void ClickElement(CZuGroupViewElement* element, UINT flags);
    void PressSubGroup(CZuGroupViewSubGroup* subGroup, UINT flags);
    void ClickSubGroup(CZuGroupViewSubGroup* subGroup, UINT flags);
    void PressEmptySpace();
    // The Icon key table over the sub groups (a sub group cursor only).
    bool IconKeyTarget(UINT key, CKGroup::CElement*& target, bool& recognized);
    // The hit test: the sub group row nearest to the point (view
    // coordinates) and, when the point lies in its element list (made when
    // missing), the nearest element and the insert index there (else -1).
    void IndicateMembers(CPoint point, CZuGroupViewSubGroup*& subGroup, CZuGroupViewElement*& element,
                         int& insert) const;

    std::unique_ptr<CZuGroupViewSubGroupList> m_list;
    bool m_viewModeXMLLoaded = false;
    int m_restackFrom = -1;  // the first row whose height changed in this pass
};

// The two-level base with what B and C give alike, in View's own types:
// the notify scope, the sub group and element modules and items, opening
// or closing a sub group, the element-order report, the mode keys and
// the layout after a move or resize.
// View derives from it and makes it a friend.
template <class View>
class TZuGroupViewTwoLevel : public CZuGroupViewTwoLevel {
public:
    // A move or resize places the rows at once and lays the view out.
    void OnChangedRect() override
    {
        CZuItemPlain::OnChangedRect();
        if (!m_list || !m_list->IsCreated())
            return;
        const typename View::CRegulateElementAnime regulate(Self(), true);
        const typename View::CAfterRefresh refresh(Self());
    }

protected:
    int GetSelectModeKey() const override { return Self()->m_setting.m_nSelectMode; }
    int GetOpenCloseModeKey() const override { return Self()->m_setting.m_nOpenCloseMode; }
    std::unique_ptr<CZuGroupViewNotify> NewNotify(bool userOperation) override
    {
        return std::make_unique<typename View::CAfterNotify>(Self(), userOperation);
    }
    CItem* NewSubGroupItem() override { return Self()->NewSubGroup(); }
    void MakeSubGroupModule(CItem* row) override { new typename View::CIISubGroup(row, Self()); }
    void OpenCloseSubGroup(CZuGroupViewSubGroup* subGroup, bool open) override
    {
        Self()->OpenClose(static_cast<typename View::CIISubGroup*>(subGroup), open);
    }
    CItem* NewElementItem(CZuGroupViewSubGroup* /*subGroup*/) override { return Self()->NewElement(); }
    void MakeElementModule(CItem* item, CZuGroupViewSubGroup* subGroup) override
    {
        new typename View::CIIElement(item, static_cast<typename View::CIISubGroup*>(subGroup));
    }
    void OnElementsReordered(CZuGroupViewSubGroup* subGroup, int index, const CUIntArray& moved,
                             const CKRange<int>& range, const CUIntArray& order) override
    {
        using CID = typename View::CID;
        Self()->OnZuGroupViewElementOrderChanged(typename View::CSubGroupID(CID(subGroup)), index, moved, range, order);
    }

private:
    View* Self() { return static_cast<View*>(this); }
    const View* Self() const { return static_cast<const View*>(this); }
};
