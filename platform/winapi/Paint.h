// Painting: update regions, WM_PAINT and device contexts over a window's
// pixels.
//
// A window's update region is kept as one rectangle (the union of what was
// invalidated). The loop produces WM_PAINT for a visible window with a
// non-empty region when nothing else is queued (MessageLoop.h). BeginPaint
// validates the region and returns a device context (Gdi.h) over the
// window's pixels, which the display backend keeps, clipped to the region.
// A WM_PAINT whose handler never calls BeginPaint validates the window, so
// the loop cannot spin on it.
#pragma once

#include "platform/winapi/Types.h"

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{0, 0, 0, 0};  // client coordinates
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

// A null rectangle stands for the whole client area; the region is kept
// within the client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The bounding rectangle of the update region; whether it is not empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT now when the region is not empty.
BOOL UpdateWindow(HWND hwnd);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A device context over the whole client area, outside WM_PAINT; give it
// back with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
