// Animated bitmaps in a busy window: a 1280x720 items window holds 10,000
// plain items in 100 panels (10 x 10 panels of 10 x 10 items, as
// bench/wigo) and, over them, 500 items of 16x16 pixels spread over the
// window, each playing its own AnimeDIB of 4 picture frames at 10 frames
// per second through its DrawDIB changer. Time is the manual clock.
//
// Two workloads, fastest of 10 interleaved rounds:
//   full redraw   CItemsWnd::DrawAll;
//   one frame     AdvanceTime(100): the 500 timer ticks, then the paint
//                 that follows (DrawUpdate).
// Target: a frame costs at most 25 % of a full redraw (the animated items
// cover about 14 % of the window). The pixels a frame redraws are printed
// too, counted by the window's background pass.
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/Rounds.h"
#include "hook/ZuHookChangerDrawDIB.h"
#include "platform/pictra/KDibChara.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPanels = 10;  // per side
constexpr int kLeaves = 10;  // per side, in each panel
constexpr int kAnimated = 500;
constexpr int kSide = 16;
constexpr int kFrames = 4;
constexpr int kRounds = 10;

using CAnimeDIB = CZuHookChangerDrawDIB::CAnimeDIB;

// Counts the areas drawn and their pixels, and draws the background.
class CCountingDraw : public CItemsWnd::CItemsWndDraw {
public:
    void OnDrawBackground(CKDib* dib, const CRect& area) override
    {
        pixels += static_cast<long long>(area.Width()) * area.Height();
        ++areas;
        CItemsWndDraw::OnDrawBackground(dib, area);
    }
    long long pixels = 0;
    long long areas = 0;
};

// A picture frame of one colour.
std::unique_ptr<CKDibPainter> Frame(std::uint32_t bgra)
{
    CKDib dib;
    dib.Create(kSide, kSide);
    dib.Fill(bgra);
    auto painter = std::make_unique<CKDibChara>();
    painter->Create(&dib, CSize(0, 0));
    return painter;
}

struct Scene {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();
    CCountingDraw counter;

    Scene()
    {
        wnd.SetClientSize(CSize(kWidth, kHeight));
        wnd.SetItemsWndDraw(&counter);
        base->Create(&wnd);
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
            }
        }
        // Spread by two coprime strides, so that they overlap little.
        for (int i = 0; i < kAnimated; ++i) {
            const CString name = CString::FromUtf8("anime" + std::to_string(i));
            std::vector<std::unique_ptr<CKDibPainter>> frames;
            for (int f = 0; f < kFrames; ++f)
                frames.push_back(Frame(0xFF000000u | static_cast<std::uint32_t>((i * 7919 + f * 40503) & 0xFFFFFF)));
            CAnimeDIB::CreateAnimeDIB(name)->AddPainters(std::move(frames));
            auto* item = new CItem;
            const int x = (i * 397) % (kWidth - kSide), y = (i * 211) % (kHeight - kSide);
            item->SetRect(x, y, x + kSide, y + kSide);
            item->Create(base.get());
            CZuHookChangerDrawDIB::CreateModule(item)->SetRefer(CString(), u"Normal", name);
        }
        wnd.DrawAll();  // the first draw starts the timers
    }
    ~Scene() { base.reset(); }
};

}  // namespace

int main()
{
    CClock::UseManual();
    {
        Scene scene;
        long long framePixels = 0;
        long long frameAreas = 0;
        int frames = 0;
        const std::vector<zubench::Timing> t = zubench::TimeRounds({
                                                                       [&] { scene.wnd.DrawAll(); },
                                                                       [&] {
                                                                           scene.counter.pixels = 0;
                                                                           scene.counter.areas = 0;
                                                                           CThreadLoop::AdvanceTime(100);
                                                                           scene.wnd.DrawUpdate();
                                                                           framePixels += scene.counter.pixels;
                                                                           frameAreas += scene.counter.areas;
                                                                           ++frames;
                                                                       },
                                                                   },
                                                                   kRounds);
        const double ratio = t[1].best / t[0].best;
        const long long window = static_cast<long long>(kWidth) * kHeight;
        const long long perFrame = framePixels / frames;
        std::printf("%d plain items in %d panels and %d animated items of %dx%d (%d frames at 10 fps) in a %dx%d "
                    "items window; fastest of %d rounds\n",
                    kPanels * kPanels * kLeaves * kLeaves, kPanels * kPanels, kAnimated, kSide, kSide, kFrames, kWidth,
                    kHeight, kRounds);
        std::printf("  full redraw (DrawAll)              %8.3f ms  (median %8.3f ms)\n", t[0].best, t[0].median);
        std::printf("  one frame (ticks and paint)        %8.3f ms  (median %8.3f ms)\n", t[1].best, t[1].median);
        std::printf("  pixels redrawn per frame           %8lld  (%.1f %% of the window; the items cover %.1f %%)\n",
                    perFrame, 100.0 * perFrame / window, 100.0 * kAnimated * kSide * kSide / window);
        std::printf("  areas drawn per frame              %8lld\n", frameAreas / frames);
        std::printf("\n  frame / full redraw                %5.2f  (target <= 0.25: %s)\n", ratio,
                    ratio <= 0.25 ? "met" : "MISSED");
    }
    CAnimeDIB::ReleaseAnimeDIB();
    return 0;
}
