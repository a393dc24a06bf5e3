// CKDrawTextFormat: the DrawText flag word and its accessors.
#include <gtest/gtest.h>

#include "hook/DrawTextFormat.h"

// Pins down how CKDrawTextFormat wraps a DrawText flag word, comparing the whole word after an
// edit so that a stray bit shows up. The alignment setters and getters are driven from tables of
// words, the on/off flags by setting them together and clearing them again. The cases share no
// state; each builds its own objects.
TEST(CKDrawTextFormat, StartsEmptyAndCopiesItsWord)
{
    const CKDrawTextFormat none;
    EXPECT_EQ(static_cast<unsigned int>(none), 0u);
    CKDrawTextFormat f(DT_CENTER | DT_NOPREFIX);
    const CKDrawTextFormat copy(f);
    EXPECT_EQ(static_cast<unsigned int>(copy), DT_CENTER | DT_NOPREFIX);
    f.Set(DT_BOTTOM);
    EXPECT_EQ(static_cast<unsigned int>(f), DT_BOTTOM);
    CKDrawTextFormat assigned;
    assigned = copy;
    EXPECT_EQ(static_cast<unsigned int>(assigned), DT_CENTER | DT_NOPREFIX);
}

TEST(CKDrawTextFormat, AlignmentsSetTheirBitsAndIgnoreOtherValues)
{
    struct Case {
        UINT start;
        bool horizontal;
        int value;
        UINT expected;
    };
    // These two flags are in every start word and every expected word, so a setter that cleared
    // more than its own axis would fail.
    const UINT others = DT_WORDBREAK | DT_END_ELLIPSIS;
    // Value 0 clears both bits of the axis, 1 and 2 leave exactly one of them. Values outside 0 to
    // 2 keep the alignment that was there: DT_CENTER with 3 or -1 stays DT_CENTER and does not
    // fall back to left.
    const Case cases[] = {
        {others | DT_CENTER | DT_RIGHT, true, 0, others},     {others | DT_RIGHT, true, 1, others | DT_CENTER},
        {others | DT_CENTER, true, 2, others | DT_RIGHT},     {others | DT_CENTER, true, 3, others | DT_CENTER},
        {others | DT_CENTER, true, -1, others | DT_CENTER},   {others | DT_VCENTER | DT_BOTTOM, false, 0, others},
        {others | DT_BOTTOM, false, 1, others | DT_VCENTER},  {others | DT_VCENTER, false, 2, others | DT_BOTTOM},
        {others | DT_VCENTER, false, 3, others | DT_VCENTER},
    };
    for (const Case& c : cases) {
        CKDrawTextFormat f(c.start);
        if (c.horizontal)
            f.SetHAlign(c.value);
        else
            f.SetVAlign(c.value);
        EXPECT_EQ(static_cast<unsigned int>(f), c.expected) << std::hex << c.start << " " << c.value;
    }

    struct Read {
        UINT word;
        CKDrawTextFormat::enumHAlign h;
        CKDrawTextFormat::enumVAlign v;
    };
    // With both bits of an axis set, centre wins: DT_CENTER | DT_RIGHT reads as centre, DT_VCENTER
    // | DT_BOTTOM as vertical centre.
    const Read reads[] = {
        {0, CKDrawTextFormat::HALIGN_LEFT, CKDrawTextFormat::VALIGN_TOP},
        {DT_CENTER | DT_RIGHT, CKDrawTextFormat::HALIGN_CENTER, CKDrawTextFormat::VALIGN_TOP},
        {DT_RIGHT | DT_BOTTOM, CKDrawTextFormat::HALIGN_RIGHT, CKDrawTextFormat::VALIGN_BOTTOM},
        {DT_VCENTER | DT_BOTTOM, CKDrawTextFormat::HALIGN_LEFT, CKDrawTextFormat::VALIGN_CENTER},
    };
    for (const Read& r : reads) {
        const CKDrawTextFormat f(r.word);
        EXPECT_EQ(f.GetHAlign(), r.h) << std::hex << r.word;
        EXPECT_EQ(f.GetVAlign(), r.v) << std::hex << r.word;
    }
}

TEST(CKDrawTextFormat, FlagSettersTouchOnlyTheirBit)
{
    // The alignment bits are there to be kept; the word must come back to exactly this value once
    // the four flags are cleared.
    CKDrawTextFormat f(DT_RIGHT | DT_BOTTOM);
    f.SetWorkBreak(true);
    f.SetSingleLine(true);
    f.SetNoPrefix(true);
    f.SetEndEllipsis(true);
    EXPECT_EQ(static_cast<unsigned int>(f),
              DT_RIGHT | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    EXPECT_TRUE(f.IsSingleLine());
    EXPECT_TRUE(f.IsNoPrefix());
    EXPECT_TRUE(f.IsEndEllipsis());
    f.SetWorkBreak(false);
    f.SetSingleLine(false);
    f.SetNoPrefix(false);
    f.SetEndEllipsis(false);
    EXPECT_EQ(static_cast<unsigned int>(f), DT_RIGHT | DT_BOTTOM);
    EXPECT_FALSE(f.IsSingleLine());
    EXPECT_FALSE(f.IsNoPrefix());
    EXPECT_FALSE(f.IsEndEllipsis());
}
