/*
 * Runs real windows against the headless display and checks what they paint and which messages
 * reach them. Handlers draw straight into a paint surface, the thread loop delivers the pending
 * WM_PAINT messages, and the tests then read the pixels back from the display. Input is injected
 * as calls, while menus and message boxes are answered by chooser callbacks in place of a user.
 * The display is shared by the tests, so choosers and screen size outlast a test unless they are
 * set again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/display/Headless.h"
#include "platform/display/Inject.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/System.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "tests/platform/winapi/TestWindow.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestTmp.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Paints the update region with one colour.
void PaintWith(CTestWindow& w, std::uint32_t colour, std::vector<RECT>* painted = nullptr)
{
    // Replaces the window's earlier handler, so a second call changes the colour. `painted` is
    // kept as a pointer and has to live as long as the window may still paint.
    w.SetHandler([colour, painted](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        DeviceContextSurface s;
        // A window without pixels gives no surface. The update region is still recorded and
        // validated then, which the test with the huge window relies on.
        if (GetDeviceContextSurface(dc, &s))
            for (int y = s.clip.top; y < s.clip.bottom; ++y)
                for (int x = s.clip.left; x < s.clip.right; ++x)
                    reinterpret_cast<std::uint32_t*>(s.bits + y * s.stride)[x] = colour;
        if (painted)
            painted->push_back(ps.rcPaint);
        EndPaint(h, &ps);
        return 0;
    });
}

// Does not run the loop, so callers have to let pending paints happen first.
CWindowImage Image(HWND h)
{
    CWindowImage image;
    EXPECT_TRUE(CHeadlessDisplay::Get()->GetWindowImage(h, image));
    return image;
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The choosers of earlier tests hold references to local variables that are gone by now;
        // calling one would use dead memory.
        CHeadlessDisplay::Get()->SetMenuChooser(nullptr);
        CHeadlessDisplay::Get()->SetMessageBoxChooser(nullptr);
    }
    void TearDown() override { CThreadLoop::RunUntilIdle(); }
    zutest::CManualClock clock;
};

TEST_F(Headless, PaintingFillsTheWindowsPixelsWithinTheUpdateRegion)
{
    CTestWindow top(WS_POPUP, RECT{0, 0, 40, 30});
    std::vector<RECT> painted;
    PaintWith(top, kRed, &painted);
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(painted.empty()) << "a hidden window is not painted";
    ShowWindow(top, SW_SHOWNA);
    CThreadLoop::RunUntilIdle();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(Image(top).At(39, 29), kRed);

    PaintWith(top, kBlue, &painted);
    // The rectangle excludes its right and bottom edges: (9, 7) is its last pixel, and (10, 7)
    // keeps the red of the first paint.
    const RECT part{5, 5, 10, 8};
    InvalidateRect(top, &part, FALSE);
    InvalidateRect(top, &part, FALSE);
    CThreadLoop::RunUntilIdle();
    ASSERT_EQ(painted.size(), 2u) << "invalidations merge into one WM_PAINT";
    const CWindowImage image = Image(top);
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.At(5, 5), kBlue);
    EXPECT_EQ(image.At(9, 7), kBlue);
    EXPECT_EQ(image.At(10, 7), kRed) << "outside the clip";
    EXPECT_EQ(image.At(4, 5), kRed);
}

TEST_F(Headless, ChildrenShowOverTheirParentClippedToIt)
{
    CTestWindow top(WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 30});
    // The child covers 30 to 50 by 20 to 40, but its parent ends at 40 by 30, so only 10 by 10
    // pixels of it show. Its own image keeps the full width of 20.
    CTestWindow child(WS_CHILD | WS_VISIBLE, RECT{30, 20, 50, 40}, top);
    CTestWindow hidden(WS_CHILD, RECT{0, 0, 10, 10}, top);
    PaintWith(top, kRed);
    PaintWith(child, kBlue);
    PaintWith(hidden, kBlue);
    CThreadLoop::RunUntilIdle();
    const CWindowImage image = Image(top);
    EXPECT_EQ(image.At(29, 19), kRed);
    EXPECT_EQ(image.At(30, 20), kBlue);
    EXPECT_EQ(image.At(39, 29), kBlue);
    EXPECT_EQ(image.At(5, 5), kRed) << "a hidden child does not show";
    EXPECT_EQ(Image(child).width, 20);

    // A WM_PAINT handler that never paints still validates.
    child.SetHandler([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT)
            return 0;
        return std::nullopt;
    });
    InvalidateRect(child, nullptr, FALSE);
    // Exactly one message is handled. If the region stayed invalid, WM_PAINT would come again each
    // time and the loop would not become idle.
    EXPECT_EQ(CThreadLoop::RunUntilIdle(), 1);
}

TEST_F(Headless, AWindowTooLargeForMemoryPaintsWithoutPixels)
{
    // At four bytes a pixel, 2^24 by 2^24 pixels would take 2^50 bytes. The window must still get
    // its WM_PAINT, and the rest of the display must go on working.
    CTestWindow huge(WS_POPUP | WS_VISIBLE, RECT{0, 0, 1 << 24, 1 << 24});
    std::vector<RECT> painted;
    PaintWith(huge, kRed, &painted);
    CTestWindow top(WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 30});
    CTestWindow hugeChild(WS_CHILD | WS_VISIBLE, RECT{0, 0, 1 << 24, 1 << 24}, top);
    PaintWith(top, kRed);
    PaintWith(hugeChild, kBlue);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(painted.size(), 1u);
    CWindowImage image;
    EXPECT_FALSE(CHeadlessDisplay::Get()->GetWindowImage(huge, image));
    EXPECT_EQ(Image(top).At(5, 5), kRed) << "a child without pixels leaves its parent's";

    SetWindowPos(huge, nullptr, 0, 0, 40, 30, SWP_NOZORDER | SWP_NOMOVE);
    CThreadLoop::RunUntilIdle();
    EXPECT_EQ(Image(huge).At(39, 29), kRed) << "made small again, it paints";
}

TEST_F(Headless, WindowsSaveAsPng)
{
    CTestWindow top(WS_POPUP | WS_VISIBLE, RECT{0, 0, 4, 3});
    PaintWith(top, kRed);
    CThreadLoop::RunUntilIdle();
    const std::string path = zutest::TmpDir() + "/window.png";
    // A file left by an earlier run would otherwise hide a save that wrote nothing.
    std::remove(path.c_str());
    ASSERT_TRUE(CHeadlessDisplay::Get()->SaveWindowPng(top, path));
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // The first byte of a PNG file is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(CHeadlessDisplay::Get()->SaveWindowPng(top, zutest::TmpDir() + "/no/such/dir/w.png"));
    EXPECT_FALSE(CHeadlessDisplay::Get()->SaveWindowPng(nullptr, path));
}

TEST_F(Headless, InjectedInputCarriesKeysButtonsAndDoubleClicks)
{
    CTestWindow plain(WS_POPUP | WS_VISIBLE);
    CTestWindow dbl(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0, CS_DBLCLKS);
    InjectClick(plain, 3, 4, MK_SHIFT);
    const auto down = plain.Of(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(down[0].lParam, MAKELPARAM(3, 4));
    // The button is already up when this message is sent, so only the Shift flag is left.
    EXPECT_EQ(plain.Of(WM_LBUTTONUP)[0].wParam, MK_SHIFT);

    InjectDoubleClick(plain, 3, 4);
    EXPECT_TRUE(plain.Of(WM_LBUTTONDBLCLK).empty()) << "no CS_DBLCLKS";
    InjectDoubleClick(dbl, 3, 4);
    EXPECT_EQ(dbl.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    dbl.Clear();
    // The double click before has used up its two clicks, so this one starts anew. The jump then
    // goes one millisecond past the allowed time, and the second click counts as a first one too.
    InjectClick(dbl, 3, 4);
    CClock::JumpTime(GetDoubleClickTime() + 1);
    InjectClick(dbl, 3, 4);
    EXPECT_TRUE(dbl.Of(WM_LBUTTONDBLCLK).empty()) << "too slow for a double click";

    // GetKeyState follows the input being handled.
    std::vector<SHORT> shift;
    plain.SetHandler([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // GetKeyState sets the high bit while a key is down, so the recorded SHORT is negative
        // then. The state must match the message being handled: a mouse message brings it in its
        // flags, a character takes it from the key events before.
        if (m == WM_MOUSEMOVE || m == WM_CHAR)
            shift.push_back(GetKeyState(VK_SHIFT));
        return std::nullopt;
    });
    InjectMouse(plain, WM_MOUSEMOVE, 1, 1, MK_SHIFT);
    InjectMouse(plain, WM_MOUSEMOVE, 1, 1);
    InjectKeyDown(plain, VK_SHIFT);
    InjectChar(plain, u'A');
    InjectKeyUp(plain, VK_SHIFT);
    InjectChar(plain, u'a');
    ASSERT_EQ(shift.size(), 4u);
    EXPECT_LT(shift[0], 0);
    EXPECT_GE(shift[1], 0);
    EXPECT_LT(shift[2], 0);
    EXPECT_GE(shift[3], 0);
}

TEST_F(Headless, MouseInputFollowsCaptureAndSkipsDisabledWindows)
{
    CTestWindow top(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    CTestWindow a(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, top);
    CTestWindow b(WS_CHILD | WS_VISIBLE, RECT{50, 50, 60, 60}, top);
    SetCapture(a);
    // The point (2, 3) in b is (52, 53) in the parent. Since a lies at the parent's origin, that
    // is also the position in a's client area.
    InjectMouse(b, WM_MOUSEMOVE, 2, 3);
    ASSERT_EQ(a.Of(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(a.Of(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(52, 53)) << "moved to the capture window's client";
    EXPECT_TRUE(b.Of(WM_MOUSEMOVE).empty());
    ReleaseCapture();

    EnableWindow(top, FALSE);
    InjectClick(b, 1, 1);
    InjectKeyPress(b, VK_RETURN);
    EXPECT_TRUE(b.Only({WM_LBUTTONDOWN, WM_KEYDOWN}).empty()) << "a disabled ancestor blocks input";
    EnableWindow(top, TRUE);
    // The wheel message carries screen coordinates, unlike the other mouse messages: b starts at
    // 50, 50, so the point (1, 1) arrives as (51, 51).
    InjectWheel(b, 1, 1, -WHEEL_DELTA);
    ASSERT_EQ(b.Of(WM_MOUSEWHEEL).size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(b.Of(WM_MOUSEWHEEL)[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(b.Of(WM_MOUSEWHEEL)[0].lParam, MAKELPARAM(51, 51)) << "screen coordinates";
}

TEST_F(Headless, MenusAreAnsweredByTheChooser)
{
    CTestWindow owner(WS_POPUP | WS_VISIBLE);
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 1, u"One");
    AppendMenuW(menu, MF_GRAYED, 2, u"Two");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const HBITMAP bitmap = CreateBitmapFromPixels(1, 1, nullptr);
    SetMenuItemBitmaps(menu, 1, MF_BYCOMMAND, bitmap, nullptr);
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), 0xFFFFFFFFu);

    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 5, 0, owner, nullptr), 0) << "no chooser: none";
    CTrackMenuRequest seen;
    UINT_PTR answer = 1;
    CHeadlessDisplay::Get()->SetMenuChooser([&](const CTrackMenuRequest& r) -> std::optional<UINT_PTR> {
        seen = r;
        return answer;
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, owner, nullptr), 1);
    ASSERT_EQ(seen.entries.size(), 3u);
    EXPECT_EQ(seen.entries[0].text, u"One");
    EXPECT_EQ(seen.entries[0].unchecked, bitmap);
    EXPECT_EQ(seen.point.y, 6);
    answer = 2;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0) << "a grayed entry is no answer";
    // The menu still refers to the bitmap; the next request has to offer null in its place and not
    // a dead handle.
    DeleteObject(bitmap);
    answer = 1;
    // Without TPM_RETURNCMD the result only tells success, and the choice goes to the owner as
    // WM_COMMAND once the loop runs. The single message found below shows that the earlier calls
    // sent none.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
    EXPECT_EQ(seen.entries[0].unchecked, nullptr) << "a deleted bitmap is not shown";
    CThreadLoop::RunUntilIdle();
    ASSERT_EQ(owner.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(owner.Of(WM_COMMAND)[0].wParam, 1u);
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(menu));
}

TEST_F(Headless, TimersAndTasksArriveWhileAMenuIsOpen)
{
    CTestWindow owner(WS_POPUP | WS_VISIBLE);
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 7, u"Seven");
    int ticks = 0;
    const CThreadLoop loop = CThreadLoop::Current();
    const UINT_PTR timer = loop.SetTimer(100, [&] { ++ticks; });
    bool taskRan = false;
    int asked = 0;
    CHeadlessDisplay::Get()->SetMenuChooser([&](const CTrackMenuRequest&) -> std::optional<UINT_PTR> {
        // An answer of nullopt keeps the menu open, so the chooser is asked a second time. The
        // task posted in between must have run although TrackPopupMenu has not returned.
        if (++asked == 1) {
            loop.PostTask([&] { taskRan = true; });
            return std::nullopt;  // keep the menu open
        }
        // 250 ms hold two full periods of the 100 ms timer, at 100 and 200, which gives the two
        // ticks expected below.
        CThreadLoop::AdvanceTime(250);
        return 7;
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 7);
    EXPECT_TRUE(taskRan);
    EXPECT_EQ(ticks, 2);
    loop.KillTimer(timer);
    DestroyMenu(menu);
}

TEST_F(Headless, TheSystemMenuFollowsStateAndStyle)
{
    CTestWindow w(WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX);
    std::vector<CMenuEntry> entries;
    CHeadlessDisplay::Get()->SetMenuChooser([&](const CTrackMenuRequest& r) -> std::optional<UINT_PTR> {
        entries = r.entries;
        return SC_MAXIMIZE;
    });
    SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(10, 10));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].text, u"Restore");
    // The window is in its normal state, so there is nothing to restore. Maximize is offered
    // because of WS_MAXIMIZEBOX, and choosing it takes effect through WM_SYSCOMMAND when the loop
    // runs.
    EXPECT_TRUE(entries[0].flags & MF_GRAYED);
    EXPECT_TRUE(entries[1].flags & MF_GRAYED) << "no WS_MINIMIZEBOX";
    EXPECT_FALSE(entries[2].flags & MF_GRAYED);
    CThreadLoop::RunUntilIdle();
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(w.Of(WM_SYSCOMMAND).size(), 1u);
}

TEST_F(Headless, MessageBoxesAndScreen)
{
    // With no chooser set, a box answers itself with its affirmative button: OK here, Yes for
    // MB_YESNO.
    EXPECT_EQ(MessageBoxW(nullptr, u"hello", u"Zu", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, u"hello", u"Zu", MB_YESNO), IDYES);
    std::u16string text;
    CHeadlessDisplay::Get()->SetMessageBoxChooser([&](const CMessageBoxRequest& r) -> std::optional<int> {
        text = r.text;
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"sure?", u"Zu", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(text, u"sure?");

    CHeadlessDisplay::Get()->SetScreen(SIZE{800, 600}, RECT{0, 0, 800, 560});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.bottom, 560);
    // The screen belongs to the shared display, so the small size must not last into later tests.
    CHeadlessDisplay::Get()->SetScreen(SIZE{1920, 1080}, RECT{0, 0, 1920, 1040});
}

}  // namespace
