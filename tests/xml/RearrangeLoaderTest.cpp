// The rearrange loader over an "AutoRearrange" element of a small skin,
// seeded with a rule whose every side is set, so that each case shows which
// sides an element changes. A subclass supplies the base placement that
// elements with an empty text derive their offsets from.
#include <climits>
#include <functional>

#include "XmlTestUtil.h"

namespace {

using namespace xmltest;
using R = CKRearrangeRect;

// Sides are numbered left, top, right, bottom from 0. A range is printed only when its mode is not
// 0, so a side without brackets has no range.
std::string Describe(const CKRearrangeRect& rule)
{
    std::string text;
    for (int side = 0; side < 4; ++side) {
        // The std::string in the middle makes this a joining of text; a char plus a literal would
        // only move a pointer.
        text += "LTRB"[side] + std::string(":") + std::to_string(rule.GetOffsetMode(side)) + "," +
                std::to_string(rule.GetOffset(side));
        if (rule.GetRangeMode(side))
            text += "[" + std::to_string(rule.GetRangeMode(side)) + "," + std::to_string(rule.GetRangeValue1(side)) +
                    "," + std::to_string(rule.GetRangeValue2(side)) + "]";
        text += " ";
    }
    const CRect& d = rule.GetDeflateSize();
    return text + "deflate " + std::to_string(d.left) + "," + std::to_string(d.top) + "," + std::to_string(d.right) +
           "," + std::to_string(d.bottom);
}

// No side is given a range, and 99 in mode 5 is a pair that no case sets, so a side left alone is
// easy to see.
CKRearrangeRect Seed()
{
    CKRearrangeRect rule;
    for (int side = 0; side < 4; ++side)
        rule.SetOffset(side, R::OFFSETMODE_XCENTER, 99);
    rule.SetDeflateSize(CRect(9, 9, 9, 9));
    return rule;
}

// Reports a fixed base placement.
class CPlacedRearrange : public CXMLLoadRearrangeRect {
public:
    CPlacedRearrange(const CRect& rect, const CSize& size) : m_rect(rect), m_size(size) {}
    // The loader works out offsets from this for empty texts: `rect` is the placement and `size`
    // the extent of the parent it lies in, so a left edge at 50 in a width of 200 is a rate of 25.
    void GetBaseRect(CRect& rect, CSize& size) override
    {
        rect = m_rect;
        size = m_size;
    }

private:
    CRect m_rect;
    CSize m_size;
};

// "AutoRearrange" as an item declares it; without a base placement the
// loader's own GetBaseRect is used.
class CRearrangeHost : public CXMLLoad {
public:
    CRearrangeHost() { AddFormat(s_XMLNodeFormatTable, typeid(CRearrangeHost)); }
    bool OnXMLLoad_AutoRearrange(CNodeData& node)
    {
        CPlacedRearrange placed(m_base, m_parent);
        CXMLLoadRearrangeRect plain;
        // Both loaders exist and the reference picks one. It binds to the object itself without
        // copying, so the override in CPlacedRearrange still applies. Only an all-zero rectangle
        // together with a zero size picks the plain one.
        CXMLLoadRearrangeRect& loader = m_base.IsRectNull() && m_parent == CSize() ? plain : placed;
        loader.SetKRearrangeRect(Seed());
        const bool result = loader.XMLLoad(node);
        // Taken even when the load failed, since the failing cases check what was set before the
        // failure.
        m_loaded = loader.GetKRearrangeRect();
        return result;
    }

