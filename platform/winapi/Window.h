// Windows behind HWND handles: classes, creation and destruction,
// procedures, window longs, relations, texts and message observers.
//
// A window belongs to the thread that created it; its procedure runs there
// (messages from other threads follow MessageLoop.h). State queries
// (IsWindow, IsWindowVisible, IsWindowEnabled, IsZoomed, GetWindowRect,
// GetClientRect, GetWindowLongW, GetParent, ...) are safe from any thread;
// calls that change a window and send it messages (SetWindowPos,
// ShowWindow, EnableWindow, DestroyWindow, ...) run on its thread, the
// caller waiting for them as for a send. Handles are never reused: once a
// window is destroyed IsWindow is false for its handle forever.
//
// Geometry is in WindowPos.h, focus, capture, activation and enabling in
// WindowState.h, painting in Paint.h, input in Input.h.
#pragma once

#include <functional>
#include <vector>

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Types.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSEXW {
    UINT cbSize = sizeof(WNDCLASSEXW);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCWSTR lpszMenuName = nullptr;
    LPCWSTR lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

// A class name given as an atom, as in Win32.
inline LPCWSTR MAKEINTATOM(ATOM atom)
{
    return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(atom));
}

// ---- Classes ----
// Class names compare ignoring ASCII case. Fails (0) when the class exists
// or has no name or procedure.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// The class name of a window, truncated to fit; its length.
int GetClassNameW(HWND hwnd, LPWSTR buffer, int size);

// ---- Creation and destruction ----
// WS_CHILD windows need a parent and are placed in its client coordinates;
// other windows are top-level, placed on the screen, and owned by the
// top-level window of `parent` when one is given. Sends WM_NCCREATE,
// WM_CREATE (-1 fails the creation), WM_SIZE and WM_MOVE, then shows the
// window when WS_VISIBLE is set. CW_USEDEFAULT places a top-level window at
// (0, 0) with 640 x 480.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Destroys the windows it owns, then the window: it loses activation, focus
// and capture, receives WM_DESTROY (its observers first) before its
// children do, and WM_NCDESTROY after them; then IsWindow turns false.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Called on the creating thread by the next CreateWindowExW once the
// handle exists and before the window receives any message (ours; where a
// framework attaches its object to a window it creates, as a CBT hook
// does). Used once, then cleared; a null hook clears it.
using CREATEWINDOWHOOK = void (*)(HWND hwnd, void* context);
void SetThreadCreateWindowHook(CREATEWINDOWHOOK hook, void* context);

// ---- Procedures ----
// The default handling: WM_NCCREATE succeeds; WM_CLOSE destroys the
// window; WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE, SC_MINIMIZE, SC_MAXIMIZE
// and SC_RESTORE show the window so; WM_POPUPSYSTEMMENU shows the system
// menu (Restore, Minimize, Maximize, Close, enabled by state and style) and
// posts the chosen WM_SYSCOMMAND; WM_PAINT validates; WM_SETTEXT,
// WM_GETTEXT and WM_GETTEXTLENGTH use the window text; WM_ACTIVATE gives
// the activated window the focus; WM_CONTEXTMENU and WM_MOUSEWHEEL of a
// child window go on to its parent. Everything else returns 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Window longs ----
// GWL_STYLE, GWL_EXSTYLE, GWLP_WNDPROC, GWLP_ID, GWLP_USERDATA,
// GWLP_HINSTANCE, GWLP_HWNDPARENT (parent or owner), and byte offsets into
// the class's window extra bytes. Set returns the previous value. Setting a
// style changes the frame only at the next SetWindowPos (SWP_FRAMECHANGED
// or a size change); WS_VISIBLE and WS_DISABLED take effect at once.
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// The thread that owns the window; 0 for a dead window.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// ---- Relations ----
// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND hwnd);
// GW_OWNER, GW_CHILD (the top child), GW_HWNDFIRST, GW_HWNDLAST,
// GW_HWNDNEXT (the sibling below), GW_HWNDPREV (the sibling above).
HWND GetWindow(HWND hwnd, UINT command);
// GA_PARENT, GA_ROOT (the top-level window), GA_ROOTOWNER (following
// owners too).
HWND GetAncestor(HWND hwnd, UINT flags);
BOOL IsChild(HWND parent, HWND hwnd);
// The top-level windows, top first, or the children of `parent` (ours).
std::vector<HWND> GetChildWindows(HWND parent);

// ---- Text ----
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
int GetWindowTextLengthW(HWND hwnd);

// ---- Observers (ours) ----
// An observer of every message that reaches a window's procedure: each
// observer's OnWindowMessage runs first, in the order they were added, and
// each sees every message; when one of them returns true the procedure is
// skipped and the message's result is what that observer stored in
// `*result` (0 unless set). After the procedure ran, every observer's
// OnWindowMessageProcessed runs with its result. Observers run on the
// window's thread; one may be removed (also from inside a callback, also
// another one) at any time and is not called after that; a removal from
// another thread returns once a callback of it that was running has ended
// (unless that callback itself waits for the remover). A window's
// observers are dropped after its WM_NCDESTROY.
class IWindowMessageObserver {
public:
    virtual bool OnWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    virtual void OnWindowMessageProcessed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) = 0;

protected:
    ~IWindowMessageObserver() = default;
};
// FALSE for a dead window or an observer already added to it.
BOOL AddWindowMessageObserver(HWND hwnd, IWindowMessageObserver* observer);
BOOL RemoveWindowMessageObserver(HWND hwnd, IWindowMessageObserver* observer);

// ---- Layered windows and frames ----
// Recorded on top-level windows with WS_EX_LAYERED and handed to the
// display; FALSE otherwise.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
// The frame a window is drawn with (ours): its width (cx left and right, cy
// top and bottom; -1 for the style's own) and colour. Takes effect at the
// next SWP_FRAMECHANGED; the display draws the colour.
BOOL SetWindowFrameInfo(HWND hwnd, SIZE frameSize, COLORREF color, bool colorSet);
BOOL GetWindowFrameInfo(HWND hwnd, SIZE* frameSize, COLORREF* color, bool* colorSet);
