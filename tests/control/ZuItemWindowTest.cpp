// The window item: the self window made from the skin, at the item's
// place, painting black or the picture and handing clicks to the item
// (a right click once); adopted windows shown while any adopter is drawn,
// dropped when destroyed; layered alpha for top-level windows only.
#include <gtest/gtest.h>

#include <memory>

#include "control/ZuItemWindow.h"
#include "platform/display/Headless.h"
#include "platform/winapi/WindowPos.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuGlobals.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/Bgra.h"
#include "tests/support/LoopThread.h"

using zutest::Bgra;

namespace {

// Counts the clicks the self window hands over.
class CProbe : public CZuItemWindow {
public:
    // The count tells one delivery from two at the same point, which lastMenu alone cannot show.
    int contextMenus = 0;
    CPoint lastDown{-1, -1};
    CPoint lastMenu{-1, -1};
    // Records first and then calls the base, so the item still behaves as a plain window item.
    void OnContextMenu(CPoint point) override
    {
        ++contextMenus;
        lastMenu = point;
        CZuItemWindow::OnContextMenu(point);
    }
    // The point is in the item's coordinates, which match the self window's client coordinates.
    void OnLButtonDown(UINT flags, CPoint point) override
    {
        lastDown = point;
        CZuItemWindow::OnLButtonDown(flags, point);
    }
};

// "Main" with a plain child "panel" at (20, 10, 120, 70); window items go
// in the panel at (5, 5, 45, 35).
struct WindowItem : zutest::StageTest {
    void SetUp() override
    {
        ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Item name="panel"><Rect>20,10,120,70</Rect></Item>)"
                               R"(<Item name="w" classname="CZuItemWindow"><Rect>150,10,190,40</Rect>)"
                               R"(<CreateWindow>1</CreateWindow><Hint>tip</Hint></Item></BaseItem>)"));
        panel = scene.Find("panel");
    }
    // Makes the probe in code, because the skin's class name would give a plain CZuItemWindow.
    // With the panel at (20, 10), its place in the main window is (25, 15, 65, 45), the rectangle
    // the tests expect.
    CProbe* NewProbe()
    {
        auto* probe = new CProbe;
        EXPECT_TRUE(probe->Create(panel));
        probe->SetRect(5, 5, 45, 35);
        CThreadLoop::RunUntilIdle();
        return probe;
    }
    // Turns the window's screen rectangle into main window coordinates, so the expected numbers do
    // not depend on where the host stands.
    CRect ClientRectOf(HWND hwnd)
    {
        CRect r;
        GetWindowRect(hwnd, &r);
        scene.MainWnd()->ScreenToClient(&r);
        return r;
    }
    CItem* panel = nullptr;
};

TEST_F(WindowItem, TheSkinsCreateWindowMakesAChildWindowAtTheItemsPlace)
{
    auto* item = scene.Find<CZuItemWindow>("w");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetHint(), u"tip");
    ASSERT_TRUE(item->IsSelfWindow());
    const HWND hwnd = item->GetWindow();
    ASSERT_TRUE(IsWindow(hwnd));
    // The native parent is the stage's main window.
    EXPECT_EQ(::GetParent(hwnd), scene.MainWnd()->GetSafeHwnd());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(ClientRectOf(hwnd), CRect(150, 10, 190, 40));
    // The map leads from the window handle back to the item, and must lose the entry when the item
    // goes.
    EXPECT_EQ(ZuGlobals::ItemWindowMaps().LookupSelfWindow(hwnd), item);
}

TEST(WindowItemSkin, ACreateWindowOfZeroOrNoNumberCreatesNothing)
{
    // Zero, a word and an empty text each leave the item without a window. Every case has a stage
    // of its own, so no window is carried over.
    for (const char* text : {"0", "x", ""}) {
        SCOPED_TRACE(text);
        CZuStage stage;
        zutest::CStageScene scene{stage};
        ASSERT_TRUE(scene.Load(std::string(R"(<BaseItem name="Main"><Item name="w" classname="CZuItemWindow">)") +
                               "<CreateWindow>" + text + "</CreateWindow></Item></BaseItem>"));
        EXPECT_EQ(scene.Find<CZuItemWindow>("w")->GetWindow(), nullptr);
    }
}

