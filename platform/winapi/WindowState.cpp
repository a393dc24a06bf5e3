/*
 * Moves keyboard focus, mouse capture and activation between windows, and enables or disables
 * them. Focus and capture are kept in the calling thread's queue, while the active window is a
 * single value in the shared window table, read and written under its lock. Each change is stored
 * before its messages go out, so a handler that asks sees the new state and may change it again.
 * Focusing a window first activates its top-level window, and hiding or destroying one passes
 * activation on through NextActive.
 */
#include "platform/winapi/WindowState.h"

#include "platform/winapi/Backend.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace {

// A window of the calling thread that is enabled along with its ancestors.
bool IsInputTargetLocked(HWND hwnd)
{
    const Window* w = FindLocked(hwnd);
    // Focus is stored per thread, so a window of another thread cannot receive it through this
    // thread's queue.
    if (!w || w->threadId != GetCurrentThreadId())
        return false;
    for (const Window* cur = w; cur; cur = (cur->style & WS_CHILD) ? FindLocked(cur->parent) : nullptr)
        if (cur->style & WS_DISABLED)
            return false;
    return true;
}

bool IsSameOrChild(HWND ancestor, HWND hwnd)
{
    return hwnd && (hwnd == ancestor || IsChild(ancestor, hwnd));
}

// A stored handle can outlive its window. As handles are never reused, a stale one simply reads as
// null and cannot name a newer window.
HWND Live(HWND hwnd)
{
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// The window that takes activation from `leaving`: its owner when that can
// be active, else the first top-level window in z-order that can, else none.
HWND NextActive(HWND leaving)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    auto eligible = [&](HWND h) {
        const Window* w = FindLocked(h);
        return w && h != leaving && !w->destroying && (w->style & WS_VISIBLE) &&
               !(w->style & (WS_DISABLED | WS_MINIMIZE | WS_CHILD));
    };
    // The owner comes first, so closing a dialog returns to the window it belongs to even when
    // another window lies higher in z-order.
    if (const Window* w = FindLocked(leaving); w && eligible(w->owner))
        return w->owner;
    for (HWND h : t.topLevels)
        if (eligible(h))
            return h;
    return nullptr;
}

}  // namespace

namespace winapi_detail {

void LoseStateOnHide(HWND hwnd)
{
    const auto q = ThreadQueue::Current();
    if (IsSameOrChild(hwnd, q->input.focus))
        SetFocus(nullptr);
    if (GetActiveWindow() == hwnd)
        SetActiveWindow(NextActive(hwnd));
}

// Call this while the window is still in the table, as the child test and the choice of the next
// active window look it up. Hiding alone does not release the capture; this does.
void LoseStateBeforeDestroy(HWND hwnd)
{
    const auto q = ThreadQueue::Current();
    if (IsSameOrChild(hwnd, q->input.capture))
        ReleaseCapture();
    LoseStateOnHide(hwnd);
}

}  // namespace winapi_detail

HWND SetFocus(HWND hwnd)
{
    const auto q = ThreadQueue::Current();
    if (hwnd) {
        HWND root;
        HWND active;
        {
            WindowTable& t = Windows();
            std::lock_guard guard(t.lock);
            if (!IsInputTargetLocked(hwnd))
                return nullptr;
            root = RootLocked(hwnd);
            active = t.active;
        }
        if (root != active)
            SetActiveWindow(root);
    }
    // Read only after the activation above, whose WM_ACTIVATE may already have moved the focus: by
    // default the root takes it. That nested SetFocus finds its root already active and does not
    // activate again. The root is then the old window and gets WM_KILLFOCUS.
    const HWND old = Live(q->input.focus);
    if (old == hwnd)
        return old;
    q->input.focus = hwnd;
    if (old)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; in that case this window must
    // not be told that it has it.
    if (hwnd && q->input.focus == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    return Live(ThreadQueue::Current()->input.focus);
}

HWND SetCapture(HWND hwnd)
{
    const auto q = ThreadQueue::Current();
    if (!hwnd || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId())
        return nullptr;
    const HWND old = Live(q->input.capture);
    q->input.capture = hwnd;
    GetDisplayBackend().OnWindowChanged(hwnd, CDisplayBackend::ChangeCapture);
    if (old && old != hwnd)
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    const auto q = ThreadQueue::Current();
    const HWND old = Live(q->input.capture);
    // Cleared before the message is sent, so a WM_CAPTURECHANGED handler that calls ReleaseCapture
    // again finds nothing to release and the calls end.
    q->input.capture = nullptr;
    if (old) {
        GetDisplayBackend().OnWindowChanged(old, CDisplayBackend::ChangeCapture);
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture()
{
    return Live(ThreadQueue::Current()->input.capture);
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND top = nullptr;
    HWND old;
    std::vector<HWND> topLevels;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        if (hwnd) {
            top = RootLocked(hwnd);
            if (!top)
                return nullptr;
        }
        old = FindLocked(t.active) ? t.active : nullptr;
        if (old == top)
            return old;
        t.active = top;
        // WM_ACTIVATEAPP is due only when activation goes from no window to one or back, not
        // between two windows. The list is copied because handlers may create, destroy or restack
        // windows during the loop.
        if (!old || !top)
            topLevels = t.topLevels;
    }
    if (old)
        SendNotifyMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    for (HWND h : topLevels)
        SendNotifyMessageW(h, WM_ACTIVATEAPP, top ? TRUE : FALSE, 0);
    if (top)
        SendNotifyMessageW(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    CDisplayBackend& display = GetDisplayBackend();
    if (old)
        display.OnWindowChanged(old, CDisplayBackend::ChangeActivation);
    if (top)
        display.OnWindowChanged(top, CDisplayBackend::ChangeActivation);
    return old;
}

HWND GetActiveWindow()
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    return FindLocked(t.active) ? t.active : nullptr;
}

HWND GetForegroundWindow()
{
    // The active window is shared by all threads here, so it serves as the foreground window too.
    return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    return static_cast<BOOL>(RunOnWindowThread(hwnd, [=]() -> LRESULT {
        bool wasDisabled;
        {
            WindowTable& t = Windows();
            std::lock_guard guard(t.lock);
            Window* w = FindLocked(hwnd);
            if (!w)
                return FALSE;
            wasDisabled = (w->style & WS_DISABLED) != 0;
            // Nothing changes when the states already agree: enabling (`!enable` is false) a
            // window that was not disabled returns here, with no WM_ENABLE sent.
            if (wasDisabled == !enable)
                return wasDisabled;
            if (enable)
                w->style &= ~WS_DISABLED;
            else
                w->style |= WS_DISABLED;
        }
        // This runs on the window's own thread, so the current queue is the one that can hold its
        // focus.
        if (!enable && IsSameOrChild(hwnd, ThreadQueue::Current()->input.focus))
            SetFocus(nullptr);
        SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        GetDisplayBackend().OnWindowChanged(hwnd, CDisplayBackend::ChangeStyle);
        return wasDisabled;
    }));
}

BOOL IsWindowEnabled(HWND hwnd)
{
    // Tests the window's own bit only: a child of a disabled parent still reports enabled,
    // although SetFocus refuses it.
    return WithWindow(hwnd, FALSE, [](const Window& w) { return !(w.style & WS_DISABLED); });
}
