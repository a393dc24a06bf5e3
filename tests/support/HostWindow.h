// The window tests put things on: a top-level (or child) window of a class
// of the kit's own, that records every message it receives, with the
// thread that handled it, and lets the test answer messages itself.
//
// Life: the constructor creates the window on the calling thread (which
// then handles its messages); the destructor destroys it, when it is still
// there, and runs the calling thread's loop until idle, so nothing queued
// for it or by it reaches the next test. The record and the handler may be
// read and set from any thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/winapi/Window.h"

namespace zutest {

struct CRecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD threadId;
};

// A window class whose procedure is DefWindowProcW ("ZuPlain"), registered
// on the first call, for windows a test makes itself (CWnd::CreateEx,
// CreateWindowExW on another thread).
LPCWSTR PlainWindowClass();

class CHostWindow {
public:
    // Answers a message (its result) or leaves it to DefWindowProcW
    // (std::nullopt). Runs on the window's thread, after the message is
    // recorded.
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    static constexpr CRect kRect{0, 0, 320, 240};
    static constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE;

    // `rect` in the parent's client coordinates (the screen's for a
    // top-level window). A class style of CS_DBLCLKS gives the window the
    // class "ZuTestWindowDbl", which turns a second click into a double
    // click; every other window has the class "ZuTestWindow".
    explicit CHostWindow(const CRect& rect = kRect, DWORD style = kStyle, HWND parent = nullptr, DWORD exStyle = 0,
                         UINT classStyle = 0, Handler handler = {});
    ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    // The class of the host windows with that class style, registered on
    // the first call.
    static LPCWSTR ClassName(UINT classStyle = 0);

    HWND Handle() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }  // NOLINT(google-explicit-constructor)
    CRect WindowRect() const;
    CRect ClientRect() const;

    void SetHandler(Handler handler);

    // Every message so far, in arrival order.
    std::vector<CRecordedMessage> Messages() const;
    // The messages among `which`, in arrival order.
    std::vector<UINT> Only(std::initializer_list<UINT> which) const;
    // The messages of one kind, in arrival order.
    std::vector<CRecordedMessage> Of(UINT message) const;
    void Clear();

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    mutable std::mutex m_lock;  // the record and the handler
    std::vector<CRecordedMessage> m_log;
    Handler m_handler;
    HWND m_hwnd = nullptr;
};

}  // namespace zutest
