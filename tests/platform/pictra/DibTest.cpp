// CKDib: creation from every source, image files good and bad, PNG output,
// bitmap handles and painting onto a device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/pictra/KDib.h"
#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibCharaMono.h"
#include "platform/pictra/KDibTools.h"
#include "tests/platform/pictra/PictraTestSupport.h"

using namespace pictra_test;

namespace {

// Compares the four bytes one by one, so that a carry cannot hide or inflate a difference: 0x0100
// and 0x00FF are 1 apart as numbers, but 255 apart in their lowest byte. A tolerance of 0 asks for
// equality.
void ExpectNear(std::uint32_t actual, std::uint32_t expected, int tolerance, const char* what)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << what << std::hex << " actual " << actual << " expected " << expected;
    }
}

// Returns the path, so that a broken file can be written right inside a list of cases.
CString WriteTmp(const char* name, const std::vector<char>& bytes)
{
    const CString path = TmpPath(name);
    WriteBytes(path, bytes);
    return path;
}

}  // namespace

TEST(CKDib, CreatesClearedOrFilledAndRefusesEmptyOrHugeSizes)
{
    CKDib dib;
    ASSERT_TRUE(dib.Create(5, 3));
    EXPECT_EQ(dib.GetSize(), CSize(5, 3));
    EXPECT_EQ(dib.GetPixel(4, 2), 0u);
    EXPECT_EQ(dib.GetBitmapInfoHeader()->biHeight, -3);  // top-down
    EXPECT_EQ(dib.GetBitmapInfoHeader()->biBitCount, 32);

    // Creating again replaces the image from before; no reset is needed in between.
    ASSERT_TRUE(dib.Create(2, 2, RGB(10, 20, 30), 200));
    EXPECT_EQ(dib.GetPixel(1, 1), Px(10, 20, 30, 200));

    // 20000 x 20000 makes 1.6 billion bytes, which still fits in an int, so a check for overflow
    // alone would let it through. The dib holds a 2 x 2 image when the loop starts, and a refused
    // size must leave it without one.
    for (const CSize size : {CSize(0, 4), CSize(4, 0), CSize(-1, 4), CSize(8193, 8192), CSize(1, INT_MAX),
                             CSize(INT_MAX, INT_MAX), CSize(20000, 20000)}) {
        EXPECT_FALSE(dib.Create(size.cx, size.cy));
        EXPECT_FALSE(dib.IsCreated());
    }
}

TEST(CKDib, LoadsFixturesWithTheirPixelsAndSize)
{
    struct Pixel {
        int x, y;
        std::uint32_t bgra;
    };
    struct Case {
        const char* file;
        CSize size;
        std::vector<Pixel> pixels;
        int tolerance;  // JPEG is lossy
    };
    // The pixel with alpha 0 in argb32.bmp is expected to keep its blue, so colours are neither
    // multiplied by alpha nor cleared where they are invisible.
    const Case cases[] = {
        {"rgb24.bmp",
         CSize(3, 2),
         {{0, 0, Px(255, 0, 0)},
          {1, 0, Px(0, 255, 0)},
          {2, 0, Px(0, 0, 255)},
          {0, 1, Px(255, 255, 255)},
          {1, 1, Px(0, 0, 0)},
          {2, 1, Px(10, 20, 30)}},
         0},
        {"argb32.bmp",
         CSize(2, 2),
         {{0, 0, Px(255, 0, 0, 255)},
          {1, 0, Px(0, 255, 0, 128)},
          {0, 1, Px(0, 0, 255, 0)},
          {1, 1, Px(255, 255, 255, 64)}},
         0},
        {"rgba.png",
         CSize(4, 3),
         {{0, 0, Px(200, 10, 10, 255)}, {1, 1, Px(10, 200, 10, 128)}, {3, 2, Px(10, 10, 200, 32)}},
         0},
        {"halves.jpg", CSize(16, 16), {{3, 3, Px(255, 0, 0)}, {12, 12, Px(0, 0, 255)}}, 24},
    };
    for (const Case& c : cases) {
        CKDib dib;
        ASSERT_TRUE(dib.Create(DataPath(c.file))) << c.file;
        EXPECT_EQ(dib.GetSize(), c.size) << c.file;
        for (const Pixel& p : c.pixels)
            ExpectNear(dib.GetPixel(p.x, p.y), p.bgra, c.tolerance, c.file);
    }
}

