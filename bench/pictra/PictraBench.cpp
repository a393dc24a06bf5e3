// Times the graphics library against Pango with Cairo on the same machine:
//   text:  lay out and draw the same 200 lines of mixed Latin text in
//          DejaVu Sans 12 px into a 1024 x 4096 32-bit buffer;
//   fills: fill, and alpha-blend, 10,000 rectangles of 64 x 64, against a
//          plain memory copy of the same pixels.
// Each figure is the best (and the median) of several rounds; ratios
// compare the best rounds, and below 1 mean Zu is faster.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "bench/support/Rounds.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/pictra/KDibTools.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 4096;
constexpr int kLines = 200;
// 200 lines at 20 pixels take 4000 of the 4096 rows, so every line starts and ends inside the
// buffer.
constexpr int kLineStep = 20;
constexpr int kRects = 10000;
constexpr int kRectSize = 64;
constexpr int kRuns = 15;

using zubench::Timing;

std::vector<Timing> Time(const std::vector<std::function<void()>>& workloads)
{
    return zubench::TimeRounds(workloads, kRuns);
}

std::vector<std::string> MakeLines()
{
    const char* words[] = {"Zürich",     "façade", "naïve",    "crème",  "brûlée", "smörgåsbord", "jalapeño",
                           "Ærøskøbing", "the",    "quick",    "brown",  "fox",    "jumps",       "over",
                           "lazy",       "dog",    "déjà",     "vu",     "œuvre",  "Straße",      "piñata",
                           "São",        "Paulo",  "Kraków",   "1234,",  "(test)", "résumé",      "coöperate",
                           "Ångström",   "über",   "señorita", "voilà!", "garçon", "Dvořák",      "Øresund"};
    // The fixed seed gives the same lines on every run, which keeps runs comparable.
    std::mt19937 random(12345);
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::string line;
        // The size counts UTF-8 bytes, not letters, so an accented letter counts twice. The word
        // that reaches 90 is kept whole: 89 bytes, a space and a 13-byte word make the longest
        // possible line, 103 bytes.
        while (line.size() < 90) {
            if (!line.empty())
                line += ' ';
            line += words[random() % std::size(words)];
        }
        lines.push_back(line);
    }
    return lines;
}

// Top left corners shared by all four fill workloads. The modulus keeps each square inside the
// bitmap: x is at most 959, so its last column is 1022, and y is at most 4031, so its last row is
// 4094. The memcpy workload does no clipping and relies on this.
struct Rects {
    std::vector<CPoint> at;
    Rects()
    {
        std::mt19937 random(54321);
        for (int i = 0; i < kRects; ++i)
            at.emplace_back(static_cast<int>(random() % (kWidth - kRectSize)),
                            static_cast<int>(random() % (kHeight - kRectSize)));
    }
};

}  // namespace

