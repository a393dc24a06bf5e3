/*
 * Keeps members in an order and a selection over them, and reports the net selection changes to
 * the manager's OnSelectChanged. Members stand in m_slots; one that leaves the middle leaves a
 * null gap, and m_counts, a Fenwick tree, then turns slots into positions and back. SetSelect asks
 * the element through OnSelectChangeRequest, then notes its old state in the registered CNotify
 * objects and updates m_candidates, the members that may be selected. A request can release
 * members or destroy the manager, so the loops that send requests register a CWalk, which
 * ReleaseElement and the manager's destructor keep current.
 */
#include "platform/fundo/KGroup.h"

#include <algorithm>

namespace {

constexpr std::size_t kNoGap = static_cast<std::size_t>(-1);

std::size_t LowBit(std::size_t i)
{
    return i & (~i + 1);
}

}  // namespace

// A pass over the members that calls out. `manager` is cleared when the
// manager goes. A pass that deselects holds its members in manager order:
// members that leave meanwhile are cleared from it; members selected
// meanwhile behind the one being deselected join it.
struct CKGroup::CManager::CWalk {
    CManager* manager;
    bool deselects;
    const CElement* keep;
    std::vector<CElement*> list;
    // The index in `list` of the entry to visit after `current`; entries before it are done, so
    // Track inserts at or behind it.
    std::size_t next = 0;
    CElement* current = nullptr;
};

// ---- CElement ----

CKGroup::CElement::~CElement()
{
    if (m_manager)
        m_manager->ReleaseElement(this);
}

int CKGroup::CElement::GetPosition() const
{
    return m_manager ? m_manager->PositionOf(this) : -1;
}

// The default accepts the request and stores the state itself; an override that returns false
// refuses the change, and SetSelect then records nothing.
bool CKGroup::CElement::OnSelectChangeRequest(bool select)
{
    m_selected = select;
    if (select && m_manager)
        m_manager->Track(this);
    return true;
}

bool CKGroup::CElement::SetSelect(bool select)
{
    if (IsSelected() == select) {
        // The state can have been set without Track, so that is caught up here; no request is
        // sent.
        if (select && m_manager)
            m_manager->Track(this);
        return true;
    }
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
    if (!select) {
        manager->Untrack(this);
        return true;
    }
    manager->Track(this);
    // The others go after the new member is selected, so during their requests more than one can
    // be selected.
    if (manager->m_selectMode == SELECTMODE_SINGLE)
        manager->DeselectOthers(this);
    return true;
}

bool CKGroup::CElement::SetSelectOn(bool select)
{
    // Clears the others whatever the select mode is; a refusal among them does not stop this
    // element's own change.
    if (m_manager)
        m_manager->DeselectOthers(this);
    return SetSelect(select);
}

// ---- CManager: members ----

