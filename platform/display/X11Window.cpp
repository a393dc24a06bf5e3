// The X window of each window: made, kept in line with the window's
// geometry, state and style, painted and destroyed.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/display/X11Connection.h"
#include "platform/winapi/Messages.h"
#include "platform/afx/String.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"

namespace x11 {

namespace {

// Shared by the top-level, child and view windows, so a change here reaches every window made in
// this file.
constexpr long kPointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
// Key and focus events are selected on top-level windows but not on children. X passes a key event
// that a child does not select up to the nearest ancestor that does, so keys typed over a child
// still arrive at its top-level window.
constexpr long kTopLevelEvents = ExposureMask | kPointerEvents | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                                 StructureNotifyMask | PropertyChangeMask;
// Structure events for the report that another client destroyed the X
// window.
constexpr long kChildEvents = ExposureMask | kPointerEvents | StructureNotifyMask;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifFunctions = 1, kMotifDecorations = 2;
constexpr long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
constexpr long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
               kDecorMaximize = 64;

// X carries positions in 16 signed bits and sizes in 16 unsigned bits, and
// servers take sizes up to 32767 only: a window beyond them has an X
// window cut to them, not one whose numbers wrap around.
constexpr LONG kLargestXSize = 32767;

// The lower bound is 1 because X refuses a window of zero width or height. A size of 0 becomes 1
// and 40000 becomes 32767, so callers that must know about emptiness have to test it before
// calling this.
int XSize(LONG v)
{
    return static_cast<int>(std::clamp<LONG>(v, 1, kLargestXSize));
}

// Without the clamp, -40000 would travel in 16 bits as 25536 and put the window on the far side of
// the screen; here it becomes -32768.
int XCoordinate(LONG v)
{
    return static_cast<int>(std::clamp<LONG>(v, -32768, 32767));
}

// Where a window's X window lies and what it shows.
struct Geometry {
    bool topLevel = false;
    bool clientOnly = false;
    bool overrideRedirect = false;
    // Judged before the size is clamped, since width and height are at least 1 even for a window
    // without pixels. SyncMapping relies on it to keep such a window unmapped.
    bool empty = false;
    int x = 0, y = 0, width = 1, height = 1;  // in the X parent's coordinates
    // The client area's corner relative to the X window's corner. It is (0, 0) when the X window
    // covers the client area only.
    POINT clientOffset{0, 0};
    SIZE client{0, 0};
};

// WS_CAPTION consists of two bits, so both must be set: a window with just WS_BORDER does not
// count as captioned. For captioned top-level windows the window manager supplies the frame and
// the X window holds the client area alone.
bool ShowsClientOnly(DWORD style)
{
    return !(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION;
}

// The screen position of a window's X window.
POINT XOrigin(HWND hwnd)
{
    POINT p{0, 0};
    // This must make the same choice as GeometryOf does for the parent itself. If the two
    // disagreed, every child would be off by the width of the parent's frame.
    if (ShowsClientOnly(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)))) {
        ClientToScreen(hwnd, &p);
    } else {
        RECT r{};
        GetWindowRect(hwnd, &r);
        p = POINT{r.left, r.top};
    }
    return p;
}

// Turns the window and client rectangles into X terms. Take a window at (100, 100) of 300x200
// whose client area starts at (104, 130) and measures 292x166. Captioned and top-level, it gets an
// X window at (104, 130) of 292x166 with offset (0, 0). Without a caption it gets (100, 100),
// 300x200 and offset (4, 30).
Geometry GeometryOf(HWND hwnd, DWORD style, DWORD exStyle)
{
    Geometry g;
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    g.topLevel = !(style & WS_CHILD);
    g.clientOnly = ShowsClientOnly(style);
    // An override-redirect window is left alone by the window manager: no frame, no placement, no
    // focus. The style test fails on any single bit of WS_CAPTION, so a popup with just WS_BORDER
    // stays managed.
    g.overrideRedirect = g.topLevel && (style & WS_POPUP) && !(style & (WS_CAPTION | WS_THICKFRAME)) &&
                         (exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
    const RECT shown =
        g.clientOnly ? RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom} : window;
    // X places a child relative to its parent's X window, while the rectangles above are in screen
    // coordinates, so the parent's X origin is subtracted. Top-level windows sit on the root,
    // whose origin is (0, 0).
    const POINT parent = g.topLevel ? POINT{0, 0} : XOrigin(GetParent(hwnd));
    g.x = XCoordinate(shown.left - parent.x);
    g.y = XCoordinate(shown.top - parent.y);
    g.empty = shown.right <= shown.left || shown.bottom <= shown.top;
    g.width = XSize(shown.right - shown.left);
    g.height = XSize(shown.bottom - shown.top);
    g.clientOffset = POINT{origin.x - shown.left, origin.y - shown.top};
    g.client = SIZE{client.right, client.bottom};
    return g;
}

int Shift(unsigned long mask)
{
    return mask ? std::countr_zero(mask) : 0;
}

// Fits an 8-bit channel into the bits of the mask, dropping low bits when the mask is narrower.
// With mask 0xF800, which has 5 bits starting at bit 11, the value 200 becomes 200 >> 3 = 25, then
// 25 << 11 = 0xC800.
unsigned long Scale(unsigned value, unsigned long mask)
{
    if (!mask)
        return 0;
    const int bits = std::popcount(mask);
    const unsigned long v = bits >= 8 ? (static_cast<unsigned long>(value) << (bits - 8)) : (value >> (8 - bits));
    return (v << Shift(mask)) & mask;
}

}  // namespace

