// CZuHookKeyFocusElementModeChange: a key-focus element whose changers
// show a focused look while the element is the focused cursor of its
// group. It keeps CIIKeyFocusElement's behaviour and, at construction, on
// focus gain and loss and on cursor changes, asks every changer of the item
// to look its record up again (the mode manager's Update(-1); the mode
// itself stays).
//
// The key-focus lookup. The first such hook in the process installs it as
// the changers' lookup, once (std::call_once), saving the lookup in effect
// then as the previous one; it is never uninstalled. For an item with this
// hook and a group element that is the cursor while the item has the focus
// (IsFocusedInherit), it first asks the previous lookup for mode M +
// "Focused". That answer counts only when the record is stored under the
// "Focused" mode itself (with the state or the default state): a record
// the previous lookup reaches by falling back to the default mode does not
// hide M's own. Otherwise, and for every other item, the previous lookup
// answers for M.
//
// Threads. The install runs once on whichever thread makes the first hook;
// the lookup then runs on every thread, on that thread's items.
#pragma once

#include "hook/ZuHookChangerBase.h"
#include "platform/wigo/IIKeyFocus.h"

class CZuHookKeyFocusElementModeChange : public CModuleStatics<CZuHookKeyFocusElementModeChange, CIIKeyFocusElement> {
public:
    explicit CZuHookKeyFocusElementModeChange(CItem* item);

    // The key-focus lookup (see above).
    static bool LookupSafeForMapInfo(CItem* item, const CZuHookChangerBase::CMapInfo& map, const CString& mode,
                                     const CString& state, CZuHookChangerBase::CInfoBase*& out);
    // The lookup saved at the install; null before it.
    static CZuHookChangerBase::LookupSafeFunction GetPreviousLookup();

    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnGroupElementCursorChanged(bool userOperation) override;

private:
    // Asks the item's changers to look their records up again.
    void Refresh();
};
