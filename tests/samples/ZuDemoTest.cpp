// The demo host on a display: it opens the sample skin's stage in a real
// window, and the scripted click on "quit" closes the window and ends the
// program cleanly, with the PNG written and the command printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "tests/platform/display/XvfbServer.h"
#include "tests/support/TestTmp.h"

namespace {

struct CRun {
    int status = -1;
    std::string output;
};

// Runs the command through the shell and keeps what it prints.
CRun RunShell(const std::string& command)
{
    CRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

TEST(ZuDemo, ShowsItsStageInAWindowAndEndsOnTheQuitItem)
{
    CXvfbServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb could not start (" << server.GetError() << "): the demo is not run on a display";
    // A skin of its own, so that its compiled copy is no other run's.
    const std::filesystem::path folder = std::filesystem::path(zutest::TmpDir()) / "demo-x11";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string skin = (folder / "demo.xml").string();
    const std::string png = (folder / "zu-demo.png").string();
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    // `timeout` ends a demo whose window never closes, well inside the
    // test's own time limit yet far above a slow machine's run.
    const CRun run = RunShell("DISPLAY=" + server.GetDisplayName() + " timeout 60 '" + ZU_DEMO_PATH +
                         "' --skin '" + skin + "' --click quit --png '" + png + "'");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
    EXPECT_NE(run.output.find("display: X11"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("command: Kind=App Command=Quit sPrm1=quit"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_TRUE(std::filesystem::exists(skin + "_")) << "the window's close destroyed the stage, which wrote the copy";
}

}  // namespace
