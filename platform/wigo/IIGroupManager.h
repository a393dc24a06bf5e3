// CIIGroupManager and CIIGroupElement: a selection group of items. The
// manager is a hook module on the group's item (a list, a radio group);
// each element is a hook module on a member item, at an index in the
// manager's order (a CKGroup underneath).
//
// Notices. Every change opens a CAfterNotify scope; when the outermost
// scope ends, the elements whose selection differs from what they had at
// its start hear OnGroupElementSelectChanged, the old and the new cursor
// OnGroupElementCursorChanged, and the manager's item
// OnGroupManagerSelectChanged (the indexes of those elements) and
// OnGroupManagerCursorChanged, each with its hook modules and with the
// scope's user flag. Released elements are not told; their release raises
// OnGroupManagerReleaseElement on the manager's item at once.
//
// Rows. A manager in row mode (SetRowMode: a list whose rows have items
// only while they show) has no element modules as members: its members are
// the rows 0..count - 1 by index, and it keeps their selection (a compact
// set of runs), cursor and anchor itself, so that a row without an item is
// selected, moved over by keys and reported like any other. An element
// bound to a row (CIIGroupElement::BindRow) answers from its row and asks
// the manager for changes; the owner moves the rows (InsertRows,
// DeleteRows, ReorderRows) and raises the release and order notices
// itself. The notices are those above, once per outermost scope: the bound
// elements of the changed rows, the old and new cursor's, and the item
// with the changed rows. Nothing walks all rows: a change costs the rows it
// touches. Selection requests are not offered to OnGroupManagerIsSelectable.
//
// Default operation (unless SetDefaultOperationDisable): a left press on
// an element selects it alone, with multiple selection Ctrl toggles it and
// Shift selects from the anchor to it; a right press selects an
// unselected element alone; both make it the cursor. OnKeyDown moves the
// cursor (CIIGroupKeyDownOperation).
#pragma once

#include <memory>
#include <vector>

#include <map>

#include "platform/fundo/KGroup.h"
#include "platform/wigo/ItemListRowSet.h"
#include "platform/wigo/ItemModule.h"

class CIIGroupElement;

// The owner of a manager in row mode (a list): how far the keys step.
class CIIGroupRows {
public:
    // `line`: the rows Up and Down step over (at least 1; 1 also means
    // Left and Right are not the group's); `page`: the rows Page Up and
    // Page Down step over (at least 1).
    virtual void GetGroupRowKeySteps(int& line, int& page) const = 0;

protected:
    ~CIIGroupRows() = default;
};

class CIIGroupManager : public CModuleStatics<CIIGroupManager, CItemHookModule> {
public:
    enum enumSELECTMODE {
        SELECTMODE_DISABLESELECT = 0,
        SELECTMODE_SINGLESELECT = 1,  // a new manager's mode
        SELECTMODE_MULTISELECT = 2,
    };
    // The end of every range of indexes.
    static constexpr int kAll = 2147483647;

    // Holds the notices of the changes made inside it until the outermost
    // scope ends. The notices are the user's doing when a scope opened
    // meanwhile says so.
    class CAfterNotify : public CKGroup::CNotify {
    public:
        explicit CAfterNotify(CIIGroupManager* manager, bool userOperation = false);
        ~CAfterNotify() override;
        bool IsUserOperation() const { return m_user; }

    private:
        CIIGroupManager* m_owner;
        std::weak_ptr<bool> m_alive;
        bool m_user;
    };

    // One key on the group, with the Shift and Ctrl state of the moment.
    class CIIGroupKeyDownOperation {
    public:
        CIIGroupKeyDownOperation(CIIGroupManager* manager, UINT key, UINT repeat, UINT flags);
        virtual ~CIIGroupKeyDownOperation() = default;

        UINT GetKey() const { return m_key; }
        UINT GetRepeat() const { return m_repeat; }
        UINT GetFlags() const { return m_flags; }
        bool IsShift() const { return m_shift; }
        bool IsControl() const { return m_control; }

        // Where the key takes the cursor: Up and Left the previous element,
        // Down and Right the next (past either end: the other end with
        // round select, else it stays), Home the first, End the last; from
        // no cursor, the first (Down, Right, Home) or the last. -1 for other
        // keys or an empty group. In row mode Up and Down step over the
        // owner's line (round select: past the first row with Up, past the
        // last with Down), Left and Right only when the line is longer than
        // 1, Page Up and Page Down over its page, held within the rows.
        int GetDefaultTarget() const;
        // Moves the cursor to `target` as a key does: with multiple
        // selection Shift selects from the anchor to the target alone and
        // Ctrl only moves the cursor; otherwise the target alone becomes
        // selected and the anchor. False outside the group.
        bool MoveTo(int target);
        // The default handling: the moves above, Space (selects the cursor
        // alone; Ctrl with multiple selection toggles it) and Ctrl+A
        // (multiple selection: everything). False for other keys.
        bool Do();

