// CZuItemGroupViewC: selecting everything and a range, the keys of Report
// and ReportFocused with their page count, the band, inline editing and
// scrolling into view. The mouse skeleton, the walk and the Icon key table
// are the two-level base's; every handler runs in one CAfterNotify(view,
// true), so the host hears of a user's action once.
#include <algorithm>

#include "groupview/ZuItemGroupViewC.h"
#include "platform/wigo/ItemScrollView.h"

namespace {

// An element of `sub`, or `sub` itself.
bool IsInside(const CKGroup::CElement* member, const CZuItemGroupViewC::CIISubGroup* sub)
{
    // A null member matches neither test and gives false, so a walk that ran out of members counts
    // as outside. ReportKeyTarget relies on this when it keeps a target within the focused sub
    // group.
    if (member == sub)
        return true;
    const auto* element = dynamic_cast<const CZuItemGroupViewC::CIIElement*>(member);
    return element && element->GetSubGroup() == sub;
}

// A sub group's last element, or the sub group without elements.
CKGroup::CElement* LastMemberOf(CZuItemGroupViewC::CIISubGroup* sub)
{
    // A sub group without elements asks for index -1 here. A null answer falls back to the sub
    // group itself, so the result can be used as a key target without another check.
    CKGroup::CElement* last = sub->GetElementAt(sub->GetElementCount() - 1);
    return last ? last : sub;
}

}  // namespace

// ---- Selecting ----

void CZuItemGroupViewC::SelectBetweenElement(CKGroup::CElement* from, CKGroup::CElement* to)
{
    // A range selects in select mode 1 alone, the same mode in which OnZuGroupSelectAll obeys a
    // request to select. `to` must be given, while `from` goes to GetBetween unchecked.
    if (m_setting.m_nSelectMode != 1 || !to)
        return;
    CArray<CKGroup::CElement*> members;
    GetBetween(to, from, members);
    for (int i = 0; i < members.GetSize(); ++i) {
        CKGroup::CElement* member = members[i];
        // Sub groups in the range are selected whether open or closed. An element is taken only
        // while its sub group is open, so a range across a closed sub group does not select
        // elements the user cannot see.
        if (dynamic_cast<CIISubGroup*>(member))
            member->SetSelect(true);
        else if (auto* element = dynamic_cast<CIIElement*>(member); element && IsSubGroupOpen(element->GetSubGroup()))
            member->SetSelect(true);
    }
}

// The select mode decides what the argument is worth: mode 0 clears even when asked to select,
// mode 1 does as told, and any other mode leaves the selection as it is. Sub groups are handled
// first, the elements after them.
void CZuItemGroupViewC::OnZuGroupSelectAll(bool select)
{
    if (!m_list)
        return;
    // SelectElementLists and SetSelectAllElement open a scope of their own inside this one, so
    // these scopes have to nest.
    const CAfterNotify notify(this, false);
    const int view = m_setting.m_nViewMode;
    switch (m_setting.m_nSelectMode) {
    case 0:
        m_list->SetSelectAll(false);
        // The range test depends on the numeric order of the VIEWMODE_ constants. A mode inserted
        // between these two would be cleared here as well.
        if (view >= VIEWMODE_REPORT && view <= VIEWMODE_REPORTFOCUSED)
            SelectElementLists(false);
        break;
    case 1:
        if (view == VIEWMODE_REPORT || view == VIEWMODE_ICON) {
            m_list->SetSelectAll(select);
        } else if (view == VIEWMODE_REPORTFOCUSED) {
            // Clearing reaches all sub groups, but selecting reaches the focused one alone,
            // because the focused view works within a single sub group. Without a focused sub
            // group nothing is selected.
            if (!select)
                m_list->SetSelectAll(false);
            else if (CIISubGroup* focused = Focused())
                focused->SetSelect(true);
        }
        SetSelectAllElement(select);
        break;
    default: break;
    }
}

