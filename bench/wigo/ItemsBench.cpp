// The item library on a tree of 10,000 plain items in a 1280x720 items
// window: making the tree, the memory an item takes, a full redraw, the
// redraw after one item changed, and mouse moves with hit testing.
//
// The tree is a UI's usual shape: 100 panels in a 10 x 10 grid, each with
// 100 plain items (the default look: a framed face) in a 10 x 10 grid. The
// mouse moves are also timed over a flat tree: 10,000 items right under
// the base item.
//
// Wide trees: a flat tree of 10,000 and of 160,000 items of one size, in a
// window grown with it so that every item shows (create, full redraw,
// destroy: the cost per item should not grow with the count), and a
// window of 800x600 showing 30 of N rows of one list item (a full redraw
// should cost the same for 100 rows as for 10,000); a parent of 1,000 and
// of 100,000 children that moves.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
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

// N items of 12x7 pixels, in rows of sqrt(N), right under the base item.
struct FlatTree {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();

    explicit FlatTree(int count)
    {
        const int side = static_cast<int>(std::lround(std::sqrt(count)));
        const int w = kWidth / (kPanels * kLeaves), h = kHeight / (kPanels * kLeaves);
        wnd.SetClientSize(CSize(side * w, side * h));
        base->Create(&wnd);
        for (int i = 0; i < count; ++i) {
            auto* leaf = new CItem;
            const int x = (i % side) * w, y = (i / side) * h;
            leaf->SetRect(x + 1, y + 1, x + w - 1, y + h - 1);
            leaf->Create(base.get());
        }
    }
};

void BM_FlatCreate(benchmark::State& state)
{
    for (auto _ : state) {
        FlatTree tree(static_cast<int>(state.range(0)));
        state.PauseTiming();
        tree.base.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FlatCreate)->Arg(10000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_FlatRedraw(benchmark::State& state)
{
    FlatTree tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        tree.wnd.DrawAll();
}
BENCHMARK(BM_FlatRedraw)->Arg(10000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_FlatDestroy(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<FlatTree>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        tree->base.reset();
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FlatDestroy)->Arg(10000)->Arg(160000)->Unit(benchmark::kMillisecond);

// A list item of N rows of 20 pixels, scrolled to its middle, in a window
// that shows 30 of them.
constexpr int kListWidth = 800;
constexpr int kListHeight = 600;
constexpr int kRowHeight = 20;

struct RowList {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();

    explicit RowList(int rows)
    {
        wnd.SetClientSize(CSize(kListWidth, kListHeight));
        base->Create(&wnd);
        auto* list = new CItem;
        const int height = rows * kRowHeight;
        list->SetRect(0, -height / 2, kListWidth, height - height / 2);
        list->Create(base.get());
        for (int i = 0; i < rows; ++i) {
            auto* row = new CItem;
            row->SetRect(0, i * kRowHeight, kListWidth, (i + 1) * kRowHeight);
            row->Create(list);
        }
    }
};

void BM_RowsRedraw(benchmark::State& state)
{
    RowList list(static_cast<int>(state.range(0)));
    for (auto _ : state)
        list.wnd.DrawAll();
}
BENCHMARK(BM_RowsRedraw)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A plain item with N plain children of 2x2 moves by one pixel and the
// window redraws.
void BM_WideParentMove(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CItemsWnd wnd;
    wnd.SetClientSize(CSize(kListWidth, kListHeight));
    CItem base;
    base.Create(&wnd);
    auto* parent = new CItem;
    parent->SetRect(0, 0, kListWidth - 10, kListHeight - 10);
    parent->Create(&base);
    for (int i = 0; i < count; ++i) {
        auto* child = new CItem;
        const int x = i % 390 * 2, y = i / 390 % 290 * 2;
        child->SetRect(x, y, x + 2, y + 2);
        child->Create(parent);
    }
    wnd.DrawAll();
    int step = 0;
    for (auto _ : state) {
        parent->SetPosition(CPoint(++step % 2, 0));
        wnd.DrawUpdate();
    }
}
BENCHMARK(BM_WideParentMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
    // Freed memory stays with the allocator, so that every run of a large
    // tree reuses its pages as the small ones do instead of having the
    // kernel hand out fresh ones.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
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

    // Per item, 160,000 against 10,000.
    const auto perItem = [&](const char* name, int count) {
        return reporter.seconds[std::string(name) + "/" + std::to_string(count)] / count;
    };
    std::printf("\nA flat tree: per item at 10,000 / at 160,000 items, and the ratio (target <= 1.5)\n");
    for (const char* name : {"BM_FlatCreate", "BM_FlatRedraw", "BM_FlatDestroy"}) {
        const double small = perItem(name, 10000), large = perItem(name, 160000);
        std::printf("  %-15s %10.3f us %10.3f us   %6.2fx\n", name + 3, small * 1e6, large * 1e6,
                    small > 0 ? large / small : 0.0);
    }
    const double rows100 = reporter.seconds["BM_RowsRedraw/100"];
    const double rows10k = reporter.seconds["BM_RowsRedraw/10000"];
    std::printf("\n30 of N rows in %dx%d: full redraw at N = 100 / 10,000, and the ratio (target <= 1.5)\n", kListWidth,
                kListHeight);
    std::printf("  RowsRedraw      %10.3f us %10.3f us   %6.2fx\n", rows100 * 1e6, rows10k * 1e6,
                rows100 > 0 ? rows10k / rows100 : 0.0);
    std::printf("\nA parent of N children moves and the window redraws: at N = 1,000 / 100,000\n");
    std::printf("  WideParentMove  %10.3f ms %10.3f ms\n", reporter.seconds["BM_WideParentMove/1000"] * 1e3,
                reporter.seconds["BM_WideParentMove/100000"] * 1e3);
    return 0;
}
