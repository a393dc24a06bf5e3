/*
 * Keeps each window's pending repaint as one rectangle and turns it into WM_PAINT. InvalidateRect
 * grows the rectangle and lists the window on its thread's queue, TakePaintCandidate picks a
 * listed window, DispatchPaint sends the message, and BeginPaint empties the rectangle and gets a
 * device context from the display backend. The window fields and the paint list are used under the
 * window table's lock, which is released before messages are sent or the backend is called.
 */
#include "platform/winapi/Paint.h"

#include <algorithm>

#include "platform/winapi/Backend.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace {

bool IsEmpty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give inverted edges, which are turned into one plain empty
    // value.
    return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT Union(const RECT& a, const RECT& b)
{
    // An empty operand must not take part in the minimum: joining {0,0,0,0} with {50,50,60,60}
    // would otherwise give {0,0,60,60}.
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

namespace winapi_detail {

void QueuePaintLocked(Window& w)
{
    // The flag keeps a window on the list at most once, however often it is invalidated, so flag
    // and list must change together under the lock.
    if (w.inPaintList)
        return;
    w.inPaintList = true;
    w.queue->paintList.push_back(w.handle);
    w.queue->Wake();
}

HWND TakePaintCandidate(ThreadQueue& queue, HWND filter)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    auto& list = queue.paintList;
    for (std::size_t i = 0; i < list.size();) {
        // Windows that are dead, hidden or already validated are dropped here, and `i` stays put
        // because the next entry slides into its place. A hidden window keeps its update rectangle
        // but must be queued again once shown. The window returned stays listed until a later pass
        // finds it validated.
        Window* w = FindLocked(list[i]);
        if (!w || IsEmpty(w->update) || !IsVisibleLocked(*w)) {
            if (w)
                w->inPaintList = false;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!filter || list[i] == filter)
            return list[i];
        ++i;
    }
    return nullptr;
}

LRESULT DispatchPaint(HWND hwnd)
{
    auto paintCount = [hwnd] { return WithWindow(hwnd, 0u, [](const Window& w) { return w.paintCount; }); };
    // Counting BeginPaint calls, rather than looking at the region afterwards, keeps an area that
    // the handler invalidated anew while painting.
    const auto before = paintCount();
    const LRESULT result = SendMessageW(hwnd, WM_PAINT, 0, 0);
    if (paintCount() == before)
        ValidateRect(hwnd, nullptr);
    return result;
}

}  // namespace winapi_detail

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    Window* w = FindLocked(hwnd);
    if (!w)
        return FALSE;
    const SIZE client = ClientSizeLocked(*w);
    const RECT all{0, 0, client.cx, client.cy};
    const RECT r = rect ? Intersect(*rect, all) : all;
    if (IsEmpty(r))
        return TRUE;
    w->update = Union(w->update, r);
    // Sticky: a later call with `erase` FALSE does not cancel an erase already asked for.
    w->erase = w->erase || erase;
    QueuePaintLocked(*w);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    Window* w = FindLocked(hwnd);
    if (!w)
        return FALSE;
    // The region is one rectangle: it is validated when `rect` covers it.
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top && rect->right >= w->update.right &&
                  rect->bottom >= w->update.bottom)) {
        // The window stays on the paint list; TakePaintCandidate removes it when it finds the
        // region empty.
        w->update = RECT{0, 0, 0, 0};
        w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    return WithWindow(hwnd, FALSE, [rect](const Window& w) {
        if (rect)
            *rect = w.update;
        return !IsEmpty(w.update);
    });
}

BOOL UpdateWindow(HWND hwnd)
{
    RECT update;
    // A hidden window gives TRUE without painting and keeps its region; a destroyed one gives
    // FALSE.
    if (!GetUpdateRect(hwnd, &update, FALSE) || !IsWindowVisible(hwnd))
        return IsWindow(hwnd);
    DispatchPaint(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    RECT clip;
    SIZE client;
    bool erase;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w || !paint)
            return nullptr;
        clip = w->update;
        erase = w->erase;
        // Emptied before any drawing, so whatever is invalidated during the paint starts a new
        // region and brings another WM_PAINT.
        w->update = RECT{0, 0, 0, 0};
        w->erase = false;
        ++w->paintCount;
        client = ClientSizeLocked(*w);
    }
    *paint = PAINTSTRUCT{};
    paint->rcPaint = clip;
    paint->hdc = GetDisplayBackend().BeginPaint(hwnd, client, clip);
    // A nonzero answer means the handler erased the background, so fErase is TRUE only when the
    // caller still has to do it.
    if (erase)
        paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint || !paint->hdc)
        return FALSE;
    GetDisplayBackend().EndPaint(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    // Neither the update region nor paintCount is touched, so drawing this way leaves a pending
    // WM_PAINT pending.
    SIZE client{-1, -1};
    if (!WithWindow(hwnd, false, [&](const Window& w) {
            client = ClientSizeLocked(w);
            return true;
        }))
        return nullptr;
    return GetDisplayBackend().BeginPaint(hwnd, client, RECT{0, 0, client.cx, client.cy});
}

int ReleaseDC(HWND hwnd, HDC dc)
{
    if (!dc)
        return 0;
    GetDisplayBackend().EndPaint(hwnd, dc);
    return 1;
}
