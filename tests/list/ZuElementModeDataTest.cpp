// The mode data manager and the element loaders over a small skin: what
// each element stores in the layout and the mode data, and what applying a
// mode then shows.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "list/ZuElementDraw.h"
#include "list/ZuElementLayout.h"
#include "list/ZuElementModeData.h"
#include "list/ZuElementXMLLoad.h"
#include "tests/support/TestTmp.h"
#include "xml/XMLNodeDataMaster.h"

using namespace ZuEx;

namespace {

// Turns a rule into plain coordinates by resolving it over an empty rectangle with a zero size. A
// null rule gives -1 on all sides, which no case expects, so a missing entry fails the comparison
// instead of crashing the test.
CRect FixedRect(const CKRearrangeRect* rule)
{
    return rule ? CKRearrangeRect::Rearrange(CRect(), CSize(0, 0), *rule) : CRect(-1, -1, -1, -1);
}

// Loads the children of "Info" with a CXMLLoadElementInfo for the info "i".
class CInfoHost : public CXMLLoad {
public:
    // Keeps the layout and data pointers without owning them, but copies the rule. The format
    // table must be registered before XMLLoad runs, since it is what leads an "Info" node to its
    // handler.
    CInfoHost(CZuElementLayout* layout, ModeDataManager* data, bool prefix, const CKRearrangeRect& rule)
        : m_layout(layout), m_data(data), m_prefix(prefix), m_rule(rule)
    {
        AddFormat(s_XMLNodeFormatTable, typeid(CInfoHost));
    }
    // Makes a new loader for the node and lets it read the children. The info name is fixed to
    // "i", so whatever is loaded lands in the entry and the records of that info.
    bool OnXMLLoad_Info(CNodeData& node)
    {
        CXMLLoadElementInfo loader(m_layout, u"i", m_data, m_prefix, m_rule);
        return loader.XMLLoad(node);
    }
    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    CZuElementLayout* m_layout;
    ModeDataManager* m_data;
    bool m_prefix;
    CKRearrangeRect m_rule;
};

// The constructor passes this array where its size is not yet known, so the empty last row marks
// the end.
const CXMLLoad::NODEFORMAT CInfoHost::s_XMLNodeFormatTable[] = {
    {u"Info", Handler<&CInfoHost::OnXMLLoad_Info>, kindContainer, {}},
    {},
};

// A draw with the text info "i" (text "old") and the image info "j", its
// layout and its mode data with the data path "P/".
struct Scene {
    // The order matters: "i" becomes info 0, which Shown reads, and "j" becomes info 1.
    Scene()
    {
        draw.AddText(u"old", CRect(0, 0, 50, 20), u"i");
        draw.AddImage(u"", CRect(), u"j");
        data.SetDefaultDataPath(u"P/");
    }
    // Wraps the given elements in an Info node, writes them to a file and loads that file into
    // this scene. Further calls reuse the file but add to the same layout and data. False means
    // that the file did not open or the loader refused it.
    bool Load(const std::string& inner, bool prefix = true, const CKRearrangeRect& rule = CKRearrangeRect())
    {
        const std::string path = zutest::TmpDir() + "/info.xml";
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(path) << "<Info>" << inner << "</Info>";
        CXMLNodeDataMaster master;
        if (!master.OpenFileXML(CString::FromUtf8(path)))
            return false;
        CInfoHost host(&layout, &data, prefix, rule);
        return host.XMLLoad(master);
    }
    // Applies the mode to the draw and returns the text that info 0 then has. This changes the
    // draw: a mode that brings no value leaves the text of the one before.
    CString Shown(const CString& mode)
    {
        data.SetModeData(&draw, mode);
        return draw.GetInfo(0)->GetTextValue();
    }
    CZuElementDraw draw;
    CZuElementLayout layout;
    // Takes the addresses of the two members above, so it has to stay declared after them; it is
    // then built last and destroyed first.
    ModeDataManager data{&draw, &layout};
};

// Scene is kept apart from the fixture so that the table test can also build a new one for each
// case.
struct ElementLoad : ::testing::Test, Scene {};

// Loads each xml into a new scene and lets the case check the result. In the Position cases the
// rectangle is moved with its size kept: 0,0,30,8 at 10,20 gives 10,20,40,28. A Size of 50,8 then
// replaces that size, giving 10,20,60,28.
TEST_F(ElementLoad, ModeElements)
{
    struct Case {
        const char* xml;
        bool prefix;
        std::function<void(Scene&)> check;
    } cases[] = {
        {"<ElementMode mode='M'><Rect>1,2</Rect></ElementMode>", true,
         [](Scene& t) {
             ASSERT_TRUE(t.layout.SetMode(u"M"));
             // Numbers left out of a Rect count as 0, so "1,2" gives 1,2,0,0.
             EXPECT_EQ(FixedRect(t.layout.GetRearangeRect(0)), CRect(1, 2, 0, 0));
             EXPECT_EQ(t.layout.GetName(0), CString(u"i"));
         }},
        {"<ElementMode mode='M'><Rect>0,0,30,8</Rect><Position>10,20</Position></ElementMode>", true,
         [](Scene& t) { EXPECT_EQ(FixedRect(t.layout.GetRearangeRect(0)), CRect(10, 20, 40, 28)); }},
        {"<ElementMode mode='M'><Rect>0,0,30,8</Rect><Position>10,20</Position><Size>50,8</Size></ElementMode>", true,
         [](Scene& t) { EXPECT_EQ(FixedRect(t.layout.GetRearangeRect(0)), CRect(10, 20, 60, 28)); }},
        {"<ElementMode mode='M'><Visible>x</Visible></ElementMode>"
         "<ElementMode mode='N'><Visible>2</Visible></ElementMode>",
         true,
         [](Scene& t) {
             ASSERT_TRUE(t.layout.SetMode(u"M"));
             EXPECT_FALSE(t.layout.IsVisible(0)) << "not a number hides";
             ASSERT_TRUE(t.layout.SetMode(u"N"));
             // Numbers other than 1 show the info too, here 2.
             EXPECT_TRUE(t.layout.IsVisible(0));
         }},
        {"<ElementMode mode='M'><Value name='a'>A</Value><Value name='b' set='1'>B</Value></ElementMode>", true,
         [](Scene& t) {
             // Value "b" carries set='1' and is the selected one although "a" comes first. Showing
             // the mode then gives its text behind the data path, "P/" and "B".
             EXPECT_EQ(t.data.GetModeData(u"i", u"M")->strSelectedName, CString(u"b"));
             EXPECT_EQ(t.Shown(u"M"), CString(u"P/B"));
         }},
        {"<ElementMode mode='M'><Value name='a' set='0'>A</Value><Value>plain</Value></ElementMode>", false,
         [](Scene& t) { EXPECT_EQ(t.Shown(u"M"), CString(u"plain")) << "without prefixing"; }},
        {"<ElementMode mode='M'><Value name='a' set='0'>A</Value></ElementMode>", true,
         [](Scene& t) { EXPECT_EQ(t.Shown(u"M"), CString(u"old")) << "no value: the text stays"; }},
        {"<ElementMode mode='M'><Value>V</Value></ElementMode><ElementMode mode='E'><Value></Value></ElementMode>",
         true,
         [](Scene& t) {
             // The data path is put in front while loading, so the record already holds "P/V". An
             // empty value gets no path; otherwise mode E would hold "P/".
             EXPECT_EQ(t.data.GetModeData(u"i", u"M")->strValue, CString(u"P/V"));
             EXPECT_EQ(t.data.GetModeData(u"i", u"E")->strValue, CString()) << "an empty value stays empty";
             EXPECT_EQ(t.data.GetModeData(u"i", u"M")->strInfoName, CString(u"i"));
         }},
        {"<ElementMode mode='M'><Value name='a'>1</Value></ElementMode>"
         "<ElementMode mode='M'><Value name='a'>2</Value></ElementMode>",
         true, [](Scene& t) { EXPECT_EQ(t.data.GetModeData(u"i", u"M")->mapNamedValues.at(u"a"), CString(u"P/2")); }},
        {"<ElementMode mode='M'><Value name='a'>1</Value></ElementMode>"
         "<ElementMode mode='M'><Value name='a'>2</Value></ElementMode>",
         false,
         [](Scene& t) {
             // The same xml with prefixing, one case up, replaces the first value and ends with
             // "P/2".
             EXPECT_EQ(t.data.GetModeData(u"i", u"M")->mapNamedValues.at(u"a"), CString(u"1"))
                 << "without prefixing only new names are added";
         }},
        {"<ElementMode><Value>v</Value><Rect>1,1,2,2</Rect></ElementMode>", true,
         [](Scene& t) {
             // Without a mode attribute the entry goes to the mode the layout reports, which is
             // the empty name here. That list also becomes the current one, as the count below is
             // read without a SetMode call.
             EXPECT_EQ(t.layout.GetMode(), CString()) << "the list of the layout's mode is made";
             ASSERT_EQ(t.layout.GetCount(), 1);
             EXPECT_EQ(FixedRect(t.layout.GetRearangeRect(0)), CRect(1, 1, 2, 2));
             EXPECT_EQ(t.data.GetModeData(u"i", u"")->strValue, CString(u"P/v"));
         }},
        {"<ElementMode mode='M'><Font><Height>-20</Height><Color>1,2,3</Color></Font></ElementMode>", true,
         [](Scene& t) {
             const ModeData* record = t.data.GetModeData(u"i", u"M");
             ASSERT_TRUE(record && record->bHasFont);
             // Font and value have separate flags, so a record may bring a font alone.
             EXPECT_FALSE(record->bHasValue);
             // Called for its effect on the draw; the returned text is not needed.
             t.Shown(u"M");
             const CZuElementDraw::CDrawInfo* info = t.draw.GetInfo(0);
             ASSERT_NE(info->GetLogFontOrg(), nullptr);
             EXPECT_EQ(info->GetLogFontOrg()->lfHeight, -20);
             EXPECT_EQ(info->GetColor(), record->font.GetTextColor());
         }},
        {"<AutoRearrange><AutoRearrange><Left>5</Left></AutoRearrange>"
         "<AutoRearrange><Left>7</Left></AutoRearrange></AutoRearrange>",
         true,
         [](Scene& t) {
             EXPECT_EQ(t.layout.GetMode(), CString());
             // Both inner elements write to one entry instead of adding one each, so Left goes
             // from 5 to 7.
             ASSERT_EQ(t.layout.GetCount(), 1);
             const CKRearrangeRect* rule = t.layout.GetRearangeRect(0);
             EXPECT_EQ(rule->GetOffset(CKRearrangeRect::SIDE_LEFT), 7) << "the last wins";
             EXPECT_EQ(rule->GetOffsetMode(CKRearrangeRect::SIDE_BOTTOM), CKRearrangeRect::OFFSETMODE_BOTTOM)
                 << "seeded with the default rule";
         }},
    };
    // Ties each side to its own edge at offset 0. The AutoRearrange case sets only Left and then
    // finds the bottom mode of this rule in the entry.
    CKRearrangeRect whole(CKRearrangeRect::OFFSETMODE_LEFT, 0, CKRearrangeRect::OFFSETMODE_TOP, 0,
                          CKRearrangeRect::OFFSETMODE_RIGHT, 0, CKRearrangeRect::OFFSETMODE_BOTTOM, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.xml);
        // A new scene for each case, because entries add up: with a shared layout, index 0 of mode
        // M would belong to an earlier case.
        Scene fresh;
        ASSERT_TRUE(fresh.Load(k.xml, k.prefix, whole));
        k.check(fresh);
    }
}

