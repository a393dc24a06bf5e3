// CIIKeyFocusManager and CIIKeyFocusElement: a key-focus group. The
// manager is a group manager whose elements (CIIGroupElement, joined with
// SetGroupManager) are the items the keys move between; its cursor is the
// element that holds the group's focus. While the key focus lies on the
// manager's item or below it, the keys of the key mode move the cursor to
// the next drawn and enabled element, and the key focus follows it as far
// as the focus rights allow: to the nearest item with the focus right from
// the cursor's item up to the manager's item (so an element without one
// leaves the focus on the manager's item, and the cursor shows it).
#pragma once

#include "platform/wigo/IIGroupManager.h"

class CIIKeyFocusManager : public CModuleStatics<CIIKeyFocusManager, CIIGroupManager> {
public:
    enum enumKEYMODE {
        KEYMODE_TAB = 1,        // Tab forward, Shift+Tab back
        KEYMODE_UPDOWN = 2,     // Up back, Down forward
        KEYMODE_LEFTRIGHT = 4,  // Left back, Right forward
        KEYMODE_HOMEEND = 8,    // the first and the last element
    };

    // Without selection (presses and keys move the cursor only), with the
    // key mode Tab.
    explicit CIIKeyFocusManager(CItem* item);

    // A manager under parent control leaves the keys to the groups around
    // it and takes none itself. Off by default.
    void SetParentControl(bool parentControl) { m_parentControl = parentControl; }
    bool IsParentControl() const { return m_parentControl; }
    // KEYMODE_ flags.
    void SetKeyMode(UINT mode) { m_keyMode = mode; }
    UINT GetKeyMode() const { return m_keyMode; }

    // Gives the key focus to the cursor (see above) when the focus lies
    // in the group and not already in the cursor's item.
    void FocusCursor();

    // A key of the key mode that moves the cursor is taken. A move past
    // either end is left to others (Tab then goes on through the items
    // window's tab order) unless round select is on, which goes round.
    void OnTabOrderPreProcess(bool& handled, UINT key, UINT repeat, UINT flags) override;

protected:
    void OnCursorElementChanged(bool userOperation) override;

private:
    // The element the keys move from: the one whose item holds the focus,
    // else the cursor; -1 for none.
    int GetCurrentElement() const;
    // The next usable element from `from` by `step` (+1 or -1); -1 when
    // there is none before the end (round select: goes round).
    int FindUsable(int from, int step) const;

    UINT m_keyMode = KEYMODE_TAB;
    bool m_parentControl = false;
};

// The key-focus side of a group element: the element becomes the cursor
// of its group when its item gets the key focus, and the focus follows
// when the element becomes the cursor. Makes the item's CIIGroupElement
// when it has none.
class CIIKeyFocusElement : public CModuleStatics<CIIKeyFocusElement, CItemHookModule> {
public:
    explicit CIIKeyFocusElement(CItem* item);

    // The item's group element, or null.
    CIIGroupElement* GetGroupElement() const { return CIIGroupElement::GetModule(GetItem()); }

    void OnSetFocus() override;
    void OnGroupElementCursorChanged(bool userOperation) override;
};
