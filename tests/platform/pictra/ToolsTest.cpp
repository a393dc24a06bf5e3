// Fills, runs, lines, frames and fixed-ratio fitting, and the row kernels
// they share.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "platform/pictra/Blend.h"
#include "platform/pictra/KDibMonoAPI.h"
#include "platform/pictra/KDibTools.h"
#include "tests/platform/pictra/PictraTestSupport.h"

using namespace pictra_test;

namespace {

// Counts pixels whose full 32-bit value, alpha included, differs from the background. A pixel
// painted in the background's own value is not counted, so the callers paint in a colour unlike
// it.
int CountDifferent(const CKDib& dib, std::uint32_t background)
{
    int n = 0;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            n += dib.GetPixel(x, y) != background;
    return n;
}

}  // namespace

TEST(CKDibTools, BoxFillBlendsLinearlyAtItsDepth)
{
    struct Case {
        double depth;
        std::uint32_t background;
        COLORREF color;
        std::uint32_t expected;
    };
    // The halves are rounded up: 255 at depth 0.5 is 127.5 and must come out as 128, both when
    // white is laid on black and black on white. In the last row 255 * 0.25 = 63.75 gives 64, for
    // red and for alpha alike, since the fill counts as opaque.
    const Case cases[] = {
        {0.0, Px(10, 20, 30), RGB(255, 255, 255), Px(10, 20, 30)},
        {0.5, Px(0, 0, 0), RGB(255, 255, 255), Px(128, 128, 128)},
        {0.5, Px(255, 255, 255), RGB(0, 0, 0), Px(128, 128, 128)},
        {0.5, Px(0, 100, 200), RGB(200, 100, 0), Px(100, 100, 100)},
        {1.0, Px(0, 0, 0), RGB(1, 2, 3) | 0xAB000000u, Px(1, 2, 3)},  // the top byte is ignored
        {0.25, Px(0, 0, 0, 0), RGB(255, 0, 0), Px(64, 0, 0, 64)},     // alpha composes as "over"
    };
    for (const Case& c : cases) {
        CKDib dib = Solid(9, 5, c.background);
        // The right and bottom edges are exclusive, so the box is 7 x 3 pixels: one block of four
        // and a tail of three in each row.
        const bool drawn = CKDibTools::DrawBoxFill(&dib, CRect(1, 1, 8, 4), c.color, c.depth, kNoClip);
        // A depth of zero draws nothing and says so with false; the expected colour of that case
        // is the background, so the pixel checks below still hold.
        EXPECT_EQ(drawn, c.depth > 0);
        // Every pixel of the box, across the kernel's four-pixel blocks and its tail.
        for (int x = 1; x < 8; ++x)
            EXPECT_EQ(dib.GetPixel(x, 2), c.expected) << "depth " << c.depth << " x " << x;
        // The neighbours just left of, right of and above the box must be untouched; column 8 is
        // the box's exclusive right edge.
        EXPECT_EQ(dib.GetPixel(0, 2), c.background);
        EXPECT_EQ(dib.GetPixel(8, 2), c.background);
        EXPECT_EQ(dib.GetPixel(4, 0), c.background);
    }
}

TEST(CKDibTools, FillsStayInsideTheClipAndTheBitmap)
{
    CKDib dib = Solid(6, 6, 0);
    // The box covers the whole bitmap, so the clip decides columns 2 and 3, and the bitmap's
    // height cuts rows 3 to 100 down to 3, 4 and 5.
    EXPECT_TRUE(CKDibTools::DrawBoxFill(&dib, CRect(-5, -5, 50, 50), RGB(255, 0, 0), 1.0, CRect(2, 3, 4, 100)));
    EXPECT_EQ(CountDifferent(dib, 0), 2 * 3);
    EXPECT_EQ(dib.GetPixel(2, 3), Px(255, 0, 0));
    // A clip wholly off the bitmap, a box of zero width and a null bitmap each return false, and
    // the count of six pixels must stay as it was.
    EXPECT_FALSE(CKDibTools::DrawBoxFill(&dib, CRect(0, 0, 6, 6), RGB(0, 255, 0), 1.0, CRect(10, 10, 20, 20)));
    EXPECT_FALSE(CKDibTools::DrawBoxFill(&dib, CRect(3, 3, 3, 6), RGB(0, 255, 0), 1.0, kNoClip));
    EXPECT_FALSE(CKDibTools::DrawBoxFill(nullptr, CRect(0, 0, 6, 6), RGB(0, 255, 0), 1.0, kNoClip));
    EXPECT_EQ(CountDifferent(dib, 0), 2 * 3);
}

