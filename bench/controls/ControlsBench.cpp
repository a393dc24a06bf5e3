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
//
// Then the progress ring against the progress bar: a 512 x 512 items window
// holding a ring over the whole window with 8 bars spread over the range,
// and the same window holding a progress bar with the same 8 bars; one
// full redraw (DrawAll) of each, fastest of 10 rounds. Target: the ring,
// drawn pixel by pixel, costs at most 50 times the bar's box fills.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Rounds.h"
#include "control/ZuItemProgressBar.h"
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

constexpr int kProgressSide = 512;
constexpr int kProgressBars = 8;
constexpr int kProgressRuns = 10;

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

// An items window of kProgressSide square holding one progress item of the
// window's size with kProgressBars bars at even steps of the range.
struct ProgressScene {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();

    explicit ProgressScene(CZuItemProgressBar* progress)
    {
        wnd.SetClientSize(CSize(kProgressSide, kProgressSide));
        base->Create(&wnd);
        progress->SetRect(0, 0, kProgressSide, kProgressSide);
        progress->Create(base.get());
        progress->SetRange(0, 1000);
        for (int i = 0; i < kProgressBars; ++i) {
            const int no = progress->AddBar();
            progress->SetRefreshInterval(0, no);
            progress->SetBarColor(RGB(i * 30, 255 - i * 30, 128), false, no);
            progress->SetBarPosition(1000 * (i + 1) / kProgressBars, false, no);
        }
        CThreadLoop::RunUntilIdle();
        wnd.DrawAll();
    }
};

void RingAgainstBar()
{
    ProgressScene ring(new CZuItemProgressCircle);
    ProgressScene bar(new CZuItemProgressBar);
    const std::vector<Timing> t =
        zubench::TimeRounds({[&] { ring.wnd.DrawAll(); }, [&] { bar.wnd.DrawAll(); }}, kProgressRuns);
    std::printf("\na %dx%d items window holding a progress item with %d bars; one full redraw, fastest of %d:\n",
                kProgressSide, kProgressSide, kProgressBars, kProgressRuns);
    std::printf("  %-40s %8.4f ms  (median %8.4f ms)\n", "progress ring", t[0].best, t[0].median);
    std::printf("  %-40s %8.4f ms  (median %8.4f ms)\n", "progress bar", t[1].best, t[1].median);
    const double ratio = t[0].best / t[1].best;
    std::printf("  ring / bar                         %6.2f    (target <= 50: %s)\n", ratio,
                ratio <= 50 ? "met" : "MISSED");
}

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
    RingAgainstBar();
    return 0;
}
