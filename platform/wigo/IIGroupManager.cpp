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
    if (manager->m_depth++ == 0) {
        manager->m_user = userOperation;
        manager->m_cursorBefore = manager->m_cursor;
        manager->m_cursorReleased = false;
        manager->m_selectionReleased = false;
    } else if (userOperation) {
        manager->m_user = true;
    }
}

CIIGroupManager::CAfterNotify::~CAfterNotify()
{
    if (m_alive.expired() || --m_owner->m_depth > 0)
        return;
    DoNotify();  // the selection notices
    if (!m_alive.expired())
        m_owner->RaiseCursorNotices();
}

// ---- CIIGroupManager ----

CIIGroupManager::CIIGroupManager(CItem* item) : CModuleStatics(item)
{
    m_group.SetSelectMode(SELECTMODE_SINGLESELECT);
}

CIIGroupManager::~CIIGroupManager()
{
    for (int i = 0; i < GetElementCount(); ++i)
        GetElement(i)->m_manager = nullptr;
}

CKGroup::CElement* CIIGroupManager::Base(CIIGroupElement* element)
{
    return element;
}

CIIGroupElement* CIIGroupManager::Element(CKGroup::CElement* element)
{
    return static_cast<CIIGroupElement*>(element);
}

CIIGroupElement* CIIGroupManager::GetElement(int index) const
{
    return Element(m_group.GetElement(index));
}

CItem* CIIGroupManager::GetElementItem(int index) const
{
    const CIIGroupElement* element = GetElement(index);
    return element ? element->GetItem() : nullptr;
}

void CIIGroupManager::RegistElement(CIIGroupElement* element, int index)
{
    if (!element)
        return;
    if (element->m_manager && element->m_manager != this)
        element->SetGroupManager(nullptr);
    m_group.RegistElement(Base(element), index);
    element->m_manager = this;
}

void CIIGroupManager::ReleaseElement(const CKRange<int>& range)
{
    const int first = std::max(range.GetFirst(), 0);
    const int last = std::min(range.GetLast(), GetElementCount());
    if (first >= last)
        return;
    {
        CAfterNotify scope(this);
        for (int i = last - 1; i >= first; --i) {
            CIIGroupElement* element = GetElement(i);
            if (element->IsSelected())
                m_selectionReleased = true;
            if (element == m_cursor) {
                m_cursor = nullptr;
                m_cursorReleased = true;
            }
            if (element == m_cursorBefore)
                m_cursorBefore = nullptr;
            if (element == m_anchor)
                m_anchor = nullptr;
            for (std::vector<CIIGroupElement*>* pending : m_dispatches)
                std::replace(pending->begin(), pending->end(), element, static_cast<CIIGroupElement*>(nullptr));
            element->m_manager = nullptr;
            m_group.ReleaseElement(Base(element));
        }
        if (CItem* item = GetItem())
            item->OnGroupManagerReleaseElement(first, last - first);
    }
}

bool CIIGroupManager::ReplaceOrder(int index, const CUIntArray& moved)
{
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
    const CIIGroupElement* element = GetElement(index);
    return element && element->IsSelected();
}

bool CIIGroupManager::SetSelect(int index, bool select, bool userOperation)
{
    CIIGroupElement* element = GetElement(index);
    return element && element->SetSelect(select, userOperation);
}

bool CIIGroupManager::SetSelectSingle(int index, bool select, bool userOperation)
{
    CIIGroupElement* element = GetElement(index);
    return element && element->SetSelectSingle(select, userOperation);
}

bool CIIGroupManager::SetSelectAll(bool select, bool userOperation)
{
    if (select && GetSelectMode() != SELECTMODE_MULTISELECT)
        return false;
    CAfterNotify scope(this, userOperation);
    return m_group.SetSelectAll(select);
}

int CIIGroupManager::GetSelectedElement() const
{
    const CKGroup::CElement* element = m_group.GetSelectedElement();
    return element ? element->GetPosition() : -1;
}

void CIIGroupManager::GetSelectedElements(CUIntArray& out) const
{
    out.RemoveAll();
    for (int i = 0; i < GetElementCount(); ++i)
        if (IsSelected(i))
            out.Add(static_cast<UINT>(i));
}

int CIIGroupManager::GetCursorElement() const
{
    return m_cursor ? m_cursor->GetIndex() : -1;
}

void CIIGroupManager::SetCursorElement(int index, bool userOperation)
{
    CIIGroupElement* element = GetElement(index);
    if (element == m_cursor)
        return;
    CAfterNotify scope(this, userOperation);
    m_cursor = element;
}

int CIIGroupManager::GetAnchorElement() const
{
    return m_anchor ? m_anchor->GetIndex() : -1;
}

void CIIGroupManager::SetAnchorElement(int index)
{
    m_anchor = GetElement(index);
}

