// Text: the one layout engine measures what it draws, with the DrawText
// rules; faces come from fontconfig (pinned to DejaVu here).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictra/Font.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/pictra/PictraTools.h"
#include "platform/pictra/TextLayout.h"
#include "tests/platform/pictra/PictraTestSupport.h"

using namespace pictra_test;

namespace {

const CSize kCanvas(320, 120);

// The text drawn in white on black at (10, 10): each pixel's red channel
// is its coverage.
CKDib Draw(const CString& text, const CSize& box, UINT format, const LOGFONTW& font, bool antialias = true)
{
    CKDib dib;
    dib.Create(kCanvas.cx, kCanvas.cy, RGB(0, 0, 0));
    CKDibCharaText painter;
    painter.SetAntiAlias(antialias);
    if (painter.Create(text, box, &font, format))
        painter.DrawToDib(&dib, CPoint(10, 10), kNoClip);
    return dib;
}

// The bounds of what was drawn, relative to (10, 10).
CRect Ink(const CKDib& dib)
{
    CRect ink;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            if (dib.GetPixel(x, y) & 0x00FF0000u)
                ink |= CRect(x - 10, y - 10, x - 9, y - 9);
    return ink;
}

bool SamePixels(const CKDib& a, const CKDib& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetBits(), a.GetBits() + a.GetWidth() * a.GetHeight(), b.GetBits());
}

CRect Extent(const CString& text, const CSize& box, UINT format, const LOGFONTW& font)
{
    CKDibCharaText painter;
    return painter.Create(text, box, &font, format) ? painter.GetExtentRect() : CRect();
}

int Width(const CString& text, const LOGFONTW& font)
{
    return CPictraTools::GetOutputTextExtent(text, &font).cx;
}

// Words laid into lines no wider than `width`, as a word break should,
// decided by measuring alone.
CString BreakByMeasure(const CString& text, int width, const LOGFONTW& font)
{
    CString out, line;
    int start = 0;
    for (CString word = text.Tokenize(u" ", start); !word.IsEmpty(); word = text.Tokenize(u" ", start)) {
        if (line.IsEmpty())
            line = word;
        else if (Width(line + u" " + word, font) <= width)
            line += u" " + word;
        else {
            out += line + u"\n";
            line = word;
        }
    }
    return out + line;
}

}  // namespace

TEST(PictraText, LineHeightIsAscentPlusDescentOfThePinnedFace)
{
    // DejaVu Sans: ascender 1901, descender -483 of 2048 units.
    EXPECT_GT(CPictraTools::GetOutputTextExtent(u"Ag", nullptr).cy, 0);  // the default font
    const LOGFONTW em12 = Font(u"DejaVu Sans", -12);
    EXPECT_EQ(CPictraTools::GetOutputTextExtent(u"Ag", &em12).cy, 14);
    EXPECT_EQ(CPictraTools::GetOutputTextExtent(u"Ag\nAg\nAg", &em12).cy, 3 * 14);
    const LOGFONTW cell15 = Font(u"DejaVu Sans", 15);  // a positive height is the cell
    EXPECT_EQ(CPictraTools::GetOutputTextExtent(u"Ag", &cell15).cy, 15);
    EXPECT_EQ(CPictraTools::GetOutputTextExtent(u"", &em12), CSize(0, 0));
}

TEST(PictraText, MeasuredExtentEqualsTheDrawnOne)
{
    const LOGFONTW font = Font();
    const CString texts[] = {u"Hello, world", u"one\ntwo lines\r\nthree", u"  spaced  out  ", u"trailing break\n",
                             u"W&W"};
    for (const CString& text : texts) {
        const CSize measured = CPictraTools::GetOutputTextExtent(text, &font);
        const CRect extent = Extent(text, CSize(300, 100), DT_NOPREFIX, font);
        EXPECT_EQ(extent.Size(), measured) << text;
        EXPECT_EQ(extent.TopLeft(), CPoint(0, 0)) << text;
        const CRect ink = Ink(Draw(text, CSize(300, 100), DT_NOPREFIX, font));
        EXPECT_FALSE(ink.IsRectEmpty()) << text;
        EXPECT_EQ(ink | extent, extent) << text;  // the ink lies inside the line boxes
    }
    EXPECT_EQ(CPictraTools::GetOutputTextExtent(u"trailing break\n", &font).cy, 14);
}

