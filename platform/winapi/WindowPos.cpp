/*
 * Moves, sizes, shows, stacks and hit-tests windows through their records in the shared window
 * table. SetWindowPos and ShowWindow switch to the window's thread, where SetWindowPosHere and
 * ShowWindowHere work out a target and pass it to Place, Reorder and SetVisible. Those three
 * change the record under the table lock, release it, and only then send messages and tell the
 * display, because a window procedure may call back into functions that take the lock. A handler
 * may also destroy the window, so each step looks the handle up again. Helpers ending in Locked
 * expect the lock to be held already.
 */
#include "platform/winapi/WindowPos.h"

#include <algorithm>

#include "platform/winapi/Backend.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/WindowState.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace {

constexpr int kCaptionHeight = 20;
constexpr LONG kLargestTrackSize = 32767;

// The first matching style decides the width: WS_THICKFRAME wins over WS_DLGFRAME, which wins over
// WS_BORDER. WS_THICKFRAME with WS_CAPTION gives 4 px left, right and bottom, and 4 + 20 = 24 px
// at the top.
RECT Insets(DWORD style, SIZE frameSize)
{
    int border = (style & WS_THICKFRAME) ? 4 : (style & WS_DLGFRAME) ? 3 : (style & WS_BORDER) ? 1 : 0;
    RECT r{border, border, border, border};
    // A custom width replaces an existing border but gives none to a borderless window. Both
    // values must be zero or more to count, and 0 takes the border away.
    if (border > 0 && frameSize.cx >= 0 && frameSize.cy >= 0)
        r = RECT{frameSize.cx, frameSize.cy, frameSize.cx, frameSize.cy};
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += kCaptionHeight;
    return r;
}

// The casts keep the low 16 bits, so a negative coordinate travels in two's complement: -5 becomes
// 0xFFFB and must be read back as a signed half.
LPARAM PackPoint(LONG x, LONG y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Offers defaults based on the work area and lets the window's procedure overwrite them through
// lParam; a window that ignores the message keeps them.
MINMAXINFO QueryMinMax(HWND hwnd)
{
    const RECT work = GetDisplayBackend().GetWorkArea();
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
    mmi.ptMaxPosition = POINT{work.left, work.top};
    mmi.ptMinTrackSize = POINT{0, 0};
    mmi.ptMaxTrackSize = POINT{kLargestTrackSize, kLargestTrackSize};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

void ClampToTracking(HWND hwnd, RECT& r)
{
    const MINMAXINFO mmi = QueryMinMax(hwnd);
    // The minimum is applied after the maximum and wins when they conflict: a width of 150 with a
    // minimum of 200 and a maximum of 100 becomes 200.
    const LONG cx = ClampCoordinate(std::max(mmi.ptMinTrackSize.x, std::min(r.right - r.left, mmi.ptMaxTrackSize.x)));
    const LONG cy = ClampCoordinate(std::max(mmi.ptMinTrackSize.y, std::min(r.bottom - r.top, mmi.ptMaxTrackSize.y)));
    r.right = r.left + cx;
    r.bottom = r.top + cy;
}

// Marks a window and its visible descendants for a whole repaint.
void InvalidateTreeLocked(Window& w)
{
    // A hidden window ends the walk, so its children stay unmarked too; SetVisible starts it again
    // once the window is shown.
    if (!(w.style & WS_VISIBLE))
        return;
    const SIZE client = ClientSizeLocked(w);
    w.update = RECT{0, 0, client.cx, client.cy};
    w.erase = true;
    QueuePaintLocked(w);
    for (HWND c : w.children)
        if (Window* cw = FindLocked(c))
            InvalidateTreeLocked(*cw);
}

// Puts the window at its new rectangle and sends WM_MOVE and WM_SIZE for
// what changed (WM_SIZE always with `forceSize`).
void Place(HWND hwnd, const RECT& target, bool frameChanged, bool forceSize)
{
    POINT oldOrigin, newOrigin;
    SIZE oldClient, newClient;
    WPARAM sizeType;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w)
            return;
        // Client origin and size are compared, not the outer rectangle. Adding a 20 px caption
        // inside an unchanged rectangle lowers the origin by 20 and shortens the client area by
        // 20, so both messages are sent.
        oldOrigin = POINT{w->rect.left + w->insets.left, w->rect.top + w->insets.top};
        oldClient = ClientSizeLocked(*w);
        const bool resized = target.right - target.left != w->rect.right - w->rect.left ||
                             target.bottom - target.top != w->rect.bottom - w->rect.top;
        w->rect = target;
        // Insets are stored rather than derived on each read, so a style change alone leaves the
        // client area as it was until one of these conditions holds.
        if (frameChanged || resized)
            w->insets = ComputeInsetsLocked(*w);
        newOrigin = POINT{w->rect.left + w->insets.left, w->rect.top + w->insets.top};
        newClient = ClientSizeLocked(*w);
        // Callers set the minimized or maximized bit before calling Place, since the size type is
        // read from the style here.
        sizeType = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                   : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
        if (newClient.cx != oldClient.cx || newClient.cy != oldClient.cy)
            InvalidateTreeLocked(*w);
    }
    const bool moved = newOrigin.x != oldOrigin.x || newOrigin.y != oldOrigin.y;
    const bool sized = newClient.cx != oldClient.cx || newClient.cy != oldClient.cy;
    if (moved || sized || frameChanged)
        GetDisplayBackend().OnWindowChanged(hwnd, CDisplayBackend::ChangePosition |
                                                      (frameChanged ? UINT{CDisplayBackend::ChangeFrame} : 0u));
    if (moved)
        SendMessageW(hwnd, WM_MOVE, 0, PackPoint(newOrigin.x, newOrigin.y));
    if (sized || forceSize)
        SendMessageW(hwnd, WM_SIZE, sizeType, sizeType == SIZE_MINIMIZED ? 0 : PackPoint(newClient.cx, newClient.cy));
}

