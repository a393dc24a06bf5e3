/*
 * Lets handles to group members be kept after the members are gone, and keeps nested notifications
 * and layouts in order. Members enter and leave a table of their thread, and a CZuGroupViewID asks
 * that table before it touches its pointer, so a handle whose member has left acts as an empty
 * one.
 */
#include "groupview/ZuGroupViewCore.h"

// ---- CZuGroupViewMembers ----

CZuGroupViewMembers& CZuGroupViewMembers::ForThread()
{
    thread_local CZuGroupViewMembers table;
    return table;
}

void CZuGroupViewMembers::Enter(CKGroup::CElement* member)
{
    // Key 0 means that none has been given yet; entering a member twice changes nothing, since
    // emplace keeps the entry and its key.
    if (member)
        m_keys.emplace(member, 0u);
}

void CZuGroupViewMembers::Leave(CKGroup::CElement* member)
{
    const auto it = m_keys.find(member);
    if (it == m_keys.end())
        return;
    // Only members that were given a key are in the second map; both entries must go, or Find()
    // would return a member that has left.
    if (it->second != 0)
        m_members.erase(it->second);
    m_keys.erase(it);
}

bool CZuGroupViewMembers::IsLive(const CKGroup::CElement* member) const
{
    return member && m_keys.count(member) != 0;
}

unsigned int CZuGroupViewMembers::KeyOf(CKGroup::CElement* member)
{
    const auto it = m_keys.find(member);
    if (it == m_keys.end())
        return 0;
    if (it->second == 0) {
        // Keys are never reused; after 2^32 - 1 keys no more are given.
        if (m_lastKey == 0xFFFFFFFFu)
            return 0;
        // The first member asked for gets 1, the next 2; a later call for the same member returns
        // the stored key.
        it->second = ++m_lastKey;
        m_members.emplace(it->second, member);
    }
    return it->second;
}

CKGroup::CElement* CZuGroupViewMembers::Find(unsigned int key) const
{
    const auto it = m_members.find(key);
    return it == m_members.end() ? nullptr : it->second;
}

// ---- CZuGroupViewID ----

CKGroup::CElement* CZuGroupViewID::GetMember() const
{
    // Looks up the address alone, without reading through m_member, which may no longer point to
    // an object.
    return CZuGroupViewMembers::ForThread().IsLive(m_member) ? m_member : nullptr;
}

bool CZuGroupViewID::IsSelected() const
{
    const CKGroup::CElement* member = GetMember();
    return member && member->IsSelected();
}

bool CZuGroupViewID::SetSelect(bool select) const
{
    CKGroup::CElement* member = GetMember();
    return member && member->SetSelect(select);
}

bool CZuGroupViewID::SetSelectSingle() const
{
    CKGroup::CElement* member = GetMember();
    return member && member->SetSelectOn(true);
}

CZuGroupViewID::operator unsigned int() const
{
    CKGroup::CElement* member = GetMember();
    return member ? CZuGroupViewMembers::ForThread().KeyOf(member) : 0;
}

// ---- CZuGroupViewNotify ----

CZuGroupViewNotify::CZuGroupViewNotify(CKGroup::CManager* manager, int& depth, bool userOperation)
    : CKGroup::CNotify(manager), m_depth(&depth), m_user(userOperation)
{
    ++*m_depth;
}

bool CZuGroupViewNotify::Leave()
{
    // A second call must not lower the shared counter again.
    if (m_left)
        return false;
    m_left = true;
    // Without a manager the view is gone, and its counter with it.
    if (!GetManager())
        return false;
    // True just for the last one out: with two nested notifications the first to leave gets false
    // (2 to 1), the second true (1 to 0).
    return --*m_depth == 0;
}

// ---- The select-mode table ----

CZuGroupViewSelectMode ZuGroupViewSelectModeOf(const CZuGroupViewSelectModeRow* rows, int count, int key)
{
    // Searches from the end, so a later row overrides an earlier one with the same key.
    for (int i = count - 1; i >= 0; --i)
        if (rows[i].key == key)
            return rows[i].mode;
    return {};
}

// ---- CZuGroupViewRefreshNesting ----

void CZuGroupViewRefreshNesting::RunLayout(const std::function<void()>& pass)
{
    // A layout asked for during a pass is not run inside it; it marks the running one dirty, which
    // then repeats its own pass once at most.
    if (m_layingOut) {
        m_dirty = true;
        return;
    }
    m_layingOut = true;
    for (int run = 0; run < 2; ++run) {
        m_dirty = false;
        ++m_layoutCount;
        pass();
        if (!m_dirty)
            break;
    }
    m_layingOut = false;
}
