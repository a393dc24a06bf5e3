/*
 * Connects the window layer's display calls to X. Window, paint, menu, message box and tooltip
 * calls find the calling thread's connection through Here, while screen queries use one shared
 * probe connection. Changes and finished paints from another thread are posted to the window's own
 * thread, whose connection then applies them. m_lock guards the connection and window maps,
 * m_probeLock the probe. InstallX11Display makes the object the backend, which is where Get looks
 * for it.
 */
#include "platform/display/X11Display.h"

#include "platform/winapi/Gdi.h"
#include "platform/winapi/Thread.h"
#include "platform/winapi/Window.h"

#include "platform/display/X11Connection.h"

std::unique_ptr<CX11Display> CX11Display::Open(const char* displayName)
{
    // Must precede the first XOpenDisplay: Xlib is then used from several threads, and its locking
    // has to be set up first.
    XInitThreads();
    x11::InstallErrorHandler();
    Display* probe = XOpenDisplay(displayName);
    if (!probe)
        return nullptr;
    // DisplayString gives the name actually used, so after a null argument the threads' later
    // connections still open the same display as the probe.
    return std::unique_ptr<CX11Display>(new CX11Display(probe, DisplayString(probe)));
}

CX11Display::CX11Display(Display* probe, std::string name) : m_name(std::move(name)), m_probe(probe) {}

CX11Display::~CX11Display()
{
    XCloseDisplay(m_probe);
}

CX11Display* CX11Display::Get()
{
    return dynamic_cast<CX11Display*>(&GetDisplayBackend());
}

unsigned long CX11Display::GetXWindow(HWND hwnd) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_xwindowOf.find(hwnd);
    return it == m_xwindowOf.end() ? 0 : it->second;
}

HWND CX11Display::GetWindowOfXWindow(unsigned long xwindow) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_windowOf.find(xwindow);
    return it == m_windowOf.end() ? nullptr : it->second;
}

bool CX11Display::GetWindowImage(HWND hwnd, CWindowImage& image) const
{
    return m_surfaces.Compose(hwnd, image);
}

void CX11Display::RegisterXWindow(HWND hwnd, unsigned long xwindow)
{
    std::lock_guard guard(m_lock);
    m_xwindowOf[hwnd] = xwindow;
    m_windowOf[xwindow] = hwnd;
}

void CX11Display::UnregisterXWindow(HWND hwnd)
{
    std::lock_guard guard(m_lock);
    const auto it = m_xwindowOf.find(hwnd);
    if (it == m_xwindowOf.end())
        return;
    // The reverse entry goes first, because its key is read from the entry that the next line
    // erases. A window without an X window has returned above.
    m_windowOf.erase(it->second);
    m_xwindowOf.erase(it);
}

std::shared_ptr<x11::CConnection> CX11Display::Here(bool open)
{
    const DWORD thread = GetCurrentThreadId();
    {
        // Two short locks, so that connecting to the server holds up no other thread. Nothing can
        // slip in between them: an entry is added and removed only by the thread whose id is its
        // key.
        std::lock_guard guard(m_lock);
        const auto it = m_connections.find(thread);
        if (it != m_connections.end() || !open)
            return it == m_connections.end() ? nullptr : it->second;
    }
    Display* dpy = XOpenDisplay(m_name.c_str());
    if (!dpy)
        return nullptr;  // the window lives on without an X window
    auto connection = std::make_shared<x11::CConnection>(*this, dpy);
    {
        std::lock_guard guard(m_lock);
        m_connections[thread] = connection;
    }
    // The loop is given a bare pointer while the map keeps ownership, so CloseConnection must take
    // the source out before letting go of the connection.
    CThreadLoop::AddSource(connection.get());
    return connection;
}

void CX11Display::CloseConnection(const x11::CConnection* connection)
{
    std::shared_ptr<x11::CConnection> closing;  // destroyed after the lock is released
    {
        std::lock_guard guard(m_lock);
        const auto it = m_connections.find(GetCurrentThreadId());
        // Does nothing unless the connection is the calling thread's own.
        if (it == m_connections.end() || it->second.get() != connection)
            return;
        closing = std::move(it->second);
        m_connections.erase(it);
    }
    // `closing` keeps the object alive through this call. A caller that still holds its pointer
    // from Here, such as TrackPopupMenu, keeps it alive until it returns.
    CThreadLoop::RemoveSource(closing.get());
}

