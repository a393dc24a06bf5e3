/*
 * Keeps the selection, cursor and anchor of a group in one of two forms: elements registered in a
 * CKGroup, or, in row mode, plain row numbers with elements bound to some of them. Selection and
 * cursor changes run inside CAfterNotify scopes, which nest through m_depth; the outermost one
 * raises the notices when it closes, selection before cursor. Handlers may delete the manager or
 * remove elements. For that reason m_life is tested after calls to them, and lists being walked
 * are entered in m_dispatches, where the entries of leaving elements are set to null.
 */
#include "platform/wigo/IIGroupManager.h"

#include <algorithm>

#include "platform/winapi/Input.h"

// ---- CAfterNotify ----

CIIGroupManager::CAfterNotify::CAfterNotify(CIIGroupManager* manager, bool userOperation)
    : CNotify(manager ? &manager->m_group : nullptr), m_owner(manager), m_user(userOperation)
{
    if (!manager)
        return;
    m_alive = manager->m_life;
    // Only the outermost scope takes the snapshot, so the notices compare the state before the
    // whole operation with the state after it. A cursor that goes from 3 to 5 and back to 3 inside
    // one scope raises nothing.
    if (manager->m_depth++ == 0) {
        manager->m_user = userOperation;
        manager->m_cursorBefore = manager->m_cursor;
        manager->m_cursorReleased = false;
        manager->m_selectionReleased = false;
        manager->m_rowCursorBefore = manager->m_rowCursor;
        manager->m_rowChanged.clear();
    } else if (userOperation) {
        // One user operation inside the batch marks all of it as the user's; a nested scope
        // without the flag does not take that back.
        manager->m_user = true;
    }
}

CIIGroupManager::CAfterNotify::~CAfterNotify()
{
    // The life test must come first, since m_owner dangles once the manager is gone. Inner scopes
    // only lower the depth and leave the notices to the outermost one.
    if (m_alive.expired() || --m_owner->m_depth > 0)
        return;
    DoNotify();  // the selection notices
    if (m_alive.expired())
        return;
    if (m_owner->m_rowMode)
        m_owner->RaiseRowNotices();
    else
        m_owner->RaiseCursorNotices();
}

// ---- CIIGroupManager ----

CIIGroupManager::CIIGroupManager(CItem* item) : CModuleStatics(item)
{
    m_group.SetSelectMode(SELECTMODE_SINGLESELECT);
}

CIIGroupManager::~CIIGroupManager()
{
    // Elements may outlive the manager. Without clearing their back pointers, a later Destroy or
    // SetSelect of an element would call into a deleted object.
    for (int i = 0; i < m_group.GetElementCount(); ++i)
        Element(m_group.GetElement(i))->m_manager = nullptr;
    for (auto& [row, element] : m_bound) {
        element->m_rowManager = nullptr;
        element->m_row = -1;
    }
}

// Calls made through this base pointer reach the SetSelect of CKGroup::CElement instead of the
// element's own, which would open another scope and take a user flag.
CKGroup::CElement* CIIGroupManager::Base(CIIGroupElement* element)
{
    return element;
}

// The static_cast relies on the group holding CIIGroupElement objects, the type that RegistElement
// takes. Null stays null.
CIIGroupElement* CIIGroupManager::Element(CKGroup::CElement* element)
{
    return static_cast<CIIGroupElement*>(element);
}

CIIGroupElement* CIIGroupManager::GetElement(int index) const
{
    // In row mode a valid row without a bound element gives null, so callers must test the result
    // even for an index in range.
    if (m_rowMode)
        return GetBoundElement(index);
    return Element(m_group.GetElement(index));
}

CItem* CIIGroupManager::GetElementItem(int index) const
{
    const CIIGroupElement* element = GetElement(index);
    return element ? element->GetItem() : nullptr;
}

void CIIGroupManager::RegistElement(CIIGroupElement* element, int index)
{
    if (!element || m_rowMode)
        return;
    // An element has one registering manager at a time. Leaving the former one goes through its
    // ReleaseElement, which also drops its cursor and anchor if they point to the element.
    if (element->m_manager && element->m_manager != this)
        element->SetGroupManager(nullptr);
    m_group.RegistElement(Base(element), index);
    element->m_manager = this;
}

