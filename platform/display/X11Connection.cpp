/*
 * Turns the events of one X connection into window messages and state changes for the windows on
 * it. Dispatch drains Xlib's queue, the input method gets the first look at an event, and Handle
 * passes the rest by X window, either to a drawn view or to the handler for the window's record.
 * Input handlers deliver messages, while the configure and state handlers record what X reports
 * before the window model follows. Handlers can run window procedures that destroy windows or
 * close the connection, so they keep the HWND rather than the record, and Dispatch checks m_closed
 * between events. Windows that another client destroyed are collected in m_gone and taken down
 * only after their whole batch of reports is read.
 */
#include "platform/display/X11Connection.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/display/X11Keys.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"
#include "platform/afx/String.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace x11 {

namespace {

// Xlib's default handler ends the process on a protocol error. With this one installed the failed
// request is simply dropped, and Xlib ignores the returned value.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Each coordinate keeps its low 16 bits, so negative ones survive as two's complement: (-5, 10)
// packs to 0x000AFFFB. The receiver must sign-extend both halves.
LPARAM Pack(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// X's state field holds the buttons as they were before the event: a press lacks its own button
// and a release still has it. OnButton corrects for that.
WPARAM MouseKeys(unsigned state)
{
    WPARAM keys = 0;
    if (state & Button1Mask)
        keys |= MK_LBUTTON;
    if (state & Button2Mask)
        keys |= MK_MBUTTON;
    if (state & Button3Mask)
        keys |= MK_RBUTTON;
    if (state & ShiftMask)
        keys |= MK_SHIFT;
    if (state & ControlMask)
        keys |= MK_CONTROL;
    return keys;
}

// The client data is the connection that OpenInputMethod registered together with this callback.
void OnInputMethodDestroyed(XIM, XPointer clientData, XPointer)
{
    reinterpret_cast<CConnection*>(clientData)->OnInputMethodGone();
}

}  // namespace

// Interns all the names in one round trip and copies the results over the struct as an array. The
// names must therefore stand in the same order as the fields of Atoms; the static_assert checks
// only that the counts agree, so a swapped pair would compile.
void InternAtoms(Display* dpy, Atoms& a)
{
    static const char* const names[] = {"WM_PROTOCOLS",
                                        "WM_DELETE_WINDOW",
                                        "WM_STATE",
                                        "WM_CHANGE_STATE",
                                        "_NET_WM_PING",
                                        "_NET_WM_PID",
                                        "_NET_WM_NAME",
                                        "UTF8_STRING",
                                        "_NET_WM_STATE",
                                        "_NET_WM_STATE_MAXIMIZED_VERT",
                                        "_NET_WM_STATE_MAXIMIZED_HORZ",
                                        "_NET_WM_STATE_HIDDEN",
                                        "_NET_WM_STATE_ABOVE",
                                        "_NET_WM_STATE_SKIP_TASKBAR",
                                        "_NET_WM_STATE_MODAL",
                                        "_NET_WM_WINDOW_TYPE",
                                        "_NET_WM_WINDOW_TYPE_NORMAL",
                                        "_NET_WM_WINDOW_TYPE_DIALOG",
                                        "_NET_WM_WINDOW_TYPE_UTILITY",
                                        "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                        "_NET_WM_WINDOW_OPACITY",
                                        "_MOTIF_WM_HINTS",
                                        "_NET_ACTIVE_WINDOW",
                                        "_NET_WM_MOVERESIZE",
                                        "_NET_SUPPORTING_WM_CHECK",
                                        "_NET_WORKAREA",
                                        "_NET_WM_WINDOW_TYPE_TOOLTIP"};
    constexpr int n = sizeof names / sizeof names[0];
    static_assert(n * sizeof(Atom) == sizeof(Atoms));
    Atom values[n] = {};
    XInternAtoms(dpy, const_cast<char**>(names), n, False, values);
    std::copy_n(values, n, reinterpret_cast<Atom*>(&a));
}

// Xlib has one error handler for the whole process, not one per display, so it is set once however
// many connections open.
void InstallErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(&IgnoreError); });
}

