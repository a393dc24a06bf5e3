// The item elements that fill the changers: place, font, colour depth,
// tooltip and state records at item level, per mode and per state; and the
// compiled copy of a skin that uses them.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hook/ZuHookChangerArrange.h"
#include "hook/ZuHookChangerColorDepth.h"
#include "hook/ZuHookChangerFont.h"
#include "hook/ZuHookChangerToolTip.h"
#include "hook/ZuHookTextDraw.h"
#include "item/ZuAttachModeManager.h"
#include "stage/ZuGlobals.h"
#include "tests/stage/StageTestSupport.h"
#include "xml/XMLNodeDataMaster.h"

using namespace stagetest;

namespace {

// An item whose rectangle changes throw once armed: a setter called from a
// loader's destructor must not end the program.
class CThrowingItem : public CZuItemPlain {
public:
    // Stays false while the stage builds the item, because its first rectangle would otherwise
    // throw too; the test arms it only after the load.
    bool armed = false;
    // The base class runs first, so the rectangle change is handled in full before the exception
    // leaves.
    void OnChangedRect() override
    {
        CZuItemPlain::OnChangedRect();
        if (armed)
            throw std::runtime_error("refused");
    }
};

class CLooksFactory : public CTestFactory {
public:
    using CTestFactory::CTestFactory;
    // Only the one extra class name is caught here; every other name goes on to the base factory,
    // so plain items in the same skin are made as usual.
    CZuItem* NewItem(const CString& className) override
    {
        if (className == u"CThrowingItem")
            return new CThrowingItem;
        return CTestFactory::NewItem(className);
    }
};

class CLooksStage : public CTestStage {
protected:
    // The stage makes its items through this factory, which is how a classname in the skin text
    // can reach CThrowingItem.
    CZuClassFactory* CreateClassFactory() override { return new CLooksFactory(this); }
};

// State name under which elements standing outside a State element are recorded. The default mode
// is the empty string, so the item's own record is at (u"", kNormal).
const CString kNormal = u"Normal";

// The font record of exactly (mode, state) as "face/height/weight/italic/
// colour/format/blank"; "-" when there is none.
std::string FontRecord(CItem* item, const CString& mode, const CString& state)
{
    CItemsFontInfo font;
    const CZuHookChangerFont* changer = CZuHookChangerFont::GetModule(item);
    // An item without the changer and a changer without this exact record both read as "-", so a
    // check for "-" does not tell the two apart.
    if (!changer || !changer->GetFontInfo(mode, state, font))
        return "-";
    const LOGFONTW& f = font.GetLogFont();
    const CRect blank = font.GetTextDrawBlank();
    // With a four-digit format and 32-bit coordinates the text needs at most 8+1+4+1 characters,
    // four numbers of 11 and three commas, 61 in all plus the null. snprintf cuts anything longer
    // instead of overrunning.
    char colour[64];
    std::snprintf(colour, sizeof colour, "%08X/%04X/%ld,%ld,%ld,%ld", static_cast<unsigned>(font.GetTextColor()),
                  font.GetTextDrawFormat(), static_cast<long>(blank.left), static_cast<long>(blank.top),
                  static_cast<long>(blank.right), static_cast<long>(blank.bottom));
    // The two parts join into one line, such as "DejaVu Sans/0/700/0/FF0000FF/0000/0,0,0,0":
    // height 0, weight 700, upright, opaque red, format 0 and an empty blank.
    return U8(CString(f.lfFaceName)) + "/" + std::to_string(f.lfHeight) + "/" + std::to_string(f.lfWeight) + "/" +
           std::to_string(f.lfItalic) + "/" + colour;
}

// The arrange record of the mode as "x,y|-/cx,cy|-/rearrange/time/ease";
// "-" when there is none.
std::string ArrangeRecord(CItem* item, const CString& mode)
{
    CZuHookChangerArrange::CSetting s;
    const CZuHookChangerArrange* changer = CZuHookChangerArrange::GetModule(item);
    if (!changer || !changer->GetSetting(mode, s))
        return "-";
    // The exist flag decides, not the value, so a stored position of 0,0 prints as "0,0" and a
    // missing one as "-".
    const std::string at =
        s.m_bPositionExist ? std::to_string(s.m_ptPosition.x) + "," + std::to_string(s.m_ptPosition.y) : "-";
    const std::string size = s.m_bSizeExist ? std::to_string(s.m_szSize.cx) + "," + std::to_string(s.m_szSize.cy) : "-";
    const CKRearrangeRect& r = s.m_rearrangeRect;
    std::string rule;
    // Each side prints as mode:offset. Left is index 0 and Right is index 2, so a Left of 4 with
    // an empty Right gives "1:4;0:0;3:-300;0:0;".
    for (int side = 0; side < 4; ++side)
        rule += std::to_string(r.GetOffsetMode(side)) + ":" + std::to_string(r.GetOffset(side)) + ";";
    // to_string prints a double with six decimals, hence "0.500000" for an ease of 0.5 in the
    // expected texts.
    return at + "/" + size + "/" + (s.m_bRearrange ? "on" : "off") + "/" + rule + "/" + std::to_string(s.m_nTime) +
           "/" + std::to_string(s.m_dEase);
}

std::string DepthRecord(CItem* item, const CString& mode, const CString& state)
{
    CZuHookChangerColorDepth::CSetting s;
    const CZuHookChangerColorDepth* changer = CZuHookChangerColorDepth::GetModule(item);
    // The setting is read only when GetSetting reports a record, so an unfilled s never reaches
    // the text.
    return changer && changer->GetSetting(mode, state, s) ? std::to_string(s.m_nColorDepth) : "-";
}

// Tooltips are looked up by mode alone, with no state, unlike the font and colour depth records.
std::string ToolTipRecord(CItem* item, const CString& mode)
{
    CString text;
    bool balloon = false;
    const CZuHookChangerToolTip* changer = CZuHookChangerToolTip::GetModule(item);
    if (!changer || !changer->GetToolTip(mode, text, balloon))
        return "-";
    return U8(text) + (balloon ? "/balloon" : "");
}

std::string RectOf(const CItem& item)
{
    const CRect r = item.GetRect();
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A stage whose Main base item holds the elements under test.
struct ItemLookElements : ::testing::Test {
    // Runs even when an ASSERT left the test early. Some tests have already destroyed the stage by
    // then, so Destroy must accept a second call.
    void TearDown() override { stage.Destroy(); }
    // Wraps the items in a Main base item, writes them as a skin file and builds the stage from
    // it. The compiled flag is off by default, so only the copy test asks for a compiled copy.
    bool Load(const std::string& items, bool compiled = false)
    {
        skin = WriteFile(folder + "skin.xml", Skin("<BaseItem name=\"Main\">" + items + "</BaseItem>"));
        const bool created = stage.Create(host.hwnd, skin, CString(), compiled);
        // Lets work queued during creation finish, so the checks see the settled state and not one
        // halfway through.
        CThreadLoop::RunUntilIdle();
        return created;
    }
    // Destroys the stage, which writes the copy, spoils the skin so that
    // only the copy can build the stage, and creates it again.
    bool ReloadFromCopyAlone()
    {
        // The path is fetched while the stage is still up, since the next line tears it down.
        const CString copy = stage.GetCompiledXMLPath();
        stage.Destroy();
        if (!Exists(copy))
            return false;
        // Overwrites the same path that Create gets below. Were the skin read again, the load
        // would fail instead of passing unnoticed.
        WriteFile(U8(skin), "not a skin");
        const bool created = stage.Create(host.hwnd, skin, CString(), true);
        CThreadLoop::RunUntilIdle();
        return created;
    }
    // Loads more item elements into the item from a file of their own.
    bool LoadInto(CItem* item, const std::string& elements)
    {
        CXMLNodeDataMaster master;
        // The elements need one root, so they are wrapped in ItemOwn. The result is false when the
        // file does not open or when the item refuses an element; the node tree lives only for
        // this call.
        return master.OpenFileXML(WriteFile(folder + "more.xml", "<ItemOwn>" + elements + "</ItemOwn>")) &&
               CZuItem::GetZuItem(item)->XMLLoad(master);
    }
    // The pointer is good only until the stage is destroyed; after a reload the item has to be
    // looked up again.
    CItem* Find(const char* name) const { return stage.SearchItem(CString::FromUtf8(name), CString()); }
    std::vector<COLORREF> Pixels() const
    {
        CItemsWnd* wnd = stage.GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN);
        // Draws everything afresh first, so the pixels show the present state of the items and not
        // an earlier frame.
        wnd->DrawAll();
        const CKDib& dib = *wnd->GetDib();
        std::vector<COLORREF> out;
        for (int y = 0; y < dib.GetHeight(); ++y)
            for (int x = 0; x < dib.GetWidth(); ++x)
                out.push_back(dib.GetPixel(x, y));
        return out;
    }

    std::string folder = TestFolder();
    CString skin;
    CHostWindow host;
    // Declared last and so destroyed first, while the host window it was created on still exists.
    CLooksStage stage;
};

// ---- Records ----

TEST_F(ItemLookElements, ItemLevelElementsFillTheRecordsOfTheDefaultModeAndState)
{
    struct Case {
        const char* elements;
        std::function<void(CItem&)> check;
    };
    const Case cases[] = {
        {"<Position>5</Position>",
         [](CItem& a) {
             // A single number makes no position, so the record shows neither position nor size,
             // only the defaults: rearranging on, time 300, ease 0.5.
             EXPECT_EQ(ArrangeRecord(&a, u""), "-/-/on/0:0;0:0;0:0;0:0;/300/0.500000") << "stored as it was";
             EXPECT_EQ(RectOf(a), "0,0,20,10");
         }},
        {"<Position>5,6</Position><Size>30,40</Size>",
         [](CItem& a) {
             // The right and bottom edges follow from position plus size: 5+30=35 and 6+40=46.
             EXPECT_EQ(ArrangeRecord(&a, u""), "5,6/30,40/on/0:0;0:0;0:0;0:0;/300/0.500000");
             EXPECT_EQ(RectOf(a), "5,6,35,46") << "placed at once, without a move";
             EXPECT_TRUE(CZuHookChangerArrange::GetModule(&a)->IsMoveEnabled()) << "moves are on again";
         }},
        {"<AutoRearrange><Left>4</Left><Right/></AutoRearrange>",
         [](CItem& a) {
             // The right edge stays at 20, so a distance of 300 puts the parent's edge at 320.
             // Left moves to 4 while Right holds, which narrows the item from 20 to 16.
             EXPECT_EQ(ArrangeRecord(&a, u""), "-/-/on/1:4;0:0;3:-300;0:0;/300/0.500000")
                 << "an empty Right keeps the item's right edge 300 inside the parent's";
             EXPECT_EQ(RectOf(a), "4,0,20,10");
         }},
        {R"(<ArrangeSetting time="0" ease="0.25"><Position>7,8</Position><Size>x</Size></ArrangeSetting>)",
         [](CItem& a) {
             // The size "x" is not a pair of numbers and is left out, while the position beside it
             // still counts. The item keeps its 20 by 10: 7+20=27 and 8+10=18.
             EXPECT_EQ(ArrangeRecord(&a, u""), "7,8/-/on/0:0;0:0;0:0;0:0;/0/0.250000");
             EXPECT_EQ(RectOf(a), "7,8,27,18");
         }},
        {"<ArrangeFixedSize>20,12</ArrangeFixedSize>",
         [](CItem& a) { EXPECT_EQ(CZuHookChangerArrange::GetModule(&a)->GetFixedSize(), CSize(20, 12)); }},
        {"<Font><FaceName>DejaVu Sans</FaceName><Weight>700</Weight><TextColor>255,0,0</TextColor></Font>",
         [](CItem& a) {
             // Colours are written red, green, blue but kept with red in the lowest byte and alpha
             // in the highest. Three components give alpha FF, so 255,0,0 becomes FF0000FF.
             EXPECT_EQ(FontRecord(&a, u"", kNormal), "DejaVu Sans/0/700/0/FF0000FF/0000/0,0,0,0");
             EXPECT_EQ(a.GetTextColor(), 0xFF0000FFu) << "the effective record applies";
         }},
        {R"(<TextDrawFormat align="Right"/><TextDrawBlank>1,2,3</TextDrawBlank>)",
         [](CItem& a) {
             // Both elements address the same font record: the format is stored although the blank
             // after it is unusable.
             EXPECT_EQ(FontRecord(&a, u"", kNormal), "/0/0/0/00000000/8836/0,0,0,0") << "three numbers: no blank";
             EXPECT_EQ(a.GetTextDrawFormat(), 0x8836u);
         }},
        {"<TextDrawBlank>1,2,3,4</TextDrawBlank>",
         [](CItem& a) { EXPECT_EQ(a.GetTextDrawBlank(), CRect(1, 2, 3, 4)); }},
        {R"(<ToolTip balloon="1">Opens</ToolTip>)",
         [](CItem& a) { EXPECT_EQ(ToolTipRecord(&a, u""), "Opens/balloon"); }},
        {R"(<ToolTip balloon="0">Opens</ToolTip>)", [](CItem& a) { EXPECT_EQ(ToolTipRecord(&a, u""), "Opens"); }},
        {"<MultiLineVAlign>1</MultiLineVAlign>",
         [](CItem& a) {
             const CZuHookTextDraw* hook = CZuHookTextDraw::GetModule(&a);
             ASSERT_NE(hook, nullptr) << "the text draw hook is made";
             EXPECT_TRUE(hook->IsMultiLineVAlign());
         }},
        {"<MultiLineVAlign>1</MultiLineVAlign><MultiLineVAlign>0</MultiLineVAlign>",
         [](CItem& a) { EXPECT_FALSE(CZuHookTextDraw::GetModule(&a)->IsMultiLineVAlign()) << "the same hook"; }},
        {R"(<State name="HotOut"/>)", [](CItem& a) { EXPECT_TRUE(a.IsItemStateHotOutExist()); }},
        {R"(<State name="Hot"><TextColor>0,255,0</TextColor><Font><Italic>3</Italic></Font></State>)",
         [](CItem& a) {
             // Any non-zero Italic is stored as 1, here from 3. The colour and the font element
             // land in one Hot record, and no Normal record appears beside it.
             EXPECT_EQ(FontRecord(&a, u"", u"Hot"), "/0/0/1/FF00FF00/0000/0,0,0,0");
             EXPECT_EQ(FontRecord(&a, u"", kNormal), "-");
             EXPECT_EQ(a.GetTextColor(), 0u) << "the item is not hot";
             EXPECT_FALSE(a.IsItemStateHotOutExist());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        ASSERT_TRUE(Load(std::string(R"(<Item name="a"><Rect>0,0,20,10</Rect>)") + c.elements + "</Item>"));
        c.check(*Find("a"));
        // Each case builds its own stage, so no record from one case can leak into the next.
        stage.Destroy();
    }
}

TEST_F(ItemLookElements, ModeElementsFillTheRecordsOfTheirModeWithoutTouchingTheItem)
{
    ASSERT_TRUE(Load(R"(
        <Item name="a"><Rect>0,0,20,10</Rect>
          <ItemMode name="Sel">
            <ColorDepth>64</ColorDepth>
            <TextColor>0,0,255,128</TextColor>
            <ToolTip>Selected</ToolTip>
            <Position>1,2</Position>
            <State name="Hot"><Font><Weight>700</Weight></Font></State>
          </ItemMode>
          <ItemMode name="Bad">
            <ColorDepth>x</ColorDepth>
            <TextColor>255,0</TextColor>
          </ItemMode>
        </Item>)"));
    CItem& a = *Find("a");
    EXPECT_EQ(DepthRecord(&a, u"Sel", kNormal), "64");
    // The fourth component is the alpha: 128 is hex 80 and blue 255 fills the next byte, giving
    // 80FF0000.
    EXPECT_EQ(FontRecord(&a, u"Sel", kNormal), "/0/0/0/80FF0000/0000/0,0,0,0");
    // A State inside an ItemMode is filed under both names. The mode's own text colour does not
    // show up in its Hot record.
    EXPECT_EQ(FontRecord(&a, u"Sel", u"Hot"), "/0/700/0/00000000/0000/0,0,0,0");
    EXPECT_EQ(ToolTipRecord(&a, u"Sel"), "Selected");
    EXPECT_EQ(ArrangeRecord(&a, u"Sel"), "1,2/-/on/0:0;0:0;0:0;0:0;/300/0.500000");
    EXPECT_EQ(DepthRecord(&a, u"Bad", kNormal), "-") << "no number: no record";
    EXPECT_EQ(FontRecord(&a, u"Bad", kNormal), "-") << "two components: no colour";

    // Sel is defined but not set, so the item keeps its own rectangle, depth and colour although
    // the records hold other values.
    EXPECT_EQ(RectOf(a), "0,0,20,10");
    EXPECT_EQ(a.GetColorDepth(), CItem::COLORDEPTH_MAX);
    EXPECT_EQ(a.GetTextColor(), 0u);
}

TEST_F(ItemLookElements, AModeSetByItsElementAppliesItsRecords)
{
    ASSERT_TRUE(Load(R"(
        <Item name="a"><Rect>0,0,20,10</Rect>
          <ItemMode name="On" set="1">
            <ArrangeSetting time="0"><Position>40,50</Position></ArrangeSetting>
            <ColorDepth>64</ColorDepth>
          </ItemMode>
        </Item>)"));
    CItem& a = *Find("a");
    EXPECT_EQ(U8(CZuAttachModeManager::GetMode(&a)), "On");
    // The mode gives only a position, so the size of 20 by 10 stays: 40+20=60 and 50+10=60. The
    // records sit inside the element that sets the mode, yet they still take effect.
    EXPECT_EQ(RectOf(a), "40,50,60,60");
    EXPECT_EQ(a.GetColorDepth(), 64);
}

TEST_F(ItemLookElements, APlaceThatFailsToLoadStillStoresWhatWasRead)
{
    ASSERT_TRUE(Load(R"(<Item name="a"><Rect>0,0,20,10</Rect></Item>)"));
    CItem* a = Find("a");
    EXPECT_FALSE(LoadInto(a, R"(<AutoRearrange><Left range="XCenter,-10">4</Left></AutoRearrange>)"));
    // The Left offset of 4 is dropped together with its bad range, so all four sides still read
    // 0:0.
    EXPECT_EQ(ArrangeRecord(a, u""), "-/-/on/0:0;0:0;0:0;0:0;/300/0.500000") << "the record, unchanged";

    EXPECT_FALSE(LoadInto(a, R"(
        <ArrangeSetting time="0"><Position>3,4</Position>
          <AutoRearrange><Top range="Nowhere,1,2"/></AutoRearrange>
          <Size>9,9</Size>
        </ArrangeSetting>)"));
    // Elements are taken in order: the position before the bad Top is kept, and the Size after it
    // is never reached, so it prints as "-".
    EXPECT_EQ(ArrangeRecord(a, u""), "3,4/-/on/0:0;0:0;0:0;0:0;/0/0.500000")
        << "the setting goes to the changer with what the load gave before it failed";
    EXPECT_EQ(RectOf(*a), "3,4,23,14");
}

TEST_F(ItemLookElements, AnArrangeSettingWhoseSetterThrowsEndsTheLoadNormally)
{
    ASSERT_TRUE(Load(R"(<Item classname="CThrowingItem" name="t"><Rect>0,0,20,10</Rect></Item>)"));
    CItem* t = Find("t");
    // The cast to a reference throws if the factory made some other class, which fails the test
    // instead of going on with a null pointer.
    dynamic_cast<CThrowingItem&>(*CZuItem::GetZuItem(t)).armed = true;
    EXPECT_TRUE(LoadInto(t, R"(<ArrangeSetting time="0"><Position>3,4</Position></ArrangeSetting>)"));
    // The record holds the new position and time although applying them threw, so storing comes
    // before the part that can fail.
    EXPECT_EQ(ArrangeRecord(t, u""), "3,4/-/on/0:0;0:0;0:0;0:0;/0/0.500000");
}

// ---- The compiled copy ----

// Every attribute named "junk" in the tree.
int JunkAttributes(const CNodeData& node)
{
    int n = 0;
    // The comparison counts as 0 or 1, so each matching attribute adds one; the loop below adds
    // the counts of the whole subtree.
    for (const auto& [name, value] : node.GetAryAttribute())
        n += name == u"junk";
    for (const CNodeData* child : node.GetAryChildNodeData())
        n += JunkAttributes(*child);
    return n;
}

TEST_F(ItemLookElements, ASkinWithNestedLooksKeepsItsCopyAndTheCopyAloneBuildsTheSameStage)
{
    // The same animation is placed in four spots: in the item, in its Hot state, in the Sel mode
    // and in that mode's Pushed state. Every level of nesting thus has to survive the copy.
    const std::string anime =
        R"(<AnimeDIB name="glow" junk="1"><DIB>glow.png</DIB><AutoRearrange><AllSide>0</AllSide></AutoRearrange></AnimeDIB>)";
    ASSERT_TRUE(Load(R"(
        <Item name="a" junk="1"><Rect>0,0,40,20</Rect>
          <Font junk="1"><FaceName>DejaVu Sans</FaceName><Color name="text" junk="1">255,0,0</Color></Font>
          <State name="Hot" junk="1"><Font><Weight>700</Weight></Font><TextColor>0,255,0</TextColor>)" +
                         anime + R"(</State>
          <ArrangeSetting time="0" junk="1">
            <Position>10,20</Position>
            <AutoRearrange deflatesize="1,1,1,1"><Right>30</Right></AutoRearrange>
          </ArrangeSetting>)" +
                         anime + R"(
          <ItemMode name="Sel">
            <State name="Pushed"><Font><Italic>1</Italic></Font>)" +
                         anime + R"(</State>
            <Font><Height>-20</Height></Font>
            <AutoRearrange><TopLeft>5,6</TopLeft></AutoRearrange>
            <ArrangeSetting time="100"><Size>8,9</Size></ArrangeSetting>)" +
                         anime + R"(
          </ItemMode>
        </Item>
        <Item name="b"><Rect>60,0,100,20</Rect><AutoRearrange><Bottom>5</Bottom></AutoRearrange>
          <ColorDepth>64</ColorDepth></Item>)",
                     true));
    // Looks both items up on each call, because the reload replaces them; pointers kept from the
    // first stage would dangle.
    auto snapshot = [this] {
        CItem* a = Find("a");
        CItem* b = Find("b");
        return std::vector<std::string>{
            RectOf(*a),
            RectOf(*b),
            FontRecord(a, u"", kNormal),
            FontRecord(a, u"", u"Hot"),
            FontRecord(a, u"Sel", kNormal),
            FontRecord(a, u"Sel", u"Pushed"),
            ArrangeRecord(a, u""),
            ArrangeRecord(a, u"Sel"),
            ArrangeRecord(b, u""),
        };
    };
    // Taken before the reload, as the skin is spoiled there and these values could not be read
    // from it again.
    const std::vector<std::string> fromXml = snapshot();
    // Index 3 is the Hot record. The face comes from the item's Font, while weight 700 and green
    // FF00FF00 come from the State itself.
    EXPECT_EQ(fromXml[3], "DejaVu Sans/0/700/0/FF00FF00/0000/0,0,0,0") << "seeded from the item's font";
    const std::vector<COLORREF> pixels = Pixels();
    EXPECT_EQ(JunkAttributes(*stage.GetXMLNodeDataMaster()), 0) << "undeclared attributes are dropped";

    ASSERT_TRUE(ReloadFromCopyAlone()) << U8(stage.GetCompiledCopyError().ToString());
    // Shows that the tree was opened from the copy's path and not from the skin's.
    EXPECT_EQ(stage.GetXMLNodeDataMaster()->GetOpendXmlPath(), stage.GetCompiledXMLPath());
    EXPECT_EQ(snapshot(), fromXml);
    EXPECT_EQ(Pixels(), pixels);
    EXPECT_EQ(JunkAttributes(*stage.GetXMLNodeDataMaster()), 0);
}

}  // namespace
