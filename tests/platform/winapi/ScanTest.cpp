/*
 * Checks ScanFormat, a scanf-like reader for UTF-16 text, by both the values it stores and the
 * number of fields it reports. Integer cases run from a table through one parameterised test;
 * floating point and pointer fields have tests of their own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/afx/String.h"
#include "platform/winapi/Scan.h"

namespace {

struct IntCase {
    const char16_t* text;
    const char16_t* format;
    int expectedCount;
    int expected[4];
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of IntCase.
// A failing row then shows its text and format.
void PrintTo(const IntCase& c, std::ostream* out)
{
    *out << '"' << CString(c.text) << "\" as \"" << CString(c.format) << '"';
}

class ScanIntegers : public ::testing::TestWithParam<IntCase> {};

TEST_P(ScanIntegers, ReadsFieldsAsWindowsDoes)
{
    const IntCase& c = GetParam();
    // The -7 marks a field as untouched: a row that expects it checks that a field which was not
    // read is not written either.
    int v[4] = {-7, -7, -7, -7};
    const int n = ScanFormat(c.text, c.format, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(n, c.expectedCount);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i], c.expected[i]) << "field " << i;
}

// A comma in the format must match at once, while %d skips blanks before its number: "1 ,2" stops
// after one field, but "1, 2" gives two. Decimal overflow stops at INT_MAX or INT_MIN, whereas hex
// FFFFFFFF fills all 32 bits and reads as -1. A field with * is read but neither stored nor
// counted.
INSTANTIATE_TEST_SUITE_P(
    Table, ScanIntegers,
    ::testing::Values(
        IntCase{u"12px", u"%d", 1, {12, -7, -7, -7}}, IntCase{u"  -5", u"%d", 1, {-5, -7, -7, -7}},
        IntCase{u"+5", u"%d", 1, {5, -7, -7, -7}}, IntCase{u"1 ,2", u"%d,%d", 1, {1, -7, -7, -7}},
        IntCase{u"1, 2", u"%d,%d", 2, {1, 2, -7, -7}}, IntCase{u"1,2,3,4", u"%d,%d,%d,%d", 4, {1, 2, 3, 4}},
        IntCase{u"1,2,x,4", u"%d,%d,%d,%d", 2, {1, 2, -7, -7}}, IntCase{u"", u"%d", 0, {-7, -7, -7, -7}},
        IntCase{u"   ", u"%d", 0, {-7, -7, -7, -7}}, IntCase{u"abc", u"%d", 0, {-7, -7, -7, -7}},
        IntCase{u"-", u"%d", 0, {-7, -7, -7, -7}}, IntCase{u"ff", u"%x", 1, {255, -7, -7, -7}},
        IntCase{u"0x1F", u"%x", 1, {31, -7, -7, -7}}, IntCase{u"FFFFFFFF", u"%x", 1, {-1, -7, -7, -7}},
        IntCase{u"0x5", u"%2x", 1, {0, -7, -7, -7}},  // no digit fits after "0x": the "0" is the number
        IntCase{u"0x5", u"%3x", 1, {5, -7, -7, -7}}, IntCase{u"99999999999", u"%d", 1, {INT_MAX, -7, -7, -7}},
        IntCase{u"-99999999999", u"%d", 1, {INT_MIN, -7, -7, -7}}, IntCase{u"7 8", u"%d %d", 2, {7, 8, -7, -7}},
        IntCase{u"78", u"%1d%d", 2, {7, 8, -7, -7}}, IntCase{u"5,6", u"%*d,%d", 1, {6, -7, -7, -7}}));

TEST(Scan, FloatingPointUsesTheDotWhateverTheLocale)
{
    float f = 0;
    double d = 0;
    EXPECT_EQ(ScanFormat(u" 1.5", u"%f", &f), 1);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_EQ(ScanFormat(u"-2.25e2xyz", u"%lf", &d), 1);
    EXPECT_DOUBLE_EQ(d, -225.0);
    EXPECT_EQ(ScanFormat(u"3e", u"%lf", &d), 1);  // a bare "e" is not an exponent
    EXPECT_DOUBLE_EQ(d, 3.0);
    // A dot without a digit on either side is no number, so no field is counted.
    EXPECT_EQ(ScanFormat(u".", u"%lf", &d), 0);
}

TEST(Scan, FloatingPointOutOfRangeGoesToInfinityOrTowardsZero)
{
    struct Case {
        const char16_t* text;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{u"1e400", inf}, Case{u"-1e400", -inf}, Case{u"1e-400", 0.0}, Case{u"-1e-400", -0.0},
                          Case{u"1e-310", 1e-310}}) {
        // Starts at neither zero nor infinity, so a result of 0.0 must really have been stored.
        double d = 7;
        EXPECT_EQ(ScanFormat(c.text, u"%lf", &d), 1) << CString(c.text);
        EXPECT_EQ(d, c.expected) << CString(c.text);
        // -0.0 compares equal to 0.0, so the sign of an underflowed value needs its own check.
        EXPECT_EQ(std::signbit(d), std::signbit(c.expected)) << CString(c.text);
    }
}

TEST(Scan, PointerReadsSixteenHexDigits)
{
    void* p = nullptr;
    EXPECT_EQ(ScanFormat(u"00007FFF12345678", u"%p", &p), 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p), 0x00007FFF12345678u);
    EXPECT_EQ(ScanFormat(u"00007fff1234567800", u"%p", &p), 1);  // stops after 16 digits
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p), 0x00007FFF12345678u);
}

}  // namespace