void CIIGroupManager::ReleaseElement(const CKRange<int>& range)
{
    if (m_rowMode)
        return;  // the rows' owner deletes rows
    // The range is half-open and is cut to the group: with 5 elements, a range from 3 to 9
    // releases elements 3 and 4.
    const int first = std::max(range.GetFirst(), 0);
    const int last = std::min(range.GetLast(), GetElementCount());
    if (first >= last)
        return;
    {
        CAfterNotify scope(this);
        // Runs backwards so that the indexes still to be visited stay valid while elements leave.
        for (int i = last - 1; i >= first; --i) {
            CIIGroupElement* element = GetElement(i);
            // The flag makes RaiseSelectNotices tell the item about the lost selection even when
            // no remaining element changed.
            if (element->IsSelected())
                m_selectionReleased = true;
            if (element == m_cursor) {
                m_cursor = nullptr;
                m_cursorReleased = true;
            }
            // The closing scope hands this pointer to TellElements, and the element may be in the
            // middle of its destruction, so it must not stay here.
            if (element == m_cursorBefore)
                m_cursorBefore = nullptr;
            if (element == m_anchor)
                m_anchor = nullptr;
            // A TellElements loop further up the stack may still have this element ahead of it; a
            // null entry makes the loop skip it.
            for (std::vector<CIIGroupElement*>* pending : m_dispatches)
                std::replace(pending->begin(), pending->end(), element, static_cast<CIIGroupElement*>(nullptr));
            element->m_manager = nullptr;
            m_group.ReleaseElement(Base(element));
        }
        // Told inside the scope, so the item learns which indexes are gone before the scope's
        // selection and cursor notices arrive.
        if (CItem* item = GetItem())
            item->OnGroupManagerReleaseElement(first, last - first);
    }
}

bool CIIGroupManager::ReplaceOrder(int index, const CUIntArray& moved)
{
    if (m_rowMode)
        return false;  // the rows' owner moves rows
    CKRange<int> range;
    CUIntArray order;
    if (!m_group.ReplaceOrder(index, moved, &range, &order))
        return false;
    if (CItem* item = GetItem()) {
        CUIntArray movedCopy(moved);
        item->OnGroupManagerElementOrderChanged(index, movedCopy, range, order);
    }
    return true;
}

bool CIIGroupManager::IsSelectable(int index)
{
    CItem* item = GetItem();
    return !item || item->OnGroupManagerIsSelectable(index);
}

bool CIIGroupManager::IsSelected(int index) const
{
    if (m_rowMode)
        return m_rowSelected.Contains(index);
    const CIIGroupElement* element = GetElement(index);
    return element && element->IsSelected();
}

bool CIIGroupManager::SetSelect(int index, bool select, bool userOperation)
{
    if (m_rowMode)
        return SetRowSelect(index, select, false, userOperation);
    CIIGroupElement* element = GetElement(index);
    return element && element->SetSelect(select, userOperation);
}

bool CIIGroupManager::SetSelectSingle(int index, bool select, bool userOperation)
{
    if (m_rowMode)
        return SetRowSelect(index, select, true, userOperation);
    CIIGroupElement* element = GetElement(index);
    return element && element->SetSelectSingle(select, userOperation);
}

bool CIIGroupManager::SetSelectAll(bool select, bool userOperation)
{
    if (select && GetSelectMode() != SELECTMODE_MULTISELECT)
        return false;
    CAfterNotify scope(this, userOperation);
    if (!m_rowMode)
        return m_group.SetSelectAll(select);
    // AddSelectRange refuses the empty range from 0 to -1, but selecting everything in a group of
    // no rows counts as a success.
    if (select)
        return AddSelectRange(0, m_rowCount - 1, userOperation) || m_rowCount == 0;
    // The rows have to be noted before Clear, while the set can still name them.
    for (int row : m_rowSelected.Rows())
        NoteRowChanged(row, true);
    m_rowSelected.Clear();
    return true;
}

int CIIGroupManager::GetSelectedElement() const
{
    if (m_rowMode)
        return m_rowSelected.First();
    const CKGroup::CElement* element = m_group.GetSelectedElement();
    return element ? element->GetPosition() : -1;
}

void CIIGroupManager::GetSelectedElements(CUIntArray& out) const
{
    out.RemoveAll();
    if (m_rowMode) {
        for (int row : m_rowSelected.Rows())
            out.Add(static_cast<UINT>(row));
        return;
    }
    for (int i = 0; i < GetElementCount(); ++i)
        if (IsSelected(i))
            out.Add(static_cast<UINT>(i));
}

int CIIGroupManager::GetCursorElement() const
{
    if (m_rowMode)
        return m_rowCursor;
    return m_cursor ? m_cursor->GetIndex() : -1;
}

void CIIGroupManager::SetCursorElement(int index, bool userOperation)
{
    if (m_rowMode) {
        // A row of -1 is accepted and clears the cursor; other rows out of range are ignored.
        if (index < -1 || index >= m_rowCount || index == m_rowCursor)
            return;
        CAfterNotify scope(this, userOperation);
        m_rowCursor = index;
        return;
    }
    CIIGroupElement* element = GetElement(index);
    if (element == m_cursor)
        return;
    CAfterNotify scope(this, userOperation);
    m_cursor = element;
}

int CIIGroupManager::GetAnchorElement() const
{
    if (m_rowMode)
        return m_rowAnchor;
    return m_anchor ? m_anchor->GetIndex() : -1;
}

