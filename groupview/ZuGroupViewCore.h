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
#pragma once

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
