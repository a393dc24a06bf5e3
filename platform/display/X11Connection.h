// One X connection of a UI thread: its windows, input method, events and
// the drawn menus, boxes and tooltip open on it. Internal to platform/display.
//
// A connection is used only on its thread (the backend routes calls for a
// window to the window's thread first). Xlib's headers come last: their
// macros (None, Bool, Status, ...) would clash with the names above them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/X11Display.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Types.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11 {

struct Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, wmChangeState, netWmPing, netWmPid, netWmName, utf8String, netWmState,
        stateMaxVert, stateMaxHorz, stateHidden, stateAbove, stateSkipTaskbar, stateModal, netWmWindowType, typeNormal,
        typeDialog, typeUtility, typePopupMenu, netWmWindowOpacity, motifWmHints, netActiveWindow, netWmMoveResize,
        netSupportingWmCheck, netWorkarea, typeToolTip;
};
void InternAtoms(Display* dpy, Atoms& atoms);
// Quiet X errors: a window may die on the server between our checks and
// our requests.
void InstallErrorHandler();

// A drawn menu or message box: receives the events of its X windows.
class IView {
public:
    virtual void OnXEvent(XEvent& event) = 0;

protected:
    ~IView() = default;
};

// A key event as the window layer wants it.
struct KeyInput {
    UINT vk = 0;          // 0: none (text only, or a key without a virtual key)
    std::u16string text;  // what the key (or the input method) typed
    bool release = false;
    bool repeat = false;  // held down: the press came again
    bool alt = false;     // Alt without Ctrl: WM_SYSKEYDOWN
    LPARAM lParam = 0;    // repeat count, scan code and flags, as Win32 packs them
};

class CToolTipView;

struct WindowRecord {
    HWND hwnd = nullptr;
    ::Window xwin = 0;
    XIC xic = nullptr;
    bool topLevel = false;
    bool clientOnly = false;  // the X window is the client area (the window manager draws the frame)
    bool overrideRedirect = false;
    // What X has (or was last asked for), in the X parent's coordinates.
    int x = 0, y = 0, width = 1, height = 1;
    unsigned long configureSerial = 0;  // configure events from before it are stale
    POINT clientOffset{0, 0};           // the client area inside the X window
    SIZE client{0, 0};
    bool mapped = false;
    bool viewable = false;
    bool iconic = false;  // as X shows it
    bool zoomed = false;
    bool fromX = false;    // applying a state that X reported: ask X for nothing
    bool focused = false;  // has the X input focus
    bool wantFocus = false;
    bool gone = false;  // another client destroyed the X window: no request may name it
    // Properties as last written.
    std::vector<long> motif;
    std::vector<Atom> states;
    Atom type = 0;
    ::Window transientFor = 0;
    long opacity = -1;
    int minWidth = -1, minHeight = -1, maxWidth = -1, maxHeight = -1;
    std::u16string title;
    bool titled = false;
};

class CConnection final : public IMessageLoopSource, public std::enable_shared_from_this<CConnection> {
public:
    CConnection(CX11Display& backend, Display* dpy);
    ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    Display* Dpy() const { return m_dpy; }
    ::Window Root() const { return m_root; }
    const Atoms& A() const { return m_atoms; }
    bool HasWindowManager() const { return m_wm; }
    CX11Display& Backend() { return m_backend; }
    Time LastEventTime() const { return m_time; }

    // Every window and open view holds the connection; the last release
    // closes it.
    void Hold() { ++m_users; }
    void Release();

    // ---- Windows (X11Window.cpp) ----
    void Create(HWND hwnd);
    void Destroy(HWND hwnd);
    // Brings the X window in line with the window: geometry, mapping,
    // state, properties; `changes` are CDisplayBackend::Change bits.
    void Sync(HWND hwnd, UINT changes);
    // Sends a part of the client area's pixels.
    void Push(HWND hwnd, const RECT& area);
    void SyncCapture();
    // An undecorated top-level X window for a drawn view (X11Modal.cpp).
    ::Window CreateViewWindow(const RECT& screen, bool overrideRedirect);

    // ---- The tooltip: one at a time on a connection (X11ToolTip.cpp) ----
    void ShowToolTip(const CToolTipRequest& request);
    void HideToolTip(HWND owner);

    // ---- Views ----
    void AddView(::Window xwin, IView* view) { m_views[xwin] = view; }
    void RemoveView(::Window xwin) { m_views.erase(xwin); }
    // Puts BGRA pixels (top-down, `width` a row) on an X window.
    void PutPixels(::Window xwin, const std::uint32_t* pixels, int width, int height, const RECT& area, POINT to);
    bool TranslateKey(XKeyEvent& event, XIC xic, KeyInput& out);
    // The pixel value of a colour in the screen's visual.
    unsigned long PixelOf(COLORREF color) const;

    // The input method's server ended.
    void OnInputMethodGone();

    // IMessageLoopSource
    int GetFileDescriptor() override;
    bool Dispatch() override;

private:
    WindowRecord* Find(HWND hwnd);
    WindowRecord* FindX(::Window xwin);
    void Handle(XEvent& event);
    void OnButton(WindowRecord& r, XButtonEvent& e);
    void OnMotion(WindowRecord& r, XMotionEvent& e);
    void OnKey(WindowRecord& r, XKeyEvent& e);
    void OnFocus(WindowRecord& r, XFocusChangeEvent& e);
    void OnCrossing(WindowRecord& r, XCrossingEvent& e);
    void OnConfigure(WindowRecord& r, XConfigureEvent& e);
    void OnState(WindowRecord& r);
    void OnClientMessage(WindowRecord& r, XClientMessageEvent& e);
    void OnExpose(WindowRecord& r, const XExposeEvent& e);
    void OnXWindowDestroyed(WindowRecord& r, const XDestroyWindowEvent& e);
    void HandleNext();
    void DestroyGoneWindows();
    bool HasGoneAncestor(HWND hwnd);

    // X11Window.cpp
    void SyncTopLevel(WindowRecord& r, DWORD style, DWORD exStyle, UINT changes);
    void SyncMapping(WindowRecord& r, DWORD style, bool empty);
    void SyncStacking(WindowRecord& r, DWORD style);
    void RequestFocus(WindowRecord& r);
    void DrawFrame(WindowRecord& r);
    void ModelFromX(WindowRecord& r);
    void SendWmState(WindowRecord& r, bool add, Atom first, Atom second);
    void OpenInputMethod();
    void CreateInputContext(WindowRecord& r);

    CX11Display& m_backend;
    Display* const m_dpy;
    const int m_screen;
    const ::Window m_root;
    Visual* const m_visual;
    const int m_depth;
    GC m_gc = nullptr;
    Atoms m_atoms{};
    bool m_wm = false;
    XIM m_im = nullptr;
    Time m_time = CurrentTime;
    int m_users = 0;
    bool m_closed = false;
    ::Window m_grab = 0;  // the X window holding our pointer grab for the capture
    std::unordered_set<unsigned> m_keysDown;
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> m_windows;
    std::unordered_map<::Window, WindowRecord*> m_byXWindow;
    std::unordered_map<::Window, IView*> m_views;
    std::shared_ptr<CToolTipView> m_toolTip;
    std::vector<HWND> m_gone;  // windows whose X windows another client destroyed, in the order X told
};

// The drawn menu and message box, run modally on a connection
// (X11Modal.cpp).
UINT_PTR RunMenu(CConnection& connection, const CTrackMenuRequest& request);
int RunMessageBox(CConnection& connection, const CMessageBoxRequest& request);

}  // namespace x11
