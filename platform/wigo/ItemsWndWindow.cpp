// CItemsWnd: the window side. Its messages drive the items: sizes resize
// the base space, mouse and key messages become item events, and paints
// show the tree's bitmap (scaled when the window is scalable).
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/winapi/Menu.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/System.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/ItemsWnd.h"
#include "platform/wigo/WigoWindowClass.h"

namespace {

constexpr const WCHAR* kClassName = u"CItemsWnd";

// Paints black the pixels of `clip` (within the surface) that lie outside
// `shown`, one span of a row at a time: a row above or below `shown` at
// once, a row across it on either side.
void FillOutside(const DeviceContextSurface& surface, const CRect& clip, const CRect& shown)
{
    constexpr std::uint32_t kBlack = 0xFF000000u;
    const int leftEnd = std::min(clip.right, shown.left);
    const int rightStart = std::max(clip.left, shown.right);
    for (int y = clip.top; y < clip.bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(surface.bits + static_cast<std::ptrdiff_t>(y) * surface.stride);
        if (y < shown.top || y >= shown.bottom) {
            std::fill(row + clip.left, row + clip.right, kBlack);
            continue;
        }
        if (leftEnd > clip.left)
            std::fill(row + clip.left, row + leftEnd, kBlack);
        if (rightStart < clip.right)
            std::fill(row + rightStart, row + clip.right, kBlack);
    }
}

}  // namespace

BOOL CItemsWnd::Create(HWND parent, const CRect& rect, UINT id)
{
    RegisterWigoWindowClass(kClassName, CS_DBLCLKS);
    return CreateEx(0, kClassName, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top, rect.Width(),
                    rect.Height(), parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

UINT CItemsWnd::GetMsgID_OnSize()
{
    static const UINT id = RegisterWindowMessageW(u"CItemsWnd WM_ITEMSWND_ONSIZE");
    return id;
}

CWnd* CItemsWnd::GetParentOwner() const
{
    return m_hWnd ? CWnd::GetSafeOwner(const_cast<CItemsWnd*>(this)) : nullptr;
}

CPoint CItemsWnd::GetScreenOrigin() const
{
    POINT p{0, 0};
    if (m_hWnd)
        ::ClientToScreen(m_hWnd, &p);
    return p;
}

int CItemsWnd::ShowPopupMenu(const CItemInterface::CPopupMenuInfo& info, bool baseScale)
{
    HMENU loaded = nullptr;
    HMENU menu = info.m_hMenu;
    if (!menu && info.m_nMenuResource) {
        loaded = LoadMenuW(nullptr, MAKEINTRESOURCEW(info.m_nMenuResource));
        // A resource whose entries are popups shows the chosen popup.
        menu = loaded && GetSubMenu(loaded, static_cast<int>(info.m_nSubMenu))
                   ? GetSubMenu(loaded, static_cast<int>(info.m_nSubMenu))
                   : loaded;
    }
    if (!menu)
        return 0;
    const CPoint client = baseScale ? CalcScalePoint(info.m_point, 0) : info.m_point;
    const CPoint origin = GetScreenOrigin();
    const int chosen = TrackPopupMenu(menu, info.m_nTrackFlags | TPM_RETURNCMD, origin.x + client.x,
                                      origin.y + client.y, 0, m_hWnd, nullptr);
    if (loaded)
        DestroyMenu(loaded);
    return chosen;
}

LRESULT CItemsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        OnWindowSize(CSize(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))));
        break;
    case WM_PAINT: OnWindowPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSELEAVE: ProcessMouseMessage(message, wParam, lParam); return 0;
    case WM_CONTEXTMENU: OnWindowContextMenu(lParam); return 0;
    case WM_CAPTURECHANGED: OnWindowCaptureChanged(reinterpret_cast<HWND>(lParam)); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (ProcessKeyMessage(message, wParam, lParam))
            return 0;
        break;
    case WM_SETFOCUS:
        // The focus item the window had when it lost the focus gets it back.
        if (CItem* saved = GetFocusItemSave(); saved && saved->IsCreated())
            SetFocusItem(saved);
        return 0;
    case WM_KILLFOCUS:
        m_focusSave = m_focus;
        SetFocusItem(nullptr);
        return 0;
    case WM_DESTROY:
        if (GetCapturedItem())
            SetCapturedItem(nullptr);
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CItemsWnd::OnWindowSize(CSize client)
{
    SetClientSize(client);
    if (m_hWnd) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        SendMessage(GetMsgID_OnSize(), 0, 0);
    }
}

// Draws what changed into the bitmap, then shows the painted part of it;
// the client area outside the (scaled) base space is black.
void CItemsWnd::OnWindowPaint()
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hWnd, &ps);
    if (!dc)
        return;
    DrawUpdate();
    const CRect paint(ps.rcPaint);
    const CRect shown = CalcScaleRect(CRect(CPoint(0, 0), GetBaseSize()), 0);
    DeviceContextSurface surface;
    if (GetDeviceContextSurface(dc, &surface) && surface.bits) {
        CRect clip;
        if (clip.IntersectRect(paint, surface.clip))
            FillOutside(surface, clip, shown);
    }
    if (m_dib.IsCreated())
        m_dib.DrawToDC(dc, shown.TopLeft(), shown.Size(), paint);
    EndPaint(m_hWnd, &ps);
}

// Another window took the system's capture: the item that held the mouse
// loses it, and the press ends.
void CItemsWnd::OnWindowCaptureChanged(HWND newCapture)
{
    if (newCapture == m_hWnd)
        return;
    const CItemRef touched(std::move(m_touch));
    StopPeriodic();
    if (CItem* old = GetCapturedItem()) {
        m_captured.Reset();
        old->OnCaptureChanged();
    }
    if (CItem* item = touched.GetAlive())
        item->CheckStateChange();
}

// A context menu asked from the keyboard (-1, -1) goes to the focus item at
// its top-left corner; one at a screen point to the item under it.
void CItemsWnd::OnWindowContextMenu(LPARAM screenPoint)
{
    const CPoint screen(screenPoint);
    CItem* target = nullptr;
    CPoint local(0, 0);
    if (screen.x == -1 && screen.y == -1) {
        target = IsInputTarget(GetFocusItem()) ? GetFocusItem() : nullptr;
    } else {
        const CPoint origin = GetScreenOrigin();
        const CPoint base = CalcScalePoint(CPoint(screen.x - origin.x, screen.y - origin.y), 1);
        target = GetItemFromPoint(base);
        if (target) {
            const CPoint at = target->GetPositionBaseScale();
            local = CPoint(base.x - at.x, base.y - at.y);
        }
    }
    if (target && target->IsEnabledInherit())
        target->RaiseWithHooks(&CItemInterface::OnContextMenu, local);
}
