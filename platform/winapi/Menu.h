// Menus: popup menus with entries (id, text, checked, grayed, separator,
// sub-menu, per-entry bitmaps), tracked through the display backend.
#pragma once

#include <string>
#include <vector>

#include "platform/winapi/Types.h"

HMENU CreatePopupMenu();
HMENU CreateMenu();
// Destroys the menu and its sub-menus; FALSE for an unknown handle.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// MF_STRING, MF_SEPARATOR, MF_POPUP (id is the sub-menu, which the menu
// then owns), MF_CHECKED, MF_GRAYED, MF_DISABLED.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
// Before the entry at `position` (MF_BYPOSITION) or the entry with that id
// (MF_BYCOMMAND); at the end when there is none.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text);
// DeleteMenu also destroys a sub-menu; RemoveMenu keeps it.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);  // -1 for an unknown handle
// The id at a position; 0xFFFFFFFF for a sub-menu or out of range.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The entry's MF_ flags (with MF_BYCOMMAND searching sub-menus too; for a
// sub-menu entry its count in the high byte); 0xFFFFFFFF when there is no
// such entry.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuStringW(HMENU menu, UINT id, LPWSTR buffer, int size, UINT flags);
// The previous MF_CHECKED state, or 0xFFFFFFFF when there is no entry.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
// The previous MF_GRAYED | MF_DISABLED state, or -1 when there is no entry.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);
// The bitmaps shown beside an entry while it is unchecked and checked; the
// menu shows a bitmap only while it lives (it does not own them).
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);

// Shows the menu at the screen point and runs a nested loop until the
// display backend has an answer (headless: a chooser that tests set, see
// platform/display/Headless.h). An answer that is not an enabled entry
// counts as none. With TPM_RETURNCMD returns the chosen id (0 for none);
// otherwise posts WM_COMMAND with the id to `owner` and returns whether an
// entry was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void* params);
// Ends the menu being tracked on the calling thread, answering none.
BOOL EndMenu();
// For backends: whether EndMenu was called during the present track.
bool IsMenuEndRequested();

// Menu resources (ours): menus registered by id, which LoadMenuW copies.
// `menu` stays the caller's.
BOOL RegisterMenuResource(UINT id, HMENU menu);
inline LPCWSTR MAKEINTRESOURCEW(UINT id)
{
    return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id & 0xFFFF));
}
// A new copy of the menu registered under MAKEINTRESOURCEW(id); null when
// none is.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

// ---- What the display backend sees (ours) ----
struct CMenuEntry {
    UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP
    UINT_PTR id = 0;
    std::u16string text;
    HBITMAP unchecked = nullptr;  // live bitmaps only
    HBITMAP checked = nullptr;
    std::vector<CMenuEntry> popup;  // the sub-menu's entries
};
struct CTrackMenuRequest {
    HMENU menu = nullptr;
    UINT flags = 0;
    POINT point{0, 0};  // screen
    HWND owner = nullptr;
    std::vector<CMenuEntry> entries;
};
// The entries of a menu as they are now; false for an unknown handle.
bool GetMenuEntries(HMENU menu, std::vector<CMenuEntry>* entries);
