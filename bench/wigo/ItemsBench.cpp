// The item library on a tree of 10,000 plain items in a 1280x720 items
// window: making the tree, the memory an item takes, a full redraw, the
// redraw after one item changed, and mouse moves with hit testing.
//
// The tree is a UI's usual shape: 100 panels in a 10 x 10 grid, each with
// 100 plain items (the default look: a framed face) in a 10 x 10 grid. The
// mouse moves are also timed over a flat tree: 10,000 items right under
// the base item.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPanels = 10;  // per side
constexpr int kLeaves = 10;  // per side, in each panel
constexpr int kItems = kPanels * kPanels * kLeaves * kLeaves;
constexpr int kMoves = 100000;

struct Tree {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();
    CItem* someLeaf = nullptr;

    explicit Tree(bool flat = false)
    {
        wnd.SetClientSize(CSize(kWidth, kHeight));
        base->Create(&wnd);
        if (flat) {
            const int side = kPanels * kLeaves, w = kWidth / side, h = kHeight / side;
            for (int i = 0; i < kItems; ++i) {
                auto* leaf = new CItem;
                const int x = (i % side) * w, y = (i / side) * h;
                leaf->SetRect(x + 1, y + 1, x + w - 1, y + h - 1);
                leaf->Create(base.get());
            }
            return;
        }
        const int pw = kWidth / kPanels, ph = kHeight / kPanels;
        for (int p = 0; p < kPanels * kPanels; ++p) {
            auto* panel = new CItem;
            const int px = (p % kPanels) * pw, py = (p / kPanels) * ph;
            panel->SetRect(px, py, px + pw, py + ph);
            panel->Create(base.get());
            const int lw = pw / kLeaves, lh = ph / kLeaves;
            for (int l = 0; l < kLeaves * kLeaves; ++l) {
                auto* leaf = new CItem;
                const int lx = (l % kLeaves) * lw, ly = (l / kLeaves) * lh;
                leaf->SetRect(lx + 1, ly + 1, lx + lw - 1, ly + lh - 1);
                leaf->Create(panel);
                if (p == 55 && l == 55)
                    someLeaf = leaf;
            }
        }
    }
};

void BM_CreateTree(benchmark::State& state)
{
    for (auto _ : state) {
        Tree tree;
        benchmark::DoNotOptimize(tree.someLeaf);
        state.PauseTiming();
        tree.base.reset();
        state.ResumeTiming();
    }
    // Heap bytes per item, the window's register included, taken once.
    const std::size_t before = mallinfo2().uordblks;
    auto tree = std::make_unique<Tree>();
    const std::size_t after = mallinfo2().uordblks;
    const double dibBytes = 4.0 * kWidth * kHeight;
    state.counters["bytes_per_item"] = (static_cast<double>(after - before) - dibBytes) / kItems;
}
BENCHMARK(BM_CreateTree)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state)
{
    Tree tree;
    for (auto _ : state)
        tree.wnd.DrawAll();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_RedrawOneItem(benchmark::State& state)
{
    Tree tree;
    tree.wnd.DrawAll();
    for (auto _ : state) {
        tree.someLeaf->UpdateItem(false);
        benchmark::DoNotOptimize(tree.wnd.DrawUpdate());
    }
}
BENCHMARK(BM_RedrawOneItem)->Unit(benchmark::kMicrosecond);

void BM_MouseMoves(benchmark::State& state)
{
    Tree tree(state.range(0) != 0);
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            const int x = (i * 37) % kWidth, y = (i * 53) % kHeight;
            tree.wnd.ProcessMouseMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_MouseMoves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the summary.
class CSummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            for (const auto& [name, counter] : run.counters)
                counters[name] = counter.value;
        }
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> counters;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double full = reporter.seconds["BM_FullRedraw"];
    const double one = reporter.seconds["BM_RedrawOneItem"];
    const double move = reporter.seconds["BM_MouseMoves/0"] / kMoves;
    const double moveFlat = reporter.seconds["BM_MouseMoves/1"] / kMoves;
    const double bytes = reporter.counters["bytes_per_item"];
    std::printf("\n%d items in a %dx%d items window\n", kItems, kWidth, kHeight);
    std::printf("  create the tree        %10.3f ms\n", reporter.seconds["BM_CreateTree"] * 1e3);
    std::printf("  memory per item        %10.0f bytes   (target < 1024)\n", bytes);
    std::printf("  full redraw            %10.3f ms\n", full * 1e3);
    std::printf("  redraw one item        %10.3f us      (%.4f %% of a full redraw, target < 1 %%)\n", one * 1e6,
                full > 0 ? 100.0 * one / full : 0.0);
    std::printf("  mouse move, hit test   %10.3f us      (target < 2 us)\n", move * 1e6);
    std::printf("    in a flat tree       %10.3f us\n", moveFlat * 1e6);
    return 0;
}
