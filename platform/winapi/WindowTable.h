// The windows behind HWND handles. Internal to platform/winapi.
//
// One process-wide table holds every live window; its lock guards every
// field of every window and is never held while a procedure, observer or
// display backend runs (see ThreadQueue.h for the lock order).
//
// The layer's process-wide tables are made on first use and never
// destroyed, so that threads still running while the process exits never
// meet a destroyed table.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winapi/Window.h"

namespace winapi_detail {

// Window coordinates, sizes and frame widths are held within +-2^24 (ours),
// so that sums of a few of them stay within 32 bits: extreme values that a
// skin asks for give a large window, never an overflow.
constexpr LONG kCoordinateLimit = 1 << 24;
constexpr LONG ClampCoordinate(LONG v)
{
    return v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : v;
}

class ThreadQueue;

// A serial for every handle the layer gives out (windows, menus, events),
// so that no handle value is ever used twice.
std::uintptr_t NextHandleValue();

struct WindowClass {
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
};

struct ObserverEntry {
    explicit ObserverEntry(IWindowMessageObserver* o) : observer(o) {}
    IWindowMessageObserver* const observer;
    std::atomic<bool> alive{true};
};
using ObserverList = std::vector<std::shared_ptr<ObserverEntry>>;

struct Window {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::shared_ptr<ThreadQueue> queue;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;       // WS_CHILD windows
    HWND owner = nullptr;        // top-level windows
    std::vector<HWND> children;  // z-order, top first
    RECT rect{};                 // parent's client coordinates, or screen for top-level
    RECT insets{};               // non-client widths: left, top, right, bottom
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;  // GWLP_ID
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<std::uint8_t> extra;
    std::u16string text;
    RECT update{};  // client coordinates; empty when valid
    bool erase = false;
    bool inPaintList = false;
    std::uint32_t paintCount = 0;  // BeginPaint calls
    RECT restore{};                // rectangle before maximise
    bool restoreToMaximized = false;
    BYTE alpha = 255;
    COLORREF colorKey = 0;
    DWORD layeredFlags = 0;
    SIZE frameSize{-1, -1};
    COLORREF frameColor = 0;
    bool frameColorSet = false;
    std::shared_ptr<const ObserverList> observers;
    bool destroying = false;
};

struct WindowTable {
    std::mutex lock;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    // The window found last: most messages in a row go to one window.
    HWND lastHandle = nullptr;
    Window* lastWindow = nullptr;
    std::vector<HWND> topLevels;                                                     // z-order, top first
    std::unordered_map<std::u16string, std::shared_ptr<const WindowClass>> classes;  // by folded name
    HWND active = nullptr;
};

inline WindowTable& Windows()
{
    static WindowTable& table = *new WindowTable;
    return table;
}
// The live window, or null; call with the table locked.
Window* FindLocked(HWND hwnd);
// Copies as much of the text as fits with its terminator into a buffer of
// `size` (> 0) units; the length copied.
inline int CopyText(const std::u16string& text, LPWSTR buffer, int size)
{
    const int n = text.size() < static_cast<std::size_t>(size) ? static_cast<int>(text.size()) : size - 1;
    text.copy(buffer, static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

// Calls `f` with the live window and the table locked; `fallback` for a
// dead window.
template <class R, class F>
R WithWindow(HWND hwnd, R fallback, F&& f)
{
    WindowTable& t = Windows();
    std::lock_guard guard(t.lock);
    Window* w = FindLocked(hwnd);
    return w ? static_cast<R>(f(*w)) : fallback;
}
// The top-level window a window belongs to (itself when top-level).
HWND RootLocked(HWND hwnd);
// A window's position in screen coordinates; of its client area when
// `client`.
RECT ScreenRectLocked(const Window& w, bool client);
bool IsVisibleLocked(const Window& w);

// Runs a message through the window's observers and procedure on the
// calling thread (which must own the window); 0 for a dead window.
LRESULT CallWindowChain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A send: on the window's own thread through CallWindowChain, towards
// another thread queued there (with `wait`, waiting for the reply and
// handling sends meanwhile). False for a dead window or an ended thread.
bool SendToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wait, LRESULT* result);
// Runs `call` on the thread that owns `hwnd`: directly when that is the
// calling thread, else as a send (so the caller waits and handles sends).
// Returns `fallback` for a dead window or an ended thread.
LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT()>& call, LRESULT fallback = 0);
// The next window of the queue's thread that needs WM_PAINT (visible, an
// update region) and matches the filter; prunes windows that no longer do.
HWND TakePaintCandidate(ThreadQueue& queue, HWND filter);
// Destroys every window the thread owns.
void DestroyThreadWindows(DWORD threadId);
// Adds a window to its thread's paint list and wakes the thread; call
// with the table locked.
void QueuePaintLocked(Window& w);
// The calling thread's message filters (Input.h); true: swallowed.
bool RunThreadFilters(MSG& msg);
// Sends WM_PAINT; validates the window when its handler did not paint.
LRESULT DispatchPaint(HWND hwnd);
// The non-client insets for the window's present style and frame.
RECT ComputeInsetsLocked(const Window& w);
// The client area's size.
SIZE ClientSizeLocked(const Window& w);
// Sends WM_SIZE and WM_MOVE with the window's present client area.
void SendSizeAndMove(HWND hwnd);
// Moves activation, focus and capture away from a window about to die.
void LoseStateBeforeDestroy(HWND hwnd);
// Moves activation and focus away from a window that was hidden or
// minimised.
void LoseStateOnHide(HWND hwnd);
// The system menu of a top-level window at a screen point.
void ShowSystemMenu(HWND hwnd, int x, int y);

}  // namespace winapi_detail
