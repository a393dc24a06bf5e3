/*
 * Applies a frame record to the target window at once, and a sizing record later, when the window
 * asks for its limits with WM_GETMINMAXINFO. The hook holds the target handle, so messages and
 * settings concern the same window. Records set before there is a target are only stored;
 * SetTargetWindow then applies the frame, while the sizing waits for the next resize or for
 * AdjustWindowSize.
 */
#include "platform/fundo/KCustomizeWindowFrame.h"

#include "platform/afx/Wnd.h"
#include "platform/winapi/System.h"
#include "platform/winapi/WindowPos.h"

namespace {

constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

void CKCustomizeWindowFrame::SetTargetWindow(HWND hwnd)
{
    m_hook.SetHookWindow(hwnd);
    SetFrameInfo(m_frame);
}

void CKCustomizeWindowFrame::SetTargetWindow(CWnd* wnd)
{
    SetTargetWindow(wnd ? wnd->m_hWnd : nullptr);
}

void CKCustomizeWindowFrame::SetFrameInfo(const CFrameInfo& info)
{
    m_frame = info;
    const HWND hwnd = GetTargetWindow();
    if (!hwnd)
        return;
    SetWindowFrameInfo(hwnd, info.GetFrameSize(), info.GetFrameColor(), info.IsFrameColorSet());
    // Moves and resizes nothing; SWP_FRAMECHANGED makes the window work out its frame again with
    // the new record.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeepPlace | SWP_NOSIZE | SWP_FRAMECHANGED);
}

void CKCustomizeWindowFrame::SetMinMaxInfo(const CMinMaxInfo& info)
{
    m_minMax = info;
}

void CKCustomizeWindowFrame::AdjustWindowSize()
{
    const HWND hwnd = GetTargetWindow();
    if (!hwnd)
        return;
    if (IsZoomed(hwnd)) {
        ShowWindow(hwnd, SW_MAXIMIZE);
        return;
    }
    CRect r;
    GetWindowRect(hwnd, &r);
    // The limits of WM_GETMINMAXINFO bring the size within range.
    SetWindowPos(hwnd, nullptr, 0, 0, r.Width(), r.Height(), kKeepPlace | SWP_FRAMECHANGED);
}

bool CKCustomizeWindowFrame::CHook::OnSubProc(UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_GETMINMAXINFO || !lParam)
        return false;
    auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
    const CMinMaxInfo& info = m_owner.m_minMax;
    if (info.GetMinimumSize().cx >= 0)
        mmi->ptMinTrackSize.x = info.GetMinimumSize().cx;
    if (info.GetMinimumSize().cy >= 0)
        mmi->ptMinTrackSize.y = info.GetMinimumSize().cy;
    switch (info.GetBehavior()) {
    case CMinMaxInfo::BEHAVIOR_FIXED: {
        CRect r;
        GetWindowRect(GetHookWindow(), &r);
        const CSize fixed = info.GetFixedSize();
        // Each component falls back to the current size by itself: a fixed size of (300, -1) in a
        // window of 500 by 200 gives 300 by 200.
        const POINT size{fixed.cx >= 0 ? fixed.cx : r.Width(), fixed.cy >= 0 ? fixed.cy : r.Height()};
        mmi->ptMinTrackSize = mmi->ptMaxTrackSize = mmi->ptMaxSize = size;
        mmi->ptMaxPosition = POINT{r.left, r.top};
        break;
    }
    case CMinMaxInfo::BEHAVIOR_TASKBARINVISIBLE:
        mmi->ptMaxPosition = POINT{0, 0};
        mmi->ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        break;
    default:  // the work area, as the window layer gives it
        break;
    }
    return false;
}
