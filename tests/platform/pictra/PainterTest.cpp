// Picture, mono and nine-part painters: sizes, stretching, depth, clips.
#include <gtest/gtest.h>

#include <climits>

#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibCharaMono.h"
#include "platform/pictra/KDibPartitionDraw.h"
#include "platform/pictra/Resample.h"
#include "tests/platform/pictra/PictraTestSupport.h"

using namespace pictra_test;

namespace {

// A 2 x 2 picture of four colours.
CKDib Quad()
{
    CKDib dib;
    dib.Create(2, 2);
    // Four different colours, so that a shifted, mirrored or flipped picture would show in single
    // pixels.
    dib.SetPixel(0, 0, Px(255, 0, 0));
    dib.SetPixel(1, 0, Px(0, 255, 0));
    dib.SetPixel(0, 1, Px(0, 0, 255));
    dib.SetPixel(1, 1, Px(255, 255, 255));
    return dib;
}

}  // namespace

TEST(CKDibChara, DrawsAtItsOwnSizeOrStretched)
{
    const CKDib quad = Quad();
    CKDibChara chara;
    // A size of (0, 0) asks for the picture's own size.
    ASSERT_TRUE(chara.Create(&quad, CSize(0, 0)));
    EXPECT_EQ(chara.GetSize(), CSize(2, 2));

    CKDib target = Solid(10, 10, 0);
    ASSERT_TRUE(chara.DrawToDib(&target, CPoint(3, 4), kNoClip));
    EXPECT_EQ(target.GetPixel(3, 4), Px(255, 0, 0));
    EXPECT_EQ(target.GetPixel(4, 5), Px(255, 255, 255));
    // The picture covers columns 3 and 4, so column 5 is the first one that must stay untouched.
    EXPECT_EQ(target.GetPixel(5, 4), 0u);

    // A solid picture stretched keeps its colour over the whole size.
    const CKDib green = Solid(3, 2, Px(0, 200, 0));
    ASSERT_TRUE(chara.Create(&green, CSize(7, 5)));
    target.Fill(0);
    ASSERT_TRUE(chara.DrawToDib(&target, CPoint(1, 1), kNoClip));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.GetPixel(x, y), (x >= 1 && x < 8 && y >= 1 && y < 6) ? Px(0, 200, 0) : 0u)
                << x << "," << y;

    // A side of zero or less is accepted by SetSize, but the drawing that follows is refused.
    chara.SetSize(CSize(0, 5));
    EXPECT_FALSE(chara.DrawToDib(&target, CPoint(0, 0), kNoClip));
    chara.SetSize(CSize(4, -1));
    EXPECT_FALSE(chara.DrawToDib(&target, CPoint(0, 0), kNoClip));
}

