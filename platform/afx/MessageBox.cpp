/*
 * Shows message boxes captioned with the program's file name, and supplies the module state from
 * which the instance handle is read.
 */
#include "platform/afx/MessageBox.h"

#include <string>

#include "platform/afx/WinThread.h"
#include "platform/afx/Wnd.h"
#include "platform/winapi/System.h"
#include "platform/winapi/WindowState.h"

int AfxMessageBox(LPCWSTR text, UINT type, UINT)
{
    const CWnd* main = AfxGetMainWnd();
    // The active window becomes the owner when there is no main window or it has no handle.
    const HWND owner = main && main->m_hWnd ? main->m_hWnd : GetActiveWindow();
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string caption(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    caption = caption.substr(caption.find_last_of(u'/') + 1);
    return MessageBoxW(owner, text, caption.c_str(), type);
}

AFX_MODULE_STATE* AfxGetModuleState()
{
    static AFX_MODULE_STATE state{reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000}),
                                  reinterpret_cast<HINSTANCE>(std::uintptr_t{0x400000})};
    return &state;
}

HINSTANCE AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}
