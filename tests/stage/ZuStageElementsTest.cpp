// The stage's elements, and the extra skin.
#include <gtest/gtest.h>

#include "item/ZuItem.h"
#include "platform/fundo/KCustomizeWindowFrame.h"
#include "platform/wigo/IIChildItemManager.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "stage/ZuStageSkin.h"
#include "tests/stage/StageTestSupport.h"
#include "xml/XMLNodeDataMaster.h"

using namespace stagetest;

namespace {

// Each test's skin file and a host; marks of CMarkItem go to `marks`.
struct StageElements : ::testing::Test {
    // s_log is a static of CMarkItem, so it must point at this fixture's marks before a skin is
    // loaded; items that load a Mark element write there.
    void SetUp() override
    {
        folder = TestFolder();
        CMarkItem::s_log = &marks;
    }
    void TearDown() override
    {
        // The stage goes first, while s_log still points at marks. Many tests have destroyed it
        // already, so Destroy has to bear a second call. The pointer is then cleared because it is
        // static and would outlive marks.
        stage.Destroy();
        CMarkItem::s_log = nullptr;
    }
    // Creates the stage from a skin of that body; the Create result.
    bool Load(const std::string& body, bool compiled = false, const std::string& name = "skin.xml")
    {
        // The file is written anew on each call, under the same name unless one is given, so cases
        // in a loop replace each other's skin. The empty data folder passed to Create makes the
        // stage start with the skin's own folder, as the logs below show.
        skin = WriteFile(folder + name, Skin(body));
        return stage.Create(host.hwnd, skin, CString(), compiled);
    }
    // Null means either that there is no such base item or that it is of a class other than
    // CMarkItem. Use stage.Base(kind) where the two must be told apart.
    CMarkItem* Base(CZuStage::ITEMSWNDKIND kind = CZuStage::ITEMSWNDKIND_MAIN) const
    {
        return dynamic_cast<CMarkItem*>(stage.Base(kind));
    }

    // Ends with a slash: file names are appended to it directly.
    std::string folder;
    CString skin;
    Log marks;
    // Members are destroyed in reverse order, so stage, declared last, goes before the host window
    // and the log it was used with. WS_BORDER is there for the OwnerWindow test to take away.
    CHostWindow host{300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER};
    CTestStage stage;
};

TEST_F(StageElements, BaseItemsByNameIgnoringCaseLoadTheirChildren)
{
    ASSERT_TRUE(Load(R"(
        <BaseItem name="main" classname="CMarkItem"><Mark>in main</Mark></BaseItem>
        <BaseItem name="TITLEBAR" classname="czuitemplain" itemswndforcusrihgt="0"><Mark>in bar</Mark></BaseItem>
        <BaseItem name="Other" classname="NoSuchItem"/>)"));
    ASSERT_NE(Base(), nullptr);
    EXPECT_EQ(U8(Base()->GetName()), "main") << "named as written";
    ASSERT_NE(stage.Base(CZuStage::ITEMSWNDKIND_TITLEBAR), nullptr);
    EXPECT_TRUE(stage.Base(CZuStage::ITEMSWNDKIND_TITLEBAR)->ExistClassName(u"CZuItemPlain"));
    EXPECT_EQ(U8(stage.Base(CZuStage::ITEMSWNDKIND_TITLEBAR)->GetName()), "TITLEBAR");
    EXPECT_TRUE(stage.GetItemsFloatingWnd()->IsTitleBarVisible());
    // Main has no focus attribute and shows the default, on; the title bar's "0" turns it off for
    // its own window only.
    EXPECT_TRUE(stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->IsFocusRightOnLButtonDown());
    EXPECT_FALSE(stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_TITLEBAR)->IsFocusRightOnLButtonDown());
    EXPECT_EQ(marks, (Log{"main:in main"})) << "the plain title bar item has no Mark element";
    EXPECT_EQ(stage.log, (Log{"DataFolder:" + folder, "CreatedBaseItem:0", "CreatedBaseItem:1", "CreateEnd"}))
        << "Other is no base item: ignored";
    for (auto kind : {CZuStage::ITEMSWNDKIND_MAIN, CZuStage::ITEMSWNDKIND_TITLEBAR})
        EXPECT_EQ(CZuItem::GetZuStage(stage.Base(kind)), &stage);
    EXPECT_TRUE(stage.IsCreatedItem(Base()));
    EXPECT_EQ(stage.SearchItem(u"TITLEBAR", CString(), CZuStage::ITEMSWNDKIND_TITLEBAR),
              stage.Base(CZuStage::ITEMSWNDKIND_TITLEBAR));
    EXPECT_EQ(stage.SearchItem(u"TITLEBAR", CString()), nullptr) << "Main is searched by default";
}

TEST_F(StageElements, ASecondBaseItemOfAKindReplacesTheFirst)
{
    // The second element names no class, so its item is not a CMarkItem and Base() gives null
    // although Main has a base item. The count of 1 shows that the first item is gone and not
    // merely hidden behind the second.
    ASSERT_TRUE(Load(R"(<BaseItem name="Main" classname="CMarkItem"/><BaseItem name="Main"/>)"));
    EXPECT_EQ(Base(), nullptr);
    EXPECT_EQ(stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN)->GetItemManager().GetMapItem().GetCount(), 1);
}