TEST(CKDibChara, StretchesOverHugeSizesOnlyWhereItShows)
{
    CKDib picture;
    picture.Create(3, 2);
    // Six different colours, from (0, 255, 100) to (200, 55, 100), so that a wrong source pixel
    // gives a wrong result.
    for (int i = 0; i < 6; ++i)
        picture.SetPixel(i % 3, i / 3, Px(40 * i, 255 - 40 * i, 100));

    // More than a painter keeps: only the part that shows is stretched, and
    // it has the pixels of the whole stretch there.
    const CSize large(3000, 2000);
    CKDib whole;
    // The reference: the rectangle names the part of the stretch to produce, here all 3000 x 2000
    // pixels of it.
    ASSERT_TRUE(pictra::ResizeBgra(picture, large, CRect(CPoint(0, 0), large), whole));
    CKDibChara chara;
    ASSERT_TRUE(chara.Create(&picture, large));
    CKDib target = Solid(64, 48, 0);
    // Target pixel (x, y) shows pixel (x + 1480, y + 990) of the stretch. The 48 rows shown run
    // from 990 to 1037 and so cross row 1000, where the two source rows meet; a stretch computed
    // from the visible part alone must blend there just as the whole one does.
    ASSERT_TRUE(chara.DrawToDib(&target, CPoint(-1480, -990), kNoClip));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(target.GetPixel(x, y), whole.GetPixel(x + 1480, y + 990)) << x << "," << y;

    // Ratios (such as two thirds) at which the stb_image_resize of the
    // system fails a check of its own and aborts.
    const struct {
        CSize from, to;
    } ratios[] = {{CSize(64, 66), CSize(47, 48)}, {CSize(66, 64), CSize(48, 47)}, {CSize(50, 50), CSize(33, 33)}};
    for (const auto& r : ratios) {
        const CKDib solid = Solid(r.from.cx, r.from.cy, Px(0, 128, 255));
        CKDibChara shrunk;
        ASSERT_TRUE(shrunk.Create(&solid, r.to));
        CKDib canvas = Solid(r.to.cx, r.to.cy, 0);
        ASSERT_TRUE(shrunk.DrawToDib(&canvas, CPoint(0, 0), kNoClip));
        // The first and the last pixel are checked, so a shrink that stopped short of the far
        // edges would be noticed.
        EXPECT_EQ(canvas.GetPixel(0, 0), Px(0, 128, 255));
        EXPECT_EQ(canvas.GetPixel(r.to.cx - 1, r.to.cy - 1), Px(0, 128, 255));
    }

    // Sizes far beyond any bitmap: the corner that shows is the corner pixel.
    chara.SetSize(CSize(INT_MAX, INT_MAX));
    target.Fill(0);
    ASSERT_TRUE(chara.DrawToDib(&target, CPoint(-5, -5), kNoClip));
    EXPECT_EQ(target.GetPixel(63, 47), picture.GetPixel(0, 0));

    CKDibCharaMono mono;
    // At this size a source pixel covers about 33333 x 50000 pixels, so the whole target falls
    // inside the first one. No colour is set: the check counts on the painter starting in white,
    // which over black leaves the coverage itself in each channel.
    ASSERT_TRUE(mono.Create(&picture, CSize(100000, 100000)));
    target = Solid(64, 48, Px(0, 0, 0));
    ASSERT_TRUE(mono.DrawToDib(&target, CPoint(0, 0), kNoClip));
    const unsigned coverage = mono.GetCoverage(0, 0);
    EXPECT_EQ(target.GetPixel(63, 47), Px(coverage, coverage, coverage));
}

TEST(CKDibChara, BlendsWithItsAlphaAndDepthInsideTheClip)
{
    CKDib picture = Solid(4, 4, Px(255, 255, 255, 255));
    picture.SetPixel(1, 0, Px(255, 255, 255, 128));
    CKDibChara chara;
    ASSERT_TRUE(chara.Create(&picture, CSize(0, 0)));
    // Depth runs from 0 to 128 and multiplies the pixel's alpha. At 64 an opaque white pixel gives
    // 255 * 64 / 128, rounded to 128, and the one of alpha 128 gives 64.
    struct Case {
        int depth;
        std::uint32_t opaque, half;  // over black: an opaque pixel, one of alpha 128
    };
    const Case cases[] = {
        {0, Px(0, 0, 0), Px(0, 0, 0)},
        {64, Px(128, 128, 128), Px(64, 64, 64)},
        {128, Px(255, 255, 255), Px(128, 128, 128)},
    };
    CKDib target;
    for (const Case& c : cases) {
        // A fresh black target for each depth, since blending over the previous result would add
        // up.
        target = Solid(4, 4, Px(0, 0, 0));
        chara.SetColorDepth(c.depth);
        // Depth 0 changes no pixel, yet the call still reports success. The clip is two columns
        // wide, which leaves column 2 black although the picture is four wide.
        ASSERT_TRUE(chara.DrawToDib(&target, CPoint(0, 0), CRect(0, 0, 2, 4)));
        EXPECT_EQ(target.GetPixel(0, 0), c.opaque) << c.depth;
        EXPECT_EQ(target.GetPixel(1, 0), c.half) << c.depth;
        EXPECT_EQ(target.GetPixel(2, 0), Px(0, 0, 0)) << c.depth;  // outside the clip
    }
    EXPECT_FALSE(chara.DrawToDib(&target, CPoint(10, 10), kNoClip));  // outside the bitmap
    // Depths above the range are held at 128.
    chara.SetColorDepth(500);
    EXPECT_EQ(chara.GetColorDepth(), 128);

    chara.Destroy();
    EXPECT_FALSE(chara.IsCreated());
    EXPECT_FALSE(chara.DrawToDib(&target, CPoint(0, 0), kNoClip));
}

