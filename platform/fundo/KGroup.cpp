#include "platform/fundo/KGroup.h"

#include <algorithm>

// ---- CElement ----

CKGroup::CElement::~CElement()
{
    if (m_manager)
        m_manager->ReleaseElement(this);
}

bool CKGroup::CElement::OnSelectChangeRequest(bool select)
{
    m_selected = select;
    return true;
}

bool CKGroup::CElement::SetSelect(bool select)
{
    if (IsSelected() == select)
        return true;
    CManager* manager = m_manager;
    if (select && manager && manager->m_selectMode == SELECTMODE_NONE)
        return false;
    if (!OnSelectChangeRequest(select))
        return false;
    // The request may have changed the membership.
    if (m_manager != manager || !manager)
        return IsSelected() == select;
    if (IsSelected() != select)
        return false;
    manager->Record(this, !select);
    if (select && manager->m_selectMode == SELECTMODE_SINGLE)
        manager->DeselectOthers(this);
    return true;
}

bool CKGroup::CElement::SetSelectOn(bool select)
{
    if (m_manager)
        m_manager->DeselectOthers(this);
    return SetSelect(select);
}

// ---- CManager ----

CKGroup::CManager::~CManager()
{
    for (CNotify* notify : m_notifies)
        notify->m_manager = nullptr;
    ReleaseAllElement();
}

void CKGroup::CManager::RegistElement(CElement* element, int position)
{
    if (element)
        Insert({element}, position);
}

void CKGroup::CManager::RegistElement(const CArray<CElement*>& elements, int position)
{
    std::vector<CElement*> list;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        if (CElement* e = elements[i]; e && std::find(list.begin(), list.end(), e) == list.end())
            list.push_back(e);
    Insert(list, position);
}

void CKGroup::CManager::Insert(const std::vector<CElement*>& elements, int position)
{
    if (elements.empty())
        return;
    // Members that move count at their old place no longer.
    int at = std::clamp(position, 0, GetElementCount());
    for (CElement* e : elements) {
        if (e->m_manager == this && e->m_position < at)
            --at;
        if (e->m_manager)
            e->m_manager->ReleaseElement(e);
    }
    at = std::clamp(at, 0, GetElementCount());
    m_elements.insert(m_elements.begin() + at, elements.begin(), elements.end());
    for (CElement* e : elements)
        e->m_manager = this;
    Reindex(static_cast<std::size_t>(at));
}

bool CKGroup::CManager::ReleaseElement(CElement* element)
{
    if (!IsMember(element))
        return false;
    const std::size_t at = static_cast<std::size_t>(element->m_position);
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(at));
    element->m_manager = nullptr;
    element->m_position = -1;
    for (CNotify* notify : m_notifies) {
        notify->m_before.erase(element);
        for (INT_PTR i = notify->m_changed.GetSize(); i-- > 0;)
            if (notify->m_changed[i] == element)
                notify->m_changed.RemoveAt(i);
    }
    Reindex(at);
    return true;
}

void CKGroup::CManager::ReleaseAllElement()
{
    while (!m_elements.empty())
        ReleaseElement(m_elements.back());
}

void CKGroup::CManager::Reindex(std::size_t from)
{
    for (std::size_t i = from; i < m_elements.size(); ++i)
        m_elements[i]->m_position = static_cast<int>(i);
}

CKGroup::CElement* CKGroup::CManager::GetElement(int position) const
{
    if (position < 0 || position >= GetElementCount())
        return nullptr;
    return m_elements[static_cast<std::size_t>(position)];
}

CKGroup::CElement* CKGroup::CManager::GetSelectedElement() const
{
    for (CElement* e : m_elements)
        if (e->IsSelected())
            return e;
    return nullptr;
}

int CKGroup::CManager::GetSelectedElements(CArray<CElement*>& out) const
{
    out.RemoveAll();
    for (CElement* e : m_elements)
        if (e->IsSelected())
            out.Add(e);
    return static_cast<int>(out.GetSize());
}

