/*
 * Turns one input event into the message a window procedure sees. DeliverInput moves the work to
 * the window's thread, where DeliverHere updates the key state, redirects to the capture window,
 * stops at disabled windows, settles double clicks, offers the message to the filters and then
 * calls the window chain. Key state, capture, last click and filters belong to the thread's queue
 * and are used without a lock.
 */
#include "platform/winapi/Input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/winapi/Thread.h"
#include "platform/winapi/Time.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace {

constexpr UINT kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

bool IsMouse(UINT m)
{
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

bool IsKey(UINT m)
{
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// Bit 7 means held and bit 0 is the toggle, which flips only when the key goes from up to down, so
// auto-repeat leaves it alone: 0x00 becomes 0x81 on a press, stays 0x81 on repeats, drops to 0x01
// on release and becomes 0x80 on the next press.
void SetKey(InputState& s, int vk, bool down)
{
    BYTE& k = s.keys[vk & 0xFF];
    if (down && !(k & 0x80))
        k ^= 0x01;
    k = static_cast<BYTE>((k & 0x01) | (down ? 0x80 : 0));
}

void TrackKeys(InputState& s, UINT message, WPARAM wParam)
{
    // Mouse messages carry the state of all five keys, so this also clears one whose release was
    // never delivered here.
    if (IsMouse(message)) {
        SetKey(s, VK_SHIFT, wParam & MK_SHIFT);
        SetKey(s, VK_CONTROL, wParam & MK_CONTROL);
        SetKey(s, VK_LBUTTON, wParam & MK_LBUTTON);
        SetKey(s, VK_RBUTTON, wParam & MK_RBUTTON);
        SetKey(s, VK_MBUTTON, wParam & MK_MBUTTON);
        return;
    }
    // wParam is a character here, not a key: 'a' is 0x61, which as a key code would be VK_NUMPAD1.
    if (message == WM_CHAR)
        return;
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    int vk = static_cast<int>(wParam & 0xFF);
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        vk = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        vk = VK_CONTROL;
    SetKey(s, vk, down);
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
        SetKey(s, VK_MENU, down);
}

// The button-press message, or 0 for other messages.
UINT PressOf(UINT m)
{
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return WM_LBUTTONDOWN;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return WM_RBUTTONDOWN;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return WM_MBUTTONDOWN;
    default: return 0;
    }
}

// Double clicks: a press becomes the double-click message (press + 2) when
// it follows a press of the same button on the same window closely enough
// and the class wants double clicks.
UINT ResolveClicks(InputState& s, HWND hwnd, UINT message, LPARAM lParam, bool classDblClks, DWORD now)
{
    const UINT press = PressOf(message);
    if (!press)
        return message;
    // Forgetting the last click keeps a press on this window from pairing with an earlier one
    // elsewhere.
    if (!classDblClks) {
        s.lastClickWindow = nullptr;
        return press;
    }
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A message that is already a double click differs from `press` and is taken as it is, without
    // checking time or distance.
    const bool second = message != press || (s.lastClickWindow == hwnd && s.lastClickMessage == press &&
                                             now - s.lastClickTime <= kDoubleClickTime &&
                                             std::abs(p.x - s.lastClickPoint.x) <= kDoubleClickDistance &&
                                             std::abs(p.y - s.lastClickPoint.y) <= kDoubleClickDistance);
    if (second) {
        // Starts afresh, so three quick presses give press, double click, press.
        s.lastClickWindow = nullptr;
        return press + 2;
    }
    s.lastClickWindow = hwnd;
    s.lastClickMessage = press;
    s.lastClickTime = now;
    s.lastClickPoint = p;
    return press;
}

LRESULT DeliverHere(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    InputState& s = ThreadQueue::Current()->input;
    // Comes before the checks below, so the key state stays right even when the window is disabled
    // and gets nothing.
    TrackKeys(s, message, wParam);
    HWND target = hwnd;
    // The wheel is left out because its lParam holds screen coordinates, not client ones.
    if (IsMouse(message) && message != WM_MOUSEWHEEL && s.capture && s.capture != hwnd && IsWindow(s.capture)) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(hwnd, s.capture, &p, 1);
        lParam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
        target = s.capture;
    }
    bool dblClks;
    {
        // The lock ends with this block, before filters and the procedure run, since those may
        // call window functions themselves.
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        const Window* w = FindLocked(target);
        if (!w)
            return 0;
        // Climbs only from WS_CHILD windows, so the walk ends at the top-level window.
        for (const Window* cur = w; cur; cur = (cur->style & WS_CHILD) ? FindLocked(cur->parent) : nullptr)
            if (cur->style & WS_DISABLED)
                return 0;
        dblClks = (w->windowClass->style & CS_DBLCLKS) != 0;
    }
    message = ResolveClicks(s, target, message, lParam, dblClks, GetTickCount());
    MSG msg;
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    if (RunThreadFilters(msg))
        return 0;
    // Uses the fields of `msg`, not the locals, because a filter may have changed them.
    return CallWindowChain(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

}  // namespace

namespace winapi_detail {

bool RunThreadFilters(MSG& msg)
{
    const auto& now = ThreadQueue::Here().input.filters;
    if (now.empty())
        return false;
    const auto filters = now;  // a filter may remove itself
    for (IThreadMessageFilter* f : filters) {
        // `now` is the live list and `filters` the copy: a filter removed by an earlier one is
        // skipped, and one added meanwhile waits for the next message.
        if (std::find(now.begin(), now.end(), f) != now.end() && f->OnThreadMessage(msg))
            return true;
    }
    return false;
}

}  // namespace winapi_detail

SHORT GetKeyState(int vk)
{
    const BYTE k = ThreadQueue::Current()->input.keys[vk & 0xFF];
    // The high bits make the SHORT negative while the key is held: 0x81 gives 0xFF81, which is
    // -127.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    return GetKeyState(vk);
}

UINT GetDoubleClickTime()
{
    return kDoubleClickTime;
}

void SetKeyStateForTest(int vk, bool down)
{
    SetKey(ThreadQueue::Current()->input, vk, down);
}

LRESULT DeliverInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsMouse(message) && !IsKey(message))
        return 0;
    return RunOnWindowThread(hwnd, [=] { return DeliverHere(hwnd, message, wParam, lParam); });
}

BOOL AddThreadMessageFilter(IThreadMessageFilter* filter)
{
    auto& filters = ThreadQueue::Current()->input.filters;
    // Refusing duplicates means that one removal is enough to take a filter out.
    if (!filter || std::find(filters.begin(), filters.end(), filter) != filters.end())
        return FALSE;
    filters.push_back(filter);
    return TRUE;
}

BOOL RemoveThreadMessageFilter(IThreadMessageFilter* filter)
{
    auto& filters = ThreadQueue::Current()->input.filters;
    const auto it = std::find(filters.begin(), filters.end(), filter);
    if (it == filters.end())
        return FALSE;
    filters.erase(it);
    return TRUE;
}