// Selects the elements from `from` to `to` and deselects the others.
void CIIGroupManager::SelectRange(int from, int to, bool userOperation)
{
    CAfterNotify scope(this, userOperation);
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
        if (mode != SELECTMODE_DISABLESELECT && !element->IsSelected()) {
            Base(element)->SetSelectOn(true);
            m_anchor = element;
        }
    } else if (multi && (flags & MK_SHIFT)) {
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
    if (element->m_manager == this)
        m_cursor = element;
}

bool CIIGroupManager::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (CItem* item = GetItem()) {
        const std::weak_ptr<bool> alive = m_life;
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
    const bool released = m_selectionReleased;
    m_selectionReleased = false;
    if (pending.empty() && !released)
        return;
    if (!TellElements(pending, &CItemInterface::OnGroupElementSelectChanged, user))
        return;
    CUIntArray indexes;
    for (CIIGroupElement* element : pending)
        if (element)
            indexes.Add(static_cast<UINT>(element->GetIndex()));
    if (CItem* item = GetItem())
        item->OnGroupManagerSelectChanged(indexes, user);
}

void CIIGroupManager::RaiseCursorNotices()
{
    if (m_cursor == m_cursorBefore && !m_cursorReleased)
        return;
    const bool user = m_user;
    std::vector<CIIGroupElement*> pending{m_cursorBefore, m_cursor};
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

// ---- CIIGroupKeyDownOperation ----

CIIGroupManager::CIIGroupKeyDownOperation::CIIGroupKeyDownOperation(CIIGroupManager* manager, UINT key, UINT repeat,
                                                                    UINT flags)
    : m_manager(manager), m_key(key), m_repeat(repeat), m_flags(flags), m_shift(GetKeyState(VK_SHIFT) < 0),
      m_control(GetKeyState(VK_CONTROL) < 0)
{}

int CIIGroupManager::CIIGroupKeyDownOperation::GetDefaultTarget() const
{
    const int count = m_manager ? m_manager->GetElementCount() : 0;
    if (count == 0)
        return -1;
    const int cursor = m_manager->GetCursorElement();
    const bool round = m_manager->IsRoundSelect();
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
    CIIGroupElement* element = m_manager ? m_manager->GetElement(target) : nullptr;
    if (!element)
        return false;
    CAfterNotify scope(m_manager, true);
    const int mode = m_manager->GetSelectMode();
    const bool multi = mode == SELECTMODE_MULTISELECT;
    if (multi && m_shift) {
        const int anchor = m_manager->GetAnchorElement();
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
    if (target >= 0)
        return MoveTo(target);
    const int mode = m_manager->GetSelectMode();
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
    if (m_key == 'A' && m_control && mode == SELECTMODE_MULTISELECT) {
        m_manager->SetSelectAll(true, true);
        return true;
    }
    return false;
}

// ---- CIIGroupElement ----

CIIGroupElement::~CIIGroupElement()
{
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

void CIIGroupElement::BindRow(CIIGroupRows* rows, int row)
{
    if (m_manager)
        Destroy();
    m_rows = rows;
    m_row = rows ? row : -1;
}

void CIIGroupElement::UnbindRow()
{
    m_rows = nullptr;
    m_row = -1;
}

bool CIIGroupElement::SetSelect(bool select, bool userOperation)
{
    if (m_rows)
        return m_rows->SetGroupRowSelect(m_row, select, false, userOperation);
    if (m_manager) {
        CIIGroupManager::CAfterNotify scope(m_manager, userOperation);
        return CKGroup::CElement::SetSelect(select);
    }
    const bool before = IsSelected();
    const bool result = CKGroup::CElement::SetSelect(select);
    if (IsSelected() != before)
        if (CItem* item = GetItem())
            item->OnGroupElementSelectChanged(userOperation);
    return result;
}

bool CIIGroupElement::SetSelectSingle(bool select, bool userOperation)
{
    if (m_rows)
        return m_rows->SetGroupRowSelect(m_row, select, true, userOperation);
    if (!m_manager)
        return SetSelect(select, userOperation);
    CIIGroupManager::CAfterNotify scope(m_manager, userOperation);
    return SetSelectOn(select);
}

void CIIGroupElement::SetCursor(bool userOperation)
{
    if (m_rows) {
        m_rows->SetGroupRowCursor(m_row, userOperation);
        return;
    }
    if (m_manager)
        m_manager->SetCursorElement(GetIndex(), userOperation);
}

void CIIGroupElement::Destroy()
{
    // A bound element only unbinds: its row stays in the group.
    if (m_rows) {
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
    if (select && m_manager && !m_manager->IsSelectable(GetIndex()))
        return false;
    return CKGroup::CElement::OnSelectChangeRequest(select);
}

void CIIGroupElement::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    if (m_manager)
        m_manager->OnElementPress(this, flags, false);
}

void CIIGroupElement::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    if (m_manager)
        m_manager->OnElementPress(this, flags, true);
}
