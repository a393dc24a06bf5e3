/*
 * Turns the rows of a group view's lists into selectable members and keeps the selection group's
 * order in step with those lists. A row is found through its item each time it is needed, so no
 * member stores an index that a reorder could make stale. The shared arithmetic rests on one
 * layout: in the manager's order a sub group stands directly before its own elements, so an
 * element's position is the sub group's position plus 1 plus its row. Inline-edit calls go from
 * the element list to the model, whose defaults come back through the List... methods to the
 * list's base class. Steps that can run handlers, such as ending an edit, are followed by fresh
 * checks that the objects still exist.
 */
#include "groupview/ZuGroupViewModel.h"

#include <algorithm>

#include "platform/winapi/Input.h"
#include "platform/winapi/Window.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/ItemScrollView.h"
#include "stage/ZuGlobals.h"

namespace {

// The one test of an edit box's window: its class is "Edit".
bool IsEditControl(HWND control)
{
    // A class name longer than 15 characters is cut to fit the buffer, and the cut name still
    // differs from "Edit". GetClassNameW gives 0 on failure, which counts as not an edit control.
    WCHAR name[16] = {};
    return control && GetClassNameW(control, name, 16) > 0 && CString(name) == u"Edit";
}

// The map item of a list's scroll view, or null.
CItem* MapOf(const CItemListViewBase* list)
{
    const CItemScrollView* scroll = list ? list->GetItemScrollView() : nullptr;
    return scroll ? scroll->GetMapCItem() : nullptr;
}

}  // namespace

// ---- CZuGroupViewListMember ----

int CZuGroupViewListMember::GetListIndex() const
{
    const CItemListViewBase* list = GetSelectionList();
    return list ? list->GetElementIndex(GetMemberItem()) : -1;
}

// The row's state in the list is the only record of the selection. A member without a list or a
// row reads as not selected, since GetListIndex gives -1 for both.
bool CZuGroupViewListMember::IsSelected() const
{
    const int index = GetListIndex();
    return index >= 0 && GetSelectionList()->IsElementSelected(index);
}

// Without a row nothing can be applied, so the answer is false. Otherwise the list is written even
// when the request is refused: select true with MaySelect false sets the row to false and returns
// false. A request to clear is granted without asking MaySelect.
bool CZuGroupViewListMember::OnSelectChangeRequest(bool select)
{
    const int index = GetListIndex();
    if (index < 0)
        return false;
    const bool granted = !select || MaySelect();
    // The flag marks the change as the manager's own request, so that ReportListChange, when the
    // row's hook calls it during SetElementSelect, does not tell the manager about it a second
    // time.
    m_requesting = true;
    GetSelectionList()->SetElementSelect(index, select && granted);
    m_requesting = false;
    return granted;
}

void CZuGroupViewListMember::ReportListChange()
{
    // The row already has its new state here, so the state before the change is the opposite: a
    // row that now reads selected is reported with false.
    if (!m_requesting && GetManager())
        GetManager()->NotifySelectChanged(this, !IsSelected());
}

// ---- CZuGroupViewSubGroup ----

int CZuGroupViewSubGroup::GetElementCount() const
{
    // Reads the list through GetElementList, which does not make one, so counting leaves a sub
    // group without a list as it is and gives 0.
    const CZuGroupViewElementList* list = GetElementList();
    return list ? list->GetElementCount() : 0;
}

CZuGroupViewElement* CZuGroupViewSubGroup::GetElementAt(int index) const
{
    const CZuGroupViewElementList* list = GetElementList();
    return list ? list->GetElementModule(index) : nullptr;
}

bool CZuGroupViewSubGroup::IsOpen() const
{
    return m_model->IsSubGroupOpen(this);
}

CItemListViewBase* CZuGroupViewSubGroup::GetSelectionList() const
{
    return m_model->GetSubGroupListView();
}

bool CZuGroupViewSubGroup::MaySelect() const
{
    return m_model->MaySelectSubGroups();
}

// ---- CZuGroupViewElement ----

