// CWnd: an object over a window handle.
//
// A CWnd made with CreateEx (or SubclassWindow) receives the window's
// messages in its virtual WindowProc from the first one (WM_NCCREATE) on;
// DefWindowProc passes them on to the procedure the window had before (its
// class's). After WM_NCDESTROY the object is detached (m_hWnd null) and
// PostNcDestroy runs, where an object that owns itself may delete itself.
// When the window destroyed is its thread's main window (CWinThread's
// m_pMainWnd), the thread's loop is asked to quit.
#pragma once

#include "platform/afx/CmdTarget.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Window.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys the window when the object still holds one it did not merely
    // wrap (FromHandle).
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }  // NOLINT(google-explicit-constructor)
    // Call on an object only (not through a null pointer).
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to the window, else a wrapper object kept by the
    // library until the window is destroyed; null for null.
    static CWnd* FromHandle(HWND hwnd);
    // The object attached to the window (CreateEx, Attach,
    // SubclassWindow), or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Attach joins object and window without taking its messages; FALSE
    // when either is already attached.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Attach, and take the window's messages.
    BOOL SubclassWindow(HWND hwnd);
    HWND UnsubclassWindow();

    // FALSE when the object already has a window or the creation fails.
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, LPVOID param = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes then adds style bits; with `flags` not 0 also SetWindowPos
    // with them plus SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER, SWP_NOACTIVATE.
    // FALSE when the style does not change.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const;

    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;

    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    // The top-level window this window belongs to.
    CWnd* GetTopLevelParent() const;
    // The first window that is not a child window, from `parent` (or, when
    // null, the calling thread's main window) up through its parents.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr);

    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsZoomed() const;
    BOOL IsIconic() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    void SetWindowText(LPCWSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

protected:
    // Every message of the window. By default WM_COMMAND goes to OnCommand
    // and what it does not handle, like every other message, to
    // DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's procedure from before the object took its messages.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // OnCmdMsg with the id (LOWORD(wParam)) and, for controls, the
    // notification code (HIWORD(wParam)).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}

private:
    static LRESULT WndProcThunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void OnCreateWindow(HWND hwnd, void* context);
    void TakeMessages();

    WNDPROC m_superProc = nullptr;
    bool m_wrapper = false;  // made by FromHandle: never destroys the window
};