// Only an opaque picture at its own size tells that it covers a clip: a
// stretched one, a translucent one or a clip outside the picture does not.
TEST(CKDibChara, CoversAClipOpaquelyOnlyAsAnOpaquePictureAtItsOwnSize)
{
    CKDib opaque = Solid(4, 4, Px(255, 255, 255, 255));
    CKDib translucent = opaque;
    // The pixel at (3, 3) lands on (13, 13) when the picture is placed at (10, 10), just outside
    // the clip used below. The answer is false all the same: one translucent pixel anywhere rules
    // out the whole picture.
    translucent.SetPixel(3, 3, Px(255, 255, 255, 254));
    const struct {
        const char* what;
        const CKDib* picture;
        // The painter is created at its own size in each case, so stretching shows only in the
        // placed rectangle: 8 x 8 for a picture of 4 x 4.
        CRect placed, clip;
        bool covers;
    } cases[] = {
        {"inside", &opaque, CRect(10, 10, 14, 14), CRect(11, 11, 13, 14), true},
        {"the whole picture", &opaque, CRect(10, 10, 14, 14), CRect(10, 10, 14, 14), true},
        {"reaching outside", &opaque, CRect(10, 10, 14, 14), CRect(9, 11, 13, 13), false},
        {"an empty clip", &opaque, CRect(10, 10, 14, 14), CRect(), false},
        {"stretched", &opaque, CRect(10, 10, 18, 18), CRect(11, 11, 13, 13), false},
        {"one pixel below full alpha", &translucent, CRect(10, 10, 14, 14), CRect(11, 11, 13, 13), false},
    };
    for (const auto& c : cases) {
        CKDibChara chara;
        ASSERT_TRUE(chara.Create(c.picture, CSize(0, 0)));
        EXPECT_EQ(chara.CoversOpaquely(c.placed, c.clip), c.covers) << c.what;
    }
    // A painter without a picture covers nothing.
    CKDibChara none;
    EXPECT_FALSE(none.CoversOpaquely(CRect(0, 0, 4, 4), CRect(0, 0, 1, 1)));
    CKDibCharaMono mono;
    EXPECT_FALSE(mono.CoversOpaquely(CRect(0, 0, 4, 4), CRect(0, 0, 1, 1))) << "a painter that cannot tell";
}

