// The bitmap store: building, reading back, damaged files, one store a
// path, and pictures read through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/pictra/KDibChara.h"
#include "platform/pictra/KDibMapData.h"
#include "tests/platform/pictra/PictraTestSupport.h"
#include "tests/support/TestTmp.h"

using namespace pictra_test;

namespace {

// A folder with two pictures, one of them in a sub-folder.
CString MakeFolder(const char* name)
{
    namespace fs = std::filesystem;
    // The folder is emptied first, so stores and copies left by an earlier run cannot turn up in
    // the counts or be opened in place of new ones.
    const fs::path folder = fs::path(zutest::TmpDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    fs::copy_file(fs::path(ZU_TEST_DATA) / "rgb24.bmp", folder / "rgb24.bmp");
    fs::copy_file(fs::path(ZU_TEST_DATA) / "rgba.png", folder / "sub" / "rgba.png");
    // Gives Build a file it has to pass over: the folder holds three files, and the store must
    // count two.
    std::ofstream(folder / "notes.txt") << "not a picture";
    // The slash at the end lets the tests append a file name straight to the folder.
    return CString::FromUtf8(folder.string() + "/");
}

}  // namespace

TEST(CKDibMapData, RoundTripsEveryPictureOfAFolder)
{
    const CString folder = MakeFolder("store-roundtrip");
    const CString store = folder + u"dib.bmp_";
    // Without a list of names Build takes what it finds in the folder and below it. The store
    // itself is written into that same folder.
    ASSERT_TRUE(CKDibMapData::Build(store, folder));

    CKDibMapData* data = CKDibMapData::Instance(store);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(CKDibMapData::Instance(store), data);  // one store a path
    EXPECT_TRUE(data->IsLoaded());
    EXPECT_EQ(data->GetCount(), 2);
    EXPECT_TRUE(data->Exists(u"sub\\rgba.png"));  // "\" counts as "/"
    EXPECT_FALSE(data->Exists(u"notes.txt"));
    EXPECT_FALSE(data->Exists(u"RGB24.BMP"));  // names are exact

    const std::shared_ptr<const CKDib> picture = data->GetDib(u"rgb24.bmp");
    CKDib direct;
    ASSERT_TRUE(direct.Create(DataPath("rgb24.bmp")));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetSize(), direct.GetSize());
    // Compares only the first six pixels with a direct decode of the same file; the sizes were
    // matched just before.
    EXPECT_TRUE(std::equal(direct.GetBits(), direct.GetBits() + 6, picture->GetBits()));
    // This compares pointers, not pixels: a second request must return the very same bitmap.
    EXPECT_EQ(data->GetDib(u"rgb24.bmp"), picture);  // decoded once
    EXPECT_EQ(data->GetDib(u"missing.png"), nullptr);

    // The store comes first; the file is the fallback.
    CKDibCharaApi chara;
    // The path leads nowhere, so success can only come from the store's entry, whose size is 4 x
    // 3.
    ASSERT_TRUE(chara.Create(u"/no/such/file.bmp", u"sub/rgba.png", data));
    EXPECT_EQ(chara.GetSize(), CSize(4, 3));
    ASSERT_TRUE(chara.Create(DataPath("halves.jpg"), u"halves.jpg", data));
    EXPECT_EQ(chara.GetSize(), CSize(16, 16));
    // With neither entry nor file, Create fails and also lets go of the picture loaded just
    // before, as the next line checks.
    EXPECT_FALSE(chara.Create(u"/no/such/file.bmp", u"missing.png", data));
    EXPECT_FALSE(chara.IsCreated());
}

