/*
 * Implements the parts of a two-level group view that do not depend on the concrete view: stacked
 * sub group rows, selection by mouse and keys, key walking, hit testing and deferred layout. Row
 * places live in each sub group module's m_range, and the list answers map size, row rectangles
 * and visible rows from those ranges unless it is in icon view. Changes run inside a
 * CRefreshScope; when the outermost one ends, EndRefresh runs Layout and then restacks the rows
 * whose height changed. Mouse and key handlers share m_cursor (the current member) and m_anchor
 * (the fixed end of a Shift range). Callbacks may delete members or the whole view, so several
 * methods hold an alive guard and look members up again after calling out.
 */
#include "groupview/ZuGroupViewTwoLevel.h"

#include <algorithm>

#include "control/ZuItemColumnHeader.h"
#include "item/ZuAttachXML.h"
#include "platform/winapi/Input.h"
#include "platform/wigo/ItemScrollBar.h"
#include "platform/wigo/ItemScrollView.h"

namespace {

// These equal MK_SHIFT and MK_CONTROL, the key bits Windows sends with mouse messages. Key
// messages carry no such bits, which is why OnKeyDown asks IsHeld instead.
constexpr UINT kMouseShift = 0x0004;
constexpr UINT kMouseControl = 0x0008;

// The click handlers and PressElement compare the mode with 1 directly, so a mode added here does
// not reach them by itself.
const CZuGroupViewSelectModeRow kSelectModes[] = {
    {1, {CKGroup::SELECTMODE_MULTI, true}},
};

// GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the value
// negative.
bool IsHeld(int vk)
{
    return GetKeyState(vk) < 0;
}

// The header's width, or 0 without one.
int ColumnsWidth(const CItemListView* list)
{
    const CItemColumnHeader* header = list->GetItemColumnHeader();
    return header ? header->GetColumnsRect().Width() : 0;
}

// Null when the list has no scroll view; IndicateMembers then measures from the list itself.
CItem* MapOf(const CItemListViewBase* list)
{
    const CItemScrollView* scroll = list->GetItemScrollView();
    return scroll ? scroll->GetMapCItem() : nullptr;
}

}  // namespace

// ---- CZuGroupViewSubGroupList ----

CZuGroupViewSubGroup* CZuGroupViewSubGroupList::Row(int index) const
{
    // Null when the item or its module does not exist yet, so callers test the result before
    // reading m_range.
    return ZuGroupViewModuleOf<CZuGroupViewSubGroup>(GetElementIfExists(index));
}

// Makes only the item. OnListViewElementsCreated attaches the sub group module if the item arrives
// without one.
CItem* CZuGroupViewSubGroupList::NewElement()
{
    return m_view->NewSubGroupItem();
}

// The icon view uses the base list's own placing. In the other modes the question goes to the
// view, whose default leads back to GetStackedMapSize, so a view can override the placing without
// touching the list.
CSize CZuGroupViewSubGroupList::GetNeedMapSize() const
{
    return IsIconView() ? CZuItemVideoListView::GetNeedMapSize() : m_view->GetRowsMapSize();
}

CRect CZuGroupViewSubGroupList::GetElementRect(int index) const
{
    return IsIconView() ? CZuItemVideoListView::GetElementRect(index) : m_view->GetRowRect(index);
}

void CZuGroupViewSubGroupList::GetElementsInRect(const CRect& mapRect, int& first, int& last) const
{
    if (IsIconView())
        CZuItemVideoListView::GetElementsInRect(mapRect, first, last);
    else
        m_view->GetRowsInRect(mapRect, first, last);
}

// Ranges are cumulative, so the last row's bottom is the height of the whole stack: heights 20, 50
// and 30 give ranges 0-20, 20-70 and 70-100, and a map 100 high. Without rows the height is 0, but
// the header's width still counts.
CSize CZuGroupViewSubGroupList::GetStackedMapSize() const
{
    const int count = GetElementCount();
    const CZuGroupViewSubGroup* last = count > 0 ? Row(count - 1) : nullptr;
    return CSize(ColumnsWidth(this), last ? last->m_range.GetLast() : 0);
}

