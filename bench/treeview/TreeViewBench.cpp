// The tree view in a scroll view 800 x 600 on a headless stage, rows of a
// type with one text and one image. Compares a large tree with a small one:
//   expand/collapse  the root (hidden, expanded) with 10 nodes of N leaves
//                    each against a tree with that one node alone; the
//                    fifth node (the only one) expanded, then collapsed,
//                    through the model, the clock run on to the end of the
//                    moves and fades, one redraw each.
//   scrolling        every node expanded: 10 nodes of N leaves against 10
//                    of 100; the view moved one page further from the
//                    middle and redrawn, averaged over 200 pages.
// Targets: the large tree costs at most 1.5 times the small one in both.
// It also prints the bytes per row and the time Initialize takes.
//
//   bench_treeview [N]     (N: 100000 unless given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "Zu.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kNodes = 10;
constexpr int kPages = 200;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Resident memory in bytes, from /proc.
long long Resident()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// The settings every bench view loads.
const char* const kSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<TreeView>
  <TreeViewElementSettings name="Row">
    <TreeViewElementImage name="icon" rect="2,2,18,18" file="none.png"/>
    <TreeViewElementText name="label" rect="20,0,300,20" text="row"/>
  </TreeViewElementSettings>
</TreeView>)";

struct CScene {
    CScene()
    {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuTreeBenchHost";
        RegisterClassExW(&wc);
        host = CreateWindowExW(0, wc.lpszClassName, u"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                               nullptr, nullptr, nullptr);
        const std::string path = "/tmp/zu_bench_treeview.xml";
        std::ofstream(path) << kSettings;
        if (!stage.Create(host, CString(), CString(), false) || !settings.OpenFileXML(CString::FromUtf8(path))) {
            std::fprintf(stderr, "no stage or no settings\n");
            std::exit(1);
        }
    }
    CZuStage stage;
    CXMLNodeDataMaster settings;
    HWND host = nullptr;
};

// One scroll view with its tree.
struct CBench {
    CBench(CScene& scene, int nodes, int leaves, bool expanded)
    {
        scroll = new CZuItemTreeScrollView;
        scroll->SetRect(CRect(0, 0, kWidth, kHeight));
        scroll->Create(scene.stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->GetpCItemBase());
        view = scroll->GetTreeView();
        view->XMLLoad(scene.settings);
        tree.Initialize(u"");
        CZuTreeListElement* root = tree.GetElementRoot();
        root->Expand(true);
        for (int n = 0; n < nodes; ++n) {
            CZuTreeListElement* node = tree.AddChildElement(root, u"Row", -1);
            node->Expand(expanded);
            for (int l = 0; l < leaves; ++l)
                tree.AddChildElement(node, u"Row", -1);
        }
        const long long before = Resident();
        const auto start = Clock::now();
        view->Initialize(&tree);
        initializeMs = Ms(start);
        rows = 1 + nodes * (1 + leaves);
        bytesPerRow = static_cast<double>(Resident() - before) / rows;
        Settle();
    }
    ~CBench() { delete scroll; }
    static void Settle()
    {
        CThreadLoop::AdvanceTime(1000);
        CThreadLoop::RunUntilIdle();
    }
    void Redraw(CScene& scene)
    {
        InvalidateRect(scene.host, nullptr, FALSE);
        UpdateWindow(scene.host);
        CThreadLoop::RunUntilIdle();
    }
    CZuItemTreeScrollView* scroll = nullptr;
    CZuItemTreeView* view = nullptr;
    CZuTreeList tree;
    double initializeMs = 0;
    double bytesPerRow = 0;
    int rows = 0;
};

double ExpandCollapse(CScene& scene, CBench& bench, int node)
{
    CZuTreeListElement* element = bench.tree.GetElementChild(bench.tree.GetElementRoot(), node);
    const auto start = Clock::now();
    bench.tree.ExpandElement(element);
    CBench::Settle();
    bench.Redraw(scene);
    bench.tree.CollapseElement(element);
    CBench::Settle();
    bench.Redraw(scene);
    return Ms(start);
}

double Scrolling(CScene& scene, CBench& bench)
{
    const CSize map = bench.scroll->GetMapSize();
    const int page = bench.scroll->GetClientRect().Height();
    const auto start = Clock::now();
    for (int p = 0; p < kPages; ++p) {
        const int y = map.cy / 2 + (p + 1) * page;
        bench.scroll->SetViewPos(CPoint(0, y % std::max(1L, static_cast<long>(map.cy))));
        bench.Redraw(scene);
    }
    return Ms(start) / kPages;
}

}  // namespace

int main(int argc, char** argv)
{
    const int leaves = argc > 1 ? std::atoi(argv[1]) : 100000;
    CClock::UseManual();
    CScene scene;
    {
        CBench small(scene, 1, leaves, false);
        const double smallMs = ExpandCollapse(scene, small, 0);
        CBench large(scene, kNodes, leaves, false);
        const double largeMs = ExpandCollapse(scene, large, 4);
        std::printf("expand/collapse: %d rows %.1f ms, %d rows %.1f ms: %.2fx (target 1.5x)\n", small.rows, smallMs,
                    large.rows, largeMs, largeMs / smallMs);
        std::printf("Initialize: %d rows %.1f ms, %.0f bytes a row\n", large.rows, large.initializeMs,
                    large.bytesPerRow);
    }
    {
        CBench small(scene, kNodes, 100, true);
        const double smallMs = Scrolling(scene, small);
        CBench large(scene, kNodes, leaves, true);
        const double largeMs = Scrolling(scene, large);
        std::printf("scrolling a page: %d rows %.3f ms, %d rows %.3f ms: %.2fx (target 1.5x)\n", small.rows, smallMs,
                    large.rows, largeMs, largeMs / smallMs);
    }
    scene.stage.Destroy();
    return 0;
}
