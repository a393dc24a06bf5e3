// The demo's library, a group view A of the host's own subclass: the
// scripted click on a book prints the selection the host hears, the same
// when the skin is read from its compiled copy, and the picture of the
// library shows its stripes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/samples/DemoRun.h"

namespace {

using namespace demotest;

TEST(ZuDemoLibrary, AClickOnABookIsHeardByTheHostFromTheXMLAndFromTheCopy)
{
    const std::filesystem::path folder = DemoFolder("demo-library");
    const std::filesystem::path skin = folder / "demo.xml";
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    const std::string command = std::string("'") + ZU_DEMO_PATH + "' --headless --skin '" + skin.string() +
                                "' --png '" + (folder / "out.png").string() + "'";
    for (const char* source : {"read from the XML", "read from its compiled copy"}) {
        SCOPED_TRACE(source);
        const CRun run = RunShell(command);
        ASSERT_TRUE(run.Exited(0)) << run.output;
        EXPECT_NE(run.output.find(source), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("clicking the book \"Plays 2\" on the shelf \"Plays\"; what the library's host "
                                  "hears:\n  library: the host hears \"Plays 2\" selected (by the user)\n"),
                  std::string::npos)
            << run.output;
        EXPECT_TRUE(std::filesystem::exists(folder / "out-library.png"));
    }
}

}  // namespace
