// The demo's file list: the host fills 100,000 rows through the row API;
// the scripted click on a row prints its selection command and the first
// rows in view, with items made only for the rows in view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/samples/DemoRun.h"

namespace {

using namespace demotest;

TEST(ZuDemoFiles, AClickOnAFileRowSelectsItAndTheFirstRowsShowTheirTexts)
{
    const std::filesystem::path folder = DemoFolder("demo-files");
    const std::filesystem::path skin = folder / "demo.xml";
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    const CRun run = RunShell(std::string("'") + ZU_DEMO_PATH + "' --headless --skin '" + skin.string() + "' --png '" +
                              (folder / "out.png").string() + "'");
    ASSERT_TRUE(run.Exited(0)) << run.output;
    EXPECT_NE(run.output.find("clicking row 3 of the file list (100000 rows, 6 with items)"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  command: Kind=Files Command=Select sPrm1=1 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  row 1: track1.ogg, 1000 kB\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  row 3: track3.ogg, 1074 kB (selected)\n"), std::string::npos) << run.output;
}

}  // namespace
