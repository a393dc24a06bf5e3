// The window of the platform tests: the kit's host window, which records
// every message and lets a test answer them, hidden unless told and at
// (10, 20, 210, 170) by default. With it come the loop and thread calls
// that its tests use.
#pragma once

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "tests/support/HostWindow.h"

using CRecordedMessage = zutest::CRecordedMessage;

class CTestWindow : public zutest::CHostWindow {
public:
    explicit CTestWindow(DWORD style = WS_OVERLAPPED, RECT rect = RECT{10, 20, 210, 170}, HWND parent = nullptr,
                         DWORD exStyle = 0, UINT classStyle = 0)
        : CHostWindow(CRect(rect), style, parent, exStyle, classStyle)
    {}
};
