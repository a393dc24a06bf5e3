// The font loader over a "Font" element of a small skin, seeded with a
// record whose every field is set, so that each case shows exactly which
// fields an element changes; and the two shared readers on their own.
#include <cstdio>
#include <functional>

#include "XmlTestUtil.h"

namespace {

using namespace xmltest;

// Every field of a record, for comparisons that name what differs.
std::string Describe(const CItemsFontInfo& info)
{
    const LOGFONTW& font = info.GetLogFont();
    const CRect& blank = info.GetTextDrawBlank1();
    // Only numbers go into the fixed buffer, where snprintf cuts off what does not fit; the face
    // name can have any length, so it is joined on as a string below.
    char text[256];
    std::snprintf(text, sizeof text,
                  "charset %d height %d width %d weight %d italic %d underline %d text %08X shadow %08X "
                  "quality %d format %04X blank %d,%d,%d,%d",
                  font.lfCharSet, static_cast<int>(font.lfHeight), static_cast<int>(font.lfWidth),
                  static_cast<int>(font.lfWeight), font.lfItalic, font.lfUnderline,
                  static_cast<unsigned>(info.GetTextColor()), static_cast<unsigned>(info.GetTextShadowColor()),
                  info.GetAntiAliasQuality(), info.GetTextDrawFormat(), static_cast<int>(blank.left),
                  static_cast<int>(blank.top), static_cast<int>(blank.right), static_cast<int>(blank.bottom));
    return "face '" + info.GetFontFaceName().ToUtf8() + "' " + text;
}

// Built afresh for the host and for the expected record, so one case cannot leak into the next.
// Italic is on and underline off, so a flag case can flip either one, and no field starts with a
// value that a case sets on it.
CItemsFontInfo Seed()
{
    CItemsFontInfo info;
    info.SetFontFaceName(u"Seed");
    info.SetFontCharSet(1);
    info.SetFontHeight(10);
    info.SetFontWidth(5);
    info.SetFontWeight(400);
    info.SetFontItalic(1);
    info.SetFontUnderline(0);
    info.SetTextColor(0x11223344);
    info.SetTextShadowColor(0x55667788);
    info.SetAntiAliasQuality(2);
    info.SetTextDrawFormat(0x1234);
    info.SetTextDrawBlank(CRect(1, 1, 1, 1));
    return info;
}

// Loads the children of "Font" (a container of this host, as an item's
// "Font" is) into a font loader seeded with `seed`.
class CFontHost : public CXMLLoad {
public:
    explicit CFontHost(const CItemsFontInfo& seed) : m_seed(seed)
    {
        AddFormat(s_XMLNodeFormatTable, typeid(CFontHost));
    }
    bool OnXMLLoad_Font(CNodeData& node)
    {
        // A new loader for each element, seeded before the load because the elements change the
        // record it already holds. The record is copied out before the result is returned,
        // whatever that result is.
        CXMLLoadItemsFontInfo loader;
        loader.SetItemsFontInfo(m_seed);
        const bool result = loader.XMLLoad(node);
        m_loaded = loader.GetItemsFontInfo();
        return result;
    }
    // The readers applied to one node: the colour's result and value, and
    // the format (from an earlier value that must not matter).
    bool OnXMLLoad_Probe(CNodeData& node)
    {
        m_colorRead = CXMLLoadItemsFontInfo::XMLLoad_GetColor(node, m_color);
        m_formatRead = CXMLLoadItemsFontInfo::XMLLoad_GetTextDrawFormat(node, m_format);
        return true;
    }

