#include "platform/fundo/KWindowMessageHook.h"

#include "platform/winapi/Messages.h"

namespace {

// The result of the message that the calling thread's innermost OnSubProc
// handles. Kept outside the hook, so that an OnSubProc whose reaction
// deletes the hook returns without the hook being touched again.
thread_local LRESULT* t_subProcResult = nullptr;

}  // namespace

CKWindowMessageHook::~CKWindowMessageHook()
{
    ReleaseHookWindow();
}

bool CKWindowMessageHook::SetHookWindow(HWND hwnd)
{
    ReleaseHookWindow();
    // Set first, so that a WM_NCDESTROY on the window's thread right after
    // the observer was added clears it.
    m_hwnd.store(hwnd);
    if (AddWindowMessageObserver(hwnd, this))
        return true;
    HWND expected = hwnd;
    m_hwnd.compare_exchange_strong(expected, nullptr);
    return false;
}

void CKWindowMessageHook::ReleaseHookWindow()
{
    if (const HWND hwnd = m_hwnd.exchange(nullptr))
        RemoveWindowMessageObserver(hwnd, this);
}

HWND CKWindowMessageHook::GetHookWindow() const
{
    const HWND hwnd = m_hwnd.load();
    return hwnd && IsWindow(hwnd) ? hwnd : nullptr;
}

bool CKWindowMessageHook::OnSubProc(UINT, WPARAM, LPARAM)
{
    return false;
}

void CKWindowMessageHook::OnSubProcAfterProcessed(UINT, WPARAM, LPARAM, LRESULT) {}

void CKWindowMessageHook::SetSubProcResult(LRESULT result)
{
    if (t_subProcResult)
        *t_subProcResult = result;
}

bool CKWindowMessageHook::OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT own = 0;
    LRESULT* const outer = t_subProcResult;  // a message sent from inside OnSubProc
    t_subProcResult = &own;
    const bool handled = OnSubProc(message, wParam, lParam);
    t_subProcResult = outer;
    *result = own;
    return handled;
}

void CKWindowMessageHook::OnWindowMessageProcessed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                   LRESULT result)
{
    OnSubProcAfterProcessed(message, wParam, lParam, result);
    if (message == WM_NCDESTROY)
        m_hwnd.compare_exchange_strong(hwnd, nullptr);  // the window drops its observers now
}
