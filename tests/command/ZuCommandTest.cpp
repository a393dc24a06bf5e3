/*
 * Checks commands as plain values: how format records fill them, what counts as equal, what a
 * reset clears and how they are written as text. The array tests build on that equality, comparing
 * element by element in order. Nothing is sent, so no window or clock is needed.
 */
#include <gtest/gtest.h>

#include "command/ZuCommand.h"

namespace {

TEST(CZuCommand, FromAFormatRecord)
{
    int target = 0;
    const CZuCommand::ZUCOMMANDFORMAT rows[] = {
        {u"SceneChange", u"Go", u"a", nullptr, u"c", 1, -2, 3, &target, nullptr, nullptr},
        {u"Tab", u"PageChange", nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr},
    };
    const CZuCommand c = CZuCommand::CreateZuCommand(rows[0]);
    EXPECT_EQ(c.Kind, u"SceneChange");
    // A null text in the record becomes an empty string, and the parameters the record has no
    // field for stay at 0.
    EXPECT_EQ(c.sPrm2, u"");
    EXPECT_EQ(c.sPrm3, u"c");
    EXPECT_EQ(c.nPrm2, -2);
    EXPECT_EQ(c.pPrm1, &target);
    EXPECT_TRUE(c.IsSendCommand());
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_EQ(c.dPrm1, 0.0);

    CZuCommandArray list;
    list.Add(c);
    // Replaces what the list holds: c was in it already, yet the size is 2 and not 3. A count of 0
    // therefore empties it.
    CZuCommandArray::CreateZuCommandArray(list, rows, 2);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[1].Command, u"PageChange");
    CZuCommandArray::CreateZuCommandArray(list, rows, 0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CZuCommand, EqualityCoversEveryField)
{
    const CZuCommand base(u"Kind", u"Cmd");
    EXPECT_EQ(base, CZuCommand(u"Kind", u"Cmd"));
    CZuCommand disabled = base;
    disabled.SetEnable(false);
    CZuCommand caseDiffers = base;
    caseDiffers.sPrm1 = u"x";
    CZuCommand caseDiffers2 = base;
    caseDiffers2.sPrm1 = u"X";
    CZuCommand doubleDiffers = base;
    doubleDiffers.dPrm3 = 0.5;
    CZuCommand posted = base;
    // Even a delay of 0 makes it a posted command, which differs from one sent at once.
    posted.SetPost(0);
    EXPECT_NE(base, disabled);
    EXPECT_NE(caseDiffers, caseDiffers2);
    EXPECT_NE(base, doubleDiffers);
    EXPECT_NE(base, posted);
    EXPECT_TRUE(posted.IsPostCommand());
}

TEST(CZuCommand, ResetKeepsKindAndCommand)
{
    CZuCommand c(u"Tab", u"PageChange");
    c.sPrm1 = u"page";
    c.nPrm3 = 4;
    c.dPrm1 = 1.5;
    c.SetPost(100);
    c.SetEnable(false);
    // Delivery goes back to sending at once and the command is enabled again, along with the
    // cleared parameters.
    c.Reset();
    EXPECT_EQ(c, CZuCommand(u"Tab", u"PageChange"));
}

TEST(CZuCommand, MemberStringOfADefaultCommand)
{
    EXPECT_EQ(CZuCommand().GetMemberString(),
              u"Kind=\"\" Command=\"\" sPrm=\"\" \"\" \"\" nPrm=0,0,0 "
              u"pPrm=0000000000000000,0000000000000000,0000000000000000 dPrm=0.000000,0.000000,0.000000");
}

TEST(CZuCommandArray, ComparesInOrder)
{
    CZuCommandArray a, b;
    EXPECT_EQ(a, b);
    a.Add(CZuCommand(u"K", u"1"));
    a.Add(CZuCommand(u"K", u"2"));
    b.Add(CZuCommand(u"K", u"2"));
    b.Add(CZuCommand(u"K", u"1"));
    // Both hold the same two commands, only in a different order.
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
    const CZuCommandArray& same = b;
    b = same;  // assigning an array to itself keeps it
    EXPECT_EQ(b.GetSize(), 2);
}

}  // namespace