int main()
{
    const std::vector<std::string> lines = MakeLines();
    // Converted ahead of the timing, so neither side pays for a change of encoding: Zu takes
    // CString, Pango takes the UTF-8 as it is.
    std::vector<CString> wide;
    for (const std::string& l : lines)
        wide.push_back(CString::FromUtf8(l));

    // ---- Text, Zu ----
    CKDib dib;
    dib.Create(kWidth, kHeight, RGB(255, 255, 255));
    LOGFONTW font{};
    // A negative height asks for the character height, without internal leading, in pixels; it
    // matches the absolute size given to Pango below.
    font.lfHeight = -12;
    // sizeof takes in the terminating null: 12 units of 2 bytes, 24 bytes, within the 32 units of
    // lfFaceName.
    std::memcpy(font.lfFaceName, u"DejaVu Sans", sizeof(u"DejaVu Sans"));
    // Larger than the 1024 x 4096 bitmap on both axes, so it cuts nothing off.
    const CRect noClip(0, 0, 32767, 32767);
    CKDibCharaText text;
    text.SetAntiAlias(true);
    text.SetColor(RGB(0, 0, 0));
    const auto zuText = [&] {
        for (int i = 0; i < kLines; ++i) {
            // Create stays inside the timed loop so that layout is measured along with drawing, as
            // pango_layout_set_text makes Pango lay out each line afresh.
            text.Create(wide[static_cast<std::size_t>(i)], CSize(kWidth, kLineStep), &font,
                        DT_SINGLELINE | DT_NOPREFIX);
            text.DrawToDib(&dib, CPoint(0, i * kLineStep), noClip);
        }
    };

    // ---- Text, Pango with Cairo ----
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // White ground, as in the Zu bitmap, so both draw black text over the same background.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in device units, so the font resolution does not scale it as it would a
    // size in points.
    pango_font_description_set_absolute_size(description, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    const auto pangoText = [&] {
        // Needed inside the workload: the source colour is still white from the paint above, and
        // the text would not show.
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < kLines; ++i) {
            pango_layout_set_text(layout, lines[static_cast<std::size_t>(i)].c_str(), -1);
            cairo_move_to(cr, 0, i * kLineStep);
            pango_cairo_show_layout(cr, layout);
        }
        // Completes any pending drawing, so that its cost falls within the timed round.
        cairo_surface_flush(surface);
    };
    const std::vector<Timing> textTimes = Time({zuText, pangoText});

    // ---- Fills ----
    const Rects rects;
    // Laid out like the bitmap, one 32-bit value per pixel, so a square is read from the same row
    // and column it is written to.
    std::vector<std::uint32_t> source(static_cast<std::size_t>(kWidth) * kHeight, 0xFF336699u);
    // The results come back by position, and the rows and ratios below index them as 0 memcpy, 1
    // fill, 2 blend, 3 Cairo blend.
    const std::vector<Timing> fillTimes = Time({
        [&] {
            for (const CPoint& p : rects.at)
                for (int y = p.y; y < p.y + kRectSize; ++y)
                    std::memcpy(dib.GetRow(y) + p.x, source.data() + static_cast<std::size_t>(y) * kWidth + p.x,
                                kRectSize * 4);
        },
        [&] {
            for (const CPoint& p : rects.at)
                CKDibTools::DrawBoxFill(&dib, CRect(p, CSize(kRectSize, kRectSize)), RGB(30, 120, 200), 1.0, noClip);
        },
        [&] {
            for (const CPoint& p : rects.at)
                CKDibTools::DrawBoxFill(&dib, CRect(p, CSize(kRectSize, kRectSize)), RGB(200, 60, 30), 0.5, noClip);
        },
        [&] {
            // The colour and opacity of the Zu blend above, with the channels brought from 0..255
            // to Cairo's 0..1.
            cairo_set_source_rgba(cr, 200 / 255.0, 60 / 255.0, 30 / 255.0, 0.5);
            for (const CPoint& p : rects.at) {
                cairo_rectangle(cr, p.x, p.y, kRectSize, kRectSize);
                // Filling clears the path, so each square is blended on its own and overlaps are
                // blended again, as with the separate DrawBoxFill calls.
                cairo_fill(cr);
            }
            cairo_surface_flush(surface);
        },
    });

    const auto row = [](const char* what, const Timing& t) {
        std::printf("    %-14s %8.3f ms  (median %8.3f ms)\n", what, t.best, t.median);
    };
    std::printf("Zu graphics against Pango/Cairo, best of %d rounds\n", kRuns);
    std::printf("  text: %d lines of DejaVu Sans 12 px, laid out and drawn into %dx%d\n", kLines, kWidth, kHeight);
    row("Zu", textTimes[0]);
    row("Pango/Cairo", textTimes[1]);
    // With 8 ms for Zu and 10 ms for Pango this prints 0.80. The targets are only printed; the
    // exit status is 0 whether they are met or not.
    std::printf("    ratio Zu / Pango    %5.2f  (target <= 1.00)\n", textTimes[0].best / textTimes[1].best);
    std::printf("  fills: %d rectangles of %dx%d\n", kRects, kRectSize, kRectSize);
    row("memcpy", fillTimes[0]);
    row("Zu fill", fillTimes[1]);
    row("Zu blend 0.5", fillTimes[2]);
    row("Cairo blend 0.5", fillTimes[3]);
    std::printf("    ratio fill / memcpy  %5.2f  (target <= 2.00)\n", fillTimes[1].best / fillTimes[0].best);
    std::printf("    ratio blend / memcpy %5.2f  (target <= 2.00)\n", fillTimes[2].best / fillTimes[0].best);
    std::printf("    ratio blend / Cairo  %5.2f\n", fillTimes[2].best / fillTimes[3].best);

    g_object_unref(layout);
    pango_font_description_free(description);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