void CIIGroupManager::SetAnchorElement(int index)
{
    if (m_rowMode)
        m_rowAnchor = index >= 0 && index < m_rowCount ? index : -1;
    else
        m_anchor = GetElement(index);
}

// Selects the elements from `from` to `to` and deselects the others.
void CIIGroupManager::SelectRange(int from, int to, bool userOperation)
{
    CAfterNotify scope(this, userOperation);
    if (m_rowMode) {
        // Clearing and then adding records a row that stays selected twice, first as selected
        // before and then as not. RaiseRowNotices goes by the first record, so that row is not
        // reported. With rows 2 to 4 selected, SelectRange(3, 5) reports only 2 and 5.
        SetSelectAll(false, userOperation);
        AddSelectRange(from, to, userOperation);
        return;
    }
    // The ends may come in either order, as when a Shift press lands above the anchor: from 6 to 2
    // selects 2 to 6.
    const int low = std::min(from, to), high = std::max(from, to);
    const std::weak_ptr<bool> alive = m_life;
    for (int i = 0; i < GetElementCount() && !alive.expired(); ++i)
        if (CIIGroupElement* element = GetElement(i))
            Base(element)->SetSelect(i >= low && i <= high);
}

void CIIGroupManager::OnElementPress(CIIGroupElement* element, UINT flags, bool right)
{
    const int index = element->GetIndex();
    if (index < 0 || m_defaultOperationDisable)
        return;
    CAfterNotify scope(this, true);
    const int mode = GetSelectMode();
    const bool multi = mode == SELECTMODE_MULTISELECT;
    if (right) {
        // A right press on an element that is already selected leaves the selection and the anchor
        // alone, so a multiple selection survives it.
        if (mode != SELECTMODE_DISABLESELECT && !element->IsSelected()) {
            Base(element)->SetSelectOn(true);
            m_anchor = element;
        }
    } else if (multi && (flags & MK_SHIFT)) {
        // The range starts at the anchor, else at the cursor, else at the pressed element itself.
        // The anchor is not moved, so repeated Shift presses resize one range: with the anchor at
        // 2, presses on 5 and then 3 leave 2 to 3 selected.
        const int anchor = m_anchor ? m_anchor->GetIndex() : (m_cursor ? m_cursor->GetIndex() : index);
        SelectRange(anchor, index, true);
    } else if (multi && (flags & MK_CONTROL)) {
        Base(element)->SetSelect(!element->IsSelected());
        m_anchor = element;
    } else {
        if (mode != SELECTMODE_DISABLESELECT)
            Base(element)->SetSelectOn(true);
        m_anchor = element;
    }
    // ReleaseElement sets m_manager to null, so this test keeps an element that left the group
    // during the selecting from becoming the cursor.
    if (element->m_manager == this)
        m_cursor = element;
}

bool CIIGroupManager::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (CItem* item = GetItem()) {
        const std::weak_ptr<bool> alive = m_life;
        // The item gets the key before the default operation. If its handler deletes the manager,
        // the key counts as handled, because no member may be touched after that.
        if (item->OnGroupManagerProcKeyDown(key, repeat, flags) || alive.expired())
            return true;
    }
    if (m_defaultOperationDisable)
        return false;
    CIIGroupKeyDownOperation operation(this, key, repeat, flags);
    return operation.Do();
}

void CIIGroupManager::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    if (m_removeOnClickExcept && !m_defaultOperationDisable)
        SetSelectAll(false, true);
}

void CIIGroupManager::OnRButtonDown(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
}

// Raises `slot` on the items of the elements, skipping those that left
// meanwhile (their entries are cleared); false when the manager died.
bool CIIGroupManager::TellElements(std::vector<CIIGroupElement*>& pending, void (CItemInterface::*slot)(bool),
                                   bool user)
{
    const std::weak_ptr<bool> alive = m_life;
    // Entering the list here lets ReleaseElement, DeleteRows and Unbind clear entries while
    // handlers run. When the manager dies, m_dispatches dies with it, so the list is taken out
    // again only on the surviving path.
    m_dispatches.push_back(&pending);
    for (std::size_t i = 0; i < pending.size() && !alive.expired(); ++i)
        if (CItem* item = pending[i] ? pending[i]->GetItem() : nullptr)
            (item->*slot)(user);
    if (alive.expired())
        return false;
    std::erase(m_dispatches, &pending);
    return true;
}

