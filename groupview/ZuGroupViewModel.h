// What every group view's model shares: the member modules whose selection
// lives in a list, the view's side of them (CZuGroupViewModel, the
// selection group's manager with the cursor, the anchor and the scopes'
// counters), the element list of a sub group and the scope that regulates a
// list's element animation.
//
// Members. A sub group is a row of the view's sub group list, an element a
// row of its sub group's element list; each carries a hook module on its
// item that is also a member of the view's selection group. Its selection
// is its row's in the list: a request goes to the list, and a change made
// straight on the list reaches the manager's notify scopes (before state),
// so that the host hears every change in its scope's callback. A module is
// made as TZuGroupViewModule<Module, CZuGroupViewSubGroup or
// CZuGroupViewElement>, so that it is found by its exact class on the item.
//
// The element list (CZuGroupViewElementList) makes its element items and
// their modules through the model, hands its reorders to the manager with
// the offset of its sub group's first element, forwards the inline-edit
// virtuals to the model with the element's module, and moves an inline edit
// past its ends into the nearest sub group with elements.
//
// Handles of the views (ZuGroupViewHandles.h) are built on these.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "groupview/ZuGroupViewCore.h"
#include "groupview/ZuItemVideoListView.h"
#include "platform/wigo/ItemModule.h"

class CZuGroupViewModel;
class CZuGroupViewSubGroup;
class CZuGroupViewElement;
class CZuGroupViewElementList;

// The first hook module of the item that is a T, or null.
template <class T>
T* ZuGroupViewModuleOf(const CItem* item)
{
    if (!item)
        return nullptr;
    for (int i = 0; i < item->GetHookModuleCount(); ++i)
        if (T* module = dynamic_cast<T*>(item->GetHookModuleAt(i)))
            return module;
    return nullptr;
}

// A member whose selection is its item's row in a list.
class CZuGroupViewListMember : public CZuGroupViewMember {
public:
    // The item the member's module hangs on.
    virtual CItem* GetMemberItem() const = 0;
    // The list that holds the member's selection; null while there is none.
    virtual CItemListViewBase* GetSelectionList() const = 0;
    // The member's row in that list; -1 without one.
    int GetListIndex() const;
    bool IsSelected() const override;

protected:
    // Whether a request to select may be applied. A refused request clears
    // the row and answers false.
    virtual bool MaySelect() const { return true; }
    bool OnSelectChangeRequest(bool select) override;
    // Called by the module when its row's selection changed: a change made
    // straight on the list is told to the manager's scopes.
    void ReportListChange();

private:
    bool m_requesting = false;
};

// A sub group: a row of the view's sub group list.
class CZuGroupViewSubGroup : public CZuGroupViewListMember {
public:
    explicit CZuGroupViewSubGroup(CZuGroupViewModel* model) : m_model(model) {}

    CZuGroupViewModel* GetModel() const { return m_model; }
    // The element list; null until it has been made.
    virtual CZuGroupViewElementList* GetElementList() const = 0;
    // The element list, made on first need; null when it cannot be made.
    virtual CZuGroupViewElementList* GetElementListView() = 0;
    int GetElementCount() const;
    // The module of an element of the list; null out of range.
    CZuGroupViewElement* GetElementAt(int index) const;
    // The row; -1 outside the list.
    int GetRow() const { return GetListIndex(); }
    // Open in the view's sense (CZuGroupViewModel::IsSubGroupOpen).
    bool IsOpen() const;
    CItemListViewBase* GetSelectionList() const override;

    CKRange<int> m_range;  // top and bottom of the row in the list's map
    bool m_opened = false;

protected:
    bool MaySelect() const override;

private:
    CZuGroupViewModel* m_model;
};

// An element: a row of its sub group's element list.
class CZuGroupViewElement : public CZuGroupViewListMember {
public:
    explicit CZuGroupViewElement(CZuGroupViewSubGroup* subGroup) : m_subGroup(subGroup) {}

    CZuGroupViewSubGroup* GetOwner() const { return m_subGroup; }
    CZuGroupViewModel* GetModel() const { return m_subGroup->GetModel(); }
    // The row in the element list; -1 outside it.
    int GetLocalIndex() const { return GetListIndex(); }
    CItemListViewBase* GetSelectionList() const override;

private:
    CZuGroupViewSubGroup* m_subGroup;
};

