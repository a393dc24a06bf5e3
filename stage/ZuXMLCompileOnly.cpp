#include "stage/ZuXMLCompileOnly.h"

namespace {

// A loader over one table; a container row loads its node with the table
// of its own children. Every handler answers true: nothing is acted on.
class CCompileOnly : public CXMLLoad {
public:
    explicit CCompileOnly(const NODEFORMAT* table) { AddFormat(table, typeid(CCompileOnly)); }

    static bool Compile(const NODEFORMAT* table, CNodeData& node)
    {
        CCompileOnly loader(table);
        loader.XMLLoad(node);
        return true;
    }
    template <const NODEFORMAT* Table>
    static bool LoadWith(CXMLLoad&, CNodeData& node)
    {
        return Compile(Table, node);
    }
    static bool Nothing(CXMLLoad&, CNodeData&) { return true; }
};

using Row = CXMLLoad::NODEFORMAT;
constexpr int kAttributes = CXMLLoad::kindAttributes;
constexpr int kContainer = CXMLLoad::kindContainer;
constexpr int kValue = CXMLLoad::kindValue;

// The rearrange rule's elements.
const Row kRearrangeTable[] = {
    {u"Left", &CCompileOnly::Nothing, kValue, {u"align", u"range"}},
    {u"Top", &CCompileOnly::Nothing, kValue, {u"align", u"range"}},
    {u"Right", &CCompileOnly::Nothing, kValue, {u"align", u"range"}},
    {u"Bottom", &CCompileOnly::Nothing, kValue, {u"align", u"range"}},
    {u"TopLeft", &CCompileOnly::Nothing, kValue, {u"align"}},
    {u"BottomRight", &CCompileOnly::Nothing, kValue, {u"align"}},
    {u"Virtical", &CCompileOnly::Nothing, kValue, {u"align"}},
    {u"Horizontal", &CCompileOnly::Nothing, kValue, {u"align"}},
    {u"AllSide", &CCompileOnly::Nothing, kValue, {u"align"}},
    {},
};

// A nine-part bitmap's elements.
const Row kPartitionDrawTable[] = {
    {u"DivisionPoints", &CCompileOnly::Nothing, kValue, {}},
    {u"Part",
     &CCompileOnly::Nothing,
     kAttributes,
     {u"name", u"reset", u"blank", u"basepoint", u"color", u"file", u"aligndib", u"alignblank"}},
    {},
};

// An animated bitmap's frames and target rule.
const Row kAnimeDIBTable[] = {
    {u"DIB", &CCompileOnly::Nothing, kValue, {u"painter"}},
    {u"PartitionDraw", &CCompileOnly::LoadWith<kPartitionDrawTable>, kContainer, {u"name"}},
    {u"AutoRearrange", &CCompileOnly::LoadWith<kRearrangeTable>, kContainer, {u"deflatesize"}},
    {},
};

}  // namespace

namespace ZuXMLCompileOnly {

bool LoadAnimeDIB(CNodeData& node)
{
    return CCompileOnly::Compile(kAnimeDIBTable, node);
}

}  // namespace ZuXMLCompileOnly
