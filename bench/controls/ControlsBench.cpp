// The slider and the scroll view in a 1280 x 720 items window (no host
// window): a vertical slider (range 0..1000, 20 x 200) beside a scroll view
// whose client is 600 x 400 and whose map holds 10,000 plain items, ten to
// a row of 40 pixels (a map of 600 x 40,000). Every item has the plain
// item's default look (a framed face). A second window holds the same view
// over a map of 100 items in the same places (its first ten rows), so that
// both views show the same items at the top of their maps.
//
// Three measures against their targets:
//   thumb step       the slider's position moved by one step and the
//                    changed area redrawn (DrawUpdate), against a full
//                    redraw (DrawAll): at most 2 %. The step redraws the
//                    whole slider, since its low and high parts change
//                    size (and a part's look may follow its size), so the
//                    figure grows with the slider's length;
//   bar step         the view's vertical bar moved by 10 pixels and the
//                    changed area redrawn, against a redraw of the client's
//                    area alone: at most 1.5 times;
//   map size         the bar step over the map of 10,000 items against the
//                    same step over the map of 100: at most 1.5 times; a
//                    hit test in the client is compared the same way.
// Every workload runs once in each round, in turn, so that the machine's
// other load falls on all of them alike; a workload repeats its step ten
// times, and each figure is the fastest (and the median) of the rounds,
// per step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Rounds.h"
#include "control/ZuItemScrollView.h"
#include "control/ZuItemSlider.h"
#include "item/ZuItemPlain.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 10;
constexpr int kCellWidth = 60;
constexpr int kCellHeight = 40;
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 400;
constexpr int kBar = 16;
constexpr int kRows = 1000;  // of the larger map
constexpr int kRuns = 21;
constexpr int kRepeats = 10;
constexpr int kHitTests = 1000;

using zubench::Timing;

struct Scene {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();
    CZuItemSlider* slider = new CZuItemSlider;
    CZuItemScrollView* view = new CZuItemScrollView;
    bool sliderUp = false;
    bool viewDown = false;

    explicit Scene(int items)
    {
        wnd.SetClientSize(CSize(kWidth, kHeight));
        base->Create(&wnd);
        slider->SetRect(1240, 20, 1260, 220);
        slider->Create(base.get());
        slider->SetMode(CItemSlider::VHMODE_VERTICAL);
        slider->SetRange(0, 1000);
        slider->SetThumbSize(CSize(0, 20));
        slider->SetMoveValue(10);
        slider->SetPos(500);
        view->SetRect(20, 20, 20 + kClientWidth + kBar, 20 + kClientHeight + kBar);
        view->Create(base.get());
        view->SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, CItemScrollView::SCROLLBARMODE_SHOW);
        view->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_SHOW);
        view->SetMapSize(CSize(kClientWidth, kRows * kCellHeight));
        CItem* map = view->GetMapCItem();
        for (int i = 0; i < items; ++i) {
            auto* card = new CZuItemPlain;
            const int x = (i % kColumns) * kCellWidth + 2, y = (i / kColumns) * kCellHeight + 2;
            card->SetRect(x, y, x + kCellWidth - 4, y + kCellHeight - 4);
            card->Create(map);
        }
        CThreadLoop::RunUntilIdle();
        wnd.DrawAll();
    }

    void SliderStep()
    {
        sliderUp = !sliderUp;
        slider->SetPos(slider->GetPos() + (sliderUp ? -10 : 10));
        wnd.DrawUpdate();
    }
    void BarStep()
    {
        viewDown = !viewDown;
        CItemScrollBar* bar = view->GetScrollBar(CItemScrollBar::VHMODE_VERTICAL);
        bar->SetScrollPos(viewDown ? 10 : 0);
        wnd.DrawUpdate();
    }
    void ClientRedraw()
    {
        view->GetClientCItem()->UpdateItem(false);
        wnd.DrawUpdate();
    }
    void HitTests()
    {
        const CRect client = view->GetClientCItem()->GetRectBaseScale();
        CItem* hit = nullptr;
        for (int i = 0; i < kHitTests; ++i)
            hit = wnd.GetItemFromPoint(
                CPoint(client.left + (i * 7) % client.Width(), client.top + (i * 13) % client.Height()));
        benchmark::DoNotOptimize(hit);
    }
};

}  // namespace

int main()
{
    Scene large(kColumns * kRows);
    Scene small(100);
    enum { kFullRedraw, kThumbStep, kBarStep, kClientRedraw, kSmallBarStep, kHitLarge, kHitSmall };
    // Each workload repeats its step, so that the caches it finds after
    // the workload before it weigh little; the figures are per step.
    const auto repeated = [](std::function<void()> step) {
        return [step] {
            for (int i = 0; i < kRepeats; ++i)
                step();
        };
    };
    const std::vector<std::function<void()>> round = {
        repeated([&] { large.wnd.DrawAll(); }), repeated([&] { large.SliderStep(); }),
        repeated([&] { large.BarStep(); }),     repeated([&] { large.ClientRedraw(); }),
        repeated([&] { small.BarStep(); }),     repeated([&] { large.HitTests(); }),
        repeated([&] { small.HitTests(); }),
    };
    std::vector<Timing> t = zubench::TimeRounds(round, kRuns);
    for (Timing& timing : t) {
        timing.best /= kRepeats;
        timing.median /= kRepeats;
    }

    const auto row = [](const char* what, const Timing& timing) {
        std::printf("  %-40s %8.4f ms  (median %8.4f ms)\n", what, timing.best, timing.median);
    };
    std::printf("a vertical slider and a scroll view (client %dx%d) over %d plain items in a %dx%d items window; "
                "fastest of %d rounds, per step\n",
                kClientWidth, kClientHeight, kColumns * kRows, kWidth, kHeight, kRuns);
    row("full redraw (DrawAll)", t[kFullRedraw]);
    row("slider: one thumb step + redraw", t[kThumbStep]);
    row("view: one bar step + redraw", t[kBarStep]);
    row("redraw of the client's area", t[kClientRedraw]);
    row("view over 100 items: one bar step", t[kSmallBarStep]);
    std::printf("  %d hit tests in the client:\n", kHitTests);
    row("  over 10,000 items", t[kHitLarge]);
    row("  over 100 items", t[kHitSmall]);

    const double thumbShare = t[kThumbStep].best / t[kFullRedraw].best;
    const double barRatio = t[kBarStep].best / t[kClientRedraw].best;
    const double mapRatio = t[kBarStep].best / t[kSmallBarStep].best;
    const double hitRatio = t[kHitLarge].best / t[kHitSmall].best;
    const auto verdict = [](double ratio, double target) { return ratio <= target ? "met" : "MISSED"; };
    std::printf("\n  thumb step / full redraw           %6.2f %%  (target <= 2 %%: %s)\n", 100 * thumbShare,
                verdict(thumbShare, 0.02));
    std::printf("  bar step / client-area redraw      %6.2f    (target <= 1.50: %s)\n", barRatio,
                verdict(barRatio, 1.5));
    std::printf("  bar step, 10,000 / 100 items       %6.2f    (target <= 1.50: %s)\n", mapRatio,
                verdict(mapRatio, 1.5));
    std::printf("  hit tests, 10,000 / 100 items      %6.2f\n", hitRatio);
    return 0;
}
