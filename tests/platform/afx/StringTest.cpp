/*
 * Checks CString on UTF-16 text, then the printf-style formatter that both Format and
 * FormatCString use. Format overwrites the string it is called on, while FormatCString returns a
 * new one. Expected results are spelled out in full, so a change in padding, rounding or letter
 * case shows up. One test also feeds a formatted pointer to ScanFormat, which ties the two
 * notations together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/afx/Exception.h"
#include "platform/afx/String.h"
#include "platform/winapi/Scan.h"

namespace {

TEST(CString, ComparesExactlyAndWithAsciiFolding)
{
    CString a(u"Hello");
    EXPECT_TRUE(a == u"Hello");
    EXPECT_FALSE(a == u"hello");
    EXPECT_EQ(a.CompareNoCase(u"hELLO"), 0);
    EXPECT_EQ(a.CollateNoCase(u"HELLO"), 0);
    EXPECT_LT(a.Compare(u"Hellp"), 0);
    EXPECT_GT(a.Compare(u"Hell"), 0);
    // Only ASCII letters fold: a-umlaut and A-umlaut stay different.
    EXPECT_NE(CString(u"\u00e4").CompareNoCase(u"\u00c4"), 0);
    // Folding is to lower case, so '_' (0x5F) sorts before 'A' as before 'a'.
    EXPECT_LT(CString(u"_").CompareNoCase(u"A"), 0);
    // A null pointer compares as an empty string.
    EXPECT_EQ(CString().CompareNoCase(nullptr), 0);
}

TEST(CString, SearchesAndExtracts)
{
    CString s(u"class CZuItemPlain");
    EXPECT_EQ(s.Find(u' '), 5);
    EXPECT_EQ(s.Find(u"Item"), 9);
    EXPECT_EQ(s.Find(u"Item", 10), -1);
    EXPECT_EQ(s.Mid(6), u"CZuItemPlain");
    EXPECT_EQ(s.Left(5), u"class");
    EXPECT_EQ(s.Right(5), u"Plain");
    // Mid and Left cut out-of-range positions and counts down to what exists, while GetAt throws
    // for such an index.
    EXPECT_EQ(s.Mid(100), u"");
    EXPECT_EQ(s.Left(-3), u"");
    EXPECT_EQ(s.Mid(3, 100), u"ss CZuItemPlain");
    EXPECT_EQ(s.ReverseFind(u'a'), 15);
    EXPECT_THROW(s.GetAt(100), CInvalidArgException);
}

TEST(CString, ReplacesEveryOccurrenceCaseSensitively)
{
    CString s(u"(?XmlFolder)a/(?XmlFolder)b/(?xmlfolder)");
    EXPECT_EQ(s.Replace(u"(?XmlFolder)", u"/skins/"), 2);
    EXPECT_EQ(s, u"/skins/a//skins/b/(?xmlfolder)");
    EXPECT_EQ(s.Replace(u"", u"x"), 0);
    CString t(u"aaa");
    // The search goes on after the inserted text; starting again inside it would find new matches
    // without end.
    EXPECT_EQ(t.Replace(u"a", u"aa"), 3);
    EXPECT_EQ(t, u"aaaaaa");
}

TEST(CString, ChangesCaseAndTrims)
{
    CString s(u"  MiXeD \u00c4\t\n");
    s.Trim();
    EXPECT_EQ(s, u"MiXeD \u00c4");
    s.MakeLower();
    EXPECT_EQ(s, u"mixed \u00c4");
    s.MakeUpper();
    EXPECT_EQ(s, u"MIXED \u00c4");
    CString t(u"xxabcxx");
    t.Trim(u'x');
    EXPECT_EQ(t, u"abc");
}

TEST(CString, ConvertsToAndFromUtf8AndUtf32)
{
    const CString s(u"a\u00e9\u20ac\U0001F600");
    EXPECT_EQ(s.GetLength(), 5);  // the emoji takes two UTF-16 units
    // The four characters take 1, 2, 3 and 4 bytes, 10 in all.
    EXPECT_EQ(s.ToUtf8(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(CString::FromUtf8(s.ToUtf8()), s);
    EXPECT_EQ(s.ToUtf32(), std::u32string(U"a\u00e9\u20ac\U0001F600"));
    EXPECT_EQ(CString::FromUtf32(s.ToUtf32()), s);
    // Malformed input becomes U+FFFD, never a crash.
    EXPECT_EQ(CString::FromUtf8("a\xC3"), CString(u"a\uFFFD"));
    // Two literals, because in one the b would be read as a further hex digit of the escape.
    EXPECT_EQ(CString::FromUtf8("\xFF"
                                "b"),
              CString(u"\uFFFDb"));
    // E2 announces two more bytes, but 28 is a plain parenthesis: E2 is replaced, the parenthesis
    // is kept, and the stray A1 is replaced too.
    EXPECT_EQ(CString::FromUtf8("\xE2\x28\xA1"), CString(u"\uFFFD(\uFFFD"));
}

TEST(CString, TokenizesAndBuffers)
{
    CString s(u"a,,b");
    int pos = 0;
    EXPECT_EQ(s.Tokenize(u",", pos), u"a");
    // A run of delimiters counts as one, so no empty token comes between the commas; an empty
    // result with pos at -1 marks the end.
    EXPECT_EQ(s.Tokenize(u",", pos), u"b");
    EXPECT_EQ(s.Tokenize(u",", pos), u"");
    EXPECT_EQ(pos, -1);

    CString b;
    WCHAR* buf = b.GetBuffer(8);
    buf[0] = u'h';
    buf[1] = u'i';
    buf[2] = 0;
    // Without a length, ReleaseBuffer measures up to the terminator, so the zero must be written
    // first.
    b.ReleaseBuffer();
    EXPECT_EQ(b, u"hi");
}

TEST(Format, FollowsTheWindowsWideRules)
{
    CString name(u"Button1");
    CString s;
    // %s takes wide text, here a CString passed as an object, and %S narrow text; 4000000000 is
    // above INT_MAX and must print unsigned.
    s.Format(u"%s|%S|%c|%5d|%-4d|%x|%X|%u|%.2f|%lf|%%", name, "narrow", u'Z', 42, 7, 255, 255, 4000000000u, 3.14159,
             0.5);
    EXPECT_EQ(s, u"Button1|narrow|Z|   42|7   |ff|FF|4000000000|3.14|0.500000|%");
    s.Format(u"%s %s", static_cast<const WCHAR*>(nullptr), u"wide");
    EXPECT_EQ(s, u"(null) wide");
    s.Format(u"%.8f %5s %-5s|", 1.0, u"ab", u"cd");
    EXPECT_EQ(s, u"1.00000000    ab cd   |");
    s.Format(u"%d %d");  // missing arguments format as 0
    EXPECT_EQ(s, u"0 0");
}

TEST(Format, FieldSizesFromTextOrArgumentsStayBounded)
{
    struct Case {
        CString text;
        std::u16string expected;
    };
    // Widths are cut to 4096: the digit takes one place and 4095 blanks fill the rest. INT_MIN has
    // no positive int counterpart, so turning it into a left-aligned width needs care.
    const Case cases[] = {
        {FormatCString(u"%999999999d", 5), std::u16string(4095, u' ') + u"5"},
        {FormatCString(u"%*d", INT_MIN, 5), u"5" + std::u16string(4095, u' ')},  // negative: left-aligned
        {FormatCString(u"%*d", -3, 5), u"5  "},
        {FormatCString(u"%.*f", -1, 0.5), u"0.500000"},  // negative precision: none
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text.Std(), c.expected);
    // The precision is cut to 4096 decimals, which follow the 2 characters of the 1 and the point.
    EXPECT_EQ(FormatCString(u"%.*f", INT_MAX, 1.0).GetLength(), 2 + 4096);
}

TEST(Format, MismatchedFloatingArgumentPrintsASaturatedInteger)
{
    // The double is converted by value: beyond the 64-bit range it stops at the nearest limit, NaN
    // gives 0 and -2.9 loses its fraction.
    EXPECT_EQ(FormatCString(u"%I64d|%I64d|%I64d|%d", 1e300, -1e300, std::nan(""), -2.9),
              u"9223372036854775807|-9223372036854775808|0|-2");
}

TEST(Format, PointerPrintsSixteenUpperHexDigitsAndReadsBack)
{
    int target = 0;
    CString s;
    s.Format(u"%p", &target);
    EXPECT_EQ(s.GetLength(), 16);
    EXPECT_EQ(s.FindOneOf(u"abcdef"), -1);
    void* back = nullptr;
    EXPECT_EQ(ScanFormat(s, u"%p", &back), 1);
    EXPECT_EQ(back, &target);
    s.Format(u"%p", nullptr);
    EXPECT_EQ(s, u"0000000000000000");
}

TEST(Format, CommandDescription)
{
    const void* p = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0xABCDEF));
    CString s;
    s.Format(u"Kind=\"%s\" Command=\"%s\" sPrm=\"%s\" \"%s\" \"%s\" nPrm=%d,%d,%d pPrm=%p,%p,%p dPrm=%f,%f,%f",
             CString(u"SceneChange"), CString(u"Go"), CString(u"a"), CString(), CString(u"c"), 1, -2, 3, p, nullptr, p,
             0.5, -1.25, 2.0);
    EXPECT_EQ(s, u"Kind=\"SceneChange\" Command=\"Go\" sPrm=\"a\" \"\" \"c\" nPrm=1,-2,3 "
                 u"pPrm=0000000000ABCDEF,0000000000000000,0000000000ABCDEF "
                 u"dPrm=0.500000,-1.250000,2.000000");
}

}  // namespace