CKGroup::CManager::~CManager()
{
    // Notifications and running passes are detached first, so that neither uses the manager again.
    // m_notifies stays filled, because ReleaseElement must still drop the departing members from
    // the notifications.
    for (CNotify* notify : m_notifies)
        notify->m_manager = nullptr;
    for (CWalk* walk : m_walks)
        walk->manager = nullptr;
    m_walks.clear();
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

bool CKGroup::CManager::ReleaseElement(CElement* element)
{
    if (!IsMember(element))
        return false;
    Remove(element);
    Untrack(element);
    element->m_manager = nullptr;
    // Entries are nulled, not erased, so that the `next` index of a running pass stays right.
    for (CWalk* walk : m_walks) {
        std::replace(walk->list.begin(), walk->list.end(), element, static_cast<CElement*>(nullptr));
        if (walk->current == element)
            walk->current = nullptr;
    }
    for (CNotify* notify : m_notifies) {
        notify->m_before.erase(element);
        for (INT_PTR i = notify->m_changed.GetSize(); i-- > 0;)
            if (notify->m_changed[i] == element)
                notify->m_changed.RemoveAt(i);
    }
    return true;
}

void CKGroup::CManager::ReleaseAllElement()
{
    // Taking the last member makes no gap, and the last slot is never null, because Remove trims
    // trailing gaps.
    while (!m_slots.empty())
        ReleaseElement(m_slots.back());
}

CKGroup::CElement* CKGroup::CManager::GetElement(int position) const
{
    if (position < 0 || position >= GetElementCount())
        return nullptr;
    return At(position);
}

// ---- CManager: the order ----

int CKGroup::CManager::PositionOf(const CElement* element) const
{
    // Below the first gap, slot and position agree. With slots A, gap, C, D, member C has slot 2
    // but position 1.
    const std::size_t slot = static_cast<std::size_t>(element->m_slot);
    return slot < m_firstGap ? static_cast<int>(slot) : CountBefore(slot);
}

CKGroup::CElement* CKGroup::CManager::At(int position) const
{
    const std::size_t p = static_cast<std::size_t>(position);
    return m_slots[p < m_firstGap ? p : SlotOf(position)];
}

// `position` refers to the order before the move. For A B C D, moving B to 3 lowers the place to
// 2, since B itself stood before it; without B that is in front of D, giving A C B D.
void CKGroup::CManager::Insert(const std::vector<CElement*>& elements, int position)
{
    if (elements.empty())
        return;
    // Members that move count at their old place no longer.
    int at = std::clamp(position, 0, GetElementCount());
    for (CElement* e : elements) {
        if (e->m_manager == this && e->GetPosition() < at)
            --at;
        if (e->m_manager)
            e->m_manager->ReleaseElement(e);
    }
    at = std::clamp(at, 0, GetElementCount());
    if (at == GetElementCount()) {
        for (CElement* e : elements)
            Append(e);
    } else {
        // With the gaps closed a position is also a slot. Squeeze returns early when there is no
        // gap, though a count tree may remain from earlier ones, so the tree is dropped
        // separately.
        Squeeze();
        m_counts.clear();
        m_slots.insert(m_slots.begin() + at, elements.begin(), elements.end());
        for (std::size_t i = static_cast<std::size_t>(at); i < m_slots.size(); ++i)
            m_slots[i]->m_slot = static_cast<int>(i);
    }
    for (CElement* e : elements) {
        e->m_manager = this;
        Track(e);  // its state is its own: it may come selected
    }
}

void CKGroup::CManager::Append(CElement* element)
{
    element->m_slot = static_cast<int>(m_slots.size());
    m_slots.push_back(element);
    if (m_counts.empty())
        return;
    // The new node counts its own slot and the nodes below it that it spans.
    const std::size_t node = m_slots.size();
    int count = 1;
    // For node 4, which spans slots 0 to 3, this adds nodes 3 and 2 to the slot's own 1.
    for (std::size_t j = node - 1; j > node - LowBit(node); j -= LowBit(j))
        count += m_counts[j];
    m_counts.push_back(count);
}

void CKGroup::CManager::Remove(CElement* element)
{
    const std::size_t slot = static_cast<std::size_t>(element->m_slot);
    m_slots[slot] = nullptr;
    element->m_slot = -1;
    if (slot + 1 == m_slots.size()) {
        // A Fenwick tree loses its last nodes without touching the others.
        m_slots.pop_back();
        if (!m_counts.empty())
            m_counts.pop_back();
        while (!m_slots.empty() && !m_slots.back()) {
            m_slots.pop_back();
            if (!m_counts.empty())
                m_counts.pop_back();
            --m_dead;
        }
        if (m_dead == 0)
            m_firstGap = kNoGap;
        return;
    }
    ++m_dead;
    m_firstGap = std::min(m_firstGap, slot);
    // A tree built now already leaves the member out, as its slot was cleared above; an existing
    // tree has to be corrected.
    if (m_counts.empty())
        CountSlots();
    else
        CountAdd(slot, -1);
    // Closing gaps renumbers the members, so it waits until gaps outnumber them: 3 gaps in 5 slots
    // are closed, 2 in 4 are not.
    if (m_dead > m_slots.size() - m_dead)
        Squeeze();
}

void CKGroup::CManager::Squeeze()
{
    if (m_dead == 0)
        return;
    std::erase(m_slots, nullptr);
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->m_slot = static_cast<int>(i);
    m_dead = 0;
    m_firstGap = kNoGap;
    m_counts.clear();
}

// Node i (from 1) counts the members in the slots i - LowBit(i) to i - 1.
void CKGroup::CManager::CountSlots()
{
    const std::size_t n = m_slots.size();
    m_counts.assign(n + 1, 0);
    // Each finished node is added to the next one that covers it, so one pass is enough. Slots A,
    // gap, C, D give nodes 1 to 4 the counts 1, 1, 1, 3.
    for (std::size_t i = 1; i <= n; ++i) {
        m_counts[i] += m_slots[i - 1] ? 1 : 0;
        if (const std::size_t up = i + LowBit(i); up <= n)
            m_counts[up] += m_counts[i];
    }
}

void CKGroup::CManager::CountAdd(std::size_t slot, int delta)
{
    for (std::size_t i = slot + 1; i < m_counts.size(); i += LowBit(i))
        m_counts[i] += delta;
}

int CKGroup::CManager::CountBefore(std::size_t slot) const
{
    int count = 0;
    for (std::size_t i = slot; i > 0; i -= LowBit(i))
        count += m_counts[i];
    return count;
}

// The slot of the member at `position`: the last slot before which fewer
// than position + 1 members stand.
std::size_t CKGroup::CManager::SlotOf(int position) const
{
    // Needs a built tree; At comes here only from the first gap on. In A, gap, C, D, position 1
    // looks for 2 members: node 4 holds 3, too many; node 2 holds 1 and is passed, leaving 1; node
    // 3 holds 1, not fewer, so the slot is 2.
    const std::size_t n = m_counts.size() - 1;
    std::size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    std::size_t node = 0;
    int left = position + 1;
    for (; step > 0; step /= 2)
        if (node + step <= n && m_counts[node + step] < left) {
            node += step;
            left -= m_counts[node];
        }
    return node;
}

// `index` is a position in the old order, with the moved members still counted. For A B C D, index
// 3 and moved {0}, the result is B C A D, `range` is set to 2 and 3, and `order` lists the old
// positions 1, 2, 0, 3. An out-of-range or repeated position returns false before the order
// changes.
bool CKGroup::CManager::ReplaceOrder(int index, const CUIntArray& moved, CKRange<int>* range, CUIntArray* order)
{
    Squeeze();
    const std::size_t count = m_slots.size();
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
    for (std::size_t i = 0; i < count; ++i) {
        elements[i] = m_slots[newOrder[i]];
        elements[i]->m_slot = static_cast<int>(i);
    }
    m_slots.swap(elements);
    if (range)
        range->Set(static_cast<int>(insertAt), static_cast<int>(insertAt + static_cast<std::size_t>(moved.GetSize())));
    if (order) {
        order->RemoveAll();
        for (UINT p : newOrder)
            order->Add(p);
    }
    return true;
}

// ---- CManager: selection ----

void CKGroup::CManager::Track(CElement* element)
{
    if (element->m_candidate >= 0)
        return;
    element->m_candidate = static_cast<int>(m_candidates.size());
    m_candidates.push_back(element);
    // A pass that deselects takes in a member selected behind the one it
    // is at, as a walk over the whole order would.
    for (CWalk* walk : m_walks) {
        if (!walk->deselects || element == walk->keep || element == walk->current)
            continue;
        const int at = PositionOf(element);
        // A member in front of the current one has been passed. Once the current member has left,
        // this test is skipped.
        if (walk->current && IsMember(walk->current) && at < PositionOf(walk->current))
            continue;
        const auto rest = walk->list.begin() + static_cast<std::ptrdiff_t>(walk->next);
        const auto place =
            std::find_if(rest, walk->list.end(), [&](const CElement* e) { return e && PositionOf(e) > at; });
        walk->list.insert(place, element);
    }
}

void CKGroup::CManager::Untrack(CElement* element) const
{
    if (element->m_candidate < 0)
        return;
    const std::size_t at = static_cast<std::size_t>(element->m_candidate);
    CElement* last = m_candidates.back();
    // The last candidate fills the hole. The element may itself be the last, so its index is set
    // to -1 after this.
    m_candidates[at] = last;
    last->m_candidate = static_cast<int>(at);
    m_candidates.pop_back();
    element->m_candidate = -1;
}

// Drops the candidates found deselected; the others in manager order.
std::vector<CKGroup::CElement*> CKGroup::CManager::SelectedInOrder() const
{
    std::vector<std::pair<int, CElement*>> selected;
    // Runs backwards because Untrack moves the last candidate into the hole, and that one has been
    // looked at already.
    for (std::size_t i = m_candidates.size(); i-- > 0;) {
        CElement* e = m_candidates[i];
        if (e->IsSelected())
            selected.emplace_back(PositionOf(e), e);
        else
            Untrack(e);
    }
    std::sort(selected.begin(), selected.end());
    std::vector<CElement*> out;
    out.reserve(selected.size());
    for (const auto& [position, e] : selected)
        out.push_back(e);
    return out;
}

CKGroup::CElement* CKGroup::CManager::GetSelectedElement() const
{
    CElement* first = nullptr;
    int firstAt = 0;
    for (std::size_t i = m_candidates.size(); i-- > 0;) {
        CElement* e = m_candidates[i];
        if (!e->IsSelected()) {
            Untrack(e);
            continue;
        }
        if (const int at = PositionOf(e); !first || at < firstAt) {
            first = e;
            firstAt = at;
        }
    }
    return first;
}

int CKGroup::CManager::GetSelectedElements(CArray<CElement*>& out) const
{
    out.RemoveAll();
    for (CElement* e : SelectedInOrder())
        out.Add(e);
    return static_cast<int>(out.GetSize());
}

// Selecting reads the members from the live order, so that a request that
// releases members never leaves the loop a pointer to a member that went.
bool CKGroup::CManager::SetSelectAll(bool select)
{
    if (!select)
        return DeselectOthers(nullptr);
    CWalk walk{this, false, nullptr, {}, 0, nullptr};
    m_walks.push_back(&walk);
    bool all = true;
    for (int p = 0; p < GetElementCount(); ++p) {
        if (!At(p)->SetSelect(true))
            all = false;
        // The manager is gone, and m_walks with it, so the pass is not taken out.
        if (!walk.manager)
            return all;
    }
    std::erase(m_walks, &walk);
    return all;
}

// Only the members that may be selected are asked, in manager order; the
// others would answer a deselection without a request.
bool CKGroup::CManager::DeselectOthers(const CElement* keep)
{
    CWalk walk{this, true, keep, SelectedInOrder(), 0, nullptr};
    std::erase(walk.list, keep);
    m_walks.push_back(&walk);
    bool all = true;
    while (walk.next < walk.list.size()) {
        CElement* e = walk.list[walk.next++];
        if (!e)
            continue;
        walk.current = e;
        if (!e->SetSelect(false))
            all = false;
        if (!walk.manager)
            return all;
    }
    std::erase(m_walks, &walk);
    return all;
}

// For an element that has changed its state without SetSelect; `before` is the state it had.
void CKGroup::CManager::NotifySelectChanged(CElement* element, bool before)
{
    if (!IsMember(element))
        return;
    Record(element, before);
    Track(element);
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
    std::vector<std::pair<int, CElement*>> changed;
    // Only net changes count: a member selected and deselected again since the last call is left
    // out.
    for (const auto& [element, before] : m_before)
        if (element->IsSelected() != before)
            changed.emplace_back(element->GetPosition(), element);
    // Emptied before the call out, so changes made inside OnSelectChanged are kept for the next
    // DoNotify.
    m_before.clear();
    std::sort(changed.begin(), changed.end());
    m_changed.RemoveAll();
    for (const auto& [position, e] : changed)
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
