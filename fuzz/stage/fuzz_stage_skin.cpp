// Bytes as a stage's skin: the stage is created from them in a headless
// host window, drawn, clicked at a grid of points and destroyed, which
// writes the compiled copy; then it is created again from that copy, drawn
// and destroyed. Every element of the stage and of its items is reached.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Zu.h"

namespace {

std::string ScratchFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/zu_fuzz_stage_XXXXXX";
        return std::string(::mkdtemp(pattern) ? pattern : "/tmp") + "/";
    }();
    return folder;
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

// Draws the stage, then clicks its Main items window at a grid of points.
void Exercise(CZuStage& stage)
{
    CThreadLoop::RunUntilIdle();
    CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    if (!wnd)
        return;
    for (int y = 10; y < 240; y += 60)
        for (int x = 10; x < 320; x += 60) {
            InjectClick(wnd->GetSafeHwnd(), x, y);
            CThreadLoop::RunUntilIdle();
            if (!stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN))
                return;
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 15))
        return 0;
    const HWND host = HostWindow();
    const std::string path = ScratchFolder() + "skin.xml";
    std::remove((path + "_").c_str());
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const CString skin = CString::FromUtf8(path);
    for (int pass = 0; pass < 2; ++pass) {  // from the XML, then from its copy
        CZuStage stage;
        if (stage.Create(host, skin, CString(), true))
            Exercise(stage);
        stage.Destroy();
        CThreadLoop::RunUntilIdle();
    }
    return 0;
}