TEST(CKDibMapData, RefusesADamagedFileAndDropsEntriesPastItsEnd)
{
    const CString folder = MakeFolder("store-damaged");
    const CString good = folder + u"good.bmp_";
    CStringArray names;
    names.Add(u"rgb24.bmp");
    names.Add(u"sub/rgba.png");
    ASSERT_TRUE(CKDibMapData::Build(good, folder, names));
    const std::vector<char> bytes = ReadBytes(good);
    // End of the first entry: a 16-byte header, a 4-byte name length, the 9 bytes of "rgb24.bmp",
    // a 4-byte data length, then the file's own bytes. The damage below is placed by these
    // offsets, so they must follow any change of the format.
    const std::size_t firstEnd = 16 + 4 + 9 + 4 + ReadBytes(folder + u"rgb24.bmp").size();
    ASSERT_GT(bytes.size(), firstEnd + 8);

    // A bad header refuses the whole store; damage after it leaves the store loaded with the
    // entries that are still complete.
    struct Case {
        const char* name;
        std::vector<char> bytes;
        bool loaded;
        int count;
    };
    std::vector<char> badSignature = bytes;
    badSignature[0] = 'X';
    std::vector<char> badVersion = bytes;
    badVersion[8] = 2;
    // Ten bytes into the second entry: its name length and 6 of the 12 characters of
    // "sub/rgba.png".
    std::vector<char> cutInSecond(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(firstEnd + 10));
    // The first picture's data begins at byte 33, so 7 bytes of it remain.
    std::vector<char> cutInFirst(bytes.begin(), bytes.begin() + 40);
    std::vector<char> hugeLength = bytes;
    // Byte 19 is the high byte of a little-endian length, which turns 9 into 0x7F000009.
    hugeLength[16 + 3] = '\x7F';  // the first name's length runs far past the end
    std::vector<char> moreCounted = bytes;
    // The header now promises nine entries while the file holds two; the count must follow what is
    // there.
    moreCounted[12] = 9;
    const Case cases[] = {
        {"signature.bmp_", badSignature, false, 0},
        {"version.bmp_", badVersion, false, 0},
        {"header.bmp_", std::vector<char>(bytes.begin(), bytes.begin() + 10), false, 0},
        {"cut-second.bmp_", cutInSecond, true, 1},
        {"cut-first.bmp_", cutInFirst, true, 0},
        {"huge.bmp_", hugeLength, true, 0},
        {"count.bmp_", moreCounted, true, 2},
    };
    for (const Case& c : cases) {
        // Every case needs a path of its own, because Instance would return the store already
        // opened for a repeated one.
        const CString path = folder + CString::FromUtf8(c.name);
        WriteBytes(path, c.bytes);
        CKDibMapData* data = CKDibMapData::Instance(path);
        EXPECT_EQ(data->IsLoaded(), c.loaded) << c.name;
        EXPECT_EQ(data->GetCount(), c.count) << c.name;
        // This picture is the second entry, so it is found only where both survived.
        EXPECT_EQ(data->GetDib(u"sub/rgba.png") != nullptr, c.count == 2) << c.name;
    }

    // This pointer is kept for the end of the test, where the same object must show the rebuilt
    // file without another call to Instance.
    CKDibMapData* missing = CKDibMapData::Instance(folder + u"absent.bmp_");
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_EQ(missing->GetCount(), 0);
    EXPECT_FALSE(CKDibMapData::Instance(folder + u"sub")->IsLoaded());  // a folder is no store

    // A name that cannot be read writes nothing, and an open store is read
    // again when its file is rebuilt.
    names.Add(u"absent.png");
    EXPECT_FALSE(CKDibMapData::Build(folder + u"absent.bmp_", folder, names));
    EXPECT_FALSE(std::filesystem::exists((folder + u"absent.bmp_").ToUtf8()));
    // Index 2 is the absent picture added above; the two real names stay.
    names.RemoveAt(2);
    ASSERT_TRUE(CKDibMapData::Build(folder + u"absent.bmp_", folder, names));
    EXPECT_EQ(missing->GetCount(), 2);
}

TEST(CKDibMapData, GivesOneStoreAPathAcrossThreads)
{
    const CString path = TmpPath("threads.bmp_");
    // Sized before the threads start, so each thread writes its own element and no lock is needed;
    // the results are read only after the joins.
    std::vector<CKDibMapData*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = CKDibMapData::Instance(path); });
    for (std::thread& t : threads)
        t.join();
    for (CKDibMapData* s : seen)
        EXPECT_EQ(s, seen[0]);
}
