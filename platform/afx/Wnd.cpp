/*
 * Binds CWnd objects to windows and routes their messages. Attach enters an object in a
 * process-wide map under a lock, and TakeMessages replaces the window procedure with WndProcThunk,
 * which finds the object there and calls WindowProc; messages not handled go on to the former
 * procedure, kept in m_superProc. CreateEx sets this up through a creation hook, SubclassWindow
 * for an existing window. WM_NCDESTROY ends the binding, and the object may be gone afterwards.
 * For a window without an object, FromHandle supplies a wrapper that does not own it.
 */
#include "platform/afx/Wnd.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/afx/WinThread.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"

namespace {

// Objects attached to windows, and the wrappers FromHandle made for windows
// without one (dropped once their window is gone).
struct HandleMap {
    std::mutex lock;
    // The objects are not owned here: Attach adds an entry and Detach removes it.
    std::unordered_map<HWND, CWnd*> permanent;
    // Owned by the map and deleted by the sweep in FromHandle.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> wrappers;
};

HandleMap& Map()
{
    // Never destroyed: windows of other threads may die while the process exits.
    static HandleMap& map = *new HandleMap;
    return map;
}

}  // namespace

CWnd::~CWnd()
{
    // A wrapper only refers to its window, so just an attached object destroys it. Derived parts
    // are already gone here, and virtual calls reach CWnd's own versions.
    if (m_hWnd && !m_wrapper && ::IsWindow(m_hWnd))
        DestroyWindow();
    // Removes any entry that would still point to this object.
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    HandleMap& m = Map();
    std::lock_guard guard(m.lock);
    const auto it = m.permanent.find(hwnd);
    return it == m.permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    // Asked before the lock below is taken, because FromHandlePermanent locks the same mutex and
    // that is not recursive.
    if (CWnd* w = FromHandlePermanent(hwnd))
        return w;
    // Declared before the guard, since locals are destroyed in reverse order.
    std::vector<std::unique_ptr<CWnd>> dead;  // destroyed after the lock
    HandleMap& m = Map();
    std::lock_guard guard(m.lock);
    // Each pass drops the wrappers of dead windows, so a wrapper pointer must not be kept: once
    // its window is gone, a later call from any thread may delete it.
    for (auto it = m.wrappers.begin(); it != m.wrappers.end();) {
        if (::IsWindow(it->first)) {
            ++it;
        } else {
            dead.push_back(std::move(it->second));
            it = m.wrappers.erase(it);
        }
    }
    std::unique_ptr<CWnd>& slot = m.wrappers[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
        slot->m_wrapper = true;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hwnd)
{
    if (m_hWnd || !hwnd)
        return FALSE;
    HandleMap& m = Map();
    std::lock_guard guard(m.lock);
    // Fails when another object already holds the window; m_hWnd then stays null.
    if (!m.permanent.emplace(hwnd, this).second)
        return FALSE;
    m_hWnd = hwnd;
    return TRUE;
}

// Cuts only the link: the window lives on, and its procedure is not put back. UnsubclassWindow
// does that first.
HWND CWnd::Detach()
{
    const HWND hwnd = m_hWnd;
    if (hwnd && !m_wrapper) {
        HandleMap& m = Map();
        std::lock_guard guard(m.lock);
        const auto it = m.permanent.find(hwnd);
        // Compared with this so that another object's entry is never removed.
        if (it != m.permanent.end() && it->second == this)
            m.permanent.erase(it);
    }
    m_hWnd = nullptr;
    m_superProc = nullptr;
    return hwnd;
}

// Needs Attach first: after the swap, WndProcThunk finds the object only through the map. The call
// returns the former procedure, which DefWindowProc goes on using.
void CWnd::TakeMessages()
{
    m_superProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProcThunk)));
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    // Runs with m_hWnd already set but before messages are routed to the object.
    PreSubclassWindow();
    TakeMessages();
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    // Has to precede Detach, which clears m_superProc.
    if (m_hWnd && m_superProc)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    return Detach();
}

