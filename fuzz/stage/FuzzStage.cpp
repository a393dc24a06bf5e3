#include "FuzzStage.h"

#include <stdlib.h>

#include <cstdio>

namespace zufuzz {

std::string ScratchPath(const char* name)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/zu_fuzz_stage_XXXXXX";
        return std::string(::mkdtemp(pattern) ? pattern : "/tmp") + "/";
    }();
    return folder + name;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

HWND HostWindow()
{
    static const HWND host = [] {
        CClock::UseManual();  // nothing waits for real time
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuFuzzHost";
        RegisterClassExW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, u"fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                               nullptr, nullptr, nullptr);
    }();
    return host;
}

void RunStage(const CString& skin, bool useCompiledCopy)
{
    CZuStage stage;
    if (stage.Create(HostWindow(), skin, CString(), useCompiledCopy)) {
        CThreadLoop::RunUntilIdle();
        for (int y = 10; y < 240; y += 60)
            for (int x = 10; x < 320; x += 60) {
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
