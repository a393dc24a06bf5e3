/*
 * Fills a rearrange rule from a skin element and its children. Each child element has a small
 * handler that passes a fixed list of sides to LoadSides, which picks a mode for each side, takes
 * the offset from the text or from DerivedOffset, and writes both into m_rule. LoadRange then adds
 * the range for elements that name one side. The rule is changed in place, so a seed must be set
 * before the load, and a failed load keeps the sides stored so far.
 */
#include "xml/XMLLoadRearrangeRect.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/afx/Array.h"
#include "platform/fundo/KString.h"
#include "platform/winapi/Scan.h"

namespace {

using R = CKRearrangeRect;
using SideDefault = CXMLLoadRearrangeRect::SideDefault;

// Each list gives its sides in the order their numbers stand in the text: values[i] in LoadSides
// goes to entry i, so reordering a list changes what existing skins mean.
constexpr SideDefault kLeft[] = {{R::SIDE_LEFT, R::OFFSETMODE_LEFT}};
constexpr SideDefault kTop[] = {{R::SIDE_TOP, R::OFFSETMODE_TOP}};
constexpr SideDefault kRight[] = {{R::SIDE_RIGHT, R::OFFSETMODE_RIGHT}};
constexpr SideDefault kBottom[] = {{R::SIDE_BOTTOM, R::OFFSETMODE_BOTTOM}};
constexpr SideDefault kTopLeft[] = {{R::SIDE_TOP, R::OFFSETMODE_TOP}, {R::SIDE_LEFT, R::OFFSETMODE_LEFT}};
constexpr SideDefault kBottomRight[] = {{R::SIDE_BOTTOM, R::OFFSETMODE_BOTTOM}, {R::SIDE_RIGHT, R::OFFSETMODE_RIGHT}};
constexpr SideDefault kVertical[] = {{R::SIDE_TOP, R::OFFSETMODE_TOP}, {R::SIDE_BOTTOM, R::OFFSETMODE_BOTTOM}};
constexpr SideDefault kHorizontal[] = {{R::SIDE_LEFT, R::OFFSETMODE_LEFT}, {R::SIDE_RIGHT, R::OFFSETMODE_RIGHT}};
constexpr SideDefault kAllSide[] = {{R::SIDE_LEFT, R::OFFSETMODE_LEFT},
                                    {R::SIDE_TOP, R::OFFSETMODE_TOP},
                                    {R::SIDE_RIGHT, R::OFFSETMODE_RIGHT},
                                    {R::SIDE_BOTTOM, R::OFFSETMODE_BOTTOM}};

constexpr int kMaxSides = 4;

int Clamp(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// The side's coordinate in the rectangle.
int Coordinate(const CRect& rect, int side)
{
    switch (side) {
    case R::SIDE_LEFT: return rect.left;
    case R::SIDE_TOP: return rect.top;
    case R::SIDE_RIGHT: return rect.right;
    default: return rect.bottom;
    }
}

// v as a percentage of size, 0 for a size of 0.
int Rate(std::int64_t v, std::int64_t size)
{
    // Multiplying first keeps the percentage: 50 of 200 gives 5000 / 200 = 25, where 50 / 200
    // would already be 0. The fraction is cut off, so 2 of 3 gives 66.
    return size == 0 ? 0 : Clamp(v * 100 / size);
}

}  // namespace

// Only the four elements with one side declare "range", which matches the count test at the end of
// LoadSides; the two must change together. The entry without a name closes the table.
const CXMLLoad::NODEFORMAT CXMLLoadRearrangeRect::s_XMLNodeFormatTable[] = {
    {u"Left", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_Left>, kindValue, {u"align", u"range"}},
    {u"Top", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_Top>, kindValue, {u"align", u"range"}},
    {u"Right", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_Right>, kindValue, {u"align", u"range"}},
    {u"Bottom", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_Bottom>, kindValue, {u"align", u"range"}},
    {u"TopLeft", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_TopLeft>, kindValue, {u"align"}},
    {u"BottomRight", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_BottomRight>, kindValue, {u"align"}},
    {u"Virtical", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_Virtical>, kindValue, {u"align"}},
    {u"Horizontal", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_Horizontal>, kindValue, {u"align"}},
    {u"AllSide", Handler<&CXMLLoadRearrangeRect::OnXMLLoad_AllSide>, kindValue, {u"align"}},
    {},
};

CXMLLoadRearrangeRect::CXMLLoadRearrangeRect()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLLoadRearrangeRect));
}

