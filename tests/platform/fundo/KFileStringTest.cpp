/*
 * Compares the path, file, string and id helpers with fixed expectations, mostly through tables of
 * inputs and results. Output arguments are filled with stale values first, so a helper that leaves
 * one untouched fails. The file checks work on a real file in the test's temporary folder, and the
 * id checks also run from several threads at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/fundo/KCommonAPI.h"
#include "platform/fundo/KFile.h"
#include "platform/fundo/KString.h"
#include "tests/support/TestTmp.h"

namespace {

TEST(CKFile, SplitsPathsWithEitherSeparator)
{
    struct Case {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* name;
        const char16_t* ext;
    };
    // In the second row the backslashes come back as slashes, the folder keeps its closing
    // separator, and only the last dot starts the extension: a.b.xml_ gives a.b and .xml_. The dot
    // in /dir.d/ belongs to the folder, so noext has no extension.
    const Case cases[] = {
        {u"/skins/main.xml", u"/skins/", u"main", u".xml"},
        {u"skins\\sub\\a.b.xml_", u"skins/sub/", u"a.b", u".xml_"},
        {u"plain", u"", u"plain", u""},
        {u"/dir.d/noext", u"/dir.d/", u"noext", u""},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        CString drive = u"x", folder, name, ext;
        CKFile::SplitPath(c.path, drive, folder, name, ext);
        EXPECT_EQ(drive, u"") << CString(c.path);
        EXPECT_EQ(folder, c.folder) << CString(c.path);
        EXPECT_EQ(name, c.name) << CString(c.path);
        EXPECT_EQ(ext, c.ext) << CString(c.path);
    }
    CString f(u"/a/b");
    CKFile::PathAddBackslashCString(f);
    EXPECT_EQ(f, u"/a/b/");
    CKFile::PathAddBackslashCString(f);
    EXPECT_EQ(f, u"/a/b/");
    CString w(u"c:\\x\\");
    CKFile::PathAddBackslashCString(w);
    // Only the closing backslash is turned into a slash; the one inside the path stays.
    EXPECT_EQ(w, u"c:\\x/");
    CString e;
    CKFile::PathAddBackslashCString(e);
    // An empty path stays empty, since adding a separator would turn it into the root.
    EXPECT_EQ(e, u"");
}

TEST(CKFile, ExistsAndRemoveSafe)
{
    const auto path = std::filesystem::path(zutest::TmpDir()) / "kfile_remove.bin";
    std::ofstream(path) << "x";
    const CString p = CString::FromUtf8(path.string());
    EXPECT_TRUE(CKFile::IsPathExist(p));
    CKFile::RemoveSafe(p);
    EXPECT_FALSE(CKFile::IsPathExist(p));
    CKFile::RemoveSafe(p);  // absent: no error
    EXPECT_FALSE(CKFile::IsPathExist(u""));

    // A NUL inside a path must not cut it down to the name of another file.
    std::ofstream(path) << "x";
    // Read as a C string, this path would end at the NUL and name the existing file, so both calls
    // below must use its full length.
    const CString cut = p + CString(std::u16string(1, u'\0')) + CString(u".other");
    EXPECT_FALSE(CKFile::IsPathExist(cut));
    CKFile::RemoveSafe(cut);
    EXPECT_TRUE(CKFile::IsPathExist(p));
    CKFile::RemoveSafe(p);
}

TEST(CKString, CsvKeepsFieldsAsWritten)
{
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> fields;
    };
    // Quotes have no special meaning, so a quoted comma still splits and both quotes stay in the
    // fields. A lone comma gives two empty fields, but an empty text gives none.
    const Case cases[] = {
        {u"a,,b", {u"a", u"", u"b"}},
        {u"a, b", {u"a", u" b"}},
        {u"\"x,y\"", {u"\"x", u"y\""}},
        {u",", {u"", u""}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        CStringArray out;
        out.Add(u"stale");
        CKString::Csv2StrArray(c.text, out);
        ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(c.fields.size())) << CString(c.text);
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(out[static_cast<INT_PTR>(i)].Std(), c.fields[i]);
    }
    EXPECT_EQ(CKString::SFormat(u"%d-%s", 5, CString(u"x")), u"5-x");
}

TEST(CKCommonAPI, UniqueIdsAndStrings)
{
    const int a = CKCommonAPI::GetUniqueID(u"CZuAttachModeManager MSGID_MODECHANGED");
    EXPECT_EQ(CKCommonAPI::GetUniqueID(u"CZuAttachModeManager MSGID_MODECHANGED"), a);
    // The same text in lower case is another text, so ids depend on case.
    EXPECT_NE(CKCommonAPI::GetUniqueID(u"czuattachmodemanager msgid_modechanged"), a);

    std::vector<int> ids(8);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so the vector needs no lock; a set of size 1 then
    // means that all eight got the same id.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { ids[t] = CKCommonAPI::GetUniqueID(u"shared text"); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 1u);

    EXPECT_NE(CKCommonAPI::GetUniqueString(), CKCommonAPI::GetUniqueString());
    // Ties the test to the name of its executable, which must contain this text.
    EXPECT_TRUE(CKCommonAPI::GetExePath().Find(u"test_platform_fundo") >= 0);
}

}  // namespace
