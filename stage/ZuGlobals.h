// The values that every stage and thread of the library shares, made once
// per process, in this order: the item message ids, the default item mode
// and the locks of the per-thread registries, the event names, the default
// state texts, the sort-order table, the private message ids, the window
// items' maps and the items window's size message. The XML loader's names
// and lock sit below, with the loader (xml/XMLGlobals.h, included here).
//
// They are all made together, on the first call of any of the functions
// below, and that call is made while the library loads; so a static
// initialiser of another file that asks for one first simply makes them
// then, and none can be found unmade. The event names are constants.
#pragma once

#include <mutex>
#include <vector>

#include "platform/afx/Map.h"
#include "platform/afx/String.h"
#include "platform/winapi/Thread.h"
#include "xml/XMLGlobals.h"

class CZuItemWindow;

// The event names of the event-to-command tables, matched exactly.
namespace ZuEventString {

inline constexpr const WCHAR* g_cEventLButtonDown = u"LButtonDown";
inline constexpr const WCHAR* g_cEventLButtonUp = u"LButtonUp";
inline constexpr const WCHAR* g_cEventLButtonDblClk = u"LButtonDblClk";
inline constexpr const WCHAR* g_cEventRButtonDown = u"RButtonDown";
inline constexpr const WCHAR* g_cEventRButtonUp = u"RButtonUp";
inline constexpr const WCHAR* g_cEventClick = u"Click";
inline constexpr const WCHAR* g_cEventPeriodic = u"Periodic";
inline constexpr const WCHAR* g_cEventLButtonPeriodicBegin = u"LButtonPeriodicBegin";
inline constexpr const WCHAR* g_cEventSliderPositionChanged = u"SliderPositionChanged";
inline constexpr const WCHAR* g_cEventSliderUserOperationEnd = u"SliderUserOperationEnd";
inline constexpr const WCHAR* g_cEventContextMenu = u"ContextMenu";
inline constexpr const WCHAR* g_cEventGroupManagerSelectChanged = u"GroupManagerSelectChanged";
inline constexpr const WCHAR* g_cEventListBoxSelectChanged = u"ListBoxSelectChanged";
inline constexpr const WCHAR* g_cEventComboBoxSelectChanged = u"ComboBoxSelectChanged";
inline constexpr const WCHAR* g_cEventMouseIn = u"MouseIn";
inline constexpr const WCHAR* g_cEventMouseOut = u"MouseOut";
inline constexpr const WCHAR* g_cEventCheckBoxClick = u"CheckBoxClick";
inline constexpr const WCHAR* g_cEventChangeCheck = u"ChangeCheck";
inline constexpr const WCHAR* g_cEventTextBoxChangeText = u"TextBoxChangeText";
inline constexpr const WCHAR* g_cEventDrawableChanged = u"DrawableChanged";
inline constexpr const WCHAR* g_cEventCaptureChanged = u"CaptureChanged";
inline constexpr const WCHAR* g_cEventTreeViewSelectChanged = u"TreeViewSelectChanged";

}  // namespace ZuEventString

namespace ZuGlobals {

// The mode-changed item message: the id of "CZuAttachModeManager MSGID_MODECHANGED".
int MSGID_MODECHANGED();
// The default item mode: empty.
const CString& DefaultItemMode();
// Guards the search and growth of the per-thread command observable registries.
CRITICAL_SECTION& ObservableRegistryLock();
// The posted-command item message: the id of
// "CZuCommandObserver::CReceivItem MSGID_COMMANDNOTIFY".
int MSGID_COMMANDNOTIFY();
// Guards the per-thread command observer registries.
CRITICAL_SECTION& ObserverRegistryLock();
// The item library's default state text, the copy of the arrange changer
// and the per-mode loaders.
const CString& DefaultStateText();
// The animated bitmaps' loop-overflow message (private to the library).
int MSGID_ANIMELOOPOVERFLOW();
// Guards the per-thread animated-bitmap registries.
CRITICAL_SECTION& AnimeDibRegistryLock();
// The default state text again, the tooltip changer's copy.
const CString& DefaultStateTextToolTip();
// The column-header sort orders: (0, the default item mode), (1,
// "Ascend"), (2, "Descend").
struct CSortOrder {
    int nOrder;
    CString sName;
};
const std::vector<CSortOrder>& SortOrderTable();
// The text draw hook's scrolling-text message (private).
int MSGID_TEXTSCROLL();
// Group view A's rename messages (private).
int MSGID_SUBGROUPRENAMEEND();
int MSGID_SUBGROUPRENAME();
// The list view's inline-edit messages: the edit closes, a key for the
// edit (private).
int MSGID_LISTVIEWEDITCLOSE();
int MSGID_LISTVIEWEDITKEY();

// The window items' two process-wide maps (CZuItemWindow::s_mapZuItemWindow
// and s_mapHwndToZuWindowArray). One lock guards both, taken only inside
// these calls: what they hand out are copies, so no callback ever runs
// while it is held.
class CZuItemWindowMaps {
public:
    // A self window and the window item that owns it.
    void SetSelfWindow(HWND hwnd, CZuItemWindow* item);
    void RemoveSelfWindow(HWND hwnd);
    CZuItemWindow* LookupSelfWindow(HWND hwnd) const;
    // The window items that adopted a window, in the order they came; an
    // item is listed once, and a window's list goes with its last item.
    void AddAdopter(HWND hwnd, CZuItemWindow* item);
    void RemoveAdopter(HWND hwnd, CZuItemWindow* item);
    std::vector<CZuItemWindow*> GetAdopters(HWND hwnd) const;

private:
    mutable std::mutex m_lock;
    CTypedPtrMap<CMapPtrToPtr, HWND, CZuItemWindow*> m_selfWindows;
    CMap<HWND, HWND, std::vector<CZuItemWindow*>, const std::vector<CZuItemWindow*>&> m_adopters;
};
CZuItemWindowMaps& ItemWindowMaps();

// The items window's size message, registered as "CItemsWnd WM_ITEMSWND_ONSIZE".
UINT WM_ITEMSWND_ONSIZE();

}  // namespace ZuGlobals