// Takes over the display, which the destructor closes. The atoms come first because the window
// manager check reads a property by one of them.
CConnection::CConnection(CX11Display& backend, Display* dpy)
    : m_backend(backend), m_dpy(dpy), m_screen(DefaultScreen(dpy)), m_root(RootWindow(dpy, m_screen)),
      m_visual(DefaultVisual(dpy, m_screen)), m_depth(DefaultDepth(dpy, m_screen))
{
    InternAtoms(m_dpy, m_atoms);
    m_gc = XCreateGC(m_dpy, m_root, 0, nullptr);
    // A window manager that follows the extended hints names its check
    // window on the root.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_dpy, m_root, m_atoms.netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1)
        m_wm = true;
    // Xlib can allocate a buffer even when the property has no items, so it is freed whatever the
    // outcome of the test above.
    if (data)
        XFree(data);
    Bool detectable = False;
    // With detectable auto-repeat a held key sends presses without releases between them.
    // TranslateKey relies on this: a release in between would clear the key from m_keysDown and
    // make each repeat look like a new press.
    XkbSetDetectableAutoRepeat(m_dpy, True, &detectable);
    OpenInputMethod();
}

CConnection::~CConnection()
{
    m_toolTip.reset();  // its window goes while the display is open
    // Input contexts belong to the input method and must go before XCloseIM, and both need the
    // display, which is closed last.
    for (auto& [hwnd, r] : m_windows)
        if (r->xic && m_im)
            XDestroyIC(r->xic);
    if (m_im)
        XCloseIM(m_im);
    if (m_gc)
        XFreeGC(m_dpy, m_gc);
    XCloseDisplay(m_dpy);
}

// Leaves m_im null when neither attempt succeeds; TranslateKey then works without an input
// context, through XLookupString. The locale modifiers are global to the process, hence the once
// flag.
void CConnection::OpenInputMethod()
{
    static std::once_flag modifiers;
    std::call_once(modifiers, [] { XSetLocaleModifiers(""); });
    m_im = XOpenIM(m_dpy, nullptr, nullptr, nullptr);
    if (!m_im) {
        // No input method server: Xlib's own (compose sequences).
        XSetLocaleModifiers("@im=none");
        m_im = XOpenIM(m_dpy, nullptr, nullptr, nullptr);
    }
    if (!m_im)
        return;
    // Tells the connection when the input method server goes away, so that m_im and the contexts
    // are not used or freed after that.
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), &OnInputMethodDestroyed};
    XSetIMValues(m_im, XNDestroyCallback, &destroyed, nullptr);
}

// No new input method is opened here. With their contexts null, the windows' keys take the
// XLookupString path in TranslateKey.
void CConnection::OnInputMethodGone()
{
    m_im = nullptr;  // its contexts went with it: nothing to free
    for (auto& [hwnd, r] : m_windows)
        r->xic = nullptr;
}

// Pairs with Hold: after two holds, the second release closes. m_closed is set before the backend
// is called, so loops in progress stop and a further release does nothing. No member is touched
// after CloseConnection.
void CConnection::Release()
{
    if (--m_users > 0 || m_closed)
        return;
    m_closed = true;
    m_backend.CloseConnection(this);
}

