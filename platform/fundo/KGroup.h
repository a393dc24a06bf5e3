// CKGroup: a selection group. A manager keeps its members in an order (a
// member's position is its index in that order) and a select mode; each
// member answers and changes its own selection. Notify scopes gather the
// selection changes made while they are open, and DoNotify reports them to
// the manager's OnSelectChanged.
//
// Costs. Releasing a member costs O(log n) amortised (releasing all n from
// any end or the middle, O(n log n)); a member's position and the member at
// a position cost O(1), or O(log n) while released members leave gaps in
// the order. Inserting costs O(1) at the end, O(n) elsewhere. The manager
// knows which members may be selected, so that deselecting the others
// (single selection, SetSelectOn) and finding the selected members cost in
// proportion to the selection, not to the group's size. It learns of a
// selection through SetSelect, the default state and NotifySelectChanged:
// a member that keeps its state elsewhere reports with NotifySelectChanged
// every change that its OnSelectChangeRequest did not make (the notices
// need it as well).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/afx/Array.h"
#include "platform/fundo/KRange.h"

class CKGroup {
public:
    class CManager;
    class CNotify;

    enum enumSELECTMODE {
        SELECTMODE_NONE = 0,    // no member can be selected
        SELECTMODE_SINGLE = 1,  // selecting a member deselects the others
        SELECTMODE_MULTI = 2,   // members are selected independently (a new manager's mode)
    };

    class CElement {
    public:
        CElement() = default;
        // Leaves its manager.
        virtual ~CElement();
        CElement(const CElement&) = delete;
        CElement& operator=(const CElement&) = delete;

        CManager* GetManager() const { return m_manager; }
        // The member's index in its manager's order; -1 without a manager.
        int GetPosition() const;

        // The default answers the state the member keeps itself.
        virtual bool IsSelected() const { return m_selected; }
        // Asks for the state `select`; true when the member has it then. A
        // member that has it already succeeds without asking
        // OnSelectChangeRequest. Otherwise the manager's select mode
        // decides: with no selection a selection is refused; with single
        // selection the other members are deselected once this one was
        // granted. A member without a manager only asks itself.
        bool SetSelect(bool select);
        // Every other member of the manager deselected (in manager order),
        // then SetSelect.
        bool SetSelectOn(bool select);
        bool SetSelectSingle() { return SetSelectOn(true); }

    protected:
        // Makes the change; true when it was granted. The default keeps
        // the state in the member and grants it.
        virtual bool OnSelectChangeRequest(bool select);

    private:
        friend class CManager;
        CManager* m_manager = nullptr;
        int m_slot = -1;       // where the manager's order holds it
        int m_candidate = -1;  // where the manager's possibly selected members hold it
        bool m_selected = false;
    };

    class CManager {
    public:
        // The position that appends.
        static constexpr int kEnd = 2147483647;

        CManager() = default;
        // The members stay, without a manager; open scopes lose it.
        virtual ~CManager();
        CManager(const CManager&) = delete;
        CManager& operator=(const CManager&) = delete;

        // Inserts at `position` (held within 0..count), the array's members
        // in their order. A member of another manager leaves that one
        // first; a member of this one moves. Null entries are skipped.
        void RegistElement(CElement* element, int position = kEnd);
        void RegistElement(const CArray<CElement*>& elements, int position = kEnd);
        // The member leaves the order, keeping its own state; false when it
        // is not a member.
        bool ReleaseElement(CElement* element);
        void ReleaseAllElement();

        int GetElementCount() const { return static_cast<int>(m_slots.size() - m_dead); }
        // Null outside 0..count - 1.
        CElement* GetElement(int position) const;
        bool IsMember(const CElement* element) const { return element && element->m_manager == this; }