void CZuItemGroupViewC::SetSelectAllElement(bool select)
{
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_REPORT: SelectElementLists(select); break;
    case VIEWMODE_ICON:
        // In the icon view a request to select ends at the sub groups, which the caller has
        // already handled. Clearing still goes down to the elements.
        if (!select)
            SelectElementLists(false);
        break;
    case VIEWMODE_REPORTFOCUSED:
        if (!select) {
            // The focused sub group must be open and already have its element list. If either is
            // lacking, the request does nothing for the elements.
            SelectElementLists(false);
        } else if (CIISubGroup* focused = Focused(); focused && IsSubGroupOpen(focused) && focused->GetElementList()) {
            const CAfterNotify notify(this, false);
            focused->GetElementList()->SetSelectAll(true);
        }
        break;
    default: break;
    }
}

void CZuItemGroupViewC::SelectElementLists(bool select)
{
    const CAfterNotify notify(this, false);
    if (!select) {
        // Clearing costs in what is selected, not in the view's size.
        Deselect(false, true, nullptr);
        return;
    }
    // Selecting has to visit every row, unlike clearing. A sub group that is closed or has no
    // element list yet is passed over, in line with the range selection in SelectBetweenElement.
    for (int row = GetSubGroupCount() - 1; row >= 0; --row)
        if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetElementList() && IsSubGroupOpen(sub))
            sub->GetElementList()->SetSelectAll(true);
}

// ---- Mouse ----

void CZuItemGroupViewC::CIIElement::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    // The members keep no selection logic: each handler passes itself and the modifier flags to
    // the view, which can then weigh the press against the selection and the cursor of all sub
    // groups. The point is dropped.
    m_subGroup->GetView()->PressElement(this, flags);
}

void CZuItemGroupViewC::CIIElement::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    // The right button takes the same path as the left one, so PressElement cannot tell from its
    // arguments which button was used.
    m_subGroup->GetView()->PressElement(this, flags);
}

void CZuItemGroupViewC::CIIElement::OnClick(UINT flags, CPoint point)
{
    (void)point;
    // A click is reported apart from the press, so what must wait for the button to come up
    // belongs in ClickElement and not in PressElement.
    m_subGroup->GetView()->ClickElement(this, flags);
}

void CZuItemGroupViewC::CIISubGroup::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_view->PressSubGroup(this, flags);
}

void CZuItemGroupViewC::CIISubGroup::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_view->PressSubGroup(this, flags);
}

void CZuItemGroupViewC::CIISubGroup::OnClick(UINT flags, CPoint point)
{
    (void)point;
    m_view->ClickSubGroup(this, flags);
}

void CZuItemGroupViewC::CIISubGroupListViewMap::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    // The flags are not handed on, so a press on the map beside the rows carries no Shift or Ctrl
    // state to the view.
    m_view->PressEmptySpace();
}

// ---- Keys ----

int CZuItemGroupViewC::GetPageStep() const
{
    // The icon view counts in item heights with their margin, the other views in units of 10. A
    // client height of 600 gives 60 steps in a report, and 8 in an icon view with items 75 high.
    const int unit = m_setting.m_nViewMode == VIEWMODE_ICON
                         ? m_list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_ICONVIEW).cy
                         : 10;
    // A height of zero or less would break the division below, so it counts as a step of one.
    if (unit <= 0)
        return 1;
    const CItemScrollView* scroll = m_list->GetItemScrollView();
    const int height = scroll ? scroll->GetClientRect().Height() : m_list->GetClientRect().Height();
    // A client area lower than one item would give 0 and the key would not move at all, hence the
    // minimum of 1.
    return std::max(1, height / unit);
}