CItemListViewBase* CZuGroupViewElement::GetSelectionList() const
{
    // Null until the sub group's list is made; GetListIndex then gives -1 and the element acts as
    // unselected.
    return m_subGroup->GetElementList();
}

// ---- CZuGroupViewModel ----

void CZuGroupViewModel::OnElementsReordered(CZuGroupViewSubGroup* subGroup, int index, const CUIntArray& moved,
                                            const CKRange<int>& range, const CUIntArray& order)
{
    (void)subGroup, (void)index, (void)moved, (void)range, (void)order;
}

bool CZuGroupViewModel::IsElementInlineEdittable(CZuGroupViewElementList* list, int element,
                                                 const CString& column) const
{
    return list->ListIsInlineEdittable(element, column);
}

bool CZuGroupViewModel::OnElementInlineEditConfirm(CZuGroupViewElementList* list, int element, const CString& column,
                                                   CZuItemListView::CInlineEditInfo& info)
{
    return list->ListInlineEditConfirm(element, column, info);
}

void CZuGroupViewModel::OnElementTextChanged(CZuGroupViewElementList* list, int element, const CString& column,
                                             const CString& text)
{
    list->ListTextChanged(element, column, text);
}

void CZuGroupViewModel::OnElementEditBoxShown(CZuGroupViewElementList* list, bool show, HWND edit)
{
    list->ListShowEditBox(show, edit);
}

void CZuGroupViewModel::OnElementEditBoxCandidates(CZuGroupViewElementList* list, int element, const CString& column,
                                                   CStringArray& candidates)
{
    list->ListCandidates(element, column, candidates);
}

// Compares addresses only and does not touch the member itself. DeleteElement calls it before the
// row goes, so that neither pointer is left on a deleted element.
void CZuGroupViewModel::ForgetMember(const CKGroup::CElement* member)
{
    if (m_cursor == member)
        m_cursor = nullptr;
    if (m_anchor == member)
        m_anchor = nullptr;
}

int CZuGroupViewModel::GetSubGroupCount() const
{
    const CItemListViewBase* list = GetSubGroupListView();
    return list ? list->GetElementCount() : 0;
}

CZuGroupViewSubGroup* CZuGroupViewModel::GetSubGroupAt(int row) const
{
    const CItemListViewBase* list = GetSubGroupListView();
    if (!list || row < 0 || row >= list->GetElementCount())
        return nullptr;
    // Still null for a row in range when its item does not exist or carries no sub group module,
    // so callers test the result for each row.
    return ZuGroupViewModuleOf<CZuGroupViewSubGroup>(list->GetElementIfExists(row));
}

// With sub groups of 3, 0 and 4 elements, the element at local index 2 of the third gives 3 + 0 +
// 2 = 5. GetElementBySerialIndex is the reverse and must count the same way.
int CZuGroupViewModel::GetSerialIndex(const CZuGroupViewElement* element) const
{
    if (!element)
        return -1;
    int serial = 0;
    for (int row = 0, end = element->GetOwner()->GetRow(); row < end; ++row)
        if (const CZuGroupViewSubGroup* sub = GetSubGroupAt(row))
            serial += sub->GetElementCount();
    return serial + element->GetLocalIndex();
}

CZuGroupViewElement* CZuGroupViewModel::GetElementBySerialIndex(int index) const
{
    if (index < 0)
        return nullptr;
    for (int row = 0; row < GetSubGroupCount(); ++row) {
        const CZuGroupViewSubGroup* sub = GetSubGroupAt(row);
        const int count = sub ? sub->GetElementCount() : 0;
        // The index is taken off by whole sub groups and stays at least 0. With 3, 0 and 4
        // elements, index 5 becomes 2, stays 2, and is then below 4, giving element 2 of the
        // third. A null sub group counts 0, so this test also keeps it from being used.
        if (index < count)
            return sub->GetElementAt(index);
        index -= count;
    }
    return nullptr;
}