// The loops read the members from the live order, so that a request that
// releases members never leaves them a pointer to a member that went.
bool CKGroup::CManager::SetSelectAll(bool select)
{
    bool all = true;
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        if (!m_elements[i]->SetSelect(select))
            all = false;
    return all;
}

void CKGroup::CManager::DeselectOthers(const CElement* keep)
{
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        if (CElement* other = m_elements[i]; other != keep && other->IsSelected())
            other->SetSelect(false);
}

bool CKGroup::CManager::ReplaceOrder(int index, const CUIntArray& moved, CKRange<int>* range, CUIntArray* order)
{
    const std::size_t count = m_elements.size();
    std::vector<bool> taken(count, false);
    for (INT_PTR i = 0; i < moved.GetSize(); ++i) {
        const UINT p = moved[i];
        if (p >= count || taken[p])
            return false;
        taken[p] = true;
    }
    const std::size_t before = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(count)));
    std::vector<UINT> rest;
    std::size_t insertAt = 0;
    for (std::size_t p = 0; p < count; ++p) {
        if (taken[p])
            continue;
        if (p < before)
            ++insertAt;
        rest.push_back(static_cast<UINT>(p));
    }
    std::vector<UINT> newOrder(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(insertAt));
    for (INT_PTR i = 0; i < moved.GetSize(); ++i)
        newOrder.push_back(moved[i]);
    newOrder.insert(newOrder.end(), rest.begin() + static_cast<std::ptrdiff_t>(insertAt), rest.end());

    std::vector<CElement*> elements(count);
    for (std::size_t i = 0; i < count; ++i)
        elements[i] = m_elements[newOrder[i]];
    m_elements.swap(elements);
    Reindex(0);
    if (range)
        range->Set(static_cast<int>(insertAt), static_cast<int>(insertAt + static_cast<std::size_t>(moved.GetSize())));
    if (order) {
        order->RemoveAll();
        for (UINT p : newOrder)
            order->Add(p);
    }
    return true;
}

void CKGroup::CManager::NotifySelectChanged(CElement* element, bool before)
{
    if (IsMember(element))
        Record(element, before);
}

void CKGroup::CManager::Record(CElement* element, bool before)
{
    for (CNotify* notify : m_notifies)
        notify->m_before.emplace(element, before);  // keeps the first state
}

// ---- CNotify ----

CKGroup::CNotify::CNotify(CManager* manager) : m_manager(manager)
{
    if (m_manager)
        m_manager->m_notifies.push_back(this);
}

CKGroup::CNotify::~CNotify()
{
    if (m_manager)
        std::erase(m_manager->m_notifies, this);
}

void CKGroup::CNotify::DoNotify()
{
    if (!m_manager)
        return;
    std::vector<CElement*> changed;
    for (const auto& [element, before] : m_before)
        if (element->IsSelected() != before)
            changed.push_back(element);
    m_before.clear();
    std::sort(changed.begin(), changed.end(),
              [](const CElement* a, const CElement* b) { return a->GetPosition() < b->GetPosition(); });
    m_changed.RemoveAll();
    for (CElement* e : changed)
        m_changed.Add(e);
    m_manager->OnSelectChanged(this);
    m_changed.RemoveAll();
}

// ---- Ranges ----

bool CKGroup::GetBetweenElement(CElement* from, CElement* to, CArray<CElement*>& out)
{
    out.RemoveAll();
    if (!from && !to)
        return false;
    if (!from || !to || from == to) {
        out.Add(from ? from : to);
        return true;
    }
    CManager* manager = from->GetManager();
    if (!manager || manager != to->GetManager())
        return false;
    const int a = std::min(from->GetPosition(), to->GetPosition());
    const int b = std::max(from->GetPosition(), to->GetPosition());
    for (int p = a; p <= b; ++p)
        out.Add(manager->GetElement(p));
    return true;
}