// Counts how many members a page key passes by walking from `start` until two neighbours enclose a
// goal 80 percent of the client height away. With a client height of 500, a start at 100 and
// members every 50, the goal going down is 500; it is met between the members at 500 and 550, and
// the count is then 9. ReportKeyTarget hands the count, signed by the direction, to GetNext.
int CZuItemGroupViewC::GetPageCount(CKGroup::CElement* start, int direction) const
{
    const CItemScrollView* scroll = m_list->GetItemScrollView();
    const CItem* map = scroll ? scroll->GetMapCItem() : nullptr;
    // Positions are taken relative to the scroll view's map, so the present scroll offset drops
    // out of them.
    const int reference = map ? map->GetPositionBaseScale().y : 0;
    auto positionOf = [reference](CKGroup::CElement* member) {
        const auto* listMember = dynamic_cast<CZuGroupViewListMember*>(member);
        const CItem* item = listMember ? listMember->GetMemberItem() : nullptr;
        return item ? item->GetPositionBaseScale().y - reference : 0;
    };
    const int client = scroll ? scroll->GetClientRect().Height() : m_list->GetClientRect().Height();
    const int goal = positionOf(start) + static_cast<int>(direction * 0.8 * client);
    int count = 1;
    for (CKGroup::CElement* member = start;;) {
        CKGroup::CElement* next = GetNext(member, direction);
        // At either end of the view GetNext gives null or the same member. The count reached so
        // far is returned, which is at least 1.
        if (!next || next == member)
            break;
        const int a = positionOf(member), b = positionOf(next);
        // Taking the smaller and the larger position lets one test serve both directions. The
        // interval is half open, so a goal exactly on a member matches one pair only, and two
        // members at the same height never match.
        if (goal >= std::min(a, b) && goal < std::max(a, b))
            break;
        // Members without an item all report position 0 and may never enclose the goal, so the
        // limit also bounds the walk in that case.
        if (++count >= kPageCountLimit) {
            count = kPageCountLimit;
            break;
        }
        member = next;
    }
    return count;
}

bool CZuItemGroupViewC::KeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized)
{
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_ICON: return IconKeyTarget(key, target, recognized);
    case VIEWMODE_REPORT:
    case VIEWMODE_REPORTFOCUSED: return ReportKeyTarget(key, shift, target, recognized);
    default: return false;
    }
}

// The answer has three parts. False means there is nowhere to go, true with an untouched `target`
// means the key was used up without moving the cursor, and `recognized` is cleared for a key this
// view has no use for.
bool CZuItemGroupViewC::ReportKeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized)
{
    (void)shift;  // Shift changes no target here: a range may take both kinds
    const bool focusedMode = m_setting.m_nViewMode == VIEWMODE_REPORTFOCUSED;
    auto* element = dynamic_cast<CIIElement*>(m_cursor);
    // `own` is the sub group the cursor is in, whether the cursor stands on one of its elements or
    // on the sub group itself.
    CIISubGroup* own = element ? element->GetSubGroup() : dynamic_cast<CIISubGroup*>(m_cursor);
    if (!own)
        return true;
    CKGroup::CElement* from = m_cursor;
    auto page = [&](int direction) {
        target = GetNext(from, direction * GetPageCount(from, direction));
        // In the focused view a page may not leave the sub group. A target outside it, or none at
        // all, becomes the sub group going up and its last element going down.
        if (focusedMode && !IsInside(target, own))
            target = direction < 0 ? static_cast<CKGroup::CElement*>(own) : LastMemberOf(own);
        return true;
    };
    auto end = [&] {
        if (focusedMode) {
            // Without a focused sub group End has nothing to go to.
            CIISubGroup* focused = Focused();
            if (!focused)
                return false;
            target = LastMemberOf(focused);
            return true;
        }
        // With no sub groups the index is -1, and the missing module makes End answer false.
        CIISubGroup* last = GetSubGroupID(GetSubGroupCount() - 1).GetModule();
        if (!last)
            return false;
        // In a closed sub group the last element is hidden, so the last member the cursor can
        // stand on is the sub group itself.
        target = IsSubGroupOpen(last) ? LastMemberOf(last) : last;
        return true;
    };
    switch (key) {
    case VK_PRIOR: return page(-1);
    case VK_NEXT: return page(1);
    case VK_END: return end();
    default: break;
    }
    if (!element) {
        const int row = own->GetRow();
        switch (key) {
        case VK_HOME:
            // The cursor is already on the topmost member of the focused view, so Home has nowhere
            // to go.
            if (focusedMode)
                return false;
            target = GetSubGroupID(0).GetModule();
            return true;
        case VK_LEFT:
            // The focused view does not fold its sub group by key, yet Left still counts as
            // handled there.
            if (!focusedMode)
                OpenClose(own, false);
            return true;
        case VK_UP: {
            // Up enters the sub group above from below: if that one is open with 4 elements the
            // cursor lands on the fourth, if it is closed on its row. On row 0 there is none above
            // and the answer is false.
            CIISubGroup* before = focusedMode ? nullptr : GetSubGroupID(row - 1).GetModule();
            if (!before)
                return false;
            target = IsSubGroupOpen(before) ? LastMemberOf(before) : before;
            return true;
        }
        case VK_RIGHT:
            if (focusedMode)
                return true;
            // Right works in two stages. On a closed sub group it opens it and leaves the cursor,
            // and the next press moves to the first element.
            if (IsSubGroupOpen(own))
                target = own->GetElementAt(0);
            else
                OpenClose(own, true);
            return true;
        case VK_DOWN:
            // An open sub group without elements is treated like a closed one, and Down goes on to
            // the next row.
            if (IsSubGroupOpen(own) && own->GetElementAt(0)) {
                target = own->GetElementAt(0);
                return true;
            }
            if (focusedMode)
                return false;
            target = GetSubGroupID(row + 1).GetModule();
            return true;
        default: recognized = false; return true;
        }
    }
    // The position counts through the whole view and not within one sub group, so a step of one
    // may land in a neighbouring sub group.
    const int position = element->GetPosition();
    switch (key) {
    case VK_HOME: target = focusedMode ? own : GetSubGroupID(0).GetModule(); return true;
    case VK_LEFT:
        // From an element Left first goes up to its sub group; a second Left, now on the sub
        // group, closes it.
        if (!focusedMode)
            target = own;
        return true;
    case VK_UP: target = GetElement(position - 1); return true;
    case VK_RIGHT: return true;
    case VK_DOWN:
        target = GetElement(position + 1);
        // `target` is already overwritten when false is returned, so the result has to be looked
        // at before the target.
        if (focusedMode && !IsInside(target, own))
            return false;
        return true;
    default: recognized = false; return true;
    }
}