CRect CZuGroupViewSubGroupList::GetStackedRect(int index) const
{
    const CZuGroupViewSubGroup* row = Row(index);
    if (!row)
        return CRect();
    // Takes the wider of the current map and the needed one, so a row spans the full map even
    // where the columns end earlier.
    const int width = std::max(GetMapSize().cx, GetNeedMapSize().cx);
    return CRect(0, row->m_range.GetFirst(), width, row->m_range.GetLast());
}

void CZuGroupViewSubGroupList::GetStackedInRect(const CRect& mapRect, int& first, int& last) const
{
    // Rows are stacked in order: the first whose bottom lies below the
    // top, up to the last whose top lies above the bottom.
    const int count = GetElementCount();
    // Both searches need tops and bottoms that ascend with the index, so rows must be restacked
    // before they are asked for. With ranges 0-20, 20-70 and 70-100, a rectangle from 20 to 70
    // gives first = 1 and last = 1, because rows that merely touch an edge are left out.
    auto bottomOf = [this](int i) {
        const CZuGroupViewSubGroup* r = Row(i);
        return r ? r->m_range.GetLast() : 0;
    };
    auto topOf = [this](int i) {
        const CZuGroupViewSubGroup* r = Row(i);
        return r ? r->m_range.GetFirst() : 0;
    };
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (bottomOf(mid) <= mapRect.top)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = lo;
    // The second search starts at first, since earlier rows end above the rectangle. If no row
    // qualifies, last becomes first - 1, which callers read as an empty range.
    hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (topOf(mid) < mapRect.bottom)
            lo = mid + 1;
        else
            hi = mid;
    }
    last = lo - 1;
}

int CZuGroupViewSubGroupList::GetNearRow(CPoint mapPoint) const
{
    if (IsIconView())
        return GetNearElement(mapPoint);
    const int count = GetElementCount();
    if (count == 0)
        return -1;
    int first = 0, last = -1;
    // Probes with a rectangle one unit high. Below the last row the search returns first = count,
    // and the clamp turns that into the last row: with three rows ending at 100, y = 150 gives 3
    // and then 2.
    GetElementsInRect(CRect(0, mapPoint.y, 1, mapPoint.y + 1), first, last);
    return std::clamp(first, 0, count - 1);
}

void CZuGroupViewSubGroupList::OnListViewElementsCreated(CItemPtrArray& elements)
{
    // The base class call may delete this list, so nothing of it may be touched afterwards until
    // the guard has been asked.
    const CGuard alive(this);
    CZuItemVideoListView::OnListViewElementsCreated(elements);
    if (!alive.IsAlive())
        return;
    CArray<CKGroup::CElement*> members;
    // Starts at the row count so that the minimum finds the lowest new index. If no row turns up,
    // Restack gets the count and moves nothing.
    int first = GetElementCount();
    for (int i = 0; i < elements.GetSize(); ++i) {
        CItem* row = elements[i];
        if (!row)
            continue;
        if (!ZuGroupViewModuleOf<CZuGroupViewSubGroup>(row))
            m_view->MakeSubGroupModule(row);
        // Looked up a second time because MakeSubGroupModule returns nothing; the new module is
        // found through its item.
        if (CZuGroupViewSubGroup* module = ZuGroupViewModuleOf<CZuGroupViewSubGroup>(row))
            members.Add(module);
        first = std::min(first, GetElementIndex(row));
    }
    m_view->RegistElement(members, CKGroup::CManager::kEnd);
    Restack(first);
}

void CZuGroupViewSubGroupList::OnGroupManagerReleaseElement(int index, int count)
{
    // Rows above the index keep their places, so stacking resumes there and not at the top.
    Restack(index);
    CZuItemVideoListView::OnGroupManagerReleaseElement(index, count);
}

