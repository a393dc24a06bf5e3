// The group views' benchmark: runs every registered set of figures.
//
//   bench_groupview [NAME]   (only the figures of that name when given)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/groupview/GroupViewBench.h"

namespace gvbench {

// Writes the body into a temporary XML file and creates the stage from it in a new host window. A
// failure does not throw: it is printed and left in m_created.
CScene::CScene(CZuStage& stage, const std::string& body, int width, int height) : m_stage(stage)
{
    static int serial = 0;
    // The process id and the serial keep the paths of parallel runs and of several scenes apart.
    m_path = (std::filesystem::temp_directory_path() /
              ("zu-bench-groupview-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".xml"))
                 .string();
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // stage reads it.
    std::ofstream(m_path, std::ios::binary | std::ios::trunc) << "<?xml version=\"1.0\"?>\n<ZuStage>\n"
                                                              << body << "\n</ZuStage>\n";
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ZuGroupViewBenchHost";
    RegisterClassExW(&wc);
    m_host = CreateWindowExW(0, wc.lpszClassName, u"bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                             nullptr, nullptr, nullptr);
    m_created = m_host && m_stage.Create(m_host, CString::FromUtf8(m_path), CString(), false);
    if (!m_created)
        std::fprintf(stderr, "bench_groupview: no stage: %s\n", m_stage.GetCreateError().ToString().ToUtf8().c_str());
    CThreadLoop::RunUntilIdle();
}

CScene::~CScene()
{
    // The stage goes before the window that hosts it; the loop then handles what both left queued.
    m_stage.Destroy();
    if (m_host)
        DestroyWindow(m_host);
    CThreadLoop::RunUntilIdle();
    std::filesystem::remove(m_path);
}

void CScene::Click(CPoint base) const
{
    const CPoint at = Wnd()->CalcScalePoint(base, 0);
    // Sets this press a second of manual time after whatever came before, so that quick successive
    // calls don't look like a double click.
    CThreadLoop::AdvanceTime(1000);
    InjectMouse(Window(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    InjectMouse(Window(), WM_LBUTTONUP, at.x, at.y);
}

void CScene::Settle() const
{
    // Pending work runs first, so that the paint includes its changes.
    CThreadLoop::RunUntilIdle();
    Wnd()->DrawUpdate();
}

}  // namespace gvbench

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CClock::UseManual();
    bool ok = true;
    for (const auto& [name, run] : gvbench::Figures()) {
        if (argc > 1 && name != argv[1])
            continue;
        std::printf("%s\n", name.c_str());
        // run() stands first so that a failed set doesn't stop the later ones from running.
        ok = run() && ok;
    }
    return ok ? 0 : 1;
}
