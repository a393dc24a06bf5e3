// What the headless demo prints: why a skin does not load or gets no
// compiled copy, which option is wrong, and its lines in the order they
// were printed when stdout and stderr share one pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/samples/DemoRun.h"

namespace {

using namespace demotest;

// The demo on the skin, headless, with its PNG in the skin's folder.
CRun RunDemo(const std::filesystem::path& skin, const std::string& more = "")
{
    return RunShell("'" + std::string(ZU_DEMO_PATH) + "' --headless --skin '" + skin.string() + "' --png '" +
                    (skin.parent_path() / "out.png").string() + "'" + more);
}

// The demo's own skin with `extra` put first inside its root.
std::filesystem::path DemoSkin(const std::filesystem::path& folder, const std::string& extra)
{
    std::string xml = ReadText(ZU_DEMO_SKIN);
    xml.insert(xml.find("<ZuStage>") + 9, extra);
    const std::filesystem::path skin = folder / "demo.xml";
    std::ofstream(skin, std::ios::binary) << xml;
    return skin;
}

TEST(ZuDemoOutput, ASkinThatDoesNotLoadIsNamedWithItsLineAndReason)
{
    const std::filesystem::path folder = DemoFolder("demo-broken");
    const std::filesystem::path skin = folder / "app.xml";
    std::ofstream(skin) << "<ZuStage>\n  <BaseItem name=\"Main\">\n</ZuStage>\n";
    const CRun run = RunDemo(skin);
    EXPECT_TRUE(run.Exited(1)) << run.output;
    EXPECT_EQ(run.output, "display: headless\n"
                          "zu_demo: " +
                              skin.string() +
                              ":3:11: Opening and ending tag mismatch: BaseItem line 2 and ZuStage\n"
                              "zu_demo: the skin " +
                              skin.string() + " does not load\n");
}

TEST(ZuDemoOutput, ABadOptionIsNamedBeforeTheUsage)
{
    const struct {
        const char* args;
        const char* line;
    } cases[] = {
        {"--bogus", "zu_demo: unknown option --bogus\nusage: zu_demo "},
        {"--headless --png", "zu_demo: option --png needs a value\nusage: zu_demo "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CRun run = RunShell("'" + std::string(ZU_DEMO_PATH) + "' " + c.args);
        EXPECT_TRUE(run.Exited(2)) << run.output;
        EXPECT_EQ(run.output.rfind(c.line, 0), 0u) << run.output;
    }
}

TEST(ZuDemoOutput, TheCompiledCopyIsReportedAsWrittenOnlyWhenItWas)
{
    const std::filesystem::path folder = DemoFolder("demo-copy");
    const std::filesystem::path skin = DemoSkin(folder, "<NoSuchElement/>");
    const CRun unwritable = RunDemo(skin);
    EXPECT_TRUE(unwritable.Exited(0)) << unwritable.output;
    const std::string why = "zu_demo: no compiled copy written: " + skin.string() +
                            ": ZuStage/NoSuchElement: nothing here reads this element\n";
    // The last line, after every line that stdout had printed before it.
    ASSERT_GE(unwritable.output.size(), why.size());
    EXPECT_EQ(unwritable.output.substr(unwritable.output.size() - why.size()), why) << unwritable.output;
    EXPECT_EQ(unwritable.output.find("wrote the compiled copy"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(skin.string() + "_"));

    DemoSkin(folder, "");
    const CRun first = RunDemo(skin);
    EXPECT_NE(first.output.find("read from the XML"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("wrote the compiled copy " + skin.string() + "_\n"), std::string::npos) << first.output;
    const CRun second = RunDemo(skin);
    EXPECT_NE(second.output.find("read from its compiled copy"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("compiled copy written"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("wrote the compiled copy"), std::string::npos) << second.output;
}

}  // namespace