// Keeps each row's height and changes only its place. If row 1 shrank from 20-70 to 20-50 and row
// 2 still lies at 70-100, Restack(1) starts from row 0's bottom at 20, leaves row 1 at 20-50 and
// moves row 2 to 50-80. A negative index counts as 0, and rows without a module take no space.
void CZuGroupViewSubGroupList::Restack(int first)
{
    int top = 0;
    if (first > 0)
        if (const CZuGroupViewSubGroup* before = Row(first - 1))
            top = before->m_range.GetLast();
    for (int i = std::max(first, 0); i < GetElementCount(); ++i) {
        CZuGroupViewSubGroup* row = Row(i);
        if (!row)
            continue;
        const int height = row->m_range.GetLast() - row->m_range.GetFirst();
        row->m_range = CKRange<int>(top, top + height);
        top += height;
    }
}

// ---- CZuGroupViewTwoLevel ----

CZuGroupViewSelectMode CZuGroupViewTwoLevel::SelectModeOf(int mode)
{
    return ZuGroupViewSelectModeOf(kSelectModes, mode);
}

// Opens the list's own refresh scope as well. As a member it is destroyed after the destructor's
// body, so the layout run by EndRefresh still falls inside it.
CZuGroupViewTwoLevel::CRefreshScope::CRefreshScope(CZuGroupViewTwoLevel* view) : m_view(view), m_alive(view)
{
    if (m_view->m_list)
        m_list = std::make_unique<CItemListViewBase::CAfterRefresh>(m_view->m_list.get());
    // The depth has to be read before Enter raises it, otherwise no scope would look like the
    // outermost one.
    if (m_view->GetRefreshNesting().GetDepth() == 0)
        m_view->OnOutermostRefreshBegins();
    m_view->GetRefreshNesting().Enter();
}

CZuGroupViewTwoLevel::CRefreshScope::~CRefreshScope()
{
    if (m_alive.IsDeleted())
        return;
    if (m_view->GetRefreshNesting().Leave())
        m_view->EndRefresh();
}

CZuGroupViewTwoLevel::CZuGroupViewTwoLevel() = default;

CZuGroupViewTwoLevel::~CZuGroupViewTwoLevel()
{
    CItem::Destroy();
    // The list goes before the manager: its members leave it.
    m_list.reset();
}

void CZuGroupViewTwoLevel::OnNotifyMessage(const CItemsMsg& msg)
{
    // Scroll bar position changes end here and do not reach the base class.
    if (msg.m_nMsgID == CItemScrollBar::GetMsgID_OnPositionChanged())
        return;
    CZuItemPlain::OnNotifyMessage(msg);
}

void CZuGroupViewTwoLevel::EndRefresh()
{
    // Layout comes first because it may call SetRowHeight, which only marks rows; the restack then
    // settles all marked rows together.
    GetRefreshNesting().RunLayout([this] {
        Layout();
        RestackChangedRows();
    });
}

// Needs m_list to be constructed already; it creates the item and sets it up, and stops with false
// before any of the later settings if creation fails.
bool CZuGroupViewTwoLevel::CreateSubGroupList()
{
    SetFocusRight(true);
    CZuGroupViewSubGroupList* list = m_list.get();
    // m_list holds the list in a unique_ptr, so the parent item must not own it too.
    list->SetOwnedByParent(false);
    list->SetName(u"SubGroupListView");
    if (!list->Create(this))
        return false;
    // The view takes the focus and the list does not, so key presses arrive at the view's
    // OnKeyDown.
    list->SetFocusRight(false);
    // Selection and cursor moves are done by this class's own press, click and key methods, so the
    // list's default handling is switched off.
    list->SetDefaultOperationDisable(true);
    list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    CItemListView::CLayout icon = list->GetLayout(CItemListView::VIEWMODE_ICONVIEW);
    icon.m_bColumnHeaderVisible = true;
    list->SetLayout(CItemListView::VIEWMODE_ICONVIEW, icon);
    return true;
}

