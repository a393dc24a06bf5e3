/*
 * Feeds XML and hand-made compiled copies through the loader and checks which handlers ran, in
 * what order and with what data. A master opens the input, LoadLog hands it to a fresh logging
 * loader, and the whole log is compared, so a missing, extra or misplaced call fails the test.
 * Nodes are compiled in the course of a load, so the checks with Dump and the writing of a copy
 * come after one. Tests that need other handlers derive from CLogLoader and read m_log themselves.
 */
#include <thread>

#include "XmlTestUtil.h"
#include "tests/support/Log.h"

namespace {

using namespace xmltest;
using zutest::Log;

// Expected for skin.xml by three tests: from the XML, from its compiled copy and on a second
// thread. The pair Size'3,4' and Flag[on=1] stands in both items because each refers to the entity
// "common".
const Log kSkinLog = {
    "Skin{",
    "Item[name=first,class=Plain]{",  // "ignored" is not declared
    "Size'1,2'",
    "Size'3,4'",
    "Flag[on=1]",
    "Size'10,20'",
    "Text'Hello'",
    "}",
    "Item[name=second]{",
    "Size'3,4'",
    "Flag[on=1]",
    "Flag[on=0]",
    "Value'from part'",
    "Size'10,20'",
    "Text'Hello'",
    "}",
    "}",
};

TEST(XMLLoadTest, SkinExpandsEntitiesDefaultNodesSubsetsAndFiles)
{
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenSkin(master, "skin.xml"));
    bool result = false;
    EXPECT_EQ(LoadLog(master, &result), kSkinLog);
    EXPECT_TRUE(result);

    // One tree per entity, compiled once though it is referenced twice.
    auto& includes = master.GetMapIncludeNode();
    ASSERT_EQ(includes.GetCount(), 1);
    CNodeData* common = nullptr;
    ASSERT_TRUE(includes.Lookup(u"common", common));
    EXPECT_EQ(Dump(*common), "common(Size'3,4' Flag[on=1])");
    // An entity reference stays in the compiled tree as an &INCLUDE node and is followed on every
    // load. The other expansions are already in place as plain nodes, such as Size'10,20' and
    // Text'Hello'.
    EXPECT_EQ(Dump(master),
              "(Skin(Item[name=first,class=Plain](Size'1,2' &INCLUDE[refer=common] Size'10,20' Text'Hello') "
              "Item[name=second](&INCLUDE[refer=common] Flag[on=0] Value'from part' Size'10,20' Text'Hello')))");

    // A second load of the compiled tree dispatches the same.
    EXPECT_EQ(LoadLog(master), kSkinLog);
}

TEST(XMLLoadTest, CompiledCopyLoadsLikeTheXml)
{
    const CString copy = TmpPath("skin.xml_");
    {
        // This master is gone before the copy is opened, so the second one can draw on nothing but
        // the file.
        CXMLNodeDataMaster master;
        ASSERT_TRUE(OpenSkin(master, "skin.xml"));
        // Needed for its effect, not its log: WriteCompiledXML throws when it meets a node that is
        // still on the DOM.
        LoadLog(master);
        master.WriteCompiledXML(copy);
    }
    CXMLNodeDataMaster master;
    ASSERT_TRUE(master.OpenFileCompiledXML(copy));
    EXPECT_EQ(master.GetOpendXmlPath(), copy);
    EXPECT_EQ(LoadLog(master), kSkinLog);
}

// A derived table hides its base's row of the same name; within one table
// the first row of a name wins.
class CDerivedLoader : public CLogLoader {
public:
    CDerivedLoader() { AddFormat(s_XMLNodeFormatTable, typeid(CDerivedLoader)); }
    bool OnXMLLoad_Size(CNodeData& node)
    {
        m_log.push_back("derived " + Dump(node));
        return true;
    }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};

// The base row for "Size" declares no attributes, so unit=px in the log shows that the derived row
// governs what is kept as well as which handler runs. Were the second "Twice" row to win, the text
// would be lost and the load would fail. The empty row ends the table.
const CXMLLoad::NODEFORMAT CDerivedLoader::s_XMLNodeFormatTable[] = {
    {u"Size", Handler<&CDerivedLoader::OnXMLLoad_Size>, kindAttributes, {u"unit"}},
    {u"Twice", Handler<&CDerivedLoader::OnXMLLoad_Leaf>, kindValue, {}},
    {u"Twice", Handler<&CDerivedLoader::OnXMLLoad_Fail>, kindAttributes, {}},
    {},
};

