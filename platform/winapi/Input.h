// Keyboard and mouse input: key state, delivery of input messages to
// windows, and thread message filters.
#pragma once

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Types.h"

// The state of a key on the calling thread as of the input being handled:
// negative while held; bit 0 toggles with each press. Mouse messages set
// VK_SHIFT, VK_CONTROL, VK_LBUTTON, VK_RBUTTON and VK_MBUTTON from their
// MK_ flags; key messages set the key they carry (VK_SHIFT and VK_CONTROL
// also for their left and right variants).
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);  // the same as GetKeyState here
UINT GetDoubleClickTime();       // 500 ms
// Sets the calling thread's key state directly (tests).
void SetKeyStateForTest(int vk, bool down);

// Delivers one input message (WM_MOUSEMOVE to WM_MOUSEWHEEL, WM_KEYDOWN,
// WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP) to a window, synchronously
// on the window's thread, the way every backend turns its events into
// messages (ours):
// - the thread's key state follows the message (see GetKeyState);
// - the thread's message filters see it first and may swallow it;
// - mouse messages other than the wheel go to the thread's capture window
//   when one is set, their client coordinates moved to it;
// - a button press on the same window and button within
//   GetDoubleClickTime and SM_CXDOUBLECLK of the previous one becomes the
//   double-click message when the window's class has CS_DBLCLKS; a
//   double-click message to a window without it becomes a press;
// - nothing reaches a window that is disabled or has a disabled ancestor.
// Returns the procedure's result (0 when nothing was delivered).
LRESULT DeliverInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A filter that sees every message the calling thread's loop dispatches
// and every input delivered on the thread, before its window does (ours;
// a thread-local message hook). Returning true swallows the message.
class IThreadMessageFilter {
public:
    virtual bool OnThreadMessage(MSG& msg) = 0;

protected:
    ~IThreadMessageFilter() = default;
};
BOOL AddThreadMessageFilter(IThreadMessageFilter* filter);
BOOL RemoveThreadMessageFilter(IThreadMessageFilter* filter);
