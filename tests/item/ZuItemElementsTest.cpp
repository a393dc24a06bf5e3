// The item elements: the table, children, settings of the item, references,
// hooks, kept nodes, modes and commands; read from XML and from the
// compiled copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/ZuHookCommandSender.h"
#include "item/ZuAttachModeManager.h"
#include "item/ZuAttachXML.h"
#include "item/ZuItemHook.h"
#include "platform/fundo/KFile.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/IIKeyFocus.h"
#include "platform/wigo/IIResize.h"
#include "platform/wigo/IISyncRect.h"
#include "platform/wigo/IIWindowResize.h"
#include "platform/wigo/IITabOrder.h"
#include "stage/ZuGlobals.h"
#include "tests/stage/StageTestSupport.h"
#include "tests/support/StageScene.h"
#include "tests/support/TestTmp.h"
#include "xml/XMLNodeDataMaster.h"

using namespace stagetest;

namespace {

// The texts of "Mark" elements; "fail" fails the load.
struct CMarks {
    // The text is noted before it is judged, so "fail" appears among the marks too. The result is
    // passed on by OnXMLLoad_Mark, where false makes the whole load fail.
    bool Note(const CNodeData& node)
    {
        marks.push_back(U8(node.GetText()));
        return node.GetText() != u"fail";
    }
    Log marks;
};

// An effect hook with a "Mark" element.
class CTestEffect : public CZuItemHook, public CModuleStatics<CTestEffect, CItemHookModule>, public CMarks {
public:
    explicit CTestEffect(CItem* item) : CZuItemHook(nullptr), CModuleStatics(item)
    {
        // Without its table added here, the hook would have no handler for a Mark node.
        AddFormat(s_XMLNodeFormatTable, typeid(CTestEffect));
    }
    bool OnXMLLoad_Mark(CNodeData& node) { return Note(node); }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};
// AddFormat is given no row count, so the empty last row marks the end of the table and has to
// stay last.
const CXMLLoad::NODEFORMAT CTestEffect::s_XMLNodeFormatTable[] = {
    {u"Mark", Handler<&CTestEffect::OnXMLLoad_Mark>, kindValue, {}},
    {},
};

// A behaviour hook that is also a loader, with a "Mark" element.
class CLoadingHook : public CModuleStatics<CLoadingHook, CItemHookModule>, public CXMLLoad, public CMarks {
public:
    // This hook derives from CXMLLoad itself and not through CZuItemHook. That is what lets a
    // CreateHook element hand it child nodes, while a plain module such as CIIButton gets none.
    explicit CLoadingHook(CItem* item) : CModuleStatics(item) { AddFormat(s_XMLNodeFormatTable, typeid(CLoadingHook)); }
    bool OnXMLLoad_Mark(CNodeData& node) { return Note(node); }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};
const CXMLLoad::NODEFORMAT CLoadingHook::s_XMLNodeFormatTable[] = {
    {u"Mark", Handler<&CLoadingHook::OnXMLLoad_Mark>, kindValue, {}},
    {},
};

class CElementsFactory : public CTestFactory {
public:
    using CTestFactory::CTestFactory;
    // Serves the CreateHook element, in spite of the similar name of the method below, which
    // serves ItemHook. A test hook put in the wrong one would count as an unknown class.
    CItemHookModule* CreateHookModule(const CString& className, CItem* item) override
    {
        // The name has to match exactly here, while CreateHook below ignores case for its test
        // hook.
        if (className == u"CLoadingHook")
            return CLoadingHook::CreateModule(item);
        return CTestFactory::CreateHookModule(className, item);
    }
    CZuItemHook* CreateHook(const CString& className, CItem* item) override
    {
        if (className.CompareNoCase(u"CTestEffect") == 0)
            return CTestEffect::CreateModule(item);
        return CTestFactory::CreateHook(className, item);
    }
};

class CElementsStage : public CTestStage {
protected:
    // Through this factory the class names in the XML reach the two hooks above. Without it they
    // would be unknown, and unknown hooks are skipped without failing the load, so only the checks
    // on the marks would tell.
    CZuClassFactory* CreateClassFactory() override { return new CElementsFactory(this); }
};

// A stage whose Main base item holds the elements under test.
struct ItemElements : ::testing::Test {
    // The elements become children of the Main base item. With `compiled` set the load also makes
    // the compiled copy, which a later Reload reads in place of the XML.
    bool Load(const std::string& items, bool compiled = false)
    {
        return scene.Load("<BaseItem name=\"Main\">" + items + "</BaseItem>", compiled);
    }
    bool Reload() { return scene.Reload(); }
    CItem* Find(const char* name) const { return scene.Find(name); }
    CZuItem* Base() const { return CZuItem::GetZuItem(stage.Base()); }

