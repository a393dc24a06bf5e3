// Why a file does not open, a load fails or a tree cannot be written as a
// compiled copy: the file, line, column and message that the loaders keep.
#include <filesystem>
#include <unistd.h>

#include "XmlTestUtil.h"

namespace {

using namespace xmltest;

// Elements: "Skin", "Group" (containers loaded into this object), "Keep"
// (a container nothing loads), "Absorb" (loads its children, ignores the
// result), "Why" (fails, saying why), "Quiet" (fails without a word), "Ok".
class CReasonLoader : public CXMLLoad {
public:
    CReasonLoader() { AddFormat(s_XMLNodeFormatTable, typeid(CReasonLoader)); }
    // The children are loaded by this same object and table, so groups nest to whatever depth the
    // loader allows.
    bool OnXMLLoad_Group(CNodeData& node) { return XMLLoad(node); }
    // Succeeds without loading its children, which gives a tree that loads but cannot be written
    // as a compiled copy.
    bool OnXMLLoad_Keep(CNodeData&) { return true; }
    // Drops the children's result, so the load around it goes on and the failure inside must not
    // remain on record.
    bool OnXMLLoad_Absorb(CNodeData& node)
    {
        XMLLoad(node);
        return true;
    }
    bool OnXMLLoad_Why(CNodeData&)
    {
        ReportLoadFailure(u"told why");
        return false;
    }
    bool OnXMLLoad_Quiet(CNodeData&) { return false; }
    bool OnXMLLoad_Ok(CNodeData&) { return true; }
    static const NODEFORMAT s_XMLNodeFormatTable[];
};
const CXMLLoad::NODEFORMAT CReasonLoader::s_XMLNodeFormatTable[] = {
    {u"Skin", Handler<&CReasonLoader::OnXMLLoad_Group>, kindContainer, {}},
    {u"Group", Handler<&CReasonLoader::OnXMLLoad_Group>, kindContainer, {u"name"}},
    {u"Keep", Handler<&CReasonLoader::OnXMLLoad_Keep>, kindContainer, {u"name"}},
    {u"Absorb", Handler<&CReasonLoader::OnXMLLoad_Absorb>, kindContainer, {}},
    {u"Why", Handler<&CReasonLoader::OnXMLLoad_Why>, kindAttributes, {}},
    {u"Quiet", Handler<&CReasonLoader::OnXMLLoad_Quiet>, kindAttributes, {}},
    {u"Ok", Handler<&CReasonLoader::OnXMLLoad_Ok>, kindAttributes, {u"name"}},
    {},
};

TEST(LoadErrorTest, TextNamesTheFileLineAndColumnThatAreKnown)
{
    EXPECT_EQ(CXMLLoadError(u"a.xml", u"bad", 3, 7).ToString(), u"a.xml:3:7: bad");
    EXPECT_EQ(CXMLLoadError(u"a.xml", u"bad", 3).ToString(), u"a.xml:3: bad");
    EXPECT_EQ(CXMLLoadError(u"a.xml", u"bad").ToString(), u"a.xml: bad");
    // Without a file the position is dropped as well, even though a line and a column are given.
    EXPECT_EQ(CXMLLoadError(CString(), u"bad", 3, 7).ToString(), u"bad");
    EXPECT_TRUE(CXMLLoadError().IsEmpty());

    std::vector<CString> deep;
    for (int i = 0; i < 20; ++i)
        deep.push_back(FormatCString(u"E%d", i));
    // Of 20 names the first six and the last six stay; the eight from E6 to E13 become one
    // ellipsis.
    EXPECT_EQ(CXMLLoadError::JoinPath(deep), u"E0/E1/E2/E3/E4/E5/.../E14/E15/E16/E17/E18/E19");
}

TEST(LoadErrorTest, AFileThatDoesNotOpenSaysWhy)
{
    const CString folder = TmpPath("open_errors");
    std::filesystem::create_directories(folder.ToUtf8());
    const CString malformed = TmpPath("open_malformed.xml");
    WriteFile(malformed, "<Skin>\n  <Group>\n</Skin>\n");
    const CString dtd = TmpPath("open_bad.dtd");
    WriteFile(dtd, "<!ELEMENT Skin ANY\n");
    const CString withDtd = TmpPath("open_dtd.xml");
    WriteFile(withDtd, "<!DOCTYPE Skin SYSTEM \"" + dtd.ToUtf8() + "\">\n<Skin/>\n");
    const CString unreadable = TmpPath("open_unreadable.xml");
    WriteFile(unreadable, "<Skin/>");
    // Done after the write, since an ordinary user could not open the file for writing afterwards.
    std::filesystem::permissions(unreadable.ToUtf8(), std::filesystem::perms::none);

    struct Case {
        CString path;
        CString file;  // the file at fault
        int line;
        const char16_t* message;
    };
    std::vector<Case> cases = {
        {TmpPath("open_missing.xml"), TmpPath("open_missing.xml"), 0, u"not found"},
        {folder, folder, 0, u"not a regular file"},
        {malformed, malformed, 3, u"Opening and ending tag mismatch: Group line 2 and Skin"},
        {withDtd, dtd, 2, nullptr},
    };
    if (geteuid() != 0)  // root reads every file
        cases.push_back({unreadable, unreadable, 0, u"not readable"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.ToUtf8());
        CXMLNodeDataMaster master;
        EXPECT_FALSE(master.OpenFileXML(c.path));
        const CXMLLoadError& error = master.GetOpenError();
        EXPECT_EQ(error.file, c.file);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column > 0, c.line > 0) << "a parse error has its column";
        if (c.message) {
            EXPECT_EQ(error.message, c.message);
        }
        EXPECT_FALSE(error.message.IsEmpty());
    }