void Reorder(HWND hwnd, HWND after)
{
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        // Placing a window below itself has to end here: once it is erased from the list, the
        // search for `after` could not find it.
        if (!w || after == hwnd)
            return;
        const bool child = (w->style & WS_CHILD) != 0;
        Window* p = child ? FindLocked(w->parent) : nullptr;
        std::vector<HWND>& list = p ? p->children : t.topLevels;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        if (!child && after == HWND_TOPMOST)
            w->exStyle |= WS_EX_TOPMOST;
        else if (!child && after == HWND_NOTOPMOST)
            w->exStyle &= ~WS_EX_TOPMOST;
        // The highest slot the window may take. Lists run top first, and an ordinary top-level
        // window stays under the leading topmost ones: with A and B topmost, C at HWND_TOP goes to
        // index 2, while a child or topmost window goes to 0.
        auto belowTopmost = [&] {
            auto at = list.begin();
            if (!child && !(w->exStyle & WS_EX_TOPMOST))
                while (at != list.end() && (FindLocked(*at)->exStyle & WS_EX_TOPMOST))
                    ++at;
            return at;
        };
        auto at = list.end();
        if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
            at = belowTopmost();
        } else if (after != HWND_BOTTOM) {
            at = std::find(list.begin(), list.end(), after);
            // A sibling that is not in this list is treated like HWND_TOP.
            at = at == list.end() ? belowTopmost() : at + 1;
        }
        list.insert(at, hwnd);
    }
    GetDisplayBackend().OnWindowChanged(hwnd, CDisplayBackend::ChangeZOrder);
}

// Shows or hides without touching the position; false when unchanged.
bool SetVisible(HWND hwnd, bool show)
{
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w || ((w->style & WS_VISIBLE) != 0) == show)
            return false;
        if (show) {
            w->style |= WS_VISIBLE;
            InvalidateTreeLocked(*w);
        } else {
            w->style &= ~WS_VISIBLE;
        }
    }
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!show)
        LoseStateOnHide(hwnd);
    GetDisplayBackend().OnWindowChanged(hwnd, CDisplayBackend::ChangeVisibility);
    return true;
}

RECT OwnRect(HWND hwnd)
{
    return WithWindow(hwnd, RECT{}, [](const Window& w) { return w.rect; });
}