void CIIGroupManager::RaiseSelectNotices(CKGroup::CNotify* notify)
{
    const bool user = m_user;
    const CArray<CKGroup::CElement*>& changed = notify->GetChangedElements();
    std::vector<CIIGroupElement*> pending;
    for (INT_PTR i = 0; i < changed.GetSize(); ++i)
        pending.push_back(Element(changed[i]));
    // Read and reset before handlers run, so that a release made by a handler sets the flag anew
    // and is not wiped out afterwards.
    const bool released = m_selectionReleased;
    m_selectionReleased = false;
    if (pending.empty() && !released)
        return;
    if (!TellElements(pending, &CItemInterface::OnGroupElementSelectChanged, user))
        return;
    // Collected after the elements' own events: elements that left meanwhile are missing and the
    // others give their present index. The list is empty when selected elements were only
    // released.
    CUIntArray indexes;
    for (CIIGroupElement* element : pending)
        if (element)
            indexes.Add(static_cast<UINT>(element->GetIndex()));
    if (CItem* item = GetItem())
        item->OnGroupManagerSelectChanged(indexes, user);
}

void CIIGroupManager::RaiseCursorNotices()
{
    // When the cursor's element was released, both pointers can be null and look unchanged;
    // m_cursorReleased is what still tells of the loss.
    if (m_cursor == m_cursorBefore && !m_cursorReleased)
        return;
    const bool user = m_user;
    std::vector<CIIGroupElement*> pending{m_cursorBefore, m_cursor};
    // The snapshot is brought up to date before handlers run, so this change is not seen again as
    // a difference. The list above keeps the old element for its event.
    m_cursorBefore = m_cursor;
    m_cursorReleased = false;
    if (!TellElements(pending, &CItemInterface::OnGroupElementCursorChanged, user))
        return;
    const std::weak_ptr<bool> alive = m_life;
    if (CItem* item = GetItem())
        item->OnGroupManagerCursorChanged(user);
    if (!alive.expired())
        OnCursorElementChanged(user);
}

// ---- Row mode ----

namespace {

// The cursor's row before a scope, when that row was deleted meanwhile.
constexpr int kGoneRow = -2;

}  // namespace

bool CIIGroupManager::SetRowMode(CIIGroupRows* owner)
{
    // Registered elements are not converted to rows, so a group that has some cannot switch. A
    // further call in row mode only replaces the owner.
    if (!m_rowMode && m_group.GetElementCount() > 0)
        return false;
    m_rowMode = true;
    m_rowOwner = owner;
    return true;
}

CIIGroupElement* CIIGroupManager::GetBoundElement(int row) const
{
    const auto it = m_bound.find(row);
    return it == m_bound.end() ? nullptr : it->second;
}

void CIIGroupManager::Bind(CIIGroupElement* element, int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // A row has at most one bound element. The one displaced loses its back pointers, so it no
    // longer acts on a row that now belongs to another.
    if (CIIGroupElement* other = GetBoundElement(row); other && other != element) {
        other->m_rowManager = nullptr;
        other->m_row = -1;
    }
    m_bound[row] = element;
    element->m_rowManager = this;
    element->m_row = row;
}

void CIIGroupManager::Unbind(CIIGroupElement* element)
{
    const auto it = m_bound.find(element->m_row);
    // The entry is erased only if it is this element's own. The element's fields are left to the
    // caller, UnbindRow, which resets them.
    if (it != m_bound.end() && it->second == element)
        m_bound.erase(it);
    for (std::vector<CIIGroupElement*>* pending : m_dispatches)
        std::replace(pending->begin(), pending->end(), element, static_cast<CIIGroupElement*>(nullptr));
}

long long CIIGroupManager::GetSelectedCount() const
{
    if (m_rowMode)
        return m_rowSelected.Count();
    long long n = 0;
    for (int i = 0; i < GetElementCount(); ++i)
        n += IsSelected(i) ? 1 : 0;
    return n;
}

void CIIGroupManager::InsertRows(int at, int count)
{
    // Comparing with kAll - count avoids forming m_rowCount + count, which could overflow before
    // it was tested.
    if (!m_rowMode || count <= 0 || m_rowCount > kAll - count)
        return;
    at = std::clamp(at, 0, m_rowCount);
    m_rowCount += count;
    m_rowSelected.InsertRows(at, count);
    // Rows from the insertion point on move down: 2 rows inserted at 3 turn a cursor at 5 into 7
    // and leave one at 2. The cursor's snapshot moves along, so the shift is not taken for a
    // cursor change. Negative markers lie below every valid position and stay.
    for (int* row : {&m_rowCursor, &m_rowAnchor, &m_rowCursorBefore})
        if (*row >= at)
            *row += count;
    for (auto& [row, before] : m_rowChanged)
        if (row >= at)
            row += count;
    std::map<int, CIIGroupElement*> bound;
    for (auto& [row, element] : m_bound) {
        const int to = row >= at ? row + count : row;
        element->m_row = to;
        bound.emplace(to, element);
    }
    m_bound.swap(bound);
}

