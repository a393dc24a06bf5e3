// The changers and the text draw hook on 1,000 plain items in a 40 x 25
// grid of a 1280 x 720 items window (no host window). Each item has a
// text draw hook with a short text and records for two modes, the default
// mode and "Other", in each of the four changers: a place one pixel apart
// (time 0), depths 128 and 96, red and blue text, two tooltips. The items
// and the base item have the plain item's default look (a framed face),
// except in the text measures, where it is off so that a redraw is mostly
// text.
//
// Three measures against their targets:
//   mode change      SetItemMode on every item and the loop run until idle
//                    (no paint), against a full redraw (DrawAll) of the
//                    same window with the text images made: at most 2.0
//                    times;
//   text, cached     the hooks' share of a full redraw (the redraw minus
//                    the same redraw with the hooks set invisible), against
//                    CKDibCharaText drawing the same rendered texts at the
//                    same places: at most 2.5 times;
//   text, changed    the same share of the redraw after a CIITextBox::SetText
//                    on every item, against the painter's Create and
//                    DrawToDib of the same texts: at most 1.25 times.
// Every workload runs once in each round, in turn, so that the machine's
// other load falls on all of them alike; each figure is the fastest (and
// the median) of the rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Rounds.h"
#include "hook/ZuHookChangerArrange.h"
#include "hook/ZuHookChangerColorDepth.h"
#include "hook/ZuHookChangerFont.h"
#include "hook/ZuHookChangerToolTip.h"
#include "hook/ZuHookTextDraw.h"
#include "item/ZuItemPlain.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuGlobals.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kItems = kColumns * kRows;
constexpr int kCellWidth = kWidth / kColumns;  // 32
constexpr int kCellHeight = 28;
constexpr int kRuns = 15;

constexpr COLORREF kRed = 0xFF0000FF;
constexpr COLORREF kBlue = 0xFFFF0000;
const CString kOther = u"Other";

using zubench::Timing;

// Each step of a round, in order; `timed` steps are measured, the others
// put the scene in the state the next timed step needs.
struct Step {
    std::function<void()> run;
    bool timed = true;
};

std::vector<Timing> Time(const std::vector<Step>& steps)
{
    std::vector<std::function<void()>> runs;
    for (const Step& step : steps)
        runs.push_back(step.run);
    return zubench::TimeRounds(runs, kRuns);
}

LOGFONTW BenchFont()
{
    LOGFONTW f{};
    f.lfHeight = -12;
    f.lfWeight = FW_NORMAL;
    const char16_t face[] = u"DejaVu Sans";
    std::copy(std::begin(face), std::end(face), f.lfFaceName);
    return f;
}

CString ShortText(int i, bool changed)
{
    return CString::FromUtf8((changed ? "m" : "n") + std::to_string(i));
}

struct Scene {
    CItemsWnd wnd;
    std::unique_ptr<CItem> base = std::make_unique<CItem>();
    std::vector<CZuItemPlain*> items;
    std::vector<CZuHookTextDraw*> hooks;
    bool other = false;
    bool changedText = false;

