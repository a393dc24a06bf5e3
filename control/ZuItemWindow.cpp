/*
 * Ties an item to a native window, which it either creates itself (m_self) or adopts by handle,
 * and keeps that window's place, visibility, enabling and opacity in step with the item.
 * CreateSelfWindow and SetWindow release the previous window before they bind another, and record
 * the binding in the shared maps. Item events lead mainly to Reposition and ShowWindow, which
 * begin with LiveWindow so that a handle destroyed elsewhere is dropped first. Messages of a
 * created window come back through SelfWindowProc, which finds the item in the maps.
 */
#include "control/ZuItemWindow.h"

#include <algorithm>

#include "platform/afx/MessageBox.h"
#include "platform/afx/TypeName.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuGlobals.h"
#include "xml/DomIO.h"

namespace {

// The store is shared by all items. A self window leads to one item, while an adopted window may
// have several adopters.
ZuGlobals::CZuItemWindowMaps& Maps()
{
    return ZuGlobals::ItemWindowMaps();
}

void RegisterSelfWindowClass(WNDPROC proc)
{
    WNDCLASSEXW windowClass;
    windowClass.style = CS_DBLCLKS | CS_SAVEBITS;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.lpszClassName = reinterpret_cast<LPCWSTR>(CZuItemWindow::kClassName);
    // A class that exists already is as good.
    RegisterClassExW(&windowClass);
}

bool HasStyle(HWND hwnd, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & style) != 0;
}

}  // namespace

CZuItemWindow::~CZuItemWindow()
{
    DestroySelfWindow();
    // At most one of these two calls has work to do: after a self window is destroyed m_window is
    // null, and LeaveAdopted returns at once. Destroy comes last, so any event it raises finds no
    // window to act on.
    LeaveAdopted();
    m_window = nullptr;
    m_pic.reset();
    ReleaseHookWindow();
    Destroy();
}

const CString& CZuItemWindow::GetClassNameW()
{
    return ClassNameOf<CZuItemWindow>();
}

void CZuItemWindow::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemWindow::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

// ---- The window ----

bool CZuItemWindow::CreateSelfWindow(HWND parent)
{
    // Releases whatever was bound before, created or adopted, since an item holds one window at a
    // time.
    SetWindow(nullptr);
    RegisterSelfWindowClass(&CZuItemWindow::SelfWindowProc);
    if (!parent && GetItemsWnd())
        parent = GetItemsWnd()->GetSafeHwnd();
    const CRect r = GetRect();
    const DWORD style = WS_CHILD | (IsDrawn() ? WS_VISIBLE : 0);
    if (!m_selfWnd.CreateEx(0, reinterpret_cast<LPCWSTR>(kClassName), reinterpret_cast<LPCWSTR>(kWindowName), style,
                            r.left, r.top, r.Width(), r.Height(), parent, nullptr))
        return true;
    m_window = m_selfWnd.GetSafeHwnd();
    // Entered only after CreateEx has returned. Messages sent during creation find no item in the
    // map and go to DefWindowProcW.
    Maps().SetSelfWindow(m_window, this);
    m_self = true;
    if (GetParent())
        Adjust();
    return true;
}

void CZuItemWindow::DestroySelfWindow()
{
    if (!m_self)
        return;
    // Unmapped before the window is destroyed, so the messages of its destruction no longer reach
    // the item. The IsWindow test covers a window that has already gone, for instance together
    // with its parent.
    Maps().RemoveSelfWindow(m_window);
    if (IsWindow(m_selfWnd.GetSafeHwnd()))
        m_selfWnd.DestroyWindow();
    m_self = false;
    m_window = nullptr;
}

void CZuItemWindow::LeaveAdopted()
{
    // An adopted window is only forgotten, never destroyed. m_window must still hold the old
    // handle here, as it is the key in the map; the callers replace or clear it afterwards.
    if (m_window && !m_self) {
        Maps().RemoveAdopter(m_window, this);
        m_watch.ReleaseHookWindow();
    }
}

void CZuItemWindow::SetWindow(HWND hwnd)
{
    // Both releases work on the old handle and so precede the assignment. A handle that is no
    // window counts as null.
    DestroySelfWindow();
    LeaveAdopted();
    m_window = hwnd && IsWindow(hwnd) ? hwnd : nullptr;
    if (m_window) {
        Maps().AddAdopter(m_window, this);
        m_watch.Watch(m_window);
    }
    // Shown before it is placed, because SetWindowRect(false) skips a window that is not visible.
    ShowWindow(IsDrawn());
    SetWindowRect(false);
}

