// The display backend: where windows are shown and input comes from.
//
// The window layer (platform/winapi) keeps every window's state itself and
// tells the backend what changed; the backend owns the pixels of windows,
// answers menus and message boxes, and reports the screen. Input reaches
// windows through DeliverInput (platform/winapi/Input.h); a backend with
// an event stream adds an IMessageLoopSource to the loops of the threads
// whose windows it serves (platform/winapi/MessageLoop.h).
//
// The window layer owns this interface; the backends, in platform/display,
// implement it. The headless backend (platform/display/Headless.h) is the
// default. Another backend is installed with SetDisplayBackend before the
// first window is made.
//
// Every call comes without any lock of the window layer held, on the
// thread that owns the window concerned (screen queries: any thread).
#pragma once

#include <memory>
#include <string>

#include "platform/winapi/Menu.h"
#include "platform/winapi/Types.h"

struct CMessageBoxRequest {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT type = 0;  // MB_ flags
};

struct CToolTipRequest {
    HWND owner = nullptr;  // the window the tooltip belongs to
    POINT point{0, 0};     // the mouse, in screen coordinates
    std::u16string text;
    bool balloon = false;
};

class CDisplayBackend {
public:
    // What OnWindowChanged reports, as bits.
    enum Change : UINT {
        ChangePosition = 0x01,  // window or client rectangle
        ChangeStyle = 0x02,
        ChangeVisibility = 0x04,
        ChangeZOrder = 0x08,
        ChangeLayered = 0x10,
        ChangeFrame = 0x20,
        ChangeText = 0x40,
        ChangeActivation = 0x80,
        ChangeCapture = 0x100,  // the calling thread's mouse capture was set or released
    };

    virtual ~CDisplayBackend() = default;

    // ---- Screen ----
    virtual SIZE GetDisplaySize() = 0;
    virtual RECT GetWorkArea() = 0;

    // ---- Windows ----
    virtual void OnWindowCreated(HWND) {}
    virtual void OnWindowDestroyed(HWND) {}
    virtual void OnWindowChanged(HWND, UINT /*changes*/) {}

    // ---- Painting ----
    // A device context over the window's client pixels (`client` in size),
    // clipped to `clip` in client coordinates; EndPaint receives it back.
    virtual HDC BeginPaint(HWND hwnd, SIZE client, const RECT& clip) = 0;
    virtual void EndPaint(HWND hwnd, HDC dc) = 0;

    // ---- Modal choices (may run a nested loop on the calling thread) ----
    // The chosen id, 0 for none.
    virtual UINT_PTR TrackPopupMenu(const CTrackMenuRequest& request) = 0;
    // IDOK, IDCANCEL, IDYES, ...
    virtual int MessageBox(const CMessageBoxRequest& request) = 0;

    // ---- Tooltips ----
    // Shows the text near the point, for the owner, in place of the one the
    // owner showed before; HideToolTip takes it away (nothing when the
    // owner shows none). A window's tooltip goes with the window. Neither
    // takes the focus or the mouse. The default shows nothing.
    virtual void ShowToolTip(const CToolTipRequest& request) { (void)request; }
    virtual void HideToolTip(HWND owner) { (void)owner; }
};

// The backend in use; the headless one unless another was installed.
CDisplayBackend& GetDisplayBackend();
// Installs a backend; call before any window exists.
void SetDisplayBackend(std::unique_ptr<CDisplayBackend> backend);
