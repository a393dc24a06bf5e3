// The window classes of the item library's windows.
#pragma once

#include "platform/winapi/Window.h"

// Registers a class whose procedure is DefWindowProcW (the CWnd objects
// take the messages); registering it again fails harmlessly.
inline void RegisterWigoWindowClass(LPCWSTR name, UINT style)
{
    WNDCLASSEXW wc;
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}