// ---- The band ----

void CZuItemGroupViewC::CSubGroupScrollView::OnScrollViewExtentSelectChanged()
{
    // Clearing the selection can run handlers that destroy this scroll view. The guard is asked
    // before m_view is read again.
    const CGuard alive(this);
    const CAfterNotify notify(m_view, true);
    // Each change of the band starts from an empty selection, so members the band has left again
    // do not stay selected.
    m_view->OnZuGroupSelectAll(false);
    if (!alive.IsAlive())
        return;
    if (m_view->m_setting.m_nViewMode == VIEWMODE_ICON) {
        // A band hook of the scroll view selects; the view only clears.
        CallHookModule_void(&CItemInterface::OnScrollViewExtentSelectChanged);
        return;
    }
    m_view->OnZuGroupBand();
}

void CZuItemGroupViewC::OnZuGroupBand()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    const CItemScrollView* scroll = list->GetItemScrollView();
    if (!scroll)
        return;
    std::vector<CIISubGroup*> visited;
    // The report tests all sub groups against the band, the focused view just its focused one. In
    // any other mode the list stays empty and nothing is selected.
    if (m_setting.m_nViewMode == VIEWMODE_REPORT) {
        for (int row = 0; row < GetSubGroupCount(); ++row)
            if (CIISubGroup* sub = GetSubGroupID(row).GetModule())
                visited.push_back(sub);
    } else if (m_setting.m_nViewMode == VIEWMODE_REPORTFOCUSED && Focused()) {
        visited.push_back(Focused());
    }
    const CRect band = scroll->GetExtentSelectRect();
    CRect elementBand = band;
    // Elements are caught right of the first column only. If that column ends at 120 and the band
    // runs from 30 to 90, the left edge becomes 120, the rectangle is empty and no element is hit.
    // Sub groups are still tested with the full band.
    if (CRect first; GetFirstColumnRect(first))
        elementBand.left = std::max(elementBand.left, first.right);
    const int title = list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_REPORTVIEW).cy;
    const CItem* map = scroll->GetMapCItem();
    for (CIISubGroup* sub : visited) {
        const CRect rowRect = list->GetElementRect(sub->GetRow());
        CRect meet;
        // A row the band does not touch is left at once, without going through its elements.
        if (!meet.IntersectRect(rowRect, band))
            continue;
        if (!IsSubGroupOpen(sub)) {
            sub->SetSelect(true);
            continue;
        }
        // An open sub group is selected by its title strip alone. With a row from 100 to 400 and a
        // title of 24, a band from 200 to 300 selects elements but not the sub group.
        if (meet.IntersectRect(CRect(rowRect.left, rowRect.top, rowRect.right, rowRect.top + title), band))
            sub->SetSelect(true);
        CZuGroupViewElementList* elements = sub->GetElementList();
        const CItemScrollView* own = elements ? elements->GetItemScrollView() : nullptr;
        const CItem* ownMap = own ? own->GetMapCItem() : nullptr;
        // Without both maps the band cannot be converted, so the elements are left out; the sub
        // group may have been selected already.
        if (!elements || !map || !ownMap)
            continue;
        // From the sub group list's map into the element list's.
        CRect inList = elementBand;
        // With the outer map at y -200 and the inner one at 150 the offset is -350, so a band edge
        // at 400 becomes 50 in the element list.
        inList.OffsetRect(map->GetPositionBaseScale() - ownMap->GetPositionBaseScale());
        for (int i = 0; i < elements->GetElementCount(); ++i)
            if (meet.IntersectRect(elements->GetElementRect(i), inList))
                if (CZuGroupViewElement* element = elements->GetElementModule(i))
                    element->SetSelect(true);
    }
}