WindowRecord* CConnection::Find(HWND hwnd)
{
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

// The pointer is not owning; the record lives in m_windows. A window marked gone is no longer
// found here, though Find still returns it until it is destroyed.
WindowRecord* CConnection::FindX(::Window xwin)
{
    const auto it = m_byXWindow.find(xwin);
    return it == m_byXWindow.end() ? nullptr : it->second;
}

int CConnection::GetFileDescriptor()
{
    return m_closed ? -1 : ConnectionNumber(m_dpy);
}

// Drains the queue, then destroys the windows reported gone, and starts over because their
// destruction can bring new events. The result tells whether the main drain handled an event.
bool CConnection::Dispatch()
{
    const std::shared_ptr<CConnection> keep = shared_from_this();  // a handler may close the connection
    bool any = false;
    for (;;) {
        // m_closed is tested before each Xlib call, since the previous handler may have closed the
        // display.
        while (!m_closed && XPending(m_dpy)) {
            any = true;
            HandleNext();
        }
        if (m_closed || m_gone.empty())
            break;
        // X reports a destroyed window's descendants before the window
        // itself: the round trip brings every report of the same request,
        // so that a window goes with its parent, not before it.
        XSync(m_dpy, False);
        // QueuedAlready counts only what the round trip has brought in, without reading more from
        // the connection.
        while (!m_closed && XEventsQueued(m_dpy, QueuedAlready))
            HandleNext();
        DestroyGoneWindows();
    }
    // Requests wait in Xlib's output buffer; without the flush they could stay there while the
    // thread sleeps for the next event.
    if (!m_closed)
        XFlush(m_dpy);
    return any;
}

// XNextEvent blocks on an empty queue, so callers check that an event is waiting first.
void CConnection::HandleNext()
{
    XEvent event;
    XNextEvent(m_dpy, &event);
    if (!XFilterEvent(&event, None))  // else the input method's
        Handle(event);
}

void CConnection::OnXWindowDestroyed(WindowRecord& r, const XDestroyWindowEvent& e)
{
    if (e.send_event || e.window != r.xwin || r.gone)
        return;  // only X's own report of this window counts
    // Another client destroyed it (ours go from the table before X reports
    // them): the window follows, once the batch of reports is read.
    r.gone = true;
    if (m_grab == r.xwin)
        m_grab = 0;  // X ended the grab with the window
    // Later events that carry this id now find no record. The record itself stays in m_windows,
    // marked gone, for HasGoneAncestor and the destruction to come.
    m_byXWindow.erase(r.xwin);
    m_backend.UnregisterXWindow(r.hwnd);
    m_gone.push_back(r.hwnd);
}

// Looks at the parents only, not at the window itself. A parent without a record on this
// connection is passed over and the walk goes on upwards.
bool CConnection::HasGoneAncestor(HWND hwnd)
{
    for (HWND p = GetAncestor(hwnd, GA_PARENT); p; p = GetAncestor(p, GA_PARENT))
        if (const WindowRecord* r = Find(p); r && r->gone)
            return true;
    return false;
}

// If a parent P and its child C are both gone, X lists C first. C is skipped because P is marked
// gone, and DestroyWindow(P) then takes C with it. IsWindow is asked anew for each handle, since
// an earlier destruction may have ended a later one.
void CConnection::DestroyGoneWindows()
{
    // Destroying runs the windows' procedures, which may destroy windows or
    // run a nested loop that comes back here: the list is taken first.
    const std::vector<HWND> gone = std::exchange(m_gone, {});
    for (const HWND hwnd : gone)
        if (IsWindow(hwnd) && !HasGoneAncestor(hwnd))  // else it goes with its parent
            DestroyWindow(hwnd);
}

// Routes one event. A handler may destroy the window, so nothing here uses the record after the
// call.
void CConnection::Handle(XEvent& e)
{
    // Refreshes Xlib's cached key tables, which TranslateKey reads through XLookupKeysym. The
    // event concerns no particular window, so it is dealt with before any lookup.
    if (e.type == MappingNotify) {
        XRefreshKeyboardMapping(&e.xmapping);
        return;
    }
    switch (e.type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        // Noted before routing, so that input to the drawn views advances the time too.
        m_time = e.xkey.time;  // the same place in all of them
        break;
    case PropertyNotify: m_time = e.xproperty.time; break;
    default: break;
    }
    if (const auto view = m_views.find(e.xany.window); view != m_views.end()) {
        view->second->OnXEvent(e);
        return;
    }
    WindowRecord* r = FindX(e.xany.window);
    if (!r)
        return;
    switch (e.type) {
    case Expose: OnExpose(*r, e.xexpose); break;
    case ButtonPress:
    case ButtonRelease: OnButton(*r, e.xbutton); break;
    case MotionNotify: {
        // Only the latest position of a run of motion counts.
        while (XPending(m_dpy)) {
            XEvent next;
            XPeekEvent(m_dpy, &next);
            // Stops at the first event of another kind, which keeps the order of moves and clicks:
            // for motion, motion, press, motion, the second motion is delivered, then the press,
            // then the last motion.
            if (next.type != MotionNotify || next.xmotion.window != e.xmotion.window)
                break;
            XNextEvent(m_dpy, &e);
        }
        OnMotion(*r, e.xmotion);
        break;
    }
    case KeyPress:
    case KeyRelease: OnKey(*r, e.xkey); break;
    case FocusIn:
    case FocusOut: OnFocus(*r, e.xfocus); break;
    case EnterNotify:
    case LeaveNotify: OnCrossing(*r, e.xcrossing); break;
    case ConfigureNotify: OnConfigure(*r, e.xconfigure); break;
    case MapNotify:
        // X refuses the input focus to a window that is not viewable, so a focus still wanted is
        // requested now.
        r->viewable = true;
        if (r->wantFocus)
            RequestFocus(*r);
        break;
    case UnmapNotify: r->viewable = false; break;
    case PropertyNotify:
        if (e.xproperty.atom == m_atoms.netWmState || e.xproperty.atom == m_atoms.wmState)
            OnState(*r);
        break;
    case ClientMessage: OnClientMessage(*r, e.xclient); break;
    case DestroyNotify: OnXWindowDestroyed(*r, e.xdestroywindow); break;
    default: break;
    }
}

// The event is in X window coordinates, while Push wants client ones. With the client area at (4,
// 4), sized 100 by 50, an exposed 20 by 20 square at (0, 0) sticks out of it: the frame is drawn
// and the client part 0, 0, 16, 16 is pushed.
void CConnection::OnExpose(WindowRecord& r, const XExposeEvent& e)
{
    const RECT client{r.clientOffset.x, r.clientOffset.y, r.clientOffset.x + r.client.cx,
                      r.clientOffset.y + r.client.cy};
    const RECT exposed{e.x, e.y, e.x + e.width, e.y + e.height};
    if (exposed.left < client.left || exposed.top < client.top || exposed.right > client.right ||
        exposed.bottom > client.bottom)
        DrawFrame(r);
    const RECT area{std::max(exposed.left, client.left) - client.left, std::max(exposed.top, client.top) - client.top,
                    std::min(exposed.right, client.right) - client.left,
                    std::min(exposed.bottom, client.bottom) - client.top};
    // Empty when only the frame was exposed.
    if (area.left < area.right && area.top < area.bottom)
        Push(r.hwnd, area);
}

void CConnection::OnButton(WindowRecord& r, XButtonEvent& e)
{
    // Copied because SetActiveWindow below can run code that destroys the window and its record.
    const HWND hwnd = r.hwnd;
    const int x = e.x - r.clientOffset.x, y = e.y - r.clientOffset.y;
    const bool press = e.type == ButtonPress;
    // X reports a wheel notch as a press and release of button 4 or 5, so only the press counts.
    // The position is in screen coordinates, as WM_MOUSEWHEEL carries it, unlike the other mouse
    // messages.
    if (e.button == Button4 || e.button == Button5) {
        if (press)
            DeliverInput(hwnd, WM_MOUSEWHEEL,
                         MAKEWPARAM(static_cast<WORD>(MouseKeys(e.state)),
                                    static_cast<WORD>(e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA)),
                         Pack(e.x_root, e.y_root));
        return;
    }
    UINT message;
    WPARAM flag;
    switch (e.button) {
    case Button1:
        message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        flag = MK_LBUTTON;
        break;
    case Button2:
        message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        flag = MK_MBUTTON;
        break;
    case Button3:
        message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        flag = MK_RBUTTON;
        break;
    default: return;
    }
    // Gives the keys as they are after the event. With the right button held, pressing the left
    // yields both flags, and releasing the left yields MK_RBUTTON alone.
    const WPARAM keys = press ? (MouseKeys(e.state) | flag) : (MouseKeys(e.state) & ~flag);
    if (press) {
        // A press on the frame of an undecorated, sizeable window lets the
        // window manager resize it.
        const bool onFrame = x < 0 || y < 0 || x >= r.client.cx || y >= r.client.cy;
        if (onFrame && r.topLevel && !r.clientOnly && m_wm && e.button == Button1 &&
            (GetWindowLongW(hwnd, GWL_STYLE) & WS_THICKFRAME)) {
            // Picks the edge or corner from a 3 by 3 grid around the client area. For a client of
            // 100 by 50, a press at (-2, 10) gives column 0, row 1, so direction 7, the left edge.
            const int col = x < 0 ? 0 : x >= r.client.cx ? 2 : 1, row = y < 0 ? 0 : y >= r.client.cy ? 2 : 1;
            static const long directions[3][3] = {{0, 1, 2}, {7, 8, 3}, {6, 5, 4}};  // _NET_WM_MOVERESIZE
            // The press gave this client an automatic pointer grab. It must end first, or the
            // window manager could not grab the pointer for the resize.
            XUngrabPointer(m_dpy, e.time);
            XEvent m{};
            m.xclient.type = ClientMessage;
            m.xclient.window = r.xwin;
            m.xclient.message_type = m_atoms.netWmMoveResize;
            m.xclient.format = 32;
            m.xclient.data.l[0] = e.x_root;
            m.xclient.data.l[1] = e.y_root;
            m.xclient.data.l[2] = directions[row][col];
            m.xclient.data.l[3] = Button1;
            m.xclient.data.l[4] = 1;
            // Window managers listen on the root with these masks. The press is then theirs, so no
            // button message is delivered.
            XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &m);
            return;
        }
        // A click activates its window, unless it is disabled (a modal
        // box is open on it) or never takes activation.
        const HWND root = GetAncestor(hwnd, GA_ROOT);
        if (root && GetActiveWindow() != root && IsWindowEnabled(root) &&
            !(GetWindowLongW(root, GWL_EXSTYLE) & WS_EX_NOACTIVATE) && !r.overrideRedirect)
            SetActiveWindow(root);
    }
    DeliverInput(hwnd, message, keys, Pack(x, y));
}

