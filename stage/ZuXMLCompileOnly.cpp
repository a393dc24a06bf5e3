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

// One scene's items.
const Row kSceneTable[] = {
    {u"SceneItem",
     &CCompileOnly::Nothing,
     kAttributes,
     {u"mode", u"arrangemode", u"itemname", u"classname", u"visible", u"fade"}},
    {u"Init", &CCompileOnly::Nothing, kAttributes, {u"mode"}},
    {},
};

// The scene changer's scenes.
const Row kSceneChangerTable[] = {
    {u"SceneDef", &CCompileOnly::LoadWith<kSceneTable>, kContainer, {u"name"}},
    {u"Init", &CCompileOnly::Nothing, kAttributes, {u"mode"}},
    {},
};

}  // namespace

namespace ZuXMLCompileOnly {

bool LoadSceneChanger(CNodeData& node)
{
    return CCompileOnly::Compile(kSceneChangerTable, node);
}

}  // namespace ZuXMLCompileOnly
