// The tooltip on X11 under Xvfb: the drawn tooltip in an unmanaged window
// of the tooltip type, where the drawn layout says and pixel for pixel as
// it renders, taking no input; one at a time, gone when hidden or with its
// owner.
#include <gtest/gtest.h>

#include "platform/display/DrawnToolTip.h"
#include "platform/display/X11Display.h"
#include "platform/winapi/Window.h"
#include "tests/platform/display/X11TestSupport.h"
#include "tests/platform/winapi/TestWindow.h"

namespace {

using namespace x11test;

constexpr const char* kType = "_NET_WM_WINDOW_TYPE_TOOLTIP";

class X11ToolTip : public X11Fixture {
protected:
    ::Window WaitToolTip()
    {
        ::Window found = 0;
        // The lambda stores each look in found, so the window that ended the wait is the one
        // returned, and a wait that runs out of time returns 0.
        Pump([&] { return (found = FindWindowOfType(m_x, kType)) != 0; });
        return found;
    }
    bool WaitNoToolTip()
    {
        return Pump([&] { return FindWindowOfType(m_x, kType) == 0; });
    }
};

CToolTipRequest Request(HWND owner, POINT point, const char16_t* text, bool balloon = false)
{
    CToolTipRequest r;
    r.owner = owner;
    r.point = point;
    r.text = text;
    r.balloon = balloon;
    return r;
}

// Copies the pixels row after row with no gap, so pixel (x, y) lands at index y * width + x. The
// cast makes the product a size_t, as the pointer offset needs.
CWindowImage ImageOf(CKDib& dib)
{
    CWindowImage image;
    image.width = dib.GetWidth();
    image.height = dib.GetHeight();
    image.pixels.assign(dib.GetBits(), dib.GetBits() + static_cast<std::size_t>(image.width) * image.height);
    return image;
}

TEST_F(X11ToolTip, ItShowsAsDrawnTakesNoInputAndGoesWhenHiddenOrWithItsOwner)
{
    UseX11();
    auto owner = std::make_unique<CTestWindow>(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200});
    ASSERT_TRUE(WaitViewable(*owner));
    CX11Display& display = *CX11Display::Get();

    const CToolTipRequest request = Request(*owner, POINT{40, 30}, u"Save the file");
    display.ShowToolTip(request);
    const ::Window tip = WaitToolTip();
    ASSERT_NE(tip, 0u);
    // Built from the same request and work area as the shown tooltip, so its rectangle and
    // rendering are what the X window is held to.
    CDrawnToolTip drawn(request, display.GetWorkArea());
    XSync(m_x, False);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(m_x, tip, &a));
    EXPECT_TRUE(a.override_redirect);
    // all_event_masks joins the selections of all clients, so it also shows what the display's own
    // connection asked for, which your_event_mask would not.
    EXPECT_EQ(a.all_event_masks & (ButtonPressMask | PointerMotionMask | KeyPressMask | EnterWindowMask), 0)
        << "the pointer and the keys go on to the windows below";
    ::Window child = 0;
    int x = 0, y = 0;
    // The position in the attributes is relative to the parent window, so the window's origin is
    // translated to root coordinates before the comparison.
    XTranslateCoordinates(m_x, tip, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
    EXPECT_EQ(CRect(x, y, x + a.width, y + a.height), drawn.GetRect());
    CKDib dib;
    drawn.Render(dib);
    const CWindowImage expected = ImageOf(dib);
    int differing = -1;
    // The window can be mapped before its picture is painted, so the comparison repeats while the
    // loop runs. An unreadable window counts as -1, which never passes for a match.
    EXPECT_TRUE(Pump([&] { return (differing = CountDifferingPixels(m_x, tip, expected)) == 0; }))
        << differing << " pixels differ";

    display.HideToolTip(nullptr);
    display.ShowToolTip(Request(*owner, POINT{60, 50}, u"Balloon", true));
    // Being non-zero is not enough here: the first tooltip's window might still be mapped, so the
    // wait also asks for another window id.
    EXPECT_TRUE(Pump([&] {
        const ::Window now = FindWindowOfType(m_x, kType);
        return now != 0 && now != tip;
    })) << "a new tooltip takes the place of the one before";
    display.HideToolTip(*owner);
    EXPECT_TRUE(WaitNoToolTip());

    display.ShowToolTip(request);
    ASSERT_NE(WaitToolTip(), 0u);
    // No HideToolTip call comes before this, so destroying the owner is the only thing that can
    // take the tooltip down. The owner handle in request is stale from here on.
    owner.reset();
    EXPECT_TRUE(WaitNoToolTip()) << "it goes with its owner";
}

}  // namespace
