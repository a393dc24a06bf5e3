/*
 * Wraps a Win32 menu handle, with most methods passing the held handle straight to the function of
 * the same name. A new handle enters through Attach, which accepts one only while the object is
 * empty, and leaves through Detach. Destruction goes through Detach as well, so the object never
 * keeps a handle it has destroyed.
 */
#include "platform/afx/Menu.h"

#include "platform/afx/Bitmap.h"
#include "platform/afx/Wnd.h"

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::LoadMenu(UINT id)
{
    // Tested before loading, so that no menu is loaded which Attach would then refuse.
    if (m_hMenu)
        return FALSE;
    return Attach(LoadMenuW(nullptr, MAKEINTRESOURCEW(id)));
}

BOOL CMenu::DestroyMenu()
{
    // The member is cleared first, so a repeated call, such as the destructor's, finds null and
    // returns FALSE.
    const HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    // The caller takes over the menu; the destructor will no longer destroy it.
    const HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text)
{
    return AppendMenuW(m_hMenu, flags, id, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text)
{
    return InsertMenuW(m_hMenu, position, flags, id, text);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    return ::DeleteMenu(m_hMenu, position, flags);
}

UINT CMenu::CheckMenuItem(UINT id, UINT check)
{
    return ::CheckMenuItem(m_hMenu, id, check);
}

UINT CMenu::EnableMenuItem(UINT id, UINT enable)
{
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable));
}

UINT CMenu::GetMenuState(UINT id, UINT flags) const
{
    return ::GetMenuState(m_hMenu, id, flags);
}

int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(m_hMenu, position);
}

BOOL CMenu::SetMenuItemBitmaps(UINT position, UINT flags, const CBitmap* unchecked, const CBitmap* checked)
{
    return ::SetMenuItemBitmaps(m_hMenu, position, flags, unchecked ? unchecked->GetSafeHandle() : nullptr,
                                checked ? checked->GetSafeHandle() : nullptr);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
