// A window for tests: records every message it receives and lets a test
// answer messages with a handler.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Window.h"

struct CRecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD threadId;
};

class CTestWindow {
public:
    // The handler may answer a message (its result) or leave it to
    // DefWindowProcW (std::nullopt).
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    explicit CTestWindow(DWORD style = WS_OVERLAPPED, RECT rect = RECT{10, 20, 210, 170}, HWND parent = nullptr,
                         DWORD exStyle = 0, UINT classStyle = 0)
    {
        const LPCWSTR name = classStyle & CS_DBLCLKS ? u"ZuTestWindowDbl" : u"ZuTestWindow";
        WNDCLASSEXW wc;
        wc.style = classStyle;
        wc.lpfnWndProc = &CTestWindow::Proc;
        wc.lpszClassName = name;
        RegisterClassExW(&wc);  // fails harmlessly when it exists
        m_hwnd = CreateWindowExW(exStyle, name, u"test", style, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parent, nullptr, nullptr, this);
    }
    ~CTestWindow()
    {
        if (IsWindow(m_hwnd))
            DestroyWindow(m_hwnd);
    }
    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    operator HWND() const { return m_hwnd; }  // NOLINT(google-explicit-constructor)
    void SetHandler(Handler h)
    {
        std::lock_guard guard(m_lock);
        m_handler = std::move(h);
    }

    std::vector<CRecordedMessage> Messages() const
    {
        std::lock_guard guard(m_lock);
        return m_log;
    }
    // The messages among `which`, in arrival order.
    std::vector<UINT> Only(std::initializer_list<UINT> which) const
    {
        std::vector<UINT> out;
        for (const auto& m : Messages())
            for (UINT w : which)
                if (m.message == w)
                    out.push_back(m.message);
        return out;
    }
    std::vector<CRecordedMessage> Of(UINT message) const
    {
        std::vector<CRecordedMessage> out;
        for (const auto& m : Messages())
            if (m.message == message)
                out.push_back(m);
        return out;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_log.clear();
    }

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<CTestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self) {
            Handler handler;
            {
                std::lock_guard guard(self->m_lock);
                self->m_log.push_back(CRecordedMessage{hwnd, message, wParam, lParam, GetCurrentThreadId()});
                handler = self->m_handler;
            }
            if (handler)
                if (const auto r = handler(hwnd, message, wParam, lParam))
                    return *r;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    mutable std::mutex m_lock;
    std::vector<CRecordedMessage> m_log;
    Handler m_handler;
    HWND m_hwnd = nullptr;
};
