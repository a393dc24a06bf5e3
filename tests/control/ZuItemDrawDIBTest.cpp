// The picture item: a picture from a file, a list entry, a handle, bits,
// a DIB or a picture object drawn at the item's corner; the same file not
// reloaded (file names compared exactly); the list's bounds; fixed-ratio
// fitting; the default look without a picture.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "control/ZuItemDrawDIB.h"
#include "platform/pictra/KDibTools.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/support/Bgra.h"
#include "tests/support/TestTmp.h"

using zutest::Bgra;

namespace {

// Bgra takes red, green, blue and packs them in the form scene.Pixel returns, so the two compare
// directly.
constexpr std::uint32_t kRed = Bgra(255, 0, 0);
constexpr std::uint32_t kBlue = Bgra(0, 0, 255);

// The item with its protected members open to the test, counting the
// pictures the painter took.
class CProbe : public CZuItemDrawDIB {
public:
    using CZuItemDrawDIB::AddFileArrayString;
    using CZuItemDrawDIB::GetFileArrayString;
    // Tells a real load from a call that merely succeeded: SetDib may return true and leave this
    // count as it was.
    int taken = 0;

protected:
    void OnCreateDibEnd() override { ++taken; }
};

// Returned by value, so the caller owns the picture; a test that passes its address to SetDib
// keeps it in a local for the call.
CKDib Picture(std::uint32_t bgra, int cx, int cy)
{
    CKDib dib;
    dib.Create(cx, cy);
    dib.Fill(bgra);
    return dib;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a function
// that returns a string.
std::string WritePicture(const std::string& name, std::uint32_t bgra, int cx = 8, int cy = 8)
{
    const std::string path = zutest::TmpDir() + "/" + name;
    EXPECT_TRUE(Picture(bgra, cx, cy).SaveAsPng(CString::FromUtf8(path)));
    return path;
}

// A probe at (10, 10, 50, 50) in the plain base item "Main".
struct DrawDIB : zutest::StageTest {
    void SetUp() override
    {
        ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"></BaseItem>)"));
        probe = new CProbe;
        ASSERT_TRUE(probe->Create(scene.Find("Main")));
        probe->SetRect(10, 10, 50, 50);
    }
    // Takes coordinates from the probe's corner: At(7, 7) reads pixel (17, 17) of "Main".
    std::uint32_t At(int x, int y) { return scene.Pixel("Main", CPoint(10 + x, 10 + y)); }

    CProbe* probe = nullptr;  // the base item's child
};

TEST_F(DrawDIB, AFileIsDrawnAtTheCornerAndTheSamePathIsNotLoadedAgain)
{
    // The two names differ only in letter case, so the test needs a file system that tells them
    // apart; elsewhere the second write would replace the first picture.
    const CString red = CString::FromUtf8(WritePicture("A.png", kRed));
    const CString blue = CString::FromUtf8(WritePicture("a.png", kBlue));
    ASSERT_TRUE(probe->SetDib(red, CSize(0, 0)));
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(7, 7), kRed);
    EXPECT_NE(At(8, 8), kRed) << "drawn at its own size";
    // The path is compared before the size is looked at: the call reports success, yet the new 20
    // x 20 is not stored.
    EXPECT_TRUE(probe->SetDib(red, CSize(20, 20)));
    EXPECT_EQ(probe->taken, 1) << "the same path changes nothing, whatever the size";
    EXPECT_EQ(probe->GetDibSize(), CSize(0, 0));
    ASSERT_TRUE(probe->SetDib(blue, CSize(0, 0)));
    EXPECT_EQ(probe->taken, 2) << "another letter case is another file";
    EXPECT_EQ(At(0, 0), kBlue);
}

TEST_F(DrawDIB, AMissingFileFailsAndAnEmptyPathRemovesThePicture)
{
    EXPECT_FALSE(probe->SetDib(u"/nonexistent/none.png", CSize(0, 0)));
    EXPECT_EQ(probe->taken, 0);
    ASSERT_TRUE(probe->SetDib(CString::FromUtf8(WritePicture("p.png", kRed)), CSize(0, 0)));
    // An empty path counts as success, unlike a negative list index, which also removes the
    // picture but returns false.
    EXPECT_TRUE(probe->SetDib(u"", CSize(0, 0)));
    EXPECT_EQ(probe->GetPainter(), nullptr);
    EXPECT_EQ(At(5, 5), controltest::kFace) << "the default look again";
}

TEST_F(DrawDIB, ListEntriesAreDataFolderNamesWithinTheListsBounds)
{
    // The list holds bare names that are resolved against the stage's data folder, so this file,
    // written to the temporary folder, is found only because both lead to the same place.
    WritePicture("entry.png", kBlue);
    probe->AddFileArrayString(u"entry.png");
    EXPECT_FALSE(probe->SetDib(1, CSize(0, 0))) << "an index equal to the list's size";
    ASSERT_TRUE(probe->SetDib(0, CSize(0, 0)));
    EXPECT_EQ(probe->GetFile(), stage.GetDataFullPath(u"entry.png"));
    EXPECT_EQ(At(2, 2), kBlue);
    EXPECT_FALSE(probe->SetDib(-1, CSize(0, 0)));
    EXPECT_EQ(probe->GetPainter(), nullptr) << "a negative index removes the picture";
    // The direct accessor throws on a bad index, where SetDib with an index returns false.
    EXPECT_THROW(probe->GetFileArrayString(1), std::exception);
    probe->ClearStrings();
    EXPECT_FALSE(probe->SetDib(0, CSize(0, 0)));
    EXPECT_TRUE(probe->GetFile().IsEmpty());
}