void CIIGroupManager::DeleteRows(int first, int count)
{
    if (!m_rowMode)
        return;
    first = std::max(first, 0);
    // The sum is formed in long long so that a very large count is cut at the end of the rows
    // instead of overflowing.
    const long long end = std::min<long long>(static_cast<long long>(first) + std::max(count, 0), m_rowCount);
    if (first >= end)
        return;
    count = static_cast<int>(end - first);
    // Opened before anything is shifted, so the snapshot holds the old cursor row and is then
    // adjusted together with the other state.
    CAfterNotify scope(this);
    m_rowSelected.DeleteRows(first, count);
    // Maps an old row to its new number, or to -1 when it is deleted. Deleting rows 3 and 4 (first
    // 3, end 5, count 2) takes row 7 to 5 and row 4 to -1, and leaves row 1.
    auto shift = [&](int& row) {
        if (row >= first)
            row = row >= end ? row - count : -1;
    };
    shift(m_rowCursor);
    shift(m_rowAnchor);
    // A cursor that moved with its row did not change; one whose row went did.
    if (m_rowCursorBefore >= first && m_rowCursorBefore < end)
        m_rowCursorBefore = kGoneRow;
    else
        shift(m_rowCursorBefore);
    std::vector<std::pair<int, bool>> changed;
    for (auto [row, before] : m_rowChanged) {
        shift(row);
        // A deleted row has no number left to report, so its record is dropped.
        if (row >= 0)
            changed.emplace_back(row, before);
    }
    m_rowChanged.swap(changed);
    m_rowCount -= count;
    std::map<int, CIIGroupElement*> bound;
    for (auto& [row, element] : m_bound) {
        int to = row;
        shift(to);
        element->m_row = to;
        if (to < 0) {
            element->m_rowManager = nullptr;
            // This element loses its row without passing through Unbind, so the lists being walked
            // have to be cleared of it here as well.
            for (std::vector<CIIGroupElement*>* pending : m_dispatches)
                std::replace(pending->begin(), pending->end(), element, static_cast<CIIGroupElement*>(nullptr));
        } else {
            bound.emplace(to, element);
        }
    }
    m_bound.swap(bound);
}