int CXMLLoadRearrangeRect::GetOffsetMode(const CString& name)
{
    // Made once, on first use, with thread-safe initialisation; read-only
    // afterwards.
    static const std::unordered_map<std::u16string_view, int> kModes = {
        {u"Left", R::OFFSETMODE_LEFT},         {u"Top", R::OFFSETMODE_TOP},
        {u"Right", R::OFFSETMODE_RIGHT},       {u"Bottom", R::OFFSETMODE_BOTTOM},
        {u"XCenter", R::OFFSETMODE_XCENTER},   {u"YCenter", R::OFFSETMODE_YCENTER},
        {u"XQuater1", R::OFFSETMODE_XQUATER1}, {u"XQuater3", R::OFFSETMODE_XQUATER3},
        {u"YQuater1", R::OFFSETMODE_YQUATER1}, {u"YQuater3", R::OFFSETMODE_YQUATER3},
        {u"HRate", R::OFFSETMODE_HRATE},       {u"VRate", R::OFFSETMODE_VRATE},
    };
    // The keys are views of string literals, which live as long as the program. An empty name
    // matches no key, which is how LoadSides sees a missing "align".
    const auto found = kModes.find(std::u16string_view(name.GetString(), name.GetLength()));
    return found == kModes.end() ? R::OFFSETMODE_NONE : found->second;
}

void CXMLLoadRearrangeRect::OnXMLLoadBegin(const CNodeData& node)
{
    CString text;
    if (!node.GetAttributeString(u"deflatesize", text))
        return;
    const CRect& deflate = m_rule.GetDeflateSize();
    // Starting from the stored sizes keeps a side whose number is missing: "5,6" over 2,2,2,2
    // gives 5,6,2,2.
    int left = deflate.left, top = deflate.top, right = deflate.right, bottom = deflate.bottom;
    ScanFormat(text, u"%d,%d,%d,%d", &left, &top, &right, &bottom);
    m_rule.SetDeflateSize(CRect(left, top, right, bottom));
}

void CXMLLoadRearrangeRect::GetBaseRect(CRect&, CSize&) {}