HWND CZuItemWindow::LiveWindow()
{
    // The window may have been destroyed without this item hearing of it. Its map entry is removed
    // before the handle is cleared, and callers then see null, as if nothing had been bound.
    if (m_window && !IsWindow(m_window)) {
        if (m_self) {
            Maps().RemoveSelfWindow(m_window);
            m_self = false;
        } else {
            LeaveAdopted();
        }
        m_window = nullptr;
    }
    return m_window;
}

HWND CZuItemWindow::GetWindow()
{
    return LiveWindow();
}

void CZuItemWindow::CAdoptedWatch::Watch(HWND hwnd)
{
    m_thread = GetCurrentThreadId();
    SetHookWindow(hwnd);
}

bool CZuItemWindow::CAdoptedWatch::OnSubProc(UINT message, WPARAM, LPARAM)
{
    // Acts only on the thread that began the watch and only if the item still holds this very
    // window. A destruction seen on another thread is left for LiveWindow to discover.
    if (message == WM_DESTROY && GetCurrentThreadId() == m_thread && m_owner->m_window == GetHookWindow() &&
        !m_owner->m_self) {
        Maps().RemoveAdopter(m_owner->m_window, m_owner);
        m_owner->m_window = nullptr;
    }
    return false;
}

bool CZuItemWindow::ShowWindow(bool show)
{
    const HWND hwnd = LiveWindow();
    if (!hwnd)
        return false;
    // One drawn adopter is enough to keep a shared window up. If items A and B adopt the same
    // window and A stops being drawn while B is drawn, the window stays visible.
    bool visible = show && IsDrawn();
    for (CZuItemWindow* adopter : Maps().GetAdopters(hwnd))
        visible = visible || adopter->IsDrawn();
    // Read before the call below changes it, both for the return value and to detect a window that
    // was hidden until now.
    const bool was = IsWindowVisible(hwnd) != FALSE;
    ::ShowWindow(hwnd, visible ? SW_SHOWNORMAL : SW_HIDE);
    // Moves are skipped while the window is hidden, so its position may be out of date when it
    // appears.
    if (!was && visible)
        SetWindowRect(true);
    return was;
}

void CZuItemWindow::Adjust()
{
    if (GetParent())
        Adjust(GetRect().Size());
}

void CZuItemWindow::Adjust(const CSize&)
{
    OnChangedParentRect(true);
    if (GetItemsWnd())
        Reposition(true);
}

void CZuItemWindow::SetWindowRect(bool evenHidden)
{
    Reposition(!evenHidden);
}

void CZuItemWindow::Reposition(bool needVisible)
{
    const HWND hwnd = LiveWindow();
    CItemsWnd* wnd = GetItemsWnd();
    if (!hwnd || !wnd || !IsDrawn() || (needVisible && !IsWindowVisible(hwnd)))
        return;
    // Runs before the rectangle is read, so a change it makes to the item counts in this pass.
    OnPreSetWindowRect();
    CRect r = GetRectBaseScale() + wnd->GetBasePosition();
    if (wnd->IsScalable())
        r = wnd->CalcScaleRect(r, 0);
    // SetWindowPos takes client coordinates for a child but screen coordinates for a popup, while
    // GetWindowRect reports the screen. With the client origin at (300, 200), a rectangle at (10,
    // 20) is compared as (310, 220); a child is placed at (10, 20), a popup at (310, 220).
    CRect s = r;
    wnd->ClientToScreen(&s);
    if (HasStyle(hwnd, WS_POPUP))
        r = s;
    CRect now;
    GetWindowRect(hwnd, &now);
    // Stops here when nothing would move, which saves a repaint for events that leave the place
    // unchanged.
    if (s == now)
        return;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void CZuItemWindow::SetWindowTransparent()
{
    const HWND hwnd = LiveWindow();
    if (!hwnd || HasStyle(hwnd, WS_CHILD))
        return;
    // A depth of 128 is fully opaque and larger values are held at 255. The division drops the
    // fraction: 64 * 255 / 128 gives 127.
    const int alpha = std::clamp(GetColorDepth() * 255 / 128, 0, 255);
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    // SetLayeredWindowAttributes works only on a window with WS_EX_LAYERED, so the style is added
    // first when missing.
    if (!(static_cast<DWORD>(exStyle) & WS_EX_LAYERED))
        SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(static_cast<DWORD>(exStyle) | WS_EX_LAYERED));
    SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void CZuItemWindow::SetPic(std::unique_ptr<CKDib> pic)
{
    m_pic = std::move(pic);
    // Only the self window paints m_pic, so an adopted window needs no repaint.
    if (const HWND hwnd = LiveWindow(); hwnd && m_self)
        InvalidateRect(hwnd, nullptr, FALSE);
}

// ---- The self window's procedure ----

LRESULT CZuItemWindow::SelfWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The lookup gives null before the window is mapped and after it is unmapped. Messages the
    // item does not take go on to DefWindowProcW, and only locals are used once OnWindowProc has
    // returned.
    if (CZuItemWindow* item = Maps().LookupSelfWindow(hwnd);
        item && item->OnWindowProc(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool CZuItemWindow::Paint()
{
    // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
    // EndPaint must follow on every path.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_window, &paint);
    if (dc) {
        CRect client;
        GetClientRect(m_window, &client);
        const CRect area(paint.rcPaint);
        if (m_pic && m_pic->IsCreated()) {
            m_pic->DrawToDC(dc, client.TopLeft(), client.Size(), area);
        } else {
            CKDib black;
            // An empty update area still gives a bitmap of at least 1 by 1.
            if (black.Create(std::max(1, area.Width()), std::max(1, area.Height()), 0))
                black.DrawToDC(dc, area.TopLeft(), area.Size(), area);
        }
    }
    EndPaint(m_window, &paint);
    return true;
}

bool CZuItemWindow::OnWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const CPoint at(static_cast<int>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<int>(HIWORD(static_cast<DWORD>(lParam))));
    switch (message) {
    case WM_PAINT: result = 0; return Paint();
    case WM_CONTEXTMENU:
        // The screen point as the message carries it, signed, so that a
        // point left of or above the primary screen stays negative and the
        // keyboard's (-1, -1) stays (-1, -1). Handled, so that the request
        // does not travel on to the items window, which would raise it
        // again on the item under the point.
        OnContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        result = 0;
        return true;
    // Returning false after telling the item lets the default procedure have the press as well.
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), at); return false;
    default: return false;
    }
}

