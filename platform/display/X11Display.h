// The X11 display: the window layer's windows shown in real X windows.
//
// - Top-level windows are X top-level windows, child windows X child
//   windows. A top-level window with a caption (WS_CAPTION) is decorated
//   by the window manager, and its X window is the client area; any other
//   window is undecorated, its X window covers the whole window rectangle
//   and its frame (WS_BORDER, WS_THICKFRAME, the width and colour of
//   SetWindowFrameInfo) is drawn here. Styles map to what the window
//   manager offers: decorations and functions (WS_SYSMENU,
//   WS_MINIMIZEBOX, WS_MAXIMIZEBOX), resizing (WS_THICKFRAME, and the
//   WM_GETMINMAXINFO tracking sizes), WS_EX_TOPMOST, WS_EX_TOOLWINDOW;
//   owned windows are transient for their owner. An undecorated WS_POPUP
//   window with WS_EX_TOOLWINDOW or WS_EX_NOACTIVATE (tooltips, drop-down
//   lists) is not managed at all. A press on the frame of an undecorated
//   WS_THICKFRAME window lets the window manager resize it.
// - Pixels: each window's client area is kept in memory as on the
//   headless display; what a paint changed is sent to the X window when
//   the paint ends, and exposed parts are sent again.
// - One X connection per UI thread, opened with the thread's first window
//   (or menu, or message box) and closed with its last; its events are
//   handled by the thread's message loop (IMessageLoopSource).
// - X events become the messages the headless display injects, through
//   DeliverInput: buttons (double clicks by time and distance), motion,
//   the wheel, keys as virtual keys with the text of the X input method as
//   WM_CHAR to the focus window, focus and activation (WM_ACTIVATE,
//   WM_ACTIVATEAPP when the application loses the focus), moves and sizes
//   by the window manager (WM_MOVE, WM_SIZE), the close button
//   (WM_SYSCOMMAND SC_CLOSE, then WM_CLOSE), maximising and minimising by
//   the window manager (IsZoomed, IsIconic); leaving a window posts
//   WM_MOUSELEAVE. Mouse capture grabs the pointer; when X breaks the grab
//   the capture is released (WM_CAPTURECHANGED).
// - Layered windows get the window opacity property, which a compositing
//   manager applies.
// - Popup menus and message boxes are drawn here (DrawnMenu.h,
//   DrawnMessageBox.h), modal, with the keyboard and the mouse; a menu
//   grabs both. So is the tooltip (DrawnToolTip.h): an unmanaged X window
//   of the tooltip type that takes no input, one at a time on a thread,
//   gone with its owner.
// - Without a window manager, a minimised window is unmapped.
// - An X window that another client destroys (`xdotool windowclose`)
//   destroys its window through DestroyWindow, once X's reports of the
//   same request are read, so that a window goes with its parent as when
//   the program destroys it (WM_DESTROY, its children, WM_NCDESTROY). No
//   request names the X windows that X destroyed after that. A menu
//   whose window goes so closes unchosen; a message box answers as closed
//   (DrawnMessageBox.h), or, where closing answers nothing, IDCANCEL, as a
//   box that cannot be shown does.
// - X errors are not fatal: a window may die on the server between a
//   check and a request, so the display installs an error handler that
//   ignores them (for the whole process, as Xlib's handler is).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/display/Surface.h"
#include "platform/winapi/Backend.h"

struct _XDisplay;

namespace x11 {
class CConnection;
}

class CX11Display : public CDisplayBackend {
public:
    // Opens the display (null: $DISPLAY); null when it cannot be opened.
    static std::unique_ptr<CX11Display> Open(const char* displayName = nullptr);
    // The X11 display in use, or null.
    static CX11Display* Get();
    ~CX11Display() override;

    const std::string& GetDisplayName() const { return m_name; }
    // The X window that shows a window; 0 for none.
    unsigned long GetXWindow(HWND hwnd) const;
    // The window that an X window shows; null for none.
    HWND GetWindowOfXWindow(unsigned long xwindow) const;
    // A window's client area as drawn, children over it (as the headless
    // display composes it).
    bool GetWindowImage(HWND hwnd, CWindowImage& image) const;

    // CDisplayBackend
    SIZE GetDisplaySize() override;
    RECT GetWorkArea() override;
    void OnWindowCreated(HWND hwnd) override;
    void OnWindowDestroyed(HWND hwnd) override;
    void OnWindowChanged(HWND hwnd, UINT changes) override;
    HDC BeginPaint(HWND hwnd, SIZE client, const RECT& clip) override;
    void EndPaint(HWND hwnd, HDC dc) override;
    UINT_PTR TrackPopupMenu(const CTrackMenuRequest& request) override;
    int MessageBox(const CMessageBoxRequest& request) override;
    void ShowToolTip(const CToolTipRequest& request) override;
    void HideToolTip(HWND owner) override;

    // ---- For the connections (internal) ----
    const CSurfaceStore& Surfaces() const { return m_surfaces; }
    void RegisterXWindow(HWND hwnd, unsigned long xwindow);
    void UnregisterXWindow(HWND hwnd);
    // Drops the calling thread's connection (its last user has gone).
    void CloseConnection(const x11::CConnection* connection);

private:
    CX11Display(_XDisplay* probe, std::string name);
    // The calling thread's connection, opened when `open` and missing.
    std::shared_ptr<x11::CConnection> Here(bool open);

    const std::string m_name;
    std::mutex m_probeLock;
    _XDisplay* const m_probe;  // screen queries from any thread

    mutable std::mutex m_lock;
    std::unordered_map<DWORD, std::shared_ptr<x11::CConnection>> m_connections;  // by thread
    std::unordered_map<HWND, unsigned long> m_xwindowOf;
    std::unordered_map<unsigned long, HWND> m_windowOf;

    CSurfaceStore m_surfaces;
};

// Installs the X11 display when the display (null: $DISPLAY) opens, and
// keeps the headless one otherwise; call before the first window is made.
// True when the X11 display is in use.
bool InstallX11Display(const char* displayName = nullptr);