void CZuGroupViewModel::AddElements(CZuGroupViewSubGroup* subGroup, int n, std::vector<CZuGroupViewElement*>& added)
{
    // Cleared before the checks, so a refused call leaves the caller with an empty result and not
    // with elements of an earlier call.
    added.clear();
    if (n <= 0 || !subGroup || subGroup->GetModel() != this)
        return;
    CZuGroupViewElementList* list = subGroup->GetElementListView();
    if (!list || !list->IsCreated())
        return;
    // Taken before CreateElements, because the list's count grows with the new rows. A sub group
    // at position 5 with 3 elements has them at 6 to 8, so the new ones are registered from 5 + 1
    // + 3 = 9.
    const int position = subGroup->GetPosition() + 1 + list->GetElementCount();
    CItemPtrArray items;
    list->CreateElements(n, &items);
    CArray<CKGroup::CElement*> members;
    // Both arrays are filled from the same items in the same order; an item without an element
    // module is left out of both.
    for (int i = 0; i < items.GetSize(); ++i)
        if (CZuGroupViewElement* element = ZuGroupViewModuleOf<CZuGroupViewElement>(items[i])) {
            added.push_back(element);
            members.Add(element);
        }
    RegistElement(members, position);
}

void CZuGroupViewModel::DeleteElement(CZuGroupViewElement* element)
{
    if (!element)
        return;
    CZuGroupViewElementList* list = element->GetOwner()->GetElementList();
    const int index = element->GetLocalIndex();
    ForgetMember(element);
    // The edit box is a child of an element: the edit ends before any
    // element goes.
    list->EndTextEditMode(false);
    list->DeleteElement(index);
}

// Asks for GetElementList and not GetElementListView, so ending edits does not make lists for sub
// groups that have none.
void CZuGroupViewModel::EndElementEdits()
{
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CZuGroupViewSubGroup* sub = GetSubGroupAt(row); sub && sub->GetElementList())
            sub->GetElementList()->EndTextEditMode(false);
}

// The map's position is subtracted to get from the item's coordinates to the map's: a left edge of
// 130 with the map at -70 gives 200. Without a map the rectangle stays unshifted. The element is
// used without a null test, so callers check it first.
CRect CZuGroupViewModel::GetElementMapRect(const CZuGroupViewElement* element) const
{
    CRect rect = element->GetMemberItem()->GetRectResultBaseScale();
    if (const CItem* map = MapOf(GetSubGroupListView()))
        rect.OffsetRect(-map->GetPositionBaseScale());
    return rect;
}

bool CZuGroupViewModel::IsOutView(const CZuGroupViewElement* element, bool& horizontal, bool& vertical) const
{
    if (!element || !GetSubGroupListView())
        return false;
    if (!IsSubGroupOpen(element->GetOwner()))
        return true;
    const CRect rect = GetElementMapRect(element);
    CRect overlap;
    if (!overlap.IntersectRect(rect, GetSubGroupListView()->GetViewofMap())) {
        horizontal = vertical = true;
        return false;
    }
    horizontal = overlap.left != rect.left || overlap.right != rect.right;
    vertical = overlap.top != rect.top || overlap.bottom != rect.bottom;
    return true;
}

void CZuGroupViewModel::MoveViewElement(const CZuGroupViewElement* element, int placement, int offset) const
{
    if (element && GetSubGroupListView())
        GetSubGroupListView()->MoveViewForRect(GetElementMapRect(element), placement, offset);
}

bool CZuGroupViewModel::GetBetween(const CKGroup::CElement* from, const CKGroup::CElement* to,
                                   CArray<CKGroup::CElement*>& members)
{
    // The casts only fit the library's parameter types.
    return CKGroup::GetBetweenElement(const_cast<CKGroup::CElement*>(from), const_cast<CKGroup::CElement*>(to),
                                      members);
}

// ---- CZuGroupViewElementList ----

CZuGroupViewElement* CZuGroupViewElementList::GetElementModule(int index) const
{
    // The range is tested first, so a caller may pass -1 or a row past the end and get null.
    if (index < 0 || index >= GetElementCount())
        return nullptr;
    return ZuGroupViewModuleOf<CZuGroupViewElement>(GetElementIfExists(index));
}