TEST(CKDibChara, SideBySizeKeepsToTheBasePoint)
{
    const CKDib red = Solid(1, 1, Px(255, 0, 0));
    // The destination is 6 x 5 and the blank 2 x 2, so the picture becomes 4 x 3 and the base
    // point picks the corner it sits in. For the right bottom one it starts at (8 - 4, 7 - 3) =
    // (4, 4).
    struct Case {
        int basePoint;
        CRect expected;
    };
    const Case cases[] = {
        {CKDibPainter::BASEPOINT_LEFTTOP, CRect(2, 2, 6, 5)},
        {CKDibPainter::BASEPOINT_RIGHTTOP, CRect(4, 2, 8, 5)},
        {CKDibPainter::BASEPOINT_LEFTBOTTOM, CRect(2, 4, 6, 7)},
        {CKDibPainter::BASEPOINT_RIGHTBOTTOM, CRect(4, 4, 8, 7)},
    };
    for (const Case& c : cases) {
        CKDibChara chara;
        ASSERT_TRUE(chara.Create(&red, CSize(0, 0)));
        CKDib target = Solid(10, 10, 0);
        ASSERT_TRUE(chara.DrawToDib_SideBySize(&target, CRect(2, 2, 8, 7), kNoClip, CSize(2, 2), c.basePoint));
        // The call leaves the computed size in the painter, where it replaces the one given to
        // Create.
        EXPECT_EQ(chara.GetSize(), CSize(4, 3));
        // The target starts as 0, alpha included, so any pixel that is not 0 was painted.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(target.GetPixel(x, y) != 0, c.expected.PtInRect(CPoint(x, y)))
                    << "base point " << c.basePoint << " at " << x << "," << y;
    }
    CKDibChara chara;
    ASSERT_TRUE(chara.Create(&red, CSize(0, 0)));
    CKDib target = Solid(10, 10, 0);
    // A destination of width 2 less a blank of 2 leaves no width, so the call fails. The target
    // stays empty, which the next check builds on.
    EXPECT_FALSE(chara.DrawToDib_SideBySize(&target, CRect(2, 2, 4, 4), kNoClip, CSize(2, 0), 0));

    // A blank of INT_MIN makes the picture larger than an int counts: it
    // still lands inside the destination only.
    ASSERT_TRUE(chara.DrawToDib_SideBySize(&target, CRect(2, 2, 8, 7), kNoClip, CSize(INT_MIN, INT_MIN),
                                           CKDibPainter::BASEPOINT_RIGHTBOTTOM));
    // The width comes to 6 + 2147483648 = 2147483654, seven more than INT_MAX. The destination
    // limits the painting here, as the clip passed in is far larger.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.GetPixel(x, y) != 0, CRect(2, 2, 8, 7).PtInRect(CPoint(x, y))) << x << "," << y;
}

TEST(CKDibCharaMono, PaintsTheIntensityInItsColour)
{
    // Coverage needs both brightness and alpha: opaque white gives 255, while opaque black and
    // transparent white give 0.
    CKDib source = Solid(3, 1, Px(255, 255, 255));
    source.SetPixel(1, 0, Px(0, 0, 0));
    source.SetPixel(2, 0, Px(255, 255, 255, 0));  // transparent covers nothing
    CKDibCharaMono mono;
    ASSERT_TRUE(mono.Create(&source));
    EXPECT_EQ(mono.GetCoverage(0, 0), 255);
    EXPECT_EQ(mono.GetCoverage(1, 0), 0);
    EXPECT_EQ(mono.GetCoverage(2, 0), 0);
    CKDib target = Solid(3, 1, Px(10, 10, 10));
    // RGB keeps red in the low byte, whereas a bitmap pixel keeps blue there, so the painter has
    // to swap the two. The top byte set here must not disturb the colour.
    mono.SetColor(RGB(200, 0, 100) | 0xFF000000u);
    ASSERT_TRUE(mono.DrawToDib(&target, CPoint(0, 0), kNoClip));
    EXPECT_EQ(target.GetPixel(0, 0), Px(200, 0, 100));
    EXPECT_EQ(target.GetPixel(1, 0), Px(10, 10, 10));
    EXPECT_EQ(target.GetPixel(2, 0), Px(10, 10, 10));

    // Stretched: the covered half stays covered.
    CKDib halves = Solid(2, 1, Px(255, 255, 255));
    halves.SetPixel(1, 0, Px(0, 0, 0));
    // Creating again replaces the earlier picture. The halves meet at column 4 of the 8, and the
    // checks look at the outermost columns, away from the blend between them.
    ASSERT_TRUE(mono.Create(&halves, CSize(8, 2)));
    mono.SetColor(RGB(255, 255, 255));
    CKDib wide = Solid(8, 2, Px(0, 0, 0));
    ASSERT_TRUE(mono.DrawToDib(&wide, CPoint(0, 0), kNoClip));
    EXPECT_EQ(wide.GetPixel(0, 1), Px(255, 255, 255));
    EXPECT_EQ(wide.GetPixel(7, 0), Px(0, 0, 0));
}

