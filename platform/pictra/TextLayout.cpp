/*
 * Turns UTF-16 text into placed glyphs and rules, and those into a map of coverage bytes.
 * LayOutText splits the text into paragraphs, shapes them, breaks them into lines, shortens the
 * last line for an ellipsis if asked, and then walks a pen along each line. RenderText takes that
 * layout, renders its glyphs and adds them up inside the clip. Both hold the lock of the face
 * while they work with it. Lines point into the paragraph list, so that list must not change once
 * lines exist.
 */
#include "platform/pictra/TextLayout.h"

#include <algorithm>
#include <climits>

#include "platform/pictra/KDib.h"

namespace pictra {
namespace {

// `text`, `mnemonic` and `advance` run in parallel, one entry per code point. `glyphs` may have
// another length; a glyph's cluster is the index of the character it belongs to.
struct Paragraph {
    std::vector<char32_t> text;
    std::vector<bool> mnemonic;  // drawn underlined ("&x")
    std::vector<ShapedGlyph> glyphs;
    std::vector<int> advance;  // per character, 1/64 pixel
};

// The characters [start, end) of a paragraph it does not own; `ellipsis` asks for the dots after
// them.
struct Line {
    const Paragraph* paragraph = nullptr;
    int start = 0;
    int end = 0;
    bool ellipsis = false;
};

// The ideographic space U+3000 is dropped at line breaks like a plain one. Other spaces, such as
// the no-break space U+00A0, count as part of a word.
bool IsSpace(char32_t c)
{
    return c == U' ' || c == 0x3000;
}

// Characters between which a line may break without a space.
bool BreaksAnywhere(char32_t c)
{
    // The first range includes U+3000, so BreakWords has to skip spaces before it asks this.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// UTF-16 to paragraphs of code points, with line breaks, prefixes and
// control characters handled (see the header).
std::vector<Paragraph> Split(std::u16string_view text, bool singleLine, bool prefix)
{
    // Starting with one paragraph gives even an empty text one line, and so a height.
    std::vector<Paragraph> out(1);
    bool pendingMnemonic = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. A half
        // without its partner becomes U+FFFD below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c == U'\r' || c == U'\n') {
            // CR LF counts as one break.
            if (c == U'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            pendingMnemonic = false;
            // A break at the very end opens no further line: "a\n" is one line, "a\n\n" two. In
            // single-line mode breaks vanish, and the text on both sides is joined without a
            // space.
            if (!singleLine && i + 1 < n)
                out.emplace_back();
            continue;
        }
        // "&&" falls through as one plain "&". A lone "&" is dropped and marks the next character
        // kept, or nothing at the end of a line.
        if (prefix && c == U'&') {
            if (i + 1 < n && text[i + 1] == u'&') {
                ++i;
            } else {
                pendingMnemonic = true;
                continue;
            }
        }
        // A tab becomes a single space, with no tab stops; the remaining control characters are
        // dropped.
        if (c == U'\t')
            c = U' ';
        else if (c < 0x20 || c == 0x7F)
            continue;
        out.back().text.push_back(c);
        out.back().mnemonic.push_back(pendingMnemonic);
        pendingMnemonic = false;
    }
    return out;
}

// Widths and pens are 1/64 pixels in 64 bits: a long text at a large
// size is wider than an int counts. Glyphs and rules further than kFar
// from the box are dropped, so that the pixels of a glyph (however large,
// far less than kFar across) are in int range; the extent is clamped to
// that range.
constexpr long long kFar = 1LL << 30;
constexpr long long kUnbounded = LLONG_MAX / 4;

long long Sum(const Paragraph& p, int start, int end)
{
    long long total = 0;
    for (int i = start; i < end; ++i)
        total += p.advance[static_cast<std::size_t>(i)];
    return total;
}

// Rounds up, so that a partly used pixel counts: 64 units are 1 pixel, 65 are 2.
long long Pixels(long long units)
{
    return (units + 63) >> 6;
}

bool IsNear(long long v)
{
    return v >= -kFar && v <= kFar;
}

// For the ends of rules, which are pulled into range rather than dropped, so a very long underline
// still crosses the box.
int Near(long long v)
{
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

int ToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The glyphs of the characters [start, end) of a paragraph: a run of its
// glyphs, since HarfBuzz gives monotone clusters (rising for left-to-right
// text, falling for right-to-left).
std::pair<std::size_t, std::size_t> GlyphRun(const std::vector<ShapedGlyph>& glyphs, int start, int end)
{
    // Equal or single clusters are treated as rising. In falling text the ends swap: for clusters
    // 3 2 1 0 and characters [1, 3), at(3) is 1 and at(1) is 3, which selects clusters 2 and 1.
    const bool falling = glyphs.size() > 1 && glyphs.front().cluster > glyphs.back().cluster;
    const auto at = [&](int character) {
        const auto c = static_cast<std::uint32_t>(character);
        const auto it = falling ? std::partition_point(glyphs.begin(), glyphs.end(),
                                                       [c](const ShapedGlyph& g) { return g.cluster >= c; })
                                : std::partition_point(glyphs.begin(), glyphs.end(),
                                                       [c](const ShapedGlyph& g) { return g.cluster < c; });
        return static_cast<std::size_t>(it - glyphs.begin());
    };
    return falling ? std::make_pair(at(end), at(start)) : std::make_pair(at(start), at(end));
}

// Greedy breaking of one paragraph into lines no wider than `maxWidth`.
void BreakWords(const Paragraph& p, long long maxWidth, std::vector<Line>& lines)
{
    const int n = static_cast<int>(p.text.size());
    const auto space = [&](int i) { return IsSpace(p.text[static_cast<std::size_t>(i)]); };
    int lineStart = 0;
    // Each round adds one line and moves lineStart forward, because a line keeps at least one
    // character; that is what ends the loop.
    do {
        int end = lineStart;  // the line's content so far
        long long width = 0;
        int pos = lineStart;
        int next = n;  // where the next line starts
        // Each turn tries the spaces at `pos` together with the word after them, and `end` moves
        // on only when both fit. With 10 units per character and a maximum of 50, "ab cd ef" takes
        // "ab" (20), then " cd" (50); " ef" does not fit, so the line is [0, 5) and the next
        // starts at 6.
        while (true) {
            int wordStart = pos;
            while (wordStart < n && space(wordStart))
                ++wordStart;
            int wordEnd = wordStart;
            if (wordStart < n && BreaksAnywhere(p.text[static_cast<std::size_t>(wordStart)]))
                wordEnd = wordStart + 1;
            else
                while (wordEnd < n && !space(wordEnd) && !BreaksAnywhere(p.text[static_cast<std::size_t>(wordEnd)]))
                    ++wordEnd;
            const long long spaces = Sum(p, pos, wordStart);
            if (wordStart == n) {  // only trailing spaces remain: kept when they fit
                // If nothing but spaces is left for the line, they are kept even when too wide.
                if (width + spaces <= maxWidth || end == lineStart)
                    end = n;
                next = n;
                break;
            }
            const long long word = Sum(p, wordStart, wordEnd);
            if (width + spaces + word <= maxWidth) {
                width += spaces + word;
                end = pos = wordEnd;
                continue;
            }
            if (end > lineStart) {  // break before the word, dropping the spaces
                next = wordStart;
                break;
            }
            // The first word is wider than the line: cut it after the last
            // character that fits, keeping at least one.
            end = lineStart;
            while (end < n && (end == lineStart || width + p.advance[static_cast<std::size_t>(end)] <= maxWidth))
                width += p.advance[static_cast<std::size_t>(end++)];
            next = end;
            // Spaces after the cut are dropped as at an ordinary break, so the next line does not
            // open with them.
            while (next < n && space(next))
                ++next;
            break;
        }
        lines.push_back(Line{&p, lineStart, end, false});
        lineStart = next;
    } while (lineStart < n);
}

void AddRule(TextLayout& out, long long left, long long right, long long top, int thickness)
{
    // Empty rules and those too far above or below are left out.
    if (right > left && IsNear(top))
        out.rules.emplace_back(Near(left), Near(top), Near(right), Near(top + thickness));
}

}  // namespace

// A box width of 0 or less sets no limit. The box steers breaking, the ellipsis and alignment but
// clips nothing, so glyphs may lie outside it. The result is false only when no face is found;
// `out` has been reset by then.
bool LayOutText(std::u16string_view text, const LOGFONTW* font, const CSize& box, UINT format, TextLayout& out)
{
    out = TextLayout{};
    out.face = Face::Get(font);
    if (!out.face)
        return false;
    Face& face = *out.face;
    std::lock_guard guard(face.Lock());

    const bool singleLine = (format & DT_SINGLELINE) != 0;
    std::vector<Paragraph> paragraphs = Split(text, singleLine, (format & DT_NOPREFIX) == 0);
    for (Paragraph& p : paragraphs) {
        face.Shape(p.text.data(), static_cast<int>(p.text.size()), p.glyphs);
        p.advance.assign(p.text.size(), 0);
        // A glyph's advance goes wholly to the character its cluster names. A ligature of three
        // characters 900 units wide gives 900, 0, 0, so sums over whole clusters stay right.
        for (const ShapedGlyph& g : p.glyphs)
            if (g.cluster < p.advance.size())
                p.advance[g.cluster] += g.advance;
    }

    const long long maxWidth = box.cx > 0 ? box.cx * 64LL : kUnbounded;
    std::vector<Line> lines;
    for (const Paragraph& p : paragraphs) {
        if ((format & DT_WORDBREAK) && !singleLine && box.cx > 0 && !p.text.empty())
            BreakWords(p, maxWidth, lines);
        else
            lines.push_back(Line{&p, 0, static_cast<int>(p.text.size()), false});
    }

    const int lineHeight = face.LineHeight();
    const std::vector<ShapedGlyph>& dots = face.Ellipsis();
    long long dotsWidth = 0;
    for (const ShapedGlyph& g : dots)
        dotsWidth += g.advance;
    if ((format & DT_END_ELLIPSIS) && box.cx > 0 && !lines.empty()) {
        // Counts the whole lines that fit the height, at least one: a box 50 high with lines of 20
        // takes 2. The inner maximum prevents a division by zero.
        const std::size_t fit =
            singleLine ? 1 : static_cast<std::size_t>(std::max(1, box.cy / std::max(1, lineHeight)));
        bool cut = lines.size() > fit;
        if (cut)
            lines.resize(fit);
        Line& last = lines.back();
        // Dropped lines call for the dots even when the last line kept is narrow. Earlier lines
        // that are too wide are not shortened.
        cut = cut || Sum(*last.paragraph, last.start, last.end) > maxWidth;
        if (cut) {
            const auto space = [&](int i) { return IsSpace(last.paragraph->text[static_cast<std::size_t>(i)]); };
            long long width = Sum(*last.paragraph, last.start, last.end);
            // Takes characters off the end until the dots fit: at 700 units with dots of 90, a
            // maximum of 640 and characters of 60, three go (700 to 520). In a box narrower than
            // the dots all the characters go and the dots are still drawn.
            while (last.end > last.start && width + dotsWidth > maxWidth)
                width -= last.paragraph->advance[static_cast<std::size_t>(--last.end)];
            // Removes the spaces left before the dots. `width` may be stale after this; the
            // placing loop sums the line again.
            while (last.end > last.start && space(last.end - 1))
                --last.end;
            last.ellipsis = true;
        }
    }

    // Vertical alignment applies to single-line text alone. The offset is negative when the line
    // is taller than the box: heights 10 and 20 centred give -5.
    long long verticalOffset = 0;
    if (singleLine && (format & DT_VCENTER))
        verticalOffset = (static_cast<long long>(box.cy) - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        verticalOffset = static_cast<long long>(box.cy) - lineHeight;

    // Read for its underline and strike-out flags; without a font both are zero and draw no rule.
    LOGFONTW style = font ? *font : LOGFONTW{};
    long long left = LLONG_MAX, right = LLONG_MIN;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        const Paragraph& p = *line.paragraph;
        const long long content = Sum(p, line.start, line.end);
        const long long width = Pixels(content + (line.ellipsis ? dotsWidth : 0));
        long long x = 0;
        // x is negative when the line is wider than the box: 130 pixels centred in 100 start at
        // -15 and overhang both sides equally.
        if (format & DT_CENTER)
            x = (box.cx - width) / 2;
        else if (format & DT_RIGHT)
            x = box.cx - width;
        // An empty line must not stretch the extent to the place where alignment puts it.
        if (width > 0) {
            left = std::min(left, x);
            right = std::max(right, x + width);
        }
        const long long top = static_cast<long long>(k) * lineHeight + verticalOffset;
        const long long baseline = top + face.Ascent();
        // A line this far away gets no glyphs or rules but still counts in the extent and the
        // number of lines.
        if (!IsNear(baseline))
            continue;

        long long pen = x * 64;
        const auto place = [&](const ShapedGlyph& g) {
            // Rounds to the nearest pixel while the pen keeps its fractions, so errors do not add
            // up: advances of 100 units place glyphs at 0, 2 and 3.
            const long long gx = (pen + g.offsetX + 32) >> 6;
            if (IsNear(gx))
                out.glyphs.push_back(
                    PlacedGlyph{g.glyph, static_cast<int>(gx), static_cast<int>(baseline - ((g.offsetY + 32) >> 6))});
            // The pen moves on even when the glyph was dropped, so that later ones keep their
            // places.
            pen += g.advance;
        };
        const auto [first, last] = GlyphRun(p.glyphs, line.start, line.end);
        for (std::size_t i = first; i < last; ++i)
            place(p.glyphs[i]);
        if (line.ellipsis)
            for (const ShapedGlyph& g : dots)
                place(g);

        // The glyph pen has already passed the line, so mnemonic underlines need a second walk,
        // this time by character.
        long long charPen = x * 64;
        for (int i = line.start; i < line.end; ++i) {
            const int advance = p.advance[static_cast<std::size_t>(i)];
            if (p.mnemonic[static_cast<std::size_t>(i)])
                AddRule(out, (charPen + 32) >> 6, (charPen + advance + 32) >> 6, baseline + face.UnderlineTop(),
                        face.UnderlineThickness());
            charPen += advance;
        }
        // Runs under the whole line, the dots included.
        if (style.lfUnderline)
            AddRule(out, x, x + width, baseline + face.UnderlineTop(), face.UnderlineThickness());
        if (style.lfStrikeOut)
            AddRule(out, x, x + width, baseline + face.StrikeTop(), face.StrikeThickness());
    }
    out.lines = static_cast<int>(lines.size());
    if (lines.empty())
        return true;
    // No line had any width, so the starting extremes are still there and must not reach the
    // extent.
    if (left > right)
        left = right = 0;
    out.extent = CRect(ToInt(left), ToInt(verticalOffset), ToInt(right),
                       ToInt(verticalOffset + static_cast<long long>(out.lines) * lineHeight));
    return true;
}

// Works in two passes: the first renders the glyphs and finds their bounds, since the map cannot
// be sized before; the second adds their coverage. A null `clip` means no limit. `out` is emptied
// first, so each early return leaves an empty map and rectangle.
void RenderText(const TextLayout& layout, bool antialias, const CRect* clip, TextImage& out)
{
    out.coverage.clear();
    out.rect.SetRectEmpty();
    if (!layout.face)
        return;
    Face& face = *layout.face;
    std::lock_guard guard(face.Lock());

    // The glyphs held at once are bounded too: the cache is trimmed before
    // (never during: `rendered` points into it), and a text whose glyphs or
    // map would take more than a bitmap's worth of pixels draws nothing.
    face.TrimCache();
    const std::size_t budget = Face::kCacheBudget + static_cast<std::size_t>(CKDib::kMaxPixels);
    // Measures what remains after clipping, so a huge text seen through a small clip can still be
    // drawn.
    const auto tooLarge = [&](const CRect& r) {
        CRect shown = r;
        return (!clip || shown.IntersectRect(shown, *clip)) &&
               static_cast<long long>(shown.Width()) * shown.Height() > CKDib::kMaxPixels;
    };
    std::vector<const Glyph*> rendered;
    rendered.reserve(layout.glyphs.size());
    CRect ink;
    for (const PlacedGlyph& g : layout.glyphs) {
        const Glyph& glyph = face.Render(g.glyph, antialias);
        rendered.push_back(&glyph);
        // `top` counts upwards from the baseline: with y 20, top 12 and height 15 the glyph covers
        // rows 8 to 22.
        ink |= CRect(g.x + glyph.left, g.y - glyph.top, g.x + glyph.left + glyph.width, g.y - glyph.top + glyph.height);
        // Checked after each glyph, so that a long text stops early instead of rendering
        // everything first.
        if (face.CacheBytes() > budget || tooLarge(ink))
            return;
    }
    for (const CRect& rule : layout.rules)
        ink |= rule;
    // From here the map covers only what shows through the clip, and the second pass cuts glyphs
    // and rules to it.
    if (clip && !ink.IntersectRect(ink, *clip))
        return;
    if (ink.IsRectEmpty() || tooLarge(ink))
        return;
    out.rect = ink;
    const int width = ink.Width();
    out.coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(ink.Height()), 0);
    const auto at = [&](int x, int y) {
        return out.coverage.data() + static_cast<std::size_t>(y - ink.top) * width + (x - ink.left);
    };