unsigned long CConnection::PixelOf(COLORREF c) const
{
    return Scale(GetRValue(c), m_visual->red_mask) | Scale(GetGValue(c), m_visual->green_mask) |
           Scale(GetBValue(c), m_visual->blue_mask);
}

// Makes the X window and its record, and registers both directions of the lookup. On an early
// return nothing is recorded, so a later Destroy for the same window finds no entry and does
// nothing. A parent has to be created before its children, because they need its X window.
void CConnection::Create(HWND hwnd)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    const Geometry g = GeometryOf(hwnd, style, exStyle);
    ::Window parent = m_root;
    if (!g.topLevel) {
        parent = m_backend.GetXWindow(GetParent(hwnd));
        if (!parent)
            return;  // a parent without an X window: its children have none either
    }
    XSetWindowAttributes a{};
    a.background_pixmap = None;
    a.border_pixel = 0;
    // Keeps the pixels already drawn at the top left when the size changes. X's default gravity
    // may discard them, and with no background pixmap the server would paint nothing in their
    // place.
    a.bit_gravity = NorthWestGravity;
    a.win_gravity = g.topLevel ? StaticGravity : NorthWestGravity;
    a.override_redirect = g.overrideRedirect ? True : False;
    a.event_mask = g.topLevel ? kTopLevelEvents : kChildEvents;
    const ::Window xwin = XCreateWindow(
        m_dpy, parent, g.x, g.y, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height), 0, CopyFromParent,
        InputOutput, CopyFromParent,
        CWBackPixmap | CWBorderPixel | CWBitGravity | CWWinGravity | CWOverrideRedirect | CWEventMask, &a);
    if (!xwin)
        return;
    // Taken once for each record; Destroy gives it back with Release when the record goes.
    Hold();
    auto record = std::make_unique<WindowRecord>();
    WindowRecord& r = *record;
    r.hwnd = hwnd;
    r.xwin = xwin;
    r.topLevel = g.topLevel;
    r.clientOnly = g.clientOnly;
    r.overrideRedirect = g.overrideRedirect;
    r.x = g.x;
    r.y = g.y;
    r.width = g.width;
    r.height = g.height;
    r.clientOffset = g.clientOffset;
    r.client = g.client;
    // This map holds a plain pointer into the record that m_windows owns. The record is on the
    // heap, so r and this pointer stay valid when the unique_ptr is moved, but the entry must not
    // outlive the record.
    m_byXWindow[xwin] = &r;
    m_windows[hwnd] = std::move(record);
    m_backend.RegisterXWindow(hwnd, xwin);
    if (g.topLevel) {
        // Announcing WM_DELETE_WINDOW makes the window manager send a message when the user closes
        // the window, rather than cut the connection. Announcing the ping means that the event
        // handling has to answer it, or the program may be shown as hanging.
        Atom protocols[] = {m_atoms.wmDeleteWindow, m_atoms.netWmPing};
        XSetWMProtocols(m_dpy, xwin, protocols, 2);
        char name[] = "zu", cls[] = "Zu";
        XClassHint hint{name, cls};
        XSetClassHint(m_dpy, xwin, &hint);
        // Xlib reads property data of format 32 as an array of long, even where long has 64 bits,
        // so the value has to be a long and not a pid_t or int.
        const long pid = static_cast<long>(getpid());
        XChangeProperty(m_dpy, xwin, m_atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XWMHints wm{};
        wm.flags = InputHint | StateHint;
        wm.input = True;
        wm.initial_state = NormalState;
        XSetWMHints(m_dpy, xwin, &wm);
        // Override-redirect windows need no input context, as RequestFocus never gives them the
        // focus.
        if (!g.overrideRedirect)
            CreateInputContext(r);
    }
    // The rest (title, hints, mapping) follows at the first change, once
    // the window has its procedure's answers.
}

