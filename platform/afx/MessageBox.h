// AfxMessageBox and the module state.
#pragma once

#include "platform/winapi/Types.h"

// A modal message box owned by the calling thread's main window (else the
// active window), titled with the program's name; answered by the display
// (headless: its chooser, by default the first button).
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
};
// One state for the whole library, with a fixed instance handle.
AFX_MODULE_STATE* AfxGetModuleState();
HINSTANCE AfxGetInstanceHandle();