TEST_F(ElementLoad, ARecordWithoutFontClearsEveryOverride)
{
    CZuElementDraw::CDrawInfo* info = draw.GetInfo(0);
    const LOGFONTW font{};
    const COLORREF color = 1;
    const UINT format = 2;
    const int quality = 3;
    info->SetLogFontOrg(&font);
    info->SetColorOrg(&color);
    info->SetTextFormatOrg(&format);
    info->SetAntiAliasQaulityOrg(&quality);
    // Makes a record with neither font nor value. Applying it resets all four overrides set above,
    // not just the font.
    data.AddModeData(u"i", u"M");
    data.SetModeData(&draw, u"M");
    EXPECT_EQ(info->GetLogFontOrg(), nullptr);
    EXPECT_EQ(info->GetColorOrg(), nullptr);
    EXPECT_EQ(info->GetTextFormatOrg(), nullptr);
    EXPECT_EQ(info->GetAntiAliasQaulityOrg(), nullptr);
    // Sets an override again, so that there is something to lose when a mode without a record for
    // "i" is applied.
    info->SetColorOrg(&color);
    data.SetModeData(&draw, u"Other");
    EXPECT_NE(info->GetColorOrg(), nullptr) << "an info without a record is left";
    // A null draw has to be accepted; the test passes here if the call returns.
    data.SetModeData(nullptr, u"M");
}

