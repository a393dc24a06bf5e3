// The machinery the group views share: the per-thread table of live
// members with their integer keys, the handle that refers to one member,
// and the notify scope that reports only when the outermost one ends.
//
// Members. Every member of a group view (a sub group, an element, a super
// group) enters the calling thread's table when it is made and leaves it
// when it is destroyed. A handle checks its member is in the table before
// every operation, so a handle of a deleted member acts as empty: empty
// results, false, no effect. A member is given a 32-bit key on its first
// conversion to unsigned int; keys are never 0 and never reused, so an
// integer kept by a host finds its member again or, once the member is
// gone, nothing.
//
// Threads. The table is the calling thread's: a group view and its members
// belong to the thread of their items window.
//
// Also here: the select-mode table lookup, the guard that keeps a count
// used as a divisor at least 1, the nesting of a view's refresh scopes with
// its "laying out" guard, and the guard against echoes of a scroll sync.
#pragma once

#include <functional>
#include <unordered_map>

#include "platform/fundo/KGroup.h"

class CZuGroupViewMembers {
public:
    // The calling thread's table.
    static CZuGroupViewMembers& ForThread();

    void Enter(CKGroup::CElement* member);
    void Leave(CKGroup::CElement* member);
    bool IsLive(const CKGroup::CElement* member) const;
    // The member's key, given on first use; 0 for a member not in the table.
    unsigned int KeyOf(CKGroup::CElement* member);
    // The live member of a key, or null.
    CKGroup::CElement* Find(unsigned int key) const;

private:
    std::unordered_map<const CKGroup::CElement*, unsigned int> m_keys;  // live member -> key (0: none yet)
    std::unordered_map<unsigned int, CKGroup::CElement*> m_members;     // key -> member
    unsigned int m_lastKey = 0;
};

// A member of a group view: enters the table when made, leaves it when
// destroyed.
class CZuGroupViewMember : public CKGroup::CElement {
public:
    CZuGroupViewMember() { CZuGroupViewMembers::ForThread().Enter(this); }
    ~CZuGroupViewMember() override { CZuGroupViewMembers::ForThread().Leave(this); }
};

// A handle: one member pointer, null for the empty handle. A member no
// longer in the table reads as null.
class CZuGroupViewID {
public:
    CZuGroupViewID() = default;
    explicit CZuGroupViewID(CKGroup::CElement* member) : m_member(member) {}
    // From a key that operator unsigned int gave; an unknown key: empty.
    explicit CZuGroupViewID(unsigned int key) : m_member(CZuGroupViewMembers::ForThread().Find(key)) {}
    virtual ~CZuGroupViewID() = default;
    CZuGroupViewID(const CZuGroupViewID&) = default;
    CZuGroupViewID& operator=(const CZuGroupViewID&) = default;

    bool IsEmpty() const { return GetMember() == nullptr; }
    bool IsSelected() const;
    bool SetSelect(bool select) const;
    // This member alone becomes selected.
    bool SetSelectSingle() const;
    // 0 for an empty handle.
    explicit operator unsigned int() const;
    bool operator==(const CZuGroupViewID& other) const { return GetMember() == other.GetMember(); }
    bool operator!=(const CZuGroupViewID& other) const { return !(*this == other); }

    // The member, or null when it is empty or gone.
    CKGroup::CElement* GetMember() const;

protected:
    CKGroup::CElement* m_member = nullptr;
};

// A notify scope on a group view's manager. Scopes nest on the view
// (`depth` is the view's counter): only the outermost one reports, with
// its own flag, when it ends; inner ones report nothing. The view's own
// scope class reports from its destructor (End), so that the host sees
// that class in its callback.
class CZuGroupViewNotify : public CKGroup::CNotify {
public:
    CZuGroupViewNotify(CKGroup::CManager* manager, int& depth, bool userOperation);
    ~CZuGroupViewNotify() override { Leave(); }
    CZuGroupViewNotify(const CZuGroupViewNotify&) = delete;
    CZuGroupViewNotify& operator=(const CZuGroupViewNotify&) = delete;

    bool IsUserOperation() const { return m_user; }

protected:
    // Leaves the nesting and reports when this scope was the outermost.
    void End()
    {
        if (Leave())
            DoNotify();
    }

private:
    // True when this scope was the outermost of a live view.
    bool Leave();

    int* m_depth;
    bool m_user;
    bool m_left = false;
};

// ---- The select-mode table ----

// What a view's select mode gives: the manager's mode (CKGroup) and whether
// sub groups may be selected.
struct CZuGroupViewSelectMode {
    int manager = CKGroup::SELECTMODE_NONE;
    bool subGroups = false;
};

struct CZuGroupViewSelectModeRow {
    int key;  // the view's select mode
    CZuGroupViewSelectMode mode;
};

// The row of `key`, searched from the last row; a key not in the table gives
// the manager's mode 0 and no sub group selection.
CZuGroupViewSelectMode ZuGroupViewSelectModeOf(const CZuGroupViewSelectModeRow* rows, int count, int key);

template <int N>
CZuGroupViewSelectMode ZuGroupViewSelectModeOf(const CZuGroupViewSelectModeRow (&rows)[N], int key)
{
    return ZuGroupViewSelectModeOf(rows, N, key);
}

// Elements per row, rows and other counts that are divided by: at least 1.
constexpr int ZuGroupViewAtLeastOne(int n)
{
    return n < 1 ? 1 : n;
}

// ---- Refresh nesting ----

// The nesting of a view's refresh scopes. The view lays itself out when its
// outermost scope ends (Leave true, then RunLayout). A scope that ends while
// the layout runs only marks the view dirty, and one more pass runs after
// the layout (never more), so a layout that ends scopes cannot recurse.
class CZuGroupViewRefreshNesting {
public:
    void Enter() { ++m_depth; }
    // True when the scope that ends was the outermost.
    bool Leave()
    {
        if (m_depth > 0)
            --m_depth;
        return m_depth == 0;
    }
    int GetDepth() const { return m_depth; }
    bool IsLayingOut() const { return m_layingOut; }
    // Runs `pass` (counted), or only marks the view dirty when a pass runs.
    void RunLayout(const std::function<void()>& pass);
    // The number of passes run (the tests read it).
    int GetLayoutCount() const { return m_layoutCount; }

private:
    int m_depth = 0;
    bool m_layingOut = false;
    bool m_dirty = false;
    int m_layoutCount = 0;
};

// ---- Scroll sync ----

// Drops the echoes of a scroll sync: a sync step runs only when no sync runs
// (IsSyncing false) and holds a CScope while it runs. Each step also does
// nothing when its value equals the current one, so a chain of views
// following each other ends.
class CZuGroupViewSync {
public:
    class CScope {
    public:
        explicit CScope(CZuGroupViewSync& sync) : m_sync(sync), m_was(sync.m_syncing) { sync.m_syncing = true; }
        ~CScope() { m_sync.m_syncing = m_was; }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CZuGroupViewSync& m_sync;
        bool m_was;
    };
    bool IsSyncing() const { return m_syncing; }

private:
    bool m_syncing = false;
};
