/*
 * Keeps the item's mode in step with whether its owner window is active. The constructor hooks the
 * window and applies a mode at once; later, watched messages arrive in OnOwnerMessage with the
 * window's state. Both routes end in RefreshItemMode, which picks the mode.
 */
#include "item/ZuAttachActivateApp.h"

#include "platform/winapi/Messages.h"

CZuAttachActivateApp::CZuAttachActivateApp(CItem* item)
    : CModuleStatics(item), CZuOwnerWindowHook(item, u"Active", u"Inactive")
{
    HookOwnerWindow();
    RefreshItemMode(false, ReadHookedState());
}

CZuAttachActivateApp::~CZuAttachActivateApp()
{
    // Unhooked here because once this destructor ends, virtual calls no longer reach this class's
    // overrides.
    ReleaseHookWindow();
}

void CZuAttachActivateApp::SetItemMode(enumMODE mode, const CString& name)
{
    SetModeName(mode, name);
}

CString CZuAttachActivateApp::GetItemMode(enumMODE mode) const
{
    return GetModeName(mode);
}

bool CZuAttachActivateApp::IsActive(const CItem* item)
{
    const CState state = ReadState(GetOwnerWindow(item));
    return state.exists && state.enabled && state.active;
}

bool CZuAttachActivateApp::IsWatchedMessage(UINT message) const
{
    return message == WM_ACTIVATE || message == WM_ENABLE || message == WM_ACTIVATEAPP;
}

void CZuAttachActivateApp::OnOwnerMessage(UINT message, WPARAM wParam, LPARAM, const CState& state)
{
    // WM_ACTIVATE with wParam 0 announces deactivation, so it overrides a state that still reads
    // as active.
    RefreshItemMode(message == WM_ACTIVATE && wParam == 0, state);
}

void CZuAttachActivateApp::RefreshItemMode(bool forceInactive, const CState& state)
{
    const bool active = !forceInactive && state.exists && state.enabled && state.active;
    ApplyMode(active ? MODE_ACTIVE : MODE_INACTIVE, GetItem());
}