    private:
        CIIGroupManager* m_manager;
        UINT m_key, m_repeat, m_flags;
        bool m_shift, m_control;
    };

    explicit CIIGroupManager(CItem* item);
    // The elements leave without notices; bound elements unbind.
    ~CIIGroupManager() override;

    // ---- Rows ----
    // Switches an empty manager to row mode for good (false when it has
    // elements); `owner` (may be null) tells the key steps.
    bool SetRowMode(CIIGroupRows* owner);
    bool IsRowMode() const { return m_rowMode; }
    // `count` rows enter before `at` (held within 0..count): later rows,
    // their selection, the cursor, the anchor and bound elements move down.
    void InsertRows(int at, int count);
    // The rows [first, first + count) leave: their selection goes, a
    // cursor or anchor on them becomes none (the cursor's change is
    // noticed), bound elements on them unbind, the later rows move up.
    void DeleteRows(int first, int count);
    // The rows take new places: `order` holds the old row at each new
    // position (a permutation of all rows). No notice.
    void ReorderRows(const std::vector<int>& order);
    // The element bound to the row, or null.
    CIIGroupElement* GetBoundElement(int row) const;
    // The number of selected members (64 bits: a run may span the rows).
    long long GetSelectedCount() const;
    // Every member of [from, to] selected (multiple selection), the others
    // kept; false otherwise or for an empty range.
    bool AddSelectRange(int from, int to, bool userOperation = false);
    // A press on a row, as a press on an element (row mode).
    void OnRowPress(int row, UINT flags, bool right);

    // ---- Elements ----
    // In row mode: the rows.
    int GetElementCount() const { return m_rowMode ? m_rowCount : m_group.GetElementCount(); }
    // Null outside the group; in row mode the row's bound element.
    CIIGroupElement* GetElement(int index) const;
    CItem* GetElementItem(int index) const;
    // Inserts the element at `index` (held within 0..count); an element of
    // another manager leaves that one first.
    void RegistElement(CIIGroupElement* element, int index = kAll);
    // The elements of the range (held within the group) leave it; then
    // OnGroupManagerReleaseElement(first index, count) on the item.
    void ReleaseElement(const CKRange<int>& range);
    void ReleaseAllElement() { ReleaseElement(CKRange<int>(0, kAll)); }
    // Moves elements as CKGroup::CManager::ReplaceOrder does; then
    // OnGroupManagerElementOrderChanged(index, moved, new range, new order)
    // on the item and its hook modules.
    bool ReplaceOrder(int index, const CUIntArray& moved);

    // ---- Selection ----
    void SetSelectMode(int mode) { m_group.SetSelectMode(mode); }
    int GetSelectMode() const { return m_group.GetSelectMode(); }
    // The item's OnGroupManagerIsSelectable(index); selection requests of
    // elements it refuses fail.
    bool IsSelectable(int index);
    bool IsSelected(int index) const;
    bool SetSelect(int index, bool select, bool userOperation = false);
    // Every other element deselected, then SetSelect.
    bool SetSelectSingle(int index, bool select, bool userOperation = false);
    // Deselecting works in every mode; selecting everything only with
    // multiple selection (false otherwise).
    bool SetSelectAll(bool select, bool userOperation = false);
    // The first selected index, or -1.
    int GetSelectedElement() const;
    void GetSelectedElements(CUIntArray& out) const;

    // ---- Cursor and anchor (-1: none) ----
    int GetCursorElement() const;
    void SetCursorElement(int index, bool userOperation = false);
    // Where Shift ranges start.
    int GetAnchorElement() const;
    void SetAnchorElement(int index);

    // ---- Switches ----
    // Keys past either end go round to the other end. Off by default.
    void SetRoundSelect(bool round) { m_roundSelect = round; }
    bool IsRoundSelect() const { return m_roundSelect; }
    // No selection by presses and keys of the group's own (its owner
    // handles them). Off by default.
    void SetDefaultOperationDisable(bool disable) { m_defaultOperationDisable = disable; }
    bool IsDefaultOperationDisable() const { return m_defaultOperationDisable; }
    // A press on the manager's item outside every element clears the
    // selection. Off by default.
    void SetRemoveSelectionOnClickExceptElement(bool remove) { m_removeOnClickExcept = remove; }
    bool RemoveSelectionOnClickExceptElement() const { return m_removeOnClickExcept; }

