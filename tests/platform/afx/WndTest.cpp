/*
 * Runs CWnd, CMenu, CBitmap and AfxMessageBox against working windows and handles. CRecordingWnd
 * sits between the window and CWnd and logs what arrives, so the tests can check the order of
 * messages, the routing of commands and the moment of destruction. Much of the checking concerns
 * the tie between object and handle: which one ends the other, and what a lookup finds afterwards.
 * Message boxes are answered by a callback set on the headless display.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/Bitmap.h"
#include "platform/afx/Menu.h"
#include "platform/afx/MessageBox.h"
#include "platform/afx/Wnd.h"
#include "platform/display/Headless.h"
#include "platform/winapi/WindowPos.h"
#include "tests/support/HostWindow.h"
#include "tests/support/Print.h"

namespace {

constexpr UINT WM_TEST = WM_APP + 1;

// Logs each message before handling it, answers WM_TEST with 7 and hands the rest to CWnd.
// Commands are logged too, with only id 1 reported as handled.
class CRecordingWnd : public CWnd {
public:
    std::vector<UINT> seen;
    std::vector<std::pair<UINT, int>> commands;
    // Points to a flag outside the object, because it is read after the object is gone.
    bool* deleted = nullptr;
    bool selfDeleting = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(message);
        if (message == WM_TEST)
            return 7;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCmdMsg(UINT id, int code, void*, AFX_CMDHANDLERINFO*) override
    {
        commands.emplace_back(id, code);
        return id == 1;
    }
    void PostNcDestroy() override
    {
        // The flag is set first: after delete this no member may be touched, not even this
        // pointer.
        if (deleted)
            *deleted = true;
        if (selfDeleting)
            delete this;
    }
};

TEST(Wnd, CreateExTakesEveryMessageFromTheFirstOn)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, zutest::PlainWindowClass(), u"title", WS_POPUP, CRect(1, 2, 31, 42), nullptr, 0));
    ASSERT_GE(wnd.seen.size(), 2u);
    EXPECT_EQ(wnd.seen[0], UINT{WM_NCCREATE});
    EXPECT_EQ(wnd.seen[1], UINT{WM_CREATE});
    EXPECT_EQ(CWnd::FromHandle(wnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(WM_TEST), 7);
    CString title;
    wnd.GetWindowText(title);
    EXPECT_EQ(title, u"title") << "unhandled messages reach the class's procedure";
    // The object already has a window, so a second creation is refused.
    EXPECT_FALSE(wnd.CreateEx(0, zutest::PlainWindowClass(), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));

    // WM_COMMAND goes to OnCmdMsg with the id and, from a control, the code.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
    // The low word is the id 2, the high word the notification code 5; the non-zero lParam marks
    // it as coming from a control.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(2, 5), reinterpret_cast<LPARAM>(wnd.m_hWnd));
    ASSERT_EQ(wnd.commands.size(), 2u);
    EXPECT_EQ(wnd.commands[1], (std::pair<UINT, int>(2, 5)));

    const HWND hwnd = wnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Wnd, LifetimeOfObjectsAndWindows)
{
    HWND hwnd;
    {
        CRecordingWnd wnd;
        wnd.CreateEx(0, zutest::PlainWindowClass(), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        hwnd = wnd;
    }
    EXPECT_FALSE(IsWindow(hwnd)) << "the object's end destroys its window";

    bool deleted = false;
    auto* owning = new CRecordingWnd;
    owning->deleted = &deleted;
    owning->selfDeleting = true;
    owning->CreateEx(0, zutest::PlainWindowClass(), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    // Destroyed through the plain API call, yet the object still gets PostNcDestroy and deletes
    // itself; owning must not be used afterwards.
    DestroyWindow(owning->m_hWnd);
    EXPECT_TRUE(deleted) << "PostNcDestroy may delete the object";

    // A window without an object gets a wrapper that never destroys it.
    const HWND raw =
        CreateWindowExW(0, zutest::PlainWindowClass(), u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    CWnd* wrapper = CWnd::FromHandle(raw);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CWnd::FromHandle(raw), wrapper);
    // The temporary wrapper does not count as a permanent object for the handle.
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    DestroyWindow(raw);
}

TEST(Wnd, StylesAndTheSafeOwner)
{
    // Locals end in reverse order, so child goes before its parent top.
    CWnd top, child;
    ASSERT_TRUE(
        top.CreateEx(0, zutest::PlainWindowClass(), u"", WS_POPUP | WS_BORDER, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, zutest::PlainWindowClass(), u"", WS_CHILD, CRect(5, 5, 20, 20), &top, 12));
    EXPECT_EQ(child.GetDlgCtrlID(), 12);
    EXPECT_EQ(child.GetParent(), &top);
    EXPECT_EQ(CWnd::GetSafeOwner(&child), &top);
    EXPECT_EQ(child.GetTopLevelParent(), &top);

    EXPECT_FALSE(top.ModifyStyle(0, WS_BORDER)) << "nothing changes";
    CRect client;
    EXPECT_TRUE(top.ModifyStyle(WS_BORDER, WS_THICKFRAME));
    // Still laid out for the old frame: 100 less one border pixel on each side is 98.
    top.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 98) << "the frame waits for SWP_FRAMECHANGED";
    EXPECT_TRUE(top.ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED));
    top.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 100);
    CRect r(0, 0, 10, 10);
    // With the frame gone, top's client area starts at the screen origin, so only the child's
    // offset of 5, 5 is added.
    child.ClientToScreen(&r);
    EXPECT_EQ(r, CRect(5, 5, 15, 15));
}

TEST(AfxObjects, MenusBitmapsAndMessageBoxes)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // One CMenu holds one menu: a second creation fails while the first is attached.
    EXPECT_FALSE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 5, u"Five");
    CBitmap bitmap;
    bitmap.Attach(CreateBitmapFromPixels(2, 2, nullptr));
    EXPECT_TRUE(menu.SetMenuItemBitmaps(5, MF_BYCOMMAND, &bitmap, nullptr));
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    const HMENU handle = menu;
    const HBITMAP bits = bitmap;
    menu.DestroyMenu();
    EXPECT_FALSE(IsMenu(handle));
    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_FALSE(GetBitmapPixels(bits, nullptr, nullptr, nullptr));

    // A registered menu loads as a copy.
    CMenu source;
    source.CreatePopupMenu();
    source.AppendMenu(MF_STRING, 9, u"Nine");
    ASSERT_TRUE(RegisterMenuResource(300, source));
    CMenu loaded;
    ASSERT_TRUE(loaded.LoadMenu(300));
    // Different handles show that changes to the loaded menu do not reach the registered source.
    EXPECT_NE(loaded.m_hMenu, source.m_hMenu);
    EXPECT_EQ(loaded.GetMenuItemID(0), 9u);
    EXPECT_FALSE(CMenu().LoadMenu(301));

    std::u16string shown;
    CHeadlessDisplay::Get()->SetMessageBoxChooser([&](const CMessageBoxRequest& r) -> std::optional<int> {
        shown = r.text;
        return IDOK;
    });
    EXPECT_EQ(AfxMessageBox(u"Done"), IDOK);
    EXPECT_EQ(shown, u"Done");
    // The chooser refers to the local shown, while the display is reached from elsewhere through
    // Get, so it must be removed before the test ends.
    CHeadlessDisplay::Get()->SetMessageBoxChooser(nullptr);
    EXPECT_NE(AfxGetModuleState()->m_hCurrentInstanceHandle, nullptr);
}

}  // namespace