// Installed by CreateEx around its CreateWindowExW call, with the object as context. If Attach
// refuses, the window keeps its own procedure.
void CWnd::OnCreateWindow(HWND hwnd, void* context)
{
    auto* self = static_cast<CWnd*>(context);
    if (self->Attach(hwnd))
        self->TakeMessages();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    SetThreadCreateWindowHook(&CWnd::OnCreateWindow, this);
    const HWND hwnd =
        CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menu, nullptr, param);
    // Removed at once, so that windows created later on this thread are not offered to this
    // object.
    SetThreadCreateWindowHook(nullptr, nullptr);
    return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    // Corners become a position and a size: left 10 and right 110 give width 100. The id travels
    // in the menu argument, as Win32 expects for child windows.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Both values are copied because the object may be deleted inside the call. Testing
    // ownsMessages first below then keeps any member from being read.
    const HWND hwnd = m_hWnd;
    const bool ownsMessages = m_superProc != nullptr;
    const BOOL ok = ::DestroyWindow(hwnd);
    // With its messages taken, the object was detached at WM_NCDESTROY and
    // may be gone (PostNcDestroy); otherwise it is detached here.
    if (!ownsMessages && m_hWnd == hwnd && !::IsWindow(hwnd))
        Detach();
    return ok;
}

LRESULT CWnd::WndProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* self = FromHandlePermanent(hwnd);
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = self->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The end of the main window ends its thread: the posted quit makes the loop in
        // CWinThread::Run stop, with exit code 0.
        if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == self) {
            thread->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        // Detached only now, because WindowProc still needed m_superProc for this message.
        // PostNcDestroy may delete the object, so it comes last and self is not used again.
        self->Detach();
        self->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handled command returns 0 and does not reach the former procedure.
    if (message == WM_COMMAND && OnCommand(wParam, lParam))
        return 0;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word counts as a notification code only when a control sent the message. With
    // wParam 0x00010065, the id is 0x65 and the code is 1 for a control, but 0 when lParam is 0,
    // as for menus and accelerators.
    return OnCmdMsg(LOWORD(wParam), lParam ? HIWORD(wParam) : 0, nullptr, nullptr);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return PostMessageW(m_hWnd, message, wParam, lParam);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL Modify(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const DWORD old = static_cast<DWORD>(GetWindowLongW(hwnd, index));
    // Removal comes first, so a bit in both masks ends up set: 0x6 with remove 0x2 and add 0x1
    // gives 0x5.
    const DWORD now = (old & ~remove) | add;
    if (now == old)
        return FALSE;
    SetWindowLongW(hwnd, index, static_cast<LONG>(now));
    // Position, size and order are masked out, so the call serves only the caller's flags, such as
    // SWP_FRAMECHANGED.
    if (flags)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return Modify(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return Modify(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

int CWnd::GetDlgCtrlID() const
{
    return static_cast<int>(GetWindowLongPtrW(m_hWnd, GWLP_ID));
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags)
{
    // A null `after` equals HWND_TOP, so it raises the window unless SWP_NOZORDER is given.
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CWnd::GetWindowRect(RECT* rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(RECT* rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(POINT* point) const
{
    ::ClientToScreen(m_hWnd, point);
}

void CWnd::ClientToScreen(RECT* rect) const
{
    // A RECT is laid out as two points, top left and bottom right, hence the count of 2; the null
    // window stands for the screen.
    MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(POINT* point) const
{
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

CWnd* CWnd::GetParent() const
{
    // For a top-level popup Win32 gives the owner here; GetOwner asks for the owner alone.
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(GetAncestor(m_hWnd, GA_ROOT));
}

CWnd* CWnd::GetSafeOwner(CWnd* parent)
{
    // Starts from the given parent, else from the calling thread's main window, and climbs until
    // the window is no child. With neither, the result is null.
    HWND hwnd = parent ? parent->m_hWnd : nullptr;
    if (!hwnd)
        if (CWnd* main = AfxGetMainWnd())
            hwnd = main->m_hWnd;
    while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    return FromHandle(hwnd);
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

CWnd* CWnd::SetFocus()
{
    // The result is the window that had the focus before, or null.
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, id, elapseMs, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

void CWnd::SetWindowText(LPCWSTR text)
{
    SetWindowTextW(m_hWnd, text);
}

void CWnd::GetWindowText(CString& text) const
{
    const int n = GetWindowTextLengthW(m_hWnd);
    // n leaves out the terminator, while the call below counts it. It lands in the slot the string
    // keeps behind its last unit, which may hold nothing but a null.
    WCHAR* buffer = text.GetBufferSetLength(n);
    GetWindowTextW(m_hWnd, buffer, n + 1);
    text.ReleaseBuffer(n);
}

int CWnd::GetWindowTextLength() const
{
    return GetWindowTextLengthW(m_hWnd);
}
