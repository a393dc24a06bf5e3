/*
 * Reads the font settings of a skin element into m_info, one child element per setting. The
 * constructor registers the table, the load calls the handler of the row that names each child,
 * and the handler converts the text or attributes and passes the result to a setter. A number or
 * colour that does not read is skipped: the setting keeps what it had and the handler still
 * returns true, so a bad value does not stop the load. Children are handled in document order, so
 * where two set the same thing the later one wins.
 */
#include "xml/XMLLoadItemsFontInfo.h"

#include "platform/winapi/Scan.h"

namespace {

// The DrawText flags the format reader sets.
constexpr unsigned int kCenter = 0x1;
constexpr unsigned int kRight = 0x2;
constexpr unsigned int kVCenter = 0x4;
constexpr unsigned int kBottom = 0x8;
constexpr unsigned int kWordBreak = 0x10;
constexpr unsigned int kSingleLine = 0x20;
constexpr unsigned int kNoPrefix = 0x800;
constexpr unsigned int kEndEllipsis = 0x8000;
// In numbers 0x8814, and 0x8834 with the single-line flag added.
constexpr unsigned int kMultiLineFormat = kEndEllipsis | kNoPrefix | kWordBreak | kVCenter;
constexpr unsigned int kSingleLineFormat = kMultiLineFormat | kSingleLine;

// Sets the flags `on` in `format` and clears the flags `off`.
void SetClear(unsigned int& format, unsigned int on, unsigned int off)
{
    // Clearing comes last, so a flag named in both masks ends up cleared.
    format = (format | on) & ~off;
}

// A flag switched by a number attribute: not 0 sets it, 0 clears it.
void ApplyFlagNumber(const CNodeData& node, const WCHAR* name, unsigned int flag, unsigned int& format)
{
    // Without a readable number the flag stays as the line mode set it, so leaving the attribute
    // out differs from writing 0.
    int value = 0;
    if (node.GetAttributeNumber(name, value))
        SetClear(format, value != 0 ? flag : 0, value != 0 ? 0 : flag);
}

// The text read as one number; false (and `value` untouched) when it does
// not read.
bool ReadNumber(const CNodeData& node, int& value)
{
    int read = 0;
    if (!node.GetNumber(read))
        return false;
    value = read;
    return true;
}

}  // namespace

// The compile step copies only the attributes listed in a row, so one that a handler reads must be
// listed here too or it never arrives. A value row with a child element in place of its text fails
// to compile, as does any content under TextDrawFormat.
const CXMLLoad::NODEFORMAT CXMLLoadItemsFontInfo::s_XMLNodeFormatTable[] = {
    {u"FaceName", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_FaceName>, kindValue, {}},
    {u"CharSet", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_CharSet>, kindValue, {}},
    {u"Height", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_Height>, kindValue, {}},
    {u"Width", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_Width>, kindValue, {}},
    {u"Weight", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_Weight>, kindValue, {}},
    {u"Italic", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_Italic>, kindValue, {}},
    {u"Underline", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_Underline>, kindValue, {}},
    {u"TextColor", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_TextColor>, kindValue, {}},
    {u"Color", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_Color>, kindValue, {u"name"}},
    {u"AntiAliasQuality", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_AntiAliasQuality>, kindValue, {}},
    {u"TextDrawFormat",
     Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_TextDrawFormat>,
     kindAttributes,
     {u"line", u"align", u"valign", u"endellipsis", u"wordbreak", u"noprefix"}},
    {u"TextDrawBlank", Handler<&CXMLLoadItemsFontInfo::OnXMLLoad_TextDrawBlank>, kindValue, {}},
    {},
};

CXMLLoadItemsFontInfo::CXMLLoadItemsFontInfo()
{
    // A derived class's constructor runs after this one, so its table is merged over these rows
    // and hides those of the same name.
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLLoadItemsFontInfo));
}

bool CXMLLoadItemsFontInfo::XMLLoad_GetColor(const CNodeData& node, COLORREF& colour)
{
    // The fourth number is optional and defaults to 255; fewer than three leave the caller's
    // colour untouched.
    int a = 0, b = 0, c = 0, d = 255;
    if (ScanFormat(node.GetText(), u"%d,%d,%d,%d", &a, &b, &c, &d) < 3)
        return false;
    // The first number goes to the lowest byte and the fourth to the highest: "255,128,0" gives
    // 0xFF0080FF. Each is cut to its low eight bits, so 256 counts as 0.
    colour = (static_cast<COLORREF>(d & 0xFF) << 24) | (static_cast<COLORREF>(c & 0xFF) << 16) |
             (static_cast<COLORREF>(b & 0xFF) << 8) | static_cast<COLORREF>(a & 0xFF);
    return true;
}