CItem* CZuGroupViewElementList::NewElement()
{
    return GetModel()->NewElementItem(m_subGroup);
}

// The base class sees the new items first. An item that already has an element module is passed
// over: a second module would enter a second member for the same row, while lookups by
// ZuGroupViewModuleOf would go on finding the first.
void CZuGroupViewElementList::OnListViewElementsCreated(CItemPtrArray& elements)
{
    CZuItemVideoListView::OnListViewElementsCreated(elements);
    for (int i = 0; i < elements.GetSize(); ++i)
        if (CItem* item = elements[i]; item && !ZuGroupViewModuleOf<CZuGroupViewElement>(item))
            GetModel()->MakeElementModule(item, m_subGroup);
}

void CZuGroupViewElementList::OnGroupManagerElementOrderChanged(int index, CUIntArray& moved, CKRange<int> range,
                                                                CUIntArray& order)
{
    CZuItemVideoListView::OnGroupManagerElementOrderChanged(index, moved, range, order);
    CZuGroupViewModel* model = GetModel();
    // A move to the list's start stays behind the sub group.
    const int offset = m_subGroup->GetPosition() + 1;
    CUIntArray shifted;
    // The list counts from its own row 0, the manager over all members. With the sub group at
    // position 4 the offset is 5, so moved rows 2 and 3 become 7 and 8.
    for (int i = 0; i < moved.GetSize(); ++i)
        shifted.Add(moved[i] + static_cast<UINT>(offset));
    // The clamp keeps the target within this sub group's stretch: with offset 5 and 3 rows, an
    // index of -1 gives 5 and an index of 9 gives 8. OnElementsReordered then gets the list's own,
    // unshifted numbers.
    model->ReplaceOrder(std::clamp(index, 0, GetElementCount()) + offset, shifted);
    model->OnElementsReordered(m_subGroup, index, moved, range, order);
}

// Works out a step of -1 or 1, looks for a target outside this list, and only then takes the key
// over by setting proceed to false. When no sub group that way has elements, proceed keeps the
// value it came with.
void CZuGroupViewElementList::OnListViewEditBoxKeyDown(int element, const CString& column, UINT key, bool& proceed)
{
    int step = 0;
    if (key == VK_TAB) {
        step = m_editKeyShift ? -1 : 1;
    } else if (key == VK_UP || key == VK_DOWN) {
        int edited = -1;
        CString editedColumn;
        CIIEditBox* box = nullptr;
        if (IsTextEditMode(edited, editedColumn, &box) && box && IsEditControl(box->GetControl()))
            step = key == VK_UP ? -1 : 1;
    }
    // Added in a wider type so that the step cannot overflow an int. In a list of 5, Tab on
    // element 4 gives 5 and leaves the list, while Shift+Tab on it gives 3 and stays inside.
    const long long target = static_cast<long long>(element) + step;
    if (step == 0 || (target >= 0 && target < GetElementCount()))
        return;  // the list moves the edit inside itself
    CZuGroupViewModel* model = GetModel();
    CZuGroupViewSubGroup* next = nullptr;
    // Walks in the step's direction and passes over sub groups that are empty or have no list, so
    // next has an element list with at least one row.
    for (int row = m_subGroup->GetRow() + step; row >= 0 && row < model->GetSubGroupCount() && !next; row += step)
        if (CZuGroupViewSubGroup* sub = model->GetSubGroupAt(row); sub && sub->GetElementCount() > 0)
            next = sub;
    if (!next)
        return;
    proceed = false;
    CZuGroupViewElementList* list = next->GetElementList();
    // Moving forward enters at the first row, moving back at the last, so the edit goes on in
    // reading order.
    const int index = step > 0 ? 0 : list->GetElementCount() - 1;
    // Ending the edit and opening the sub group can run handlers that delete things. The reference
    // and the handle can tell that their object is gone, which the plain pointers list and next
    // cannot, so both are asked again after each of these steps.
    const CItemRef alive(list);
    const CZuGroupViewID nextID(next);
    EndTextEditMode(true);
    if (!alive.IsAlive() || nextID.IsEmpty())
        return;
    model->MoveViewElement(next->GetElementAt(index), 0, 0);
    model->OpenSubGroup(next);
    if (alive.IsAlive() && !nextID.IsEmpty())
        list->DoTextEditMode(index, column);
}