TEST(CKDibPartitionDraw, NinePartsLandWhereTheDivisionPointsSay)
{
    CKDibPartitionDraw frame;
    ASSERT_TRUE(frame.Create(u"frame"));
    EXPECT_EQ(frame.GetName(), u"frame");
    // Parts are numbered row by row, so part % 3 is the column and part / 3 the row. Each gets its
    // own shade of red, 0 to 160, and part 0 is black but opaque.
    for (int part = 0; part < CKDibPartitionDraw::PART_COUNT; ++part)
        frame.SetPart(static_cast<CKDibPartitionDraw::EPART>(part), 0xFF000000u | RGB(part * 20, 0, 0));
    // Not a rectangle but four border widths. In a 20 x 12 frame the right border starts at 20 - 4
    // = 16 and the lower one at 12 - 5 = 7, which gives the edges listed below.
    frame.SetDivisionPoint(CRect(3, 2, 4, 5));  // left, top; right, bottom from their edges
    frame.SetSize(CSize(20, 12));
    // Blue appears in none of the parts, so a pixel left unpainted cannot pass for one, not even
    // for the black part.
    CKDib target = Solid(24, 16, Px(0, 0, 255));
    ASSERT_TRUE(frame.DrawToDib(&target, CPoint(2, 1), kNoClip));

    const int xs[] = {0, 3, 16, 20};
    const int ys[] = {0, 2, 7, 12};
    for (int part = 0; part < CKDibPartitionDraw::PART_COUNT; ++part) {
        const CRect expected(xs[part % 3], ys[part / 3], xs[part % 3 + 1], ys[part / 3 + 1]);
        // Part rectangles count from the frame's own corner; the point given to DrawToDib is added
        // only for the pixel checks.
        EXPECT_EQ(frame.GetPartRect(static_cast<CKDibPartitionDraw::EPART>(part)), expected) << part;
        // Its corners in the bitmap hold its colour.
        const CRect at = expected + CPoint(2, 1);
        // Right and bottom edges are exclusive, so the last pixel lies one before them.
        for (const CPoint p : {at.TopLeft(), CPoint(at.right - 1, at.bottom - 1)})
            EXPECT_EQ(target.GetPixel(p.x, p.y), Px(part * 20, 0, 0)) << "part " << part;
    }
    // Neighbours of the frame, which ends before column 2 + 20 = 22 and row 1 + 12 = 13.
    EXPECT_EQ(target.GetPixel(1, 1), Px(0, 0, 255));
    EXPECT_EQ(target.GetPixel(22, 13), Px(0, 0, 255));

    // Smaller than its borders: the borders share the size in proportion.
    frame.SetSize(CSize(7, 3));
    // The borders 3 and 4 fill the width of 7 exactly. Of the height of 3 the upper border gets 3
    // * 2 / 7, rounded down to 0, and the lower one takes the rest, so the centre is empty.
    EXPECT_EQ(frame.GetPartRect(CKDibPartitionDraw::UpperLeft), CRect(0, 0, 3, 0));
    EXPECT_EQ(frame.GetPartRect(CKDibPartitionDraw::LowerRight), CRect(3, 0, 7, 3));
    EXPECT_EQ(frame.GetPartRect(CKDibPartitionDraw::Center), CRect(3, 0, 3, 0));

    // Borders past any size share it too, and a frame at the far end of the
    // coordinates paints nothing.
    frame.SetDivisionPoint(CRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
    // Two equal borders halve the size, 20 into 10 and 12 into 6, although their sum does not fit
    // an int.
    frame.SetSize(CSize(20, 12));
    EXPECT_EQ(frame.GetPartRect(CKDibPartitionDraw::UpperLeft), CRect(0, 0, 10, 6));
    EXPECT_EQ(frame.GetPartRect(CKDibPartitionDraw::LowerRight), CRect(10, 6, 20, 12));
    EXPECT_FALSE(frame.DrawToDib(&target, CPoint(INT_MAX - 5, INT_MAX - 5), kNoClip));
}

TEST(CKDibPartitionDraw, PicturesStretchOverTheirPartsAndAlignedOnesKeepTheirSize)
{
    const CString dot = TmpPath("dot4.png");
    const CString mark = TmpPath("mark2.png");
    // The parts below are given no store, so the pictures must exist as files before SetPart is
    // called.
    ASSERT_TRUE(Solid(4, 4, Px(0, 255, 0)).SaveAsPng(dot));
    ASSERT_TRUE(Solid(2, 2, Px(255, 0, 0)).SaveAsPng(mark));

    CKDibPartitionDraw frame;
    ASSERT_TRUE(frame.Create(u"pictures"));
    // Without division points the borders are as wide as the corner pictures.
    ASSERT_TRUE(frame.SetPart(CKDibPartitionDraw::UpperLeft, dot, CSize(0, 0), CKDibPainter::BASEPOINT_LEFTTOP,
                              u"dot4.png", nullptr));
    ASSERT_TRUE(frame.SetPart(CKDibPartitionDraw::LowerRight, dot, CSize(0, 0), CKDibPainter::BASEPOINT_LEFTTOP,
                              u"dot4.png", nullptr));
    ASSERT_TRUE(frame.SetPart(CKDibPartitionDraw::UpperSide, dot, CSize(0, 0), CKDibPainter::BASEPOINT_LEFTTOP,
                              u"dot4.png", nullptr));
    // An aligned part is centred at its own size, while the pictures set above are stretched over
    // their parts.
    ASSERT_TRUE(frame.SetPartAlignDib(CKDibPartitionDraw::Center, mark, CSize(0, 0), u"mark2.png", nullptr));
    // A picture that cannot be read leaves its part empty and does not keep the rest of the frame
    // from drawing.
    EXPECT_FALSE(frame.SetPart(CKDibPartitionDraw::LeftSide, TmpPath("none.png"), CSize(0, 0),
                               CKDibPainter::BASEPOINT_LEFTTOP, u"none.png", nullptr));
    EXPECT_EQ(frame.GetDivisionPoint(), CRect(4, 4, 4, 4));

    // With borders of 4 the centre is 8 x 4, so the mark starts at 4 + (8 - 2) / 2 = 7 and 4 + (4
    // - 2) / 2 = 5.
    frame.SetSize(CSize(16, 12));
    CKDib target = Solid(16, 12, 0);
    ASSERT_TRUE(frame.DrawToDib(&target, CPoint(0, 0), kNoClip));
    EXPECT_EQ(target.GetPixel(0, 0), Px(0, 255, 0));
    EXPECT_EQ(target.GetPixel(11, 3), Px(0, 255, 0));  // the upper side, stretched to 8 x 4
    EXPECT_EQ(target.GetPixel(15, 11), Px(0, 255, 0));
    EXPECT_EQ(target.GetPixel(0, 4), 0u);             // the left side failed: nothing
    EXPECT_EQ(target.GetPixel(7, 5), Px(255, 0, 0));  // the 2 x 2 mark, centred in (4, 4)-(12, 8)
    EXPECT_EQ(target.GetPixel(8, 6), Px(255, 0, 0));
    EXPECT_EQ(target.GetPixel(6, 5), 0u);

    // An align blank bigger than the centre hides the mark.
    ASSERT_TRUE(frame.SetPartAlignDib(CKDibPartitionDraw::Center, mark, CSize(4, 0), u"mark2.png", nullptr));
    // Without clearing, the mark from the previous drawing would still be there and the check
    // would fail.
    target.Fill(0);
    frame.DrawToDib(&target, CPoint(0, 0), kNoClip);
    EXPECT_EQ(target.GetPixel(7, 5), 0u);

    // Fixed division points keep the borders at 4 once the corner's picture is gone, so pixel (0,
    // 0) still belongs to the part being reset.
    frame.SetDivisionPoint(CRect(4, 4, 4, 4));
    frame.ResetPart(CKDibPartitionDraw::UpperLeft);
    target.Fill(0);
    frame.DrawToDib(&target, CPoint(0, 0), kNoClip);
    EXPECT_EQ(target.GetPixel(0, 0), 0u);

    // Destroy ends the frame's use until it is created again: drawing is refused from here on.
    frame.Destroy();
    EXPECT_FALSE(frame.IsCreated());
    EXPECT_FALSE(frame.DrawToDib(&target, CPoint(0, 0), kNoClip));
}
