// Window items under Xvfb: the self window is an X child window of the
// items window's, at the item's place, mapped and unmapped with the item
// and moved with it; an adopted top-level window shows the item's colour
// depth as its window opacity.
#include <gtest/gtest.h>

#include "control/ZuItemWindow.h"
#include "tests/platform/display/X11TestSupport.h"
#include "tests/stage/StageTestSupport.h"
#include "tests/support/HostWindow.h"

using namespace stagetest;
using namespace x11test;

namespace {

// Loads a skin with one window item on a real host window and reads the outcome back from the X
// server. The first test follows the window the item creates for itself through a move, a hide and
// a show; the second hands the item a top-level window and checks its opacity property and its
// place on the screen. Both call UseX11 before any window exists, and let the loop run idle before
// they look the item up. Changes reach the server with a delay, so states are polled with Pump.
const char* const kSkin = R"(
    <BaseItem name="Main" classname="CZuItemPlain">
      <Item classname="CZuItemWindow" name="w">
        <Rect>20,30,120,90</Rect>
        <CreateWindow>1</CreateWindow>
      </Item>
    </BaseItem>)";

// Asks the server over the fixture's own connection, so a state that only the library believes in
// does not pass.
class WindowItemX11 : public X11Fixture {
protected:
    // The X window's parent and its place in it; false when it cannot be read.
    bool Place(::Window w, ::Window& parent, CRect& place)
    {
        // False keeps the events already queued on this connection; True would discard them.
        XSync(m_x, False);
        ::Window root = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_x, w, &root, &parent, &children, &count))
            return false;
        // Xlib allocates the child list and leaves it to the caller to free; it is null for a
        // window without children.
        if (children)
            XFree(children);
        XWindowAttributes a{};
        if (!XGetWindowAttributes(m_x, w, &a))
            return false;
        // Xlib gives x and y relative to the parent, so the result compares directly with the
        // item's rectangle: 20,30 with a size of 100 by 60 gives 20,30,120,90.
        place = CRect(a.x, a.y, a.x + a.width, a.y + a.height);
        return true;
    }
    bool WaitMapState(HWND h, int state)
    {
        return Pump([&] {
            // The state is read anew in each round, and a failed read gives false just like a
            // wrong state.
            XSync(m_x, False);
            XWindowAttributes a{};
            return XGetWindowAttributes(m_x, XOf(h), &a) && a.map_state == state;
        });
    }
};

TEST_F(WindowItemX11, TheSelfWindowIsAnXChildAtTheItemsPlaceShownWithTheItem)
{
    UseX11();
    CTestStage stage;
    zutest::CHostWindow host{CRect(40, 30, 340, 260)};
    ASSERT_TRUE(stage.Create(host, WriteFile(TestFolder() + "skin.xml", Skin(kSkin)), CString(), false));
    CThreadLoop::RunUntilIdle();
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    auto* item = dynamic_cast<CZuItemWindow*>(stage.SearchItem(u"w", CString(), CZuStage::ITEMSWNDKIND_MAIN));
    ASSERT_NE(item, nullptr);
    const HWND self = item->GetWindow();
    ASSERT_TRUE(WaitViewable(self));
    ::Window parent = 0;
    CRect place;
    ASSERT_TRUE(Place(XOf(self), parent, place));
    EXPECT_EQ(parent, XOf(wnd->GetSafeHwnd()));
    EXPECT_EQ(place, CRect(20, 30, 120, 90));
    item->SetRect(50, 60, 150, 120);
    // The size stays 100 by 60 and only the place changes; both outputs are rewritten in each
    // round.
    ASSERT_TRUE(Pump([&] { return Place(XOf(self), parent, place) && place == CRect(50, 60, 150, 120); }));
    item->SetVisible(false);
    EXPECT_TRUE(WaitMapState(self, IsUnmapped));
    item->SetVisible(true);
    EXPECT_TRUE(WaitMapState(self, IsViewable));
    stage.Destroy();
}

TEST_F(WindowItemX11, AnAdoptedTopLevelWindowTakesTheDepthAsItsOpacity)
{
    UseX11();
    CTestStage stage;
    zutest::CHostWindow host{CRect(40, 30, 340, 260)};
    ASSERT_TRUE(stage.Create(host, WriteFile(TestFolder() + "skin.xml", Skin(kSkin)), CString(), false));
    CThreadLoop::RunUntilIdle();
    auto* item = dynamic_cast<CZuItemWindow*>(stage.SearchItem(u"w", CString(), CZuStage::ITEMSWNDKIND_MAIN));
    ASSERT_NE(item, nullptr);
    zutest::CHostWindow top{CRect(400, 300, 440, 330), WS_POPUP};
    item->SetWindow(top.Handle());
    item->SetColorDepth(64);
    ASSERT_TRUE(WaitViewable(top.Handle()));
    ASSERT_TRUE(Pump([&] { return !Property(m_x, XOf(top.Handle()), "_NET_WM_WINDOW_OPACITY").empty(); }));
    const std::vector<long> opacity = Property(m_x, XOf(top.Handle()), "_NET_WM_WINDOW_OPACITY");
    // Depth 64 is half of the full 128: 64 * 255 / 128 gives 127 without the fraction, and 127 *
    // 0xFFFFFFFF / 255 is 0x7F7F7F7F. Xlib delivers 32-bit properties in longs, so the mask
    // removes what sign extension may add on 64-bit systems.
    EXPECT_EQ(static_cast<unsigned long>(opacity[0]) & 0xFFFFFFFFul, 127ul * 0xFFFFFFFFul / 255ul);
    // A top-level window is placed in screen coordinates, so the item's rectangle must be
    // converted from the items window's client area first.
    CRect screen(20, 30, 120, 90);
    stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->ClientToScreen(&screen);
    CRect placed;
    GetWindowRect(top.Handle(), &placed);
    EXPECT_EQ(placed, screen);
    item->SetWindow(nullptr);
    stage.Destroy();
}

}  // namespace
