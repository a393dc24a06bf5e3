// Sizing and moving the owner window from items.
#include <gtest/gtest.h>

#include "platform/display/Inject.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/WindowPos.h"
#include "platform/wigo/IIResize.h"
#include "platform/wigo/IIWindowResize.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

// A top-level window at (0, 0, 200, 100) that cannot be smaller than
// 120 x 60, with an items window over it.
class CResizeHost {
public:
    CResizeHost()
    {
        // The items window covers the whole host, so at the start item, window and screen
        // coordinates all agree.
        wnd.Create(host, CRect(0, 0, 200, 100));
        base.SetRect(0, 0, 200, 100);
        base.Create(&wnd);
    }
    // Takes the items window down before the members go. The host window is declared first and so
    // is destroyed last.
    ~CResizeHost() { wnd.DestroyWindow(); }
    CRect HostRect() const { return m_window.WindowRect(); }
    // The point is relative to the items window, which moves with its host, so the same x can mean
    // another place on the screen after a drag. `keys` holds the buttons that are down; a move
    // that continues a drag needs MK_LBUTTON.
    void Mouse(UINT message, int x, int y, WPARAM keys = 0) { InjectMouse(wnd.m_hWnd, message, x, y, keys); }

private:
    zutest::CHostWindow m_window{CRect(0, 0, 200, 100), zutest::CHostWindow::kStyle, nullptr, 0, 0, &MinSize};

public:
    // Initialised from `m_window`, which therefore has to be declared above it.
    const HWND host = m_window;
    CItemsWnd wnd;
    CItem base;

private:
    static std::optional<LRESULT> MinSize(HWND, UINT message, WPARAM, LPARAM lParam)
    {
        // An empty result leaves the message to the host window's usual handling.
        if (message != WM_GETMINMAXINFO)
            return std::nullopt;
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{120, 60};
        return 0;
    }
};

TEST(WindowResize, AGripDragsTheSidesOfItsMode)
{
    CResizeHost h;
    CItem corner, left;
    corner.SetRect(190, 90, 200, 100);
    corner.Create(&h.base);
    left.SetRect(0, 40, 5, 60);
    left.Create(&h.base);
    CIIWindowResize::CreateModule(&corner)->SetMode(CIIWindowResize::MODE_RIGHT | CIIWindowResize::MODE_BOTTOM);
    CIIWindowResize::CreateModule(&left)->SetMode(CIIWindowResize::MODE_LEFT);

    h.Mouse(WM_LBUTTONDOWN, 195, 95);
    EXPECT_TRUE(CIIWindowResize::GetModule(&corner)->IsResizing());
    h.Mouse(WM_MOUSEMOVE, 215, 110, MK_LBUTTON);
    // The mouse went 20 right and 15 down from the press, and the right and bottom sides follow by
    // as much: 200 + 20 and 100 + 15.
    EXPECT_EQ(h.HostRect(), CRect(0, 0, 220, 115));
    // Measured from the press this is -95 and -45, which would give 105 by 55. Both are under the
    // minimum, so the size stops at 120 by 60.
    h.Mouse(WM_MOUSEMOVE, 100, 50, MK_LBUTTON);
    EXPECT_EQ(h.HostRect(), CRect(0, 0, 120, 60)) << "held at the tracking size";
    h.Mouse(WM_LBUTTONUP, 100, 50);
    EXPECT_FALSE(CIIWindowResize::GetModule(&corner)->IsResizing());

    h.Mouse(WM_LBUTTONDOWN, 2, 50);
    h.Mouse(WM_MOUSEMOVE, -8, 50, MK_LBUTTON);
    // From x = 2 to -8 is ten to the left. Only the left side moves, so the window grows to 130.
    EXPECT_EQ(h.HostRect(), CRect(-10, 0, 120, 60));
    h.Mouse(WM_MOUSEMOVE, 50, 50, MK_LBUTTON);  // the window has moved: 40 on the screen
    // The left side would go to 40 - 2 = 38, leaving a width of 82. It stops at 0 instead, which
    // is 120 short of the fixed right side.
    EXPECT_EQ(h.HostRect(), CRect(0, 0, 120, 60)) << "too small: the right side stays";
    // A move without MK_LBUTTON ends the drag even though no button-up arrived. The next move has
    // the button down again but no press on the grip, so it must not resume.
    h.Mouse(WM_MOUSEMOVE, 0, 50);  // the button went up elsewhere
    h.Mouse(WM_MOUSEMOVE, -20, 50, MK_LBUTTON);
    EXPECT_EQ(h.HostRect(), CRect(0, 0, 120, 60));
}