SIZE CX11Display::GetDisplaySize()
{
    std::lock_guard guard(m_probeLock);
    const int screen = DefaultScreen(m_probe);
    return SIZE{DisplayWidth(m_probe, screen), DisplayHeight(m_probe, screen)};
}

RECT CX11Display::GetWorkArea()
{
    std::lock_guard guard(m_probeLock);
    const int screen = DefaultScreen(m_probe);
    // The whole screen is the answer whenever the property is missing or malformed.
    RECT area{0, 0, DisplayWidth(m_probe, screen), DisplayHeight(m_probe, screen)};
    // The window manager's work area of the first desktop, when it gives one.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom workarea = XInternAtom(m_probe, "_NET_WORKAREA", False);
    if (XGetWindowProperty(m_probe, RootWindow(m_probe, screen), workarea, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        // Xlib returns format 32 data as an array of long, even where long has 64 bits.
        const long* v = reinterpret_cast<const long*>(data);
        // The values are x, y, width and height: 0, 30, 1920, 1050 become the rectangle 0, 30,
        // 1920, 1080. An empty area is ignored.
        if (v[2] > 0 && v[3] > 0)
            area = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
                        static_cast<LONG>(v[1] + v[3])};
    }
    // Freed outside the test above, since data can be returned that fails the format or count
    // check.
    if (data)
        XFree(data);
    return area;
}

void CX11Display::OnWindowCreated(HWND hwnd)
{
    if (const auto c = Here(true))
        c->Create(hwnd);
}

void CX11Display::OnWindowDestroyed(HWND hwnd)
{
    // The pixels are dropped even when the thread has no connection; none is opened just to
    // destroy a window.
    m_surfaces.Remove(hwnd);
    if (const auto c = Here(false)) {
        c->HideToolTip(hwnd);
        c->Destroy(hwnd);
    }
}

void CX11Display::OnWindowChanged(HWND hwnd, UINT changes)
{
    // Changes made from another thread are applied on the window's own,
    // whose connection shows it.
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
        // The window may be gone by the time the task runs, hence the second check. The nested
        // call then finds itself on the window's thread and goes on below.
        CThreadLoop::OfWindow(hwnd).PostTask([this, hwnd, changes] {
            if (IsWindow(hwnd))
                OnWindowChanged(hwnd, changes);
        });
        return;
    }
    const auto c = Here(false);
    if (!c)
        return;
    // Capture has a step of its own, so a change of capture alone skips Sync; a call with further
    // bits runs both, capture first.
    if (changes & ChangeCapture)
        c->SyncCapture();
    if (changes & ~ChangeCapture)
        c->Sync(hwnd, changes);
}

HDC CX11Display::BeginPaint(HWND hwnd, SIZE client, const RECT& clip)
{
    return m_surfaces.BeginPaint(hwnd, client, clip);
}

void CX11Display::EndPaint(HWND hwnd, HDC dc)
{
    DeviceContextSurface s;
    // The clip is read before the surface store ends the paint and takes the dc back; it is the
    // area to send to X.
    const bool painted = GetDeviceContextSurface(dc, &s);
    m_surfaces.EndPaint(hwnd, dc);
    if (!painted)
        return;
    const RECT area = s.clip;
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
        CThreadLoop::OfWindow(hwnd).PostTask([this, hwnd, area] {
            if (const auto c = Here(false))
                c->Push(hwnd, area);
        });
        return;
    }
    if (const auto c = Here(false))
        c->Push(hwnd, area);
}

UINT_PTR CX11Display::TrackPopupMenu(const CTrackMenuRequest& request)
{
    const auto c = Here(true);
    return c ? x11::RunMenu(*c, request) : 0;
}

int CX11Display::MessageBox(const CMessageBoxRequest& request)
{
    const auto c = Here(true);
    if (c)
        return x11::RunMessageBox(*c, request);
    // Without a connection the box is answered unshown, with the value RunMessageBox also starts
    // from: MB_OK gives IDOK, MB_OKCANCEL gives IDCANCEL.
    return (request.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

void CX11Display::ShowToolTip(const CToolTipRequest& request)
{
    if (const auto c = Here(false))
        c->ShowToolTip(request);
}

void CX11Display::HideToolTip(HWND owner)
{
    if (const auto c = Here(false))
        c->HideToolTip(owner);
}

bool InstallX11Display(const char* displayName)
{
    // A repeated call keeps the display in use and ignores the name.
    if (CX11Display::Get())
        return true;
    std::unique_ptr<CX11Display> display = CX11Display::Open(displayName);
    if (!display)
        return false;
    SetDisplayBackend(std::move(display));
    return true;
}
