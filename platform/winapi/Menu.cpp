/*
 * Holds menus in one process-wide table from handle to entry list, with a second map from resource
 * id to a template menu. Entries name their sub-menus by handle, so searching, copying and
 * destroying walk the tree by looking up one handle after another. Tracking gives the display
 * backend a snapshot of the tree, waits for its answer without holding the lock, and checks that
 * answer against the menu as it is by then.
 */
#include "platform/winapi/Menu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/winapi/Backend.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace {

// The flags an entry stores. Others, such as MF_BYPOSITION, only say how to find an entry and are
// dropped.
constexpr UINT kStateFlags = MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP;
constexpr UINT kNoEntry = 0xFFFFFFFF;

// MF_POPUP decides whether `popup` or `id` is in use; the other keeps its default.
struct Item {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::u16string text;
    HMENU popup = nullptr;
    HBITMAP unchecked = nullptr;
    HBITMAP checked = nullptr;
};
struct Menu {
    std::vector<Item> items;
};
struct MenuTable {
    std::recursive_mutex lock;  // DestroyMenu recurses into sub-menus
    std::unordered_map<HMENU, std::unique_ptr<Menu>> menus;
    std::unordered_map<UINT, HMENU> resources;
};

MenuTable& Menus()
{
    static MenuTable& table = *new MenuTable;  // never destroyed: see WindowTable.h
    return table;
}

// Call with the table's lock held, and keep it while using the result: another thread could
// destroy the menu otherwise.
Menu* FindMenu(HMENU h)
{
    const auto it = Menus().menus.find(h);
    return it == Menus().menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu()
{
    const HMENU h = reinterpret_cast<HMENU>(NextHandleValue());
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    t.menus.emplace(h, std::make_unique<Menu>());
    return h;
}

// The entry by position or by command (searching sub-menus); `owner` gets
// the menu that holds it.
Item* FindItem(HMENU menu, UINT position, UINT flags, Menu** owner = nullptr, std::size_t* index = nullptr)
{
    Menu* m = FindMenu(menu);
    if (!m)
        return nullptr;
    // A position counts only this menu's own entries; sub-menus are not searched.
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size())
            return nullptr;
        if (owner)
            *owner = m;
        if (index)
            *index = position;
        return &m->items[position];
    }
    // Searches depth first in entry order, so the first match wins when an id occurs twice. The
    // pointer returned is good only until the owner's list changes.
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        // Sub-menu entries and separators never match a command, so a separator added with id 0 is
        // not found as command 0.
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == position) {
            if (owner)
                *owner = m;
            if (index)
                *index = i;
            return &it;
        }
        if (it.flags & MF_POPUP)
            if (Item* inner = FindItem(it.popup, position, flags, owner, index))
                return inner;
    }
    return nullptr;
}

Item MakeItem(UINT flags, UINT_PTR id, LPCWSTR text)
{
    Item it;
    it.flags = flags & kStateFlags;
    // With MF_POPUP the `id` argument is really the sub-menu's handle.
    if (flags & MF_POPUP)
        it.popup = reinterpret_cast<HMENU>(id);
    else
        it.id = id;
    if (text && !(flags & MF_SEPARATOR))
        it.text = text;
    return it;
}

bool Entries(HMENU menu, std::vector<CMenuEntry>* out)
{
    const Menu* m = FindMenu(menu);
    if (!m)
        return false;
    out->clear();
    for (const Item& it : m->items) {
        CMenuEntry e;
        e.flags = it.flags;
        e.id = it.id;
        e.text = it.text;
        // Called with null outputs just to ask whether the bitmap still lives; a deleted one shows
        // as none. This takes the lock in Gdi.cpp while the menu lock is held, which cannot
        // deadlock because Gdi.cpp never calls back into menus.
        e.unchecked = GetBitmapPixels(it.unchecked, nullptr, nullptr, nullptr) ? it.unchecked : nullptr;
        e.checked = GetBitmapPixels(it.checked, nullptr, nullptr, nullptr) ? it.checked : nullptr;
        // The result is ignored: a sub-menu that has been destroyed simply appears with no
        // entries.
        if (it.flags & MF_POPUP)
            Entries(it.popup, &e.popup);
        out->push_back(std::move(e));
    }
    return true;
}

// Copies the whole tree, giving each sub-menu a new handle, so that destroying the copy leaves the
// source whole. Bitmaps are not duplicated: both trees refer to the same handles.
HMENU Copy(HMENU source)
{
    std::vector<Item> items;
    {
        MenuTable& t = Menus();
        std::lock_guard guard(t.lock);
        const Menu* m = FindMenu(source);
        if (!m)
            return nullptr;
        items = m->items;
    }
    for (Item& it : items)
        if (it.flags & MF_POPUP)
            it.popup = Copy(it.popup);
    const HMENU copy = NewMenu();
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    // Nobody else has been given this handle yet, so the lookup finds the menu.
    FindMenu(copy)->items = std::move(items);
    return copy;
}