TEST_F(ElementLoad, ValuesUnderTheEmptyModeReachEveryExistingRecord)
{
    // A value for a named mode makes the record if there is none. The last argument, when not
    // empty, files the value under that name, as with "n" for mode B.
    data.SetModeDataValue(u"i", u"A", u"a", u"");
    data.SetModeDataValue(u"i", u"B", u"b", u"n");
    // The empty mode writes to the records that exist, A and B, and makes none of its own, hence
    // the size of 2. The text becomes the plain value of both despite the name passed, so "n" in B
    // still holds "b".
    data.SetModeDataValue(u"i", u"", u"all", u"ignored");
    ASSERT_EQ(data.GetModeDataMap(u"i")->size(), 2u) << "none made";
    EXPECT_EQ(data.GetModeData(u"i", u"A")->strValue, CString(u"all"));
    EXPECT_TRUE(data.GetModeData(u"i", u"B")->bHasValue);
    EXPECT_EQ(data.GetModeData(u"i", u"B")->mapNamedValues.at(u"n"), CString(u"b"));
    // Info "k" has no records to write to, so not even its map is made.
    data.SetModeDataValue(u"k", u"", u"x", u"");
    EXPECT_EQ(data.GetModeDataMap(u"k"), nullptr);

    // Selects the name "n" in both records. B shows the value filed under it rather than its plain
    // "all"; A has nothing under "n" and falls back to the plain value.
    data.SetModeDataValueMode(u"i", u"", u"n");
    EXPECT_EQ(Shown(u"B"), CString(u"b"));
    EXPECT_EQ(Shown(u"A"), CString(u"all")) << "a selected name without named values";

    // Has no draw or layout. Copy brings the data path and the records but not the draw, which
    // stays null.
    ModeDataManager copy;
    data.Copy(&copy);
    EXPECT_EQ(copy.GetDefaultDataPath(), CString(u"P/"));
    EXPECT_EQ(copy.GetModeData(u"i", u"B")->mapNamedValues.at(u"n"), CString(u"b"));
    // The records themselves are duplicated, not shared between the two managers.
    EXPECT_NE(copy.GetModeData(u"i", u"B"), data.GetModeData(u"i", u"B"));
    EXPECT_EQ(copy.GetElementDraw(), nullptr);
    data.ClearModeData();
    EXPECT_EQ(data.GetModeData(u"i", u"A"), nullptr);
}

TEST_F(ElementLoad, SetLayoutModeAppliesByName)
{
    ASSERT_TRUE(Load("<ElementMode mode='Selected'><Rect>1,2,11,12</Rect><Visible>0</Visible></ElementMode>"));
    EXPECT_FALSE(data.SetLayoutMode(u"Normal"));
    // Works on the draw and the layout that the manager was given in Scene, and matches entries to
    // infos by name.
    EXPECT_TRUE(data.SetLayoutMode(u"Selected"));
    EXPECT_EQ(draw.GetInfoRect(0), CRect(1, 2, 11, 12));
    EXPECT_FALSE(draw.IsInfoVisible(0));
    EXPECT_TRUE(draw.IsInfoVisible(1)) << "the image has no entry";
}

}  // namespace