    // rendered[i] belongs to layout.glyphs[i]; the first pass pushes one entry for each glyph or
    // returns.
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const PlacedGlyph& g = layout.glyphs[i];
        const Glyph& glyph = *rendered[i];
        CRect r(g.x + glyph.left, g.y - glyph.top, g.x + glyph.left + glyph.width, g.y - glyph.top + glyph.height);
        // Taken before `r` is cut, because offsets into the glyph's own rows count from its uncut
        // corner: a glyph starting at -3 in a map starting at 0 skips 3 source columns.
        const CPoint origin = r.TopLeft();
        if (!r.IntersectRect(r, ink))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint8_t* src =
                glyph.coverage.data() + static_cast<std::size_t>(y - origin.y) * glyph.width + (r.left - origin.x);
            std::uint8_t* dst = at(r.left, y);
            for (int x = 0; x < r.Width(); ++x) {
                // The sum is capped rather than allowed to wrap: 200 + 100 gives 255, not 44.
                const unsigned sum = dst[x] + src[x];  // neighbouring glyphs add up
                dst[x] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
            }
        }
    }
    // Rules come after the glyphs and set full coverage instead of adding to it, so they are solid
    // where they cross a letter.
    for (const CRect& rule : layout.rules) {
        CRect r;
        if (!r.IntersectRect(rule, ink))
            continue;
        for (int y = r.top; y < r.bottom; ++y)
            std::fill(at(r.left, y), at(r.right, y), std::uint8_t{255});
    }
}

}  // namespace pictra
