// The clock box on the manual clock: the time shown from the first tick,
// 2000 ms after creation, the box growing to its text and never shrinking,
// a new minute changing the text and a new day alone not; the clock's own
// reports of change.
#include <gtest/gtest.h>

#include "control/ZuItemClockBox.h"
#include "hook/ZuHookTextDraw.h"
#include "platform/winapi/Clock.h"
#include "tests/control/ControlTestSupport.h"

namespace {

// The tests all use March 2026; the weekday and the milliseconds stay 0 from the initialiser.
SYSTEMTIME At(WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

// A clock box "k" of `size` at 10:15:30 on 3 March 2026, whose text
// changes send "host:K/Text/".
struct CClockScene {
    // The local time is set before the load, so the box is created at 10:15:30 and its first tick
    // comes at 10:15:32.
    explicit CClockScene(CSize size)
    {
        ::CClock::SetLocalTimeOrigin(At(3, 10, 15, 30));
        loaded = scene.Load(R"(<BaseItem name="Main"><Item name="k" classname="CZuItemClockBox"><Size>)" +
                            std::to_string(size.cx) + "," + std::to_string(size.cy) +
                            R"(</Size><Command name="TextBoxChangeText" kind="K" command="Text"/></Item></BaseItem>)");
        box = scene.Find<CZuItemClockBox>("k");
    }
    CSize TextSize() const { return CZuHookTextDraw::GetModule(box)->GetTextPixelSize(); }

    CZuStage stage;
    zutest::CStageScene scene{stage};
    bool loaded = false;
    CZuItemClockBox* box = nullptr;
};

TEST(ClockBox, ShowsTheTimeFromTheFirstTickAndGrowsToItNeverShrinking)
{
    // The two directions are independent: a box of 300 x 3 keeps its width and takes only the
    // text's height.
    struct Case {
        const char* name;
        CSize size;
        bool growsWide;
        bool growsTall;
    } cases[] = {
        {"narrow and low: grows", CSize(4, 3), true, true},
        {"wide: keeps its width", CSize(300, 3), false, true},
        {"wide and tall: keeps its size", CSize(300, 80), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CClockScene s(c.size);
        ASSERT_TRUE(s.loaded);
        ASSERT_NE(s.box, nullptr);
        EXPECT_TRUE(s.box->IsClockRunning());
        // One millisecond short of the tick the box is still empty and at its skin size; the next
        // millisecond fills it.
        zutest::CStageScene::Advance(1999);
        EXPECT_EQ(s.box->GetText(), u"") << "not before the first tick";
        EXPECT_EQ(s.box->GetSize(), c.size);
        zutest::CStageScene::Advance(1);
        EXPECT_EQ(s.box->GetText(), u"10:15");
        const CSize text = s.TextSize();
        // Makes sure the text is really wider than the narrow box of 4, or the growth below would
        // prove nothing.
        ASSERT_GT(text.cx, 10);
        EXPECT_EQ(s.box->GetSize(), CSize(c.growsWide ? text.cx : c.size.cx, c.growsTall ? text.cy : c.size.cy));
        EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:K/Text/"}));
    }
}

TEST(ClockBox, ANewMinuteChangesTheTextAndANewDayAloneDoesNot)
{
    CClockScene s(CSize(4, 3));
    ASSERT_NE(s.box, nullptr);
    zutest::CStageScene::Advance(2000);
    EXPECT_EQ(s.box->GetText(), u"10:15");
    // The time is now 10:15:32, so 26 s of further ticks stay within the minute and 2 s more reach
    // 10:16:00.
    zutest::CStageScene::Advance(26000);  // 10:15:58
    EXPECT_EQ(s.box->GetText(), u"10:15");
    zutest::CStageScene::Advance(2000);  // 10:16:00
    EXPECT_EQ(s.box->GetText(), u"10:16");
    // Two entries for the whole run, the first text and the new minute; ticks that leave the text
    // as it was send nothing.
    EXPECT_EQ(zutest::Take(s.scene.log), (zutest::Log{"host:K/Text/", "host:K/Text/"}));

    const CSize size = s.box->GetSize();
    ::CClock::SetLocalTimeOrigin(At(4, 10, 16, 2));  // the next day, the same minute
    zutest::CStageScene::Advance(2000);
    EXPECT_EQ(s.box->GetText(), u"10:16");
    EXPECT_EQ(s.box->GetSize(), size);
    EXPECT_EQ(zutest::Take(s.scene.log), zutest::Log{}) << "the date is not shown";
    EXPECT_EQ(s.box->GetClock().GetTime().wDay, 4) << "but read";
    EXPECT_FALSE(s.box->GetClock().GetDateText().IsEmpty());

    s.box->StopClock();
    EXPECT_FALSE(s.box->IsClockRunning());
    // The clock goes on to 10:17:04 while the box is stopped. After StartClock one tick shows
    // 10:17, since the time is read afresh and not counted up from ticks.
    zutest::CStageScene::Advance(60000);
    EXPECT_EQ(s.box->GetText(), u"10:16") << "stopped";
    s.box->StartClock();
    zutest::CStageScene::Advance(2000);
    EXPECT_EQ(s.box->GetText(), u"10:17");
}

TEST(ClockBox, TheClockReportsChangesByTextOrByTheCalendar)
{
    zutest::CManualClock manual;
    ::CClock::SetLocalTimeOrigin(At(3, 10, 15, 30));
    CZuItemClockBox::CClock clock;
    // Without a text the answer depends on the minute last read, which the constructor must have
    // taken already. With a text it depends on whether that text differs, so the empty string
    // reports a change within the same minute.
    EXPECT_FALSE(clock.UpdateTime()) << "the same minute";
    CString text;
    EXPECT_TRUE(clock.UpdateTime(&text)) << "a first text";
    EXPECT_EQ(text, u"10:15");
    EXPECT_FALSE(clock.UpdateTime(&text));
    zutest::CManualClock::Jump(60000);
    EXPECT_TRUE(clock.UpdateTime()) << "a new minute";
    EXPECT_FALSE(clock.UpdateDate()) << "the same day";
    ::CClock::SetLocalTimeOrigin(At(4, 10, 16, 30));
    EXPECT_TRUE(clock.UpdateDate()) << "a new day";
    // The call before has already taken over the new day, so only the empty text can make this one
    // report a change.
    EXPECT_TRUE(clock.UpdateDate(&text)) << "a first date text";
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(clock.GetDateText(), text);
}

TEST(ClockBox, ClassNamesFollowTheChain)
{
    CZuItemClockBox box;
    CStringArray names;
    box.GetClassNames(&names);
    // The fixed indexes up to 3 below need all four names to be there.
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[1], u"CItemTextBox");
    EXPECT_EQ(names[2], u"CZuItemTextBox");
    EXPECT_EQ(names[3], u"CZuItemClockBox");
    EXPECT_TRUE(box.ExistClassName(u"CZuItemTextBox"));
    EXPECT_FALSE(box.IsClockRunning()) << "not before it is created";
}

}  // namespace