    CItemsFontInfo m_seed;
    CItemsFontInfo m_loaded;
    bool m_colorRead = false;
    // A marker rather than a colour: a reader that fails must leave it as it is.
    COLORREF m_color = 0x12345678;
    bool m_formatRead = false;
    // All bits are set, so a reader that merely added flags to the earlier value could not arrive
    // at 0x8834.
    unsigned int m_format = 0xFFFFFFFF;
    static const NODEFORMAT s_XMLNodeFormatTable[];
};

const CXMLLoad::NODEFORMAT CFontHost::s_XMLNodeFormatTable[] = {
    {u"Font", Handler<&CFontHost::OnXMLLoad_Font>, kindContainer, {}},
    {u"Probe", Handler<&CFontHost::OnXMLLoad_Probe>, kindValue, {u"align"}},
    {},
};

// One case: the expected record is the seed after `change`; an empty `change` means that the
// element must leave the seed as it is.
struct FontCase {
    const char* font;                             // the children of "Font"
    std::function<void(CItemsFontInfo&)> change;  // what they change in the seed
};

// Colours hold red in the low byte, then green and blue, with alpha on top, which is 0xFF when the
// text has three numbers. Each number keeps its low byte: 256,-1,2 gives 00, FF and 02, so
// 0xFF02FF00. Fewer than three numbers change nothing, and the names text and shadow must match in
// case. A char set keeps its low byte as well: 300 - 256 = 44.
TEST(FontLoaderTest, EachElementChangesOnlyItsFieldAndNeverFailsTheLoad)
{
    // A text format is built from 0x8834, not from the seed's 0x1234. Multi takes away 0x20 and
    // Right adds 2, giving 0x8816; Bottom puts 8 in place of 4 and a wordbreak of 0 takes away
    // 0x10, giving 0x8828; zeros for endellipsis and noprefix take away 0x8800. A switch with a
    // value such as x or 7 stays on.
    const FontCase cases[] = {
        {"<TextDrawFormat/>", [](CItemsFontInfo& f) { f.SetTextDrawFormat(0x8834); }},
        {"<TextDrawFormat line='Multi' align='Right'/>", [](CItemsFontInfo& f) { f.SetTextDrawFormat(0x8816); }},
        {"<TextDrawFormat valign='Bottom' wordbreak='0'/>", [](CItemsFontInfo& f) { f.SetTextDrawFormat(0x8828); }},
        {"<TextDrawFormat endellipsis='0' noprefix='0'/>", [](CItemsFontInfo& f) { f.SetTextDrawFormat(0x0034); }},
        {"<TextDrawFormat line='Multi' endellipsis='x' wordbreak='7'/>",
         [](CItemsFontInfo& f) { f.SetTextDrawFormat(0x8814); }},
        // Values ignore case; one not known changes nothing.
        {"<TextDrawFormat line='Double' align='center' valign='TOP'/>",
         [](CItemsFontInfo& f) { f.SetTextDrawFormat(0x8831); }},
        {"<TextColor>255,0,0</TextColor>", [](CItemsFontInfo& f) { f.SetTextColor(0xFF0000FF); }},
        {"<TextColor>0,0,255,128</TextColor>", [](CItemsFontInfo& f) { f.SetTextColor(0x80FF0000); }},
        {"<TextColor>256,-1,2</TextColor>", [](CItemsFontInfo& f) { f.SetTextColor(0xFF02FF00); }},
        {"<TextColor>255,0</TextColor>", nullptr},
        {"<Color name='text'>1,2,3</Color>", [](CItemsFontInfo& f) { f.SetTextColor(0xFF030201); }},
        {"<Color name='shadow'>1,2,3</Color>", [](CItemsFontInfo& f) { f.SetTextShadowColor(0xFF030201); }},
        {"<Color name='Text'>1,2,3</Color>", nullptr},
        {"<Color>1,2,3</Color>", nullptr},
        {"<Color name='shadow'>1</Color>", nullptr},
        {"<Italic>0</Italic><Underline>2</Underline>",
         [](CItemsFontInfo& f) {
             f.SetFontItalic(0);
             f.SetFontUnderline(1);
         }},
        {"<Italic>x</Italic><Underline></Underline>", nullptr},
        {"<CharSet>300</CharSet>", [](CItemsFontInfo& f) { f.SetFontCharSet(44); }},
        {"<Height>-12</Height><Width>x</Width><Weight>700</Weight><AntiAliasQuality>4</AntiAliasQuality>",
         [](CItemsFontInfo& f) {
             // The width in between does not read as a number, so it keeps the seed's 5, and the
             // elements after it still load.
             f.SetFontHeight(-12);
             f.SetFontWeight(700);
             f.SetAntiAliasQuality(4);
         }},
        {"<FaceName>Mono Bold</FaceName>", [](CItemsFontInfo& f) { f.SetFontFaceName(u"Mono Bold"); }},
        {"<FaceName></FaceName>", [](CItemsFontInfo& f) { f.SetFontFaceName(u""); }},
        {"<TextDrawBlank>5,6,7,8</TextDrawBlank>", [](CItemsFontInfo& f) { f.SetTextDrawBlank(CRect(5, 6, 7, 8)); }},
        {"<TextDrawBlank>5,6,7</TextDrawBlank>", nullptr},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.font);
        CXMLNodeDataMaster master;
        ASSERT_TRUE(OpenXmlText(master, "font.xml", std::string("<Font>") + c.font + "</Font>"));
        CFontHost host(Seed());
        // True even for the cases whose text does not read: such an element is passed over and
        // does not stop the load.
        EXPECT_TRUE(host.XMLLoad(master));
        CItemsFontInfo expected = Seed();
        if (c.change)
            c.change(expected);
        EXPECT_EQ(Describe(host.m_loaded), Describe(expected));
    }
}

TEST(FontLoaderTest, StartsFromAnAllZeroRecord)
{
    CXMLLoadItemsFontInfo loader;
    EXPECT_EQ(Describe(loader.GetItemsFontInfo()), Describe(CItemsFontInfo()));
    EXPECT_TRUE(loader.GetItemsFontInfo() == CItemsFontInfo());
}

TEST(FontLoaderTest, ColourReaderFailsOnTooFewNumbersAndFormatReaderIgnoresTheEarlierValue)
{
    struct Case {
        const char* probe;
        bool colorRead;
        COLORREF color;
        unsigned int format;
    };
    // 10, 20 and 30 are 0A, 14 and 1E in hex and are stored in reverse, with FF on top unless a
    // fourth number replaces it. Right adds 2 to 0x8834. The format comes from the attributes, so
    // it is read whatever the text holds.
    const Case cases[] = {
        {"<Probe>10,20,30</Probe>", true, 0xFF1E140A, 0x8834},
        {"<Probe align='Right'>10,20,30,0</Probe>", true, 0x001E140A, 0x8836},
        {"<Probe>10,20</Probe>", false, 0x12345678, 0x8834},
        {"<Probe>red</Probe>", false, 0x12345678, 0x8834},
        {"<Probe/>", false, 0x12345678, 0x8834},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        CXMLNodeDataMaster master;
        ASSERT_TRUE(OpenXmlText(master, "probe.xml", c.probe));
        CFontHost host(Seed());
        ASSERT_TRUE(host.XMLLoad(master));
        EXPECT_EQ(host.m_colorRead, c.colorRead);
        EXPECT_EQ(host.m_color, c.color);
        EXPECT_TRUE(host.m_formatRead);
        EXPECT_EQ(host.m_format, c.format);
    }
}

}  // namespace