// ---- The hit test ----

void CZuItemGroupViewC::GetIndicateID(CPoint point, CSubGroupID& subGroup, CElementID& element, int& insert) const
{
    // Both pointers start as null and the IDs are built from whatever IndicateMembers leaves in
    // them, so a miss needs no branch of its own.
    CZuGroupViewSubGroup* sub = nullptr;
    CZuGroupViewElement* hit = nullptr;
    IndicateMembers(point, sub, hit, insert);
    subGroup = CSubGroupID(CID(sub));
    element = CElementID(CID(hit));
}

// ---- Inline editing ----

bool CZuItemGroupViewC::OnZuGroupView_InlineEditConfirm(const CID& id, const CString& column,
                                                        CZuItemListView::CInlineEditInfo& info)
{
    (void)info;
    // The sub group list's columns decide for the elements too.
    if (!CElementID(id).IsEmpty())
        return static_cast<const CSubGroupListView*>(m_list.get())->IsColumnInlineEdittable(column);
    return true;
}

bool CZuItemGroupViewC::DoTextEditMode(const CID& id, const CString& column)
{
    // The ID may name an element or a sub group, and the element is tried first. An ID that is
    // neither gives false.
    if (const CElementID element(id); !element.IsEmpty()) {
        CIIElement* module = element.GetModule();
        // The element is scrolled into view before editing starts, so that the edit box opens over
        // a visible cell.
        MoveViewElement(module, 0, 0);
        CZuGroupViewElementList* list = module->GetSubGroup()->GetElementList();
        // The element list counts from its own first element, hence the local index and not the
        // position in the view.
        return list && list->DoTextEditMode(module->GetLocalIndex(), column);
    }
    if (const CSubGroupID sub(id); !sub.IsEmpty()) {
        MoveViewSubGroup(sub.GetModule(), 0, 0);
        return m_list && m_list->DoTextEditMode(sub.GetIndex(), column);
    }
    return false;
}

bool CZuItemGroupViewC::IsElementInlineEdittable(CZuGroupViewElementList* list, int element,
                                                 const CString& column) const
{
    (void)list, (void)element, (void)column;
    // Every column passes at this stage. The columns are checked when OnElementInlineEditConfirm
    // asks the view.
    return true;
}

bool CZuItemGroupViewC::OnElementInlineEditConfirm(CZuGroupViewElementList* list, int element, const CString& column,
                                                   CZuItemListView::CInlineEditInfo& info)
{
    // An index has meaning only within its own list, so it is turned into an ID. Elements and sub
    // groups then share one confirm handler.
    return OnZuGroupView_InlineEditConfirm(CID(list->GetElementModule(element)), column, info);
}