// Two marked items named x below the Main base item, tagged first and second.
struct ReferItems : StageElements {
    void SetUp() override
    {
        StageElements::SetUp();
        // The hook runs during Create, once the BaseItem is made and before the ReferItem elements
        // after it are loaded, so these find the two children. Both are named x; the tags tell
        // them apart in the log.
        stage.onCreatedBaseItem = [this](CZuStage::ITEMSWNDKIND kind) {
            CZuItem* base = CZuItem::GetZuItem(stage.Base(kind));
            for (const char* tag : {"first", "second"})
                dynamic_cast<CMarkItem*>(base->CreateChildItem(u"CMarkItem", u"x"))->tag = tag;
        };
    }
};

TEST_F(ReferItems, LoadIntoEveryMatchFromTheLastOrFailWhenOneWasWanted)
{
    struct Case {
        const char* refer;
        bool result;
        Log marks;
    };
    // A classname also matches derived classes: CMarkItem counts as CZuItemPlain but not as
    // CZuItemButton. With single="1", two matches fail before either is loaded, while no match at
    // all is a success. A failing child does not stop the round: "first" is still loaded after
    // "second" failed, and only the result tells.
    const Case cases[] = {
        {R"(<ReferItem name="x"><Mark>m</Mark></ReferItem>)", true, {"second:m", "first:m"}},
        {R"(<ReferItem name="x" classname="CZuItemPlain"><Mark>m</Mark></ReferItem>)", true, {"second:m", "first:m"}},
        {R"(<ReferItem name="x" single="1"><Mark>m</Mark></ReferItem>)", false, {}},
        {R"(<ReferItem name="none" single="1"><Mark>m</Mark></ReferItem>)", true, {}},
        {R"(<ReferItem name="x" classname="CZuItemButton"><Mark>m</Mark></ReferItem>)", true, {}},
        {R"(<ReferItem name="x"><Mark>fail</Mark></ReferItem>)", false, {"second:fail", "first:fail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refer);
        marks.clear();
        EXPECT_EQ(Load(std::string(R"(<BaseItem name="Main"/>)") + c.refer), c.result);
        EXPECT_EQ(marks, c.marks);
        // Needed after the failed loads too, so that the next case starts without a stage.
        stage.Destroy();
    }
}

TEST_F(StageElements, SetDataFolderTakesTheSkinsFolderForItsToken)
{
    struct Case {
        const char* text;
        std::string folder;
    };
    // The token is replaced only when written with exactly this case; "(?xmlfolder)" stays as
    // text. The result ends with one slash, a closing backslash being turned into it:
    // "(?XmlFolder)data\\" gives folder + "data/". A relative path without the token is not joined
    // to the skin's folder.
    const Case cases[] = {
        {"(?XmlFolder)data", folder + "data/"},
        {"(?XmlFolder)data\\", folder + "data/"},
        {"/abs/res", "/abs/res/"},
        {"rel", "rel/"},
        {"(?xmlfolder)x", "(?xmlfolder)x/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stage.log.clear();
        ASSERT_TRUE(Load(std::string("<SetDataFolder>") + c.text + "</SetDataFolder>"));
        EXPECT_EQ(U8(stage.GetDataPath()), c.folder);
        // The skin's folder is set first, as the host gave none, and the element then changes it.
        // CreatedBaseItem:0 comes although the skin has no BaseItem: the stage makes a Main base
        // item by itself.
        EXPECT_EQ(stage.log, (Log{"DataFolder:" + folder, "DataFolder:" + c.folder, "CreatedBaseItem:0", "CreateEnd"}));
        stage.Destroy();
    }
    // The host's data folder; the same folder again is no change.
    stage.log.clear();
    ASSERT_TRUE(stage.Create(host.hwnd, WriteFile(folder + "same.xml", Skin("<SetDataFolder>/d</SetDataFolder>")),
                             u"/d", false));
    EXPECT_EQ(stage.log, (Log{"DataFolder:/d/", "CreatedBaseItem:0", "CreateEnd"}));
}

TEST_F(StageElements, OwnerWindowSetsStylesFrameAndSize)
{
    // Makes sure there is a border to remove; otherwise the check after the load would pass
    // without the element doing anything.
    EXPECT_NE(GetWindowLongW(host.hwnd, GWL_STYLE) & WS_BORDER, 0u);
    ASSERT_TRUE(Load(R"(<OwnerWindow ws_border="0" ws_tickframe="1" windowsize="400,300"
        framesize="2,3" framecolor="255,128,1" windowminsize="200,100" windowmaxbehave="taskbarvisible"/>)"));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(host.hwnd, GWL_STYLE));
    EXPECT_EQ(style & WS_BORDER, 0u);
    EXPECT_NE(style & WS_THICKFRAME, 0u);
    EXPECT_EQ(host.WindowRect().Size(), CSize(400, 300));
    CKCustomizeWindowFrame* frame = stage.GetKCustomizeWindowFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTargetWindow(), host.hwnd);
    EXPECT_EQ(frame->GetFrameInfo().GetFrameSize(), CSize(2, 3));
    // A COLORREF holds red in the lowest byte: 255,128,1 becomes 01 80 FF from the highest byte
    // down.
    EXPECT_EQ(frame->GetFrameInfo().GetFrameColor(), 0x0180FFu);
    EXPECT_TRUE(frame->GetFrameInfo().IsFrameColorSet());
    EXPECT_EQ(frame->GetMinMaxInfo().GetMinimumSize(), CSize(200, 100));
    EXPECT_EQ(frame->GetMinMaxInfo().GetBehavior(), CKCustomizeWindowFrame::CMinMaxInfo::BEHAVIOR_TASKBARVISIBLE);
    stage.Destroy();
    EXPECT_EQ(stage.GetKCustomizeWindowFrame(), nullptr);
    // Both start at values other than the expected ones (0,0 and true), so the checks prove that
    // the call wrote them.
    SIZE frameSize{};
    COLORREF colour = 0;
    bool colourSet = true;
    ASSERT_TRUE(GetWindowFrameInfo(host.hwnd, &frameSize, &colour, &colourSet));
    EXPECT_EQ(CSize(frameSize), CSize(-1, -1)) << "the frame goes with the stage";
    EXPECT_FALSE(colourSet);
    CRect client;
    GetClientRect(host.hwnd, &client);
    // The window keeps its size and its thick frame after Destroy, so the client area is 392 by
    // 292, 8 less each way.
    EXPECT_EQ(client.Size(), CSize(400 - 8, 300 - 8)) << "the thick frame's own width";

    // Without attributes: the frame object is made and aims at nothing yet;
    // the size stays.
    ASSERT_TRUE(Load("<OwnerWindow/>"));
    ASSERT_NE(stage.GetKCustomizeWindowFrame(), nullptr);
    EXPECT_EQ(stage.GetKCustomizeWindowFrame()->GetTargetWindow(), nullptr);
    EXPECT_EQ(host.WindowRect().Size(), CSize(400, 300));
    EXPECT_NE(GetWindowLongW(host.hwnd, GWL_STYLE) & WS_THICKFRAME, 0) << "styles not named stay";
}

TEST_F(StageElements, OwnerWindowWithExtremeSizesMakesALargeWindow)
{
    // 2147483647 is the largest int, so adding a frame or border to it unchecked would overflow.
    // The lower bound below shows that the size is cut down rather than ignored, and the client
    // check that the huge frame does not make the area negative.
    ASSERT_TRUE(Load(R"(<OwnerWindow ws_tickframe="1" windowsize="2147483647,2147483647"
        framesize="2147483647,2147483647" windowminsize="2147483647,2147483647"/>)"));
    const CRect r = host.WindowRect();
    EXPECT_GT(r.Width(), 100000);
    EXPECT_LE(r.Width(), 1 << 24) << "window sizes are held within 2^24";
    RECT client{};
    EXPECT_TRUE(GetClientRect(host.hwnd, &client));
    EXPECT_GE(client.right, 0);
}

TEST_F(StageElements, OwnerWindowMaximiseBehaviours)
{
    using Info = CKCustomizeWindowFrame::CMinMaxInfo;
    struct Case {
        const char* text;
        int behavior;
        CSize fixed;
    };
    // The word is matched ignoring case, and an unknown one gives the default. Numbers count only
    // after "fixed", and only when both can be read: "fixed,10" and "fixed,10,x" keep the
    // behaviour but leave the size at -1,-1, which means none given.
    const Case cases[] = {
        {"TaskBarInvisible", Info::BEHAVIOR_TASKBARINVISIBLE, CSize(-1, -1)},
        {"taskbarvisible,1,2", Info::BEHAVIOR_TASKBARVISIBLE, CSize(-1, -1)},
        {"Fixed", Info::BEHAVIOR_FIXED, CSize(-1, -1)},
        {"fixed,10", Info::BEHAVIOR_FIXED, CSize(-1, -1)},
        {"fixed,10,x", Info::BEHAVIOR_FIXED, CSize(-1, -1)},
        {"fixed,10,20", Info::BEHAVIOR_FIXED, CSize(10, 20)},
        {"default", Info::BEHAVIOR_DEFAULT, CSize(-1, -1)},
        {"unknown", Info::BEHAVIOR_DEFAULT, CSize(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Load(std::string(R"(<OwnerWindow windowmaxbehave=")") + c.text + "\"/>"));
        EXPECT_EQ(stage.GetKCustomizeWindowFrame()->GetMinMaxInfo().GetBehavior(), c.behavior);
        EXPECT_EQ(stage.GetKCustomizeWindowFrame()->GetMinMaxInfo().GetFixedSize(), c.fixed);
        stage.Destroy();
    }
}

TEST_F(StageElements, ScalableWindowAndDefaultDrawingSettings)
{
    // An overscalable of 2 counts as on, like 1. In minsize the readable 320 is dropped along with
    // the x.
    ASSERT_TRUE(Load(R"(<ScalableWindow enable="1" overscalable="2" fixedsize="640,480" minsize="320,x"/>)"));
    CItemsWnd* main = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
    EXPECT_TRUE(main->IsScalable());
    EXPECT_TRUE(main->IsScalableAboveFixedSize());
    EXPECT_EQ(main->GetFixedSize(), CSize(640, 480));
    EXPECT_EQ(main->GetMinSize(), CSize()) << "an unreadable size is no size";
    stage.Destroy();

    // The setting is static and outlives the stage, so it is put back at the end for the tests
    // that follow.
    const bool saved = CItem::GetDefaultDefaultDrawEnable();
    // "x" comes once after "0" and once after "1": unreadable text must keep either value, where a
    // fall back to a fixed default would fail one of the two.
    for (const char* text : {"0", "x", "1", "x"}) {
        SCOPED_TRACE(text);
        const bool before = CItem::GetDefaultDefaultDrawEnable();
        ASSERT_TRUE(Load(std::string("<DefaultDefaultDrawEnable>") + text + "</DefaultDefaultDrawEnable>"));
        EXPECT_EQ(CItem::GetDefaultDefaultDrawEnable(), text[0] == 'x' ? before : text[0] == '1');
        stage.Destroy();
    }
    CItem::SetDefaultDefaultDrawEnable(saved);
}

// The first child of that name, or null.
const CNodeData* Child(const CNodeData* node, const char16_t* name)
{
    // A null node gives null, so calls can be nested along a path and a missing step reaches the
    // check as null. Only direct children are looked at, and names match exactly.
    if (node)
        for (const CNodeData* child : node->GetAryChildNodeData())
            if (child->GetNodeName() == name)
                return child;
    return nullptr;
}

CString Attribute(const CNodeData* node, const char16_t* name)
{
    // Stays empty for a null node, so a missing node shows up as a failed comparison of text.
    CString value;
    if (node)
        node->GetAttributeString(name, value);
    return value;
}

TEST_F(StageElements, AnimatedBitmapsAndScenesLoadAndReachTheCompiledCopy)
{
    const std::string body = R"(
        <Define_AnimeDIB name="spin" fps="5" targetrect="1,2,3,4">
          <DIB painter="chara">a.bmp</DIB>
          <PartitionDraw name="frame">
            <DivisionPoints>1,1,1,1</DivisionPoints>
            <Part name="All" file="f.bmp" blank="1,2"/>
          </PartitionDraw>
          <AutoRearrange deflatesize="1,1,1,1"><Left align="Right" range="Left,0,10">5</Left></AutoRearrange>
        </Define_AnimeDIB>
        <SceneChanger>
          <SceneDef name="start"><SceneItem mode="All" itemname="x" fade="in"/><Init mode="All"/></SceneDef>
          <Init mode="start"/>
        </SceneChanger>
        <BaseItem name="Main"/>)";
    ASSERT_TRUE(Load(body, true));
    // The compiled copy is written by Destroy, so it can be looked for only after this.
    stage.Destroy();
    ASSERT_TRUE(Exists(skin + u"_"));

    // The same skin path is given again, but the stage opens the copy beside it, named with a
    // trailing "_". The check of the opened path matters: without it the nodes below might come
    // from the source text and prove nothing about the copy.
    ASSERT_TRUE(stage.Create(host.hwnd, skin, CString(), true));
    const CXMLNodeDataMaster* master = stage.GetXMLNodeDataMaster();
    ASSERT_EQ(master->GetOpendXmlPath(), skin + u"_");
    const CNodeData* root = Child(master, u"ZuStage");
    const CNodeData* anime = Child(root, u"Define_AnimeDIB");
    EXPECT_EQ(U8(Attribute(anime, u"targetrect")), "1,2,3,4");
    EXPECT_EQ(U8(Attribute(Child(anime, u"DIB"), u"painter")), "chara");
    EXPECT_EQ(U8(Child(anime, u"DIB")->GetText()), "a.bmp");
    const CNodeData* part = Child(Child(anime, u"PartitionDraw"), u"Part");
    EXPECT_EQ(U8(Attribute(part, u"blank")), "1,2");
    EXPECT_EQ(U8(Attribute(Child(Child(anime, u"AutoRearrange"), u"Left"), u"range")), "Left,0,10");
    const CNodeData* scenes = Child(root, u"SceneChanger");
    EXPECT_EQ(U8(Attribute(Child(Child(scenes, u"SceneDef"), u"SceneItem"), u"fade")), "in");
    EXPECT_EQ(U8(Attribute(Child(scenes, u"Init"), u"mode")), "start");
}

TEST_F(StageElements, DefineStringsKeepTheLastText)
{
    // Set before any Create, so the strings have to last through both the load and the Destroy
    // below.
    stage.SetDefineString(u"title", u"one");
    stage.SetDefineString(u"title", u"two");
    EXPECT_EQ(U8(stage.GetDefineString(u"title")), "two");
    EXPECT_TRUE(stage.GetDefineString(u"Title").IsEmpty()) << "names match exactly";
    ASSERT_TRUE(Load(""));
    stage.Destroy();
    EXPECT_EQ(U8(stage.GetDefineString(u"title")), "two") << "they outlive Destroy";
}

TEST_F(ReferItems, AnExtraSkinLoadsIntoTheStageOnceAndGoesWhenReplaced)
{
    ASSERT_TRUE(Load(R"(<BaseItem name="Main"/>)"));
    WriteFile(folder + "extra.xml", Skin(R"(<ReferItem name="x"><Mark>extra</Mark></ReferItem>)"));
    stage.SetSkinXml(u"extra.xml");
    EXPECT_EQ(marks, (Log{"second:extra", "first:extra"}));
    CString full;
    // The return value is the path as it was set; the argument receives the full one.
    EXPECT_EQ(U8(stage.GetSkinXml(full)), "extra.xml");
    EXPECT_EQ(U8(full), folder + "extra.xml") << "relative to the skin's folder";

    stage.SetSkinXml(u"EXTRA.xml");
    EXPECT_EQ(marks.size(), 2u) << "the same path, ignoring case, is not loaded again";
    stage.SetSkinXml(CString::FromUtf8(folder + "missing.xml"));
    EXPECT_EQ(U8(stage.GetSkinXml(full)), folder + "missing.xml") << "kept, though it could not be read";
    stage.SetSkinXml(CString());
    EXPECT_TRUE(stage.GetSkinXml(full).IsEmpty());
    EXPECT_TRUE(full.IsEmpty());
}

TEST_F(StageElements, TheExtraSkinDeletesOnlyTheLiveItemsItRecorded)
{
    ASSERT_TRUE(Load(R"(<BaseItem name="Main"/>)"));
    CZuItem* base = CZuItem::GetZuItem(stage.Base());
    CZuItem* kept = base->CreateChildItem(CString(), u"kept");
    CZuItem* gone = base->CreateChildItem(CString(), u"gone");
    CZuItem* again = base->CreateChildItem(CString(), u"again");
    CZuItem* inner = kept->CreateChildItem(CString(), u"inner");
    // Made directly and not through SetSkinXml, so that the test itself chooses which items are
    // recorded.
    auto skin = std::make_unique<CZuStage::CSkin>(&stage, CString(), CString());
    // inner lies below kept and both are recorded, so deleting one may already have taken the
    // other; the skin must not delete an item twice.
    for (CZuItem* item : {kept, inner, gone, again})
        skin->OnXMLItemCreated(item);

    // The record of this item now points at a deleted object, which the skin must recognise
    // without reading it.
    base->DeleteChildItem(gone->GetItem());
    // Made anew at the same address: another item to the items window.
    CItem* reborn = again->GetItem();
    reborn->Destroy();
    ASSERT_TRUE(reborn->Create(stage.Base()));
    // The destructor deletes the recorded items that are still live.
    skin.reset();

    CItemPtrArray left;
    // Empty name and class match every item. Left are the base item, which was never recorded, and
    // reborn, whose address is in the record but which is no longer the item recorded there.
    stage.SearchItem(left, CString(), CString());
    ASSERT_EQ(left.GetSize(), 2);
    EXPECT_EQ(left[0], stage.Base());
    EXPECT_EQ(left[1], reborn);
}

}  // namespace
