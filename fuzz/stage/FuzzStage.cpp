/*
 * Runs a skin through the life of a stage: created in one host window that every run shares,
 * clicked, then destroyed, with the thread's loop run until idle after each step.
 */
#include "FuzzStage.h"

namespace zufuzz {

HWND HostWindow()
{
    static const HWND host = [] {
        CClock::UseManual();  // nothing waits for real time
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuFuzzHost";
        RegisterClassExW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, u"fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                               nullptr, nullptr);
    }();
    return host;
}

void RunStage(const CString& skin, bool useCompiledCopy)
{
    CZuStage stage;
    if (stage.Create(HostWindow(), skin, CString(), useCompiledCopy)) {
        CThreadLoop::RunUntilIdle();
        // Four rows of six points, 24 clicks in all, within the 320 by 240 host.
        for (int y = 10; y < 240; y += 60)
            for (int x = 10; x < 320; x += 60) {
                // Looked up again for each click, so that no pointer from before the last click is
                // used.
                CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
                if (!wnd)
                    break;
                InjectClick(wnd->GetSafeHwnd(), x, y);
                CThreadLoop::RunUntilIdle();
            }
    }
    stage.Destroy();
    CThreadLoop::RunUntilIdle();
}

}  // namespace zufuzz
