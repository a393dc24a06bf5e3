/*
 * Relays chosen messages of the owner window to the item's thread, with a snapshot of the window's
 * state. The handle is noted at construction but hooked only by HookOwnerWindow; from then on
 * OnSubProc asks IsWatchedMessage, reads the state and lets the link run OnOwnerMessage. A derived
 * class overrides those two and can call ApplyMode to choose between the stored mode names.
 */
#include "item/ZuOwnerWindowHook.h"

#include "item/ZuAttachModeManager.h"
#include "platform/wigo/ItemsWnd.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"

HWND CZuOwnerWindowHook::GetOwnerWindow(const CItem* item)
{
    const CItemsWnd* wnd = item ? item->GetItemsWnd() : nullptr;
    const CWnd* owner = wnd ? wnd->GetParentOwner() : nullptr;
    return owner ? owner->GetSafeHwnd() : nullptr;
}

CZuOwnerWindowHook::CState CZuOwnerWindowHook::ReadState(HWND window)
{
    CState state;
    if (!window || !IsWindow(window))
        return state;
    state.exists = true;
    state.enabled = IsWindowEnabled(window) != FALSE;
    // GetActiveWindow answers for the calling thread's message queue, so this is meaningful only
    // on the window's own thread.
    state.active = GetActiveWindow() == window;
    state.zoomed = IsZoomed(window) != FALSE;
    return state;
}

CZuOwnerWindowHook::CZuOwnerWindowHook(CItem* item, const CString& mode0, const CString& mode1)
    : m_link(item), m_owner(GetOwnerWindow(item)), m_modes{mode0, mode1}
{}

CZuOwnerWindowHook::~CZuOwnerWindowHook()
{
    // Released here because OnSubProc uses m_link and m_owner, which are destroyed after this
    // body.
    ReleaseHookWindow();
}

void CZuOwnerWindowHook::HookOwnerWindow()
{
    if (m_owner)
        SetHookWindow(m_owner);
}

bool CZuOwnerWindowHook::OnSubProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWatchedMessage(message))
        return false;
    // Read before the handover, since the window may have changed by the time a queued task runs.
    const CState state = ReadHookedState();
    m_link.Run([this, message, wParam, lParam, state] { OnOwnerMessage(message, wParam, lParam, state); });
    return false;
}

bool CZuOwnerWindowHook::IsWatchedMessage(UINT) const
{
    return false;
}

void CZuOwnerWindowHook::OnOwnerMessage(UINT, WPARAM, LPARAM, const CState&) {}

bool CZuOwnerWindowHook::SetModeName(int index, const CString& name)
{
    if (index != 0 && index != 1)
        return false;
    m_modes[index] = name;
    return true;
}

CString CZuOwnerWindowHook::GetModeName(int index) const
{
    return index == 0 || index == 1 ? m_modes[index] : CString();
}

void CZuOwnerWindowHook::ApplyMode(int index, CItem* item) const
{
    // The index goes straight into the array, so it must be 0 or 1.
    if (CZuAttachModeManager* manager = CZuAttachModeManager::CreateModule(item))
        manager->SetMode(m_modes[index], -1);
}