void CConnection::CreateInputContext(WindowRecord& r)
{
    if (!m_im)
        return;
    // The input method shows its own pre-edit and status (or none).
    XIMStyles* styles = nullptr;
    XIMStyle chosen = 0;
    // XGetIMValues returns null on success and otherwise the name of the argument that failed,
    // hence the negation.
    if (!XGetIMValues(m_im, XNQueryInputStyle, &styles, nullptr) && styles) {
        // The Nothing style wins wherever it stands in the list, even after None was picked; None
        // is taken only while nothing is chosen. If neither is offered, the window goes without an
        // input context.
        for (unsigned short i = 0; i < styles->count_styles; ++i) {
            const XIMStyle s = styles->supported_styles[i];
            if (s == (XIMPreeditNothing | XIMStatusNothing))
                chosen = s;
            else if (!chosen && s == (XIMPreeditNone | XIMStatusNone))
                chosen = s;
        }
        XFree(styles);
    }
    if (!chosen)
        return;
    r.xic = XCreateIC(m_im, XNInputStyle, chosen, XNClientWindow, r.xwin, XNFocusWindow, r.xwin, nullptr);
    if (!r.xic)
        return;
    unsigned long filter = 0;
    XGetICValues(r.xic, XNFilterEvents, &filter, nullptr);
    // XSelectInput replaces the whole mask, so the normal events are named again beside those the
    // input method wants to filter. If the filter query fails, filter stays 0 and the mask is as
    // before.
    XSelectInput(m_dpy, r.xwin, kTopLevelEvents | static_cast<long>(filter));
}

// Undoes Create. The grab and the input context refer to the X window, so they go before it, and
// the record is erased last because r refers into it. A window without a record is ignored.
void CConnection::Destroy(HWND hwnd)
{
    const auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    WindowRecord& r = *it->second;
    if (m_grab == r.xwin) {
        m_grab = 0;
        XUngrabPointer(m_dpy, CurrentTime);
    }
    if (r.xic && m_im)
        XDestroyIC(r.xic);
    // When the X window no longer exists, a request that names it would raise a BadWindow error,
    // so only our own bookkeeping is cleared.
    if (!r.gone) {
        XDestroyWindow(m_dpy, r.xwin);
        XFlush(m_dpy);
        m_byXWindow.erase(r.xwin);
    }
    m_backend.UnregisterXWindow(hwnd);
    m_windows.erase(it);
    Release();
}