TEST(Resize, FrameBandsSizeAndTheTitleMovesTheWindow)
{
    CResizeHost h;
    CItem button;
    // Lies inside the title band set below, to show that a child there takes precedence over
    // moving the window.
    button.SetRect(150, 5, 170, 20);
    button.Create(&h.base);
    CIIResize* frame = CIIResize::CreateModule(&h.base);
    frame->SetSideResizeArea(4, 4, 4, 4);
    frame->SetTitleBarCY(20);
    // The margin pushes the bands inward: the left one covers x from 2 up to 6, so x = 1 hits
    // nothing and x = 2 hits the left side.
    frame->SetMargin(CRect(2, 2, 2, 2));

    using D = CItemsWindowDrag;
    struct Case {
        CPoint at;
        UINT sides;
    };
    // (197, 97) is in two bands at once, as the right one runs from 194 to 198 and the bottom one
    // from 94 to 98, so both sides are reported. SIDE_ALL stands for moving the whole window.
    for (const Case& c : {Case{{1, 50}, 0}, Case{{2, 50}, D::SIDE_LEFT}, Case{{100, 3}, D::SIDE_TOP},
                          Case{{197, 97}, D::SIDE_RIGHT | D::SIDE_BOTTOM}, Case{{3, 3}, D::SIDE_LEFT | D::SIDE_TOP},
                          Case{{100, 10}, D::SIDE_ALL}, Case{{160, 10}, 0}, Case{{100, 50}, 0}})
        EXPECT_EQ(frame->HitTest(c.at, h.wnd.GetItemFromPoint(c.at)), c.sides) << c.at.x << "," << c.at.y;

    h.Mouse(WM_LBUTTONDOWN, 100, 10);
    EXPECT_TRUE(frame->IsDragging());
    h.Mouse(WM_MOUSEMOVE, 130, 30, MK_LBUTTON);
    EXPECT_EQ(h.HostRect(), CRect(30, 20, 230, 120));
    h.Mouse(WM_MOUSEMOVE, 100, 10, MK_LBUTTON);  // where the mouse now is on the moved window
    // The window has moved by (30, 20), so (100, 10) on it is still (130, 30) on the screen. A
    // drag that used window coordinates would jump back here.
    EXPECT_EQ(h.HostRect(), CRect(30, 20, 230, 120));
    h.Mouse(WM_LBUTTONUP, 100, 10);
    EXPECT_FALSE(frame->IsDragging());
    EXPECT_EQ(h.wnd.GetCapturedItem(), nullptr);

    h.Mouse(WM_LBUTTONDOWN, 197, 97);
    h.Mouse(WM_MOUSEMOVE, 207, 117, MK_LBUTTON);
    h.Mouse(WM_LBUTTONUP, 207, 117);
    // The right and bottom sides follow the mouse by 10 and 20, to 240 and 140, while the top left
    // corner stays.
    EXPECT_EQ(h.HostRect(), CRect(30, 20, 240, 140));

    h.Mouse(WM_LBUTTONDOWN, 160, 10);
    EXPECT_FALSE(frame->IsDragging()) << "a child in the title band keeps its press";
    EXPECT_EQ(h.wnd.GetCapturedItem(), &button);
    h.Mouse(WM_LBUTTONUP, 160, 10);
}

}  // namespace