bool CXMLLoadItemsFontInfo::XMLLoad_GetTextDrawFormat(const CNodeData& node, unsigned int& format)
{
    // The line mode must be settled first because it assigns the whole value; the later steps only
    // switch single flags in it. For example, Multi with align Right, valign Bottom and wordbreak
    // 0 goes 0x8814, 0x8816, 0x881A, 0x880A.
    unsigned int result = kSingleLineFormat;
    if (node.IsAttributeStringOf(u"line", u"Multi"))
        result = kMultiLineFormat;
    else if (node.IsAttributeStringOf(u"line", u"Single"))
        result = kSingleLineFormat;

    // Left has no flag of its own: it is the absence of the other two, which is also the result
    // when align is missing.
    if (node.IsAttributeStringOf(u"align", u"Left"))
        SetClear(result, 0, kCenter | kRight);
    else if (node.IsAttributeStringOf(u"align", u"Center"))
        SetClear(result, kCenter, kRight);
    else if (node.IsAttributeStringOf(u"align", u"Right"))
        SetClear(result, kRight, kCenter);

    // Top is likewise neither flag, but a missing valign means centred, since both starting values
    // carry kVCenter.
    if (node.IsAttributeStringOf(u"valign", u"Top"))
        SetClear(result, 0, kVCenter | kBottom);
    else if (node.IsAttributeStringOf(u"valign", u"Center"))
        SetClear(result, kVCenter, kBottom);
    else if (node.IsAttributeStringOf(u"valign", u"Bottom"))
        SetClear(result, kBottom, kVCenter);

    ApplyFlagNumber(node, u"endellipsis", kEndEllipsis, result);
    ApplyFlagNumber(node, u"wordbreak", kWordBreak, result);
    ApplyFlagNumber(node, u"noprefix", kNoPrefix, result);
    format = result;
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_FaceName(CNodeData& node)
{
    m_info.SetFontFaceName(node.GetText());
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_CharSet(CNodeData& node)
{
    int value = 0;
    // Only the low byte is kept, so 256 is stored as 0.
    if (ReadNumber(node, value))
        m_info.SetFontCharSet(static_cast<BYTE>(value & 0xFF));
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_Height(CNodeData& node)
{
    int value = 0;
    if (ReadNumber(node, value))
        m_info.SetFontHeight(value);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_Width(CNodeData& node)
{
    int value = 0;
    if (ReadNumber(node, value))
        m_info.SetFontWidth(value);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_Weight(CNodeData& node)
{
    int value = 0;
    if (ReadNumber(node, value))
        m_info.SetFontWeight(value);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_Italic(CNodeData& node)
{
    int value = 0;
    if (ReadNumber(node, value))
        m_info.SetFontItalic(value != 0 ? 1 : 0);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_Underline(CNodeData& node)
{
    int value = 0;
    if (ReadNumber(node, value))
        m_info.SetFontUnderline(value != 0 ? 1 : 0);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_TextColor(CNodeData& node)
{
    COLORREF colour = 0;
    if (XMLLoad_GetColor(node, colour))
        m_info.SetTextColor(colour);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_Color(CNodeData& node)
{
    COLORREF colour = 0;
    if (!XMLLoad_GetColor(node, colour))
        return true;
    CString name;
    node.GetAttributeString(u"name", name);
    // The name "text" sets the same colour as a TextColor element. With a name that is neither of
    // these two the colour is dropped and the load goes on.
    if (name == u"text")
        m_info.SetTextColor(colour);
    else if (name == u"shadow")
        m_info.SetTextShadowColor(colour);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_AntiAliasQuality(CNodeData& node)
{
    int value = 0;
    if (ReadNumber(node, value))
        m_info.SetAntiAliasQuality(value);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_TextDrawFormat(CNodeData& node)
{
    // The format is built anew from the defaults for each element, so a second TextDrawFormat
    // replaces the first entirely, including flags it does not mention.
    unsigned int format = 0;
    XMLLoad_GetTextDrawFormat(node, format);
    m_info.SetTextDrawFormat(format);
    return true;
}

bool CXMLLoadItemsFontInfo::OnXMLLoad_TextDrawBlank(CNodeData& node)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (node.GetNumber(left, top, right, bottom))
        m_info.SetTextDrawBlank(CRect(left, top, right, bottom));
    return true;
}