// Brings X in line with the window by comparing its present state with what the record says was
// last sent, and sends the differences. The order matters: hints and states are set before
// SyncMapping maps the window, while DrawFrame and RequestFocus come after it because both test
// r.mapped.
void CConnection::Sync(HWND hwnd, UINT changes)
{
    WindowRecord* r = Find(hwnd);
    if (!r || r->gone)
        return;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    const Geometry g = GeometryOf(hwnd, style, exStyle);
    if (g.topLevel && g.overrideRedirect != r->overrideRedirect) {
        // Takes effect at the next mapping.
        XSetWindowAttributes a{};
        a.override_redirect = g.overrideRedirect ? True : False;
        XChangeWindowAttributes(m_dpy, r->xwin, CWOverrideRedirect, &a);
        r->overrideRedirect = g.overrideRedirect;
        // Clearing mapped makes SyncMapping further down see a difference, so the window is mapped
        // again in this same pass if its style still shows it.
        if (r->mapped) {
            XUnmapWindow(m_dpy, r->xwin);
            r->mapped = false;
        }
    }
    // Has to be worked out before the record takes over the new offset just below.
    const bool offsetMoved = g.clientOffset.x != r->clientOffset.x || g.clientOffset.y != r->clientOffset.y;
    r->clientOnly = g.clientOnly;
    r->clientOffset = g.clientOffset;
    r->client = g.client;
    // While fromX is set, no geometry goes back to X; the state and iconic requests further on are
    // held back in the same way.
    if (!r->fromX && (g.x != r->x || g.y != r->y || g.width != r->width || g.height != r->height)) {
        // NextRequest gives the serial number of the request about to be made, so no other X call
        // may come between this line and the move.
        r->configureSerial = NextRequest(m_dpy);
        XMoveResizeWindow(m_dpy, r->xwin, g.x, g.y, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height));
        r->x = g.x;
        r->y = g.y;
        r->width = g.width;
        r->height = g.height;
    }
    if (r->topLevel)
        SyncTopLevel(*r, style, exStyle, changes);
    SyncMapping(*r, style, g.empty);
    if (changes & CDisplayBackend::ChangeZOrder)
        SyncStacking(*r, style);
    if (changes & (CDisplayBackend::ChangeFrame | CDisplayBackend::ChangePosition | CDisplayBackend::ChangeStyle))
        DrawFrame(*r);
    if ((changes & CDisplayBackend::ChangeActivation) && GetActiveWindow() == hwnd && !r->focused)
        RequestFocus(*r);
    XFlush(m_dpy);
    // A child's X position is counted from its parent's X window, so it can change though the
    // child has not moved on screen. If the offset goes from (4, 30) to (0, 0), a child at client
    // position (10, 10) moves from (14, 40) to (10, 10) in X.
    if (offsetMoved)  // the children sit relative to the client area
        for (const HWND child : GetChildWindows(hwnd))
            m_backend.OnWindowChanged(child, CDisplayBackend::ChangePosition);
}