void CIIGroupManager::ReorderRows(const std::vector<int>& order)
{
    if (!m_rowMode || static_cast<int>(order.size()) != m_rowCount)
        return;
    // The order gives the old row for each new place, and `where` is its inverse. For the order 2,
    // 0, 1, old row 0 is now at 1, so a cursor on row 0 moves to 1. The caller must name each old
    // row exactly once.
    std::vector<int> where(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        where[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    // Values outside the rows, such as -1 for no cursor and kGoneRow, pass through unchanged.
    auto to = [&](int row) { return row < 0 || row >= m_rowCount ? row : where[static_cast<std::size_t>(row)]; };
    CItemListRowSet selected;
    for (int row : m_rowSelected.Rows())
        selected.Insert(to(row));
    m_rowSelected = selected;
    m_rowCursor = to(m_rowCursor);
    m_rowAnchor = to(m_rowAnchor);
    m_rowCursorBefore = to(m_rowCursorBefore);
    for (auto& [row, before] : m_rowChanged)
        row = to(row);
    std::map<int, CIIGroupElement*> bound;
    for (auto& [row, element] : m_bound) {
        element->m_row = to(row);
        bound.emplace(element->m_row, element);
    }
    m_bound.swap(bound);
}

bool CIIGroupManager::SetRowSelect(int row, bool select, bool single, bool userOperation)
{
    if (row < 0 || row >= m_rowCount)
        return false;
    const int mode = GetSelectMode();
    if (select && mode == SELECTMODE_DISABLESELECT)
        return false;
    CAfterNotify scope(this, userOperation);
    // In single-select mode a new selection pushes out the old one. `single` asks for that in the
    // other modes too, and also when deselecting, which then leaves nothing selected.
    if (single || (select && mode == SELECTMODE_SINGLESELECT)) {
        for (int other : m_rowSelected.Rows())
            if (other != row) {
                m_rowSelected.Erase(other);
                NoteRowChanged(other, true);
            }
    }
    // A row is noted only when the set reports a change. The state before that change is the
    // opposite of `select`, and that is what the record holds.
    if (select ? m_rowSelected.Insert(row) : m_rowSelected.Erase(row))
        NoteRowChanged(row, !select);
    return true;
}

bool CIIGroupManager::AddSelectRange(int from, int to, bool userOperation)
{
    if (!m_rowMode) {
        if (GetSelectMode() != SELECTMODE_MULTISELECT)
            return false;
        CAfterNotify scope(this, userOperation);
        for (int i = std::max(std::min(from, to), 0); i <= std::max(from, to) && i < GetElementCount(); ++i)
            SetSelect(i, true, userOperation);
        return true;
    }
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, m_rowCount - 1);
    // After the clamping, from > to means that the range lies wholly outside the rows.
    if (from > to || GetSelectMode() != SELECTMODE_MULTISELECT)
        return false;
    CAfterNotify scope(this, userOperation);
    // Only the rows that change are noted: the runs already selected are skipped.
    const std::vector<int> already = m_rowSelected.RowsIn(from, to);
    // Walks the range and the already selected rows in step, which relies on those being in
    // ascending order. For the range 2 to 6 with 3 and 4 selected, rows 2, 5 and 6 are noted.
    std::size_t k = 0;
    for (long long r = from; r <= to; ++r) {
        if (k < already.size() && already[k] == r) {
            ++k;
            continue;
        }
        NoteRowChanged(static_cast<int>(r), false);
    }
    m_rowSelected.InsertRange(from, to);
    return true;
}

void CIIGroupManager::OnRowPress(int row, UINT flags, bool right)
{
    if (!m_rowMode || row < 0 || row >= m_rowCount || m_defaultOperationDisable)
        return;
    CAfterNotify scope(this, true);
    const bool multi = GetSelectMode() == SELECTMODE_MULTISELECT;
    if (right) {
        // A right press on a selected row keeps the whole selection, and no right press moves the
        // anchor.
        if (!IsSelected(row))
            SetRowSelect(row, true, true, true);
    } else if (multi && (flags & MK_SHIFT) && m_rowAnchor >= 0) {
        // Without an anchor a Shift press falls through to the cases below, which set one. The
        // anchor stays in place here, so that the next Shift press measures from the same row.
        SelectRange(m_rowAnchor, row, true);
    } else if (multi && (flags & MK_CONTROL)) {
        SetRowSelect(row, !IsSelected(row), false, true);
        m_rowAnchor = row;
    } else {
        SetRowSelect(row, true, true, true);
        m_rowAnchor = row;
    }
    SetCursorElement(row, true);
}

int CIIGroupManager::GetRowKeyTarget(UINT key) const
{
    const int count = m_rowCount;
    if (count <= 0)
        return -1;
    int line = 1, page = 1;
    if (m_rowOwner)
        m_rowOwner->GetGroupRowKeySteps(line, page);
    // A step of at least 1 keeps the arrow and page keys moving the cursor even if the owner
    // reports 0 or less.
    line = std::max(line, 1);
    page = std::max(page, 1);
    // Held in long long so that adding a large page or line step cannot overflow.
    const long long cursor = m_rowCursor;
    long long target;
    switch (key) {
    case VK_UP: target = cursor < 0 ? count - 1 : cursor - line; break;
    case VK_DOWN: target = cursor < 0 ? 0 : cursor + line; break;
    case VK_LEFT:
        // With one row to a line there is nothing to the side, and -1 leaves the key unhandled.
        // With more, Left and Right move by one row while Up and Down move by a whole line.
        if (line == 1)
            return -1;
        target = cursor < 0 ? count - 1 : cursor - 1;
        break;
    case VK_RIGHT:
        if (line == 1)
            return -1;
        target = cursor < 0 ? 0 : cursor + 1;
        break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_PRIOR: target = cursor < 0 ? 0 : cursor - page; break;
    case VK_NEXT: target = cursor < 0 ? 0 : cursor + page; break;
    default: return -1;
    }
    // Only Up and Down can wrap round; the other keys stop at the ends. With 10 rows, a line step
    // of 4 and the cursor at 8, Down aims at 12 and lands on 9, or on 0 when round selection is
    // on.
    if (target < 0)
        target = (m_roundSelect && key == VK_UP) ? count - 1 : 0;
    if (target >= count)
        target = (m_roundSelect && key == VK_DOWN) ? 0 : count - 1;
    return static_cast<int>(target);
}

bool CIIGroupManager::MoveToRow(int target, bool shift, bool control)
{
    if (target < 0 || target >= m_rowCount)
        return false;
    CAfterNotify scope(this, true);
    const int mode = GetSelectMode();
    const bool multi = mode == SELECTMODE_MULTISELECT;
    if (multi && shift && m_rowAnchor >= 0) {
        SelectRange(m_rowAnchor, target, true);
    } else if (!(multi && control)) {
        // Ctrl in multi-select mode skips this branch: the cursor moves alone, and selection and
        // anchor stay for a later Ctrl+Space or Shift move.
        if (mode != SELECTMODE_DISABLESELECT)
            SetRowSelect(target, true, true, true);
        m_rowAnchor = target;
    }
    SetCursorElement(target, true);
    return true;
}

// The bound elements of the changed rows, the item with the rows, then the
// cursor's notices.
void CIIGroupManager::RaiseRowNotices()
{
    // A row changed when its state differs from its first record's.
    std::vector<std::pair<int, bool>> records;
    // Swapped out first, so that changes made by handlers collect in a fresh list and not in the
    // one being worked on.
    records.swap(m_rowChanged);
    // The sort must be stable, because the earliest record of a row holds its state before the
    // scope and the later ones are skipped. Records (4, true) and (4, false) for a row that is
    // selected again compare equal to the first, so row 4 is not reported.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> changed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0 && records[i].first == records[i - 1].first)
            continue;
        if (IsSelected(records[i].first) != records[i].second)
            changed.push_back(records[i].first);
    }
    const bool user = m_user;
    const std::weak_ptr<bool> alive = m_life;
    if (!changed.empty()) {
        std::vector<CIIGroupElement*> pending;
        for (int row : changed)
            if (CIIGroupElement* element = GetBoundElement(row))
                pending.push_back(element);
        if (!TellElements(pending, &CItemInterface::OnGroupElementSelectChanged, user))
            return;
        CUIntArray rows;
        for (int row : changed)
            rows.Add(static_cast<UINT>(row));
        if (CItem* item = GetItem())
            item->OnGroupManagerSelectChanged(rows, user);
        if (alive.expired())
            return;
    }
    const int before = m_rowCursorBefore;
    if (before == m_rowCursor)
        return;
    m_rowCursorBefore = m_rowCursor;
    std::vector<CIIGroupElement*> pending;
    // A row of -1 or kGoneRow finds no element here, since Bind refuses negative rows. A deleted
    // cursor row still differs from the present one, so the item is told.
    for (int row : {before, m_rowCursor})
        if (CIIGroupElement* element = GetBoundElement(row))
            pending.push_back(element);
    if (!TellElements(pending, &CItemInterface::OnGroupElementCursorChanged, user))
        return;
    if (CItem* item = GetItem())
        item->OnGroupManagerCursorChanged(user);
    if (!alive.expired())
        OnCursorElementChanged(user);
}