    // ---- Events ----
    // The manager's key handling: the item's OnGroupManagerProcKeyDown
    // first, then (unless the default operation is off)
    // CIIGroupKeyDownOperation::Do. True when the key was taken.
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

protected:
    // After the cursor notices of a scope.
    virtual void OnCursorElementChanged(bool userOperation) { (void)userOperation; }

private:
    friend class CIIGroupElement;
    class CGroup : public CKGroup::CManager {
    public:
        explicit CGroup(CIIGroupManager* owner) : m_owner(owner) {}
        void OnSelectChanged(CKGroup::CNotify* notify) override { m_owner->RaiseSelectNotices(notify); }

    private:
        CIIGroupManager* m_owner;
    };

    void OnElementPress(CIIGroupElement* element, UINT flags, bool right);
    void SelectRange(int from, int to, bool userOperation);
    // Row mode.
    bool SetRowSelect(int row, bool select, bool single, bool userOperation);
    void NoteRowChanged(int row, bool before) { m_rowChanged.emplace_back(row, before); }
    void Bind(CIIGroupElement* element, int row);
    void Unbind(CIIGroupElement* element);
    void RaiseRowNotices();
    int GetRowKeyTarget(UINT key) const;
    bool MoveToRow(int target, bool shift, bool control);
    void RaiseSelectNotices(CKGroup::CNotify* notify);
    void RaiseCursorNotices();
    bool TellElements(std::vector<CIIGroupElement*>& pending, void (CItemInterface::*slot)(bool), bool user);
    static CKGroup::CElement* Base(CIIGroupElement* element);
    static CIIGroupElement* Element(CKGroup::CElement* element);

    CGroup m_group{this};
    CIIGroupElement* m_cursor = nullptr;
    CIIGroupElement* m_anchor = nullptr;
    // The outermost scope's record.
    int m_depth = 0;
    bool m_user = false;
    CIIGroupElement* m_cursorBefore = nullptr;
    bool m_cursorReleased = false;
    bool m_selectionReleased = false;
    // Elements being told, cleared when they leave meanwhile.
    std::vector<std::vector<CIIGroupElement*>*> m_dispatches;
    bool m_roundSelect = false;
    bool m_defaultOperationDisable = false;
    bool m_removeOnClickExcept = false;
    // Row mode.
    bool m_rowMode = false;
    CIIGroupRows* m_rowOwner = nullptr;
    int m_rowCount = 0;
    CItemListRowSet m_rowSelected;
    int m_rowCursor = -1;
    int m_rowAnchor = -1;
    int m_rowCursorBefore = -1;
    std::vector<std::pair<int, bool>> m_rowChanged;  // rows touched, with their state before
    std::map<int, CIIGroupElement*> m_bound;
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
};

class CIIGroupElement : public CModuleStatics<CIIGroupElement, CItemHookModule>, private CKGroup::CElement {
public:
    explicit CIIGroupElement(CItem* item) : CModuleStatics(item) {}
    // Leaves its manager.
    ~CIIGroupElement() override;

    // Leaves the old manager and joins the new one at its end; null: none.
    void SetGroupManager(CIIGroupManager* manager);
    // Its manager, or the row-mode manager it is bound to.
    CIIGroupManager* GetGroupManager() const { return m_rowManager ? m_rowManager : m_manager; }
    CItem* GetGroupManagerItem() const
    {
        const CIIGroupManager* manager = GetGroupManager();
        return manager ? manager->GetItem() : nullptr;
    }
    // The element's index in its manager (or its row); -1 without one.
    int GetIndex() const { return m_rowManager ? m_row : GetPosition(); }

    // Binds the element to row `row` of a manager in row mode (it leaves
    // any manager it is a member of): its selection and cursor are the
    // row's from then on. The manager moves the binding when rows come,
    // go or move, and unbinds it when its row goes.
    void BindRow(CIIGroupManager* manager, int row);
    void UnbindRow();
    bool IsBoundToRow() const { return m_rowManager != nullptr; }

    bool IsSelected() const override
    {
        return m_rowManager ? m_rowManager->IsSelected(m_row) : CKGroup::CElement::IsSelected();
    }
    // Without a manager the element only changes itself (and hears
    // OnGroupElementSelectChanged).
    bool SetSelect(bool select, bool userOperation = false);
    // Every other element of the manager deselected, then SetSelect.
    bool SetSelectSingle(bool select, bool userOperation = false);
    bool IsCursor() const
    {
        return m_rowManager ? m_row >= 0 && m_rowManager->m_rowCursor == m_row
                            : (m_manager && m_manager->m_cursor == this);
    }
    void SetCursor(bool userOperation = false);

    // Releases the element's one-element range from its manager.
    void Destroy();

    void OnDestroy() override { Destroy(); }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    friend class CIIGroupManager;
    bool OnSelectChangeRequest(bool select) override;

    CIIGroupManager* m_manager = nullptr;
    CIIGroupManager* m_rowManager = nullptr;
    int m_row = -1;
};