// Runs on each Sync of a top-level window. Every property is compared with the copy in the record
// first, so an unchanged one costs no request and does not wake the window manager.
void CConnection::SyncTopLevel(WindowRecord& r, DWORD style, DWORD exStyle, UINT changes)
{
    const HWND hwnd = r.hwnd;
    if (!r.titled || (changes & CDisplayBackend::ChangeText)) {
        // The extra character is room for the terminating null that GetWindowTextW writes; the
        // resize after it cuts the string to the length actually copied.
        std::u16string title(static_cast<std::size_t>(std::max(0, GetWindowTextLengthW(hwnd))) + 1, u'\0');
        title.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, title.data(), static_cast<int>(title.size()))));
        // The titled flag makes sure that the first title is sent even when it is empty and so
        // equals the initial one in the record.
        if (!r.titled || title != r.title) {
            const std::string utf8 = CString(title).ToUtf8();
            XChangeProperty(m_dpy, r.xwin, m_atoms.netWmName, m_atoms.utf8String, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
            XStoreName(m_dpy, r.xwin, utf8.c_str());
            r.title = std::move(title);
            r.titled = true;
        }
    }

    const bool sizeable = (style & WS_THICKFRAME) != 0;
    // A captioned window of fixed size without boxes or system menu gets functions 4 | 32 = 36 and
    // decorations 2 | 8 = 10. A window that is not captioned gets decorations 0, because DrawFrame
    // paints its frame inside the X window.
    long functions = kFuncMove | kFuncClose | (sizeable ? kFuncResize : 0) |
                     ((style & WS_MINIMIZEBOX) ? kFuncMinimize : 0) | ((style & WS_MAXIMIZEBOX) ? kFuncMaximize : 0);
    long decorations = 0;
    if (r.clientOnly)
        decorations = kDecorBorder | kDecorTitle | (sizeable ? kDecorResize : 0) |
                      ((style & WS_SYSMENU) ? kDecorMenu : 0) | ((style & WS_MINIMIZEBOX) ? kDecorMinimize : 0) |
                      ((style & WS_MAXIMIZEBOX) ? kDecorMaximize : 0);
    const std::vector<long> motif{kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
    if (motif != r.motif) {
        XChangeProperty(m_dpy, r.xwin, m_atoms.motifWmHints, m_atoms.motifWmHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif.data()), 5);
        r.motif = motif;
    }

    const HWND owner = GetWindow(hwnd, GW_OWNER);
    const ::Window ownerX = owner ? m_backend.GetXWindow(owner) : 0;
    // The first match wins: an override-redirect window is a popup menu even if it also has the
    // tool window style. An owned popup is a dialog only if its owner has an X window.
    const Atom type = r.overrideRedirect               ? m_atoms.typePopupMenu
                      : (exStyle & WS_EX_TOOLWINDOW)   ? m_atoms.typeUtility
                      : (ownerX && (style & WS_POPUP)) ? m_atoms.typeDialog
                                                       : m_atoms.typeNormal;
    if (type != r.type) {
        XChangeProperty(m_dpy, r.xwin, m_atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
        r.type = type;
    }
    if (ownerX != r.transientFor) {
        if (ownerX)
            XSetTransientForHint(m_dpy, r.xwin, ownerX);
        else
            XDeleteProperty(m_dpy, r.xwin, XA_WM_TRANSIENT_FOR);
        r.transientFor = ownerX;
    }

    // Sizes the window manager allows: the tracking sizes of
    // WM_GETMINMAXINFO when sizeable, else the present size only.
    if (r.minWidth < 0 ||
        (changes & (CDisplayBackend::ChangeStyle | CDisplayBackend::ChangeFrame | CDisplayBackend::ChangePosition))) {
        // Equal minimum and maximum sizes tell the window manager that the window cannot be
        // resized.
        int minW = r.width, minH = r.height, maxW = r.width, maxH = r.height;
        if (sizeable) {
            MINMAXINFO mmi{};
            // Filled in before asking, so a window procedure that leaves the message alone sets no
            // practical upper limit.
            mmi.ptMaxTrackSize = POINT{32767, 32767};
            SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            RECT window{};
            GetWindowRect(hwnd, &window);
            // Tracking sizes count the whole window, but a captioned window's X window is the
            // client area, so the frame is taken off. With a window 300 wide, a client area 292
            // wide and a minimum of 200, frameW is 8 and minW is 192.
            const int frameW = r.clientOnly ? (window.right - window.left) - r.client.cx : 0;
            const int frameH = r.clientOnly ? (window.bottom - window.top) - r.client.cy : 0;
            minW = std::max(1, static_cast<int>(mmi.ptMinTrackSize.x) - frameW);
            minH = std::max(1, static_cast<int>(mmi.ptMinTrackSize.y) - frameH);
            maxW = std::max(minW, static_cast<int>(mmi.ptMaxTrackSize.x) - frameW);
            maxH = std::max(minH, static_cast<int>(mmi.ptMaxTrackSize.y) - frameH);
        }
        if (minW != r.minWidth || minH != r.minHeight || maxW != r.maxWidth || maxH != r.maxHeight) {
            XSizeHints hints{};
            hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
            hints.x = r.x;
            hints.y = r.y;
            hints.width = r.width;
            hints.height = r.height;
            hints.min_width = minW;
            hints.min_height = minH;
            hints.max_width = maxW;
            hints.max_height = maxH;
            // Static gravity says that the position is that of the X window itself and not of the
            // frame put around it, which is how GeometryOf computes it.
            hints.win_gravity = StaticGravity;
            XSetWMNormalHints(m_dpy, r.xwin, &hints);
            r.minWidth = minW;
            r.minHeight = minH;
            r.maxWidth = maxW;
            r.maxHeight = maxH;
        }
    }

    const bool zoomed = (style & WS_MAXIMIZE) != 0;
    std::vector<Atom> states;
    if (exStyle & WS_EX_TOPMOST)
        states.push_back(m_atoms.stateAbove);
    if ((exStyle & WS_EX_TOOLWINDOW) || (owner && !(exStyle & WS_EX_APPWINDOW)))
        states.push_back(m_atoms.stateSkipTaskbar);
    if (zoomed) {
        states.push_back(m_atoms.stateMaxVert);
        states.push_back(m_atoms.stateMaxHorz);
    }
    if (states != r.states && !r.fromX) {
        // Before mapping, the client writes the state property itself and the window manager reads
        // it when the window appears.
        if (!r.mapped) {
            XChangeProperty(m_dpy, r.xwin, m_atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
        } else if (m_wm) {
            // A mapped window's state belongs to the window manager: ask it.
            const auto has = [](const std::vector<Atom>& list, Atom a) {
                return std::find(list.begin(), list.end(), a) != list.end();
            };
            for (const Atom a : {m_atoms.stateAbove, m_atoms.stateSkipTaskbar})
                if (has(states, a) != has(r.states, a))
                    SendWmState(r, has(states, a), a, 0);
            // Both directions go in one message, so the window manager can maximize in a single
            // step rather than first in height and then in width.
            if (zoomed != has(r.states, m_atoms.stateMaxVert))
                SendWmState(r, zoomed, m_atoms.stateMaxVert, m_atoms.stateMaxHorz);
        }
        r.states = states;
    }
    if (!r.fromX)
        r.zoomed = zoomed;

    // -1 stands for no opacity property at all, which differs from an explicit alpha of 255.
    long opacity = -1;
    BYTE alpha = 255;
    DWORD flags = 0;
    if ((exStyle & WS_EX_LAYERED) && GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
        opacity = alpha;
    if (opacity != r.opacity) {
        if (opacity < 0) {
            XDeleteProperty(m_dpy, r.xwin, m_atoms.netWmWindowOpacity);
        } else {
            // Stretches 0..255 to the full 32-bit range: 255 gives 0xFFFFFFFF and 128 gives
            // 0x80808080. Multiplying before dividing keeps the result exact.
            const unsigned long value = static_cast<unsigned long>(opacity) * 0xFFFFFFFFul / 255ul;
            XChangeProperty(m_dpy, r.xwin, m_atoms.netWmWindowOpacity, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        }
        r.opacity = opacity;
    }
}

// The message names our window but is sent to the root, with the substructure masks under which a
// window manager listens there. Pass 0 as second when only one state changes.
void CConnection::SendWmState(WindowRecord& r, bool add, Atom first, Atom second)
{
    XEvent m{};
    m.xclient.type = ClientMessage;
    m.xclient.window = r.xwin;
    m.xclient.message_type = m_atoms.netWmState;
    m.xclient.format = 32;
    m.xclient.data.l[0] = add ? 1 : 0;
    m.xclient.data.l[1] = static_cast<long>(first);
    m.xclient.data.l[2] = static_cast<long>(second);
    m.xclient.data.l[3] = 1;  // from an application
    XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &m);
}

void CConnection::SyncMapping(WindowRecord& r, DWORD style, bool empty)
{
    const bool iconic = (style & WS_MINIMIZE) != 0;
    // Handles a window that is already mapped. It stays mapped in the record while it is iconic,
    // so the comparison further down does not see the change and would not send it.
    if (r.topLevel && m_wm && !r.fromX && r.mapped && iconic != r.iconic) {
        if (iconic)
            XIconifyWindow(m_dpy, r.xwin, m_screen);
        else
            XMapWindow(m_dpy, r.xwin);
        r.iconic = iconic;
    }
    // X has no empty windows: one without pixels is not shown.
    const bool want = (style & WS_VISIBLE) && !empty && !(iconic && r.topLevel && !m_wm);
    // Without a window manager nothing could show an icon, so a minimized top-level window counts
    // as unwanted and is simply unmapped.
    if (want == r.mapped)
        return;
    if (want) {
        // The initial state is read when the window is mapped, so the hint must be set before
        // XMapWindow for the window to start out as an icon.
        if (r.topLevel && m_wm && iconic) {
            XWMHints wm{};
            wm.flags = InputHint | StateHint;
            wm.input = True;
            wm.initial_state = IconicState;
            XSetWMHints(m_dpy, r.xwin, &wm);
            r.iconic = true;
        }
        XMapWindow(m_dpy, r.xwin);
    } else if (r.topLevel && !r.overrideRedirect) {
        // Besides unmapping, this sends the root a synthetic UnmapNotify, so the window manager
        // lets go of the window even if it was iconic and thus already unmapped.
        XWithdrawWindow(m_dpy, r.xwin, m_screen);
    } else {
        XUnmapWindow(m_dpy, r.xwin);
    }
    r.mapped = want;
}

void CConnection::SyncStacking(WindowRecord& r, DWORD)
{
    if (!r.topLevel) {
        // XRestackWindows also takes the topmost window first, so the list needs no reversal.
        // Siblings without an X window are left out.
        std::vector<::Window> order;  // top first, as the window layer keeps siblings
        for (const HWND sibling : GetChildWindows(GetParent(r.hwnd)))
            if (const ::Window x = m_backend.GetXWindow(sibling))
                order.push_back(x);
        if (!order.empty())
            XRestackWindows(m_dpy, order.data(), static_cast<int>(order.size()));
        return;
    }
    // For top-level windows only the two ends of the order are passed on; a window that lands in
    // between is not restacked in X.
    const std::vector<HWND> tops = GetChildWindows(nullptr);
    if (!tops.empty() && tops.front() == r.hwnd)
        XRaiseWindow(m_dpy, r.xwin);
    else if (!tops.empty() && tops.back() == r.hwnd)
        XLowerWindow(m_dpy, r.xwin);
}

void CConnection::RequestFocus(WindowRecord& r)
{
    if (r.overrideRedirect || !r.topLevel)
        return;
    // Set before the mapped test, so that a request made too early is remembered. XSetInputFocus
    // on a window that is not viewable is an error.
    r.wantFocus = true;  // again when it becomes viewable
    if (!r.mapped)
        return;
    // With a window manager the focus is its decision, so it is asked by message; the time stamp
    // lets it refuse a request older than the user's latest action.
    if (m_wm) {
        XEvent m{};
        m.xclient.type = ClientMessage;
        m.xclient.window = r.xwin;
        m.xclient.message_type = m_atoms.netActiveWindow;
        m.xclient.format = 32;
        m.xclient.data.l[0] = 1;  // from an application
        m.xclient.data.l[1] = static_cast<long>(m_time);
        XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &m);
    } else {
        // Without a window manager the map was done in order before this.
        XSetInputFocus(m_dpy, r.xwin, RevertToParent, CurrentTime);
    }
}

void CConnection::DrawFrame(WindowRecord& r)
{
    const int left = r.clientOffset.x, top = r.clientOffset.y;
    // What remains of the X window beside and below the client area. With an X window of 300x200,
    // offset (4, 30) and client area 292x166, right is 300 - 4 - 292 = 4 and bottom is 200 - 30 -
    // 166 = 4.
    const int right = r.width - left - r.client.cx, bottom = r.height - top - r.client.cy;
    if (r.clientOnly || !r.mapped || (left <= 0 && top <= 0 && right <= 0 && bottom <= 0))
        return;
    SIZE size{};
    COLORREF color = 0;
    bool colorSet = false;
    GetWindowFrameInfo(r.hwnd, &size, &color, &colorSet);
    if (!colorSet)
        color = (GetWindowLongW(r.hwnd, GWL_STYLE) & (WS_THICKFRAME | WS_DLGFRAME)) ? RGB(212, 208, 200)
                                                                                    : RGB(100, 100, 100);
    XSetForeground(m_dpy, m_gc, PixelOf(color));
    const auto fill = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            XFillRectangle(m_dpy, r.xwin, m_gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    };
    // Top and bottom span the full width and the sides just the client height, so the strips
    // neither overlap nor touch the client area.
    fill(0, 0, r.width, top);
    fill(0, top + r.client.cy, r.width, bottom);
    fill(0, top, left, r.client.cy);
    fill(left + r.client.cx, top, right, r.client.cy);
}

// The reverse of GeometryOf: carries the position and size in the record over to the window. A
// minimized window is skipped, so its geometry stays as it was.
void CConnection::ModelFromX(WindowRecord& r)
{
    const HWND hwnd = r.hwnd;
    if (IsIconic(hwnd))
        return;
    constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!r.clientOnly) {
        SetWindowPos(hwnd, nullptr, r.x, r.y, r.width, r.height, flags);
        return;
    }
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // Adds the frame back around the client area. With a frame of 4 at the left and 8 in total
    // width, an X window at x 204 and 400 wide gives a window at 200 and 408 wide.
    SetWindowPos(hwnd, nullptr, r.x - (origin.x - window.left), r.y - (origin.y - window.top),
                 r.width + (window.right - window.left) - client.right,
                 r.height + (window.bottom - window.top) - client.bottom, flags);
}

