/*
 * Keeps the item's mode in step with whether its owner window is maximised. The constructor hooks
 * the window without applying a mode. WM_SIZE, a rename and the public UpdateItemMode all lead to
 * the private overload, where ModeOf turns the state into the mode to apply.
 */
#include "item/ZuAttachMaximizedApp.h"

#include "platform/winapi/Messages.h"

namespace {

CZuAttachMaximizedApp::enumMODE ModeOf(const CZuOwnerWindowHook::CState& state)
{
    return state.exists && state.zoomed ? CZuAttachMaximizedApp::MODE_MAXIMIZED : CZuAttachMaximizedApp::MODE_NORMAL;
}

}  // namespace

CZuAttachMaximizedApp::CZuAttachMaximizedApp(CItem* item)
    : CModuleStatics(item), CZuOwnerWindowHook(item, u"Normal", u"Maximized")
{
    HookOwnerWindow();
}

CZuAttachMaximizedApp::~CZuAttachMaximizedApp()
{
    // Must happen while this class's overrides can still be called, so not later than this
    // destructor.
    ReleaseHookWindow();
}

void CZuAttachMaximizedApp::SetItemMode(enumMODE mode, const CString& name)
{
    if (!SetModeName(mode, name))
        return;
    const CState state = ReadHookedState();
    // Renaming MODE_MAXIMIZED while the window is normal leaves the item alone; the new name shows
    // at the next maximise.
    if (ModeOf(state) == mode)
        UpdateItemMode(state);
}

CString CZuAttachMaximizedApp::GetItemMode(enumMODE mode) const
{
    return GetModeName(mode);
}

void CZuAttachMaximizedApp::UpdateItemMode()
{
    UpdateItemMode(ReadHookedState());
}

bool CZuAttachMaximizedApp::IsMaximized(const CItem* item)
{
    return ModeOf(ReadState(GetOwnerWindow(item))) == MODE_MAXIMIZED;
}

bool CZuAttachMaximizedApp::IsWatchedMessage(UINT message) const
{
    return message == WM_SIZE;
}

void CZuAttachMaximizedApp::OnOwnerMessage(UINT, WPARAM, LPARAM, const CState& state)
{
    UpdateItemMode(state);
}

void CZuAttachMaximizedApp::UpdateItemMode(const CState& state)
{
    ApplyMode(ModeOf(state), GetItem());
}
