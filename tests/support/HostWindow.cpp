/*
 * Creates the kit's test windows and records what they receive. The constructor hands the object
 * to the window, Proc stores it in the window's user data, and from then on each message is
 * logged, offered to the handler and, if unanswered, passed to DefWindowProcW. One lock covers the
 * log and the handler; the readers work on copies.
 */
#include "tests/support/HostWindow.h"

#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/WindowPos.h"

namespace zutest {

namespace {

// Registers the class; a second registration fails harmlessly.
LPCWSTR Registered(LPCWSTR name, WNDPROC proc, UINT style)
{
    WNDCLASSEXW wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
    return name;
}

}  // namespace

LPCWSTR PlainWindowClass()
{
    return Registered(u"ZuPlain", DefWindowProcW, 0);
}

LPCWSTR CHostWindow::ClassName(UINT classStyle)
{
    // The double-click style belongs to the class, and registering a name again does not change
    // it, so each style needs its own name.
    if (classStyle & CS_DBLCLKS)
        return Registered(u"ZuTestWindowDbl", &CHostWindow::Proc, CS_DBLCLKS);
    return Registered(u"ZuTestWindow", &CHostWindow::Proc, 0);
}

CHostWindow::CHostWindow(const CRect& rect, DWORD style, HWND parent, DWORD exStyle, UINT classStyle, Handler handler)
    : m_handler(std::move(handler))
{
    // Messages arrive before this call returns, so the handler is set beforehand and may run while
    // m_hwnd is still null.
    m_hwnd = CreateWindowExW(exStyle, ClassName(classStyle), u"test", style, rect.left, rect.top, rect.Width(),
                             rect.Height(), parent, nullptr, nullptr, this);
}

CHostWindow::~CHostWindow()
{
    if (IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    CThreadLoop::RunUntilIdle();
}

CRect CHostWindow::WindowRect() const
{
    CRect r;
    GetWindowRect(m_hwnd, &r);
    return r;
}

CRect CHostWindow::ClientRect() const
{
    CRect r;
    GetClientRect(m_hwnd, &r);
    return r;
}

void CHostWindow::SetHandler(Handler handler)
{
    std::lock_guard guard(m_lock);
    m_handler = std::move(handler);
}

std::vector<CRecordedMessage> CHostWindow::Messages() const
{
    std::lock_guard guard(m_lock);
    return m_log;
}

std::vector<UINT> CHostWindow::Only(std::initializer_list<UINT> which) const
{
    std::vector<UINT> out;
    for (const CRecordedMessage& m : Messages())
        for (UINT w : which)
            if (m.message == w)
                out.push_back(m.message);
    return out;
}

std::vector<CRecordedMessage> CHostWindow::Of(UINT message) const
{
    std::vector<CRecordedMessage> out;
    for (const CRecordedMessage& m : Messages())
        if (m.message == message)
            out.push_back(m);
    return out;
}

void CHostWindow::Clear()
{
    std::lock_guard guard(m_lock);
    m_log.clear();
}

LRESULT CHostWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before WM_NCCREATE find no object and go to DefWindowProcW unrecorded.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<CHostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        // The handler is copied and called outside the lock, so it may read the log, replace
        // itself or send this window another message without deadlocking on the mutex.
        Handler handler;
        {
            std::lock_guard guard(self->m_lock);
            self->m_log.push_back(CRecordedMessage{hwnd, message, wParam, lParam, GetCurrentThreadId()});
            handler = self->m_handler;
        }
        if (handler)
            if (const std::optional<LRESULT> answer = handler(hwnd, message, wParam, lParam))
                return *answer;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace zutest
