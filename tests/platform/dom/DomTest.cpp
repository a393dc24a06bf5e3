/*
 * Checks the DOM by loading XML files, from the test data or written to a temporary folder, and
 * comparing what the COM-style interfaces report with expected values. Most tests go through Load,
 * reach a node with Root or Child, and flatten the tree with Shape into one string, so a single
 * comparison covers names, nesting and order. The loading tests also cover parse errors, odd
 * paths, entity loops and expansion, URLs and special files. The last tests change trees by
 * cloning, appending and creating nodes.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dom/XMLDOM.h"
#include "tests/support/TestTmp.h"

namespace {

namespace fs = std::filesystem;

std::string DataPath(const std::string& name)
{
    return std::string(ZU_TEST_DATA) + "/" + name;
}

// The prefix marks these files as this suite's in the temporary folder.
std::string TmpPath(const std::string& name)
{
    return (fs::path(zutest::TmpDir()) / ("dom_" + name)).string();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Gives back the document even when the load failed, so that a test can go on to read its parse
// error.
CDomPtr<IXMLDOMDocument> Load(const std::string& path, bool* loaded = nullptr)
{
    CDomPtr<IXMLDOMDocument> doc = CDomPtr<IXMLDOMDocument>::Attach(CreateXMLDOMDocument());
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_TRUE(doc);
    const HRESULT hr = doc->load(VARIANT(CString::FromUtf8(path)), &ok);
    // A load that fails still returns a success code, S_FALSE, so a caller that only tests for
    // failing codes would miss it. The flag and the result must agree in both cases.
    EXPECT_EQ(hr, ok ? S_OK : S_FALSE);
    if (loaded)
        *loaded = ok != VARIANT_FALSE;
    return doc;
}

// Copies the child list into a vector of counted pointers, so tests can index the children and
// hold them independently of the list object.
std::vector<CDomPtr<IXMLDOMNode>> Children(IXMLDOMNode* node)
{
    CDomPtr<IXMLDOMNodeList> list;
    EXPECT_EQ(node->get_childNodes(&list), S_OK);
    long length = 0;
    list->get_length(&length);
    std::vector<CDomPtr<IXMLDOMNode>> out;
    for (long i = 0; i < length; ++i) {
        CDomPtr<IXMLDOMNode> child;
        EXPECT_EQ(list->get_item(i, &child), S_OK);
        out.push_back(child);
    }
    return out;
}

std::string Name(IXMLDOMNode* node)
{
    BSTR name;
    node->get_nodeName(&name);
    return name.ToUtf8();
}

std::string Text(IXMLDOMNode* node)
{
    BSTR text;
    EXPECT_EQ(node->get_text(&text), S_OK);
    return text.ToUtf8();
}

DOMNodeType Type(IXMLDOMNode* node)
{
    // Starts from NODE_INVALID so that a call that writes nothing does not pass for a real type.
    DOMNodeType type = NODE_INVALID;
    node->get_nodeType(&type);
    return type;
}

// "name" or "name(child child ...)".
std::string Shape(IXMLDOMNode* node)
{
    std::string shape = Name(node);
    const auto children = Children(node);
    if (children.empty())
        return shape;
    shape += '(';
    for (std::size_t i = 0; i < children.size(); ++i)
        shape += (i ? " " : "") + Shape(children[i].Get());
    return shape + ')';
}

// Shape, walking firstChild and nextSibling instead of the child lists.
std::string SiblingShape(IXMLDOMNode* node)
{
    std::string shape = Name(node);
    VARIANT_BOOL has = VARIANT_FALSE;
    node->hasChildNodes(&has);
    CDomPtr<IXMLDOMNode> child;
    // The result must tell the same as hasChildNodes: S_OK with a child, S_FALSE without one.
    EXPECT_EQ(node->get_firstChild(&child), has ? S_OK : S_FALSE);
    if (!child)
        return shape;
    shape += '(';
    for (bool first = true; child; first = false) {
        shape += (first ? "" : " ") + SiblingShape(child.Get());
        CDomPtr<IXMLDOMNode> next;
        child->get_nextSibling(&next);
        // On the last sibling next stays null, which ends the loop.
        child = next;
    }
    return shape + ')';
}

// The first element of that name, else the first node of that name.
CDomPtr<IXMLDOMNode> Child(IXMLDOMNode* node, const std::string& name)
{
    CDomPtr<IXMLDOMNode> found;
    for (auto& child : Children(node)) {
        if (Name(child.Get()) != name)
            continue;
        // An element wins at once, while other nodes are only remembered. In entities.xml the
        // doctype and the document element are both called Root and the doctype comes first, so
        // taking the first match would return the wrong node.
        if (Type(child.Get()) == NODE_ELEMENT)
            return child;
        if (!found)
            found = child;
    }
    // A missing name marks the test as failed but does not stop it, and the caller gets a null
    // pointer.
    if (!found)
        ADD_FAILURE() << "no child " << name;
    return found;
}

// The helpers above take the node interface, which is asked for through QueryInterface as any COM
// client would.
CDomPtr<IXMLDOMNode> AsNode(IXMLDOMDocument* doc)
{
    CDomPtr<IXMLDOMNode> node;
    EXPECT_EQ(doc->QueryInterface(&node), S_OK);
    return node;
}

// Works only for documents whose top element is called Root; tests with another name call Child
// themselves.
CDomPtr<IXMLDOMNode> Root(IXMLDOMDocument* doc)
{
    return Child(AsNode(doc).Get(), "Root");
}

TEST(DomTest, TreeKeepsEntityReferencesAndDropsBlankText)
{
    bool ok = false;
    auto doc = Load(DataPath("entities.xml"), &ok);
    ASSERT_TRUE(ok);
    // The doctype and comments are nodes; the XML declaration is not.
    EXPECT_EQ(Shape(AsNode(doc.Get()).Get()),
              "#document(Root #comment Root(Plain(#text) Refs(inner(Leaf #text)) Pair(word(#text) word(#text)) "
              "External(ext(Outside(#text word(#text)))) #cdata-section target #comment ns:Tag))");
    // The list and the sibling links are two ways through the same tree, and entity references
    // must look the same on both.
    EXPECT_EQ(SiblingShape(AsNode(doc.Get()).Get()), Shape(AsNode(doc.Get()).Get()));

    auto root = Root(doc.Get());
    const auto children = Children(root.Get());
    const std::vector<DOMNodeType> types = {NODE_ELEMENT, NODE_ELEMENT,       NODE_ELEMENT,
                                            NODE_ELEMENT, NODE_CDATA_SECTION, NODE_PROCESSING_INSTRUCTION,
                                            NODE_COMMENT, NODE_ELEMENT};
    // Stops the test on a mismatch, as the loop below indexes children by the size of types.
    ASSERT_EQ(children.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(Type(children[i].Get()), types[i]) << i;
    // The first child of Refs is the reference "inner"; the content it stands for hangs below it
    // as its children.
    EXPECT_EQ(Type(Children(Child(root.Get(), "Refs").Get())[0].Get()), NODE_ENTITY_REFERENCE);
    EXPECT_EQ(Type(AsNode(doc.Get()).Get()), NODE_DOCUMENT);
    EXPECT_EQ(Type(Children(AsNode(doc.Get()).Get())[0].Get()), NODE_DOCUMENT_TYPE);
}

TEST(DomTest, TextIsConcatenatedExpandedAndTrimmed)
{
    auto doc = Load(DataPath("entities.xml"));
    auto root = Root(doc.Get());
    const std::pair<const char*, const char*> cases[] = {
        {"Plain", "spaced text"},      {"Refs", "leaf text"},
        {"Pair", "Hello Hello"},  // the blank between two references is text
        {"External", "outside Hello"}, {"#cdata-section", "<raw>"},
    };
    // Text is gathered through entity references: External holds a text and the reference "word",
    // which together give "outside Hello". Markup characters inside the CDATA section come back as
    // they are.
    for (const auto& [name, text] : cases)
        EXPECT_EQ(Text(Child(root.Get(), name).Get()), text) << name;
}

TEST(DomTest, AttributesAreFoundByQualifiedNameWithEntitiesExpanded)
{
    auto doc = Load(DataPath("entities.xml"));
    auto root = Root(doc.Get());
    CDomPtr<IXMLDOMElement> plain;
    ASSERT_EQ(Child(root.Get(), "Plain")->QueryInterface(&plain), S_OK);
    VARIANT value;
    EXPECT_EQ(plain->getAttribute(CString(u"b"), &value), S_OK);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(value.bstrVal, CString(u"Hello, & more"));
    EXPECT_EQ(plain->getAttribute(CString(u"missing"), &value), S_FALSE);
    // The variant still held a string from the call before, so this also shows that a miss
    // overwrites the old value.
    EXPECT_EQ(value.vt, VT_NULL);
    EXPECT_EQ(plain->getAttribute(CString(u"B"), &value), S_FALSE);  // names are case-sensitive

    CDomPtr<IXMLDOMElement> tag;
    ASSERT_EQ(Child(root.Get(), "ns:Tag")->QueryInterface(&tag), S_OK);
    EXPECT_EQ(tag->getAttribute(CString(u"ns:attr"), &value), S_OK);
    EXPECT_EQ(value.bstrVal, CString(u"q"));
    // The prefix is part of the name looked up, so the local part alone finds nothing.
    EXPECT_EQ(tag->getAttribute(CString(u"attr"), &value), S_FALSE);

    // Only elements have the element interface.
    CDomPtr<IXMLDOMElement> none;
    EXPECT_EQ(Child(root.Get(), "#cdata-section")->QueryInterface(&none), E_NOINTERFACE);
    EXPECT_FALSE(none);
}

TEST(DomTest, NodesKeepTheirDocumentAlive)
{
    CDomPtr<IXMLDOMNode> pair;
    {
        auto doc = Load(DataPath("entities.xml"));
        // Only this node outlives the block; the document pointer and the temporary root pointer
        // are released. The checks below then read entity content through it.
        pair = Child(Root(doc.Get()).Get(), "Pair");
    }
    EXPECT_EQ(Text(pair.Get()), "Hello Hello");
    EXPECT_EQ(Shape(pair.Get()), "Pair(word(#text) word(#text))");
}

TEST(DomTest, ExternalEntitiesThatLoopAreCutWhereTheLoopCloses)
{
    bool ok = false;
    auto doc = Load(DataPath("loop.xml"), &ok);
    ASSERT_TRUE(ok);
    auto root = Root(doc.Get());
    // The entity a holds the element A, whose content refers to b. Expanding b would lead back
    // into the loop, so b stays as a reference without children and adds nothing to the text.
    EXPECT_EQ(Shape(root.Get()), "Root(a(A(#text b)))");
    EXPECT_EQ(Text(root.Get()), "a-text");
}

TEST(DomTest, FailedLoadFillsTheParseError)
{
    struct Case {
        std::string path;
        // Zero means the failure came before any line was parsed; the column and file position are
        // then not checked.
        LONG line;
        std::string reason;  // a part of it
        std::string srcText;
    };
    const Case cases[] = {
        {DataPath("malformed.xml"), 3, "Opening and ending tag mismatch", "  <Open>text</Close>"},
        {DataPath("missing.xml"), 0, "cannot open", ""},
        {zutest::TmpDir(), 0, "not a regular file", ""},
        {"http://127.0.0.1:9/skin.xml", 0, "refused to load a URL", ""},
    };
    for (const Case& c : cases) {
        bool ok = true;
        auto doc = Load(c.path, &ok);
        EXPECT_FALSE(ok) << c.path;
        CDomPtr<IXMLDOMParseError> error;
        ASSERT_EQ(doc->get_parseError(&error), S_OK);
        // The start values differ from what the checks expect, so a getter that leaves its output
        // untouched fails the test.
        LONG code = 0, line = -1, column = -1, pos = -1;
        BSTR reason, src, url;
        error->get_errorCode(&code);
        error->get_line(&line);
        error->get_linepos(&column);
        error->get_filepos(&pos);
        error->get_reason(&reason);
        error->get_srcText(&src);
        error->get_url(&url);
        EXPECT_NE(code, 0) << c.path;
        EXPECT_EQ(line, c.line) << c.path;
        EXPECT_NE(reason.ToUtf8().find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(src.ToUtf8(), c.srcText) << c.path;
        // The error repeats the path just as it was given to load, also for the URL.
        EXPECT_EQ(url.ToUtf8(), c.path);
        if (c.line) {
            EXPECT_GT(column, 0);
            EXPECT_GT(pos, 0);
        }
        // A failed load leaves an empty document.
        EXPECT_EQ(Shape(AsNode(doc.Get()).Get()), "#document");
    }
}

TEST(DomTest, BackslashesInThePathAreSeparators)
{
    std::string path = DataPath("entities.xml");
    // Turns every separator round, the leading one too, so the load succeeds only if the whole
    // path is converted back.
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    bool ok = false;
    Load(path, &ok);
    EXPECT_TRUE(ok);
}

TEST(DomTest, ExternalEntitiesResolveBesideDocumentsInFoldersOfAnyName)
{
    // The folder's name is no URI: spaces, "%", "#", "?" and other letters
    // stand for themselves.
    for (const std::string folder : {"a b", "p%41", "h#x", "q?y", "caf\xc3\xa9"}) {
        // Read as a URI, "p%41" would become "pA", and "h#x" and "q?y" would be cut at the mark.
        // Each name gets a folder of its own, so a wrong reading finds no part.xml.
        const fs::path dir = fs::path(zutest::TmpDir()) / ("dom_folder " + folder);
        fs::create_directories(dir);
        WriteFile((dir / "part.xml").string(), "<A>in</A>");
        // The entity's system name is relative, so it is found only if the document's own folder
        // is worked out correctly.
        WriteFile((dir / "main.xml").string(), "<!DOCTYPE Root [<!ENTITY p SYSTEM 'part.xml'>]><Root>&p;</Root>");
        bool ok = false;
        auto doc = Load((dir / "main.xml").string(), &ok);
        ASSERT_TRUE(ok) << folder;
        EXPECT_EQ(Shape(Root(doc.Get()).Get()), "Root(p(A(#text)))") << folder;

        // A parse error names the file by its path.
        WriteFile((dir / "bad.xml").string(), "<Root>");
        doc = Load((dir / "bad.xml").string(), &ok);
        EXPECT_FALSE(ok) << folder;
        CDomPtr<IXMLDOMParseError> error;
        ASSERT_EQ(doc->get_parseError(&error), S_OK);
        BSTR url;
        error->get_url(&url);
        EXPECT_EQ(url.ToUtf8(), (dir / "bad.xml").string()) << folder;
    }
}

TEST(DomTest, ExternalEntitiesNamedByPlainFileNamesResolveBesideTheDocument)
{
    // A system name is read as a URI first ("%41" stands for "A"), then as
    // a file name beside the document, which needs no escaping.
    struct Case {
        std::string declared;
        std::string file;
    };
    const Case cases[] = {
        {"my part.xml", "my part.xml"},
        {"caf\xc3\xa9.xml", "caf\xc3\xa9.xml"},
        {"sub dir/x y.xml", "sub dir/x y.xml"},
        {"p%41.xml", "p%41.xml"},
        {"q%41.xml", "qA.xml"},
    };
    for (const Case& c : cases) {
        // The first two bytes of the file name tell the cases apart ("my", "ca", "su", "p%",
        // "qA"). Separate folders matter for the last two: "p%41.xml" reads as "pA.xml", which is
        // not there, so the literal name is used, while "q%41.xml" finds "qA.xml" at the first
        // reading.
        const fs::path dir = fs::path(zutest::TmpDir()) / ("dom_names " + c.file.substr(0, 2));
        // Uses the file's parent path because one case puts the file in a further folder, "sub
        // dir".
        fs::create_directories((dir / c.file).parent_path());
        WriteFile((dir / c.file).string(), "<A>in</A>");
        WriteFile((dir / "main.xml").string(),
                  "<!DOCTYPE Root [<!ENTITY p SYSTEM '" + c.declared + "'>]><Root>&p;</Root>");
        bool ok = false;
        auto doc = Load((dir / "main.xml").string(), &ok);
        ASSERT_TRUE(ok) << c.declared;
        EXPECT_EQ(Shape(Root(doc.Get()).Get()), "Root(p(A(#text)))") << c.declared;
    }
}

// Each entity from l1 to l9 holds ten references to the one before, so l9 stands for 10^9 copies
// of "lol", about three billion characters from a tiny file. The load has to fail instead of
// expanding them.
TEST(DomTest, ExpansionBombIsRefused)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE R [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        xml += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            xml += "&l" + std::to_string(i - 1) + ";";
        xml += "\">\n";
    }
    xml += "]>\n<R>&l9;</R>\n";
    WriteFile(TmpPath("bomb.xml"), xml);
    bool ok = true;
    Load(TmpPath("bomb.xml"), &ok);
    EXPECT_FALSE(ok);
}

// A listener that records whether anyone connected.
class Listener {
public:
    Listener()
    {
        // Non-blocking, so that accept in Connected returns at once when nobody has connected.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        // The port stays zero, which lets the system pick a free one; getsockname then reads it
        // back. If that fails the port remains 0, which the test checks for.
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_fd, 4);
        socklen_t len = sizeof(addr);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    int Port() const { return m_port; }
    // The kernel completes connections up to the backlog without an accept, so a connection made
    // at an earlier point still shows here.
    bool Connected() const { return ::accept(m_fd, nullptr, nullptr) >= 0; }

private:
    int m_fd;
    int m_port = 0;
};

TEST(DomTest, NothingIsFetchedByUrl)
{
    Listener listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(listener.Port());
    // Tries three outside references in one document: a DTD and an entity by http, and an entity
    // by a file URL that names a test data file. The entities are declared in the internal subset,
    // so they are known although the DTD is not read.
    WriteFile(TmpPath("net.xml"), "<?xml version=\"1.0\"?>\n<!DOCTYPE R SYSTEM \"" + base +
                                      "/r.dtd\" [\n"
                                      "<!ENTITY web SYSTEM \"" +
                                      base +
                                      "/e.xml\">\n"
                                      "<!ENTITY local SYSTEM \"file://" +
                                      DataPath("ext.xml") +
                                      "\">\n]>\n"
                                      "<R><W>&web;</W><L>&local;</L></R>\n");
    bool ok = false;
    auto doc = Load(TmpPath("net.xml"), &ok);
    ASSERT_TRUE(ok);  // a DTD that cannot be read is no error
    auto r = Child(AsNode(doc.Get()).Get(), "R");
    EXPECT_EQ(Shape(r.Get()), "R(W(web) L(local))");  // both stay empty
    CDomPtr<IXMLDOMParseError> error;
    ASSERT_EQ(doc->get_parseError(&error), S_OK);
    LONG code = -1;
    error->get_errorCode(&code);
    EXPECT_EQ(code, 0);
    bool urlOk = true;
    Load(base + "/doc.xml", &urlOk);
    EXPECT_FALSE(urlOk);
    // Asked last, so that it covers the load of net.xml with its references as well as the direct
    // load of a URL.
    EXPECT_FALSE(listener.Connected());
}

TEST(DomTest, SpecialFilesAreNotOpened)
{
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // loader that opened it would hang the test. The unlink below clears a leftover of an earlier
    // run, as mkfifo fails on an existing path.
    const std::string fifo = TmpPath("fifo");
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WriteFile(TmpPath("fifo.xml"), "<!DOCTYPE R [<!ENTITY f SYSTEM \"" + fifo + "\">]><R>&f;</R>");
    bool ok = false;
    auto doc = Load(TmpPath("fifo.xml"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Shape(Child(AsNode(doc.Get()).Get(), "R").Get()), "R(f)");  // never blocks, stays empty
    bool fifoOk = true;
    // The same FIFO as the document itself: here the load fails, whereas as an entity it only
    // stayed empty.
    Load(fifo, &fifoOk);
    EXPECT_FALSE(fifoOk);
    ::unlink(fifo.c_str());
}

TEST(DomTest, CloneAndAppendBuildTrees)
{
    auto doc = Load(DataPath("entities.xml"));
    auto root = Root(doc.Get());
    auto plain = Child(root.Get(), "Plain");

    CDomPtr<IXMLDOMNode> shallow;
    ASSERT_EQ(plain->cloneNode(VARIANT_FALSE, &shallow), S_OK);
    EXPECT_EQ(Shape(shallow.Get()), "Plain");  // no children, attributes kept
    CDomPtr<IXMLDOMElement> element;
    ASSERT_EQ(shallow->QueryInterface(&element), S_OK);
    VARIANT value;
    EXPECT_EQ(element->getAttribute(CString(u"a"), &value), S_OK);

    CDomPtr<IXMLDOMNode> deep;
    ASSERT_EQ(Child(root.Get(), "Refs")->cloneNode(VARIANT_TRUE, &deep), S_OK);
    // The deep copy keeps the entity reference as a node with its content below it, and does not
    // put the content in its place.
    EXPECT_EQ(Shape(deep.Get()), "Refs(inner(Leaf #text))");

    // Two text nodes side by side stay two nodes (and both stay valid).
    CDomPtr<IXMLDOMNode> text1;
    CDomPtr<IXMLDOMNode> text2;
    ASSERT_EQ(Child(plain.Get(), "#text")->cloneNode(VARIANT_FALSE, &text1), S_OK);
    ASSERT_EQ(Child(plain.Get(), "#text")->cloneNode(VARIANT_FALSE, &text2), S_OK);
    EXPECT_EQ(shallow->appendChild(text1.Get(), nullptr), S_OK);
    EXPECT_EQ(shallow->appendChild(text2.Get(), nullptr), S_OK);
    EXPECT_EQ(Shape(shallow.Get()), "Plain(#text #text)");
    // Reading through text2 after both appends shows that the second node was not merged into the
    // first.
    EXPECT_EQ(Text(text2.Get()), "spaced text");

    // Moving a node into its own subtree, into a text node or into entity
    // content is refused.
    EXPECT_EQ(text1->appendChild(deep.Get(), nullptr), E_FAIL);
    // Moves the document's root element below the detached clone. That makes shallow an ancestor
    // of root, so the next append would close a circle and must fail.
    EXPECT_EQ(shallow->appendChild(root.Get(), nullptr), S_OK);
    EXPECT_EQ(root->appendChild(shallow.Get(), nullptr), E_FAIL);
    // This is the Leaf element below the reference "inner". It could hold children elsewhere, but
    // as entity content it must not change.
    auto inner = Children(Child(deep.Get(), "inner").Get())[0];
    EXPECT_EQ(inner->appendChild(text1.Get(), nullptr), E_FAIL);
}

TEST(DomTest, NodesOfAnotherDocumentAreCopiedIn)
{
    auto source = Load(DataPath("entities.xml"));
    CDomPtr<IXMLDOMDocument> target = CDomPtr<IXMLDOMDocument>::Attach(CreateXMLDOMDocument());
    CDomPtr<IXMLDOMNode> element;
    ASSERT_EQ(target->createNode(VARIANT(static_cast<LONG>(NODE_ELEMENT)), CString(u"Top"), CString(), &element), S_OK);
    // The new document starts empty, and a created node belongs to no parent until it is appended.
    ASSERT_EQ(AsNode(target.Get())->appendChild(element.Get(), nullptr), S_OK);
    CDomPtr<IXMLDOMNode> placed;
    // The out parameter gives the node as it stands in the target, which the checks below use in
    // place of the source's node.
    ASSERT_EQ(element->appendChild(Child(Root(source.Get()).Get(), "Plain").Get(), &placed), S_OK);
    // Drops the source before the checks, so the target's tree and placed have to stand without
    // it.
    source = CDomPtr<IXMLDOMDocument>();
    EXPECT_EQ(Shape(AsNode(target.Get()).Get()), "#document(Top(Plain(#text)))");
    EXPECT_EQ(Text(placed.Get()), "spaced text");

    CDomPtr<IXMLDOMNode> bad;
    // The type must be given as a number; a string is refused even when it holds a digit. The next
    // call fails for its non-empty namespace, as the same type with an empty one succeeded above.
    EXPECT_EQ(target->createNode(VARIANT(CString(u"1")), CString(u"X"), CString(), &bad), E_INVALIDARG);
    EXPECT_EQ(target->createNode(VARIANT(static_cast<LONG>(NODE_ELEMENT)), CString(u"X"), CString(u"urn:x"), &bad),
              E_INVALIDARG);
}

}  // namespace