    // One master fails and then opens the same path, so the second open has an old error to clear.
    // Column 8 is just past the seven characters of the closing tag.
    CXMLNodeDataMaster master;
    ASSERT_FALSE(master.OpenFileXML(malformed));
    EXPECT_EQ(master.GetOpenError().ToString().ToUtf8(),
              malformed.ToUtf8() + ":3:8: Opening and ending tag mismatch: Group line 2 and Skin");
    WriteFile(malformed, "<Skin/>");
    EXPECT_TRUE(master.OpenFileXML(malformed));
    EXPECT_TRUE(master.GetOpenError().IsEmpty()) << "an open that succeeds forgets the last error";
}

// Loads the XML text into a reason loader: the load's result, and its
// failure record.
bool LoadText(const std::string& name, const std::string& xml, CXMLLoadError& failure)
{
    // A text that does not open also returns false but leaves `failure` untouched, so the callers'
    // comparison of the message tells it from a failed load.
    CXMLNodeDataMaster master;
    if (!OpenXmlText(master, name, xml))
        return false;
    CReasonLoader loader;
    const bool result = loader.XMLLoad(master);
    // The record is reached through the class and not through the loader, so it is copied right
    // after the load. After a load that succeeds its file must be empty.
    failure = CXMLLoad::GetLoadFailure();
    EXPECT_EQ(failure.file, result ? CString() : TmpPath(name));
    return result;
}

