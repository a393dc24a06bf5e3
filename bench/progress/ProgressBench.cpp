// The progress ring drawn pixel by pixel: a 400 x 400 ring (R = 200, some
// 111,000 ring pixels) in a 420 x 420 items window (no host window), with
// 1, 10 and 100 bars spread evenly over the range, each full redraw
// (DrawAll) timed. The bars' angles, sines and tangents are worked out once
// a draw, so a pixel costs its ring test and the sector tests of the bars
// before its own: the figure per bar count shows that cost, and the ring
// with one bar is compared with a plain item of the same size (the default
// look alone). Every workload runs once in each round, in turn; each
// figure is the fastest (and the median) of the rounds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Rounds.h"
#include "control/ZuItemProgressBar.h"
#include "item/ZuItemPlain.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr int kSide = 400;
constexpr int kRuns = 21;

using zubench::Timing;

struct Scene {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();

    // `bars` 0: a plain item in the ring's place.
    explicit Scene(int bars)
    {
        wnd.SetClientSize(CSize(kSide + 20, kSide + 20));
        base->Create(&wnd);
        if (bars == 0) {
            CItem* plain = new CZuItemPlain;
            plain->SetRect(10, 10, 10 + kSide, 10 + kSide);
            plain->Create(base.get());
        } else {
            auto* ring = new CZuItemProgressCircle;
            ring->SetRect(10, 10, 10 + kSide, 10 + kSide);
            ring->Create(base.get());
            ring->SetRange(0, 1000);
            for (int i = 0; i < bars; ++i) {
                const int no = ring->AddBar();
                ring->SetRefreshInterval(0, no);
                ring->SetBarColor(RGB(i * 2, 255 - i * 2, 128), false, no);
                ring->SetBarPosition(1000 * (i + 1) / bars, false, no);
            }
        }
        wnd.DrawAll();
    }
};

}  // namespace

int main()
{
    Scene plain(0);
    Scene one(1);
    Scene ten(10);
    Scene hundred(100);
    const std::vector<Timing> t = zubench::TimeRounds({[&] { plain.wnd.DrawAll(); }, [&] { one.wnd.DrawAll(); },
                                                       [&] { ten.wnd.DrawAll(); }, [&] { hundred.wnd.DrawAll(); }},
                                                      kRuns);
    const auto row = [](const char* what, const Timing& timing) {
        std::printf("  %-36s %8.3f ms  (median %8.3f ms)\n", what, timing.best, timing.median);
    };
    std::printf("a progress ring of %dx%d, full redraws, best of %d rounds:\n", kSide, kSide, kRuns);
    row("plain item of the same size", t[0]);
    row("ring, 1 bar", t[1]);
    row("ring, 10 bars", t[2]);
    row("ring, 100 bars", t[3]);
    std::printf("\n  ring with 1 bar / plain item        %6.2f\n", t[1].best / t[0].best);
    std::printf("  100 bars / 1 bar                    %6.2f\n", t[3].best / t[1].best);
    return 0;
}