TEST(PictraKernels, ImageAndCoverageRowsMatchThePixelFormula)
{
    // Odd lengths and mixed weights run both the four-pixel blocks and
    // the tail; each pixel must equal the one-pixel formula.
    const std::uint32_t dst0[] = {Px(0, 0, 0), Px(255, 255, 255), Px(10, 200, 30, 0), Px(90, 90, 90, 128),
                                  Px(1, 2, 3), Px(200, 100, 50),  Px(7, 7, 7)};
    const std::uint32_t src[] = {Px(255, 0, 0, 255),     Px(0, 255, 0, 128), Px(0, 0, 255, 0),    Px(40, 50, 60, 1),
                                 Px(255, 255, 255, 254), Px(9, 8, 7, 200),   Px(100, 0, 200, 255)};
    const std::uint8_t coverage[] = {0, 255, 128, 1, 64, 200, 255};
    // 128 is full depth, 64 is half, and 1 is the smallest depth that is not zero, where rounding
    // matters most.
    for (const unsigned depth : {128u, 64u, 1u}) {
        std::uint32_t image[7], cover[7];
        // The kernels blend in place, so each gets its own copy and dst0 stays intact as the input
        // of the formula.
        std::copy(std::begin(dst0), std::end(dst0), image);
        std::copy(std::begin(dst0), std::end(dst0), cover);
        pictra::BlendImageRow(image, src, 7, depth);
        pictra::BlendCoverageRow(cover, coverage, 7, Px(20, 40, 60), depth);
        for (int i = 0; i < 7; ++i) {
            // The source alpha goes into the weight only. The colour is then taken as opaque, so
            // that the blend moves the destination's alpha towards 255 instead of towards the
            // source alpha.
            EXPECT_EQ(image[i], pictra::LerpPixel(dst0[i], src[i] | 0xFF000000u, pictra::Weight(src[i] >> 24, depth)))
                << "depth " << depth << " pixel " << i;
            EXPECT_EQ(cover[i], pictra::LerpPixel(dst0[i], Px(20, 40, 60), pictra::Weight(coverage[i], depth)))
                << "depth " << depth << " pixel " << i;
        }
    }
    // Weights are parts of 256, not 255: full coverage at full depth must reach exactly 256, and
    // half depth 128.
    EXPECT_EQ(pictra::Weight(255, 128), 256u);
    EXPECT_EQ(pictra::Weight(255, 64), 128u);
    EXPECT_EQ(pictra::Weight(0, 128), 0u);
}