void CZuGroupViewTwoLevel::AddSubGroups(int n, const std::function<void(CZuGroupViewSubGroup*)>& added)
{
    if (n <= 0 || !m_list || !m_list->IsCreated())
        return;
    const CItemRef alive(this);
    // One scope over the whole call: the openings lay the view out once.
    const CRefreshScope refresh(this);
    CItemPtrArray rows;
    m_list->CreateElements(n, &rows);
    // Any mode other than 0 closes the new sub groups, whereas ApplyOpenCloseMode leaves the rows
    // alone for modes other than 0 and 1.
    const bool open = GetOpenCloseModeKey() == 0;
    // Holds ids, not pointers: `added` and the opening run outside code that may delete sub
    // groups. Each id is resolved again right before use, and a sub group that has gone is
    // skipped.
    std::vector<CZuGroupViewID> made;
    for (int i = 0; i < rows.GetSize(); ++i)
        made.emplace_back(ZuGroupViewModuleOf<CZuGroupViewSubGroup>(rows[i]));
    for (const CZuGroupViewID& id : made) {
        if (!alive.IsAlive())
            return;
        if (auto* sub = dynamic_cast<CZuGroupViewSubGroup*>(id.GetMember()))
            added(sub);
        if (!alive.IsAlive())
            return;
        if (auto* sub = dynamic_cast<CZuGroupViewSubGroup*>(id.GetMember()))
            OpenCloseSubGroup(sub, open);
    }
}

void CZuGroupViewTwoLevel::DeleteAllSubGroups()
{
    if (!m_list)
        return;
    const CRefreshScope refresh(this);
    // Edits end while their elements still exist, before the rows are deleted.
    EndElementEdits();
    m_list->DeleteElementAll();
    // Both are plain pointers to members that have just been deleted. The next key press starts
    // again from the first row.
    m_cursor = m_anchor = nullptr;
}

void CZuGroupViewTwoLevel::ApplyOpenCloseMode()
{
    const int mode = GetOpenCloseModeKey();
    if (mode != 0 && mode != 1)
        return;
    const CItemRef alive(this);
    const CRefreshScope refresh(this);
    // Counting down keeps the indexes of the rows still to visit valid if a row already passed
    // disappears, and the view itself is checked before each step.
    for (int row = GetSubGroupCount() - 1; row >= 0 && alive.IsAlive(); --row)
        if (CZuGroupViewSubGroup* sub = GetSubGroupAt(row))
            OpenCloseSubGroup(sub, mode == 0);
}

// Moves only this row's bottom; the rows below keep their old places until RestackChangedRows. The
// lowest changed index is remembered, so changes to row 5 and then row 2 lead to one restack from
// row 2. An unchanged height marks nothing.
void CZuGroupViewTwoLevel::SetRowHeight(int row, int height)
{
    CZuGroupViewSubGroup* sub = GetSubGroupAt(row);
    if (!sub || sub->m_range.GetLast() - sub->m_range.GetFirst() == height)
        return;
    sub->m_range = CKRange<int>(sub->m_range.GetFirst(), sub->m_range.GetFirst() + height);
    m_restackFrom = m_restackFrom < 0 ? row : std::min(m_restackFrom, row);
}

void CZuGroupViewTwoLevel::RestackChangedRows()
{
    if (m_restackFrom < 0)
        return;
    const int from = m_restackFrom;
    // Cleared before the work, so a height set while the rows refresh leaves a fresh mark and is
    // not lost.
    m_restackFrom = -1;
    m_list->Restack(from);
    m_list->RefreshItems(CKRange<int>(from, CItemListViewBase::kAll), false);
}

void CZuGroupViewTwoLevel::Deselect(bool subGroups, bool elements, const CZuGroupViewSubGroup* keepElementsOf)
{
    // Works on a copy, because SetSelect changes the selection being walked. Deselecting may also
    // delete members further on in the copy, so each pointer is checked with IsLive before it is
    // used, even for the cast.
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    const CZuGroupViewMembers& live = CZuGroupViewMembers::ForThread();
    for (int i = 0; i < selected.GetSize(); ++i) {
        CKGroup::CElement* member = selected[i];
        if (!live.IsLive(member))
            continue;
        if (auto* element = dynamic_cast<CZuGroupViewElement*>(member)) {
            if (elements && element->GetOwner() != keepElementsOf)
                element->SetSelect(false);
        } else if (subGroups) {
            member->SetSelect(false);
        }
    }
}