TEST(PictraText, WordBreakFillsLinesAsMeasuringSays)
{
    const LOGFONTW font = Font();
    const CString text = u"the quick brown fox jumps over the lazy dog again and again";
    for (const int width : {60, 100, 150}) {
        const CString broken = BreakByMeasure(text, width, font);
        const CSize box(width, 110);
        EXPECT_EQ(Extent(text, box, DT_WORDBREAK, font).Size(), CPictraTools::GetOutputTextExtent(broken, &font))
            << width;
        EXPECT_TRUE(SamePixels(Draw(text, box, DT_WORDBREAK, font), Draw(broken, box, 0, font))) << width;
        EXPECT_LE(Extent(text, box, DT_WORDBREAK, font).Width(), width);
    }
    // Spaces at a break are dropped: "a" then many spaces then "b" breaks
    // into two lines that start at the left edge.
    const CString spaced = u"aaaa          bbbb";
    const int w = Width(u"aaaa", font) + 4;
    EXPECT_TRUE(SamePixels(Draw(spaced, CSize(w, 40), DT_WORDBREAK, font), Draw(u"aaaa\nbbbb", CSize(w, 40), 0, font)));
}

TEST(PictraText, AWordWiderThanTheLineIsCutAtACharacter)
{
    const LOGFONTW font = Font();
    const CString word = u"abcdefghijklmnopqrstuvwxyz";
    const int width = 40;
    // Greedy by characters, decided by measuring.
    CString broken, line;
    for (int i = 0; i < word.GetLength(); ++i) {
        const CString next = line + word.Mid(i, 1);
        if (!line.IsEmpty() && Width(next, font) > width) {
            broken += line + u"\n";
            line = word.Mid(i, 1);
        } else {
            line = next;
        }
    }
    broken += line;
    const CSize box(width, 110);
    CKDibCharaText painter;
    ASSERT_TRUE(painter.Create(word, box, &font, DT_WORDBREAK));
    EXPECT_GT(painter.GetLineCount(), 2);
    EXPECT_LE(painter.GetExtentRect().Width(), width);
    EXPECT_TRUE(SamePixels(Draw(word, box, DT_WORDBREAK, font), Draw(broken, box, 0, font)));

    // A line narrower than one character still shows one character a line.
    CKDibCharaText narrow;
    ASSERT_TRUE(narrow.Create(u"WWW", CSize(2, 100), &font, DT_WORDBREAK));
    EXPECT_EQ(narrow.GetLineCount(), 3);
}

TEST(PictraText, EndEllipsisCutsTheLastVisibleLine)
{
    const LOGFONTW font = Font();
    const CString text = u"A very long single line of text";
    const CSize box(100, 20);
    // The longest start of the text that fits with "...", spaces trimmed.
    CString expected;
    for (int k = text.GetLength(); k > 0; --k) {
        CString start = text.Left(k);
        start.TrimRight();
        if (Width(start + u"...", font) <= box.cx) {
            expected = start + u"...";
            break;
        }
    }
    ASSERT_FALSE(expected.IsEmpty());
    const UINT format = DT_SINGLELINE | DT_END_ELLIPSIS;
    EXPECT_EQ(Extent(text, box, format, font).Size(), CPictraTools::GetOutputTextExtent(expected, &font));
    EXPECT_TRUE(SamePixels(Draw(text, box, format, font), Draw(expected, box, DT_SINGLELINE, font)));

    // A text that fits keeps every character.
    EXPECT_TRUE(SamePixels(Draw(u"Short", box, format, font), Draw(u"Short", box, DT_SINGLELINE, font)));

    // With word break and room for two lines: two lines, the second ending
    // in "..." because more text follows.
    const CString many = u"one two three four five six seven eight nine ten";
    CKDibCharaText painter;
    ASSERT_TRUE(painter.Create(many, CSize(80, 30), &font, DT_WORDBREAK | DT_END_ELLIPSIS));
    EXPECT_EQ(painter.GetLineCount(), 2);
    EXPECT_LE(painter.GetExtentRect().Width(), 80);
    const CString lines = BreakByMeasure(many, 80, font);
    const int firstBreak = lines.Find(u'\n');
    const int secondBreak = lines.Find(u'\n', firstBreak + 1);
    CString second = lines.Mid(firstBreak + 1, secondBreak - firstBreak - 1);
    while (!second.IsEmpty() && Width(second + u"...", font) > 80)
        second = second.Left(second.GetLength() - 1);
    second.TrimRight();
    const CString shown = lines.Left(firstBreak) + u"\n" + second + u"...";
    EXPECT_TRUE(SamePixels(Draw(many, CSize(80, 30), DT_WORDBREAK | DT_END_ELLIPSIS, font),
                           Draw(shown, CSize(80, 30), 0, font)))
        << shown;
}