TEST(XMLLoadTest, DerivedRowsHideBaseRowsAndTheFirstRowWins)
{
    CXMLNodeDataMaster master;
    // "Flag" has a row only in the base table, which must still be searched after the derived one.
    ASSERT_TRUE(OpenXmlText(master, "rows.xml", "<Skin><Size unit='px'/><Twice>kept</Twice><Flag on='2'/></Skin>"));
    CDerivedLoader loader;
    EXPECT_TRUE(loader.XMLLoad(master));
    EXPECT_EQ(loader.m_log, (Log{"Skin{", "derived Size[unit=px]", "Twice'kept'", "Flag[on=2]", "}"}));
}

TEST(XMLLoadTest, FailedCompilesStillReachTheirHandlers)
{
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenSkin(master, "kinds.xml"));
    bool result = false;
    EXPECT_EQ(LoadLog(master, &result), (Log{
                                            "Skin{",
                                            "Flag[on=1]",  // held a comment: not compiled, still handled
                                            "Text",        // two texts split by a comment: no text
                                            "Size'5,5'",   // only the reference after the definition
                                            "}",
                                        }));
    // A node that did not compile does not fail the load by itself; the result turns false when a
    // handler returns false.
    EXPECT_TRUE(result);
    // The failures leave DOM-backed nodes (an unknown element, a processing
    // instruction, a forward reference fail their parent's compile).
    EXPECT_EQ(Dump(*master.GetAryChildNodeData()[0]), "Skin*(Flag[on=1]* Text* Size'5,5' style* Unknown*)");
}

TEST(XMLLoadTest, FailingHandlerStopsTheWholeLoadAndEndsOnce)
{
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenXmlText(master, "fail.xml",
                            "<Skin><Item name='a'><Group><Fail/><Size>1,1</Size></Group><Size>2,2</Size></Item>"
                            "<Size>3,3</Size></Skin>"));
    bool result = true;
    // "Fail" returns false, so Group, Item and Skin each write their "}" and pass the false
    // upwards. None of the three Size elements, which follow at each level, is reached.
    EXPECT_EQ(LoadLog(master, &result), (Log{"Skin{", "Item[name=a]{", "Group{", "Fail", "}", "}", "}"}));
    EXPECT_FALSE(result);
}

TEST(XMLLoadTest, DefaultNodesThatBringThemselvesBackStop)
{
    // A definition that refers to itself expands once.
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenXmlText(master, "refer_loop.xml",
                            "<Skin><Define_DefaultNode name='loop'><Size>1,1</Size><DefaultNode refer='loop'/>"
                            "</Define_DefaultNode><DefaultNode refer='loop'/></Skin>"));
    EXPECT_EQ(LoadLog(master), (Log{"Skin{", "Size'1,1'", "}"}));

    // A file that includes itself comes in once more, then stops.
    ASSERT_TRUE(OpenSkin(master, "self_include.xml"));
    EXPECT_EQ(LoadLog(master), (Log{"Size'1,1'", "Size'1,1'"}));

    // A chain of distinct files stops at 64 nested files.
    for (int i = 0; i < 70; ++i) {
        // File i holds the size i and names file i+1. With 70 files the chain is longer than the
        // limit, so the load stops at the limit and not at the missing chain70.xml.
        WriteFile(TmpPath("chain" + std::to_string(i) + ".xml"),
                  "<Subset><Size>" + std::to_string(i) + "</Size><DefaultNode file='" +
                      TmpPath("chain" + std::to_string(i + 1) + ".xml").ToUtf8() + "'/></Subset>");
    }
    ASSERT_TRUE(master.OpenFileXML(TmpPath("chain0.xml")));
    const Log log = LoadLog(master);
    // chain0 is the opened file and not a nested one: with chain1 to chain64 that makes 65 lines,
    // the last from chain64. The ASSERT also keeps back() off an empty log.
    ASSERT_EQ(log.size(), 65u);
    EXPECT_EQ(log.back(), "Size'64'");
}

