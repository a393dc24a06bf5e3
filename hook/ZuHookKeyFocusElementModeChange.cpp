/*
 * Puts a focus-aware step in front of the record lookup that all changers share, and makes an
 * item's changers look again when its focus or cursor state changes. The constructor installs the
 * step once per process; after that the events only call Refresh, and the lookup itself decides
 * from the item's present state which record applies.
 */
#include "hook/ZuHookKeyFocusElementModeChange.h"

#include <atomic>
#include <mutex>

#include "item/ZuAttachModeManager.h"
#include "stage/ZuGlobals.h"

namespace {

// Written once with release and read with acquire, since the lookup may run on other threads than
// the one that installed it.
std::atomic<CZuHookChangerBase::LookupSafeFunction> g_previous{nullptr};
std::once_flag g_installed;

void InstallLookup()
{
    std::call_once(g_installed, [] {
        // The previous lookup is saved before the new one is set; in the other order a lookup on
        // another thread could find null here and report no record.
        g_previous.store(CZuHookChangerBase::GetLookupSafeForMapInfo(), std::memory_order_release);
        CZuHookChangerBase::SetLookupSafeForMapInfo(&CZuHookKeyFocusElementModeChange::LookupSafeForMapInfo);
    });
}

// Whether the item shows its focused look: a key-focus hook, a group
// element that is the cursor, and the focus.
bool IsFocusedCursor(const CItem* item)
{
    if (!item || !CZuHookKeyFocusElementModeChange::GetModule(item))
        return false;
    const CIIGroupElement* element = CIIGroupElement::GetModule(item);
    return element && element->IsCursor() && item->IsFocusedInherit();
}

// Whether `found` is stored under exactly `mode` with the state or the
// default state.
bool IsStoredUnder(const CZuHookChangerBase::CMapInfo& map, const CString& mode, const CString& state,
                   const CZuHookChangerBase::CInfoBase* found)
{
    // Compares record addresses to tell a direct hit from a fallback. For "SelectedFocused"
    // without a record of its own, the previous lookup may return the default mode's record; that
    // is not the one stored here, so the caller goes on to "Selected".
    CZuHookChangerBase::CInfoBase* record = nullptr;
    if (map.Lookup(mode, state, record) && record == found)
        return true;
    // Cleared so that a result of the first lookup cannot pass for one of the second.
    record = nullptr;
    return map.Lookup(mode, ZuGlobals::DefaultStateText(), record) && record == found;
}

}  // namespace

CZuHookKeyFocusElementModeChange::CZuHookKeyFocusElementModeChange(CItem* item) : CModuleStatics(item)
{
    InstallLookup();
    Refresh();
}

bool CZuHookKeyFocusElementModeChange::LookupSafeForMapInfo(CItem* item, const CZuHookChangerBase::CMapInfo& map,
                                                            const CString& mode, const CString& state,
                                                            CZuHookChangerBase::CInfoBase*& out)
{
    const CZuHookChangerBase::LookupSafeFunction previous = GetPreviousLookup();
    if (!previous)
        return false;
    if (IsFocusedCursor(item)) {
        const CString focusedMode = mode + u"Focused";
        // A local result keeps `out` untouched when the focused answer is rejected.
        CZuHookChangerBase::CInfoBase* found = nullptr;
        if (previous(item, map, focusedMode, state, found) && IsStoredUnder(map, focusedMode, state, found)) {
            out = found;
            return true;
        }
    }
    return previous(item, map, mode, state, out);
}

CZuHookChangerBase::LookupSafeFunction CZuHookKeyFocusElementModeChange::GetPreviousLookup()
{
    return g_previous.load(std::memory_order_acquire);
}

void CZuHookKeyFocusElementModeChange::OnSetFocus()
{
    // The base class handles the event first, so the lookup that Refresh sets off sees the state
    // it leaves behind.
    CIIKeyFocusElement::OnSetFocus();
    Refresh();
}

void CZuHookKeyFocusElementModeChange::OnKillFocus()
{
    CIIKeyFocusElement::OnKillFocus();
    Refresh();
}

void CZuHookKeyFocusElementModeChange::OnGroupElementCursorChanged(bool userOperation)
{
    CIIKeyFocusElement::OnGroupElementCursorChanged(userOperation);
    Refresh();
}

// Focus changes which record fits while the mode text stays the same, so setting the mode again
// would not reach the changers; the update has to be asked for.
void CZuHookKeyFocusElementModeChange::Refresh()
{
    if (CItem* item = GetItem())
        CZuAttachModeManager::CreateModule(item)->Update(-1);
}