bool CXMLLoadRearrangeRect::LoadSides(const CNodeData& node, std::span<const SideDefault> sides)
{
    const int count = static_cast<int>(sides.size());
    int values[kMaxSides] = {};
    const bool fromText = !node.GetText().IsEmpty();
    if (fromText && ScanFormat(node.GetText(), u"%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3]) < count)
        return true;  // too few numbers: no side is changed

    CString align;
    node.GetAttributeString(u"align", align);
    const int alignMode = GetOffsetMode(align);
    for (int i = 0; i < count; ++i) {
        const int side = sides[i].side;
        const int mode = alignMode != R::OFFSETMODE_NONE ? alignMode : sides[i].mode;
        int offset = 0;
        // A derived offset is not negated, because subtracting the parent's size already gives it
        // its sign: a right side at 180 in a parent 200 wide gives -20, the same as the text "20".
        // The negation below is done in 64 bits because the smallest int has no positive
        // counterpart.
        if (!fromText)
            offset = DerivedOffset(side, mode);
        else if (mode == R::OFFSETMODE_RIGHT || mode == R::OFFSETMODE_BOTTOM)
            offset = Clamp(-static_cast<std::int64_t>(values[i]));
        else
            offset = values[i];
        m_rule.SetOffset(side, mode, offset);
    }
    // Only the single-side elements declare "range".
    return count != 1 || LoadRange(node, sides[0].side);
}

// Asks for the base placement again for each side, so an override of GetBaseRect must give the
// same answer throughout one element; an empty "AllSide" calls it four times.
int CXMLLoadRearrangeRect::DerivedOffset(int side, int mode)
{
    CRect rect;
    CSize size;
    GetBaseRect(rect, size);
    const std::int64_t v = Coordinate(rect, side);
    const std::int64_t cx = size.cx, cy = size.cy;
    // The mode, not the side, decides whether width or height is used. For a left of 70 in a
    // parent 200 wide, XCenter gives 70 - 100 = -30, XQuater3 gives 70 - 150 = -80 and HRate gives
    // 35. Three quarters multiply before dividing, so a width of 102 has its anchor at 76, not 75.
    switch (mode) {
    case R::OFFSETMODE_RIGHT: return Clamp(v - cx);
    case R::OFFSETMODE_BOTTOM: return Clamp(v - cy);
    case R::OFFSETMODE_XCENTER: return Clamp(v - cx / 2);
    case R::OFFSETMODE_YCENTER: return Clamp(v - cy / 2);
    case R::OFFSETMODE_XQUATER1: return Clamp(v - cx / 4);
    case R::OFFSETMODE_XQUATER3: return Clamp(v - 3 * cx / 4);
    case R::OFFSETMODE_YQUATER1: return Clamp(v - cy / 4);
    case R::OFFSETMODE_YQUATER3: return Clamp(v - 3 * cy / 4);
    case R::OFFSETMODE_HRATE: return Rate(v, cx);
    case R::OFFSETMODE_VRATE: return Rate(v, cy);
    default:  // Left, Top
        return Clamp(v);
    }
}

bool CXMLLoadRearrangeRect::LoadRange(const CNodeData& node, int side)
{
    CString range;
    if (!node.GetAttributeString(u"range", range) || range.IsEmpty())
        return true;
    CStringArray fields;
    CKString::Csv2StrArray(range, fields);
    int mode = R::OFFSETMODE_NONE, value1 = 0, value2 = 0;
    // The fields are indexed only when there are exactly three: otherwise mode stays
    // OFFSETMODE_NONE and the test below stops before it reaches fields[1].
    if (fields.GetSize() == 3)
        mode = GetOffsetMode(fields[0]);
    if (mode == R::OFFSETMODE_NONE || ScanFormat(fields[1], u"%d", &value1) != 1 ||
        ScanFormat(fields[2], u"%d", &value2) != 1) {
        ReportLoadFailure(u"\"range\" is not a mode name and two numbers: \"" + range + u"\"");
        return false;
    }
    // Both values keep the sign they were written with, unlike a text offset in mode Right or
    // Bottom.
    m_rule.SetRange(side, mode, value1, value2);
    return true;
}

bool CXMLLoadRearrangeRect::OnXMLLoad_Left(CNodeData& node)
{
    return LoadSides(node, kLeft);
}

bool CXMLLoadRearrangeRect::OnXMLLoad_Top(CNodeData& node)
{
    return LoadSides(node, kTop);
}

bool CXMLLoadRearrangeRect::OnXMLLoad_Right(CNodeData& node)
{
    return LoadSides(node, kRight);
}

bool CXMLLoadRearrangeRect::OnXMLLoad_Bottom(CNodeData& node)
{
    return LoadSides(node, kBottom);
}

bool CXMLLoadRearrangeRect::OnXMLLoad_TopLeft(CNodeData& node)
{
    return LoadSides(node, kTopLeft);
}

bool CXMLLoadRearrangeRect::OnXMLLoad_BottomRight(CNodeData& node)
{
    return LoadSides(node, kBottomRight);
}

bool CXMLLoadRearrangeRect::OnXMLLoad_Virtical(CNodeData& node)
{
    return LoadSides(node, kVertical);
}

bool CXMLLoadRearrangeRect::OnXMLLoad_Horizontal(CNodeData& node)
{
    return LoadSides(node, kHorizontal);
}

// Without "align", the text "1,2,3,4" stores 1, 2, -3 and -4, as only the last two sides have
// modes that negate.
bool CXMLLoadRearrangeRect::OnXMLLoad_AllSide(CNodeData& node)
{
    return LoadSides(node, kAllSide);
}