// ---- CIIGroupKeyDownOperation ----

CIIGroupManager::CIIGroupKeyDownOperation::CIIGroupKeyDownOperation(CIIGroupManager* manager, UINT key, UINT repeat,
                                                                    UINT flags)
    : m_manager(manager), m_key(key), m_repeat(repeat), m_flags(flags), m_shift(GetKeyState(VK_SHIFT) < 0),
      m_control(GetKeyState(VK_CONTROL) < 0)
{}

int CIIGroupManager::CIIGroupKeyDownOperation::GetDefaultTarget() const
{
    if (m_manager && m_manager->m_rowMode)
        return m_manager->GetRowKeyTarget(m_key);
    const int count = m_manager ? m_manager->GetElementCount() : 0;
    if (count == 0)
        return -1;
    const int cursor = m_manager->GetCursorElement();
    const bool round = m_manager->IsRoundSelect();
    // Elements form one line, so Left acts as Up and Right as Down. With 5 elements and the cursor
    // at 4, Down stays at 4, or goes to 0 when round selection is on. A result of -1 means that
    // the key is not a move.
    switch (m_key) {
    case VK_UP:
    case VK_LEFT:
        if (cursor < 0)
            return count - 1;
        return cursor > 0 ? cursor - 1 : (round ? count - 1 : 0);
    case VK_DOWN:
    case VK_RIGHT:
        if (cursor < 0)
            return 0;
        return cursor < count - 1 ? cursor + 1 : (round ? 0 : count - 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    default: return -1;
    }
}

bool CIIGroupManager::CIIGroupKeyDownOperation::MoveTo(int target)
{
    if (m_manager && m_manager->m_rowMode)
        return m_manager->MoveToRow(target, m_shift, m_control);
    CIIGroupElement* element = m_manager ? m_manager->GetElement(target) : nullptr;
    if (!element)
        return false;
    CAfterNotify scope(m_manager, true);
    const int mode = m_manager->GetSelectMode();
    const bool multi = mode == SELECTMODE_MULTISELECT;
    if (multi && m_shift) {
        const int anchor = m_manager->GetAnchorElement();
        // Without an anchor the range starts at the cursor, and without a cursor it is the target
        // alone. The anchor is not set here, so further Shift steps extend from the same end while
        // it exists.
        const int from = anchor >= 0 ? anchor : m_manager->GetCursorElement();
        m_manager->SelectRange(from >= 0 ? from : target, target, true);
    } else if (!(multi && m_control)) {
        if (mode != SELECTMODE_DISABLESELECT)
            Base(element)->SetSelectOn(true);
        m_manager->m_anchor = element;
    }
    if (element->m_manager == m_manager)
        m_manager->m_cursor = element;
    return true;
}

bool CIIGroupManager::CIIGroupKeyDownOperation::Do()
{
    if (!m_manager)
        return false;
    const int target = GetDefaultTarget();
    // Movement keys are settled first; Space and Ctrl+A have no target and are handled below. A
    // false result tells the caller that the key was not used.
    if (target >= 0)
        return MoveTo(target);
    const int mode = m_manager->GetSelectMode();
    if (m_key == VK_SPACE && m_manager->m_rowMode) {
        const int cursor = m_manager->m_rowCursor;
        if (cursor < 0 || mode == SELECTMODE_DISABLESELECT)
            return false;
        // Ctrl+Space toggles the cursor's row and leaves the others alone; in every other case
        // Space selects that row and drops the rest.
        if (mode == SELECTMODE_MULTISELECT && m_control)
            m_manager->SetSelect(cursor, !m_manager->IsSelected(cursor), true);
        else
            m_manager->SetSelectSingle(cursor, true, true);
        return true;
    }
    if (m_key == VK_SPACE) {
        CIIGroupElement* cursor = m_manager->m_cursor;
        if (!cursor || mode == SELECTMODE_DISABLESELECT)
            return false;
        if (mode == SELECTMODE_MULTISELECT && m_control)
            cursor->SetSelect(!cursor->IsSelected(), true);
        else
            cursor->SetSelectSingle(true, true);
        return true;
    }
    // Key codes are virtual keys, so 'A' matches the letter key whatever the state of Shift or
    // Caps Lock.
    if (m_key == 'A' && m_control && mode == SELECTMODE_MULTISELECT) {
        m_manager->SetSelectAll(true, true);
        return true;
    }
    return false;
}

// ---- CIIGroupElement ----

CIIGroupElement::~CIIGroupElement()
{
    // Leaving the group here lets the manager forget this element as cursor, anchor, bound row or
    // pending entry before its memory goes.
    Destroy();
}

void CIIGroupElement::SetGroupManager(CIIGroupManager* manager)
{
    if (manager == m_manager)
        return;
    Destroy();
    if (manager)
        manager->RegistElement(this);
}

void CIIGroupElement::BindRow(CIIGroupManager* manager, int row)
{
    // A registered element leaves its group before it is bound. The old row is given up first, so
    // if Bind refuses the new one the element ends up unbound.
    if (m_manager)
        Destroy();
    UnbindRow();
    if (manager && manager->IsRowMode())
        manager->Bind(this, row);
}

void CIIGroupElement::UnbindRow()
{
    if (m_rowManager)
        m_rowManager->Unbind(this);
    m_rowManager = nullptr;
    m_row = -1;
}

bool CIIGroupElement::SetSelect(bool select, bool userOperation)
{
    // A bound element changes the state of its row, which the manager keeps. A registered one
    // changes its own state inside a scope, so that the manager raises the notices.
    if (m_rowManager)
        return m_rowManager->SetSelect(m_row, select, userOperation);
    if (m_manager) {
        CIIGroupManager::CAfterNotify scope(m_manager, userOperation);
        return CKGroup::CElement::SetSelect(select);
    }
    // Without a manager there is no scope to report the change, so the element compares its state
    // before and after and tells its item itself.
    const bool before = IsSelected();
    const bool result = CKGroup::CElement::SetSelect(select);
    if (IsSelected() != before)
        if (CItem* item = GetItem())
            item->OnGroupElementSelectChanged(userOperation);
    return result;
}

bool CIIGroupElement::SetSelectSingle(bool select, bool userOperation)
{
    if (m_rowManager)
        return m_rowManager->SetSelectSingle(m_row, select, userOperation);
    if (!m_manager)
        return SetSelect(select, userOperation);
    CIIGroupManager::CAfterNotify scope(m_manager, userOperation);
    return SetSelectOn(select);
}

void CIIGroupElement::SetCursor(bool userOperation)
{
    if (m_rowManager) {
        m_rowManager->SetCursorElement(m_row, userOperation);
        return;
    }
    if (m_manager)
        m_manager->SetCursorElement(GetIndex(), userOperation);
}

void CIIGroupElement::Destroy()
{
    // A bound element only unbinds: its row stays in the group.
    if (m_rowManager) {
        // Must return here: going on to ReleaseElement would treat the element as a registered
        // one.
        UnbindRow();
        return;
    }
    if (m_manager) {
        const int index = GetIndex();
        m_manager->ReleaseElement(CKRange<int>(index, index + 1));
    }
}

bool CIIGroupElement::OnSelectChangeRequest(bool select)
{
    // Only selecting is put to the item; a deselection goes straight to the base class, which has
    // the last word in both cases.
    if (select && m_manager && !m_manager->IsSelectable(GetIndex()))
        return false;
    return CKGroup::CElement::OnSelectChangeRequest(select);
}

void CIIGroupElement::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    // An element bound to a row does nothing here, as BindRow takes it out of its registering
    // manager; presses on rows enter through OnRowPress.
    if (m_manager)
        m_manager->OnElementPress(this, flags, false);
}

void CIIGroupElement::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    if (m_manager)
        m_manager->OnElementPress(this, flags, true);
}
