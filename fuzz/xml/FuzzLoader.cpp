/*
 * Feeds node trees to the XML loader through small handler tables and checks that compiled copies
 * keep a tree intact. LoadSkin() starts a CFuzzLoader at the root, and each "Item" below adds a
 * CFuzzItem that loads its own subtree the same way. CheckRoundTrip() writes a tree, reads it
 * back, compares the two as Dump() texts and then loads the second one.
 */
#include "FuzzLoader.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zufuzz {
namespace {

class CFuzzItem;

class CFuzzLoader : public CXMLLoad {
public:
    // For an item this constructor runs before CFuzzItem's, so the base table is added first and
    // the derived table after it.
    CFuzzLoader() { AddFormat(s_XMLNodeFormatTable, typeid(CFuzzLoader)); }

    bool OnXMLLoad_Item(CNodeData& node);
    bool OnXMLLoad_Group(CNodeData& node) { return XMLLoad(node); }
    bool OnXMLLoad_Value(CNodeData& node)
    {
        int v[4] = {};
        m_nSum += node.GetNumber(v[0], v[1], v[2], v[3]) + node.GetText().GetLength();
        return true;
    }
    // Also serves "Box" and the item's "Value", whose rows do not list all the names asked for
    // here, so lookups of unlisted attributes are reached.
    bool OnXMLLoad_Flag(CNodeData& node)
    {
        int v = 0;
        double d = 0;
        CString s;
        m_nSum += node.GetAttributeNumber(u"on", v) + node.GetAttributeDouble(u"scale", d) +
                  node.GetAttributeString(u"name", s) + node.IsAttributeStringOf(u"name", u"Yes");
        return true;
    }
    // Gives the loader a handler that fails, so that its error path is reached.
    bool OnXMLLoad_Fail(CNodeData&) { return false; }

    static const NODEFORMAT s_XMLNodeFormatTable[];

protected:
    std::vector<std::unique_ptr<CFuzzLoader>> m_aryChild;
    long long m_nSum = 0;
};

// A derived chain: hides "Value" with an attributes-only row and takes
// text directly inside its containers.
class CFuzzItem : public CFuzzLoader {
public:
    CFuzzItem() { AddFormat(s_XMLNodeFormatTable, typeid(CFuzzItem)); }
    bool OnXMLLoad_Text(CNodeData& node)
    {
        m_nSum += node.GetText().GetLength();
        return true;
    }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};

bool CFuzzLoader::OnXMLLoad_Item(CNodeData& node)
{
    // The child is stored before it loads, so it stays owned by this loader even when its load
    // fails.
    m_aryChild.push_back(std::make_unique<CFuzzItem>());
    return m_aryChild.back()->XMLLoad(node);
}

const CXMLLoad::NODEFORMAT CFuzzLoader::s_XMLNodeFormatTable[] = {
    {u"Skin", Handler<&CFuzzLoader::OnXMLLoad_Group>, kindContainer, {}},
    {u"Item", Handler<&CFuzzLoader::OnXMLLoad_Item>, kindContainer, {u"name", u"class"}},
    {u"Group", Handler<&CFuzzLoader::OnXMLLoad_Group>, kindContainer, {}},
    {u"Size", Handler<&CFuzzLoader::OnXMLLoad_Value>, kindValue, {}},
    {u"Text", Handler<&CFuzzLoader::OnXMLLoad_Value>, kindValue, {}},
    {u"Value", Handler<&CFuzzLoader::OnXMLLoad_Value>, kindValue, {}},
    {u"Flag", Handler<&CFuzzLoader::OnXMLLoad_Flag>, kindAttributes, {u"on", u"scale", u"name"}},
    {u"Box", Handler<&CFuzzLoader::OnXMLLoad_Flag>, kindAttributes, {u"w", u"s", u"f", u"d", u"n"}},
    {u"Fail", Handler<&CFuzzLoader::OnXMLLoad_Fail>, kindAttributes, {}},
    {},
};

const CXMLLoad::NODEFORMAT CFuzzItem::s_XMLNodeFormatTable[] = {
    {u"#text", Handler<&CFuzzItem::OnXMLLoad_Text>, kindValue, {}},
    {u"Value", Handler<&CFuzzItem::OnXMLLoad_Flag>, kindAttributes, {u"on"}},
    {u"Odd", Handler<&CFuzzItem::OnXMLLoad_Text>, 7, {}},
    {},
};

// Writes a node depth first, its children in parentheses, so trees that differ in nesting give
// different texts. A "Size" node with attribute a=1, text 3 and no children becomes Size a=1'3'().
void DumpNode(const CNodeData& node, std::string& out)
{
    out += node.GetNodeName().ToUtf8();
    for (const auto& [key, value] : node.GetAryAttribute())
        out += " " + key.ToUtf8() + "=" + value.ToUtf8();
    out += "'" + node.GetText().ToUtf8() + "'(";
    for (const CNodeData* child : node.GetAryChildNodeData())
        DumpNode(*child, out);
    out += ")";
}

}  // namespace

bool LoadSkin(CXMLNodeDataMaster& master)
{
    CFuzzLoader loader;
    return loader.XMLLoad(master);
}

std::string Dump(CXMLNodeDataMaster& master)
{
    std::string out;
    // Include trees come first, each after its name and a colon. Comparing two dumps relies on
    // both masters visiting these trees in the same order.
    master.GetMapIncludeNode().ForEach([&out](const CString& name, const CNodeData* tree) {
        out += name.ToUtf8() + ":";
        DumpNode(*tree, out);
    });
    DumpNode(master, out);
    return out;
}

void CheckRoundTrip(CXMLNodeDataMaster& master)
{
    const CString copy = ScratchPath("round.xml_");
    try {
        master.WriteCompiledXML(copy);
    } catch (const CException&) {
        return;  // not wholly compiled: nothing was written
    }
    CXMLNodeDataMaster again;
    // A copy that does not open counts as a failure too, and is not dumped. The abort makes the
    // fuzzer report the input as a crash.
    if (!again.OpenFileCompiledXML(copy) || Dump(again) != Dump(master)) {
        std::fprintf(stderr, "a written copy did not read back as the same tree\n");
        std::abort();
    }
    // The result is ignored, because a tree that reads back correctly may still hold an element
    // whose handler fails.
    LoadSkin(again);
}

}  // namespace zufuzz