void CZuGroupViewTwoLevel::LoadKeptNode(const CString& name, CItem* target)
{
    CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, name);
    CZuItem* zu = CZuItem::GetZuItem(target);
    if (node && zu)
        zu->XMLLoad(*node);
}

void CZuGroupViewTwoLevel::TrialLoadKeptNode(const CString& name, CItem* made)
{
    // Takes ownership at once, so the item is deleted on every way out, including the early
    // return.
    std::unique_ptr<CItem> owned(made);
    CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, name);
    CZuItem* zu = CZuItem::GetZuItem(made);
    // Create stands last in the condition, so the item is created only when there is an uncompiled
    // node to load into it.
    if (!node || node->IsCompiledXML() || !zu || !IsCreated() || !made->Create(this))
        return;
    made->SetVisible(false);
    zu->XMLLoad(*node);
}

// ---- The walk ----

CKGroup::CElement* CZuGroupViewTwoLevel::GetNext(CKGroup::CElement* member, int n) const
{
    // The walk treats the view as one flat sequence. With sub group 0 open and holding a and b,
    // and sub group 1 closed, three steps on from sub group 0 pass a and b and end at sub group 1;
    // one step back from there gives b. An open sub group without elements is passed like a closed
    // one, which relies on GetElementAt returning null outside its range.
    auto firstOf = [this](CZuGroupViewSubGroup* sub) -> CKGroup::CElement* {
        return IsSubGroupOpen(sub) ? sub->GetElementAt(0) : nullptr;
    };
    auto lastOf = [this](CZuGroupViewSubGroup* sub) -> CKGroup::CElement* {
        return IsSubGroupOpen(sub) ? sub->GetElementAt(sub->GetElementCount() - 1) : nullptr;
    };
    while (n != 0 && member) {
        CKGroup::CElement* next = nullptr;
        if (auto* sub = dynamic_cast<CZuGroupViewSubGroup*>(member)) {
            const int row = sub->GetRow();
            if (n > 0) {
                next = firstOf(sub);
                if (!next)
                    next = GetSubGroupAt(row + 1);
            } else if (CZuGroupViewSubGroup* before = GetSubGroupAt(row - 1)) {
                next = lastOf(before);
                if (!next)
                    next = before;
            }
        } else if (auto* element = dynamic_cast<CZuGroupViewElement*>(member)) {
            CZuGroupViewSubGroup* sub = element->GetOwner();
            // Stepping back from the first element asks for index -1, finds nothing and goes to
            // the owning sub group; stepping on from the last goes to the next sub group row.
            next = sub->GetElementAt(element->GetLocalIndex() + (n > 0 ? 1 : -1));
            if (!next)
                next = n > 0 ? GetSubGroupAt(sub->GetRow() + 1) : static_cast<CKGroup::CElement*>(sub);
        }
        // At either end the walk returns the last member reached, not null, so a step count that
        // is too large is harmless.
        if (!next)
            break;
        member = next;
        n += n > 0 ? -1 : 1;
    }
    return member;
}

// ---- Mouse ----

void CZuGroupViewTwoLevel::SelectSubGroupRange(CZuGroupViewSubGroup* subGroup)
{
    SelectAllMembers(false);
    SelectBetweenElement(subGroup, m_anchor);
}

// A plain press on an element that is already selected leaves the selection alone, so several
// selected members stay selected until ClickElement. Ctrl only moves the anchor here, as the
// toggle happens on the click. Shift keeps the anchor and selects from it. Outside mode 1 the
// cursor and the scrolling still follow the press.
void CZuGroupViewTwoLevel::PressElement(CZuGroupViewElement* element, UINT flags)
{
    const auto notify = NewNotify(true);
    const bool shift = (flags & kMouseShift) != 0, control = (flags & kMouseControl) != 0;
    if (GetSelectModeKey() == 1) {
        if (shift) {
            SelectAllMembers(false);
            SelectBetweenElement(m_anchor, element);
        } else if (!control) {
            m_anchor = element;
            if (!element->IsSelected())
                element->SetSelectOn(true);
        } else {
            m_anchor = element;
        }
    }
    m_cursor = element;
    MoveView(element, 0, 0);
    if (CZuGroupViewElementList* list = element->GetOwner()->GetElementList())
        list->SetCursorElement(element->GetLocalIndex());
}

