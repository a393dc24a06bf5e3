// The list view with virtual rows, 600 x 400 on a headless stage, three
// text columns, rows 20 high. Measures within one run:
//   scrolling  a list of 1,000 rows against one of 1,000,000, from the
//              middle of each: one step (one row: SetViewPosition, then the
//              layout pass and an immediate redraw) and one page (the view's
//              height); the large list costs at most 1.2 times the small one
//              for both, and both keep the same number of element items,
//              at most the rows in view.
//   memory     live heap bytes of the filled 1,000,000-row list (this
//              program's counting operator new and delete), less those of a
//              std::vector<std::array<CString, 3>> of the same texts: under
//              64 bytes a row.
//   filling    CreateElements(1000000, nullptr) and three SetElementText a
//              row, against filling that vector with copies of the same
//              texts (longer than a string's inline buffer): at most 3 times.
//
//   bench_listview [N]     (N: 1000000 unless given)
#include <malloc.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Zu.h"
#include "bench/support/Rounds.h"

namespace {

// Live heap bytes, as the C library counts them (allocated chunks of the
// main arena and of mmap): the benchmark runs on one thread.
long long LiveHeap()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

}  // namespace

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kRowHeight = 20;
constexpr int kSteps = 200;
constexpr int kRounds = 7;
const char16_t* const kColumns[] = {u"Name", u"Size", u"Kind"};

// A text longer than a string's inline buffer.
CString Text(int row, int column)
{
    return CString::FromUtf8("row " + std::to_string(row) + " column " + std::to_string(column) + " of the bench");
}

struct CScene {
    CScene()
    {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"ZuListBenchHost";
        RegisterClassExW(&wc);
        host = CreateWindowExW(0, wc.lpszClassName, u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kWidth, kHeight, nullptr,
                               nullptr, nullptr, nullptr);
        if (!stage.Create(host, CString(), CString(), false)) {
            std::fprintf(stderr, "no stage\n");
            std::exit(1);
        }
    }
    CItem* Base() { return stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->GetpCItemBase(); }
    CZuStage stage;
    HWND host = nullptr;
};

// The lists lie side by side; each redraw is of its own area.
CZuItemListView* MakeList(CScene& scene, int rows, int left, bool fill = true)
{
    auto* list = new CZuItemListView;
    list->SetRect(CRect(left, 0, left + kWidth, kHeight));
    list->Create(scene.Base());
    list->SetColumnHeight(20);
    for (const char16_t* column : kColumns)
        list->AddColumn(column, 180);
    list->CreateElements(rows, nullptr);
    if (fill)
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < 3; ++c)
                list->SetElementText(i, kColumns[c], Text(i, c));
    CThreadLoop::RunUntilIdle();
    return list;
}

// Steps the view from the middle by `by` pixels, back and forth.
std::function<void()> Scroll(CZuItemListView* list, int by)
{
    return [list, by] {
        const int middle = list->GetElementCount() / 2 * kRowHeight;
        for (int i = 0; i < kSteps; ++i) {
            list->SetViewPosition(CPoint(0, middle + (i % 2 ? by : 0)));
            list->RunPendingLayout();
            list->UpdateItem(true);
        }
    };
}

bool Report(const char* what, double small, double large, double limit)
{
    const double ratio = large / small;
    const bool ok = ratio <= limit;
    std::printf("%-12s small %8.3f ms  large %8.3f ms  ratio %.2f (target <= %.1f) %s\n", what, small, large, ratio,
                limit, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const int large = argc > 1 ? std::atoi(argv[1]) : 1000000;
    CScene scene;
    bool ok = true;

    // Memory and filling first, on a quiet heap.
    const long long before = LiveHeap();
    const auto fillStart = std::chrono::steady_clock::now();
    CZuItemListView* big = MakeList(scene, large, 0);
    const double fillMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fillStart).count();
    const long long listBytes = LiveHeap() - before;
    const long long vectorBefore = LiveHeap();
    const auto vectorStart = std::chrono::steady_clock::now();
    {
        std::vector<std::array<CString, 3>> texts;
        texts.reserve(static_cast<std::size_t>(large));
        for (int i = 0; i < large; ++i)
            texts.push_back({Text(i, 0), Text(i, 1), Text(i, 2)});
        const double vectorMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - vectorStart).count();
        const long long vectorBytes = LiveHeap() - vectorBefore;
        const double perRow = static_cast<double>(listBytes - vectorBytes) / large;
        std::printf(
            "memory       list %lld bytes, texts alone %lld bytes: %.1f bytes a row beyond them (target < 64) %s\n",
            listBytes, vectorBytes, perRow, perRow < 64 ? "ok" : "MISSED");
        ok = ok && perRow < 64;
        ok = Report("filling", vectorMs, fillMs, 3.0) && ok;
    }

    CZuItemListView* small = MakeList(scene, 1000, kWidth);
    const int page = big->GetViewofMap().Height();
    for (const auto& [name, by] : {std::pair<const char*, int>{"one row", kRowHeight}, {"one page", page}}) {
        const std::vector<zubench::Timing> t = zubench::TimeRounds({Scroll(small, by), Scroll(big, by)}, kRounds);
        ok = Report(name, t[0].median, t[1].median, 1.2) && ok;
    }
    const int inView = big->GetViewofMap().Height() / kRowHeight + 1;
    std::printf("items        small %d, large %d, rows in view %d %s\n", small->GetElementItemCount(),
                big->GetElementItemCount(), inView,
                small->GetElementItemCount() == big->GetElementItemCount() && big->GetElementItemCount() <= inView + 1
                    ? "ok"
                    : "MISSED");
    delete small;
    delete big;
    return ok ? 0 : 1;
}