    CRect m_base;
    CSize m_parent;
    CKRearrangeRect m_loaded;
    static const NODEFORMAT s_XMLNodeFormatTable[];
};

const CXMLLoad::NODEFORMAT CRearrangeHost::s_XMLNodeFormatTable[] = {
    {u"AutoRearrange", Handler<&CRearrangeHost::OnXMLLoad_AutoRearrange>, kindContainer, {u"deflatesize"}},
    {},
};

// One case: the expected rule is the seed after `change`, and an empty `change` means the seed
// itself.
struct RearrangeCase {
    const char* xml;  // the "AutoRearrange" element
    CRect base;       // the base placement, for empty texts
    CSize parent;
    bool loads;
    std::function<void(CKRearrangeRect&)> change;  // what it changes in the seed
};

// A side without a known align uses its own mode: Left 1, Top 2, Right 3, Bottom 4. In modes 3 and
// 4 a number from the text is negated, so Right 10 is stored as -10; in the other modes used here
// it is stored as it is. The most negative int has no positive counterpart and becomes INT_MAX.
// AllSide reads left, top, right, bottom, so 1,2,3,4 gives 1, 2, -3, -4.
TEST(RearrangeLoaderTest, ElementsSetTheirSidesAndOnlyABadRangeFailsTheLoad)
{
    // For an empty text the offset is the base coordinate less the anchor, with no negation:
    // Bottom at 480 in a height of 600 gives -120. A rate is 100 times the coordinate over the
    // parent's extent, cut toward zero: -31 of 300 gives -10, and an extent of 0 gives 0. VRate
    // measures all four sides against the height.
    const RearrangeCase cases[] = {
        {"<AutoRearrange><Right>10</Right></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetOffset(R::SIDE_RIGHT, 3, -10); }},
        {"<AutoRearrange><Right align='XCenter'>10</Right></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetOffset(R::SIDE_RIGHT, 5, 10); }},
        {"<AutoRearrange><TopLeft>5,7</TopLeft></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) {
             // The pair is read in the order of the element's name: top first, then left.
             r.SetOffset(R::SIDE_TOP, 2, 5);
             r.SetOffset(R::SIDE_LEFT, 1, 7);
         }},
        {"<AutoRearrange><AllSide>1,2,3,4</AllSide></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetRearrangeRect(1, 1, 2, 2, 3, -3, 4, -4); }},
        {"<AutoRearrange><BottomRight align='Top'>5,6</BottomRight></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) {
             // The align gives both sides mode 2, so neither number is negated although they
             // belong to bottom and right.
             r.SetOffset(R::SIDE_BOTTOM, 2, 5);
             r.SetOffset(R::SIDE_RIGHT, 2, 6);
         }},
        // Names match exactly: a lower-case mode is unknown.
        {"<AutoRearrange><Right align='left'>3</Right></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetOffset(R::SIDE_RIGHT, 3, -3); }},
        {"<AutoRearrange><Right>-2147483648</Right></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetOffset(R::SIDE_RIGHT, 3, INT_MAX); }},
        // Too few numbers: no side changes, the load goes on.
        {"<AutoRearrange><AllSide>1,2</AllSide><Top>8</Top></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetOffset(R::SIDE_TOP, 2, 8); }},
        {"<AutoRearrange><Left>x</Left></AutoRearrange>", {}, {}, true, nullptr},
        // Empty texts: the offset that reproduces the base placement.
        {"<AutoRearrange><Left align='HRate'/></AutoRearrange>",
         {50, 0, 0, 0},
         {200, 0},
         true,
         [](R& r) { r.SetOffset(R::SIDE_LEFT, 11, 25); }},
        {"<AutoRearrange><Left align='HRate'/></AutoRearrange>",
         {50, 1, 0, 0},
         {0, 0},
         true,
         [](R& r) { r.SetOffset(R::SIDE_LEFT, 11, 0); }},
        {"<AutoRearrange><Bottom/></AutoRearrange>",
         {0, 0, 0, 480},
         {0, 600},
         true,
         [](R& r) { r.SetOffset(R::SIDE_BOTTOM, 4, -120); }},
        {"<AutoRearrange><Virtical align='YCenter'/></AutoRearrange>",
         {0, 100, 0, 300},
         {0, 400},
         true,
         [](R& r) {
             // The centre of a height of 400 is 200: 100 - 200 = -100 and 300 - 200 = 100.
             r.SetOffset(R::SIDE_TOP, 6, -100);
             r.SetOffset(R::SIDE_BOTTOM, 6, 100);
         }},
        {"<AutoRearrange><Horizontal align='XQuater3'/></AutoRearrange>",
         {10, 0, 170, 0},
         {202, 0},
         true,
         [](R& r) {
             r.SetOffset(R::SIDE_LEFT, 8, -141);  // (3 x 202) / 4 = 151
             r.SetOffset(R::SIDE_RIGHT, 8, 19);
         }},
        {"<AutoRearrange><AllSide align='VRate'/></AutoRearrange>",
         {-31, 30, 90, 150},
         {0, 300},
         true,
         [](R& r) { r.SetRearrangeRect(12, -10, 12, 10, 12, 30, 12, 50); }},
        {"<AutoRearrange><AllSide/></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetRearrangeRect(1, 0, 2, 0, 3, 0, 4, 0); }},
        // Ranges: a mode name and two numbers, or the load fails after the
        // side was set.
        {"<AutoRearrange><Left range='XCenter,-10,10'>3</Left></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) {
             // The side is stored before its range is read. A range that does not read therefore
             // leaves the offset changed and stops the load, so the Top that follows in some cases
             // stays at the seed. An empty range counts as none and does not fail; a number too
             // many does.
             r.SetOffset(R::SIDE_LEFT, 1, 3);
             r.SetRange(R::SIDE_LEFT, 5, -10, 10);
         }},
        {"<AutoRearrange><Left range=''>3</Left></AutoRearrange>",
         {},
         {},
         true,
         [](R& r) { r.SetOffset(R::SIDE_LEFT, 1, 3); }},
        {"<AutoRearrange><Left range='XCenter,-10'>3</Left><Top>8</Top></AutoRearrange>",
         {},
         {},
         false,
         [](R& r) { r.SetOffset(R::SIDE_LEFT, 1, 3); }},
        {"<AutoRearrange><Left range='Middle,-10,10'>3</Left><Top>8</Top></AutoRearrange>",
         {},
         {},
         false,
         [](R& r) { r.SetOffset(R::SIDE_LEFT, 1, 3); }},
        {"<AutoRearrange><Left range='XCenter,-10,x'>3</Left><Top>8</Top></AutoRearrange>",
         {},
         {},
         false,
         [](R& r) { r.SetOffset(R::SIDE_LEFT, 1, 3); }},
        {"<AutoRearrange><Left range='XCenter,1,2,3'>3</Left></AutoRearrange>",
         {},
         {},
         false,
         [](R& r) { r.SetOffset(R::SIDE_LEFT, 1, 3); }},
        // The deflate size: the numbers before one that does not read.
        {"<AutoRearrange deflatesize='1,2,x,4'/>", {}, {}, true, [](R& r) { r.SetDeflateSize(CRect(1, 2, 9, 9)); }},
        {"<AutoRearrange deflatesize='1,2,3,4'/>", {}, {}, true, [](R& r) { r.SetDeflateSize(CRect(1, 2, 3, 4)); }},
    };
    for (const RearrangeCase& c : cases) {
        SCOPED_TRACE(c.xml);
        CXMLNodeDataMaster master;
        ASSERT_TRUE(OpenXmlText(master, "rearrange.xml", c.xml));
        CRearrangeHost host;
        // Set before the load, as the handler reads them to choose its loader.
        host.m_base = c.base;
        host.m_parent = c.parent;
        EXPECT_EQ(host.XMLLoad(master), c.loads);
        CKRearrangeRect expected = Seed();
        if (c.change)
            c.change(expected);
        EXPECT_EQ(Describe(host.m_loaded), Describe(expected));
    }
}

TEST(RearrangeLoaderTest, AFailedRangeSaysWhy)
{
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenXmlText(master, "range.xml", "<AutoRearrange><Top range='YCenter'>1</Top></AutoRearrange>"));
    CRearrangeHost host;
    EXPECT_FALSE(host.XMLLoad(master));
    // Find gives -1 when the text is absent. YCenter is part of no element or file name here, so
    // finding it means that the message quotes the attribute's value.
    EXPECT_NE(CXMLLoad::GetLoadFailure().ToString().Find(u"YCenter"), -1)
        << CXMLLoad::GetLoadFailure().ToString().ToUtf8();
}

TEST(RearrangeLoaderTest, OffsetModeNamesMatchExactly)
{
    // These are the mode numbers that the cases above expect. 0 means no such name: the last three
    // entries differ in case, are empty or have a trailing space.
    const std::pair<const char16_t*, int> names[] = {
        {u"Left", 1},    {u"Top", 2},      {u"Right", 3},    {u"Bottom", 4},   {u"XCenter", 5},
        {u"YCenter", 6}, {u"XQuater1", 7}, {u"XQuater3", 8}, {u"YQuater1", 9}, {u"YQuater3", 10},
        {u"HRate", 11},  {u"VRate", 12},   {u"xcenter", 0},  {u"", 0},         {u"Left ", 0},
    };
    for (const auto& [name, mode] : names)
        EXPECT_EQ(CXMLLoadRearrangeRect::GetOffsetMode(name), mode) << CString(name).ToUtf8();
}

}  // namespace
