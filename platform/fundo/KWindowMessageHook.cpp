#include "platform/fundo/KWindowMessageHook.h"

#include "platform/winapi/Messages.h"

CKWindowMessageHook::~CKWindowMessageHook()
{
    ReleaseHookWindow();
}

bool CKWindowMessageHook::SetHookWindow(HWND hwnd)
{
    ReleaseHookWindow();
    if (!AddWindowMessageObserver(hwnd, this))
        return false;
    m_hwnd = hwnd;
    return true;
}

void CKWindowMessageHook::ReleaseHookWindow()
{
    if (m_hwnd)
        RemoveWindowMessageObserver(m_hwnd, this);
    m_hwnd = nullptr;
}

HWND CKWindowMessageHook::GetHookWindow() const
{
    return m_hwnd && IsWindow(m_hwnd) ? m_hwnd : nullptr;
}

bool CKWindowMessageHook::OnSubProc(UINT, WPARAM, LPARAM)
{
    return false;
}

void CKWindowMessageHook::OnSubProcAfterProcessed(UINT, WPARAM, LPARAM, LRESULT) {}

bool CKWindowMessageHook::OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const LRESULT outer = m_result;  // a message sent from inside OnSubProc
    m_result = 0;
    const bool handled = OnSubProc(message, wParam, lParam);
    *result = m_result;
    m_result = outer;
    return handled;
}

void CKWindowMessageHook::OnWindowMessageProcessed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                   LRESULT result)
{
    OnSubProcAfterProcessed(message, wParam, lParam, result);
    if (message == WM_NCDESTROY && m_hwnd == hwnd)
        m_hwnd = nullptr;  // the window drops its observers now
}