// Hiding comes before the move, and showing after the move and the restacking, so a window that is
// being shown first appears at its final place.
BOOL SetWindowPosHere(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    cx = ClampCoordinate(cx);
    cy = ClampCoordinate(cy);
    RECT target{};
    bool topLevel = false;
    if (!WithWindow(hwnd, false, [&](const Window& w) {
            topLevel = !(w.style & WS_CHILD);
            target = w.rect;
            return true;
        }))
        return FALSE;
    if (!(flags & SWP_NOMOVE)) {
        // The old size is carried to the new corner: {10, 10, 110, 60} moved to (30, 40) becomes
        // {30, 40, 130, 90}.
        target = RECT{x, y, x + target.right - target.left, y + target.bottom - target.top};
    }
    if (!(flags & SWP_NOSIZE)) {
        target.right = target.left + std::max(cx, 0);
        target.bottom = target.top + std::max(cy, 0);
        if (topLevel)
            ClampToTracking(hwnd, target);
    }
    if (flags & SWP_HIDEWINDOW)
        SetVisible(hwnd, false);
    Place(hwnd, target, (flags & SWP_FRAMECHANGED) != 0, false);
    if (!(flags & SWP_NOZORDER))
        Reorder(hwnd, after);
    if (flags & SWP_SHOWWINDOW)
        SetVisible(hwnd, true);
    if (!(flags & SWP_NOACTIVATE) && topLevel && IsWindowVisible(hwnd))
        SetActiveWindow(hwnd);
    return IsWindow(hwnd);
}

BOOL ShowWindowHere(HWND hwnd, int command)
{
    DWORD style = 0;
    RECT restore{};
    bool restoreToMaximized = false;
    if (!WithWindow(hwnd, false, [&](const Window& w) {
            style = w.style;
            restore = w.restore;
            restoreToMaximized = w.restoreToMaximized;
            return true;
        }))
        return FALSE;
    const bool wasVisible = (style & WS_VISIBLE) != 0;
    const bool child = (style & WS_CHILD) != 0;
    const bool zoomed = (style & WS_MAXIMIZE) != 0;
    const bool iconic = (style & WS_MINIMIZE) != 0;
    // Swaps state bits and can save the current rectangle for a later restore. It runs before
    // Place so that WM_SIZE reports the new state. With no bits to change it only saves, and the
    // display hears nothing.
    auto setState = [&](DWORD add, DWORD remove, bool saveRestore) {
        bool changed;
        {
            WindowTable& t = Windows();
            std::lock_guard guard(t.lock);
            Window* w = FindLocked(hwnd);
            if (!w)
                return;
            if (saveRestore)
                w->restore = w->rect;
            const DWORD before = w->style;
            w->style = (w->style & ~remove) | add;
            changed = w->style != before;
        }
        if (changed)  // maximised or minimised: the display shows the state
            GetDisplayBackend().OnWindowChanged(hwnd, CDisplayBackend::ChangeStyle);
    };
    auto maximize = [&] {
        // Only the normal state is saved. Saving while already maximized would overwrite the
        // normal rectangle with the maximized one, leaving SW_RESTORE nothing to go back to.
        if (!iconic && !zoomed)
            setState(0, 0, true);
        setState(WS_MAXIMIZE, WS_MINIMIZE, false);
        RECT target;
        if (child) {
            RECT parent{};
            GetClientRect(GetParent(hwnd), &parent);
            target = parent;
        } else {
            const MINMAXINFO mmi = QueryMinMax(hwnd);
            target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                          mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        }
        Place(hwnd, target, false, true);
    };
    auto restoreNormal = [&] {
        // A window minimized while maximized becomes maximized again. Its saved rectangle is kept,
        // so a second SW_RESTORE still reaches the normal size.
        if (iconic && restoreToMaximized) {
            maximize();
            return;
        }
        if (!iconic && !zoomed)
            return;
        setState(0, WS_MAXIMIZE | WS_MINIMIZE, false);
        // Minimizing leaves the rectangle alone, so a minimized window returns to the one it has
        // and a maximized one to the saved one. WM_SIZE is forced because in the first case the
        // client size has not changed.
        Place(hwnd, zoomed ? restore : OwnRect(hwnd), false, true);
    };
    switch (command) {
    case SW_HIDE: SetVisible(hwnd, false); return wasVisible;
    case SW_MAXIMIZE: maximize(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case 7:   // SW_SHOWMINNOACTIVE
    case 11:  // SW_FORCEMINIMIZE
        // A second minimize must skip this block: WS_MAXIMIZE is already gone by then, so
        // `restoreToMaximized` would be reset to false.
        if (!iconic) {
            {
                WindowTable& t = Windows();
                std::lock_guard guard(t.lock);
                if (Window* w = FindLocked(hwnd))
                    w->restoreToMaximized = zoomed;
            }
            setState(WS_MINIMIZE, WS_MAXIMIZE, false);
            Place(hwnd, OwnRect(hwnd), false, true);
        }
        SetVisible(hwnd, true);
        // The window stays WS_VISIBLE while minimized, but gives up focus and activation as a
        // hidden one does.
        LoseStateOnHide(hwnd);
        return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWDEFAULT: restoreNormal(); break;
    default:  // SW_SHOW, SW_SHOWNA
        break;
    }
    SetVisible(hwnd, true);
    const bool activate = command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE ||
                          command == SW_MAXIMIZE || command == SW_SHOWDEFAULT;
    if (activate && !child && IsWindow(hwnd))
        SetActiveWindow(hwnd);
    return wasVisible;
}

}  // namespace