// The hook module of a member: `Module` is the view's own class, `Member`
// CZuGroupViewSubGroup or CZuGroupViewElement (or a class derived from
// them); the arguments after the item go to `Member`.
template <class Module, class Member>
class TZuGroupViewModule : public CModuleStatics<Module, CItemHookModule>, public Member {
    using Statics = CModuleStatics<Module, CItemHookModule>;

public:
    template <class... Args>
    explicit TZuGroupViewModule(CItem* item, Args&&... args) : Statics(item), Member(std::forward<Args>(args)...)
    {}
    CItem* GetMemberItem() const override { return this->GetItem(); }
    bool IsSelected() const override { return Member::IsSelected(); }
    void OnGroupElementSelectChanged(bool user) override
    {
        this->ReportListChange();
        Statics::OnGroupElementSelectChanged(user);
    }
};

// The view's side of its members: the selection group's manager, the
// cursor and the anchor, the notify and refresh counters, the sync guard,
// and the operations on members that every view shares.
class CZuGroupViewModel : public CKGroup::CManager {
public:
    ~CZuGroupViewModel() override = default;

    // ---- What each view gives ----
    // The list whose rows are the sub groups; null before it is made.
    virtual CItemListViewBase* GetSubGroupListView() const = 0;
    // Whether the select mode lets sub groups be selected.
    virtual bool MaySelectSubGroups() const = 0;
    // Open in the view's sense; the default is the opened flag.
    virtual bool IsSubGroupOpen(const CZuGroupViewSubGroup* subGroup) const { return subGroup->m_opened; }
    // Opens a sub group as the user's edit moves into it.
    virtual void OpenSubGroup(CZuGroupViewSubGroup* subGroup) = 0;
    // The item of a new element row, and its module on it.
    virtual CItem* NewElementItem(CZuGroupViewSubGroup* subGroup) = 0;
    virtual void MakeElementModule(CItem* item, CZuGroupViewSubGroup* subGroup) = 0;
    // After the manager followed an element list's reorder.
    virtual void OnElementsReordered(CZuGroupViewSubGroup* subGroup, int index, const CUIntArray& moved,
                                     const CKRange<int>& range, const CUIntArray& order);
    // The element lists' inline-edit virtuals; the defaults are the list's own.
    virtual bool IsElementInlineEdittable(CZuGroupViewElementList* list, int element, const CString& column) const;
    virtual bool OnElementInlineEditConfirm(CZuGroupViewElementList* list, int element, const CString& column,
                                            CZuItemListView::CInlineEditInfo& info);
    virtual void OnElementTextChanged(CZuGroupViewElementList* list, int element, const CString& column,
                                      const CString& text);
    virtual void OnElementEditBoxShown(CZuGroupViewElementList* list, bool show, HWND edit);
    virtual void OnElementEditBoxCandidates(CZuGroupViewElementList* list, int element, const CString& column,
                                            CStringArray& candidates);
    // Clears what refers to a member that goes; the default clears the
    // cursor and the anchor.
    virtual void ForgetMember(const CKGroup::CElement* member);

    // ---- Shared operations ----
    int GetSubGroupCount() const;
    CZuGroupViewSubGroup* GetSubGroupAt(int row) const;
    // Elements of all earlier sub groups (closed ones too; never-made lists
    // count 0) plus the local index; -1 without an element.
    int GetSerialIndex(const CZuGroupViewElement* element) const;
    // The element at a serial index; null out of range.
    CZuGroupViewElement* GetElementBySerialIndex(int index) const;
    // Adds n elements at the end of a sub group's list (made first when
    // missing), registered after its last member; their modules in order.
    void AddElements(CZuGroupViewSubGroup* subGroup, int n, std::vector<CZuGroupViewElement*>& added);
    // Ends an edit of its list, clears what refers to it, deletes its row.
    void DeleteElement(CZuGroupViewElement* element);
    // Ends the inline edit of every element list.
    void EndElementEdits();
    // Not shown, or only partly (flags per direction); an element of a
    // sub group that is not open is out of view, the flags untouched.
    bool IsOutView(const CZuGroupViewElement* element, bool& horizontal, bool& vertical) const;
    // The element's rectangle in the sub group list's map.
    CRect GetElementMapRect(const CZuGroupViewElement* element) const;
    // Scrolls the sub group list at once so that the element shows.
    void MoveViewElement(const CZuGroupViewElement* element, int placement, int offset) const;
    // The members from one to the other in manager order.
    static bool GetBetween(const CKGroup::CElement* from, const CKGroup::CElement* to,
                           CArray<CKGroup::CElement*>& members);