void CZuItemGroupViewC::OnElementTextChanged(CZuGroupViewElementList* list, int element, const CString& column,
                                             const CString& text)
{
    OnZuGroupViewTextChanged(CID(list->GetElementModule(element)), column, text);
}

void CZuItemGroupViewC::OnElementEditBoxShown(CZuGroupViewElementList* list, bool show, HWND edit)
{
    // Hiding the box ends the edit and needs no cell, so the list is not asked which one it was.
    if (!show) {
        OnZuGroupView_InlineEditFinished();
        return;
    }
    int element = -1;
    CString column;
    CIIEditBox* box = nullptr;
    // The result is not looked at: with no edit running, the element stays -1 unless the call
    // changes it.
    list->IsTextEditMode(element, column, &box);
    CZuGroupViewElement* module = list->GetElementModule(element);
    const CItemRef alive(this);
    OnZuGroupView_InlineEditShowEditBox(CID(module), column, edit);
    const CZuGroupViewID still(module);
    // The handler above may remove the view or the element, so both are checked before the element
    // is scrolled into view.
    if (alive.IsAlive() && !still.IsEmpty())
        MoveViewElement(module, 0, 0);
}

bool CZuItemGroupViewC::CSubGroupListView::IsInlineEdittable(int element, const CString& column) const
{
    // The qualified name calls the base version directly; an unqualified call would come back to
    // this override without end.
    return CZuGroupViewSubGroupList::IsInlineEdittable(element, column);
}

bool CZuItemGroupViewC::CSubGroupListView::OnZuItemListView_InlineEditConfirm(int element, const CString& column,
                                                                              CInlineEditInfo& info)
{
    // A row that has no sub group refuses the edit, since there is no ID to ask the view about.
    const CSubGroupID id = m_view->GetSubGroupID(element);
    return !id.IsEmpty() && m_view->OnZuGroupView_InlineEditConfirm(id, column, info);
}

void CZuItemGroupViewC::CSubGroupListView::OnZuListViewElementTextChanged(int element, const CString& column,
                                                                          const CString& text)
{
    m_view->OnZuGroupViewTextChanged(m_view->GetSubGroupID(element), column, text);
}

void CZuItemGroupViewC::CSubGroupListView::OnZuItemListView_InlineEditShowEditBox(bool show, HWND edit)
{
    if (!show) {
        m_view->OnZuGroupView_InlineEditFinished();
        return;
    }
    int element = 0;
    CString column;
    CIIEditBox* box = nullptr;
    // Without a running edit the report falls back to row 0 and an empty column, whatever the call
    // left in the two variables.
    if (!IsTextEditMode(element, column, &box)) {
        element = 0;
        column.Empty();
    }
    m_view->OnZuGroupView_InlineEditShowEditBox(m_view->GetSubGroupID(element), column, edit);
}

// ---- Scrolling into view ----

void CZuItemGroupViewC::MoveView(CKGroup::CElement* member, int placement, int offset)
{
    // A null member, or one of neither kind, scrolls nothing.
    if (auto* element = dynamic_cast<CIIElement*>(member))
        MoveViewElement(element, placement, offset);
    else if (auto* sub = dynamic_cast<CIISubGroup*>(member))
        MoveViewSubGroup(sub, placement, offset);
}

void CZuItemGroupViewC::MoveViewSubGroup(CIISubGroup* subGroup, int placement, int offset)
{
    CItem* row = subGroup ? subGroup->GetItem() : nullptr;
    if (!row || !m_list)
        return;
    CRect rect = row->GetRectResult();
    const CItemRef alive(this);
    // The hook sees the rectangle before it is used for scrolling. It may also destroy the view or
    // its list, so both are checked again afterwards.
    OnMoveViewForRect(CSubGroupID(CID(subGroup)), rect);
    if (alive.IsAlive() && m_list)
        m_list->MoveViewForRect(rect, placement, offset);
}
