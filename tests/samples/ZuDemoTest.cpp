// The demo host on a display: it opens the sample skin's stage in a real
// window, and the scripted click on "quit" closes the window and ends the
// program cleanly, with the PNG written and the command printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/display/XvfbServer.h"
#include "tests/samples/DemoRun.h"

namespace {

using namespace demotest;

TEST(ZuDemo, ShowsItsStageInAWindowAndEndsOnTheQuitItem)
{
    CXvfbServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb could not start (" << server.GetError() << "): the demo is not run on a display";
    // A skin of its own, so that its compiled copy is no other run's.
    const std::filesystem::path folder = DemoFolder("demo-x11");
    const std::string skin = (folder / "demo.xml").string();
    const std::string png = (folder / "zu-demo.png").string();
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    // `timeout` ends a demo whose window never closes, well inside the
    // test's own time limit yet far above a slow machine's run.
    const CRun run = RunShell("DISPLAY=" + server.GetDisplayName() + " timeout 60 '" + ZU_DEMO_PATH + "' --skin '" +
                              skin + "' --click quit --png '" + png + "'");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
    EXPECT_NE(run.output.find("display: X11"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("command: Kind=App Command=Quit sPrm1=quit"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_TRUE(std::filesystem::exists(skin + "_")) << "the window's close destroyed the stage, which wrote the copy";
}

}  // namespace
