/*
 * Hosts two items windows, one above the other, and keeps their sizes in step with the parent. A
 * parent resize reaches the hook, which posts a message; handling it resizes this window, whose
 * own WM_SIZE then lays out the two children. The title bar setters store their values even before
 * Create, which applies them.
 */
#include "platform/wigo/ItemsFloatingWnd.h"

#include <algorithm>

#include "platform/winapi/WindowPos.h"
#include "platform/wigo/WigoWindowClass.h"

namespace {

constexpr const WCHAR* kClassName = u"CItemsFloatingWnd";
// Posted to the floating window when its parent's size changed.
constexpr UINT WM_FOLLOWPARENT = WM_APP + 0x3A1;

}  // namespace

CItemsFloatingWnd::CItemsFloatingWnd() = default;

CItemsFloatingWnd::~CItemsFloatingWnd()
{
    // Released before the window is destroyed, so the hook stops posting to a handle that is going
    // away.
    m_parentHook.ReleaseHookWindow();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CItemsFloatingWnd::Create(HWND parent)
{
    if (m_hWnd)
        return FALSE;
    RegisterWigoWindowClass(kClassName, 0);
    CRect rect(0, 0, 640, 480);
    if (parent)
        ::GetClientRect(parent, &rect);
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE | WS_CLIPCHILDREN;
    if (!CreateEx(0, kClassName, u"", style, rect.left, rect.top, rect.Width(), rect.Height(), parent, nullptr))
        return FALSE;
    m_titleBar.Create(m_hWnd, CRect(0, 0, rect.Width(), m_titleBarHeight), ITEMSWND_TITLEBAR + 1);
    ::ShowWindow(m_titleBar.GetSafeHwnd(), m_titleBarVisible ? SW_SHOW : SW_HIDE);
    m_main.Create(m_hWnd, CRect(0, 0, rect.Width(), rect.Height()), ITEMSWND_MAIN + 1);
    if (parent) {
        // The target is set before hooking, since a parent resize may arrive at once and must find
        // a window to post to.
        m_parentHook.SetTarget(m_hWnd);
        m_parentHook.SetHookWindow(parent);
    }
    FollowParent();
    // Needed even after FollowParent, which does nothing for a popup and causes no WM_SIZE when
    // the size stays the same.
    Layout();
    return TRUE;
}

CItemsWnd* CItemsFloatingWnd::GetItemsWnd(int kind)
{
    switch (kind) {
    case ITEMSWND_MAIN: return &m_main;
    case ITEMSWND_TITLEBAR: return &m_titleBar;
    default: return nullptr;
    }
}

void CItemsFloatingWnd::SetTitleBarVisible(bool visible)
{
    if (visible == m_titleBarVisible)
        return;
    m_titleBarVisible = visible;
    if (m_titleBar.GetSafeHwnd())
        ::ShowWindow(m_titleBar.GetSafeHwnd(), visible ? SW_SHOW : SW_HIDE);
    Layout();
}

void CItemsFloatingWnd::SetTitleBarHeight(int height)
{
    height = std::max(height, 0);
    if (height == m_titleBarHeight)
        return;
    m_titleBarHeight = height;
    Layout();
}

void CItemsFloatingWnd::GetAutoResize(bool& autoResize, CRect& margins) const
{
    autoResize = m_autoResize;
    margins = m_margins;
}

void CItemsFloatingWnd::SetAutoResize(bool autoResize, const CRect& margins)
{
    m_autoResize = autoResize;
    m_margins = margins;
    FollowParent();
}

LRESULT CItemsFloatingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: Layout(); break;
    case WM_FOLLOWPARENT: FollowParent(); return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The title bar across the top when shown, the main items window below it.
void CItemsFloatingWnd::Layout()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // A bar of 24 in a client 100 high leaves main 76 at y 24; in a client 10 high the bar counts
    // as 10 and main gets 0, not a negative height.
    const int bar = m_titleBarVisible ? std::min<int>(m_titleBarHeight, client.Height()) : 0;
    if (m_titleBar.GetSafeHwnd())
        ::SetWindowPos(m_titleBar.GetSafeHwnd(), nullptr, 0, 0, client.Width(), m_titleBarHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_main.GetSafeHwnd())
        ::SetWindowPos(m_main.GetSafeHwnd(), nullptr, 0, bar, client.Width(), client.Height() - bar,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CItemsFloatingWnd::FollowParent()
{
    // For a popup GetParent gives the owner, so the WS_CHILD test below limits following to
    // windows placed in the parent's client coordinates.
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!m_autoResize || !parent || !(GetStyle() & WS_CHILD))
        return;
    CRect client;
    ::GetClientRect(parent, &client);
    client.DeflateRect(m_margins);
    ::SetWindowPos(m_hWnd, nullptr, client.left, client.top, std::max<int>(client.Width(), 0),
                   std::max<int>(client.Height(), 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CItemsFloatingWnd::CParentHook::OnSubProcAfterProcessed(UINT message, WPARAM, LPARAM, LRESULT)
{
    // Posted, not sent, so the parent's thread does not wait; FollowParent reads the size on
    // handling, so late messages still use the current one.
    if (message == WM_SIZE)
        ::PostMessageW(m_floating, WM_FOLLOWPARENT, 0, 0);
}
