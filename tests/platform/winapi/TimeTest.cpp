/*
 * Checks how times and dates are formatted, and that moving the manual clock moves both the tick
 * count and the local time. The clock is shared state, so the last test puts the real one back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/winapi/Time.h"

namespace {

// Leaves wDayOfWeek at 0, which means Sunday. The expected "Monday" for 2 January 2006 therefore
// has to come from the date itself.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
}

// Formats in two calls: the first has no buffer and returns the length with its terminator, the
// second fills a string of that size. The terminator is then cut off, so "13:05" needs 6 units and
// ends as 5.
std::u16string Time(DWORD flags, const SYSTEMTIME& t, LPCWSTR format = nullptr)
{
    const int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &t, format, nullptr, 0);
    std::u16string s(static_cast<std::size_t>(n), u'\0');
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &t, format, s.data(), n), n);
    s.resize(static_cast<std::size_t>(n - 1));
    return s;
}

TEST(Time, FormatsFollowTheCLocaleAndThePictureLetters)
{
    const SYSTEMTIME t = At(2006, 1, 2, 13, 5, 9);
    EXPECT_EQ(Time(TIME_NOSECONDS, t), u"13:05");
    EXPECT_EQ(Time(0, t), u"13:05:09");
    EXPECT_EQ(Time(0, t, u"h:mm:ss tt"), u"1:05:09 PM");
    // Text in single quotes is copied as it stands, so the quoted h is no hour; a doubled quote
    // gives one quote mark.
    EXPECT_EQ(Time(0, t, u"HH'h'mm ''"), u"13h05 '");
    EXPECT_EQ(GetTimeFormatW(0, TIME_NOSECONDS, &t, nullptr, nullptr, 0), 6) << "the length with its terminator";
    WCHAR small[3];
    EXPECT_EQ(GetTimeFormatW(0, TIME_NOSECONDS, &t, nullptr, small, 3), 0) << "too small";

    WCHAR date[64];
    ASSERT_GT(GetDateFormatW(0, DATE_LONGDATE, &t, nullptr, date, 64), 0);
    EXPECT_EQ(std::u16string(date), u"Monday, January 02, 2006");
    ASSERT_GT(GetDateFormatW(0, 0, &t, u"yyyy-MM-dd ddd", date, 64), 0);
    EXPECT_EQ(std::u16string(date), u"2006-01-02 Mon");
}

TEST(Time, TheManualClockDrivesTicksAndLocalTime)
{
    CClock::UseManual();
    // Half a second before midnight on 28 February of a leap year: one second later it is the
    // 29th, 00:00:00.500.
    CClock::SetLocalTimeOrigin(At(2024, 2, 28, 23, 59, 59, 500));
    const DWORD ticks = GetTickCount();
    CThreadLoop::AdvanceTime(1000);
    EXPECT_EQ(GetTickCount() - ticks, 1000u);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wMonth, 2);
    EXPECT_EQ(now.wDay, 29);
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wSecond, 0);
    EXPECT_EQ(now.wMilliseconds, 500);
    EXPECT_EQ(now.wDayOfWeek, 4) << "a Thursday";

    // Back on the real clock the value goes on, never back.
    const LONGLONG before = CClock::Now();
    CClock::UseReal();
    EXPECT_GE(CClock::Now(), before);
}

}  // namespace