// One flag per thread: EndMenu called on another thread sets that thread's flag and does not show
// up here.
thread_local bool t_endMenu = false;

}  // namespace

HMENU CreatePopupMenu()
{
    return NewMenu();
}

HMENU CreateMenu()
{
    return NewMenu();
}

BOOL DestroyMenu(HMENU menu)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    const auto it = t.menus.find(menu);
    if (it == t.menus.end())
        return FALSE;
    // The menu leaves the table before its sub-menus go, so a handle met again further down is no
    // longer found and ends the recursion. `dead` keeps the entries alive for the loop.
    const std::unique_ptr<Menu> dead = std::move(it->second);
    t.menus.erase(it);
    for (const Item& item : dead->items)
        if (item.flags & MF_POPUP)
            DestroyMenu(item.popup);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    return FindMenu(menu) ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    Menu* m = FindMenu(menu);
    // A sub-menu must already exist when it is attached.
    if (!m || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(id))))
        return FALSE;
    m->items.push_back(MakeItem(flags, id, text));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    Menu* m = FindMenu(menu);
    if (!m || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(id))))
        return FALSE;
    Menu* owner = m;
    std::size_t index = m->items.size();
    // `flags` both locates the place and describes the new entry. By command the match may lie in
    // a sub-menu, and then the new entry goes in there, not into `menu`. By position, 3 in a menu
    // of three entries finds nothing and so appends.
    if (!FindItem(menu, position, flags, &owner, &index)) {
        owner = m;
        index = m->items.size();
    }
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), MakeItem(flags, id, text));
    return TRUE;
}

namespace {

BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy)
{
    HMENU popup = nullptr;
    {
        MenuTable& t = Menus();
        std::lock_guard guard(t.lock);
        Menu* owner = nullptr;
        std::size_t index = 0;
        Item* it = FindItem(menu, position, flags, &owner, &index);
        if (!it)
            return FALSE;
        // Read before the erase, which destroys the entry. Only a search by position can get here
        // with a sub-menu, since one by command skips them.
        if (it->flags & MF_POPUP)
            popup = it->popup;
        owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Without `destroy` the sub-menu stays in the table, and the caller has to destroy it or
    // attach it again.
    if (destroy && popup)
        DestroyMenu(popup);
    return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return Remove(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return Remove(menu, position, flags, false);
}

int GetMenuItemCount(HMENU menu)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    const Menu* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    const Item* it = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // A separator is not singled out: it gives the id it was added with.
    return !it || (it->flags & MF_POPUP) ? kNoEntry : static_cast<UINT>(it->id);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    const Item* it = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return it && (it->flags & MF_POPUP) ? it->popup : nullptr;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    const Item* it = FindItem(menu, id, flags);
    if (!it)
        return kNoEntry;
    UINT state = it->flags & kStateFlags;
    if (it->flags & MF_POPUP)
        if (const Menu* sub = FindMenu(it->popup))
            state |= static_cast<UINT>(sub->items.size() & 0xFF) << 8;
    // A sub-menu entry with three entries inside and no other flags gives 0x0310: the count 3
    // above MF_POPUP, 0x10.
    return state;
}

int GetMenuStringW(HMENU menu, UINT id, LPWSTR buffer, int size, UINT flags)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    const Item* it = FindItem(menu, id, flags);
    if (!it)
        return 0;
    // Without a buffer this answers the length of the text, not counting a terminator.
    if (!buffer || size <= 0)
        return static_cast<int>(it->text.size());
    return CopyText(it->text, buffer, size);
}

namespace {

// Replaces the `mask` bits of an entry's flags by those of `flags`; the old
// bits, or `missing` when there is no such entry.
UINT SwapFlags(HMENU menu, UINT id, UINT flags, UINT mask, UINT missing)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    // Only MF_BYPOSITION matters to the search; MF_BYCOMMAND is 0, so leaving it out means by
    // command.
    Item* it = FindItem(menu, id, flags & MF_BYPOSITION);
    if (!it)
        return missing;
    const UINT old = it->flags & mask;
    // Bits outside `mask` survive: checking a grayed entry turns 0x1 into 0x9 and returns 0, as it
    // was unchecked.
    it->flags = (it->flags & ~mask) | (flags & mask);
    return old;
}

}  // namespace

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    return SwapFlags(menu, id, check, MF_CHECKED, kNoEntry);
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    // As an int, 0xFFFFFFFF is -1. A result of 0 is no failure: it says the entry was enabled
    // before.
    return static_cast<BOOL>(SwapFlags(menu, id, enable, MF_GRAYED | MF_DISABLED, kNoEntry));
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked)
{
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    Item* it = FindItem(menu, position, flags);
    if (!it)
        return FALSE;
    // Stored unchecked; whether the bitmaps live is looked at each time the entries are read.
    it->unchecked = unchecked;
    it->checked = checked;
    return TRUE;
}