TEST(LoadErrorTest, AFailedLoadNamesThePathToTheElementAndWhy)
{
    struct Case {
        const char* what;
        const char* xml;
        const char16_t* message;  // null: the load succeeds
    };
    // The path runs from the root to the element that failed, with a name attribute in brackets
    // and an entity as a step of its own. After an absorbed failure the load either succeeds with
    // no message or reports just the later failure, without the words of the first.
    const Case cases[] = {
        {"a handler that says why", "<Skin><Group name='g'><Ok/><Why/></Group></Skin>", u"Skin/Group[g]/Why: told why"},
        {"a quiet handler", "<Skin><Group><Quiet/></Group></Skin>", u"Skin/Group/Quiet: the element does not load"},
        {"inside an entity", "<!DOCTYPE Skin [<!ENTITY e '<Group><Why/></Group>'>]><Skin>&e;</Skin>",
         u"Skin/&e;/Group/Why: told why"},
        {"a failure absorbed by its handler", "<Skin><Absorb><Why/></Absorb><Ok/></Skin>", nullptr},
        {"a failure after an absorbed one", "<Skin><Absorb><Why/></Absorb><Group name='h'><Quiet/></Group></Skin>",
         u"Skin/Group[h]/Quiet: the element does not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXMLLoadError failure;
        EXPECT_EQ(LoadText("load_failure.xml", c.xml, failure), c.message == nullptr);
        EXPECT_EQ(failure.message, c.message ? CString(c.message) : CString());
    }
}

TEST(LoadErrorTest, TheNestingLimitIsNamedWithTheEndsOfThePath)
{
    // The parser takes 256 levels; default nodes placed inside each other
    // go deeper.
    const auto nested = [](const std::string& inner) {
        // Each piece is 200 groups deep, below the parser's 256. The skin's own 200 lead to d1,
        // its 200 to d0 and those 200 to Ok, so some 600 levels would be needed and the limit of
        // 512 falls within the groups of d0.
        std::string xml;
        for (int i = 0; i < 200; ++i)
            xml += "<Group>";
        xml += inner;
        for (int i = 0; i < 200; ++i)
            xml += "</Group>";
        return xml;
    };
    // d0 stands before d1 because a reference finds only nodes defined ahead of it.
    const std::string xml = "<Skin><Define_DefaultNode name='d0'>" + nested("<Ok/>") +
                            "</Define_DefaultNode><Define_DefaultNode name='d1'>" +
                            nested("<DefaultNode refer='d0'/>") + "</Define_DefaultNode>" +
                            nested("<DefaultNode refer='d1'/>") + "</Skin>";
    CXMLLoadError failure;
    EXPECT_FALSE(LoadText("load_deep.xml", xml, failure));
    EXPECT_EQ(failure.message, u"Skin/Group/Group/Group/Group/Group/.../Group/Group/Group/Group/Group/Group: "
                               u"elements nested deeper than 512");
}

TEST(LoadErrorTest, AnUnwritableTreeNamesTheFirstElementThatDidNotCompile)
{
    struct Case {
        const char* what;
        const char* xml;
        bool fileOfItsOwn;        // the fault lies in another file than the skin
        const char16_t* message;  // what the message starts with
    };
    // Each of these trees loads, so the fault shows only on writing. The load passes over an
    // element it has no handler for and a reference it cannot follow, while a compiled copy needs
    // the nodes to have been read.
    const Case cases[] = {
        {"an element nothing reads", "<Skin><Group name='g'><Ok/><Nope/></Group></Skin>", false,
         u"Skin/Group[g]/Nope: nothing here reads this element"},
        {"an attributes-only element with content", "<Skin><Ok name='o'>text</Ok></Skin>", false,
         u"Skin/Ok[o]: takes attributes only, no content"},
        {"a kept node nothing read", "<Skin><Group><Keep name='k'><Ok/></Keep></Group></Skin>", false,
         u"Skin/Group/Keep[k]: never loaded"},
        {"a default node defined later", "<Skin><DefaultNode refer='d'/><Define_DefaultNode name='d'/></Skin>", false,
         u"Skin/DefaultNode: refers to \"d\", which no Define_DefaultNode before it defines"},
        {"a relative default node file that is not there", "<Skin><DefaultNode file='nowhere/part.xml'/></Skin>", true,
         u"not found; a relative path is taken from the working folder "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXMLNodeDataMaster master;
        ASSERT_TRUE(OpenXmlText(master, "unwritable.xml", c.xml));
        CReasonLoader loader;
        EXPECT_TRUE(loader.XMLLoad(master));
        const CString copy = TmpPath("unwritable.xml_");
        // The reason is read from the master after the throw, and no partly written copy may be
        // left behind.
        EXPECT_THROW(master.WriteCompiledXML(copy), CArchiveException);
        EXPECT_FALSE(FileExists(copy));
        const CXMLLoadError& error = master.GetWriteError();
        EXPECT_EQ(error.file, c.fileOfItsOwn ? CString(u"nowhere/part.xml") : TmpPath("unwritable.xml"));
        // Compared only up to the length of the expected text, since the message may go on with
        // details such as the working folder. char_traits counts char16_t units, which strlen
        // cannot.
        EXPECT_EQ(error.message.Left(static_cast<int>(std::char_traits<char16_t>::length(c.message))), c.message)
            << error.message.ToUtf8();
        if (c.fileOfItsOwn) {
            // The ending is 16 characters long and names Skin, the element that holds the
            // reference.
            EXPECT_EQ(error.message.Right(16), u" (read for Skin)");
        }
    }

    // The counterpart: a tree whose elements were all loaded is written without an exception and
    // leaves no error.
    CXMLNodeDataMaster master;
    ASSERT_TRUE(OpenXmlText(master, "writable.xml", "<Skin><Ok/></Skin>"));
    CReasonLoader loader;
    ASSERT_TRUE(loader.XMLLoad(master));
    master.WriteCompiledXML(TmpPath("writable.xml_"));
    EXPECT_TRUE(master.GetWriteError().IsEmpty());
}

}  // namespace
