// The demo's days panel (a group view C the host fills through its own
// subclass): the scripted run focuses a day, goes back to the icons and
// renames a picture in place, and the host's callbacks are printed in that
// order, from the XML and from the compiled copy alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/samples/DemoRun.h"

namespace {

using namespace demotest;

TEST(ZuDemoDays, FocusingADayGoingBackAndRenamingAPictureReachTheHost)
{
    const std::filesystem::path folder = DemoFolder("demo-days");
    const std::filesystem::path skin = folder / "demo.xml";
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    const std::string expected = "focusing day 2 of the days panel; the host hears:\n"
                                 "  days: day 2 opened\n"
                                 "  days: view mode 2\n"
                                 "back to the icons; the host hears:\n"
                                 "  days: view mode 1\n"
                                 "opening day 2 in Report mode and renaming picture 6 in place; the host hears:\n"
                                 "  days: view mode 0\n"
                                 "  days: day 2 opened\n"
                                 "  days: editing Name of picture 6\n"
                                 "  days: Name of picture 6 is now \"Harbour at dawn\"\n"
                                 "  days: edit finished\n";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "from the XML" : "from the compiled copy");
        const CRun demo = RunShell(std::string("'") + ZU_DEMO_PATH + "' --headless --skin '" + skin.string() +
                                   "' --png '" + (folder / "out.png").string() + "'");
        ASSERT_TRUE(demo.Exited(0)) << demo.output;
        EXPECT_NE(demo.output.find(expected), std::string::npos) << demo.output;
    }
}

}  // namespace
