// The element draw: defaults, what re-renders a text, the clip, indexes by
// kind, copies, the host's bitmap copied at once, and pixels drawn.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "list/ZuElementDraw.h"
#include "tests/support/Bgra.h"

using namespace ZuEx;
using namespace zutest;

namespace {

using CDrawInfo = CZuElementDraw::CDrawInfo;

// Adds text and image infos to an element draw, draws them into a bitmap in memory, and checks
// either how often a text had to be prepared or which pixels came out. Settings made on the
// element reach its infos unless an info has an Org value of its own. Draw prepares a text only
// when what it shows has changed, so a counting text info, put in through NewTextInfo, makes that
// work visible. The other tests cover index rules, rearranging, copies and the ownership of image
// bits.
LOGFONTW Font(int height)
{
    LOGFONTW font{};
    std::u16string_view face = u"DejaVu Sans";
    face.copy(font.lfFaceName, face.size());
    font.lfHeight = height;
    return font;
}

// A text info that counts its renders (a Create that had to prepare).
class CCountingText : public CZuElementDraw::CTextInfo {
public:
    // The check has to come before the base call, which prepares the text and would hide that it
    // was missing. A Create on a text that is still prepared is not counted.
    bool Create() override
    {
        if (!GetCharaText().IsCreated())
            ++renders;
        return CTextInfo::Create();
    }
    // Never reset by the class itself; a test zeroes it before the draw it wants to measure.
    int renders = 0;
};

// AddText takes its info from NewTextInfo, so each text added to this draw is a counting one.
class CCountingDraw : public CZuElementDraw {
protected:
    CTextInfo* NewTextInfo() override { return new CCountingText; }
};

// The cast is unchecked, so it is valid only for a text info added to a CCountingDraw. An image
// info or one from a plain draw would be undefined behaviour.
CCountingText* Counting(CDrawInfo* info)
{
    return static_cast<CCountingText*>(info);
}

// Number of pixels of the rectangle that are not black.
int Lit(const CKDib& dib, const CRect& rect)
{
    // Right and bottom are exclusive, and the mask drops the top byte, so a black pixel counts as
    // unlit whatever its alpha.
    int lit = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if ((dib.GetPixel(x, y) & 0xFFFFFFu) != 0)
                ++lit;
    return lit;
}

// Far larger than the bitmaps used here, so this clip itself cuts nothing off.
const CRect kClip(0, 0, 32767, 32767);

TEST(ElementDraw, ANewElementAndInfoHaveTheDefaults)
{
    CZuElementDraw draw;
    EXPECT_EQ(draw.GetPaintRect(), CRect());
    EXPECT_EQ(draw.GetLogFont(), nullptr);
    EXPECT_EQ(draw.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(draw.GetColorDepth(), 128);
    EXPECT_EQ(draw.GetTextFormat(), 0x8934u);
    EXPECT_EQ(draw.GetAntiAliasQuality(), 1);

    CDrawInfo* info = draw.AddText(u"t", CRect(1, 2, 3, 4), u"name");
    EXPECT_EQ(info->GetLogFont(), nullptr);
    EXPECT_EQ(info->GetColor(), 0xFFFFFFu);
    EXPECT_EQ(info->GetColorDepth(), 128);
    EXPECT_EQ(info->GetTextFormat(), 0x8934u);
    EXPECT_EQ(info->GetAntiAliasQuality(), 1);
    EXPECT_TRUE(info->IsVisible());
    EXPECT_EQ(info->GetName(), CString(u"name"));
    EXPECT_EQ(info->GetTextValue(), CString(u"t"));
    EXPECT_EQ(draw.GetInfoRect(0), CRect(1, 2, 3, 4));
    EXPECT_EQ(draw.GetInfoRect(1), CRect()) << "out of range";
    // With one info only index 0 is valid. Reads outside the range give an empty value, null or
    // false, and the setters below do nothing.
    EXPECT_EQ(draw.GetInfo(-1), nullptr);
    EXPECT_FALSE(draw.IsInfoVisible(1));
    draw.SetInfoVisible(5, false);  // ignored
    draw.SetInfoRearrange(5, CKRearrangeRect());
}

TEST(ElementDraw, OnlyChangesOfWhatATextShowsRenderItAgain)
{
    CKDib dib;
    ASSERT_TRUE(dib.Create(200, 60));
    const UINT format = 0x24;
    const int quality = 3;
    // Each change is made after a first draw, and renders tells whether the next draw must prepare
    // the text again. Moving the rectangle from 0..100 to 5..105 keeps its width of 100 and costs
    // nothing, while 0..90 changes the width and does.
    struct Case {
        const char* what;
        std::function<void(CZuElementDraw&, CDrawInfo&)> change;
        bool renders;
    } cases[] = {
        {"nothing", [](CZuElementDraw&, CDrawInfo&) {}, false},
        {"a move", [](CZuElementDraw&, CDrawInfo& i) { i.SetPaintRect(CRect(5, 5, 105, 25)); }, false},
        {"an offset", [](CZuElementDraw& d, CDrawInfo&) { d.SetOffset(0, CPoint(3, 3)); }, false},
        {"the colour and depth",
         [](CZuElementDraw& d, CDrawInfo&) {
             // Colour and depth are applied while drawing and are no part of the prepared text.
             d.SetColor(0xFF);
             d.SetColorDepth(64);
         },
         false},
        {"the width", [](CZuElementDraw&, CDrawInfo& i) { i.SetPaintRect(CRect(0, 0, 90, 20)); }, true},
        {"the text", [](CZuElementDraw& d, CDrawInfo&) { d.SetText(0, u"other"); }, true},
        {"the same text", [](CZuElementDraw& d, CDrawInfo&) { d.SetText(0, u"text"); }, false},
        {"the element's format", [&](CZuElementDraw& d, CDrawInfo&) { d.SetTextFormat(format); }, true},
        {"the element's format under a format Org",
         [&](CZuElementDraw& d, CDrawInfo& i) {
             // Setting the Org may itself call for a render, so a draw is made here to get that
             // over with. What is left to measure is the element's later change, which the Org
             // shields the info from.
             i.SetTextFormatOrg(&format);
             d.Draw(&dib, CPoint(), kClip);
             d.SetTextFormat(0x20);
         },
         false},
        {"the element's quality", [&](CZuElementDraw& d, CDrawInfo&) { d.SetAntiAliasQaulity(quality); }, true},
        {"the element's font",
         [](CZuElementDraw& d, CDrawInfo&) {
             // f is gone when the lambda returns, before the next draw, so the element has to keep
             // its own copy of the font.
             LOGFONTW f = Font(-20);
             d.SetLogFont(&f);
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CCountingDraw draw;
        CDrawInfo* info = draw.AddText(u"text", CRect(0, 0, 100, 20), u"t");
        draw.Draw(&dib, CPoint(), kClip);
        // Makes sure a prepared text exists; otherwise the second draw would render in every case.
        ASSERT_EQ(Counting(info)->renders, 1);
        k.change(draw, *info);
        // Reset after the change, so a render made inside it, as in the format Org case, is not
        // counted.
        Counting(info)->renders = 0;
        draw.Draw(&dib, CPoint(), kClip);
        EXPECT_EQ(Counting(info)->renders, k.renders ? 1 : 0);
    }
}

TEST(ElementDraw, AFormatOrgKeepsTheEffectiveFormatUntilCleared)
{
    CCountingDraw draw;
    CDrawInfo* info = draw.AddText(u"text", CRect(0, 0, 100, 20), u"t");
    CKDib dib;
    ASSERT_TRUE(dib.Create(100, 20));
    const UINT org = 0x21;
    info->SetTextFormatOrg(&org);
    draw.SetTextFormat(0x22);
    draw.Draw(&dib, CPoint(), kClip);
    // The info's own 0x21 wins over the element's 0x22, which is still remembered underneath.
    EXPECT_EQ(info->GetTextFormat(), org);
    Counting(info)->renders = 0;

    // A second variable with the same value, so the setter must compare values and not addresses.
    const UINT same = org;
    info->SetTextFormatOrg(&same);
    draw.Draw(&dib, CPoint(), kClip);
    EXPECT_EQ(Counting(info)->renders, 0) << "the value already set does nothing";

    // Null removes the Org and uncovers the inherited 0x22. The effective format moves from 0x21
    // to 0x22, which is why the next draw renders once.
    info->SetTextFormatOrg(nullptr);
    EXPECT_EQ(info->GetTextFormat(), 0x22u) << "the inherited format followed the element";
    draw.Draw(&dib, CPoint(), kClip);
    EXPECT_EQ(Counting(info)->renders, 1);
    EXPECT_EQ(info->GetTextFormatOrg(), nullptr);
}

TEST(ElementDraw, AnInfoOutsideTheClipOrHiddenPreparesNothing)
{
    CCountingDraw draw;
    draw.SetPaintRect(CRect(0, 0, 100, 40));
    CDrawInfo* info = draw.AddText(u"text", CRect(0, 0, 100, 20), u"t");
    CKDib dib;
    ASSERT_TRUE(dib.Create(100, 100));
    // The clip begins at y 50 and the text ends at 20. The element still reports success, while
    // the info on its own returns false for having drawn nothing.
    EXPECT_TRUE(draw.Draw(&dib, CPoint(), CRect(0, 50, 100, 100)));
    EXPECT_FALSE(info->Draw(&dib, CPoint(), CRect(0, 50, 100, 100)));
    EXPECT_TRUE(draw.Draw(&dib, CPoint(0, 200), kClip)) << "below the DIB";
    info->SetVisible(false);
    draw.Draw(&dib, CPoint(), kClip);
    // Covers all the draws above: outside the clip, below the bitmap and hidden.
    EXPECT_EQ(Counting(info)->renders, 0);
}

TEST(ElementDraw, KindIndexesSkipTheOtherKind)
{
    CZuElementDraw draw;
    draw.AddImage(u"a.png", CRect(), u"image");
    draw.AddText(u"first", CRect(), u"text1");
    draw.AddText(u"second", CRect(), u"text2");
    // Counts texts only: text 0 is the info at position 1, because the image holds position 0.
    draw.SetText(0, u"changed");
    CString text;
    EXPECT_TRUE(draw.GetText(0, text));
    EXPECT_EQ(text, CString(u"changed"));
    EXPECT_EQ(draw.GetInfo(1)->GetTextValue(), CString(u"changed"));
    EXPECT_EQ(draw.GetInfo(0)->GetTextValue(), CString(u"a.png"));
    EXPECT_FALSE(draw.GetText(2, text));
    draw.SetImage(0, u"b.png");
    draw.SetImage(1, u"c.png");  // ignored
    EXPECT_EQ(draw.GetInfo(0)->GetTextValue(), CString(u"b.png"));
    // Counts positions over both kinds, so 2 is the second text, which GetText knows as 1.
    draw.SetInfoTextValue(2, u"by position");
    EXPECT_TRUE(draw.GetText(1, text));
    EXPECT_EQ(text, CString(u"by position"));
}

TEST(ElementDraw, PaintRectChangesRearrangeEveryInfo)
{
    CZuElementDraw draw;
    draw.AddText(u"t", CRect(), u"t");
    draw.AddImage(u"i", CRect(1, 1, 2, 2), u"i");
    CKRearrangeRect whole(CKRearrangeRect::OFFSETMODE_LEFT, 2, CKRearrangeRect::OFFSETMODE_TOP, 0,
                          CKRearrangeRect::OFFSETMODE_RIGHT, -2, CKRearrangeRect::OFFSETMODE_BOTTOM, 0);
    draw.SetInfoRearrange(0, whole);
    // Each edge is its offset from the matching edge of the paint rectangle. From an empty one
    // that gives left 0 + 2 and right 0 - 2, and the inverted result is kept as it is.
    EXPECT_EQ(draw.GetInfoRect(0), CRect(2, 0, -2, 0)) << "at once, against the empty paint rectangle";
    draw.SetPaintRect(CRect(0, 0, 50, 30));
    // Worked out again from the new rectangle: left 0 + 2 = 2, right 50 - 2 = 48.
    EXPECT_EQ(draw.GetInfoRect(0), CRect(2, 0, 48, 30));
    EXPECT_EQ(draw.GetInfoRect(1), CRect(1, 1, 2, 2)) << "the default rule keeps the place";
}

TEST(ElementDraw, CopyAppendsClonesAfterTheTargetsInfos)
{
    CZuElementDraw source;
    source.SetPaintRect(CRect(0, 0, 10, 10));
    source.SetColor(0x123456);
    CDrawInfo* text = source.AddText(u"copied", CRect(1, 2, 3, 4), u"t");
    text->SetParamUserLong(7);
    const COLORREF red = 0xFF;
    text->SetColorOrg(&red);
    source.AddImage(u"pic.png", CRect(), u"i");

    CZuElementDraw target;
    target.AddText(u"own", CRect(), u"own");
    source.Copy(&target);
    // One info of the target's own plus two from the source; a copy does not replace what is
    // there.
    ASSERT_EQ(target.GetDrawInfoCount(), 3);
    EXPECT_EQ(target.GetInfo(0)->GetName(), CString(u"own"));
    CDrawInfo* copy = target.GetInfo(1);
    EXPECT_NE(copy, text);
    EXPECT_EQ(copy->GetTextValue(), CString(u"copied"));
    EXPECT_EQ(copy->GetPaintRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(copy->GetParamUserLong(), 7);
    // The copy brings its colour Org along, so it stays red although the element's colour is
    // 0x123456.
    EXPECT_EQ(copy->GetColor(), red);
    // Each info needs its own painter, or a change to the copy would show in the source.
    EXPECT_NE(copy->GetPainter(), text->GetPainter());
    EXPECT_EQ(target.GetColor(), 0x123456u);
    CString second;
    EXPECT_TRUE(target.GetText(1, second)) << "the copy is among the target's texts";
    EXPECT_EQ(second, CString(u"copied"));
    // The copied image is the target's first image although it sits at position 2.
    target.SetImage(0, u"other.png");
    EXPECT_EQ(target.GetInfo(2)->GetTextValue(), CString(u"other.png"));

    // Clone returns a new object that the caller owns. It starts without infos, so only the
    // source's two are counted.
    std::unique_ptr<CZuElementDraw> clone(source.Clone());
    EXPECT_EQ(clone->GetDrawInfoCount(), 2);
    EXPECT_EQ(clone->GetPaintRect(), CRect(0, 0, 10, 10));
}

TEST(ElementDraw, TextAndImagePixels)
{
    CKDib dib;
    // Filled with 0, so any lit pixel was put there by the draw.
    ASSERT_TRUE(dib.Create(120, 40, 0));
    CZuElementDraw draw;
    draw.SetPaintRect(CRect(10, 0, 110, 40));
    const LOGFONTW font = Font(-16);
    draw.SetLogFont(&font);
    draw.SetColor(RGB(0, 255, 0));
    draw.AddText(u"HHHH", CRect(0, 0, 60, 40), u"t");

    // A 4 x 4 red picture, given by the host as 32-bit top-down bits.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    // A negative height marks the rows as top-down.
    info.bmiHeader.biHeight = -4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> bits(16, Bgra(255, 0, 0));
    draw.AddImage(u"", CRect(80, 10, 84, 14), u"i");
    draw.SetImage(0, &info, reinterpret_cast<const BYTE*>(bits.data()));
    // The host's buffer is changed and freed: the draw keeps its copy.
    std::fill(bits.begin(), bits.end(), Bgra(0, 0, 255));
    bits.clear();
    bits.shrink_to_fit();
    // The header is wiped as well, so the draw must have copied the size and format along with the
    // bits.
    info = BITMAPINFO{};

    EXPECT_TRUE(draw.Draw(&dib, CPoint(), kClip));
    // The paint rectangle starts at x 10, so the text's 0..60 lands on 10..70.
    EXPECT_GT(Lit(dib, CRect(10, 0, 70, 40)), 20) << "the text in its rectangle";
    EXPECT_EQ(Lit(dib, CRect(0, 0, 10, 40)), 0) << "nothing before the paint rectangle";
    EXPECT_EQ(dib.GetPixel(10, 0) & 0xFF0000u, 0u);
    // Smoothed letter edges mix with the black ground, so the search is for one pixel of pure
    // green inside a stroke.
    bool green = false;
    for (int y = 0; y < 40 && !green; ++y)
        for (int x = 10; x < 70 && !green; ++x)
            green = dib.GetPixel(x, y) == Bgra(0, 255, 0);
    EXPECT_TRUE(green) << "the element's colour";
    // 10 from the paint rectangle plus 80 from the info gives x 90. Four pixels make 90..93 across
    // and 10..13 down, so (93, 13) is the last red one and (94, 14) is already outside.
    EXPECT_EQ(dib.GetPixel(90, 10), Bgra(255, 0, 0)) << "the image at the paint rectangle's corner + its own";
    EXPECT_EQ(dib.GetPixel(93, 13), Bgra(255, 0, 0));
    EXPECT_EQ(dib.GetPixel(94, 14) & 0xFFFFFFu, 0u);
}

TEST(ElementDraw, AClonedImageDrawsFromItsPath)
{
    CZuElementDraw draw;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const std::uint32_t bit = Bgra(1, 2, 3);
    auto* image = draw.AddImage(u"missing.png", CRect(0, 0, 1, 1), u"i");
    image->SetImage(&info, reinterpret_cast<const BYTE*>(&bit));
    EXPECT_TRUE(image->HasImageSource());
    std::unique_ptr<CZuElementDraw> clone(draw.Clone());
    // A clone takes over the path but not the bits the host gave, so it has no source until the
    // file can be read.
    EXPECT_FALSE(static_cast<CZuElementDraw::CImageInfo*>(clone->GetInfo(0))->HasImageSource());
    CKDib dib;
    ASSERT_TRUE(dib.Create(1, 1, 0));
    // Drawn before the original, while the bitmap is still black; the other way round the
    // original's pixel would hide the result.
    clone->Draw(&dib, CPoint(), kClip);
    EXPECT_EQ(dib.GetPixel(0, 0) & 0xFFFFFFu, 0u) << "the missing file draws nothing";
    draw.Draw(&dib, CPoint(), kClip);
    EXPECT_EQ(dib.GetPixel(0, 0), Bgra(1, 2, 3));
    image->Clear();
    EXPECT_FALSE(image->HasImageSource());
}

}  // namespace