namespace winapi_detail {

RECT ComputeInsetsLocked(const Window& w)
{
    return Insets(w.style, w.frameSize);
}

SIZE ClientSizeLocked(const Window& w)
{
    // A window smaller than its frame has an empty client area, not a negative one: 6 px wide with
    // 4 px borders gives -2, raised to 0.
    return SIZE{std::max<LONG>(0, w.rect.right - w.rect.left - w.insets.left - w.insets.right),
                std::max<LONG>(0, w.rect.bottom - w.rect.top - w.insets.top - w.insets.bottom)};
}

// Climbs the parent chain, adding each parent's client origin, up to a top-level window, whose
// rectangle is already in screen coordinates. A child at {10, 10, 60, 40} in a window at (100,
// 100) with insets of 4 left and 24 top gives {114, 134, 164, 164}.
RECT ScreenRectLocked(const Window& w, bool client)
{
    RECT r = w.rect;
    for (const Window* cur = &w; (cur->style & WS_CHILD) && cur->parent;) {
        const Window* p = FindLocked(cur->parent);
        if (!p)
            break;
        const LONG dx = p->rect.left + p->insets.left, dy = p->rect.top + p->insets.top;
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        cur = p;
    }
    if (client)
        r = RECT{r.left + w.insets.left, r.top + w.insets.top,
                 std::max(r.left + w.insets.left, r.right - w.insets.right),
                 std::max(r.top + w.insets.top, r.bottom - w.insets.bottom)};
    return r;
}

// The climb ends at the first window without WS_CHILD, so a hidden owner does not make its owned
// windows count as hidden.
bool IsVisibleLocked(const Window& w)
{
    for (const Window* cur = &w; cur;) {
        if (!(cur->style & WS_VISIBLE))
            return false;
        cur = (cur->style & WS_CHILD) ? FindLocked(cur->parent) : nullptr;
    }
    return true;
}

// Reports the present geometry without comparing it to an earlier one. Both values are read before
// the first send, so they describe the same moment.
void SendSizeAndMove(HWND hwnd)
{
    POINT origin;
    SIZE client;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        const Window* w = FindLocked(hwnd);
        if (!w)
            return;
        origin = POINT{w->rect.left + w->insets.left, w->rect.top + w->insets.top};
        client = ClientSizeLocked(*w);
    }
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, PackPoint(client.cx, client.cy));
    SendMessageW(hwnd, WM_MOVE, 0, PackPoint(origin.x, origin.y));
}

}  // namespace winapi_detail

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    return rect && WithWindow(hwnd, false, [&](const Window& w) {
               *rect = ScreenRectLocked(w, false);
               return true;
           });
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    return rect && WithWindow(hwnd, false, [&](const Window& w) {
               const SIZE s = ClientSizeLocked(w);
               *rect = RECT{0, 0, s.cx, s.cy};
               return true;
           });
}

