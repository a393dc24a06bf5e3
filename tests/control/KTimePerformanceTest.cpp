// The call timer: calls counted and their intervals added up, the line it
// appends to its log when destroyed (two timers, two lines, nothing
// truncated), no average from no calls, and a link in the log's place
// refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "control/KTimePerformance.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestTmp.h"

namespace {

// Returns an empty string when the file can't be opened, so a log that was never written fails the
// comparison with the expected text instead of stopping the test.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The log path is static, shared by every timer in the process. SetUp points it at a scratch file
// and removes what an earlier test left; TearDown clears it so that timers of later tests don't
// write there.
struct TimePerformance : ::testing::Test {
    void SetUp() override
    {
        path = zutest::TmpDir() + "/perf.txt";
        ::unlink(path.c_str());
        CKTimePerformance::SetLogPath(CString::FromUtf8(path));
    }
    void TearDown() override { CKTimePerformance::SetLogPath(CString()); }
    zutest::CManualClock clock;
    std::string path;
};

TEST_F(TimePerformance, EveryCallsIntervalAddsUpAndTheLogGetsOneLinePerTimer)
{
    // The temporary stream closes at the end of this statement, so "kept" is on disk before a
    // timer appends.
    std::ofstream(path) << "kept\n";
    {
        CKTimePerformance timer(u"draw");
        for (int i = 0; i < 3; ++i) {
            // Counts one call from here to the end of the loop body, so each pass adds the 10 ms
            // advanced below.
            CKTimePerformance::CCountUp call(timer);
            zutest::CManualClock::Advance(10);
        }
        // No Stop follows, yet the open interval already counts: 3 + 1 = 4 calls and 3 * 10 + 20 =
        // 50 ms.
        timer.Start();
        zutest::CManualClock::Advance(20);
        EXPECT_EQ(timer.GetCallCount(), 4);
        EXPECT_EQ(timer.GetTotal(), 50);
    }
    {
        CKTimePerformance idle(u"idle");
    }
    // The average is 50 / 4 = 12.5 ms. The idle timer has no calls to divide by and prints zero.
    // The lines stand in the order in which the two blocks ended.
    EXPECT_EQ(ReadFile(path), "kept\n"
                              "OneCallAverage=12.50000000ms TotalTime=   50ms CallCount=    4 draw\n"
                              "OneCallAverage=0.00000000ms TotalTime=    0ms CallCount=    0 idle\n");
}

TEST_F(TimePerformance, WithoutASetPathTheLogIsInTheCurrentDirectory)
{
    CKTimePerformance::SetLogPath(CString());
    EXPECT_EQ(CKTimePerformance::GetLogPath(), u"_CKTimePerformance.txt");
    const std::string folder = zutest::TmpDir() + "/perf-cwd";
    ::mkdir(folder.c_str(), 0755);
    ::unlink((folder + "/_CKTimePerformance.txt").c_str());
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // The default path is relative and the line is written on destruction, so the timer's block
    // must end before the directory is changed back.
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    {
        CKTimePerformance timer(u"here");
    }
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_EQ(ReadFile(folder + "/_CKTimePerformance.txt"),
              "OneCallAverage=0.00000000ms TotalTime=    0ms CallCount=    0 here\n");
}

TEST_F(TimePerformance, ACopyKeepsTheNameAndTheCount)
{
    CKTimePerformance timer(u"copy");
    timer.Start();
    timer.Stop();
    const CKTimePerformance copy(timer);
    EXPECT_EQ(copy.GetName(), u"copy");
    EXPECT_EQ(copy.GetCallCount(), 1);
}

TEST_F(TimePerformance, PutsFileAppendsAndRefusesALink)
{
    EXPECT_TRUE(CKTimePerformance::PutsFile(CString::FromUtf8(path), u"%d:%s", 7, CString(u"a")));
    EXPECT_TRUE(CKTimePerformance::PutsFile(CString::FromUtf8(path), u"b"));
    EXPECT_EQ(ReadFile(path), "7:a\nb\n");
    const std::string link = zutest::TmpDir() + "/perf-link.txt";
    ::unlink(link.c_str());
    // The target exists and was just written, so the refusal below comes from the link and not
    // from the file behind it.
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_FALSE(CKTimePerformance::PutsFile(CString::FromUtf8(link), u"through"));
    EXPECT_EQ(ReadFile(path), "7:a\nb\n");
    EXPECT_FALSE(CKTimePerformance::PutsFile(CString::FromUtf8(zutest::TmpDir() + "/no/such/folder.txt"), u"x"));
}

}  // namespace