    // The slash at the end lets file names be added directly.
    const std::string folder = zutest::TmpDir() + "/";
    // Declared before the scene, which is built with a reference to it and so must be destroyed
    // first.
    CElementsStage stage;
    zutest::CStageScene scene{stage};
};

// ---- The table ----

struct CRow {
    const char* name;
    char kind;  // 'a' attributes only, 'c' container, 'v' value
    // The order counts: ExpectRow compares the names as a list, not as a set.
    std::vector<const char*> attributes;
};

const std::vector<const char*> kAnimeDIB = {"name", "refer", "colordepth", "painter", "fps", "loopindex", "targetrect"};
const std::vector<const char*> kCommand = {"name",   "command", "kind",    "paramA",  "paramB",
                                           "paramC", "nparamA", "nparamB", "nparamC", "post"};

// The rows are written to the XML in this order and compared with the nodes by index, so one table
// drives both sides. A row added here is covered without further code.
const CRow kItemRows[] = {
    {"Item", 'c', {"classname", "name", "delayload"}},
    {"ItemHook", 'c', {"name", "param1", "param2", "param3"}},
    {"Position", 'v', {}},
    {"Size", 'v', {}},
    {"Rect", 'v', {}},
    {"Visible", 'v', {}},
    {"Enable", 'v', {}},
    {"WindowResize", 'a', {"left", "top", "right", "bottom"}},
    {"AutoRearrange", 'c', {"deflatesize"}},
    {"AlwaysTransparent", 'v', {}},
    {"ReferItem", 'c', {"name", "classname", "single"}},
    {"SyncRect", 'a', {"name", "classname"}},
    {"SyncRectDangle", 'a', {"name", "classname"}},
    {"ItemMode", 'c', {"name", "set"}},
    {"MaximumSize", 'v', {}},
    {"MinimumSize", 'v', {}},
    {"ColorDepth", 'v', {}},
    {"Font", 'c', {}},
    {"ArrangeSetting", 'c', {"time", "ease"}},
    {"ArrangeFixedSize", 'v', {}},
    {"State", 'c', {"name", "referanimedib"}},
    {"ToolTip", 'v', {"balloon"}},
    {"TextDrawFormat", 'a', {"line", "align", "valign", "endellipsis", "wordbreak", "noprefix"}},
    {"TextDrawBlank", 'v', {}},
    {"AnimeDIB", 'c', kAnimeDIB},
    {"Text", 'v', {"enabletext", "color", "bgcolor"}},
    {"Command", 'a', kCommand},
    {"Commands", 'c', {"name"}},
    {"ToggleItemMode", 'v', {}},
    {"GroupElementModeChange", 'a', {}},
    {"KeyFocusElement", 'a', {}},
    {"KeyFocusManager", 'a', {"parentcontrol", "keytab", "keyupdown", "keyleftright", "keyhomeend"}},
    {"EditBox", 'a', {"limittext", "acceptonlynumber"}},
    {"ActivateApp", 'a', {"active", "inactive"}},
    {"MaximizedApp", 'a', {"normal", "maximized"}},
    {"Popup", 'v', {}},
    {"Resize", 'a', {"sideresizearea", "titlebararea"}},
    {"ZOrder", 'v', {}},
    {"ZOrderLevel", 'v', {}},
    {"AcceptMouseEvent", 'v', {}},
    {"ItemOwn", 'c', {}},
    {"MultiLineVAlign", 'v', {}},
    {"DefineString", 'v', {"name"}},
    {"KeepNodeData", 'c', {"name"}},
    {"CreateHook", 'c', {"classname"}},
    {"MouseHover", 'v', {}},
    {"TabOrder", 'v', {}},
};

// "Commands" has to remain the last row, because ExpectEveryRow looks for the nested Command in
// the last node of the mode.
const CRow kModeRows[] = {
    {"Visible", 'v', {}},
    {"Enable", 'v', {}},
    {"AcceptMouseEvent", 'v', {}},
    {"ArrangeSetting", 'c', {"time", "ease"}},
    {"Position", 'v', {}},
    {"Size", 'v', {}},
    {"AutoRearrange", 'c', {"deflatesize"}},
    {"ColorDepth", 'v', {}},
    {"State", 'c', {"name", "referanimedib"}},
    {"ToolTip", 'v', {"balloon"}},
    {"AnimeDIB", 'c', kAnimeDIB},
    {"Text", 'v', {"enabletext", "color", "bgcolor"}},
    {"Font", 'c', {}},
    {"TextColor", 'v', {}},
    {"Command", 'a', kCommand},
    {"Commands", 'c', {"name"}},
};

// Unlike kCommand this has no "name": inside a Commands element the parent names the event for all
// its commands.
const CRow kCommandsRow = {
    "Command", 'a', {"command", "kind", "paramA", "paramB", "paramC", "nparamA", "nparamB", "nparamC", "post"}};

// The element with every declared attribute set to 1, a value holding 1;
// `inner` goes inside a container.
std::string Element(const CRow& row, const std::string& inner = "")
{
    // The ToolTip row, for example, becomes <ToolTip balloon="1">1</ToolTip>, and SyncRect becomes
    // <SyncRect name="1" classname="1"/>.
    std::string xml = std::string("<") + row.name;
    for (const char* attribute : row.attributes)
        xml += std::string(" ") + attribute + "=\"1\"";
    // A value row returns here with 1 as its text, so `inner` has no effect on it.
    if (row.kind == 'v')
        return xml + ">1</" + row.name + ">";
    if (inner.empty())
        return xml + "/>";
    return xml + ">" + inner + "</" + row.name + ">";
}

// The node kept every declared attribute, in the row's order, and a value
// its text.
void ExpectRow(const CNodeData& node, const CRow& row)
{
    SCOPED_TRACE(row.name);
    EXPECT_EQ(U8(node.GetNodeName()), row.name);
    // This must hold after the first load as well as after the reload, so the load that reads the
    // XML has to mark each of these nodes as compiled too.
    EXPECT_TRUE(node.IsCompiledXML());
    std::vector<std::string> attributes;
    // Only the names are gathered. An attribute that is lost, added or moved shows up, a changed
    // value does not.
    for (const auto& [name, value] : node.GetAryAttribute())
        attributes.push_back(U8(name));
    EXPECT_EQ(attributes, std::vector<std::string>(row.attributes.begin(), row.attributes.end()));
    EXPECT_EQ(U8(node.GetText()), row.kind == 'v' ? "1" : "");
}

// The Main base item's node in the stage's tree: ZuStage, then BaseItem.
const CNodeData& BaseItemNode(const CZuStage& stage)
{
    // The at() calls throw when a level has no children, so an empty tree ends the test with an
    // exception and not with a read past the end.
    return *stage.GetXMLNodeDataMaster()->GetAryChildNodeData().at(0)->GetAryChildNodeData().at(0);
}

void ExpectEveryRow(const CNodeData& base)
{
    const std::vector<CNodeData*>& items = base.GetAryChildNodeData();
    // The one extra node is the ItemMode that the test puts after the rows to hold the per-mode
    // elements. The sizes are asserted before the loops, which index both lists together.
    ASSERT_EQ(items.size(), std::size(kItemRows) + 1);
    for (std::size_t i = 0; i < std::size(kItemRows); ++i)
        ExpectRow(*items[i], kItemRows[i]);
    // The last child is that added ItemMode. The table has an ItemMode row of its own further up,
    // whose node has no children.
    const std::vector<CNodeData*>& modes = items.back()->GetAryChildNodeData();
    ASSERT_EQ(modes.size(), std::size(kModeRows));
    for (std::size_t i = 0; i < std::size(kModeRows); ++i)
        ExpectRow(*modes[i], kModeRows[i]);
    ASSERT_EQ(modes.back()->GetAryChildNodeData().size(), 1u);
    ExpectRow(*modes.back()->GetAryChildNodeData()[0], kCommandsRow);
}

TEST_F(ItemElements, EveryElementLoadsAndReachesTheCompiledCopyWithItsAttributes)
{
    std::string items;
    // The value 1 goes into class names, references and sizes alike. What an element does with it
    // does not matter here, only that its node keeps the attributes.
    for (const CRow& row : kItemRows)
        items += Element(row);
    // The per-mode elements, inside an ItemMode, and a Commands' Command.
    std::string modes;
    // The name is compared as a std::string because two char pointers would compare by address.
    // Only Commands gets a child; the other containers stay empty.
    for (const CRow& row : kModeRows)
        modes += Element(row, row.name == std::string("Commands") ? Element(kCommandsRow) : "");
    items += "<ItemMode name=\"1\">" + modes + "</ItemMode>";

    // The compiled copy is asked for here. The first check then looks at the tree read from the
    // XML, and the one after Reload at the tree read from the copy.
    ASSERT_TRUE(Load(items, true));
    ExpectEveryRow(BaseItemNode(stage));
    ASSERT_TRUE(Reload());
    ExpectEveryRow(BaseItemNode(stage));
}

// ---- Children ----

// Tells of each item made from its nodes: its name and rectangle then.
class CNotifyingMaster : public CXMLNodeDataMaster, public CZuItem::CXMLNotify {
public:
    void OnXMLItemCreated(CZuItem* item) override
    {
        // The right side tells whether the item's Rect has been read yet: it is still 0 when the
        // item has only been made.
        const CRect r = item->GetItem()->GetRect();
        created.push_back(U8(item->GetItem()->GetName()) + ":" + std::to_string(r.right));
    }
    Log created;
};

TEST_F(ItemElements, ChildItemsByClassAndNameAndUnknownClassesSkipped)
{
    // An item without a class name is made all the same, and the class name's case does not
    // matter. An unknown class loses its children as well, but does not fail the load.
    ASSERT_TRUE(Load(R"(
        <Item classname="CZuItemPlain" name="a"><Item name="b"/></Item>
        <Item classname="NoSuchClass" name="x"><Item name="lost"/></Item>
        <Item classname="czuitemplain" name="c"/>)"));
    CItem* a = Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetParent(), stage.Base());
    ASSERT_NE(Find("b"), nullptr);
    EXPECT_EQ(Find("b")->GetParent(), a);
    EXPECT_EQ(Find("x"), nullptr);
    EXPECT_EQ(Find("lost"), nullptr);
    EXPECT_NE(Find("c"), nullptr);

    // A master that listens hears of each item before its XML is loaded.
    CNotifyingMaster master;
    // The ItemOwn at the root stands for the item that loads the file, here the base item, so "n"
    // becomes its child.
    ASSERT_TRUE(master.OpenFileXML(WriteFile(folder + "more.xml", R"(
        <ItemOwn><Item name="n"><Rect>1,2,3,4</Rect><Item name="m"/></Item></ItemOwn>)")));
    ASSERT_TRUE(Base()->XMLLoad(master));
    // The parent is told of before its child. "n:0" shows that the notice came before the Rect,
    // which would have made it "n:3".
    EXPECT_EQ(master.created, (Log{"n:0", "m:0"}));
    EXPECT_EQ(Find("n")->GetRect(), CRect(1, 2, 3, 4));
}

TEST_F(ItemElements, ADelayedItemLoadsAtOnceFromXmlAndOnRequestFromTheCompiledCopy)
{
    ASSERT_TRUE(Load(R"(<Item name="d" delayload="1"><Rect>1,2,3,4</Rect></Item>)", true));
    CItem* d = Find("d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetRect(), CRect(1, 2, 3, 4)) << "read from XML: loaded, so that it compiles";
    EXPECT_FALSE(CZuAttachXMLDelayLoader::GetModule(d)->IsPending());

    ASSERT_TRUE(Reload());
    // Reload makes the items anew, so the pointer from the first load must not be used any more.
    d = Find("d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetRect(), CRect()) << "made, not loaded";
    CZuAttachXMLDelayLoader* loader = CZuAttachXMLDelayLoader::GetModule(d);
    ASSERT_TRUE(loader && loader->IsPending());
    // The nodes kept for the item are loaded only by this call; until then it has its name but no
    // rectangle.
    EXPECT_TRUE(loader->LoadNodeData());
    EXPECT_EQ(d->GetRect(), CRect(1, 2, 3, 4));
    // A rectangle unlike the one in the XML makes a repeated load visible, as that would set (1,
    // 2, 3, 4) again.
    d->SetRect(CRect(0, 0, 9, 9));
    EXPECT_TRUE(loader->LoadNodeData()) << "nothing pending";
    EXPECT_EQ(d->GetRect(), CRect(0, 0, 9, 9));
}

// ---- Settings of the item ----

TEST_F(ItemElements, SettingsActOnTheItemAndItsModulesAtOnce)
{
    struct Case {
        // The check runs on an item that has been through just these elements. Where one element
        // appears twice, the second meets the state the first left behind.
        const char* elements;
        std::function<void(const CItem&)> check;
    };
    // In Rect, numbers that are missing come from (0, 0, 10, 10) here: "5,6" gives (5, 6, 10, 10),
    // and a text that is no number gives it unchanged. ColorDepth, ZOrder, ZOrderLevel and
    // MouseHover instead keep the earlier value when the text cannot be used.
    const Case cases[] = {
        {"<Rect>5,6</Rect>", [](const CItem& i) { EXPECT_EQ(i.GetRect(), CRect(5, 6, 10, 10)); }},
        {"<Rect>x</Rect>", [](const CItem& i) { EXPECT_EQ(i.GetRect(), CRect(0, 0, 10, 10)); }},
        {"<Enable>0</Enable>", [](const CItem& i) { EXPECT_FALSE(i.IsEnabled()); }},
        {"<Enable>0</Enable><Enable>2</Enable>", [](const CItem& i) { EXPECT_TRUE(i.IsEnabled()); }},
        {"<AlwaysTransparent>1</AlwaysTransparent>", [](const CItem& i) { EXPECT_TRUE(i.IsAlwaysTransparent()); }},
        {"<MaximumSize>100</MaximumSize><MinimumSize>3,4</MinimumSize>",
         [](const CItem& i) {
             // A size with a single number sets the width and leaves the height 0.
             EXPECT_EQ(i.GetMaximumSize(), CSize(100, 0));
             EXPECT_EQ(i.GetMinimumSize(), CSize(3, 4));
         }},
        {"<ColorDepth>64</ColorDepth>", [](const CItem& i) { EXPECT_EQ(i.GetColorDepthOwn(), 64); }},
        {"<ColorDepth>64</ColorDepth><ColorDepth>dim</ColorDepth>",
         [](const CItem& i) { EXPECT_EQ(i.GetColorDepthOwn(), 64); }},
        {"<Popup>-1</Popup>", [](const CItem& i) { EXPECT_EQ(i.GetZOrderLevel(), CItem::ZORDERLEVEL_POPUP); }},
        {"<ZOrderLevel>TopMost</ZOrderLevel><Popup>0</Popup>",
         [](const CItem& i) { EXPECT_EQ(i.GetZOrderLevel(), CItem::ZORDERLEVEL_NORMAL); }},
        {"<ZOrderLevel>topmost</ZOrderLevel>",
         [](const CItem& i) { EXPECT_EQ(i.GetZOrderLevel(), CItem::ZORDERLEVEL_TOPMOST); }},
        {"<ZOrderLevel>BottomMost</ZOrderLevel><ZOrderLevel>Sideways</ZOrderLevel>",
         [](const CItem& i) { EXPECT_EQ(i.GetZOrderLevel(), CItem::ZORDERLEVEL_BOTTOMMOST); }},
        {"<ZOrder>top</ZOrder>", [](const CItem& i) { EXPECT_EQ(i.GetZOrder(), CItem::ZORDER_TOP); }},
        {"<ZOrder>Bottom</ZOrder><ZOrder>Middle</ZOrder>",
         [](const CItem& i) { EXPECT_EQ(i.GetZOrder(), CItem::ZORDER_BOTTOM); }},
        {"<AcceptMouseEvent>ownoff</AcceptMouseEvent>",
         [](const CItem& i) { EXPECT_EQ(i.GetAcceptMouse(), CItem::ACCEPTMOUSE_OWNOFF); }},
        {"<AcceptMouseEvent>OwnOn</AcceptMouseEvent>",
         [](const CItem& i) { EXPECT_EQ(i.GetAcceptMouse(), CItem::ACCEPTMOUSE_OWNON); }},
        {"<AcceptMouseEvent>0</AcceptMouseEvent>",
         [](const CItem& i) { EXPECT_EQ(i.GetAcceptMouse(), CItem::ACCEPTMOUSE_OFF); }},
        {"<AcceptMouseEvent>Off</AcceptMouseEvent><AcceptMouseEvent>5</AcceptMouseEvent>",
         [](const CItem& i) { EXPECT_EQ(i.GetAcceptMouse(), CItem::ACCEPTMOUSE_ON); }},
        {"<MouseHover>250</MouseHover><MouseHover>soon</MouseHover>",
         [](const CItem& i) { EXPECT_EQ(i.GetMouseHover(), 250); }},
        {"<TabOrder>3</TabOrder>", [](const CItem& i) { EXPECT_EQ(CIITabOrder::GetModule(&i)->GetTabOrder(), 3u); }},
        {"<TabOrder>first</TabOrder>", [](const CItem& i) { EXPECT_EQ(CIITabOrder::GetModule(&i), nullptr); }},
        // The item library's modules.
        {R"(<WindowResize left="1" top="0" bottom="2"/>)",
         [](const CItem& i) {
             // An attribute that is 0 or absent adds no side, and any other number adds it, so
             // top="0" and the absent "right" both stay out. When no side is left, as in the next
             // case, the module is not even made.
             EXPECT_EQ(CIIWindowResize::GetModule(&i)->GetMode(),
                       UINT{CIIWindowResize::MODE_LEFT | CIIWindowResize::MODE_BOTTOM});
         }},
        {R"(<WindowResize left="0"/>)", [](const CItem& i) { EXPECT_EQ(CIIWindowResize::GetModule(&i), nullptr); }},
        {R"(<SyncRect name="a"/><SyncRect name="b" classname="CZuItemPlain"/>)",
         [](const CItem& i) {
             const CIISyncRect::CTargetArray& targets = CIISyncRect::GetModule(&i)->GetTargetItem();
             // A second SyncRect adds a target to the same module and does not replace the first.
             ASSERT_EQ(targets.GetSize(), 2);
             EXPECT_EQ(targets[0], CIISyncRect::CTarget(u"a", CString()));
             EXPECT_EQ(targets[1], CIISyncRect::CTarget(u"b", u"CZuItemPlain"));
         }},
        {R"(<SyncRectDangle name="host"/>)",
         [](const CItem& i) {
             EXPECT_EQ(CIISyncRectDangle::GetModule(&i)->GetSyncHostItem()->GetName(), u"host");
             EXPECT_EQ(i.GetRect(), CRect(1, 2, 3, 4)) << "taken at once";
         }},
        {R"(<SyncRectDangle name="nobody"/>)",
         [](const CItem& i) { EXPECT_EQ(CIISyncRectDangle::GetModule(&i), nullptr); }},
        {R"(<KeyFocusManager parentcontrol="0" keytab="1" keyupdown="0" keyhomeend="3"/>)",
         [](const CItem& i) {
             const CIIKeyFocusManager* manager = CIIKeyFocusManager::GetModule(&i);
             // The two attributes work in opposite ways: parentcontrol="0" gives the item the
             // right to the focus, and a value other than 0, such as the 2 in the next case, takes
             // it away.
             EXPECT_FALSE(manager->IsParentControl());
             EXPECT_TRUE(i.IsFocusRight());
             EXPECT_EQ(manager->GetKeyMode(),
                       UINT{CIIKeyFocusManager::KEYMODE_TAB | CIIKeyFocusManager::KEYMODE_HOMEEND});
         }},
        {R"(<KeyFocusManager parentcontrol="2"/>)",
         [](const CItem& i) {
             const CIIKeyFocusManager* manager = CIIKeyFocusManager::GetModule(&i);
             EXPECT_TRUE(manager->IsParentControl());
             EXPECT_FALSE(i.IsFocusRight());
             // With no key attribute given, the manager's default stays. In the case before, the
             // attributes that were given decide the mode, and 3 counts as on.
             EXPECT_EQ(manager->GetKeyMode(), UINT{CIIKeyFocusManager::KEYMODE_TAB}) << "its own default";
         }},
        {R"(<EditBox limittext="12" acceptonlynumber="1"/>)",
         [](const CItem& i) {
             EXPECT_EQ(CIIEditBox::GetModule(&i)->GetLimitText(), 12);
             EXPECT_TRUE(CIIEditBox::GetModule(&i)->IsAcceptOnlyNumber());
         }},
        {R"(<Resize sideresizearea="1,2,3,4" titlebararea="20"/>)",
         [](const CItem& i) {
             // All four numbers are needed here: the "1,2" of the next case leaves the area empty,
             // while a Rect would fill in the missing ones.
             EXPECT_EQ(CIIResize::GetModule(&i)->GetSideResizeArea(), CRect(1, 2, 3, 4));
             EXPECT_EQ(CIIResize::GetModule(&i)->GetTitleBarCY(), 20);
         }},
        {R"(<Resize sideresizearea="1,2"/>)",
         [](const CItem& i) { EXPECT_EQ(CIIResize::GetModule(&i)->GetSideResizeArea(), CRect()); }},
    };
    // The host comes before the cases because SyncRectDangle needs its item there. A name that
    // finds nothing makes no module, as the "nobody" case shows.
    std::string items = R"(<Item name="host"><Rect>1,2,3,4</Rect></Item>)";
    // Case 0 goes into item "c0", case 1 into "c1" and so on. One load takes them all, so a case
    // whose elements fail to load fails the test before any check runs.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        items += "<Item name=\"c" + std::to_string(i) + "\">" + cases[i].elements + "</Item>";
    ASSERT_TRUE(Load(items));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].elements);
        const CItem* item = Find(("c" + std::to_string(i)).c_str());
        ASSERT_NE(item, nullptr);
        cases[i].check(*item);
    }
}

// ---- References, the item's own elements, define strings ----

TEST_F(ItemElements, ReferItemLoadsIntoEveryMatchBelowTheItemOrFailsWhenOneWasWanted)
{
    // One "x" lies directly in "p" and the other a level deeper in "q", so a search that stops at
    // the first level or at the first match is noticed.
    const std::string two = R"(<Item name="p"><Item name="x"/><Item name="q"><Item name="x"/></Item></Item>)";
    ASSERT_TRUE(Load(two + R"(<ReferItem name="x"><Rect>1,1,5,5</Rect></ReferItem>
                             <ReferItem name="nobody" single="1"><Enable>0</Enable></ReferItem>)"));
    CItemPtrArray xs;
    stage.SearchItem(xs, u"x", CString());
    ASSERT_EQ(xs.GetSize(), 2);
    for (INT_PTR i = 0; i < xs.GetSize(); ++i)
        EXPECT_EQ(xs[i]->GetRect(), CRect(1, 1, 5, 5));
    // The reference to "nobody" found no item. Its Enable element must then have no effect, above
    // all not on the base item that holds the reference.
    EXPECT_TRUE(stage.Base()->IsEnabled());

    // The items of the first load have to go, or their "x" items would mix with those loaded next.
    stage.Destroy();
    // With single="1" two matches are an error that fails the load. No match is not one, so the
    // next line loads: "r" has no "x" below it, and the two outside it do not count.
    EXPECT_FALSE(Load(two + R"(<ReferItem name="x" single="1"/>)"));
    EXPECT_TRUE(Load(two + R"(<Item name="r"><ReferItem name="x" single="1"/></Item>)")) << "below r: none";
}

TEST_F(ItemElements, ItemOwnDefineStringsAndKeptNodes)
{
    ASSERT_TRUE(Load(R"(
        <ItemOwn><Rect>0,0,30,30</Rect></ItemOwn>
        <DefineString name="title">Hello</DefineString>
        <DefineString>nameless</DefineString>
        <KeepNodeData name="abc">abc</KeepNodeData>
        <KeepNodeData name="empty"></KeepNodeData>)",
                     true));
    EXPECT_EQ(stage.Base()->GetRect(), CRect(0, 0, 30, 30));
    EXPECT_EQ(U8(stage.GetDefineString(u"title")), "Hello");
    // A string without a name is dropped and not stored under the empty name.
    EXPECT_EQ(U8(stage.GetDefineString(CString())), "");

    const CItem* base = stage.Base();
    EXPECT_EQ(U8(CZuAttachXMLNodeDataKeeper::GetNodeText(base, u"abc")), "abc");
    // The text alone cannot tell an empty node from an unknown name, as both give an empty string.
    // GetNodeData can, since it returns null for the unknown one.
    EXPECT_EQ(U8(CZuAttachXMLNodeDataKeeper::GetNodeText(base, u"empty")), "");
    EXPECT_EQ(U8(CZuAttachXMLNodeDataKeeper::GetNodeText(base, u"unknown")), "");
    EXPECT_EQ(CZuAttachXMLNodeDataKeeper::GetNodeData(base, u"unknown"), nullptr);
    CItem bare;
    EXPECT_EQ(U8(CZuAttachXMLNodeDataKeeper::GetNodeText(&bare, u"abc")), "") << "no keeper";

    // Read for its text, the kept node compiled and reaches the copy.
    ASSERT_TRUE(Reload());
    // The base item is asked for again, because `base` was taken before the reload.
    EXPECT_EQ(U8(CZuAttachXMLNodeDataKeeper::GetNodeText(stage.Base(), u"abc")), "abc");
}

// ---- Hooks ----

TEST_F(ItemElements, HooksByClassNameTakeTheirParametersAndNodes)
{
    // The effect is found whatever the case of its name. Unknown hooks are skipped together with
    // their nodes, and a Mark below CIIButton is passed over because that module reads no XML.
    ASSERT_TRUE(Load(R"(
        <ItemHook name="ctesteffect" param1="one" param3=""><Mark>effect</Mark></ItemHook>
        <ItemHook name="NoSuchEffect"><Mark>lost</Mark></ItemHook>
        <CreateHook classname="CIIButton"><Mark>ignored</Mark></CreateHook>
        <CreateHook classname="CLoadingHook"><Mark>loaded</Mark></CreateHook>
        <CreateHook classname="ciibutton"/>)"));
    const CItem* base = stage.Base();
    const CTestEffect* effect = CTestEffect::GetModule(base);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(U8(effect->GetHookParam1()), "one");
    // An absent parameter and an empty one, as param3 is, cannot be told apart afterwards.
    EXPECT_EQ(U8(effect->GetHookParam2()), "") << "absent";
    EXPECT_EQ(U8(effect->GetHookParam3()), "");
    // The single entry also shows that "lost" from the unknown effect did not end up in the hook
    // before it.
    EXPECT_EQ(effect->marks, (Log{"effect"}));
    EXPECT_NE(CIIButton::GetModule(base), nullptr);
    ASSERT_NE(CLoadingHook::GetModule(base), nullptr);
    EXPECT_EQ(CLoadingHook::GetModule(base)->marks, (Log{"loaded"}));

    stage.Destroy();
    // A hook that rejects one of its nodes fails the whole load, whichever of the two elements
    // made it. This differs from an unknown hook, which is only skipped.
    EXPECT_FALSE(Load(R"(<ItemHook name="CTestEffect"><Mark>fail</Mark></ItemHook>)"));
    EXPECT_FALSE(Load(R"(<CreateHook classname="CLoadingHook"><Mark>fail</Mark></CreateHook>)"));
}

// ---- A separate file ----

TEST_F(ItemElements, ASeparateFileLoadsIntoItsItemWithTheStagesReplaceStrings)
{
    ASSERT_TRUE(Load(R"(<Item name="host"/>)"));
    CItem* item = Find("host");
    ASSERT_NE(item, nullptr);
    CZuAttachXMLNodeMaster* master = CZuAttachXMLNodeMaster::CreateModule(item);
    // A file that does not open changes nothing on the item, and does not use up the master
    // either: the load further down still works.
    EXPECT_FALSE(master->XMLLoad(CString::FromUtf8(folder + "missing.xml")));
    EXPECT_EQ(item->GetRect(), CRect());

    WriteFile(folder + "part.xml", "<ItemOwn><Rect>2,2,8,8</Rect></ItemOwn>");
    // DefaultNode brings in part.xml, and "(?Parts)" in its path is replaced by the folder. The
    // Rect is found only in that part, so the item's rectangle below shows that the replacement
    // worked.
    WriteFile(folder + "separate.xml", R"(<ItemOwn><DefaultNode file="(?Parts)part.xml"/><Item name="inner"/>
                                              <KeepNodeData name="kept">text</KeepNodeData></ItemOwn>)");
    // A host of its own sets its skin's replace strings.
    const_cast<CXMLNodeDataMaster*>(stage.GetXMLNodeDataMaster())
        ->SetReplaceString(u"(?Parts)", CString::FromUtf8(folder));
    EXPECT_TRUE(master->XMLLoad(CString::FromUtf8(folder + "separate.xml")));
    EXPECT_EQ(item->GetRect(), CRect(2, 2, 8, 8));
    ASSERT_NE(Find("inner"), nullptr);
    EXPECT_EQ(Find("inner")->GetParent(), item);

    // The item's kept node lies in that tree: a second file, even one
    // that does not open, leaves it.
    EXPECT_FALSE(master->XMLLoad(CString::FromUtf8(folder + "missing.xml")));
    // The same file loaded a moment ago, so the refusal comes from the tree already held. A new
    // tree would take away the node that the keeper still refers to.
    EXPECT_FALSE(master->XMLLoad(CString::FromUtf8(folder + "separate.xml")));
    EXPECT_EQ(U8(CZuAttachXMLNodeDataKeeper::GetNodeText(item, u"kept")), "text");
    CItemPtrArray inner;
    stage.SearchItem(inner, u"inner", CString());
    // A second run through the file would have made another "inner" item.
    EXPECT_EQ(inner.GetSize(), 1);
}

// ---- Modes and commands ----

CString CommandText(const CZuCommand& c)
{
    // The fields are kind, command, three texts, three numbers and the delay, so an absent text
    // leaves two slashes side by side: "K/In1////0/0/0/-1".
    return FormatCString(u"%s/%s/%s/%s/%s/%d/%d/%d/%d", c.Kind, c.Command, c.sPrm1, c.sPrm2, c.sPrm3, c.nPrm1, c.nPrm2,
                         c.nPrm3, c.GetPostDelay());
}

std::vector<std::string> Texts(const CZuCommandArray& commands)
{
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i)
        texts.push_back(U8(CommandText(commands[i])));
    return texts;
}

TEST_F(ItemElements, CommandsPerModeAndEvent)
{
    // A number that cannot be read, such as nparamC="x", becomes 0, and without "post" the delay
    // is -1. For one event the later element replaces the earlier one, so the empty Commands
    // clears MouseOut and, in mode "On", "Replaced" takes the place of "OnClick".
    ASSERT_TRUE(Load(R"(
        <Command name="Click" kind="K" command="Default" paramA="a" paramB="b" paramC="c"
                 nparamA="1" nparamB="-2" nparamC="x" post="5"/>
        <Command kind="K" command="Nameless"/>
        <Commands name="MouseIn"><Command kind="K" command="In1"/><Command command="In2" post="0"/></Commands>
        <Command name="MouseOut" kind="K" command="Cleared"/>
        <Commands name="MouseOut"/>
        <ItemMode name="On" set="1">
            <Command name="Click" kind="K" command="OnClick"/>
            <Commands name="Click"><Command kind="K" command="Replaced"/></Commands>
        </ItemMode>
        <ItemMode name="Off"><Command name="Click" kind="K" command="OffClick"/></ItemMode>)"));
    CItem* base = stage.Base();
    EXPECT_EQ(U8(CZuAttachModeManager::GetMode(base)), "On") << "set=1, Off was not set";
    CZuHookCommandSender* hook = CZuHookCommandSender::GetModule(base);
    ASSERT_NE(hook, nullptr);
    struct Case {
        const char16_t* mode;
        const char16_t* event;
        std::vector<std::string> commands;
    };
    // The empty mode holds the commands given outside any ItemMode. Each mode has its own list for
    // Click, and no list contains commands of another.
    const Case cases[] = {
        {u"", ZuEventString::g_cEventClick, {"K/Default/a/b/c/1/-2/0/5"}},
        {u"", ZuEventString::g_cEventMouseIn, {"K/In1////0/0/0/-1", "/In2////0/0/0/0"}},
        {u"", ZuEventString::g_cEventMouseOut, {}},
        {u"On", ZuEventString::g_cEventClick, {"K/Replaced////0/0/0/-1"}},
        {u"Off", ZuEventString::g_cEventClick, {"K/OffClick////0/0/0/-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.mode) + "/" + U8(c.event));
        CZuCommandArray out;
        // GetCommand succeeds for MouseOut too, although its list is empty: an event that was
        // cleared still counts as set, unlike one that was not given at all.
        ASSERT_TRUE(hook->GetCommand(c.mode, c.event, out));
        EXPECT_EQ(Texts(out), c.commands);
    }
    CZuCommandArray out;
    EXPECT_FALSE(hook->GetCommand(CString(), CString(), out)) << "a command without an event sets nothing";
}

}  // namespace
