// Focus, capture, activation and the enabled state of windows.
//
// Focus and capture belong to a thread, as in Win32: GetFocus and
// GetCapture answer for the calling thread, and SetFocus and SetCapture
// act on windows of the calling thread. Activation is one for the whole
// process: GetActiveWindow gives the same top-level window on every
// thread. Notifications to windows of another thread are queued to that
// thread as sends (the caller does not wait).
#pragma once

#include "platform/winapi/Types.h"

// Sends WM_KILLFOCUS (wParam the new focus) to the window losing the focus
// and WM_SETFOCUS (wParam the old one) to the window gaining it; first
// activates the window's top-level window when it is not active. Returns
// the previous focus. A window of another thread or a disabled window is
// refused (null).
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// WM_CAPTURECHANGED (lParam the new capture window) goes to the window
// losing capture, also when another window takes it. Mouse input to the
// thread goes to the capture window (Input.h).
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Activates the top-level window of `hwnd`: WM_ACTIVATE with WA_INACTIVE
// (lParam the new window) to the old active window, WM_ACTIVATE WA_ACTIVE
// (lParam the old one) to the new one. When activation enters the process
// (no window was active) or leaves it (null, ours: the display lost the
// focus to another application), every top-level window first receives
// WM_ACTIVATEAPP with wParam TRUE or FALSE. Returns the old active window.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);

// Sends WM_ENABLE (wParam the new state) when the state changes; a
// disabled window takes no input and loses the focus. Returns whether the
// window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
