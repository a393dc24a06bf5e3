// The tooltip on X: the drawn tooltip (DrawnToolTip.h) in an unmanaged X
// window of the tooltip type that selects no input, so that the pointer
// and the keys go on reaching the windows below and the focus stays.
#include "platform/display/DrawnToolTip.h"
#include "platform/display/X11Connection.h"

namespace x11 {

class CToolTipView final : public IView {
public:
    CToolTipView(CConnection& c, const CToolTipRequest& request)
        : m_c(c), m_owner(request.owner), m_tip(request, c.Backend().GetWorkArea())
    {
        m_tip.Render(m_dib);
        if (!m_dib.IsCreated())
            return;
        const CRect& r = m_tip.GetRect();
        m_xwin = c.CreateViewWindow(RECT{r.left, r.top, r.right, r.bottom}, true);
        if (!m_xwin)
            return;
        Display* dpy = c.Dpy();
        XSelectInput(dpy, m_xwin, ExposureMask | StructureNotifyMask);
        XChangeProperty(dpy, m_xwin, c.A().netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&c.A().typeToolTip), 1);
        c.AddView(m_xwin, this);
        XMapRaised(dpy, m_xwin);
        Put();
        XFlush(dpy);
    }
    ~CToolTipView()
    {
        if (!m_xwin)
            return;
        m_c.RemoveView(m_xwin);
        if (!m_gone)
            XDestroyWindow(m_c.Dpy(), m_xwin);
        XFlush(m_c.Dpy());
    }
    CToolTipView(const CToolTipView&) = delete;
    CToolTipView& operator=(const CToolTipView&) = delete;

    HWND GetOwner() const { return m_owner; }

    void OnXEvent(XEvent& e) override
    {
        if (e.type == DestroyNotify && !e.xdestroywindow.send_event && e.xdestroywindow.window == m_xwin)
            m_gone = true;  // another client destroyed it: no request may name it
        else if (e.type == Expose && e.xexpose.count == 0)
            Put();
    }

private:
    void Put()
    {
        m_c.PutPixels(m_xwin, m_dib.GetBits(), m_dib.GetWidth(), m_dib.GetHeight(),
                      RECT{0, 0, m_dib.GetWidth(), m_dib.GetHeight()}, POINT{0, 0});
    }

    CConnection& m_c;
    HWND m_owner;
    CDrawnToolTip m_tip;
    CKDib m_dib;
    ::Window m_xwin = 0;
    bool m_gone = false;
};

void CConnection::ShowToolTip(const CToolTipRequest& request)
{
    m_toolTip.reset();  // the one before goes first: one tooltip at a time
    if (request.owner)
        m_toolTip = std::make_shared<CToolTipView>(*this, request);
}

void CConnection::HideToolTip(HWND owner)
{
    if (m_toolTip && m_toolTip->GetOwner() == owner)
        m_toolTip.reset();
}

}  // namespace x11