void CZuGroupViewTwoLevel::ClickElement(CZuGroupViewElement* element, UINT flags)
{
    // A Shift range was already completed by the press; handling the click too would replace it
    // with a single element.
    if (GetSelectModeKey() != 1 || (flags & kMouseShift))
        return;
    const auto notify = NewNotify(true);
    if (!(flags & kMouseControl)) {
        m_cursor = element;
        MoveView(element, 0, 0);
        element->SetSelectOn(true);
        return;
    }
    // Runs before IsSelected is read, so the toggle starts from the state left by this clearing.
    ClearBesideCtrlClick(element);
    element->SetSelect(!element->IsSelected());
}

void CZuGroupViewTwoLevel::PressSubGroup(CZuGroupViewSubGroup* subGroup, UINT flags)
{
    // Unlike PressElement, this leaves the cursor where it is when sub groups cannot be selected.
    if (!MaySelectSubGroups())
        return;
    const auto notify = NewNotify(true);
    const bool shift = (flags & kMouseShift) != 0, control = (flags & kMouseControl) != 0;
    if (shift) {
        SelectSubGroupRange(subGroup);
    } else if (!control) {
        m_anchor = subGroup;
        if (!subGroup->IsSelected())
            subGroup->SetSelectOn(true);
    } else {
        m_anchor = subGroup;
    }
    m_cursor = subGroup;
    MoveView(subGroup, 0, 0);
    m_list->SetCursorElement(subGroup->GetRow());
}

void CZuGroupViewTwoLevel::ClickSubGroup(CZuGroupViewSubGroup* subGroup, UINT flags)
{
    if (GetSelectModeKey() != 1 || (flags & kMouseShift))
        return;
    const auto notify = NewNotify(true);
    if (flags & kMouseControl) {
        ClearBesideCtrlClick(subGroup);
        subGroup->SetSelect(!subGroup->IsSelected());
        return;
    }
    m_cursor = subGroup;
    MoveView(subGroup, 0, 0);
    subGroup->SetSelectOn(true);
}

void CZuGroupViewTwoLevel::PressEmptySpace()
{
    const auto notify = NewNotify(true);
    // Cursor and anchor stay, so a later Shift press still extends from the old anchor.
    SelectAllMembers(false);
}

// ---- Keys ----

bool CZuGroupViewTwoLevel::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const CItemRef alive(this);
    // The base class sees the key first and may cause the view's deletion, hence the check before
    // any member is read.
    const bool handled = CZuItemPlain::OnKeyDown(key, repeat, flags);
    if (!alive.IsAlive() || !m_list)
        return handled;
    const auto notify = NewNotify(true);
    const bool shift = IsHeld(VK_SHIFT), control = IsHeld(VK_CONTROL);
    if (control && key == 'A') {
        SelectAllMembers(true);
        return true;
    }
    // Without a cursor the first row becomes the starting point; a view without rows has nothing
    // to move and reports the key as unhandled.
    if (!m_cursor)
        m_cursor = GetSubGroupAt(0);
    if (!m_cursor)
        return false;
    if (!m_anchor)
        m_anchor = m_cursor;
    bool recognized = true;
    CKGroup::CElement* target = nullptr;
    // A false result means the key is used up without a move, for example at the edge of the icon
    // grid, so it is reported as handled.
    if (!KeyTarget(key, shift, target, recognized) || !alive.IsAlive())
        return true;
    if (target) {
        // Shift selects from the fixed anchor to the target, a plain key selects the target alone
        // and makes it the anchor, and Ctrl moves only the cursor.
        if (shift) {
            SelectAllMembers(false);
            SelectBetweenElement(m_anchor, target);
        } else if (!control) {
            SelectAllMembers(false);
            target->SetSelect(true);
            m_anchor = target;
        }
        if (target != m_cursor) {
            m_cursor = target;
            MoveView(target, 0, 0);
        }
    }
    return handled || recognized;
}