namespace {

// Adds the client area's screen origin with sign 1 and subtracts it with -1, so the two public
// conversions are exact inverses.
BOOL ShiftByClientOrigin(HWND hwnd, POINT* point, int sign)
{
    return point && WithWindow(hwnd, false, [&](const Window& w) {
               const RECT c = ScreenRectLocked(w, true);
               point->x += sign * c.left;
               point->y += sign * c.top;
               return true;
           });
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    return ShiftByClientOrigin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    return ShiftByClientOrigin(hwnd, point, -1);
}

// Moves each point by the difference of the two client origins. From a client area at (104, 124)
// to one at (204, 224) the shift is (-100, -100), so (150, 150) becomes (50, 50). The shift is
// also returned, packed as two 16-bit halves.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT origin{0, 0};
    if (from)
        ClientToScreen(from, &origin);
    POINT target{0, 0};
    if (to)
        ClientToScreen(to, &target);
    const LONG dx = origin.x - target.x, dy = origin.y - target.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD)
{
    if (!rect)
        return FALSE;
    // The -1 values select the style's own widths, as no window is given that could hold a custom
    // frame. With WS_THICKFRAME and WS_CAPTION, {0, 0, 200, 100} becomes {-4, -24, 204, 104}.
    const RECT in = Insets(style, SIZE{-1, -1});
    *rect = RECT{rect->left - in.left, rect->top - in.top, rect->right + in.right, rect->bottom + in.bottom};
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    return static_cast<BOOL>(RunOnWindowThread(
        hwnd, [=] { return static_cast<LRESULT>(SetWindowPosHere(hwnd, after, x, y, cx, cy, flags)); }));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BringWindowToTop(HWND hwnd)
{
    // SWP_NOACTIVATE is not passed, so a visible top-level window is activated as well as raised.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    return static_cast<BOOL>(
        RunOnWindowThread(hwnd, [=] { return static_cast<LRESULT>(ShowWindowHere(hwnd, command)); }));
}

BOOL IsWindowVisible(HWND hwnd)
{
    return WithWindow(hwnd, FALSE, [](const Window& w) { return IsVisibleLocked(w); });
}

BOOL IsZoomed(HWND hwnd)
{
    // FALSE for a window minimized from the maximized state, since minimizing removes WS_MAXIMIZE.
    return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    return (GetWindowLongW(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE;
}

namespace {

// Lists are ordered top first, so the first window that contains the point wins. A hidden or
// disabled window is passed over with all its children, and the search goes on to the windows
// below it. The caller holds the table lock.
HWND DeepestAt(const std::vector<HWND>& list, POINT p)
{
    for (HWND h : list) {
        const Window* w = FindLocked(h);
        if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED))
            continue;
        const RECT r = ScreenRectLocked(*w, false);
        if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
            continue;
        const RECT c = ScreenRectLocked(*w, true);
        // Children are tried only inside the client area, so a point on the frame, or on a child's
        // part outside that area, does not reach them.
        if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom)
            if (HWND inner = DeepestAt(w->children, p))
                return inner;
        return h;
    }
    return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT point)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    return DeepestAt(t.topLevels, point);
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    const Window* w = FindLocked(parent);
    if (!w)
        return nullptr;
    const SIZE s = ClientSizeLocked(*w);
    if (point.x < 0 || point.y < 0 || point.x >= s.cx || point.y >= s.cy)
        return nullptr;
    // Looks at direct children only and accepts disabled ones, unlike WindowFromPoint. Their
    // rectangles are already in the parent's client coordinates, so the point needs no conversion.
    for (HWND h : w->children) {
        const Window* c = FindLocked(h);
        if (c && (c->style & WS_VISIBLE) && point.x >= c->rect.left && point.x < c->rect.right &&
            point.y >= c->rect.top && point.y < c->rect.bottom)
            return h;
    }
    return parent;
}