void CConnection::OnMotion(WindowRecord& r, XMotionEvent& e)
{
    DeliverInput(r.hwnd, WM_MOUSEMOVE, MouseKeys(e.state), Pack(e.x - r.clientOffset.x, e.y - r.clientOffset.y));
}

// Fills `out` from a press or release and returns false when it yields neither a virtual key nor
// text. It also updates m_keysDown, so each key event should pass through once.
bool CConnection::TranslateKey(XKeyEvent& e, XIC xic, KeyInput& out)
{
    out = KeyInput{};
    out.release = e.type == KeyRelease;
    char buffer[64];
    std::string text;
    KeySym sym = NoSymbol;
    // Text is looked up for presses only; Xutf8LookupString is not defined for releases.
    if (!out.release) {
        Status status = 0;
        int n = xic ? Xutf8LookupString(xic, &e, buffer, sizeof buffer, &sym, &status)
                    : XLookupString(&e, buffer, sizeof buffer, &sym, nullptr);
        // On overflow the buffer holds nothing usable and n is the size needed, so the lookup is
        // repeated with a string of that size.
        if (xic && status == XBufferOverflow) {
            std::string big(static_cast<std::size_t>(n), '\0');
            n = Xutf8LookupString(xic, &e, big.data(), n, &sym, &status);
            text.assign(big.data(), static_cast<std::size_t>(std::max(n, 0)));
        } else if (n > 0 && (!xic || status == XLookupChars || status == XLookupBoth)) {
            text.assign(buffer, static_cast<std::size_t>(n));
        }
        // The input method sets the symbol only with these two statuses.
        if (xic && status != XLookupKeySym && status != XLookupBoth)
            sym = NoSymbol;
    }
    // The virtual key comes from the key's own symbol (Shift does not
    // change it), except on the keypad, where Num Lock does.
    if (e.keycode != 0) {
        const KeySym base = XLookupKeysym(&e, 0);
        if (IsKeypadKeySym(base)) {
            // Missing on a release, or when the input method gave text only. XLookupString applies
            // Num Lock, so press and release agree on the virtual key as long as Num Lock has not
            // changed.
            if (sym == NoSymbol)
                XLookupString(&e, buffer, sizeof buffer, &sym, nullptr);
            out.vk = VirtualKeyFromKeySym(sym);
        } else {
            out.vk = VirtualKeyFromKeySym(base);
        }
    }
    out.alt = (e.state & Mod1Mask) && !(e.state & ControlMask);
    // The state predates the event, so the press of Alt itself does not show Mod1 yet.
    if (out.vk == VK_MENU)
        out.alt = true;
    if (out.vk) {
        const bool wasDown = m_keysDown.count(e.keycode) != 0;
        if (out.release)
            m_keysDown.erase(e.keycode);
        else
            m_keysDown.insert(e.keycode);
        out.repeat = !out.release && wasDown;
        // X keycodes lie 8 above the scan codes. Keycode 38 gives 30 (0x1E): without Alt, the
        // first press is 0x001E0001, a repeat 0x401E0001 and the release 0xC01E0001. The repeat
        // count stays 1.
        DWORD lp = 1 | ((static_cast<DWORD>(e.keycode > 8 ? e.keycode - 8 : 0) & 0xFF) << 16);
        if (out.alt)
            lp |= 1u << 29;
        if (out.repeat || out.release)
            lp |= 1u << 30;
        if (out.release)
            lp |= 1u << 31;
        out.lParam = static_cast<LPARAM>(lp);
    }
    const CString typed = CString::FromUtf8(text);
    // With Alt down the key types nothing and only the key message remains. The 0x7F that Delete
    // produces is dropped as well.
    if (!out.alt)
        for (const char16_t c : typed.Std())
            if (c != 0x7F)
                out.text.push_back(c);
    return out.vk != 0 || !out.text.empty();
}

