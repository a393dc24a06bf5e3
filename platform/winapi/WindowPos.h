// Window geometry, showing and z-order.
//
// A window has a rectangle (in its parent's client coordinates for a
// WS_CHILD window, on the screen otherwise) and a client area inside its
// non-client frame. The frame is, at 96 DPI: 4 px on each side with
// WS_THICKFRAME, else 3 px with WS_DLGFRAME, else 1 px with WS_BORDER,
// else none; a frame width set by SetWindowFrameInfo replaces these; and a
// 20 px caption at the top with WS_CAPTION. A style change reaches the
// frame at the next SWP_FRAMECHANGED or size change.
#pragma once

#include "platform/winapi/Types.h"

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;       // the maximised window's size
    POINT ptMaxPosition;   // and position
    POINT ptMinTrackSize;  // every resize of a top-level window keeps
    POINT ptMaxTrackSize;  // its size within these (ours)
};

BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);  // origin (0, 0)
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// From the client coordinates of `from` to those of `to` (null: screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The window rectangle that has the given client rectangle.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// SWP_ flags as in Win32. A top-level window's new size is kept within the
// WM_GETMINMAXINFO tracking sizes. Sends WM_MOVE when the client origin
// moves and WM_SIZE (SIZE_MAXIMIZED while zoomed, else SIZE_RESTORED) when
// the client size changes; a resized window is invalidated whole. Without
// SWP_NOACTIVATE a visible top-level window is activated. `after` is
// HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or the sibling to
// place it below.
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);

// SW_ commands as in Win32; returns whether the window was visible.
// SW_MAXIMIZE fills the MINMAXINFO maximum (the work area by default; a
// child fills its parent's client area) and SW_RESTORE goes back; both
// always send WM_SIZE. SW_MINIMIZE sends WM_SIZE SIZE_MINIMIZED. SW_SHOW,
// SW_SHOWNORMAL, SW_RESTORE and SW_MAXIMIZE activate a top-level window.
BOOL ShowWindow(HWND hwnd, int command);
// The window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);

// The deepest visible, enabled window at a screen point.
HWND WindowFromPoint(POINT point);
// The visible child of `parent` at a point of its client area, else the
// parent itself (null when the point is outside).
HWND ChildWindowFromPoint(HWND parent, POINT point);