TEST(CKDibMonoAPI, RunsBlendAtTheirDepthTimesTheDrawDepth)
{
    CKDib dib = Solid(10, 4, Px(0, 0, 0));
    CKDibMonoAPI::CAryPnD runs;
    // The arguments are x, y, depth and length, with x and y relative to the origin given to Draw.
    // From (1, 1) this run covers x 2 to 4 on row 1, the next x 1 and 2 on row 2 at half depth,
    // and the last starts at x 9 on row 3, where only one of its five pixels fits.
    runs.Add(CKDibMonoAPI::CPnD(1, 0, 128, 3));
    runs.Add(CKDibMonoAPI::CPnD(0, 1, 64, 2));
    runs.Add(CKDibMonoAPI::CPnD(8, 2, 128, 5));  // runs past the clip's right edge
    ASSERT_TRUE(CKDibMonoAPI::Draw(&dib, CPoint(1, 1), RGB(255, 255, 255), runs, 128, CRect(0, 0, 10, 10)));
    EXPECT_EQ(dib.GetPixel(2, 1), Px(255, 255, 255));
    EXPECT_EQ(dib.GetPixel(4, 1), Px(255, 255, 255));
    EXPECT_EQ(dib.GetPixel(5, 1), Px(0, 0, 0));
    EXPECT_EQ(dib.GetPixel(1, 2), Px(128, 128, 128));
    EXPECT_EQ(dib.GetPixel(9, 3), Px(255, 255, 255));
    EXPECT_EQ(CountDifferent(dib, Px(0, 0, 0)), 3 + 2 + 1);

    CKDib half = Solid(4, 1, Px(0, 0, 0));
    // The run depth and the draw depth multiply: 128 * 64 / 128 = 64, half of full, so white on
    // black gives 128. The bitmap has a single row, so the runs on rows 1 and 2 fall outside it.
    ASSERT_TRUE(CKDibMonoAPI::Draw(&half, CPoint(0, 0), RGB(255, 255, 255), runs, 64, kNoClip));
    EXPECT_EQ(half.GetPixel(1, 0), Px(128, 128, 128));
}

TEST(CKDibMonoAPI, LinesCoverBothEndsAndFramesPaintEachPixelOnce)
{
    CKDib dib = Solid(8, 8, Px(0, 0, 0));
    ASSERT_TRUE(CKDibMonoAPI::DrawLine(&dib, CKLine(2, 1, 2, 5), RGB(255, 0, 0), 1.0, kNoClip));
    EXPECT_EQ(dib.GetPixel(2, 1), Px(255, 0, 0));
    EXPECT_EQ(dib.GetPixel(2, 5), Px(255, 0, 0));
    // Rows 1 to 5 with both ends included make five pixels, not four.
    EXPECT_EQ(CountDifferent(dib, Px(0, 0, 0)), 5);

    CKDib diagonal = Solid(8, 8, Px(0, 0, 0));
    // The line is drawn from its lower right end back to the origin, so its first points are
    // outside the clip, and clipping must not shift the pixels that remain.
    ASSERT_TRUE(CKDibMonoAPI::DrawLine(&diagonal, CKLine(6, 6, 0, 0), RGB(0, 255, 0), 1.0, CRect(0, 0, 4, 8)));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(diagonal.GetPixel(i, i) == Px(0, 255, 0), i < 4) << i;
    EXPECT_EQ(CountDifferent(diagonal, Px(0, 0, 0)), 4);

    // At half depth a pixel painted twice would come out brighter than 128.
    CKDib frame = Solid(8, 8, Px(0, 0, 0));
    ASSERT_TRUE(CKDibMonoAPI::DrawBoxFrame(&frame, CRect(1, 1, 6, 5), RGB(255, 255, 255), 0.5, kNoClip));
    int framePixels = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The frame lies inside the box: with exclusive edges, its last column is 5 and its
            // last row 4. Two rows of 5 and two columns of 4 share 4 corners, which leaves 14
            // pixels.
            const bool edge = x >= 1 && x < 6 && y >= 1 && y < 5 && (x == 1 || x == 5 || y == 1 || y == 4);
            EXPECT_EQ(frame.GetPixel(x, y), edge ? Px(128, 128, 128) : Px(0, 0, 0)) << x << "," << y;
            framePixels += edge;
        }
    EXPECT_EQ(framePixels, 14);
}