TEST_F(WindowItem, TheSelfWindowFollowsTheItemAndItsDrawability)
{
    CProbe* probe = NewProbe();
    ASSERT_TRUE(probe->CreateSelfWindow(nullptr));
    const HWND hwnd = probe->GetWindow();
    EXPECT_EQ(ClientRectOf(hwnd), CRect(25, 15, 65, 45));
    // Only the parent moves, by (10, 10); the probe keeps its own rectangle, and its window goes
    // from (25, 15) to (35, 25) once the loop has run.
    panel->SetRect(30, 20, 130, 80);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(ClientRectOf(hwnd), CRect(35, 25, 75, 55)) << "a move of the parent";
    // The item's own move takes effect at once, as no loop runs before the check: the panel's
    // corner (30, 20) plus a size of 10 x 10.
    probe->SetRect(0, 0, 10, 10);
    EXPECT_EQ(ClientRectOf(hwnd), CRect(30, 20, 40, 30));
    // The probe itself stays visible; its window hides because the parent is no longer drawn.
    panel->SetVisible(false);
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    panel->SetVisible(true);
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    // Deleting the item destroys its window and clears the map entry. The local hwnd is kept so
    // that both can be asked about afterwards.
    delete probe;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(ZuGlobals::ItemWindowMaps().LookupSelfWindow(hwnd), nullptr);
}

TEST_F(WindowItem, TheSelfWindowPaintsBlackAndHandsClicksToTheItemOnce)
{
    CProbe* probe = NewProbe();
    probe->CreateSelfWindow(nullptr);
    const HWND hwnd = probe->GetWindow();
    scene.MainWnd()->DrawUpdate();
    CThreadLoop::RunUntilIdle();
    CWindowImage image;
    ASSERT_TRUE(CHeadlessDisplay::Get()->GetWindowImage(scene.MainWnd()->GetSafeHwnd(), image));
    // The main window's pixel (30, 20) lies 5 pixels inside the self window on both axes.
    EXPECT_EQ(image.At(30, 20), Bgra(0, 0, 0));
    InjectMouse(hwnd, WM_LBUTTONDOWN, 3, 4);
    InjectMouse(hwnd, WM_LBUTTONUP, 3, 4);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(probe->lastDown, CPoint(3, 4));
    scene.Advance(1000);
    // The request a right click or the keyboard makes: the item hears it
    // once, at the screen point as written (signed words, the keyboard's
    // (-1, -1) kept), and it goes no further.
    CPoint screen(6, 7);
    ClientToScreen(hwnd, &screen);
    // The last pair holds the limits of a signed 16-bit word. Read as unsigned, -5 would come out
    // as 65531.
    const CPoint cases[] = {screen, CPoint(-5, -7), CPoint(-1, -1), CPoint(32767, -32768)};
    int heard = 0;
    for (const CPoint& point : cases) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        CThreadLoop::RunUntilIdle();
        // heard grows by one a round, so a second delivery of the same request would break the
        // comparison.
        EXPECT_EQ(probe->contextMenus, ++heard);
        EXPECT_EQ(probe->lastMenu, point);
    }
}

