// A window class whose procedure is DefWindowProcW, for CWnd tests.
#pragma once

#include "platform/winapi/Window.h"

inline LPCWSTR PlainClass()
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ZuPlain";
    RegisterClassExW(&wc);  // fails harmlessly when it exists
    return wc.lpszClassName;
}