void CZuGroupViewElementList::OnNotifyMessage(const CItemsMsg& msg)
{
    // Stored before the base class handles the message, so that a key hook reached from there
    // reads the Shift of this key and not of the one before.
    if (msg.m_nMsgID == ZuGlobals::MSGID_LISTVIEWEDITKEY())
        m_editKeyShift = msg.m_nParam3 != 0;
    CZuItemVideoListView::OnNotifyMessage(msg);
}

bool CZuGroupViewElementList::IsInlineEdittable(int element, const CString& column) const
{
    // The model's hook takes a list that is not const, as the other edit hooks do, hence the cast.
    return GetModel()->IsElementInlineEdittable(const_cast<CZuGroupViewElementList*>(this), element, column);
}

bool CZuGroupViewElementList::OnZuItemListView_InlineEditConfirm(int element, const CString& column,
                                                                 CInlineEditInfo& info)
{
    return GetModel()->OnElementInlineEditConfirm(this, element, column, info);
}

void CZuGroupViewElementList::OnZuListViewElementTextChanged(int element, const CString& column, const CString& text)
{
    GetModel()->OnElementTextChanged(this, element, column, text);
}

void CZuGroupViewElementList::OnZuItemListView_InlineEditShowEditBox(bool show, HWND edit)
{
    GetModel()->OnElementEditBoxShown(this, show, edit);
}

void CZuGroupViewElementList::OnZuItemListView_EditBoxGetStringCandidate(int element, const CString& column,
                                                                         CStringArray& candidates)
{
    GetModel()->OnElementEditBoxCandidates(this, element, column, candidates);
}

// This and the four methods below name the base class in the call. An unqualified call would be
// virtual, reach the override above, go to the model and come back here without end.
bool CZuGroupViewElementList::ListIsInlineEdittable(int element, const CString& column) const
{
    return CZuItemVideoListView::IsInlineEdittable(element, column);
}

bool CZuGroupViewElementList::ListInlineEditConfirm(int element, const CString& column, CInlineEditInfo& info)
{
    return CZuItemVideoListView::OnZuItemListView_InlineEditConfirm(element, column, info);
}

void CZuGroupViewElementList::ListTextChanged(int element, const CString& column, const CString& text)
{
    CZuItemVideoListView::OnZuListViewElementTextChanged(element, column, text);
}

void CZuGroupViewElementList::ListShowEditBox(bool show, HWND edit)
{
    CZuItemVideoListView::OnZuItemListView_InlineEditShowEditBox(show, edit);
}

void CZuGroupViewElementList::ListCandidates(int element, const CString& column, CStringArray& candidates)
{
    CZuItemVideoListView::OnZuItemListView_EditBoxGetStringCandidate(element, column, candidates);
}

// ---- CZuGroupViewRegulateAnime ----

CZuGroupViewRegulateAnime::CZuGroupViewRegulateAnime(CItemListViewBase* list, bool regulate) : m_list(list)
{
    if (!list)
        return;
    // Both parts of the setting are saved before either branch changes the list. With a null list
    // nothing is saved or changed.
    m_enable = list->GetAnimationEnableOwn(&m_children);
    if (regulate)
        m_scope = std::make_unique<CItemListViewBase::CRegulateElementAnime>(list);
    else
        list->SetAnimationEnable(true, false);
}

CZuGroupViewRegulateAnime::~CZuGroupViewRegulateAnime()
{
    // The list may have been destroyed inside the scope, so it is fetched again through the
    // reference. The saved setting goes back while the regulating scope, if there is one, still
    // exists; that scope ends last.
    if (CItem* list = m_list.Get())
        list->SetAnimationEnable(m_enable, m_children);
    m_scope.reset();
}
