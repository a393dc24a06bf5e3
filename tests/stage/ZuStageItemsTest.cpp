// The stage with the items of a skin: the road of one click from the mouse
// to the host, unknown classes, the compiled copy of an item tree, and the
// items of an extra skin.
#include <gtest/gtest.h>

#include "item/ZuAttachXML.h"
#include "platform/display/Inject.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "tests/stage/StageTestSupport.h"
#include "xml/XMLNodeDataMaster.h"

using namespace stagetest;

namespace {

// A panel of two buttons-to-be: "go" below an observing panel, "plain"
// with a list of two commands.
const char* const kButtons = R"(
    <BaseItem name="Main" classname="CObservingItem">
      <Item classname="CObservingItem" name="panel">
        <Rect>10,10,210,110</Rect>
        <Item classname="CZuItemPlain" name="between">
          <Rect>0,0,200,100</Rect>
          <Item classname="CObservingItem" name="go">
            <Rect>20,20,80,50</Rect>
            <Command name="Click" kind="Test" command="Go" paramA="%ItemName%" paramB="%Point%"/>
          </Item>
        </Item>
      </Item>
      <Item classname="CZuItemPlain" name="plain">
        <Rect>10,150,110,180</Rect>
        <Commands name="Click">
          <Command kind="Test" command="First" paramA="%ItemName%"/>
          <Command kind="Test" command="Second" paramA="fixed"/>
        </Commands>
      </Item>
    </BaseItem>)";

// Declaration order matters here: scene is built on stage, while commands and skin are references
// into scene. Because commands is the scene's own log, entries from the items and from the host
// land in one list, and that is what lets a test check their order.
struct StageItems : ::testing::Test {
    // The log pointer is static and outlives any one fixture, so it is set before a test loads
    // items and cleared before the log it points to is destroyed.
    void SetUp() override { CObservingItem::s_log = &commands; }
    void TearDown() override { CObservingItem::s_log = nullptr; }
    bool Load(const std::string& body, bool compiled = false) { return scene.Load(body, compiled); }
    void Click(const char* name) { scene.Click(name); }

    const std::string folder = zutest::TmpDir() + "/";
    CTestStage stage;
    zutest::CStageScene scene{stage, CRect(0, 0, 400, 300)};
    Log& commands = scene.log;
    const CString& skin = scene.skin;
};

TEST_F(StageItems, AClickReachesTheItemItsObservingAncestorsAndTheStageInThatOrder)
{
    ASSERT_TRUE(Load(kButtons));
    Click("go");
    // The item "go" is 60 by 30, so the click at its middle gives 30,15 in its own coordinates.
    // The ancestors receive that same point, not one shifted into their own space. "between" is on
    // the path too but is a plain item, so it adds no entry.
    EXPECT_EQ(commands, (Log{"go:Go/go/30,15", "panel:Go/go/30,15", "Main:Go/go/30,15", "host:Test/Go/go"}));

    commands.clear();
    Click("plain");
    // The first command travels all the way to the host before the second starts. "plain" does not
    // log for itself, so Main is the first entry, and the empty end after the last slash is the
    // absent paramB.
    EXPECT_EQ(commands,
              (Log{"Main:First/plain/", "host:Test/First/plain", "Main:Second/fixed/", "host:Test/Second/fixed"}))
        << "each command of the list in turn";

    commands.clear();
    Click("between");
    EXPECT_TRUE(commands.empty()) << "an item without commands sends none";
}

TEST_F(StageItems, AnUnknownClassLeavesOnlyThatItemOut)
{
    std::string skin = kButtons;
    // The text goes in before the closing tag of the base item, which makes the unknown item a
    // last child of Main, beside "panel" and "plain". Create still succeeds, whereas an unknown
    // class on the base item itself fails the whole load.
    skin.insert(skin.find("</BaseItem>"),
                R"(<Item classname="NoSuchClass" name="unknown"><Rect>0,0,5,5</Rect></Item>)");
    ASSERT_TRUE(Load(skin));
    EXPECT_EQ(stage.SearchItem(u"unknown", CString()), nullptr);
    for (const char* name : {"panel", "between", "go", "plain"})
        EXPECT_NE(stage.SearchItem(CString::FromUtf8(name), CString()), nullptr) << name;
}

