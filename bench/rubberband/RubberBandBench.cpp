// The rubber band over a list of virtual rows, in a 640 x 400 items window
// (no host window): a report list (rows 20 pixels high) on a scroll view,
// the band's hook on the view's map, one list of 1,000,000 rows and one of
// 1,000. A drag starts at the top of the view; each step moves the mouse to
// the next of ten points down the rows in view and back, so that every
// move selects and deselects rows.
//
// One measure against its target:
//   list size   a move over the list of 1,000,000 rows against the same
//               move over the list of 1,000: at most 1.2 times. A move
//               visits the rows the band covers and the rows selected
//               before, never every row.
// Both workloads run once in each round, in turn, so that the machine's
// other load falls on both alike; a workload makes twenty moves, and each
// figure is the fastest (and the median) of the rounds, per move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Rounds.h"
#include "hook/ZuExHookListViewRubberBandSelect.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemListView.h"
#include "platform/wigo/ItemScrollView.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kRowHeight = 20;
constexpr int kLargeRows = 1000000;
constexpr int kSmallRows = 1000;
constexpr int kRuns = 21;
constexpr int kMoves = 20;

using zubench::Timing;

class CScrolledList : public CItemListView {
protected:
    CItem* NewScrollView() override { return new CItemScrollView; }
};

struct Scene {
    explicit Scene(int rows)
    {
        wnd.SetClientSize(CSize(kWidth, kHeight));
        base->Create(&wnd);
        list->SetRect(0, 0, kWidth, kHeight);
        list->SetVirtualRows(true);
        list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
        list->SetElementRectSize(CItemListView::VIEWMODE_REPORTVIEW, CSize(kWidth, kRowHeight));
        list->Create(base.get());
        list->CreateElements(rows, nullptr);
        list->RunPendingLayout();
        auto* view = dynamic_cast<CItemScrollView*>(list->GetScrollView());
        map = view ? view->GetMapCItem() : nullptr;
        hook = CZuExHookListViewRubberBandSelect::CreateModule(map);
        hook->OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
        CThreadLoop::RunUntilIdle();
    }
    ~Scene() { base.reset(); }

    void Moves()
    {
        for (int i = 0; i < kMoves; ++i) {
            const int step = i % 10 < 5 ? i % 10 : 9 - i % 10;
            hook->OnMouseMove(MK_LBUTTON, CPoint(100 + 20 * step, 60 + 60 * step), map);
        }
    }

    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();
    CScrolledList* list = new CScrolledList;  // owned by the base
    CItem* map = nullptr;
    CZuExHookListViewRubberBandSelect* hook = nullptr;
};

}  // namespace

int main()
{
    Scene large(kLargeRows);
    Scene small(kSmallRows);
    if (!large.map || !small.map) {
        std::printf("no scroll-view map\n");
        return 1;
    }
    large.Moves();
    small.Moves();
    if (large.list->GetSelectedCount() == 0 || large.list->GetSelectedCount() != small.list->GetSelectedCount()) {
        std::printf("the band selected no rows\n");
        return 1;
    }
    const std::vector<Timing> t = zubench::TimeRounds({[&] { large.Moves(); }, [&] { small.Moves(); }}, kRuns);
    const auto perMove = [](const Timing& timing) { return Timing{timing.best / kMoves, timing.median / kMoves}; };
    const Timing onLarge = perMove(t[0]), onSmall = perMove(t[1]);
    std::printf("a rubber band over a report list of virtual rows in a %dx%d items window; fastest of %d rounds, "
                "per move\n",
                kWidth, kHeight, kRuns);
    std::printf("  %-40s %8.4f ms  (median %8.4f ms)\n", "one move, 1,000,000 rows", onLarge.best, onLarge.median);
    std::printf("  %-40s %8.4f ms  (median %8.4f ms)\n", "one move, 1,000 rows", onSmall.best, onSmall.median);
    const double ratio = onLarge.best / onSmall.best;
    std::printf("\n  move, 1,000,000 / 1,000 rows       %6.2f    (target <= 1.20: %s)\n", ratio,
                ratio <= 1.2 ? "met" : "MISSED");
    return 0;
}