TEST(CKDibMonoAPI, FarCoordinatesClipWithoutOverflowOrEndlessSteps)
{
    const auto run = [](int originX, int x, int length) {
        return [=](CKDib& dib) {
            CKDibMonoAPI::CAryPnD runs;
            runs.Add(CKDibMonoAPI::CPnD(x, 2, 128, length));
            return CKDibMonoAPI::Draw(&dib, CPoint(originX, 0), RGB(255, 255, 255), runs, 128, kNoClip);
        };
    };
    const auto line = [](int x0, int y0, int x1, int y1) {
        return [=](CKDib& dib) {
            return CKDibMonoAPI::DrawLine(&dib, CKLine(x0, y0, x1, y1), RGB(255, 255, 255), 1.0, kNoClip);
        };
    };
    struct Case {
        const char* what;
        std::function<bool(CKDib&)> draw;
        // Tells for each pixel of the 10 x 10 bitmap whether the shape should cover it, worked out
        // from the geometry without the drawing code.
        std::function<bool(int, int)> painted;
    };
    // The shallow line rises one row over all of x, so it changes rows near x = -0.5 and the
    // visible columns 0 to 9 are already on row 1. The steep line starts at INT_MAX and moves to
    // column 1 only near y = -0.5, so rows 0 to 9 are still on column 0.
    const Case cases[] = {
        {"a run whose end is past INT_MAX", run(3, 0, INT_MAX), [](int x, int y) { return y == 2 && x >= 3; }},
        {"a run that starts past INT_MAX", run(5, INT_MAX, 10), [](int, int) { return false; }},
        {"a frame taller than an int counts",
         [](CKDib& dib) {
             // The height, INT_MAX - INT_MIN, is 2^32 - 1 and does not fit an int. The top and
             // bottom edges are far off the bitmap, so only columns 2 and 5 show.
             return CKDibMonoAPI::DrawBoxFrame(&dib, CRect(2, INT_MIN, 6, INT_MAX), RGB(255, 255, 255), 1.0, kNoClip);
         },
         [](int x, int) { return x == 2 || x == 5; }},
        {"a column to INT_MAX", line(5, 0, 5, INT_MAX), [](int x, int) { return x == 5; }},
        // Bresenham steps from x = INT_MIN would take billions of steps to
        // reach the bitmap; half way along the line it moves down a row.
        {"a shallow line across all of x", line(INT_MIN, 0, INT_MAX, 1), [](int, int y) { return y == 1; }},
        {"a steep line across all of y", line(0, INT_MAX, 1, INT_MIN), [](int x, int) { return x == 0; }},
        {"a far diagonal", line(-1000000000, -1000000000, 1000000000, 1000000000), [](int x, int y) { return x == y; }},
    };
    for (const Case& c : cases) {
        CKDib dib = Solid(10, 10, Px(0, 0, 0));
        const bool drawn = c.draw(dib);
        bool any = false;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                EXPECT_EQ(dib.GetPixel(x, y) != Px(0, 0, 0), c.painted(x, y)) << c.what << " at " << x << "," << y;
                any |= c.painted(x, y);
            }
        // The return value must tell whether any pixel was reached; it is false only for the run
        // that starts past INT_MAX.
        EXPECT_EQ(drawn, any) << c.what;
    }
}