bool GetMenuEntries(HMENU menu, std::vector<CMenuEntry>* entries)
{
    if (!entries)
        return false;
    MenuTable& t = Menus();
    std::lock_guard guard(t.lock);
    return Entries(menu, entries);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu))
        return FALSE;
    // Sent, not posted, and before the entries are read, so the changes the owner makes in its
    // handler appear in the menu shown.
    if (owner && !(flags & TPM_NONOTIFY))
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    CTrackMenuRequest request;
    request.menu = menu;
    request.flags = flags;
    request.point = POINT{x, y};
    request.owner = owner;
    // Can fail although the menu existed above, as the owner's handler may have destroyed it.
    if (!GetMenuEntries(menu, &request.entries))
        return FALSE;
    // Clears a request made before this track, which would otherwise end it at once.
    t_endMenu = false;
    // Runs a nested loop, so the lock must not be held: handlers may change or destroy menus
    // meanwhile.
    UINT_PTR id = GetDisplayBackend().TrackPopupMenu(request);
    t_endMenu = false;
    {
        MenuTable& t = Menus();
        std::lock_guard guard(t.lock);
        // Looks the answer up afresh: an entry that was removed or grayed during the track counts
        // as no choice. Id 0 always means none, so an entry with that id cannot be chosen.
        const Item* it = id ? FindItem(menu, static_cast<UINT>(id), MF_BYCOMMAND) : nullptr;
        if (!it || (it->flags & (MF_GRAYED | MF_DISABLED)))
            id = 0;
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    // Posted, so the command reaches the owner through its message loop and not inside this call.
    if (id && owner)
        PostMessageW(owner, WM_COMMAND, id, 0);
    return id ? TRUE : FALSE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, void*)
{
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

BOOL EndMenu()
{
    t_endMenu = true;
    CThreadLoop::Current().PostTask([] {});  // wakes a loop waiting for the answer
    return TRUE;
}

bool IsMenuEndRequested()
{
    return t_endMenu;
}

BOOL RegisterMenuResource(UINT id, HMENU menu)
{
    const HMENU copy = Copy(menu);
    if (!copy)
        return FALSE;
    HMENU old = nullptr;
    {
        MenuTable& t = Menus();
        std::lock_guard guard(t.lock);
        // Keeps 16 bits, as MAKEINTRESOURCEW does, so 0x10005 and 5 share a slot. A new id starts
        // with a null handle.
        HMENU& slot = t.resources[id & 0xFFFF];
        old = slot;
        slot = copy;
    }
    // Destroyed only after the slot holds the new copy, so the map never names a dead menu.
    if (old)
        DestroyMenu(old);
    return TRUE;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name)
{
    const auto v = reinterpret_cast<std::uintptr_t>(name);
    // Values below 0x10000 are ids made by MAKEINTRESOURCEW; a pointer to a real string name finds
    // nothing.
    if (v >= 0x10000)
        return nullptr;
    HMENU source;
    {
        MenuTable& t = Menus();
        std::lock_guard guard(t.lock);
        const auto it = t.resources.find(static_cast<UINT>(v));
        if (it == t.resources.end())
            return nullptr;
        source = it->second;
    }
    // The caller owns this copy and may change or destroy it without touching the registered one.
    return Copy(source);
}

namespace winapi_detail {

void ShowSystemMenu(HWND hwnd, int x, int y)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const bool zoomed = (style & WS_MAXIMIZE) != 0, iconic = (style & WS_MINIMIZE) != 0;
    const HMENU menu = CreatePopupMenu();
    // Grays what would change nothing: a minimized window can be restored, or maximized if it has
    // the box, but not minimized again.
    AppendMenuW(menu, zoomed || iconic ? MF_STRING : MF_GRAYED, SC_RESTORE, u"Restore");
    AppendMenuW(menu, (style & WS_MINIMIZEBOX) && !iconic ? MF_STRING : MF_GRAYED, SC_MINIMIZE, u"Minimize");
    AppendMenuW(menu, (style & WS_MAXIMIZEBOX) && !zoomed ? MF_STRING : MF_GRAYED, SC_MAXIMIZE, u"Maximize");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, SC_CLOSE, u"Close");
    // TPM_RETURNCMD brings the id back here instead of posting WM_COMMAND, and TPM_NONOTIFY spares
    // the window a WM_INITMENUPOPUP for a menu it did not make.
    const UINT_PTR id =
        static_cast<UINT_PTR>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // A grayed entry comes back as 0 and posts nothing. The WORD casts keep negative screen
    // coordinates: -5 travels as 0xFFFB.
    if (id)
        PostMessageW(hwnd, WM_SYSCOMMAND, id, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

}  // namespace winapi_detail
