// Input for tests: the Win32 mouse and key messages delivered to a window
// through DeliverInput (platform/winapi/Input.h), synchronously on the
// window's thread, so capture, double clicks, key state and disabled
// windows behave as with real input.
#pragma once

#include <string_view>

#include "platform/winapi/Types.h"

// A mouse message at client coordinates. `keys` are the MK_ flags held; a
// button press adds its button's flag and a release removes it.
LRESULT InjectMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys = 0);
// Left press and release; right press and release; two left clicks (a
// class with CS_DBLCLKS receives WM_LBUTTONDBLCLK for the second press).
void InjectClick(HWND hwnd, int x, int y, WPARAM keys = 0);
void InjectRightClick(HWND hwnd, int x, int y, WPARAM keys = 0);
void InjectDoubleClick(HWND hwnd, int x, int y, WPARAM keys = 0);
// WM_MOUSEWHEEL at client coordinates (the message carries them as screen
// coordinates); `delta` in WHEEL_DELTA units.
LRESULT InjectWheel(HWND hwnd, int x, int y, int delta, WPARAM keys = 0);
// Key messages; a key held with InjectKeyDown (VK_SHIFT, VK_CONTROL) shows
// in GetKeyState until its InjectKeyUp.
LRESULT InjectKeyDown(HWND hwnd, UINT vk);
LRESULT InjectKeyUp(HWND hwnd, UINT vk);
LRESULT InjectChar(HWND hwnd, WCHAR ch);
void InjectKeyPress(HWND hwnd, UINT vk);
// WM_CHAR for every code unit of the text.
void InjectText(HWND hwnd, std::u16string_view text);