TEST_F(DrawDIB, AHandleClearsTheFileSoThatTheFileReloads)
{
    const CString path = CString::FromUtf8(WritePicture("h.png", kRed));
    ASSERT_TRUE(probe->SetDib(path, CSize(0, 0)));
    const CKDib blue = Picture(kBlue, 4, 4);
    const HBITMAP bitmap = CKDibTools::CreateHBitmap(blue);
    ASSERT_TRUE(probe->SetDib(bitmap, CSize(0, 0)));
    // The handle is deleted before any pixel is read, so the item has to hold its own copy of the
    // picture by then.
    DeleteObject(bitmap);
    EXPECT_TRUE(probe->GetFile().IsEmpty());
    EXPECT_EQ(At(1, 1), kBlue);
    // Had the handle left the old file name in place, this path would count as already loaded and
    // blue would stay. The three pictures taken are file, handle, file.
    ASSERT_TRUE(probe->SetDib(path, CSize(0, 0)));
    EXPECT_EQ(probe->taken, 3);
    EXPECT_EQ(At(1, 1), kRed);
}

TEST_F(DrawDIB, BitsAndDibsAreTakenAtTheGivenSize)
{
    const CKDib red = Picture(kRed, 4, 4);
    // The 4 x 4 source is stretched to 12 x 6, so (11, 5) is the last pixel covered and column 12
    // and row 6 lie outside.
    ASSERT_TRUE(probe->SetDib(&red, CSize(12, 6)));
    EXPECT_EQ(At(11, 5), kRed);
    EXPECT_NE(At(12, 5), kRed);
    EXPECT_NE(At(11, 6), kRed);
    const CKDib blue = Picture(kBlue, 2, 2);
    ASSERT_TRUE(blue.IsCreated());
    // The typed pointer selects the overload; a bare nullptr would fit several of SetDib's pointer
    // parameters and not compile.
    const CKDib* none = nullptr;
    EXPECT_FALSE(probe->SetDib(none, CSize(0, 0)));
}

TEST_F(DrawDIB, FixedRatioFitsIntoTheStoredSizeOrThePicturesOwn)
{
    probe->SetFixedRatio(true, 0);
    // Starts at 1 so that the 0 read back shows the call wrote the value given to SetFixedRatio.
    unsigned long param = 1;
    EXPECT_TRUE(probe->IsFixedRatio(param));
    EXPECT_EQ(param, 0u);
    const CKDib wide = Picture(kRed, 20, 10);
    // The scale is the smaller of 20/20 and 20/10, so 1: the picture stays 10 high and the 10
    // spare rows are split, 5 above and 5 below.
    ASSERT_TRUE(probe->SetDib(&wide, CSize(20, 20)));
    // Fitted into 20 x 20 and centred: rows 5 to 14 hold the picture.
    EXPECT_EQ(At(10, 5), kRed);
    EXPECT_EQ(At(10, 14), kRed);
    EXPECT_NE(At(10, 4), kRed);
    ASSERT_TRUE(probe->SetDib(&wide, CSize(0, 0)));
    ASSERT_NE(probe->GetPainter(), nullptr);
    EXPECT_EQ(probe->GetPainter()->GetImageSize(), CSize(20, 10)) << "a width below 1: the source's own size";
}

TEST_F(DrawDIB, APictureObjectIsRenderedAtItsPixelSize)
{
    const CPictureHolder* none = nullptr;
    EXPECT_FALSE(probe->SetDib(none, CSize(0, 0)));
    const CKDib blue = Picture(kBlue, 6, 3);
    const HBITMAP bitmap = CKDibTools::CreateHBitmap(blue);
    CPictureHolder picture;
    ASSERT_TRUE(picture.CreateFromBitmap(bitmap));
    DeleteObject(bitmap);
    // 6 * 2540 / 96 is 158.75; integer division gives 158 and the 1 rounds it up to 159. The added
    // 1 suits this width only because its fraction is above one half.
    EXPECT_EQ(picture.GetWidth(), 6 * 2540 / 96 + 1) << "HIMETRIC, rounded";
    ASSERT_TRUE(probe->SetDib(&picture, CSize(0, 0)));
    // The way back needs rounding too: the height of 3 pixels is stored as 79 units, and 79 * 96 /
    // 2540 is 2.99, which cutting off would turn into 2.
    EXPECT_EQ(probe->GetPainter()->GetImageSize(), CSize(6, 3));
    EXPECT_EQ(At(5, 2), kBlue);
    EXPECT_NE(At(6, 2), kBlue);
}

TEST(PictureUnits, HimetricAndPixelsConvertAt96DotsPerInch)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    struct Case {
        // 13 and 14 lie on either side of half a pixel: 13 * 96 / 2540 is 0.49 and gives 0, 14
        // gives 0.53 and so 1. The negative case must mirror the positive one.
        LONG himetric, pixels;
    } const cases[] = {{0, 0}, {2540, 96}, {26, 1}, {13, 0}, {14, 1}, {-2540, -96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.himetric);
        SIZE size{c.himetric, c.himetric};
        dc.HIMETRICtoDP(&size);
        EXPECT_EQ(size.cx, c.pixels);
    }
}

}  // namespace