TEST(CKDib, RefusesMissingTruncatedAndForeignFiles)
{
    std::vector<char> bmp = ReadBytes(DataPath("rgb24.bmp"));
    std::vector<char> png = ReadBytes(DataPath("rgba.png"));
    std::vector<char> jpg = ReadBytes(DataPath("halves.jpg"));
    // An empty vector would make size() - 4 below wrap round to a huge length.
    ASSERT_FALSE(bmp.empty());
    // The JPEG's frame header declares 10000 x 10000: stb_image would decode
    // its few bytes into 400 MB of pixels.
    std::vector<char> hugeJpg = jpg;
    // FF C0 is the marker of a baseline frame header. After its two bytes come the length (2
    // bytes) and the precision (1), so the height starts at offset 5 and the width at 7.
    const char sof[] = {'\xFF', '\xC0'};
    const auto frame = std::search(hugeJpg.begin(), hugeJpg.end(), std::begin(sof), std::end(sof));
    ASSERT_NE(frame, hugeJpg.end());
    for (const int offset : {5, 7}) {  // height, width
        // 0x27 0x10 is 10000, high byte first.
        frame[offset] = '\x27';
        frame[offset + 1] = '\x10';
    }
    bmp.resize(bmp.size() - 4);  // the last row is short
    png.resize(png.size() / 2);
    jpg.resize(jpg.size() * 3 / 4);
    // Kinds that stb_image knows but that are not ours: a TGA has no
    // signature at all, so any bytes that look like its header would pass.
    std::vector<char> tga(18 + 3, 0);
    // The 18 header bytes are followed by the 3 bytes of one pixel, so the file is complete and
    // has to be refused for its kind, not for its length.
    tga[2] = 2;             // uncompressed true colour
    tga[12] = tga[14] = 1;  // 1 x 1
    tga[16] = 24;
    const std::string ppm = "P6\n1 1\n255\n\x10\x20\x30";
    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
                            "\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // Several names carry an extension that does not match the content, so a decision made by
    // extension would fail here.
    const CString bad[] = {
        TmpPath("no-such-file.png"),
        WriteTmp("short.bmp", bmp),
        WriteTmp("short.png", png),
        WriteTmp("short.jpg", jpg),
        WriteTmp("text.png", std::vector<char>(64, 'x')),
        WriteTmp("empty.bmp", {}),
        WriteTmp("huge.jpg", hugeJpg),
        WriteTmp("tga.bmp", tga),
        WriteTmp("ppm.png", std::vector<char>(ppm.begin(), ppm.end())),
        WriteTmp("gif.png", std::vector<char>(gif.begin(), gif.end())),
        CString::FromUtf8(zutest::TmpDir()),  // a folder
    };
    // The three image classes load files through their own Create, so each of them has to refuse
    // every path.
    for (const CString& path : bad) {
        CKDib dib;
        EXPECT_FALSE(dib.Create(path)) << path;
        CKDibChara chara;
        EXPECT_FALSE(chara.Create(path, CSize(0, 0))) << path;
        EXPECT_FALSE(chara.IsCreated());
        CKDibCharaMono mono;
        EXPECT_FALSE(mono.Create(path)) << path;
    }
}