    Scene()
    {
        wnd.SetClientSize(CSize(kWidth, kHeight));
        CItemsFontInfo font;
        font.SetLogFont(BenchFont());
        font.SetTextColor(kRed);
        font.SetAntiAliasQuality(4);
        font.SetTextDrawFormat(DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        base->SetFontInfo(font);
        base->Create(&wnd);
        const CString& normal = ZuGlobals::DefaultStateText();
        const CString& defaultMode = ZuGlobals::DefaultItemMode();
        for (int i = 0; i < kItems; ++i) {
            auto* item = new CZuItemPlain;
            const int x = (i % kColumns) * kCellWidth + 1, y = (i / kColumns) * kCellHeight + 1;
            item->SetRect(x, y, x + kCellWidth - 2, y + kCellHeight - 2);
            item->Create(base.get());
            hooks.push_back(CZuHookTextDraw::CreateModule(item));
            CIITextBox::GetModule(item)->SetText(ShortText(i, false));

            CZuHookChangerArrange::CSetting place;
            place.m_bPositionExist = true;
            place.m_nTime = 0;
            place.m_ptPosition = CPoint(x, y);
            auto* arrange = CZuHookChangerArrange::CreateModule(item);
            arrange->SetSetting(defaultMode, place);
            place.m_ptPosition = CPoint(x + 1, y);
            arrange->SetSetting(kOther, place);

            CZuHookChangerColorDepth::CSetting depth;
            auto* depths = CZuHookChangerColorDepth::CreateModule(item);
            depth.m_nColorDepth = 128;
            depths->SetSetting(defaultMode, normal, depth);
            depth.m_nColorDepth = 96;
            depths->SetSetting(kOther, normal, depth);

            CZuHookChangerFont::SetTextColor(item, defaultMode, normal, kRed);
            CZuHookChangerFont::SetTextColor(item, kOther, normal, kBlue);

            auto* tips = CZuHookChangerToolTip::CreateModule(item);
            tips->SetToolTip(defaultMode, CString::FromUtf8("item " + std::to_string(i)), false);
            tips->SetToolTip(kOther, CString::FromUtf8("other " + std::to_string(i)), true);
            items.push_back(item);
        }
        CThreadLoop::RunUntilIdle();
        wnd.DrawAll();
    }

    void ToggleMode()
    {
        other = !other;
        for (CZuItemPlain* item : items)
            item->SetItemMode(other ? kOther : ZuGlobals::DefaultItemMode());
        CThreadLoop::RunUntilIdle();
    }
    void ToggleText()
    {
        changedText = !changedText;
        for (int i = 0; i < kItems; ++i)
            CIITextBox::GetModule(items[static_cast<std::size_t>(i)])->SetText(ShortText(i, changedText));
    }
    void SetDefaultLook(bool on)
    {
        base->SetDefaultDrawEnable(on);
        for (CZuItemPlain* item : items)
            item->SetDefaultDrawEnable(on);
    }
    void SetHooksVisible(bool visible)
    {
        for (CZuHookTextDraw* hook : hooks)
            hook->SetVisible(visible);
    }
    // Where each hook draws its text: the item's rectangle (no blanks).
    CRect TextRect(int i) const { return items[static_cast<std::size_t>(i)]->GetRect(); }
};

// The painter alone: the same texts, font, format, colour and depth at the
// same places, in a bitmap of the window's size.
struct Painter {
    CKDib dib;
    std::vector<CKDibCharaText> images;
    std::vector<CRect> rects;
    const CRect noClip{0, 0, kWidth, kHeight};