TEST(PictraText, PrefixesUnderlineAndDoubleAmpersandsDrawOne)
{
    const LOGFONTW font = Font();
    const CSize box(200, 40);
    EXPECT_EQ(Extent(u"&File", box, 0, font).Size(), CPictraTools::GetOutputTextExtent(u"File", &font));
    EXPECT_EQ(Extent(u"&File", box, DT_NOPREFIX, font).Size(), CPictraTools::GetOutputTextExtent(u"&File", &font));
    EXPECT_TRUE(SamePixels(Draw(u"A&&B", box, 0, font), Draw(u"A&B", box, DT_NOPREFIX, font)));
    EXPECT_TRUE(SamePixels(Draw(u"AB&", box, 0, font), Draw(u"AB", box, 0, font)));

    // "&File" is "File" with a rule under the F alone, below the baseline.
    const CKDib prefixed = Draw(u"&File", box, 0, font);
    const CKDib plain = Draw(u"File", box, 0, font);
    const int fWidth = Width(u"F", font);
    int changed = 0;
    for (int y = 0; y < kCanvas.cy; ++y)
        for (int x = 0; x < kCanvas.cx; ++x)
            if (prefixed.GetPixel(x, y) != plain.GetPixel(x, y)) {
                ++changed;
                EXPECT_LT(x - 10, fWidth + 1);
                EXPECT_GE(y - 10, 11);  // below the ascent
            }
    EXPECT_GT(changed, fWidth / 2);
}

TEST(PictraText, SingleLineDropsBreaksAndTabsDrawAsSpaces)
{
    const LOGFONTW font = Font();
    const CSize box(200, 60);
    CKDibCharaText painter;
    ASSERT_TRUE(painter.Create(u"ab\ncd\r\nef", box, &font, DT_SINGLELINE));
    EXPECT_EQ(painter.GetLineCount(), 1);
    EXPECT_TRUE(SamePixels(Draw(u"ab\ncd\r\nef", box, DT_SINGLELINE, font), Draw(u"abcdef", box, 0, font)));
    EXPECT_TRUE(SamePixels(Draw(u"a\tb", box, 0, font), Draw(u"a b", box, 0, font)));
}