bool CZuGroupViewTwoLevel::IconKeyTarget(UINT key, CKGroup::CElement*& target, bool& recognized)
{
    auto* cursor = dynamic_cast<CZuGroupViewSubGroup*>(m_cursor);
    if (!cursor)
        return false;
    const int count = GetSubGroupCount();
    // At least 1, because the value divides below.
    const int cols = ZuGroupViewAtLeastOne(m_list->GetElementsPerLine());
    // Rounds up to count a partly filled last line: 10 sub groups in 4 columns give (10 + 3) / 4 =
    // 3 rows.
    const int rows = ZuGroupViewAtLeastOne((count + cols - 1) / cols);
    const int i = cursor->GetRow();
    int to = i;
    switch (key) {
    // Page up keeps the column and stops on the first line, while page down stops on the last sub
    // group whatever its column. With 10 sub groups, 4 columns and a page step of 3, page up goes
    // from 9 over 5 to 1, and page down goes from 2 over 6 to 9.
    case VK_PRIOR:
        for (int step = 0; step < GetPageStep() && to >= cols; ++step)
            to -= cols;
        break;
    case VK_NEXT:
        for (int step = 0; step < GetPageStep(); ++step)
            if ((to += cols) >= count - 1) {
                to = count - 1;
                break;
            }
        break;
    case VK_END: to = count - 1; break;
    case VK_HOME: to = 0; break;
    // The arrows do not wrap: at the edge of a line or column the method returns false and the
    // cursor stays.
    case VK_LEFT:
        if (i % cols == 0)
            return false;
        to = i - 1;
        break;
    case VK_UP:
        if (i < cols)
            return false;
        to = i - cols;
        break;
    case VK_RIGHT:
        if ((i + 1) % cols == 0)
            return false;
        to = i + 1;
        break;
    case VK_DOWN:
        if (i / cols >= rows - 1)
            return false;
        // The last line may be shorter than the one above: from 7 with 10 sub groups in 4 columns,
        // 11 is cut to 9.
        to = std::min(i + cols, count - 1);
        break;
    default: recognized = false; break;
    }
    target = GetSubGroupAt(to);
    return true;
}

// ---- The hit test ----

void CZuGroupViewTwoLevel::IndicateMembers(CPoint point, CZuGroupViewSubGroup*& subGroup, CZuGroupViewElement*& element,
                                           int& insert) const
{
    subGroup = nullptr;
    element = nullptr;
    insert = -1;
    CZuGroupViewSubGroupList* list = m_list.get();
    if (!list || !list->IsCreated())
        return;
    const CPoint base = GetPositionBaseScale() + point;
    const CItem* map = MapOf(list);
    // Measured from the map's origin where there is one, because GetNearRow expects map
    // coordinates and not positions within the visible list.
    const CPoint inMap(base - (map ? map->GetPositionBaseScale() : list->GetPositionBaseScale()));
    subGroup = GetSubGroupAt(list->GetNearRow(inMap));
    if (!subGroup)
        return;
    CZuGroupViewElementList* elements = subGroup->GetElementListView();
    // The sub group stays reported when the point misses its element list; only the element and
    // the insert index remain unset.
    if (!elements || !elements->IsVisibleRegard() || !elements->GetRectBaseScale().PtInRect(base))
        return;
    const CItem* elementMap = MapOf(elements);
    const CPoint inList(base - (elementMap ? elementMap->GetPositionBaseScale() : elements->GetPositionBaseScale()));
    // The element items where they show decide; between them, the nearest.
    int near = -1;
    for (int i = 0; i < elements->GetElementCount() && near < 0; ++i)
        if (CItem* item = elements->GetElementIfExists(i); item && item->GetRectBaseScale().PtInRect(base))
            near = i;
    if (near < 0)
        near = elements->GetNearElement(inList);
    element = elements->GetElementModule(near);
    insert = elements->GetReplaceInsertIndex(inList);
}