    CKGroup::CElement* GetCursorMember() const { return m_cursor; }
    CKGroup::CElement* GetAnchorMember() const { return m_anchor; }
    int& GetNotifyDepth() { return m_notifyDepth; }
    CZuGroupViewRefreshNesting& GetRefreshNesting() { return m_refresh; }
    const CZuGroupViewRefreshNesting& GetRefreshNesting() const { return m_refresh; }
    CZuGroupViewSync& GetSync() { return m_sync; }

protected:
    CKGroup::CElement* m_cursor = nullptr;
    CKGroup::CElement* m_anchor = nullptr;

private:
    int m_notifyDepth = 0;
    CZuGroupViewRefreshNesting m_refresh;
    CZuGroupViewSync m_sync;
};

// The list of one sub group's elements.
class CZuGroupViewElementList : public CZuItemVideoListView {
public:
    explicit CZuGroupViewElementList(CZuGroupViewSubGroup* subGroup) : m_subGroup(subGroup) {}

    CZuGroupViewSubGroup* GetOwner() const { return m_subGroup; }
    CZuGroupViewModel* GetModel() const { return m_subGroup->GetModel(); }
    CZuGroupViewElement* GetElementModule(int index) const;

    void OnListViewElementsCreated(CItemPtrArray& elements) override;
    // The manager's order follows the list's (the list's index clamped to
    // its rows, then shifted by the sub group's first element), then the
    // model hears of it.
    void OnGroupManagerElementOrderChanged(int index, CUIntArray& moved, CKRange<int> range,
                                           CUIntArray& order) override;
    // Tab, Shift+Tab, and Up and Down in an "Edit" control, past either
    // end of the list continue in the nearest sub group with elements,
    // opening it; inside the list the list moves the edit itself.
    void OnListViewEditBoxKeyDown(int element, const CString& column, UINT key, bool& proceed) override;
    // Keeps the Shift of an edit key's own moment (the key comes as a
    // posted message, when Shift may be up already) for the hook above.
    void OnNotifyMessage(const CItemsMsg& msg) override;

    bool IsInlineEdittable(int element, const CString& column) const override;
    bool OnZuItemListView_InlineEditConfirm(int element, const CString& column, CInlineEditInfo& info) override;
    void OnZuListViewElementTextChanged(int element, const CString& column, const CString& text) override;
    void OnZuItemListView_InlineEditShowEditBox(bool show, HWND edit) override;
    void OnZuItemListView_EditBoxGetStringCandidate(int element, const CString& column,
                                                    CStringArray& candidates) override;

    // The list's own answers, for the model's defaults.
    bool ListIsInlineEdittable(int element, const CString& column) const;
    bool ListInlineEditConfirm(int element, const CString& column, CInlineEditInfo& info);
    void ListTextChanged(int element, const CString& column, const CString& text);
    void ListShowEditBox(bool show, HWND edit);
    void ListCandidates(int element, const CString& column, CStringArray& candidates);

protected:
    CItem* NewElement() override;
    CZuItemListView* NewTrialList() override { return nullptr; }

private:
    CZuGroupViewSubGroup* m_subGroup;
    bool m_editKeyShift = false;
};

// Inside it a list places its rows at once (regulate) or with its element
// animation on; at its end the list's own animation setting comes back,
// whatever it was.
class CZuGroupViewRegulateAnime {
public:
    CZuGroupViewRegulateAnime(CItemListViewBase* list, bool regulate);
    ~CZuGroupViewRegulateAnime();
    CZuGroupViewRegulateAnime(const CZuGroupViewRegulateAnime&) = delete;
    CZuGroupViewRegulateAnime& operator=(const CZuGroupViewRegulateAnime&) = delete;

private:
    CItemRef m_list;
    std::unique_ptr<CItemListViewBase::CRegulateElementAnime> m_scope;
    bool m_enable = false, m_children = false;
};
