/*
 * Checks the bytes that CArchive writes and the values it reads back, together with the CFile
 * calls underneath. Tests produce a file through Store() or WriteBytes(), compare its bytes with
 * literal ones, and read it through Load() or an archive of their own. All of them use the
 * fixture's single path, so each write replaces what was there before. Malformed or short input is
 * expected to surface as CArchiveException, and a failed seek as CFileException.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/afx/Archive.h"
#include "tests/support/TestTmp.h"

namespace {

class ArchiveTest : public ::testing::Test {
protected:
    // The running test's name is part of the path, so tests of this fixture do not overwrite each
    // other's files.
    std::filesystem::path m_path =
        std::filesystem::path(zutest::TmpDir()) /
        (std::string("archive_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());

    CString Path() const { return CString::FromUtf8(m_path.string()); }

    std::vector<unsigned char> Store(const std::function<void(CArchive&)>& write)
    {
        CFile file;
        EXPECT_TRUE(file.Open(Path(), CFile::modeCreate | CFile::modeWrite));
        {
            CArchive ar(&file, CArchive::store);
            write(ar);
            // The archive is closed before the file beneath it, so that buffered data reaches the
            // file before it is read back. The bytes are then read with a standard stream,
            // independently of CArchive.
            ar.Close();
        }
        file.Close();
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void WriteBytes(const std::vector<unsigned char>& bytes)
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Overwrites the test's file with the bytes and extracts one value. An exception from the
    // extraction passes through to the caller, which the EXPECT_THROW checks rely on.
    template <class T>
    T Load(const std::vector<unsigned char>& bytes)
    {
        WriteBytes(bytes);
        CFile file;
        EXPECT_TRUE(file.Open(Path(), CFile::modeRead | CFile::shareDenyWrite));
        CArchive ar(&file, CArchive::load);
        T value{};
        ar >> value;
        return value;
    }
};

TEST_F(ArchiveTest, StringLengthForms)
{
    struct Case {
        int units;
        std::vector<unsigned char> prefix;  // after the FF FE FF mark
    };
    // Lengths up to 254 take one byte. From 255 on, FF announces a 16-bit length: 255 is FF, FF
    // 00. A 16-bit FFFE would look like the mark itself, so 0xFFFE units already need FF, FF FF
    // and a 32-bit length.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const CString text(u'x', c.units);
        const auto bytes = Store([&](CArchive& ar) { ar << text; });
        std::vector<unsigned char> expected = {0xFF, 0xFE, 0xFF};
        expected.insert(expected.end(), c.prefix.begin(), c.prefix.end());
        // Each unit takes two bytes: 254 units give 3 + 1 + 508 = 512. The size is asserted first
        // so that std::equal cannot run past the end of the stored bytes.
        ASSERT_EQ(bytes.size(), expected.size() + 2u * c.units) << c.units;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin())) << c.units;
        EXPECT_EQ(Load<CString>(bytes), text) << c.units;
    }
}

TEST_F(ArchiveTest, CodePointAboveBmpCountsTwoUnits)
{
    // U+1F600 less 0x10000 is 0xF600; its upper bits give D83D and its lower ten bits DE00. The
    // length byte is therefore 2, followed by both units low byte first.
    const CString text(u"\U0001F600");
    const auto bytes = Store([&](CArchive& ar) { ar << text; });
    const std::vector<unsigned char> expected = {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Load<CString>(bytes), text);
}

TEST_F(ArchiveTest, UnmarkedEightBitStringReadsAsWindows1252)
{
    // Without the mark the length counts single bytes: four here, with 0x80 becoming the euro sign
    // and 0xE9 an e with an acute accent.
    EXPECT_EQ(Load<CString>({0x04, 'a', 'b', 0x80, 0xE9}), CString(u"ab\u20ac\u00e9"));
    // FF then a 16-bit length without the mark.
    std::vector<unsigned char> bytes = {0xFF, 0x03, 0x00, 'x', 'y', 'z'};
    EXPECT_EQ(Load<CString>(bytes), CString(u"xyz"));
}

TEST_F(ArchiveTest, LengthPastTheEndThrowsBeforeAllocating)
{
    // A marked string claiming 0x7FFFFFFF units in a file of 14 bytes.
    const std::vector<unsigned char> bytes = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0x7F, 'a',  0,    'b',  0};
    // After the mark come FF, FF FF and the 32-bit length, ten bytes in all, which leaves four
    // bytes for the claimed units.
    EXPECT_THROW(Load<CString>(bytes), CArchiveException);
    EXPECT_THROW(Load<CString>({0x05, 'a'}), CArchiveException);
    EXPECT_THROW(Load<int>({0x01, 0x02}), CArchiveException);
    try {
        // The FF calls for a 16-bit value, but just one byte follows, so the end is met inside the
        // length itself.
        Load<CString>({0xFF, 0xFE});
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST_F(ArchiveTest, CountEscapeAtFFFF)
{
    // A count has no string mark to avoid, so 0xFFFE still fits in two bytes. 0xFFFF is the escape
    // and is followed by the count in 32 bits.
    const auto small = Store([](CArchive& ar) { ar.WriteCount(0xFFFE); });
    EXPECT_EQ(small, (std::vector<unsigned char>{0xFE, 0xFF}));
    const auto big = Store([](CArchive& ar) { ar.WriteCount(0xFFFF); });
    EXPECT_EQ(big, (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    WriteBytes(big);
    CFile file;
    ASSERT_TRUE(file.Open(Path(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}

TEST_F(ArchiveTest, IntegersAreLittleEndianAcrossBufferRefills)
{
    const auto bytes = Store([](CArchive& ar) {
        for (int i = 0; i < 3000; ++i)
            ar << i;
    });
    ASSERT_EQ(bytes.size(), 12000u);
    // Byte 4 starts the second integer, whose value is 1, so a low byte first gives 1 and then 0.
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    WriteBytes(bytes);
    CFile file;
    ASSERT_TRUE(file.Open(Path(), CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    for (int i = 0; i < 3000; ++i) {
        int v = -1;
        ar >> v;
        ASSERT_EQ(v, i);
    }
    int extra;
    // All 12000 bytes have been consumed, so one more read must throw.
    EXPECT_THROW(ar >> extra, CArchiveException);
}

TEST_F(ArchiveTest, FileSeekBeforeTheStartFails)
{
    WriteBytes({1, 2, 3});
    CFile file;
    ASSERT_TRUE(file.Open(Path(), CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(file.GetLength(), 3u);
    // Four back from the end of three bytes would be position -1. Two back is position 1, from
    // where only two of the four requested bytes can be read.
    EXPECT_THROW(file.Seek(-4, CFile::end), CFileException);
    EXPECT_EQ(file.Seek(-2, CFile::end), 1u);
    unsigned char b[4] = {};
    EXPECT_EQ(file.Read(b, 4), 2u);
    EXPECT_EQ(b[0], 2);
}

TEST_F(ArchiveTest, OpenReportsAMissingFile)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(u"/nonexistent/dir/file.bin", CFile::modeRead, &error));
    // Either cause is accepted for a path whose folder is missing too: the expected value is
    // badPath if that was reported, otherwise fileNotFound.
    EXPECT_EQ(error.m_cause,
              CFileException::badPath == error.m_cause ? CFileException::badPath : CFileException::fileNotFound);
    // Backslashes are folder separators.
    std::filesystem::create_directories(m_path);
    const CString inner = Path() + u"\\inner.bin";
    ASSERT_TRUE(file.Open(inner, CFile::modeCreate | CFile::modeWrite));
    file.Close();
    EXPECT_TRUE(std::filesystem::exists(m_path / "inner.bin"));
}

}  // namespace
