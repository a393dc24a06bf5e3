/*
 * Keeps the window and class tables and builds window creation, destruction, message delivery and
 * attribute access on them. One table lock guards this state; functions whose names end in Locked
 * expect the caller to hold it. Window procedures, observers, the creation hook and the display
 * backend are called after the lock is released, working from copies taken under it. SendToWindow
 * runs a message on the thread that owns the window, either directly or as a request pushed to
 * that thread's queue. Destruction also moves to the owning thread, sends WM_DESTROY downwards,
 * then WM_NCDESTROY while removing windows from the children up.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/winapi/Backend.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/ThreadQueue.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/winapi/WindowTable.h"

using namespace winapi_detail;

namespace winapi_detail {

std::uintptr_t NextHandleValue()
{
    static std::atomic<std::uintptr_t> serial{0x1000};
    // Handles are multiples of 16 starting at 0x10000 (0x1000 << 4), then 0x10010 and so on, so
    // they are not null. Relaxed order is enough because only uniqueness matters.
    return serial.fetch_add(1, std::memory_order_relaxed) << 4;
}

Window* FindLocked(HWND hwnd)
{
    // Null is turned away before the cache test, because lastHandle is null while the one-entry
    // cache is empty.
    if (!hwnd)
        return nullptr;
    WindowTable& t = Windows();
    if (hwnd == t.lastHandle)
        return t.lastWindow;
    const auto it = t.windows.find(hwnd);
    if (it == t.windows.end())
        return nullptr;
    // Even a lookup writes the cache, so plain readers need the table lock too. NcDestroy clears
    // lastHandle when that window goes, which keeps lastWindow from being used after its window is
    // freed.
    t.lastHandle = hwnd;
    t.lastWindow = it->second.get();
    return t.lastWindow;
}

HWND RootLocked(HWND hwnd)
{
    Window* w = FindLocked(hwnd);
    // Climbs while the window is a child with a live parent, so a child whose parent is gone
    // counts as its own root; only an unknown hwnd gives null.
    while (w && (w->style & WS_CHILD) && w->parent) {
        Window* p = FindLocked(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

namespace {

LRESULT RunChain(HWND hwnd, WNDPROC proc, const std::shared_ptr<const ObserverList>& observers, UINT message,
                 WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    bool handled = false;
    if (observers) {
        // Every live observer sees the message even after one has handled it, but the first
        // handler's result is the one returned. The alive flag is read just before each call
        // because an earlier callback may have removed a later observer.
        for (const auto& e : *observers) {
            if (!e->alive.load(std::memory_order_acquire))
                continue;
            LRESULT r = 0;
            if (e->observer->OnWindowMessage(hwnd, message, wParam, lParam, &r) && !handled) {
                handled = true;
                result = r;
            }
        }
    }
    // A handled message reaches neither the window procedure nor the OnWindowMessageProcessed
    // callbacks.
    if (handled)
        return result;
    result = proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
    if (observers)
        for (const auto& e : *observers)
            if (e->alive.load(std::memory_order_acquire))
                e->observer->OnWindowMessageProcessed(hwnd, message, wParam, lParam, result);
    return result;
}

}  // namespace

LRESULT CallWindowChain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unlike SendToWindow, this runs the chain on the calling thread whoever owns the window; an
    // unknown window gives 0.
    WNDPROC proc;
    std::shared_ptr<const ObserverList> observers;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w)
            return 0;
        proc = w->proc;
        // The shared pointer keeps this observer list intact while callbacks add or remove
        // observers, since those install a new list.
        observers = w->observers;
    }
    return RunChain(hwnd, proc, observers, message, wParam, lParam);
}

bool SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wait, LRESULT* result)
{
    WNDPROC proc = nullptr;
    std::shared_ptr<const ObserverList> observers;
    std::shared_ptr<ThreadQueue> other;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w)
            return false;
        if (w->queue.get() != &ThreadQueue::Here()) {
            other = w->queue;
        } else {
            proc = w->proc;
            observers = w->observers;
        }
    }
    if (!other) {
        const LRESULT r = RunChain(hwnd, proc, observers, message, wParam, lParam);
        if (result)
            *result = r;
        return true;
    }
    auto request = std::make_shared<SendRequest>();
    request->hwnd = hwnd;
    request->message = message;
    request->wParam = wParam;
    request->lParam = lParam;
    // Without waiting there is no answer to give: *result stays untouched and the return value is
    // that of PushSend.
    if (!wait)
        return other->PushSend(std::move(request));
    const LRESULT r = ThreadQueue::Current()->SendAndWait(*other, request);
    if (result)
        *result = r;
    // The caller has to check this value, because *result is written even when the request was not
    // done.
    return request->done;
}

LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& call, LRESULT fallback)
{
    std::shared_ptr<ThreadQueue> queue;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w)
            return fallback;
        if (w->threadId != GetCurrentThreadId())
            queue = w->queue;
    }
    if (!queue)
        return call();
    auto request = std::make_shared<SendRequest>();
    request->call = call;
    const LRESULT result = ThreadQueue::Current()->SendAndWait(*queue, request);
    // When the request was not completed, the fallback replaces the value returned by the wait, as
    // for a dead window.
    return request->done ? result : fallback;
}

void DestroyThreadWindows(DWORD threadId)
{
    std::vector<HWND> roots;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        for (const auto& [handle, w] : t.windows) {
            if (w->threadId != threadId || w->destroying)
                continue;
            // Only windows without a parent on the same thread are listed, since destroying those
            // takes their children along. A child whose parent belongs to another thread is
            // therefore listed itself.
            const Window* p = FindLocked(w->parent);
            if (!p || p->threadId != threadId)
                roots.push_back(handle);
        }
    }
    // Destruction happens outside the loop over the table, which it modifies. A listed window that
    // went with its owner earlier in this loop is simply no longer found.
    for (HWND h : roots)
        DestroyWindow(h);
}

}  // namespace winapi_detail

namespace {

std::u16string Fold(std::u16string_view s)
{
    std::u16string out(s);
    // Folds ASCII letters only, so "MyEdit" and "MYEDIT" share the key "myedit" while accented
    // letters stay distinct by case.
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

bool IsAtom(LPCWSTR name)
{
    // A pointer value below 0x10000 carries a class atom instead of an address; null passes this
    // test too, so callers check for it first.
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

std::shared_ptr<const WindowClass> FindClassLocked(LPCWSTR name)
{
    WindowTable& t = Windows();
    if (!name)
        return nullptr;
    if (IsAtom(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        for (const auto& [key, c] : t.classes)
            if (c->atom == atom)
                return c;
        return nullptr;
    }
    const auto it = t.classes.find(Fold(name));
    return it == t.classes.end() ? nullptr : it->second;
}

struct CreateHook {
    CREATEWINDOWHOOK hook = nullptr;
    void* context = nullptr;
};
// Per thread and used once: CreateWindowExW clears it before calling the hook, so windows created
// inside the hook do not trigger it again.
thread_local CreateHook t_createHook;

// The window's children as they are before a destroy step calls out (a
// procedure may change them), marking the window as being destroyed when
// asked; false for a dead window.
bool ChildrenBeforeDestroy(HWND hwnd, bool markDestroying, std::vector<HWND>& children)
{
    return WithWindow(hwnd, false, [&](Window& w) {
        if (markDestroying)
            w.destroying = true;
        children = w.children;
        return true;
    });
}

// Marks the window and its descendants as being destroyed and sends them
// WM_DESTROY, parents first.
void SendDestroy(HWND hwnd)
{
    std::vector<HWND> children;
    if (!ChildrenBeforeDestroy(hwnd, true, children))
        return;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    for (HWND c : children)
        SendDestroy(c);
}

void Unlink(WindowTable& t, const Window& w)
{
    std::vector<HWND>* list = &t.topLevels;
    // The parent is normally still in the table here, because NcDestroy handles children before
    // their parent. A window without WS_CHILD is listed in topLevels instead.
    if (Window* p = FindLocked(w.parent); p && (w.style & WS_CHILD))
        list = &p->children;
    list->erase(std::remove(list->begin(), list->end(), w.handle), list->end());
}

// WM_NCDESTROY to the children, then to the window, each removed from the
// table right after.
void NcDestroy(HWND hwnd)
{
    std::vector<HWND> children;
    if (!ChildrenBeforeDestroy(hwnd, false, children))
        return;
    for (HWND c : children)
        NcDestroy(c);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    // Declared outside the locked block so that the Window outlives its table entry and is freed
    // after the lock is released.
    std::unique_ptr<Window> dead;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        const auto it = t.windows.find(hwnd);
        if (it == t.windows.end())
            return;
        dead = std::move(it->second);
        t.windows.erase(it);
        if (t.lastHandle == hwnd)
            t.lastHandle = nullptr;
        Unlink(t, *dead);
        auto& paint = dead->queue->paintList;
        paint.erase(std::remove(paint.begin(), paint.end(), hwnd), paint.end());
        if (t.active == hwnd)
            t.active = nullptr;
        // A chain in progress may still hold this list; clearing the flags stops it from calling
        // these observers after the window is gone.
        if (dead->observers)
            for (const auto& e : *dead->observers)
                e->alive.store(false, std::memory_order_release);
    }
    dead->queue->ForgetWindow(hwnd);
    GetDisplayBackend().OnWindowDestroyed(hwnd);
}

BOOL DestroyHere(HWND hwnd)
{
    std::vector<HWND> owned;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w || w->destroying)
            return FALSE;
        // Set before anything is sent, so a DestroyWindow call from a handler during the teardown
        // returns FALSE instead of starting a second one.
        w->destroying = true;
        // Owned windows are collected under the lock and destroyed after it, through DestroyWindow
        // because each may belong to another thread. They go while their owner still exists.
        for (HWND top : t.topLevels)
            if (const Window* o = FindLocked(top); o && o->owner == hwnd)
                owned.push_back(top);
    }
    for (HWND o : owned)
        DestroyWindow(o);
    LoseStateBeforeDestroy(hwnd);
    SendDestroy(hwnd);
    NcDestroy(hwnd);
    return TRUE;
}

}  // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* wc)
{
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IsAtom(wc->lpszClassName) || !*wc->lpszClassName)
        return 0;
    static ATOM nextAtom = 0xC000;
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    // A negative size becomes 0, since CreateWindowExW casts it to an unsigned size.
    c->windowExtra = std::max(wc->cbWndExtra, 0);
    c->instance = wc->hInstance;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    const std::u16string key = Fold(c->name);
    // Atoms run from 0xC000 to 0xFFFE and are not reused after unregistering, so at most 16383
    // classes can be registered in the life of the process. No class gets atom 0, which is why 0
    // can report failure.
    if (t.classes.count(key) || nextAtom == 0xFFFF)
        return 0;
    c->atom = nextAtom++;
    t.classes.emplace(key, c);
    return c->atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    const auto c = FindClassLocked(className);
    if (!c)
        return FALSE;
    for (const auto& [h, w] : t.windows)
        if (w->windowClass == c)
            return FALSE;  // still in use
    // Erased by the class's own name, because className may have been an atom.
    t.classes.erase(Fold(c->name));
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    return WithWindow(hwnd, 0, [&](const Window& w) { return CopyText(w.windowClass->name, buffer, size); });
}

void SetThreadCreateWindowHook(CREATEWINDOWHOOK hook, void* context)
{
    t_createHook = CreateHook{hook, context};
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const auto queue = ThreadQueue::Current();
    if (queue->IsEnded())
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    // A default x also discards the given y, and a default width the given height; a top-level
    // window then gets 640 by 480, a child 0 by 0.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 640;
        height = child ? 0 : 480;
    }
    HWND handle;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        auto windowClass = FindClassLocked(className);
        Window* p = FindLocked(parent);
        if (!windowClass || (parent && !p) || (child && !p))
            return nullptr;
        auto w = std::make_unique<Window>();
        handle = reinterpret_cast<HWND>(NextHandleValue());
        w->handle = handle;
        w->threadId = GetCurrentThreadId();
        w->queue = queue;
        w->windowClass = windowClass;
        w->proc = windowClass->proc;
        // For a window without WS_CHILD the parent argument means an owner, raised to its
        // top-level window: passing a button inside a dialog makes the dialog the owner.
        if (child)
            w->parent = parent;
        else if (parent)
            w->owner = RootLocked(parent);
        x = ClampCoordinate(x);
        y = ClampCoordinate(y);
        w->rect = RECT{x, y, x + ClampCoordinate(width), y + ClampCoordinate(height)};
        // These bits are withheld until the creation messages have run; ShowWindow applies them
        // afterwards, so WM_CREATE arrives while the window is still hidden.
        w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
        w->exStyle = exStyle;
        w->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
        w->instance = instance;
        w->extra.resize(static_cast<std::size_t>(windowClass->windowExtra));
        if (windowName)
            w->text = windowName;
        w->insets = ComputeInsetsLocked(*w);
        // Both lists run from front to back: a new child goes first, and a new top-level window
        // first within its group. With [T1, T2, A], where T1 and T2 are topmost, a normal window N
        // gives [T1, T2, N, A].
        if (child) {
            p->children.insert(p->children.begin(), handle);
        } else {
            auto at = t.topLevels.begin();
            if (!(exStyle & WS_EX_TOPMOST))
                while (at != t.topLevels.end() && (FindLocked(*at)->exStyle & WS_EX_TOPMOST))
                    ++at;
            t.topLevels.insert(at, handle);
        }
        t.windows.emplace(handle, std::move(w));
    }
    GetDisplayBackend().OnWindowCreated(handle);
    // The hook runs once the window can be looked up but before WM_NCCREATE, so an observer it
    // adds sees the creation messages too.
    if (const CreateHook hook = std::exchange(t_createHook, CreateHook{}); hook.hook)
        hook.hook(handle, hook.context);
    CREATESTRUCTW cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    // A 0 from WM_NCCREATE skips WM_CREATE; that or a -1 from WM_CREATE destroys the half-created
    // window, and the caller gets null.
    if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    SendSizeAndMove(handle);
    if (style & WS_VISIBLE)
        ShowWindow(handle, (style & WS_MAXIMIZE) ? SW_MAXIMIZE : (style & WS_MINIMIZE) ? SW_MINIMIZE : SW_SHOW);
    // The size, move and show handlers may have destroyed the window, so a stale handle is not
    // returned.
    return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    return static_cast<BOOL>(RunOnWindowThread(hwnd, [hwnd] { return static_cast<LRESULT>(DestroyHere(hwnd)); }));
}

BOOL IsWindow(HWND hwnd)
{
    return WithWindow(hwnd, FALSE, [](const Window&) { return TRUE; });
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // A 0 here would make CreateWindowExW give up the window.
    case WM_NCCREATE: return TRUE;  // the title was set with the window
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off before matching, so 0xF012 is treated as 0xF010.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_POPUPSYSTEMMENU: ShowSystemMenu(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 0;
    case WM_SETTEXT:
        return WithWindow(hwnd, FALSE, [lParam](Window& w) {
            const auto* text = reinterpret_cast<LPCWSTR>(lParam);
            w.text = text ? text : u"";
            return TRUE;
        });
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        buffer[0] = 0;
        return WithWindow(hwnd, LRESULT{0}, [&](const Window& w) { return CopyText(w.text, buffer, size); });
    }
    case WM_GETTEXTLENGTH:
        return WithWindow(hwnd, LRESULT{0}, [](const Window& w) { return static_cast<LRESULT>(w.text.size()); });
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // A child passes the message to its parent, whose own default handling repeats this, so it
        // climbs until a procedure deals with it or a top-level window ends it with 0.
        if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)
            if (const HWND parent = GetParent(hwnd))
                return SendMessageW(parent, message, wParam, lParam);
        return 0;
    default: return 0;
    }
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    const Window* w = FindLocked(hwnd);
    if (!w)
        return 0;
    switch (index) {
    // Going through LONG sign-extends the style: 0x80000000 comes back as a negative number.
    // SetWindowLongPtrW reports old styles the same way.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    default:
        // A non-negative index is a byte offset into the extra bytes, and the whole LONG_PTR has
        // to fit: with 16 extra bytes and an 8-byte LONG_PTR, offsets 0 to 8 are accepted. memcpy
        // is used because the offset need not be aligned.
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    LONG_PTR old = 0;
    UINT changes = 0;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w)
            return 0;
        switch (index) {
        case GWL_STYLE: {
            old = static_cast<LONG>(w->style);
            const DWORD style = static_cast<DWORD>(value);
            if ((style ^ w->style) & WS_VISIBLE)
                changes |= CDisplayBackend::ChangeVisibility;
            w->style = style;
            changes |= CDisplayBackend::ChangeStyle;
            break;
        }
        case GWL_EXSTYLE:
            old = static_cast<LONG>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            changes |= CDisplayBackend::ChangeStyle;
            break;
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_ID: old = std::exchange(w->id, value); break;
        case GWLP_USERDATA: old = std::exchange(w->userData, value); break;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(std::exchange(w->instance, reinterpret_cast<HINSTANCE>(value)));
            break;
        case GWLP_HWNDPARENT:
            if (w->style & WS_CHILD)
                return 0;
            old = reinterpret_cast<LONG_PTR>(w->owner);
            w->owner = RootLocked(reinterpret_cast<HWND>(value));
            break;
        default:
            if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size())
                return 0;
            std::memcpy(&old, w->extra.data() + index, sizeof old);
            std::memcpy(w->extra.data() + index, &value, sizeof value);
            break;
        }
        // A window that has just become visible needs all of its client area painted: a width of
        // 200 with insets of 4 on both sides gives an update width of 192.
        if ((changes & CDisplayBackend::ChangeVisibility) && (w->style & WS_VISIBLE)) {
            w->update = RECT{0, 0, w->rect.right - w->rect.left - w->insets.left - w->insets.right,
                             w->rect.bottom - w->rect.top - w->insets.top - w->insets.bottom};
            QueuePaintLocked(*w);
        }
    }
    // The display is told after the lock is released, and only about styles; changes of procedure,
    // id, user data or owner leave changes at 0.
    if (changes)
        GetDisplayBackend().OnWindowChanged(hwnd, changes);
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index)
{
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    // Styles are passed on zero-extended as bit masks, while other values keep their sign, so -1
    // is stored as -1.
    const LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                    : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, v));
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    const DWORD thread = WithWindow(hwnd, DWORD{0}, [](const Window& w) { return w.threadId; });
    if (processId)
        *processId = thread ? 1 : 0;
    return thread;
}

HWND GetParent(HWND hwnd)
{
    return WithWindow(hwnd, HWND{}, [](const Window& w) {
        return (w.style & WS_CHILD) ? w.parent : ((w.style & WS_POPUP) ? w.owner : nullptr);
    });
}

HWND GetWindow(HWND hwnd, UINT command)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    const Window* w = FindLocked(hwnd);
    if (!w)
        return nullptr;
    if (command == GW_OWNER)
        return (w->style & WS_CHILD) ? nullptr : w->owner;
    if (command == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    // A child is looked up among its parent's children, any other window in topLevels. The lists
    // run front to back, so GW_HWNDNEXT moves further back.
    const Window* p = (w->style & WS_CHILD) ? FindLocked(w->parent) : nullptr;
    const std::vector<HWND>& siblings = p ? p->children : t.topLevels;
    const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    if (at == siblings.end())
        return nullptr;
    switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() ? nullptr : *(at - 1);
    default: return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    const Window* w = FindLocked(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT: return (w->style & WS_CHILD) ? w->parent : nullptr;
    case GA_ROOT: return RootLocked(hwnd);
    case GA_ROOTOWNER: {
        // Alternates between root and owner until a root has no owner: for a button in a dialog
        // owned by a main window it goes from the dialog to the main window.
        HWND h = RootLocked(hwnd);
        for (const Window* r = FindLocked(h); r && r->owner; r = FindLocked(h))
            h = RootLocked(r->owner);
        return h;
    }
    default: return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    for (const Window* w = FindLocked(hwnd); w && (w->style & WS_CHILD); w = FindLocked(w->parent))
        if (w->parent == parent)
            return TRUE;
    return FALSE;
}

std::vector<HWND> GetChildWindows(HWND parent)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    // A copy is returned, so callers can create or destroy windows while walking it.
    if (!parent)
        return t.topLevels;
    const Window* w = FindLocked(parent);
    return w ? w->children : std::vector<HWND>{};
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    if (!IsWindow(hwnd))
        return FALSE;
    const BOOL ok = static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
    GetDisplayBackend().OnWindowChanged(hwnd, CDisplayBackend::ChangeText);
    return ok;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size)
{
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL AddWindowMessageObserver(HWND hwnd, IWindowMessageObserver* observer)
{
    if (!observer)
        return FALSE;
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    Window* w = FindLocked(hwnd);
    if (!w)
        return FALSE;
    // The list is not edited in place, because RunChain walks a shared snapshot without the lock.
    // A new list replaces it, and an observer added during a message takes no part in that
    // message.
    auto list = std::make_shared<ObserverList>();
    if (w->observers) {
        for (const auto& e : *w->observers)
            if (e->observer == observer)
                return FALSE;
        *list = *w->observers;
    }
    list->push_back(std::make_shared<ObserverEntry>(observer));
    w->observers = std::move(list);
    return TRUE;
}

BOOL RemoveWindowMessageObserver(HWND hwnd, IWindowMessageObserver* observer)
{
    bool otherThread = false;
    {
        WindowTable& t = Windows();
        std::lock_guard guard(t.lock);
        Window* w = FindLocked(hwnd);
        if (!w || !w->observers)
            return FALSE;
        auto list = std::make_shared<ObserverList>();
        bool found = false;
        for (const auto& e : *w->observers) {
            if (e->observer == observer) {
                // Old and new lists share the entries, so this flag also reaches a chain that
                // still walks the old list.
                e->alive.store(false, std::memory_order_release);
                found = true;
            } else {
                list->push_back(e);
            }
        }
        if (list->empty())
            w->observers.reset();
        else
            w->observers = std::move(list);
        if (!found)
            return FALSE;
        otherThread = w->threadId != GetCurrentThreadId();
    }
    // From another thread, an empty call on the window's thread returns only
    // once that thread is between messages, so a callback of the observer
    // that was running has ended and the caller may delete the observer.
    if (otherThread)
        RunOnWindowThread(hwnd, [] { return LRESULT{0}; });
    return TRUE;
}

namespace {

template <class T>
void Give(T* out, const T& value)
{
    if (out)
        *out = value;
}

}  // namespace

// Applies `f` to the live window; when it returns true, tells the display.
template <class F>
BOOL ChangeWindow(HWND hwnd, UINT change, F&& f)
{
    const bool changed = WithWindow(hwnd, false, std::forward<F>(f));
    if (changed)
        GetDisplayBackend().OnWindowChanged(hwnd, change);
    return changed;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    return ChangeWindow(hwnd, CDisplayBackend::ChangeLayered, [&](Window& w) {
        if (!(w.exStyle & WS_EX_LAYERED))
            return false;
        w.colorKey = key;
        w.alpha = alpha;
        w.layeredFlags = flags;
        return true;
    });
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    return WithWindow(hwnd, FALSE, [&](const Window& w) {
        // Flags of 0 count as never set, so the call fails until attributes with at least one flag
        // have been stored.
        if (!(w.exStyle & WS_EX_LAYERED) || !w.layeredFlags)
            return FALSE;
        Give(key, w.colorKey);
        Give(alpha, w.alpha);
        Give(flags, w.layeredFlags);
        return TRUE;
    });
}

BOOL SetWindowFrameInfo(HWND hwnd, SIZE frameSize, COLORREF color, bool colorSet)
{
    // Unlike the layered attributes, frame data is accepted for any live window, whatever its
    // styles, and then reported to the display.
    return ChangeWindow(hwnd, CDisplayBackend::ChangeFrame, [&](Window& w) {
        w.frameSize = SIZE{ClampCoordinate(frameSize.cx), ClampCoordinate(frameSize.cy)};
        w.frameColor = color;
        w.frameColorSet = colorSet;
        return true;
    });
}

BOOL GetWindowFrameInfo(HWND hwnd, SIZE* frameSize, COLORREF* color, bool* colorSet)
{
    return WithWindow(hwnd, FALSE, [&](const Window& w) {
        Give(frameSize, w.frameSize);
        Give(color, w.frameColor);
        Give(colorSet, w.frameColorSet);
        return TRUE;
    });
}