void CConnection::OnKey(WindowRecord& r, XKeyEvent& e)
{
    KeyInput key;
    if (!TranslateKey(e, r.xic, key))
        return;
    // Keys go to the focus window within this top-level window, else to
    // the window itself.
    HWND target = GetFocus();
    if (!target || GetAncestor(target, GA_ROOT) != r.hwnd)
        target = r.hwnd;
    // The key message goes before the characters it typed. The record is not used from here on,
    // since a handler may destroy the window.
    if (key.vk) {
        const UINT message = key.release ? (key.alt ? WM_SYSKEYUP : WM_KEYUP) : (key.alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
        DeliverInput(target, message, key.vk, key.lParam);
    }
    // One message per UTF-16 unit, so a character beyond the basic plane arrives as two. Text
    // without a key has no lParam and gets a repeat count of 1.
    for (const char16_t c : key.text)
        DeliverInput(target, WM_CHAR, c, key.lParam ? key.lParam : 1);
}

void CConnection::OnFocus(WindowRecord& r, XFocusChangeEvent& e)
{
    // Grabs move the focus only for their duration, and the other two details concern the
    // pointer's position or a child window, so none of them changes the active window.
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer || e.detail == NotifyInferior)
        return;
    const HWND hwnd = r.hwnd;
    if (e.type == FocusIn) {
        r.focused = true;
        r.wantFocus = false;
        if (r.xic)
            XSetICFocus(r.xic);
        // Activating only when needed keeps the focus change that our own activation caused from
        // activating the window again.
        if (GetActiveWindow() != hwnd && IsWindowEnabled(hwnd))
            SetActiveWindow(hwnd);
        return;
    }
    r.focused = false;
    if (r.xic)
        XUnsetICFocus(r.xic);
    // The application is left only when the focus went to no window of ours.
    ::Window focus = 0;
    int revert = 0;
    // A FocusOut does not say where the focus went, so the server is asked. Drawn views are
    // checked apart from windows, as they have their own table.
    XGetInputFocus(m_dpy, &focus, &revert);
    if (m_backend.GetWindowOfXWindow(focus) || m_views.count(focus))
        return;
    if (GetActiveWindow() == hwnd)
        SetActiveWindow(nullptr);
}