// ---- Events ----

void CZuItemWindow::OnCreateEnd()
{
    CItem::OnCreateEnd();
    // The window's place depends on each ancestor, so notices are switched on for the whole chain,
    // starting with this item. Otherwise a moving grandparent could leave the window behind.
    for (CItem* item = this; item; item = item->GetParent())
        item->SetNotifyOnChangeParentRect(true);
    if (GetParent())
        Adjust();
    // Hooks the items window so that OnSubProcAfterProcessed hears its size messages.
    if (CItemsWnd* wnd = GetItemsWnd())
        SetHookWindow(wnd->GetSafeHwnd());
}

void CZuItemWindow::OnChangedRect()
{
    Reposition(true);
}

void CZuItemWindow::OnChangedParentRect(bool animating)
{
    CItem::OnChangedParentRect(animating);
    Reposition(true);
}

void CZuItemWindow::OnDrawableChanged()
{
    CItem::OnDrawableChanged();
    // Corrects the place of a window that is already visible; a hidden one is placed by ShowWindow
    // as it appears.
    if (IsDrawn() && GetParent())
        Adjust();
    ShowWindow(IsDrawn());
}

void CZuItemWindow::OnChangeEnabledInherit()
{
    // Follows this item alone. Unlike visibility, enabling is not combined over several adopters.
    if (const HWND hwnd = LiveWindow())
        EnableWindow(hwnd, IsEnabledInherit() ? TRUE : FALSE);
}

void CZuItemWindow::OnColorDepthChanged(int)
{
    SetWindowTransparent();
}

bool CZuItemWindow::OnXMLLoad_Node(IXMLDOMNode* node, bool* handled)
{
    bool taken = true;
    if (CDomIO::IsNodeNameOf(node, u"CreateWindow")) {
        int number = 0;
        // The null parent makes CreateSelfWindow use the items window. A value of 0 creates
        // nothing, yet the element still counts as handled.
        if (CDomIO::Get1Number(node, number) && number != 0)
            CreateSelfWindow(nullptr);
    } else if (CDomIO::IsNodeNameOf(node, u"Hint")) {
        m_hint = CDomIO::GetText(node);
    } else {
        taken = false;
    }
    if (handled)
        *handled = taken;
    return true;
}

bool CZuItemWindow::OnSubProc(UINT, WPARAM, LPARAM)
{
    return false;
}

void CZuItemWindow::OnSubProcAfterProcessed(UINT message, WPARAM, LPARAM, LRESULT)
{
    CItemsWnd* wnd = GetItemsWnd();
    // Done after the items window has processed its new size, since the scaled rectangle is
    // calculated from that window. Hidden windows are placed too, as long as the item is drawn.
    if ((message == WM_SIZE || message == CItemsWnd::GetMsgID_OnSize()) && wnd && wnd->IsScalable())
        SetWindowRect(true);
}
