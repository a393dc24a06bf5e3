// Popup menus and message boxes on X: the drawn menu (DrawnMenu.h) and
// box (DrawnMessageBox.h) shown in X windows of their own and run in a
// nested loop of the calling thread.
#include <algorithm>

#include "platform/display/DrawnMenu.h"
#include "platform/display/DrawnMessageBox.h"
#include "platform/display/X11Connection.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"

namespace x11 {

namespace {

bool IsPointerButton(unsigned button)
{
    return button >= Button1 && button <= Button3;
}

// X's own report that another client destroyed the view's window `xwin`
// (a view takes its windows off the connection before it destroys them).
bool IsDestroyedFromOutside(const XEvent& e, ::Window xwin)
{
    return e.type == DestroyNotify && !e.xdestroywindow.send_event && e.xdestroywindow.window == xwin;
}

// A key press for a view: its virtual key, then the characters it typed.
template <class OnKey, class OnChar>
void FeedKey(CConnection& c, XKeyEvent& e, OnKey onKey, OnChar onChar)
{
    KeyInput key;
    if (!c.TranslateKey(e, nullptr, key))
        return;
    if (key.vk)
        onKey(key.vk);
    for (const char16_t ch : key.text)
        if (ch > u' ')
            onChar(ch);
}

void Put(CConnection& c, ::Window xwin, CKDib& dib)
{
    c.PutPixels(xwin, dib.GetBits(), dib.GetWidth(), dib.GetHeight(), RECT{0, 0, dib.GetWidth(), dib.GetHeight()},
                POINT{0, 0});
}

// A menu: one unmanaged X window per open level; the first level holds
// the pointer and keyboard grabs, so every event of the session reaches
// it, with screen coordinates.
class CMenuView : public IView {
public:
    CMenuView(CConnection& c, const CTrackMenuRequest& request)
        : m_c(c), m_menu(request.entries, request.point, c.Backend().GetDisplaySize())
    {
        SyncWindows();
        if (m_windows.empty())
            return;
        const ::Window first = m_windows.front().xwin;
        if (XGrabPointer(m_c.Dpy(), first, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime) != GrabSuccess) {
            // Another client holds the pointer: no click, not even one
            // outside, would reach the menu, so it closes unchosen.
            m_menu.Cancel();
            return;
        }
        XGrabKeyboard(m_c.Dpy(), first, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        // Named a popup menu only once it holds the input, so that whoever
        // looks for it (a test, an accessibility tool) finds it ready.
        m_grabbed = true;
        SetType(first);
        XFlush(m_c.Dpy());
    }
    ~CMenuView()
    {
        XUngrabPointer(m_c.Dpy(), CurrentTime);
        XUngrabKeyboard(m_c.Dpy(), CurrentTime);
        for (const LevelWindow& w : m_windows)
            Close(w);
        XFlush(m_c.Dpy());
    }
    CMenuView(const CMenuView&) = delete;
    CMenuView& operator=(const CMenuView&) = delete;

    CDrawnMenu& Menu() { return m_menu; }

    void OnXEvent(XEvent& e) override
    {
        for (LevelWindow& w : m_windows)
            if (IsDestroyedFromOutside(e, w.xwin)) {
                // The menu cannot show all of itself any more: it closes
                // unchosen, as on a click outside.
                w.gone = true;
                m_menu.Cancel();
                return;
            }
        switch (e.type) {
        case Expose:
            for (LevelWindow& w : m_windows)
                if (w.xwin == e.xexpose.window && e.xexpose.count == 0)
                    Put(m_c, w.xwin, w.dib);
            return;
        case MotionNotify: m_menu.OnMouseMove(POINT{e.xmotion.x_root, e.xmotion.y_root}); break;
        case ButtonPress:
            if (IsPointerButton(e.xbutton.button))
                m_menu.OnButtonDown(POINT{e.xbutton.x_root, e.xbutton.y_root});
            break;
        case ButtonRelease:
            if (IsPointerButton(e.xbutton.button))
                m_menu.OnButtonUp(POINT{e.xbutton.x_root, e.xbutton.y_root});
            break;
        case KeyPress:
            FeedKey(
                m_c, e.xkey, [&](UINT vk) { m_menu.OnKey(vk); },
                [&](char16_t c) {
                    if (!m_menu.IsDone())
                        m_menu.OnChar(c);
                });
            break;
        default: return;
        }
        if (!m_menu.IsDone())
            SyncWindows();
    }

private:
    struct LevelWindow {
        std::uint64_t id = 0;
        ::Window xwin = 0;
        bool gone = false;  // destroyed by another client
        std::uint64_t drawn = 0;
        CKDib dib;
    };

    void SetType(::Window xwin)
    {
        const Atom type = m_c.A().typePopupMenu;
        XChangeProperty(m_c.Dpy(), xwin, m_c.A().netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    }

    void Close(const LevelWindow& w)
    {
        m_c.RemoveView(w.xwin);
        if (!w.gone)
            XDestroyWindow(m_c.Dpy(), w.xwin);
    }

    // A window for every open level, drawn as it is now.
    void SyncWindows()
    {
        const std::vector<CDrawnMenu::Level>& levels = m_menu.GetLevels();
        const auto open = [&](std::uint64_t id) {
            return std::any_of(levels.begin(), levels.end(), [id](const CDrawnMenu::Level& l) { return l.id == id; });
        };
        for (auto it = m_windows.begin(); it != m_windows.end();) {
            if (open(it->id)) {
                ++it;
                continue;
            }
            Close(*it);
            it = m_windows.erase(it);
        }
        for (const CDrawnMenu::Level& level : levels) {
            auto w = std::find_if(m_windows.begin(), m_windows.end(),
                                  [&](const LevelWindow& lw) { return lw.id == level.id; });
            if (w == m_windows.end()) {
                LevelWindow made;
                made.id = level.id;
                made.xwin = m_c.CreateViewWindow(level.rect, true);
                if (!made.xwin)
                    continue;
                if (m_grabbed)
                    SetType(made.xwin);
                m_c.AddView(made.xwin, this);
                XMapRaised(m_c.Dpy(), made.xwin);
                m_windows.push_back(std::move(made));
                w = m_windows.end() - 1;
            }
            if (w->drawn != level.version) {
                m_menu.Render(level, w->dib);
                Put(m_c, w->xwin, w->dib);
                w->drawn = level.version;
            }
        }
        XFlush(m_c.Dpy());
    }

    CConnection& m_c;
    CDrawnMenu m_menu;
    std::vector<LevelWindow> m_windows;
    bool m_grabbed = false;
};

// A message box: a dialog window managed by the window manager,
// transient for its owner.
class CBoxView : public IView {
public:
    CBoxView(CConnection& c, const CMessageBoxRequest& request) : m_c(c), m_box(request, c.Backend().GetDisplaySize())
    {
        const CSize size = m_box.GetSize();
        RECT over{0, 0, 0, 0};
        const HWND owner = request.owner ? GetAncestor(request.owner, GA_ROOT) : nullptr;
        if (!owner || !GetWindowRect(owner, &over) || over.right <= over.left) {
            const SIZE screen = c.Backend().GetDisplaySize();
            over = RECT{0, 0, screen.cx, screen.cy};
        }
        const int x = std::max<int>(0, (over.left + over.right - size.cx) / 2);
        const int y = std::max<int>(0, (over.top + over.bottom - size.cy) / 2);
        m_xwin = c.CreateViewWindow(RECT{x, y, x + size.cx, y + size.cy}, false);
        if (!m_xwin)
            return;
        Display* dpy = c.Dpy();
        const Atoms& a = c.A();
        const std::string title = CString(m_box.GetCaption()).ToUtf8();
        XChangeProperty(dpy, m_xwin, a.netWmName, a.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        XStoreName(dpy, m_xwin, title.c_str());
        XChangeProperty(dpy, m_xwin, a.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&a.typeDialog), 1);
        XChangeProperty(dpy, m_xwin, a.netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&a.stateModal), 1);
        if (const ::Window ownerX = owner ? c.Backend().GetXWindow(owner) : 0)
            XSetTransientForHint(dpy, m_xwin, ownerX);
        XSizeHints hints{};
        hints.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
        hints.x = x;
        hints.y = y;
        hints.min_width = hints.max_width = size.cx;
        hints.min_height = hints.max_height = size.cy;
        hints.win_gravity = StaticGravity;
        XSetWMNormalHints(dpy, m_xwin, &hints);
        c.AddView(m_xwin, this);
        Draw();
        XMapRaised(dpy, m_xwin);
        XFlush(dpy);
    }
    ~CBoxView()
    {
        if (!m_xwin)
            return;
        m_c.RemoveView(m_xwin);
        if (m_gone)
            return;
        XDestroyWindow(m_c.Dpy(), m_xwin);
        XFlush(m_c.Dpy());
    }
    CBoxView(const CBoxView&) = delete;
    CBoxView& operator=(const CBoxView&) = delete;

    bool IsShown() const { return m_xwin != 0; }
    // Another client destroyed the box's window: it can be answered no more.
    bool IsGone() const { return m_gone; }
    const CDrawnMessageBox& Box() const { return m_box; }

    void OnXEvent(XEvent& e) override
    {
        if (IsDestroyedFromOutside(e, m_xwin)) {
            m_gone = true;
            m_box.OnClose();  // answered as closed, where closing answers
            return;
        }
        switch (e.type) {
        case Expose:
            if (e.xexpose.count == 0)
                Put(m_c, m_xwin, m_dib);
            return;
        case MapNotify: XSetInputFocus(m_c.Dpy(), m_xwin, RevertToParent, CurrentTime); return;
        case MotionNotify: m_box.OnMouseMove(POINT{e.xmotion.x, e.xmotion.y}); break;
        case ButtonPress:
            if (e.xbutton.button == Button1)
                m_box.OnButtonDown(POINT{e.xbutton.x, e.xbutton.y});
            break;
        case ButtonRelease:
            if (e.xbutton.button == Button1)
                m_box.OnButtonUp(POINT{e.xbutton.x, e.xbutton.y});
            break;
        case KeyPress:
            FeedKey(
                m_c, e.xkey, [&](UINT vk) { m_box.OnKey(vk, (e.xkey.state & ShiftMask) != 0); },
                [&](char16_t c) {
                    if (!m_box.IsDone())
                        m_box.OnChar(c);
                });
            break;
        case ClientMessage:
            if (e.xclient.message_type == m_c.A().wmProtocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == m_c.A().wmDeleteWindow)
                m_box.OnClose();
            break;
        default: return;
        }
        if (!m_box.IsDone() && m_box.GetVersion() != m_drawn)
            Draw();
    }

private:
    void Draw()
    {
        m_box.Render(m_dib);
        m_drawn = m_box.GetVersion();
        Put(m_c, m_xwin, m_dib);
        XFlush(m_c.Dpy());
    }

    CConnection& m_c;
    CDrawnMessageBox m_box;
    ::Window m_xwin = 0;
    bool m_gone = false;
    CKDib m_dib;
    std::uint64_t m_drawn = 0;
};

}  // namespace

UINT_PTR RunMenu(CConnection& c, const CTrackMenuRequest& request)
{
    c.Hold();  // also for an empty menu: the release closes a connection opened for it
    if (request.entries.empty()) {
        c.Release();
        return 0;
    }
    // The menu takes the mouse from whoever had it.
    if (GetCapture())
        ReleaseCapture();
    UINT_PTR chosen = 0;
    {
        CMenuView view(c, request);
        const HWND owner = request.owner;
        CThreadLoop::RunModal(
            [&] { return view.Menu().IsDone() || IsMenuEndRequested() || (owner && !IsWindow(owner)); });
        chosen = view.Menu().IsDone() ? view.Menu().GetChosen() : 0;
    }
    c.Release();
    return chosen;
}

int RunMessageBox(CConnection& c, const CMessageBoxRequest& request)
{
    const HWND owner = request.owner ? GetAncestor(request.owner, GA_ROOT) : nullptr;
    const bool disable = owner && IsWindowEnabled(owner);
    const HWND focus = GetFocus();  // disabling the owner takes it away
    if (disable)
        EnableWindow(owner, FALSE);
    c.Hold();
    int result = (request.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    {
        CBoxView view(c, request);
        if (view.IsShown()) {
            CThreadLoop::RunModal([&] { return view.Box().IsDone() || view.IsGone() || (owner && !IsWindow(owner)); });
            if (view.Box().IsDone())
                result = view.Box().GetResult();
        }
    }
    if (disable && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        // The owner takes the keyboard back from the closed box, and the
        // focus goes back where it was.
        if (GetActiveWindow() == owner)
            c.Backend().OnWindowChanged(owner, CDisplayBackend::ChangeActivation);
        if (focus && IsWindow(focus))
            SetFocus(focus);
    }
    c.Release();
    return result;
}

}  // namespace x11