void CConnection::OnCrossing(WindowRecord& r, XCrossingEvent& e)
{
    if (e.mode == NotifyUngrab && m_grab) {
        // X ended the grab behind our back (the window was hidden, another
        // client grabbed): the capture is lost.
        m_grab = 0;
        if (GetCapture())
            ReleaseCapture();
        return;
    }
    // Moving into a child, or out while a capture or a held button keeps the pointer, does not
    // count as leaving. The message is posted, so its handler runs later, outside this event.
    if (e.type == LeaveNotify && e.mode == NotifyNormal && e.detail != NotifyInferior && !GetCapture() &&
        !(e.state & (Button1Mask | Button2Mask | Button3Mask)))
        PostMessageW(r.hwnd, WM_MOUSELEAVE, 0, 0);
}

void CConnection::OnConfigure(WindowRecord& r, XConfigureEvent& e)
{
    if (!r.topLevel || e.window != r.xwin || e.serial < r.configureSerial)
        return;  // our own children, or from before our latest request
    int x = e.x, y = e.y;
    // Events sent by the window manager already carry root coordinates. A real one may say (4, 24)
    // inside a frame at (100, 100), which the translation turns into (104, 124).
    if (!e.send_event) {
        // A real event of a reparented window is relative to its frame.
        ::Window child = 0;
        XTranslateCoordinates(m_dpy, r.xwin, m_root, 0, 0, &x, &y, &child);
    }
    // Reports that change nothing, such as the echo of our own request, end here.
    if (x == r.x && y == r.y && e.width == r.width && e.height == r.height)
        return;
    r.x = x;
    r.y = y;
    r.width = e.width;
    r.height = e.height;
    ModelFromX(r);
}