        // Values other than 0 and 1 act as multiple selection. The current
        // selection is not touched.
        void SetSelectMode(int mode) { m_selectMode = mode; }
        int GetSelectMode() const { return m_selectMode; }
        // The first selected member in order, or null.
        CElement* GetSelectedElement() const;
        // The selected members in order; their count.
        int GetSelectedElements(CArray<CElement*>& out) const;
        // SetSelect on every member in order; false when one was refused.
        bool SetSelectAll(bool select);

        // Moves the members at the positions `moved` (in the order given)
        // so that they stand together where the member at `index` stood
        // (before it; `index` at or past the count: at the end; below 0: at
        // the start). `range` receives the positions they take, `order`
        // the old position of the member at each new position. False, and
        // nothing moved, when a position is out of range or given twice.
        bool ReplaceOrder(int index, const CUIntArray& moved, CKRange<int>* range = nullptr,
                          CUIntArray* order = nullptr);

        // For a member whose selection changed without SetSelect (it keeps
        // its state elsewhere): `before` is the state it had. The open
        // scopes gather the change.
        void NotifySelectChanged(CElement* element, bool before);

        // Called by CNotify::DoNotify with the scope; the default does
        // nothing.
        virtual void OnSelectChanged(CNotify* notify) { (void)notify; }

    private:
        friend class CElement;
        friend class CNotify;
        struct CWalk;

        // The order: m_slots holds the members, null where one left. Once
        // a slot was null, m_counts is a Fenwick tree of the slots that
        // hold a member (until the slots are squeezed or shifted), so that
        // positions and slots convert in O(log n); below m_firstGap a slot
        // is the position. Gaps are squeezed out when they outnumber the
        // members; the last slot is never a gap.
        int PositionOf(const CElement* element) const;
        CElement* At(int position) const;
        void Insert(const std::vector<CElement*>& elements, int position);
        void Append(CElement* element);
        void Remove(CElement* element);
        void Squeeze();
        void CountSlots();
        void CountAdd(std::size_t slot, int delta);
        int CountBefore(std::size_t slot) const;
        std::size_t SlotOf(int position) const;

        // The members that may be selected: every member registered,
        // selected or reported since it was last found deselected.
        void Track(CElement* element);
        void Untrack(CElement* element) const;
        std::vector<CElement*> SelectedInOrder() const;
        bool DeselectOthers(const CElement* keep);
        void Record(CElement* element, bool before);

        std::vector<CElement*> m_slots;
        std::vector<int> m_counts;
        std::size_t m_dead = 0;
        std::size_t m_firstGap = static_cast<std::size_t>(-1);
        mutable std::vector<CElement*> m_candidates;
        std::vector<CWalk*> m_walks;
        std::vector<CNotify*> m_notifies;
        int m_selectMode = SELECTMODE_MULTI;
    };

    // A scope on a manager. Scopes nest; each gathers every change made
    // while it is open. Ending one reports nothing: DoNotify reports.
    class CNotify {
    public:
        explicit CNotify(CManager* manager);
        virtual ~CNotify();
        CNotify(const CNotify&) = delete;
        CNotify& operator=(const CNotify&) = delete;

        // Null once the manager is gone.
        CManager* GetManager() const { return m_manager; }
        // Calls the manager's OnSelectChanged(this), also when nothing
        // changed; meanwhile GetChangedElements gives the members whose
        // state differs from the one they had when the scope began (or at
        // the last DoNotify), in manager order. Then gathers anew.
        void DoNotify();
        const CArray<CElement*>& GetChangedElements() const { return m_changed; }

    private:
        friend class CManager;
        CManager* m_manager;
        std::unordered_map<CElement*, bool> m_before;  // a changed member and its first state
        CArray<CElement*> m_changed;
    };

    CKGroup() = delete;

    // The members from `from` to `to`, both included, in manager order
    // (whichever comes first). With one of them null, the other one alone;
    // the same member, itself. False, and `out` empty, when both are null
    // or they belong to no common manager.
    static bool GetBetweenElement(CElement* from, CElement* to, CArray<CElement*>& out);
};