TEST(CKDibTools, FixedRatioFitsWithTheProportionsKept)
{
    CKDib source = Solid(4, 2, Px(255, 0, 0));  // twice as wide as high
    struct Case {
        unsigned long param;
        CSize dest;
        CRect expected;  // where the picture lands
    };
    // The default scale is the largest that fits: 4 x 2 into 8 x 8 doubles to 8 x 4 and is centred
    // at rows 2 to 5. With NOENLARGE it stays 4 x 2, centred across and set at the bottom. COVER
    // takes the larger scale instead, so 8 x 4 overhangs the 4 x 4 destination and fills it.
    const Case cases[] = {
        {0, CSize(8, 8), CRect(0, 2, 8, 6)},
        {CKDibTools::FIXEDRATIO_TOP, CSize(8, 8), CRect(0, 0, 8, 4)},
        {CKDibTools::FIXEDRATIO_BOTTOM | CKDibTools::FIXEDRATIO_NOENLARGE, CSize(8, 8), CRect(2, 6, 6, 8)},
        {CKDibTools::FIXEDRATIO_RIGHT, CSize(8, 2), CRect(4, 0, 8, 2)},
        {CKDibTools::FIXEDRATIO_COVER, CSize(4, 4), CRect(0, 0, 4, 4)},
    };
    for (const Case& c : cases) {
        // Starts fully transparent, so a pixel outside the picture must still be 0. The source is
        // one flat colour, so stretching cannot change its value and the comparison can be exact.
        CKDib dest = Solid(c.dest.cx, c.dest.cy, Px(0, 0, 0, 0));
        ASSERT_TRUE(CKDibTools::DrawFixedRatio(&dest, &source, c.param));
        for (int y = 0; y < c.dest.cy; ++y)
            for (int x = 0; x < c.dest.cx; ++x)
                EXPECT_EQ(dest.GetPixel(x, y), c.expected.PtInRect(CPoint(x, y)) ? Px(255, 0, 0) : 0u)
                    << "param " << c.param << " at " << x << "," << y;
    }
    // A cover of a thin picture is far taller than the destination: only
    // the part inside it is stretched.
    CKDib thin = Solid(1, 200, Px(0, 0, 255));
    // Covering 4000 columns from one scales the picture by 4000, to 4000 x 800000 pixels, of which
    // two rows are visible.
    CKDib wide = Solid(4000, 2, Px(0, 0, 0, 0));
    ASSERT_TRUE(CKDibTools::DrawFixedRatio(&wide, &thin, CKDibTools::FIXEDRATIO_COVER));
    EXPECT_EQ(CountDifferent(wide, Px(0, 0, 255)), 0);

    CKDib empty;
    EXPECT_FALSE(CKDibTools::DrawFixedRatio(&empty, &source, 0));
    EXPECT_FALSE(CKDibTools::DrawFixedRatio(&source, nullptr, 0));
}

TEST(CKDibTools, DrawsOneBitmapOntoAnotherAtADepth)
{
    CKDib src = Solid(3, 2, Px(255, 255, 255));
    src.SetPixel(2, 1, Px(255, 255, 255, 0));
    CKDib dest = Solid(6, 6, Px(0, 0, 0));
    // At x = -1 source columns 1 and 2 land on columns 0 and 1. The clip ends before row 2, so
    // only the first source row is drawn.
    ASSERT_TRUE(CKDibTools::DrawDib(&dest, CPoint(-1, 1), &src, 128, CRect(0, 0, 6, 2)));
    EXPECT_EQ(dest.GetPixel(0, 1), Px(255, 255, 255));
    EXPECT_EQ(dest.GetPixel(1, 1), Px(255, 255, 255));
    EXPECT_EQ(dest.GetPixel(2, 1), Px(0, 0, 0));  // past the source
    EXPECT_EQ(dest.GetPixel(0, 2), Px(0, 0, 0));  // outside the clip
    // Source pixel (2, 1), whose alpha is 0, lands on (5, 4) and must leave it black although its
    // colour is white.
    ASSERT_TRUE(CKDibTools::DrawDib(&dest, CPoint(3, 3), &src, 64, kNoClip));
    EXPECT_EQ(dest.GetPixel(3, 3), Px(128, 128, 128));
    EXPECT_EQ(dest.GetPixel(5, 4), Px(0, 0, 0));  // transparent
    // Zero depth, and an origin just past the last column, both draw nothing and return false.
    EXPECT_FALSE(CKDibTools::DrawDib(&dest, CPoint(0, 0), &src, 0, kNoClip));
    EXPECT_FALSE(CKDibTools::DrawDib(&dest, CPoint(6, 0), &src, 128, kNoClip));
}