TEST_F(WindowItem, AnAdoptedWindowStaysShownWhileAnyAdopterIsDrawn)
{
    // The popup is made without WS_VISIBLE, so it is the adoption that shows it.
    zutest::CHostWindow top(CRect(400, 300, 440, 330), WS_POPUP);
    CProbe* first = NewProbe();
    CProbe* second = NewProbe();
    first->SetWindow(top.Handle());
    second->SetWindow(top.Handle());
    EXPECT_TRUE(IsWindowVisible(top.Handle()));
    // Adopters are listed in the order in which they adopted the window.
    EXPECT_EQ(ZuGlobals::ItemWindowMaps().GetAdopters(top.Handle()), (std::vector<CZuItemWindow*>{first, second}));
    first->SetVisible(false);
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(top.Handle()));
    second->SetVisible(false);
    CThreadLoop::RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(top.Handle()));
    // One drawn adopter is enough to show the window again, and it is placed at that adopter's
    // rectangle.
    first->SetVisible(true);
    CThreadLoop::RunUntilIdle();
    CRect screen = CRect(25, 15, 65, 45);
    scene.MainWnd()->ClientToScreen(&screen);
    CRect placed;
    GetWindowRect(top.Handle(), &placed);
    EXPECT_EQ(placed, screen) << "a popup is placed in screen coordinates";
    delete second;
    EXPECT_EQ(ZuGlobals::ItemWindowMaps().GetAdopters(top.Handle()), (std::vector<CZuItemWindow*>{first}));
}

TEST_F(WindowItem, ADestroyedAdoptedWindowIsDropped)
{
    CProbe* probe = NewProbe();
    HWND hwnd = nullptr;
    {
        zutest::CHostWindow top(CRect(400, 300, 440, 330), WS_POPUP);
        hwnd = top.Handle();
        probe->SetWindow(hwnd);
        ASSERT_EQ(probe->GetWindow(), hwnd);
    }
    // No loop runs in between: on the same thread the item learns of the destruction straight
    // away.
    EXPECT_EQ(probe->GetWindow(), nullptr);
    EXPECT_TRUE(ZuGlobals::ItemWindowMaps().GetAdopters(hwnd).empty());
    probe->SetRect(0, 0, 5, 5);  // nothing left to move
}

// Unlike a window of this thread, the end of a foreign one is noticed only when the item next uses
// the handle, here through SetRect.
TEST_F(WindowItem, AnAdoptedWindowOfAnotherThreadIsDroppedOnceItIsGone)
{
    CProbe* probe = NewProbe();
    zutest::CLoopThread other(CRect(400, 300, 440, 330), WS_POPUP | WS_VISIBLE);
    const HWND hwnd = other.Handle();
    probe->SetWindow(hwnd);
    ASSERT_EQ(probe->GetWindow(), hwnd);
    other.End();
    EXPECT_FALSE(IsWindow(hwnd));
    probe->SetRect(0, 0, 5, 5);  // the next use finds it gone
    EXPECT_EQ(probe->GetWindow(), nullptr);
    EXPECT_TRUE(ZuGlobals::ItemWindowMaps().GetAdopters(hwnd).empty());
}

TEST_F(WindowItem, TheColourDepthIsTheLayeredAlphaOfATopLevelWindowOnly)
{
    zutest::CHostWindow top(CRect(400, 300, 440, 330), WS_POPUP | WS_VISIBLE);
    CProbe* probe = NewProbe();
    probe->SetWindow(top.Handle());
    // The numbers fit depth * 255 / 128 with the fraction dropped: 64 gives 127.5 and so 127, and
    // 128 gives the full 255.
    struct Case {
        int depth;
        BYTE alpha;
    } const cases[] = {{64, 127}, {128, 255}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        probe->SetColorDepth(c.depth);
        // Starts at 1, a value none of the cases expects, so an alpha that was never filled in
        // would show.
        BYTE alpha = 1;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(top.Handle(), nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, c.alpha);
        EXPECT_TRUE(static_cast<DWORD>(GetWindowLongW(top.Handle(), GWL_EXSTYLE)) & WS_EX_LAYERED);
    }
    // The self window is a child window, so the same depth must leave its extended style alone.
    CProbe* child = NewProbe();
    child->CreateSelfWindow(nullptr);
    child->SetColorDepth(64);
    EXPECT_FALSE(static_cast<DWORD>(GetWindowLongW(child->GetWindow(), GWL_EXSTYLE)) & WS_EX_LAYERED);
}

}  // namespace