TEST(PictraText, AlignsEachLineAndPlacesSingleLinesVertically)
{
    const LOGFONTW font = Font();
    const CSize box(200, 50);
    const int w = Width(u"Hello", font);
    const int lh = CPictraTools::GetOutputTextExtent(u"Hello", &font).cy;
    struct Case {
        UINT format;
        CPoint topLeft;
    };
    const Case cases[] = {
        {0, CPoint(0, 0)},
        {DT_CENTER, CPoint((200 - w) / 2, 0)},
        {DT_RIGHT, CPoint(200 - w, 0)},
        {DT_CENTER | DT_RIGHT, CPoint((200 - w) / 2, 0)},
        {DT_SINGLELINE | DT_VCENTER, CPoint(0, (50 - lh) / 2)},
        {DT_SINGLELINE | DT_BOTTOM, CPoint(0, 50 - lh)},
        {DT_VCENTER, CPoint(0, 0)},  // only with DT_SINGLELINE
        {DT_BOTTOM | DT_RIGHT, CPoint(200 - w, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extent(u"Hello", box, c.format, font).TopLeft(), c.topLeft) << std::hex << c.format;

    // Per line: the short line of a centred pair sits in the middle.
    const CRect pair = Extent(u"Hi\nHello", box, DT_CENTER, font);
    EXPECT_EQ(pair, CRect((200 - w) / 2, 0, (200 - w) / 2 + w, 2 * lh));
}

TEST(PictraText, DrawsOutsideTheBoxOnlyWithNoClip)
{
    const LOGFONTW font = Font();
    const CSize box(20, 8);
    const CRect clipped = Ink(Draw(u"Wide text", box, 0, font));
    EXPECT_EQ(clipped | CRect(CPoint(0, 0), box), CRect(CPoint(0, 0), box));
    const CRect free = Ink(Draw(u"Wide text", box, DT_NOCLIP, font));
    EXPECT_GT(free.right, 20);
    EXPECT_GT(free.bottom, 8);
}

TEST(PictraText, FacesFallBackAndFollowTheLogfont)
{
    // An unknown face draws in the face fontconfig prefers.
    const LOGFONTW unknown = Font(u"No Such Face 12345");
    const LOGFONTW preferred = Font(u"");
    EXPECT_GT(Width(u"Fallback", unknown), 0);
    EXPECT_EQ(CPictraTools::GetOutputTextExtent(u"Fallback", &unknown),
              CPictraTools::GetOutputTextExtent(u"Fallback", &preferred));

    const LOGFONTW mono = Font(u"DejaVu Sans Mono");
    EXPECT_EQ(Width(u"iiii", mono), Width(u"WWWW", mono));
    EXPECT_NE(Width(u"iiii", Font()), Width(u"WWWW", Font()));

    // A width asks for a horizontal scale: twice the average doubles the text.
    LOGFONTW wide = Font();
    const int natural = Width(u"Hello world", wide);
    wide.lfWidth = 2 * 1038 * 12 / 2048;  // DejaVu Sans averages 1038 of 2048 units
    EXPECT_NEAR(Width(u"Hello world", wide), 2 * natural, 4);

    // A face with a bold of its own uses it.
    const LOGFONTW bold = Font(u"DejaVu Sans", -12, FW_BOLD);
    EXPECT_FALSE(pictra::Face::Get(&bold)->IsSyntheticBold());
    EXPECT_GT(Width(u"Hello", bold), Width(u"Hello", Font()));

    // Underline: a full-width rule under the line, the extent unchanged.
    LOGFONTW underlined = Font();
    underlined.lfUnderline = 1;
    EXPECT_EQ(Extent(u"under", CSize(200, 40), 0, underlined), Extent(u"under", CSize(200, 40), 0, Font()));
    const CKDib ruled = Draw(u"under", CSize(200, 40), 0, underlined);
    int full = 0;
    for (int y = 10 + 11; y < 10 + 14; ++y) {
        int covered = 0;
        for (int x = 10; x < 10 + Width(u"under", Font()); ++x)
            covered += (ruled.GetPixel(x, y) & 0xFF0000u) != 0;
        full += covered == Width(u"under", Font());
    }
    EXPECT_GE(full, 1);
}

TEST(PictraText, StylesAFaceLacksAreSynthesised)
{
    // The one DejaVu face without a bold or an italic of its own comes with
    // fonts-dejavu-extra; fontconfig puts another face in its place when it
    // is missing.
    const LOGFONTW math = Font(u"DejaVu Math TeX Gyre");
    const auto face = pictra::Face::Get(&math);
    if (!face || face->GetFamily() != "DejaVu Math TeX Gyre")
        GTEST_SKIP() << "DejaVu Math TeX Gyre (fonts-dejavu-extra) is not installed";

    // Made bold: each character one pixel wider.
    const LOGFONTW mathBold = Font(u"DejaVu Math TeX Gyre", -12, FW_BOLD);
    ASSERT_TRUE(pictra::Face::Get(&mathBold)->IsSyntheticBold());
    EXPECT_NEAR(Width(u"Hello", mathBold), Width(u"Hello", math) + 5, 1);

    // Italic without an italic face slants: the same advances, other pixels.
    LOGFONTW mathItalic = math;
    mathItalic.lfItalic = 1;
    EXPECT_TRUE(pictra::Face::Get(&mathItalic)->IsSyntheticItalic());
    EXPECT_EQ(Width(u"Hello", mathItalic), Width(u"Hello", math));
    EXPECT_FALSE(SamePixels(Draw(u"Hello", CSize(200, 40), 0, mathItalic), Draw(u"Hello", CSize(200, 40), 0, math)));
}

TEST(PictraText, AntiAliasingGivesGreyCoverageAndDepthScalesIt)
{
    const LOGFONTW font = Font();
    const auto levels = [](const CKDib& dib) {
        bool grey = false, full = false;
        for (int y = 0; y < dib.GetHeight(); ++y)
            for (int x = 0; x < dib.GetWidth(); ++x) {
                const unsigned r = (dib.GetPixel(x, y) >> 16) & 0xFF;
                grey |= r > 0 && r < 255;
                full |= r == 255;
            }
        return std::make_pair(grey, full);
    };
    EXPECT_EQ(levels(Draw(u"Round shapes", CSize(200, 40), 0, font, true)), std::make_pair(true, true));
    EXPECT_EQ(levels(Draw(u"Round shapes", CSize(200, 40), 0, font, false)), std::make_pair(false, true));

    CKDibCharaText painter;
    painter.SetAntiAlias(true);
    painter.SetAntiAliasQuality(1);  // quality 1 or less: monochrome
    ASSERT_TRUE(painter.Create(u"Round shapes", CSize(200, 40), &font, 0));
    CKDib dib;
    dib.Create(220, 60, RGB(0, 0, 0));
    painter.DrawToDib(&dib, CPoint(10, 10), kNoClip);
    EXPECT_EQ(levels(dib), std::make_pair(false, true));

    // Depth 64 in red over black: full coverage gives half red.
    dib.Fill(Px(0, 0, 0));
    painter.SetColor(RGB(255, 0, 0) | 0xFF000000u);
    painter.SetColorDepth(64);
    painter.DrawToDib(&dib, CPoint(10, 10), kNoClip);
    unsigned brightest = 0;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) {
            brightest = std::max(brightest, (dib.GetPixel(x, y) >> 16) & 0xFFu);
            EXPECT_EQ(dib.GetPixel(x, y) & 0xFFFFu, 0u);
        }
    EXPECT_EQ(brightest, 128u);
}

TEST(PictraText, RefusesNothingToDrawAndRelaysOutAtANewSize)
{
    const LOGFONTW font = Font();
    CKDibCharaText painter;
    EXPECT_FALSE(painter.Create(u"", CSize(100, 20), &font, 0));
    EXPECT_FALSE(painter.Create(u"text", CSize(0, 20), &font, 0));
    EXPECT_FALSE(painter.Create(u"text", CSize(100, -1), &font, 0));
    EXPECT_FALSE(painter.IsCreated());
    EXPECT_TRUE(painter.GetExtentRect().IsRectEmpty());

    ASSERT_TRUE(painter.Create(u"right", CSize(100, 20), nullptr, DT_RIGHT));  // the default font
    EXPECT_EQ(painter.GetExtentRect().right, 100);
    painter.SetSize(CSize(150, 20));
    CKDib dib;
    dib.Create(200, 30);
    EXPECT_TRUE(painter.DrawToDib(&dib, CPoint(0, 0), kNoClip));
    EXPECT_EQ(painter.GetExtentRect().right, 150);
    painter.Destroy();
    EXPECT_FALSE(painter.IsCreated());
    EXPECT_FALSE(painter.DrawToDib(&dib, CPoint(0, 0), kNoClip));
}

TEST(PictraText, HugeBoxesSizesAndTextsStayInRange)
{
    const LOGFONTW font = Font();
    // Aligned in a box a billion pixels wide.
    const int far = 1000000000, width = Width(u"far", font);
    const CRect line = Extent(u"far", CSize(100, 20), 0, font);
    EXPECT_EQ(Extent(u"far", CSize(far, 20), DT_CENTER, font), line + CPoint((far - width) / 2, 0));
    EXPECT_EQ(Extent(u"far", CSize(far, 20), DT_RIGHT, font), line + CPoint(far - width, 0));

    // A line wider than an int counts in 1/64 pixels.
    const LOGFONTW large = Font(u"DejaVu Sans", -1000);
    const CString half(std::u16string(50000, u'W'));
    const int halfWidth = Width(half, large);
    EXPECT_GT(halfWidth, 40000000);
    EXPECT_NEAR(Width(half + half, large), 2.0 * halfWidth, 2);

    // Unpaired surrogates stand for U+FFFD.
    EXPECT_EQ(Width(u"a\xD800"
                    u"b\xDC00",
                    font),
              Width(u"a\xFFFD"
                    u"b\xFFFD",
                    font));

    // Unclipped, a long text at the largest size would need gigabytes of
    // coverage: it draws nothing. Clipped to its box, it draws what shows.
    const LOGFONTW giant = Font(u"DejaVu Sans", -100000);
    const CString blocks(std::u16string(4000, u'\x2588'));  // full blocks cover their whole cell
    CKDibCharaText painter;
    ASSERT_TRUE(painter.Create(blocks, CSize(INT_MAX, INT_MAX), &giant, DT_NOCLIP));
    CKDib dib;
    dib.Create(64, 64, RGB(0, 0, 0));
    EXPECT_FALSE(painter.DrawToDib(&dib, CPoint(0, 0), kNoClip));
    ASSERT_TRUE(painter.Create(blocks, CSize(64, 64), &giant, DT_SINGLELINE | DT_VCENTER));
    ASSERT_TRUE(painter.DrawToDib(&dib, CPoint(0, 0), kNoClip));
    EXPECT_EQ(dib.GetPixel(32, 32), Px(255, 255, 255));
}

TEST(PictraText, DrawsAlikeAfterItsFaceAndGlyphCachesAreTrimmed)
{
    // Glyphs at 800 pixels fill a face's glyph cache past its budget; the
    // next layout empties it and renders them again.
    const LOGFONTW large = Font(u"DejaVu Sans", -800);
    const CString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const auto draw = [&] {
        CKDibCharaText painter;
        CKDib dib;
        dib.Create(400, 300, RGB(0, 0, 0));
        if (painter.Create(letters, CSize(40000, 1000), &large, 0))
            painter.DrawToDib(&dib, CPoint(-9000, -400), kNoClip);
        return dib;
    };
    const CKDib first = draw();
    EXPECT_GT(pictra::Face::Get(&large)->CacheBytes(), pictra::Face::kCacheBudget);
    EXPECT_TRUE(SamePixels(draw(), first));
    EXPECT_NE(Ink(first), CRect());

    // More faces than are kept: a layout that holds an early face still
    // draws with it.
    const LOGFONTW serif = Font(u"DejaVu Serif", -13);
    pictra::TextLayout layout;
    ASSERT_TRUE(pictra::LayOutText(u"held", &serif, CSize(100, 20), 0, layout));
    pictra::TextImage before, after;
    pictra::RenderText(layout, true, nullptr, before);
    for (int height = 1; height <= 40; ++height) {
        const LOGFONTW other = Font(u"DejaVu Sans", -20 - height);
        EXPECT_GT(Width(u"x", other), 0);
    }
    pictra::RenderText(layout, true, nullptr, after);
    EXPECT_EQ(after.rect, before.rect);
    EXPECT_EQ(after.coverage, before.coverage);
}

TEST(PictraText, ThreadsLayOutTheSameTextAlike)
{
    const LOGFONTW fonts[] = {Font(), Font(u"DejaVu Serif", -14), Font(u"DejaVu Sans Mono", 16, FW_BOLD)};
    const CKDib expected = Draw(u"Shared faces and glyph caches", CSize(300, 100), DT_WORDBREAK, fonts[0]);
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                Draw(u"other text", CSize(300, 100), 0, fonts[(t + static_cast<std::size_t>(i)) % 3]);
                mismatches[t] += !SamePixels(
                    Draw(u"Shared faces and glyph caches", CSize(300, 100), DT_WORDBREAK, fonts[0]), expected);
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (const int m : mismatches)
        EXPECT_EQ(m, 0);
}
