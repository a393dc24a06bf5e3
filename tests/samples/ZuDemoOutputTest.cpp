// What the headless demo prints: why a skin does not load or gets no
// compiled copy, which option is wrong, and its lines in the order they
// were printed when stdout and stderr share one pipe; and what its second
// picture shows after the scripted click, the progress bar moved by the
// scripted clicks included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pictra/KDib.h"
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

// The rows of card1's area (the window's x 20 to 226) that hold its text
// in the blue of its mode "Selected".
std::vector<int> BlueTextRows(const CKDib& dib)
{
    std::vector<int> rows;
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 20; x < 226 && x < dib.GetWidth(); ++x) {
            const std::uint32_t px = dib.GetPixel(x, y);
            const int r = static_cast<int>((px >> 16) & 0xFF), b = static_cast<int>(px & 0xFF);
            if (b - r > 80) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

TEST(ZuDemoOutput, ThePlayClickSlidesCard1AndTurnsItBlueFromTheXmlAndFromTheCopy)
{
    const std::filesystem::path folder = DemoFolder("demo-looks");
    const std::string xml = StillDemoSkin();
    const std::filesystem::path skin = folder / "demo.xml";
    std::ofstream(skin, std::ios::binary) << xml;

    std::string pictures[2][2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "from the XML" : "from the compiled copy");
        const CRun demo = RunDemo(skin);
        ASSERT_TRUE(demo.Exited(0)) << demo.output;
        EXPECT_NE(demo.output.find(run == 0 ? "read from the XML" : "read from its compiled copy"), std::string::npos)
            << demo.output;
        const std::string before = (folder / "out.png").string(), after = (folder / "out-clicked.png").string();
        EXPECT_NE(demo.output.find("rendered the stage (632x312) to " + after + "\n"), std::string::npos)
            << demo.output;
        CKDib first, clicked;
        ASSERT_TRUE(first.Create(CString::FromUtf8(before)));
        ASSERT_TRUE(clicked.Create(CString::FromUtf8(after)));
        EXPECT_TRUE(BlueTextRows(first).empty());
        // The play toggle's state strip under its title (window 60,62) and
        // its lamp (window 110,51): normal and off at first, then Playing's
        // green strip and the lit lamp.
        EXPECT_EQ(first.GetPixel(60, 62) & 0xFFFFFF, 0xDCDCE2u);
        EXPECT_EQ(clicked.GetPixel(60, 62) & 0xFFFFFF, 0x6EC86Eu);
        EXPECT_EQ(first.GetPixel(110, 51) & 0xFFFFFF, 0x969696u);
        EXPECT_EQ(clicked.GetPixel(110, 51) & 0xFFFFFF, 0xFF3C00u);
        // card1 lies at y 80 to 220 at first, its text in the middle; in
        // "Selected" it lies 30 pixels lower.
        const std::vector<int> rows = BlueTextRows(clicked);
        ASSERT_FALSE(rows.empty());
        EXPECT_GT(rows.front(), 165);
        EXPECT_LT(rows.back(), 200);
        pictures[run][0] = ReadText(before);
        pictures[run][1] = ReadText(after);
    }
    EXPECT_TRUE(pictures[0][0] == pictures[1][0]) << "the first pictures differ";
    EXPECT_TRUE(pictures[0][1] == pictures[1][1]) << "the pictures after the click differ";
}

TEST(ZuDemoOutput, TheScriptedDragOfTheVolumeSliderReachesTheHostAsTheUsers)
{
    const std::filesystem::path folder = DemoFolder("demo-volume");
    const std::filesystem::path skin = folder / "demo.xml";
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    const CRun demo = RunDemo(skin);
    ASSERT_TRUE(demo.Exited(0)) << demo.output;
    const std::size_t drag = demo.output.find("dragging the thumb of \"volume\"");
    ASSERT_NE(drag, std::string::npos) << demo.output;
    // Two steps along the track, each a change by the user.
    const std::string step = "  command: Kind=Player Command=Volume sPrm1=1 (on the host's thread)\n    volume: ";
    const std::size_t first = demo.output.find(step, drag);
    ASSERT_NE(first, std::string::npos) << demo.output;
    EXPECT_NE(demo.output.find(step, first + step.size()), std::string::npos) << demo.output;
    EXPECT_NE(demo.output.find("2 command(s) reached the host\n", drag), std::string::npos) << demo.output;
}

TEST(ZuDemoOutput, EachScriptedClickMovesTheProgressBarAStep)
{
    const std::filesystem::path folder = DemoFolder("demo-progress");
    const std::filesystem::path skin = folder / "demo.xml";
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    const CRun demo = RunDemo(skin);
    ASSERT_TRUE(demo.Exited(0)) << demo.output;
    const std::size_t first = demo.output.find("progress: 1 of 0..10\n");
    ASSERT_NE(first, std::string::npos) << demo.output;
    EXPECT_NE(demo.output.find("progress: 2 of 0..10\n", first), std::string::npos) << demo.output;
    // The bar lies under the status line (window 11 to 461, y 308 to 311):
    // empty at first, then filled over two tenths of its width.
    CKDib before, clicked;
    ASSERT_TRUE(before.Create(CString::FromUtf8((folder / "out.png").string())));
    ASSERT_TRUE(clicked.Create(CString::FromUtf8((folder / "out-clicked.png").string())));
    constexpr std::uint32_t kBar = 0x3CAA5A, kBack = 0xD2D2DC;
    EXPECT_EQ(before.GetPixel(30, 309) & 0xFFFFFF, kBack);
    EXPECT_EQ(clicked.GetPixel(30, 309) & 0xFFFFFF, kBar);
    EXPECT_EQ(clicked.GetPixel(95, 309) & 0xFFFFFF, kBar);
    EXPECT_EQ(clicked.GetPixel(110, 309) & 0xFFFFFF, kBack);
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