// The top of "huge" is too small even for 64 bits and becomes -2147483648, and its right edge
// becomes 2147483647. Its height, 5 + 2147483648, no longer fits in 32 bits, and the width of
// "inner", 4294967295, wraps to -1. Getting through the load, the message loop and two clicks is
// most of the test; the lookup at the end shows that the tree is still whole.
TEST_F(StageItems, ExtremeNumbersLoadDrawAndTakeClicks)
{
    // Numbers beyond 32 bits saturate; sums of the extremes wrap.
    ASSERT_TRUE(Load(R"(
      <BaseItem name="Main" classname="CZuItemPlain">
        <Item classname="CZuItemPlain" name="huge">
          <Rect>1,-99999999999999999999,99999999999,5</Rect>
          <MinimumSize>2147483647,2147483647</MinimumSize>
          <ColorDepth>2147483647</ColorDepth>
          <ZOrder>-2147483648</ZOrder>
          <Item classname="CZuItemPlain" name="inner"><Rect>-2147483648,-2147483648,2147483647,2147483647</Rect></Item>
        </Item>
      </BaseItem>)"));
    CThreadLoop::RunUntilIdle();
    Click("huge");
    Click("inner");
    EXPECT_NE(stage.SearchItem(u"inner", CString()), nullptr);
}

TEST_F(StageItems, TheCompiledCopyRebuildsTheSameTreeAndCommands)
{
    ASSERT_TRUE(Load(kButtons, true));
    CItemPtrArray fromXml;
    stage.SearchItem(fromXml, CString(), CString());
    // Destroy is the step that writes the copy, so the file can be checked only after it. It also
    // ends the life of the items in fromXml, and from here on only their count may be used.
    stage.Destroy();
    ASSERT_TRUE(Exists(skin + u"_"));

    ASSERT_TRUE(stage.Create(scene.host, skin, CString(), true));
    // Without this check the test could pass by parsing the XML a second time, as both sources
    // give the same tree.
    ASSERT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), skin + u"_");
    CItemPtrArray fromCopy;
    stage.SearchItem(fromCopy, CString(), CString());
    ASSERT_EQ(fromCopy.GetSize(), fromXml.GetSize());
    EXPECT_EQ(stage.SearchItem(u"go", CString())->GetRect(), CRect(20, 20, 80, 50));
    scene.Observe();  // Destroy removed the host observer
    Click("go");
    EXPECT_EQ(commands.back(), "host:Test/Go/go");
}

TEST_F(StageItems, AnExtraSkinDeletesTheItemsItMadeWhenItGoesAndKeepsTheNodesItGaveOthers)
{
    ASSERT_TRUE(Load(kButtons));
    WriteFile(folder + "extra.xml", Skin(R"(
        <ReferItem name="panel">
          <Item classname="CZuItemPlain" name="added"><Rect>0,0,10,10</Rect>
            <Item classname="CZuItemPlain" name="inner"/>
          </Item>
          <KeepNodeData name="label">from the extra skin</KeepNodeData>
        </ReferItem>)"));
    WriteFile(folder + "other.xml", Skin(R"(<ReferItem name="go"><Item name="more"/></ReferItem>)"));
    // The extra skin is named without a folder and is found beside the stage's own skin. Its
    // ReferItem picks out the existing "panel" and adds children to it.
    stage.SetSkinXml(u"extra.xml");
    CItem* panel = stage.SearchItem(u"panel", CString());
    CItem* added = stage.SearchItem(u"added", CString());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetParent(), panel);
    EXPECT_NE(stage.SearchItem(u"inner", CString()), nullptr);

    // One extra skin replaces another, then an empty name leaves none. Items from both must be
    // gone afterwards, including "inner", which hung below "added" and not directly on the panel.
    stage.SetSkinXml(u"other.xml");
    stage.SetSkinXml(CString());
    EXPECT_EQ(stage.SearchItem(u"added", CString()), nullptr);
    EXPECT_EQ(stage.SearchItem(u"inner", CString()), nullptr);
    EXPECT_EQ(stage.SearchItem(u"more", CString()), nullptr);
    EXPECT_EQ(stage.SearchItem(u"panel", CString()), panel) << "the stage's own items stay";
    // The panel still holds the node that the first extra skin gave it.
    const CNodeData* kept = CZuAttachXMLNodeDataKeeper::GetNodeData(panel, u"label");
    // Reading the node's name and attribute, not just testing the pointer, shows that its content
    // outlived the extra skin it came from.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(U8(kept->GetNodeName()), "KeepNodeData");
    CString name;
    EXPECT_TRUE(kept->GetAttributeString(u"name", name));
    EXPECT_EQ(U8(name), "label");
}

}  // namespace
