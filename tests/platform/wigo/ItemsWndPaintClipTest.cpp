// Painting part of an items window: the pixels a paint reaches are those of
// the full paint, black outside the scaled base space included, and the
// pixels it does not reach stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/WindowPos.h"
#include "tests/platform/wigo/WigoTestSupport.h"

using namespace wigotest;

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u, kMarker = 0xFF123456u;

class CFillItem : public CItem {
public:
    explicit CFillItem(COLORREF colour) : m_colour(colour) { SetDefaultDrawEnable(false); }
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        CKDibTools::DrawBoxFill(dib, rect, m_colour, GetColorDepth_f(), clip);
    }
    COLORREF m_colour;
};

// A base space of 100 x 50 scaled into the window: red with a green item
// at (20, 10, 60, 40).
struct ScaledWindow {
    explicit ScaledWindow(CSize client) : hosted(client.cx, client.cy)
    {
        hosted.wnd.SetFixedSize(CSize(100, 50));
        hosted.wnd.SetScalable(true);
        hosted.wnd.SetScalableAboveFixedSize(true);
        base.Create(&hosted.wnd);
        item.SetRect(20, 10, 60, 40);
        item.Create(&base);
        SetWindowPos(Hwnd(), nullptr, 0, 0, client.cx, client.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    HWND Hwnd() { return hosted.wnd.GetSafeHwnd(); }
    CRect Shown() { return hosted.wnd.CalcScaleRect(CRect(CPoint(0, 0), hosted.wnd.GetBaseSize()), 0); }
    CWindowImage Image() { return CHostedItemsWnd::Capture(Hwnd()); }
    // Covers the window's pixels with the marker colour, painting nothing.
    void Mark()
    {
        const HDC dc = GetDC(Hwnd());
        DeviceContextSurface s;
        ASSERT_TRUE(GetDeviceContextSurface(dc, &s));
        for (int y = 0; y < s.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(s.bits + static_cast<std::ptrdiff_t>(y) * s.stride);
            std::fill(row, row + s.width, kMarker);
        }
        ReleaseDC(Hwnd(), dc);
    }

    CHostedItemsWnd hosted;
    CFillItem base{RGB(255, 0, 0)};
    CFillItem item{RGB(0, 255, 0)};
};

TEST(ItemsWndPaintClip, APartialPaintMatchesTheFullOneWhereItReaches)
{
    struct Case {
        CSize client;
        std::vector<CRect> invalid;  // several, overlapping, partly outside
    };
    const Case cases[] = {
        // Bands left and right of the scaled base.
        {{300, 100}, {CRect(40, 10, 60, 30), CRect(55, 20, 90, 45), CRect(240, 80, 320, 130)}},
        {{300, 100}, {CRect(0, 0, 30, 100)}},   // inside a band
        {{300, 100}, {CRect(60, 5, 240, 95)}},  // inside the base
        {{300, 100}, {CRect(-10, -10, 400, 200)}},
        // Bands above and below.
        {{200, 200}, {CRect(10, 40, 30, 60), CRect(150, 140, 210, 170), CRect(90, -5, 110, 300)}},
        // Scaled by a fraction: the edges of the base fall between pixels.
        {{257, 113}, {CRect(0, 0, 20, 20), CRect(10, 100, 40, 113), CRect(200, 50, 257, 60)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.client.cx) + "x" + std::to_string(c.client.cy) + ", first " +
                     std::to_string(c.invalid[0].left) + "," + std::to_string(c.invalid[0].top));
        ScaledWindow w(c.client);
        const CWindowImage full = w.Image();
        const CRect shown = w.Shown();
        ASSERT_EQ(full.width, c.client.cx);
        ASSERT_EQ(full.height, c.client.cy);
        ASSERT_NE(CRect(0, 0, c.client.cx, c.client.cy), shown) << "the case has no band";
        for (int y = 0; y < full.height; ++y)
            for (int x = 0; x < full.width; ++x)
                ASSERT_EQ(full.At(x, y) == kBlack, !shown.PtInRect(CPoint(x, y))) << x << "," << y;

        w.Mark();
        CRect reached;
        for (const CRect& r : c.invalid) {
            InvalidateRect(w.Hwnd(), &r, FALSE);
            reached |= r;
        }
        const CWindowImage part = w.Image();
        int painted = 0;
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) {
                const CPoint p(x, y);
                bool inside = false;
                for (const CRect& r : c.invalid)
                    inside = inside || r.PtInRect(p);
                if (inside) {
                    ASSERT_EQ(part.At(x, y), full.At(x, y)) << x << "," << y;
                    ++painted;
                } else if (!reached.PtInRect(p)) {
                    ASSERT_EQ(part.At(x, y), kMarker) << x << "," << y << " is beyond every clip rectangle";
                } else {
                    ASSERT_TRUE(part.At(x, y) == kMarker || part.At(x, y) == full.At(x, y)) << x << "," << y;
                }
            }
        EXPECT_GT(painted, 0);
    }
}

}  // namespace
