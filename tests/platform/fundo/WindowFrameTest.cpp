/*
 * Checks the size limits and the frame that a CKCustomizeWindowFrame imposes on a real window,
 * then the screen measures and a registry of objects by name. The frame tests attach a target
 * window, hand over an info record and read the outcome back through the window functions. The
 * record is passed again after each change.
 */
#include <gtest/gtest.h>

#include "platform/display/Headless.h"
#include "platform/fundo/KCustomizeWindowFrame.h"
#include "platform/fundo/KMachineInfo.h"
#include "platform/fundo/KUniqueClassManager.h"
#include "platform/winapi/WindowPos.h"
#include "tests/platform/winapi/TestWindow.h"

namespace {

using CFrame = CKCustomizeWindowFrame;

CRect Rect(HWND h)
{
    CRect r;
    GetWindowRect(h, &r);
    return r;
}

TEST(CustomizeWindowFrame, RecordsDefaultsAndEquality)
{
    const CFrame::CFrameInfo frame;
    // A size of -1 x -1 stands for one that was not set. The colour has a flag of its own instead.
    EXPECT_EQ(frame.GetFrameSize(), CSize(-1, -1));
    EXPECT_FALSE(frame.IsFrameColorSet());
    CFrame::CFrameInfo coloured = frame;
    coloured.SetFrameColor(RGB(1, 2, 3));
    EXPECT_TRUE(coloured.IsFrameColorSet());
    EXPECT_FALSE(coloured == frame);
    const CFrame::CMinMaxInfo minMax;
    EXPECT_EQ(minMax.GetMinimumSize(), CSize(-1, -1));
    EXPECT_EQ(minMax.GetBehavior(), CFrame::CMinMaxInfo::BEHAVIOR_DEFAULT);
    EXPECT_EQ(minMax.GetFixedSize(), CSize(-1, -1));
    EXPECT_TRUE(minMax == CFrame::CMinMaxInfo());
}

TEST(CustomizeWindowFrame, EnforcesTheMinimumAndFixedSizes)
{
    CTestWindow w(WS_OVERLAPPEDWINDOW, RECT{10, 10, 410, 310});
    CFrame frame;
    frame.SetTargetWindow(w);
    EXPECT_EQ(frame.GetTargetWindow(), w.Handle());
    CFrame::CMinMaxInfo info;
    info.SetMinimumSize(CSize(300, 200));
    frame.SetMinMaxInfo(info);
    // The request for 100 x 100 is raised to the minimum in both directions.
    SetWindowPos(w, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Rect(w).Size(), CSize(300, 200));

    info.SetBehavior(CFrame::CMinMaxInfo::BEHAVIOR_FIXED);
    info.SetFixedSize(CSize(320, 240));
    frame.SetMinMaxInfo(info);
    // The window was sized before the fixed size was set, so it has to be adjusted explicitly. Its
    // corner stays: 10 + 320 = 330 and 10 + 240 = 250.
    frame.AdjustWindowSize();
    EXPECT_EQ(Rect(w), CRect(10, 10, 330, 250));
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_EQ(Rect(w).Size(), CSize(320, 240)) << "a fixed window keeps its size";
    // Back to the normal state, so that the next SW_MAXIMIZE is a real change.
    ShowWindow(w, SW_RESTORE);

    info.SetBehavior(CFrame::CMinMaxInfo::BEHAVIOR_TASKBARINVISIBLE);
    frame.SetMinMaxInfo(info);
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_EQ(Rect(w), CRect(CPoint(0, 0), CKMachineInfo::GetDisplaySize()));
    info.SetBehavior(CFrame::CMinMaxInfo::BEHAVIOR_TASKBARVISIBLE);
    frame.SetMinMaxInfo(info);
    // The window is already maximised here, so the new behaviour is applied by the adjustment,
    // which shrinks it from the whole display to the work area.
    frame.AdjustWindowSize();
    EXPECT_EQ(Rect(w), CKMachineInfo::GetWorkArea());
}

TEST(CustomizeWindowFrame, GivesTheFrameToTheWindow)
{
    CTestWindow w(WS_POPUP | WS_THICKFRAME, RECT{0, 0, 100, 100});
    CFrame frame;
    CFrame::CFrameInfo info;
    info.SetFrameSize(CSize(2, 6));
    info.SetFrameColor(RGB(9, 8, 7));
    frame.SetFrameInfo(info);  // no window yet: kept for later
    frame.SetTargetWindow(w);
    CRect client;
    GetClientRect(w, &client);
    // The frame is taken off on both sides: 100 - 2 * 2 = 96 and 100 - 2 * 6 = 88.
    EXPECT_EQ(client.Size(), CSize(96, 88));
    SIZE size{};
    COLORREF colour = 0;
    bool set = false;
    ASSERT_TRUE(GetWindowFrameInfo(w, &size, &colour, &set));
    EXPECT_EQ(colour, RGB(9, 8, 7));
    EXPECT_TRUE(set);
}

TEST(MachineInfo, DisplaySizeAndUniqueClasses)
{
    CHeadlessDisplay::Get()->SetScreen(SIZE{1280, 720}, RECT{0, 0, 1280, 680});
    EXPECT_EQ(CKMachineInfo::GetDisplaySize(), CSize(1280, 720));
    EXPECT_EQ(CKMachineInfo::GetWorkArea(), CRect(0, 0, 1280, 680));
    // Ends the use of the small screen, which would otherwise stay set on the display after this
    // test.
    CHeadlessDisplay::Get()->SetScreen(SIZE{1920, 1080}, RECT{0, 0, 1920, 1040});

    struct CTip : CKUniqueClassManager::CObject {
        int shown = 0;
    };
    struct COther : CKUniqueClassManager::CObject {};
    CKUniqueClassManager manager;
    CTip* tip = manager.FindOrCreate<CTip>(u"Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(manager.FindOrCreate<CTip>(u"Tip"), tip);
    // The name is taken by a CTip, so the call gives null instead of a pointer of the wrong type.
    EXPECT_EQ(manager.FindOrCreate<COther>(u"Tip"), nullptr) << "another class under that name";
    EXPECT_FALSE(manager.Regist(u"Tip", std::make_unique<COther>()));
    EXPECT_EQ(manager.Find(u"tip"), nullptr) << "names compare exactly";
    // The refused calls and the failed lookup have added nothing.
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_TRUE(manager.Remove(u"Tip"));
    EXPECT_FALSE(manager.Remove(u"Tip"));
}

}  // namespace