TEST(CKDib, CopiesDibBitsOfEachDepthAndOrientation)
{
    // 24 bits, bottom-up, 3 pixels a row: rows are padded to 12 bytes.
    BITMAPINFOHEADER h24;
    h24.biWidth = 3;
    h24.biHeight = 2;
    h24.biBitCount = 24;
    // Three pixels take 9 bytes, padded to 12. Bytes are blue, green, red, and the top row comes
    // second, so pixel (0, 0) is 10, 11, 12 read backwards.
    const BYTE bits24[] = {/* bottom row */ 1, 2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                           /* top row */ 10,   11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    CKDib dib;
    ASSERT_TRUE(dib.Create(&h24, bits24));
    EXPECT_EQ(dib.GetPixel(0, 0), Px(12, 11, 10));
    EXPECT_EQ(dib.GetPixel(2, 1), Px(9, 8, 7));

    // 32 bits, top-down, alpha all 0: taken as opaque.
    BITMAPINFOHEADER h32;
    h32.biWidth = 2;
    h32.biHeight = -1;
    // One pixel with a nonzero alpha would make the channel count; here it is 0 throughout, and
    // both pixels come out with 0xFF.
    const std::uint32_t bits32[] = {0x00102030, 0x00405060};
    ASSERT_TRUE(dib.Create(&h32, bits32));
    EXPECT_EQ(dib.GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(dib.GetPixel(1, 0), 0xFF405060u);

    // 8 bits with the colour table that follows the header.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info8{};
    info8.header.biWidth = 2;
    info8.header.biHeight = -1;
    info8.header.biBitCount = 8;
    info8.header.biClrUsed = 2;
    // RGBQUAD starts with blue, so this is red 10, green 20, blue 30. Entry 0 stays black.
    info8.colors[1] = RGBQUAD{30, 20, 10, 0};
    // Two indices, padded to the four bytes of a full row.
    const BYTE bits8[] = {1, 0, 0, 0};
    ASSERT_TRUE(dib.Create(&info8.header, bits8));
    EXPECT_EQ(dib.GetPixel(0, 0), Px(10, 20, 30));
    EXPECT_EQ(dib.GetPixel(1, 0), Px(0, 0, 0));

    // Differs from the accepted 24-bit header in its depth only, so the depth is what gets
    // refused.
    BITMAPINFOHEADER h16 = h24;
    h16.biBitCount = 16;
    EXPECT_FALSE(dib.Create(&h16, bits24));
    // The cast selects the overload that takes a header.
    EXPECT_FALSE(dib.Create(static_cast<const BITMAPINFOHEADER*>(nullptr), bits24));
}

TEST(CKDib, RefusesDibHeadersItCannotReadAndReadsTheMasksItCan)
{
    // A V4 header (108 bytes) holds its colour masks; room for any bits.
    struct V4 {
        BITMAPINFOHEADER header;
        DWORD masks[17];
    };
    // The alpha of 0x80 is not 0, so it must come through unchanged in the cases that can be read.
    const std::vector<std::uint32_t> bits(64, 0x80102030u);
    // Starts from a valid 2 x 2 header and applies one case's change, so that a refusal can be
    // traced to that change.
    const auto header = [](void (*change)(V4&)) {
        V4 v{};
        v.header.biSize = sizeof(V4);
        v.header.biWidth = 2;
        v.header.biHeight = -2;
        v.header.biCompression = 3;  // BI_BITFIELDS
        v.masks[0] = 0x00FF0000u;
        v.masks[1] = 0x0000FF00u;
        v.masks[2] = 0x000000FFu;
        change(v);
        return v;
    };
    struct Case {
        const char* what;
        V4 v;
        bool read;
    };
    const Case cases[] = {
        {"standard masks", header([](V4&) {}), true},
        {"a bare header, standard masks assumed", header([](V4& v) {
             // With 40 bytes the header ends before the masks. The wrong value put there must
             // therefore have no effect.
             v.header.biSize = 40;
             v.masks[0] = 0xFF;
         }),
         true},
        {"swapped masks", header([](V4& v) { std::swap(v.masks[0], v.masks[2]); }), false},
        {"height INT_MIN", header([](V4& v) { v.header.biHeight = INT_MIN; }), false},
        {"width too large", header([](V4& v) {
             // 2^27 pixels of 32 bits make 2^32 bits a row, which is 0 in 32-bit arithmetic. The
             // size has to be refused before any pixel is read, as only 64 values are there.
             v.header.biWidth = 1 << 27;
             v.header.biHeight = 1;
         }),
         false},
        {"header size 0", header([](V4& v) { v.header.biSize = 0; }), false},
        {"a core header's size", header([](V4& v) { v.header.biSize = 12; }), false},
        {"header size past any header", header([](V4& v) {
             // A colour table is looked for behind the header, so this size would point far
             // outside the struct.
             v.header.biSize = 0x7FFFFFFF;
             v.header.biBitCount = 8;
         }),
         false},
        {"4 bits", header([](V4& v) {
             v.header.biBitCount = 4;
             v.header.biCompression = 0;
         }),
         false},
        {"run-length coded", header([](V4& v) {
             // Compression 1 is BI_RLE8. The depth of 8 would be fine by itself, so only the
             // coding stands in the way.
             v.header.biBitCount = 8;
             v.header.biCompression = 1;
         }),
         false},
        {"no planes", header([](V4& v) { v.header.biPlanes = 0; }), false},
    };
    for (const Case& c : cases) {
        CKDib dib;
        EXPECT_EQ(dib.Create(&c.v.header, bits.data()), c.read) << c.what;
        if (c.read)
            EXPECT_EQ(dib.GetPixel(1, 1), 0x80102030u) << c.what;
        else
            EXPECT_FALSE(dib.IsCreated()) << c.what;
    }
}

TEST(CKDib, RoundTripsThroughPngAndBitmapHandles)
{
    CKDib dib;
    ASSERT_TRUE(dib.Create(3, 2));
    // An alpha as low as 4 would lose colour if the pixels were multiplied by it on the way, and
    // the exact comparison below would fail.
    dib.SetPixel(0, 0, Px(1, 2, 3, 4));
    dib.SetPixel(2, 1, Px(250, 128, 0, 255));
    const CString path = TmpPath("roundtrip.png");
    ASSERT_TRUE(dib.SaveAsPng(path));
    CKDib back;
    ASSERT_TRUE(back.Create(path));
    // All six pixels are compared, including the four that were only cleared.
    EXPECT_EQ(std::vector<std::uint32_t>(back.GetBits(), back.GetBits() + 6),
              std::vector<std::uint32_t>(dib.GetBits(), dib.GetBits() + 6));
    // Saving does not create a folder that is not there.
    EXPECT_FALSE(dib.SaveAsPng(TmpPath("no-such-folder/x.png")));

    HBITMAP handle = CKDibTools::CreateHBitmap(dib);
    ASSERT_NE(handle, nullptr);
    CKDib fromHandle;
    ASSERT_TRUE(fromHandle.Create(handle, nullptr));
    EXPECT_EQ(fromHandle.GetPixel(2, 1), Px(250, 128, 0, 255));
    // The handle belongs to the caller, who has to delete it. The dib made from it has been read
    // by now.
    DeleteObject(handle);
    EXPECT_FALSE(fromHandle.Create(handle, nullptr));  // a dead handle
    EXPECT_EQ(CKDibTools::CreateHBitmap(CKDib()), nullptr);
}

TEST(CKDib, DrawsToADeviceContextInsideThePaintRectAndClip)
{
    CKDib dib;
    ASSERT_TRUE(dib.Create(2, 2));
    dib.SetPixel(0, 0, Px(255, 0, 0));
    dib.SetPixel(1, 0, Px(0, 255, 0));
    dib.SetPixel(0, 1, Px(0, 0, 255));
    dib.SetPixel(1, 1, Px(255, 255, 255));
    // The fill value marks pixels that no drawing has touched.
    std::vector<std::uint32_t> surface(8 * 8, 0x11111111u);
    // The device context writes straight into the vector, with 8 * 4 bytes a row, so the vector
    // has to outlive it.
    HDC dc = CreateSurfaceDC(reinterpret_cast<std::uint8_t*>(surface.data()), 8, 8, 8 * 4);
    const auto at = [&](int x, int y) { return surface[static_cast<std::size_t>(y * 8 + x)]; };

    ASSERT_TRUE(dib.DrawToDC(dc, CPoint(1, 1), CSize(2, 2), CRect(0, 0, 8, 8)));
    EXPECT_EQ(at(1, 1), Px(255, 0, 0));
    EXPECT_EQ(at(2, 2), Px(255, 255, 255));
    EXPECT_EQ(at(0, 0), 0x11111111u);

    // Scaled to 4 x 4 at (4, 4), painting only the right column of the result.
    ASSERT_TRUE(dib.DrawToDC(dc, CPoint(4, 4), CSize(4, 4), CRect(7, 0, 8, 8)));
    EXPECT_EQ(at(7, 4), Px(0, 255, 0));
    EXPECT_EQ(at(7, 7), Px(255, 255, 255));
    EXPECT_EQ(at(4, 4), 0x11111111u);

    // Stretched to the largest size: the top-left pixel covers what shows,
    // where the size's far edge lies past the end of an int.
    ASSERT_TRUE(dib.DrawToDC(dc, CPoint(6, 6), CSize(INT_MAX, INT_MAX), CRect(0, 0, 8, 8)));
    EXPECT_EQ(at(7, 7), Px(255, 0, 0));
    EXPECT_EQ(at(5, 7), 0x11111111u);

    // The clip leaves only pixel (0, 0), which a drawing at (2, 2) cannot reach. Painting nothing
    // is reported as false.
    SetDeviceContextClip(dc, RECT{0, 0, 1, 1});
    EXPECT_FALSE(dib.DrawToDC(dc, CPoint(2, 2), CSize(2, 2), CRect(0, 0, 8, 8)));
    DeleteDC(dc);

    CKDib own;
    ASSERT_TRUE(own.Create(4, 4));
    // This context draws into the dib's own pixels, so the result can be read back with GetPixel.
    HDC over = own.GetDC();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(dib.DrawToDC(over, CPoint(0, 0), CSize(2, 2), CRect(0, 0, 4, 4)));
    EXPECT_EQ(own.GetPixel(1, 0), Px(0, 255, 0));
}
