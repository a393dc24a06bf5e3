// Screen metrics, registered messages, message boxes, module and path
// helpers.
#pragma once

#include "platform/winapi/Types.h"

// SM_CXSCREEN, SM_CYSCREEN (the display size), SM_XVIRTUALSCREEN,
// SM_YVIRTUALSCREEN (0: one screen), SM_CXVIRTUALSCREEN,
// SM_CYVIRTUALSCREEN, SM_CMONITORS (1), SM_CXMENUCHECK, SM_CYMENUCHECK
// (13), SM_CXDOUBLECLK, SM_CYDOUBLECLK (4); 0 for anything else.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA fills a RECT with the display's work area.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);

// One value from 0xC000 up per text (compared exactly), process-wide and
// thread-safe; 0 for a null or empty text or when the range is used up.
UINT RegisterWindowMessageW(LPCWSTR text);

// Modal; answered by the display backend (headless: a chooser, by default
// the first button: IDOK, IDYES, IDRETRY or IDABORT).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// True unless the path starts with "/" ("\" counts as "/").
BOOL PathIsRelativeW(LPCWSTR path);
// The running program's file (/proc/self/exe); the length copied.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