TEST(XMLLoadTest, IncludeNodesAreFollowedOnlyByTheirExactName)
{
    // Written by hand: the XML cannot spell these names.
    const CString path = TmpPath("include.xml_");
    CopyBytes bytes;
    // One entity, "e", whose tree holds a single Size; then the nameless root with four children.
    // The counts must match the records that follow, since the reader goes by them.
    bytes.Int(1).Str(u"e").Node(u"e", u"", 1).Node(u"Size", u"9,9", 0);
    bytes.Node(u"", u"", 4);
    // Spelled out because Include writes the name in capitals. This lower-case record and the
    // reference to the undefined "missing" add no line, so the two lines expected come from the
    // two references to "e".
    bytes.Str(u"&include").Word(1).Str(u"refer").Str(u"e").Str(u"").Int(0);
    bytes.Include(u"missing");
    bytes.Include(u"e");
    bytes.Include(u"e");
    WriteFile(path, bytes.Trailer().Get());
    CXMLNodeDataMaster master;
    ASSERT_TRUE(master.OpenFileCompiledXML(path));
    EXPECT_EQ(LoadLog(master), (Log{"Size'9,9'", "Size'9,9'"}));
}

TEST(XMLLoadTest, EntityTreesThatIncludeThemselvesFailTheLoad)
{
    const CString path = TmpPath("include_loop.xml_");
    CopyBytes bytes;
    bytes.Int(2);
    // The root enters a, which logs its Size and enters b, which leads back to a. The load fails
    // there instead of entering a again, hence a single Size line and a false result.
    bytes.Str(u"a").Node(u"a", u"", 2).Node(u"Size", u"1,1", 0).Include(u"b");
    bytes.Str(u"b").Node(u"b", u"", 1).Include(u"a");
    bytes.Node(u"", u"", 1).Include(u"a");
    WriteFile(path, bytes.Trailer().Get());
    CXMLNodeDataMaster master;
    ASSERT_TRUE(master.OpenFileCompiledXML(path));
    bool result = true;
    EXPECT_EQ(LoadLog(master, &result), (Log{"Size'1,1'"}));
    EXPECT_FALSE(result);
}

// Offered every DOM-backed child: takes "Hook" elements itself.
class CHookLoader : public CLogLoader {
public:
    // Setting *handled keeps the element from the format table, so "Hook" leaves only its
    // "offered" line. Returning false, as for "Stop", fails the load.
    bool OnXMLLoad_Node(IXMLDOMNode* node, bool* handled) override
    {
        const CString name = CDomIO::GetNodeName(node);
        m_log.push_back("offered " + name.ToUtf8());
        *handled = name == u"Hook";
        return name != u"Stop";
    }
};

TEST(XMLLoadTest, DomNodesAreOfferedToTheHookFirst)
{
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenXmlText(master, "hook.xml",
                            "<Skin><Hook/><Size>1,1</Size><Other/><Item><Stop/><Size>2,2</Size></Item></Skin>"));
    CHookLoader loader;
    EXPECT_FALSE(loader.XMLLoad(master));
    // Size'1,1' has no "offered" line, as it is compiled and no longer on the DOM. "Other" is
    // offered but has no row, so nothing follows it. "Stop" ends the load before Size'2,2', and
    // both open containers still close.
    EXPECT_EQ(loader.m_log, (Log{"offered Skin", "Skin{", "offered Hook", "Size'1,1'", "offered Other", "offered Item",
                                 "Item{", "offered Stop", "}", "}"}));
}

TEST(XMLLoadTest, DomNodeLoadsThroughATemporaryMaster)
{
    CDomIO dom;
    CDomIO::CParseError error;
    ASSERT_EQ(dom.Open(DataPath("kinds.xml"), error), S_OK);
    CLogLoader loader;
    // Starts from a DOM document instead of a master and must give the same five lines as
    // kinds.xml gives through OpenSkin.
    EXPECT_TRUE(loader.XMLLoad(dom.GetDocumentNode()));
    EXPECT_EQ(loader.m_log, (Log{"Skin{", "Flag[on=1]", "Text", "Size'5,5'", "}"}));
}

TEST(XMLLoadTest, EachThreadHasItsOwnTables)
{
    Log log;
    // The master lives and dies inside the thread. If the skin does not open, the log stays empty
    // and the comparison after join() fails; joining first also makes reading the log free of
    // races.
    std::thread thread([&log] {
        CXMLNodeDataMaster master;
        if (OpenSkin(master, "skin.xml"))
            log = LoadLog(master);
    });
    thread.join();
    EXPECT_EQ(log, kSkinLog);
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenSkin(master, "skin.xml"));
    EXPECT_EQ(LoadLog(master), kSkinLog);
}

}  // namespace
