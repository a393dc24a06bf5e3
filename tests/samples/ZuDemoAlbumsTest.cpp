// The demo's album view: the host fills a group view B of its own
// subclass; the scripted click on a track prints the selection the host
// hears, the switch to ReportIcon its view-mode callback, and the third
// picture shows the rows, the clicked track's title in blue, alike from
// the XML and from the compiled copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pictra/KDib.h"
#include "tests/samples/DemoRun.h"

namespace {

using namespace demotest;

// The window's rows in the album view's area (x 36 to 420, below the
// header) that hold the selected track's blue text.
std::vector<int> BlueTrackRows(const CKDib& dib)
{
    std::vector<int> rows;
    for (int y = 90; y < 252 && y < dib.GetHeight(); ++y)
        for (int x = 36; x < 420 && x < dib.GetWidth(); ++x) {
            const std::uint32_t px = dib.GetPixel(x, y);
            const int r = static_cast<int>((px >> 16) & 0xFF), b = static_cast<int>(px & 0xFF);
            if (b - r > 120) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

TEST(ZuDemoAlbums, AClickedTrackIsHeardByTheHostAndShowsInBlueInReportIconFromTheXmlAndFromTheCopy)
{
    const std::filesystem::path folder = DemoFolder("demo-albums");
    const std::filesystem::path skin = folder / "demo.xml";
    std::filesystem::copy_file(ZU_DEMO_SKIN, skin);
    std::string pictures[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "from the XML" : "from the compiled copy");
        const CRun demo = RunShell(std::string("'") + ZU_DEMO_PATH + "' --headless --skin '" + skin.string() +
                                   "' --png '" + (folder / "out.png").string() + "'");
        ASSERT_TRUE(demo.Exited(0)) << demo.output;
        EXPECT_NE(demo.output.find(run == 0 ? "read from the XML" : "read from its compiled copy"), std::string::npos)
            << demo.output;
        EXPECT_NE(demo.output.find("clicking the track \"String\" of \"Paper Kites\"; what the album view's host "
                                   "hears:\n  albums: the host hears \"String\" selected (by the user)\n"
                                   "switching the album view to ReportIcon:\n  albums: view mode ReportIcon\n"),
                  std::string::npos)
            << demo.output;
        const std::string albums = (folder / "out-albums.png").string();
        EXPECT_NE(demo.output.find("rendered the stage (632x312) to " + albums + "\n"), std::string::npos)
            << demo.output;
        CKDib dib;
        ASSERT_TRUE(dib.Create(CString::FromUtf8(albums)));
        // The first album's title line, left of its title, in the rows'
        // colour.
        EXPECT_EQ(dib.GetPixel(24, 97) & 0xFFFFFF, 0xE2E8F4u);
        // One track's title is blue: its rows span less than a track.
        const std::vector<int> rows = BlueTrackRows(dib);
        ASSERT_FALSE(rows.empty());
        EXPECT_LT(rows.back() - rows.front(), 18);
        pictures[run] = ReadText(albums);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the album pictures differ";
}

}  // namespace