    explicit Painter(const Scene& scene) : images(kItems)
    {
        dib.Create(kWidth, kHeight);
        for (int i = 0; i < kItems; ++i) {
            rects.push_back(scene.TextRect(i));
            images[static_cast<std::size_t>(i)].SetAntiAlias(true);
            images[static_cast<std::size_t>(i)].SetAntiAliasQuality(4);
        }
        Create(false);
    }
    void Create(bool changed)
    {
        const LOGFONTW font = BenchFont();
        for (int i = 0; i < kItems; ++i)
            images[static_cast<std::size_t>(i)].Create(ShortText(i, changed), rects[static_cast<std::size_t>(i)].Size(),
                                                       &font, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    void Draw()
    {
        for (int i = 0; i < kItems; ++i) {
            CKDibCharaText& image = images[static_cast<std::size_t>(i)];
            image.SetColor(kRed);
            image.SetColorDepth(128);
            image.DrawToDib(&dib, rects[static_cast<std::size_t>(i)].TopLeft(), noClip);
        }
        benchmark::DoNotOptimize(dib.GetRow(0));
    }
};

}  // namespace

int main()
{
    Scene scene;
    Painter painter(scene);
    bool painterChanged = false;

    enum {
        kModeChange,
        kRedrawAfterChange,
        kRedraw,
        kRedrawNoLook,
        kRedrawHidden,
        kRedrawNewText,
        kRedrawNewTextHidden,
        kPaintCached,
        kPaintCreate,
    };
    // A round; the timed steps come in the order of the enum above.
    const std::vector<Step> round = {
        {[&] { scene.ToggleMode(); }},   // kModeChange
        {[&] { scene.wnd.DrawAll(); }},  // kRedrawAfterChange: the texts render again
        {[&] { scene.wnd.DrawAll(); }},  // kRedraw: the texts are cached
        {[&] { scene.SetDefaultLook(false); }, false},
        {[&] { scene.wnd.DrawAll(); }},  // kRedrawNoLook
        {[&] { scene.SetHooksVisible(false); }, false},
        {[&] { scene.wnd.DrawAll(); }},  // kRedrawHidden
        {[&] {
             scene.SetHooksVisible(true);
             scene.ToggleText();
         },
         false},
        {[&] { scene.wnd.DrawAll(); }},  // kRedrawNewText
        {[&] {
             scene.SetHooksVisible(false);
             scene.ToggleText();
         },
         false},
        {[&] { scene.wnd.DrawAll(); }},  // kRedrawNewTextHidden
        {[&] {
             scene.SetHooksVisible(true);
             scene.SetDefaultLook(true);
             scene.wnd.DrawAll();
         },
         false},
        {[&] { painter.Draw(); }},  // kPaintCached
        {[&] {
            painterChanged = !painterChanged;
            painter.Create(painterChanged);
            painter.Draw();
        }},  // kPaintCreate
    };
    const std::vector<Timing> all = Time(round);
    std::vector<Timing> t;
    for (std::size_t i = 0; i < round.size(); ++i)
        if (round[i].timed)
            t.push_back(all[i]);

    const auto row = [](const char* what, const Timing& timing) {
        std::printf("  %-34s %8.3f ms  (median %8.3f ms)\n", what, timing.best, timing.median);
    };
    std::printf("%d plain items, each with a text draw hook and two modes in four changers, in a %dx%d items "
                "window; fastest of %d rounds\n",
                kItems, kWidth, kHeight, kRuns);
    row("mode change (SetItemMode, idle)", t[kModeChange]);
    row("redraw after the change", t[kRedrawAfterChange]);
    row("full redraw, texts made", t[kRedraw]);
    std::printf(" without the default look:\n");
    row("full redraw, texts made", t[kRedrawNoLook]);
    row("  the same, hooks invisible", t[kRedrawHidden]);
    row("redraw after SetText on every item", t[kRedrawNewText]);
    row("  the same, hooks invisible", t[kRedrawNewTextHidden]);
    row("painter: draw rendered texts", t[kPaintCached]);
    row("painter: Create + DrawToDib", t[kPaintCreate]);

    const double modeRatio = t[kModeChange].best / t[kRedraw].best;
    const double modeRatioNoLook = t[kModeChange].best / t[kRedrawNoLook].best;
    const double cachedShare = t[kRedrawNoLook].best - t[kRedrawHidden].best;
    const double changedShare = t[kRedrawNewText].best - t[kRedrawNewTextHidden].best;
    const double cachedRatio = cachedShare / t[kPaintCached].best;
    const double changedRatio = changedShare / t[kPaintCreate].best;
    const auto verdict = [](double ratio, double target) { return ratio <= target ? "met" : "MISSED"; };
    std::printf("\n  mode change / full redraw              %5.2f  (target <= 2.00: %s)\n", modeRatio,
                verdict(modeRatio, 2.0));
    std::printf("    against the redraw without the look  %5.2f\n", modeRatioNoLook);
    std::printf("  hooks' share, cached      %8.3f ms  / painter draw   %5.2f  (target <= 2.50: %s)\n", cachedShare,
                cachedRatio, verdict(cachedRatio, 2.5));
    std::printf("  hooks' share, new texts   %8.3f ms  / painter create %5.2f  (target <= 1.25: %s)\n", changedShare,
                changedRatio, verdict(changedRatio, 1.25));
    return 0;
}
