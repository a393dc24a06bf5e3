// The base of objects that take commands (WM_COMMAND ids) from menus,
// accelerators and controls.
#pragma once

#include "platform/winapi/Types.h"

// Filled by command routing in MFC to ask who would handle a command; here
// always passed as null.
struct AFX_CMDHANDLERINFO;

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Handles command `id` with notification `code` (0 for menus and
    // accelerators); TRUE when handled. Not handled by default.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
    {
        (void)id;
        (void)code;
        (void)extra;
        (void)handlerInfo;
        return FALSE;
    }
};
