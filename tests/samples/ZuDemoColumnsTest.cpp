// The demo's column header: the host makes it above the cards, and the
// scripted click on a column prints that column's sort command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/samples/DemoRun.h"

namespace {

using namespace demotest;

TEST(ZuDemoColumns, AClickOnAColumnSendsItsSortCommand)
{
    const std::filesystem::path folder = DemoFolder("demo-columns");
    const std::filesystem::path skin = folder / "demo.xml";
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    const CRun run = RunShell(std::string("'") + ZU_DEMO_PATH + "' --headless --skin '" + skin.string() + "' --png '" +
                              (folder / "out.png").string() + "' --click Artist");
    ASSERT_TRUE(run.Exited(0)) << run.output;
    EXPECT_NE(run.output.find("clicking \"Artist\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  command: Kind=List Command=Sort sPrm1=Artist "), std::string::npos) << run.output;
}

}  // namespace