void CConnection::Push(HWND hwnd, const RECT& area)
{
    WindowRecord* r = Find(hwnd);
    if (!r || !r->mapped || r->gone)
        return;
    const POINT offset = r->clientOffset;
    const ::Window xwin = r->xwin;
    m_backend.Surfaces().ReadPixels(hwnd, [&](const std::uint32_t* pixels, int width, int height) {
        // The area is in client coordinates and may reach past the surface or the client area. It
        // is cut here because PutPixels drops an area that lies partly outside the pixels instead
        // of trimming it.
        const RECT clipped{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                           std::min<LONG>(area.right, std::min<LONG>(width, r->client.cx)),
                           std::min<LONG>(area.bottom, std::min<LONG>(height, r->client.cy))};
        PutPixels(xwin, pixels, width, height, clipped, POINT{offset.x + clipped.left, offset.y + clipped.top});
    });
    XFlush(m_dpy);
}

void CConnection::PutPixels(::Window xwin, const std::uint32_t* pixels, int width, int height, const RECT& area,
                            POINT to)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    // The area must lie wholly within the source pixels, since both paths below read from them
    // without further checks.
    if (w <= 0 || h <= 0 || area.left < 0 || area.top < 0 || area.right > width || area.bottom > height)
        return;
    const bool direct = (m_depth == 24 || m_depth == 32) && m_visual->red_mask == 0xFF0000 &&
                        m_visual->green_mask == 0xFF00 && m_visual->blue_mask == 0xFF;
    if (direct) {
        // Our pixels are already what the server takes: no copy.
        XImage image{};
        image.width = width;
        image.height = height;
        image.format = ZPixmap;
        // The image only borrows the caller's pixels, and XPutImage just reads them, which is why
        // the const can be cast away. XDestroyImage must not be called on this image, as it would
        // free them.
        image.data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
        image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_pad = 32;
        image.depth = m_depth;
        image.bytes_per_line = width * 4;
        image.bits_per_pixel = 32;
        image.red_mask = m_visual->red_mask;
        image.green_mask = m_visual->green_mask;
        image.blue_mask = m_visual->blue_mask;
        if (XInitImage(&image))
            XPutImage(m_dpy, xwin, m_gc, &image, area.left, area.top, to.x, to.y, static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
        return;
    }
    XImage* image = XCreateImage(m_dpy, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    if (!image)
        return;
    // Allocated with malloc because XDestroyImage releases the data with free. The buffer holds
    // just the w by h area, so the upload starts at (0, 0).
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * h));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    for (int y = 0; y < h; ++y) {
        // With a source 100 pixels wide, area.top 2, area.left 5 and y 1, the row starts at pixel
        // 3 * 100 + 5 = 305. The wide type keeps the product from overflowing int.
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(area.top + y) * width + area.left;
        for (int x = 0; x < w; ++x)
            XPutPixel(image, x, y, PixelOf(RGB((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF)));
    }
    XPutImage(m_dpy, xwin, m_gc, image, 0, 0, to.x, to.y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XDestroyImage(image);
}

void CConnection::SyncCapture()
{
    const HWND capture = GetCapture();
    const WindowRecord* r = capture ? Find(capture) : nullptr;
    const ::Window want = r && r->mapped && !r->gone ? r->xwin : 0;
    if (want == m_grab)
        return;
    if (want) {
        // With owner events on, events over our own windows are still reported to those windows,
        // and the rest go to the capturing one. If the grab fails, m_grab stays 0 and the next
        // call tries again.
        const int status = XGrabPointer(m_dpy, want, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        m_grab = status == GrabSuccess ? want : 0;
    } else {
        m_grab = 0;
        XUngrabPointer(m_dpy, CurrentTime);
        // XGrabPointer waits for a reply and so sends the queue itself; the ungrab does not, and
        // without the flush the pointer could stay grabbed.
        XFlush(m_dpy);
    }
}

::Window CConnection::CreateViewWindow(const RECT& screen, bool overrideRedirect)
{
    XSetWindowAttributes a{};
    a.background_pixmap = None;
    a.border_pixel = 0;
    a.override_redirect = overrideRedirect ? True : False;
    a.win_gravity = StaticGravity;
    // A wide default for views: the tooltip replaces it with exposure and structure events alone.
    // No WindowRecord is made here, so the caller must destroy the window itself.
    a.event_mask =
        ExposureMask | kPointerEvents | KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
    const ::Window xwin = XCreateWindow(
        m_dpy, m_root, XCoordinate(screen.left), XCoordinate(screen.top),
        static_cast<unsigned>(XSize(screen.right - screen.left)),
        static_cast<unsigned>(XSize(screen.bottom - screen.top)), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWWinGravity | CWEventMask, &a);
    // The properties below are addressed to the window manager, which does not manage
    // override-redirect windows, so those are returned without them.
    if (!xwin || overrideRedirect)
        return xwin;
    Atom protocols[] = {m_atoms.wmDeleteWindow};
    XSetWMProtocols(m_dpy, xwin, protocols, 1);
    char name[] = "zu", cls[] = "Zu";
    XClassHint hint{name, cls};
    XSetClassHint(m_dpy, xwin, &hint);
    return xwin;
}

}  // namespace x11