// Reads both state properties, compares them with the last known state and applies a difference
// through ShowWindow. Changes to other states, such as staying above, end at the comparison.
void CConnection::OnState(WindowRecord& r)
{
    if (!r.topLevel)
        return;
    bool maxVert = false, maxHorz = false, hidden = false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_dpy, r.xwin, m_atoms.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands out 32-bit property items as an array of long, even where long has 64 bits,
        // so they can be read as Atom.
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            maxVert = maxVert || atoms[i] == m_atoms.stateMaxVert;
            maxHorz = maxHorz || atoms[i] == m_atoms.stateMaxHorz;
            hidden = hidden || atoms[i] == m_atoms.stateHidden;
        }
    }
    if (data)
        XFree(data);
    // Cleared so that a failing second call cannot leave the freed buffer to be freed again.
    data = nullptr;
    if (XGetWindowProperty(m_dpy, r.xwin, m_atoms.wmState, 0, 2, False, m_atoms.wmState, &type, &format, &count, &after,
                           &data) == Success &&
        data && count >= 1)
        hidden = hidden || reinterpret_cast<const long*>(data)[0] == IconicState;
    if (data)
        XFree(data);
    // A window maximized in one direction only does not count as zoomed.
    const bool zoomed = maxVert && maxHorz;
    if (hidden == r.iconic && zoomed == r.zoomed)
        return;
    // Stored before ShowWindow, so that a repeated report handled meanwhile sees no difference.
    r.iconic = hidden;
    r.zoomed = zoomed;
    // The window manager changed the state: the window follows without
    // asking X for anything, then takes the geometry X gave it.
    const HWND hwnd = r.hwnd;
    r.fromX = true;
    // At most one call is made, and leaving the iconic state goes straight to the final one: a
    // window that comes back maximized gets SW_MAXIMIZE without a restore first.
    if (hidden && !IsIconic(hwnd))
        ShowWindow(hwnd, SW_MINIMIZE);
    else if (!hidden && IsIconic(hwnd))
        ShowWindow(hwnd, zoomed ? SW_MAXIMIZE : SW_RESTORE);
    else if (zoomed && !IsZoomed(hwnd))
        ShowWindow(hwnd, SW_MAXIMIZE);
    else if (!zoomed && IsZoomed(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    // ShowWindow runs the window's procedure, which may destroy it, so the record is looked up
    // again. A hidden window does not take X's geometry.
    if (WindowRecord* still = Find(hwnd)) {
        still->fromX = false;
        if (!hidden)
            ModelFromX(*still);
    }
}

void CConnection::OnClientMessage(WindowRecord& r, XClientMessageEvent& e)
{
    if (e.message_type != m_atoms.wmProtocols)
        return;
    const Atom protocol = static_cast<Atom>(e.data.l[0]);
    if (protocol == m_atoms.wmDeleteWindow) {
        // Asks as a click on the close box would; the window's procedure decides whether it
        // closes.
        SendMessageW(r.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (protocol == m_atoms.netWmPing) {
        // The reply is the same message with the root as its window. It is sent from event
        // handling, so a thread that stops dispatching stops answering, which is how the window
        // manager notices a hung application.
        XEvent reply{};
        reply.xclient = e;
        reply.xclient.window = m_root;
        XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
    }
}

}  // namespace x11
