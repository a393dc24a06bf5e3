// The readers of CNodeData and CDomIO.
#include "XmlTestUtil.h"

namespace {

using namespace xmltest;

// The readers of a loaded tree, tried on the first two children of the skin in values.xml. Both
// pointers lead into the tree of m_master, so they are good only while it keeps that tree.
class NodeReadersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenSkin(m_master, "values.xml"));
        LoadLog(m_master);
        const CNodeData& skin = *m_master.GetAryChildNodeData().at(0);
        m_box = skin.GetAryChildNodeData().at(0);
        m_size = skin.GetAryChildNodeData().at(1);
    }

    CXMLNodeDataMaster m_master;
    const CNodeData* m_box = nullptr;
    const CNodeData* m_size = nullptr;
};

TEST_F(NodeReadersTest, NodeAttributes)
{
    // -1 marks a value as not stored: v[3] keeps it because reading stops at the third field.
    int v[4] = {-1, -1, -1, -1};
    // The third field is no number: false, the first two stored.
    EXPECT_FALSE(m_box->GetAttributeNumber(u"w", v[0], v[1], v[2], v[3]));
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[3], -1);
    // Asking for two numbers of a longer list succeeds; the field after them that does not read is
    // no obstacle.
    EXPECT_TRUE(m_box->GetAttributeNumber(u"w", v[0], v[1]));
    EXPECT_TRUE(m_box->GetAttributeNumber(u"n", v[0]));
    EXPECT_EQ(v[0], 7);
    EXPECT_FALSE(m_box->GetAttributeNumber(u"missing", v[0]));

    float f = 0;
    double d = 0;
    EXPECT_TRUE(m_box->GetAttributeFloat(u"f", f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_TRUE(m_box->GetAttributeDouble(u"d", d));
    EXPECT_DOUBLE_EQ(d, -2.25);
    EXPECT_FALSE(m_box->GetAttributeDouble(u"s", d));

    // A missing attribute leaves the string alone, while one that is present but empty succeeds
    // and clears it.
    CString s = u"untouched";
    EXPECT_FALSE(m_box->GetAttributeString(u"S", s));  // names are exact
    EXPECT_EQ(s, CString(u"untouched"));
    EXPECT_TRUE(m_box->GetAttributeString(u"empty", s));
    EXPECT_TRUE(s.IsEmpty());

    EXPECT_TRUE(m_box->IsAttributeStringOf(u"s", u"hELLO"));
    // A missing attribute does not equal the empty text, though an empty one does.
    EXPECT_FALSE(m_box->IsAttributeStringOf(u"missing", u""));
    EXPECT_TRUE(m_box->IsAttributeStringOf(u"empty", u""));
}

TEST_F(NodeReadersTest, NodeText)
{
    int a = 0, b = 0;
    EXPECT_TRUE(m_size->GetNumber(a));
    EXPECT_EQ(a, 3);
    EXPECT_FALSE(m_size->GetNumber(a, b));
}

TEST(DomIOReadersTest, NumberReaders)
{
    unsigned hex = 0;
    EXPECT_TRUE(CDomIO::Get1Hex(u"ff", hex));
    EXPECT_EQ(hex, 255u);
    int v[4] = {};
    struct Case {
        const char16_t* text;
        int fields;  // how many the strict readers accept
    };
    // `fields` counts from the start, and each reader needs at least its own number of them: 1,2
    // satisfies the readers of one and two and fails those of three and four. A space after a
    // comma is skipped, but one before it ends the list, so "1 ,2" counts as one.
    const Case cases[] = {{u"3", 1}, {u"1,2", 2}, {u"1, 2,3", 3}, {u"1,2,3,4", 4}, {u"", 0}, {u"x", 0}, {u"1 ,2", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CDomIO::Get1Number(c.text, v[0]), c.fields >= 1) << CString(c.text);
        EXPECT_EQ(CDomIO::Get2Number(c.text, v[0], v[1]), c.fields >= 2) << CString(c.text);
        EXPECT_EQ(CDomIO::Get3Number(c.text, v[0], v[1], v[2]), c.fields >= 3) << CString(c.text);
        EXPECT_EQ(CDomIO::Get4Number(c.text, v[0], v[1], v[2], v[3]), c.fields >= 4) << CString(c.text);
    }
}

class DomIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The entity holds a Hint of its own with another rect, so a copy of its content can be
        // told from the first Hint. Its reference is a child of R in its own right, not yet
        // replaced by what it stands for.
        WriteFile(TmpPath("domio.xml"), "<!DOCTYPE R [<!ENTITY e '<Hint rect=\"5\">in &amp; out</Hint>'>]>\n"
                                        "<R><Hint rect='1,2' full='1,2,3,4' none='' word='Yes'>7</Hint>text&e;</R>");
        CDomIO::CParseError error;
        ASSERT_EQ(m_dom.Open(TmpPath("domio.xml"), error), S_OK);
        CDomIO::CAryNodes top;
        ASSERT_EQ(CDomIO::GetChildNodes(m_dom.GetDocumentNode(), &top), S_OK);
        ASSERT_EQ(top.GetSize(), 2);  // the doctype and R
        // Kept in a member, since the array of top nodes ends with this function.
        m_root = CDomPtr<IXMLDOMNode>(top[1]);
        CDomIO::GetChildNodes(m_root.Get(), &m_children);
        ASSERT_EQ(m_children.GetSize(), 3);
    }

    IXMLDOMNode* Hint() { return m_children[0]; }

    CDomIO m_dom;
    CDomPtr<IXMLDOMNode> m_root;
    CDomIO::CAryNodes m_children;
};

TEST_F(DomIOTest, Attributes)
{
    CString value = u"old";
    // Here a missing attribute clears the string and gives S_FALSE, unlike the reader of
    // CNodeData, which leaves the string alone.
    EXPECT_EQ(CDomIO::GetAttribute(Hint(), u"missing", value), S_FALSE);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(CDomIO::GetAttribute(Hint(), u"rect", value), S_OK);
    EXPECT_EQ(value, CString(u"1,2"));
    EXPECT_EQ(CDomIO::GetAttribute(m_children[1], u"rect", value), E_FAIL);  // a text node
    EXPECT_EQ(CDomIO::GetAttribute(static_cast<IXMLDOMNode*>(nullptr), u"rect", value), E_FAIL);
    EXPECT_TRUE(CDomIO::IsAttributeValueOf(Hint(), u"word", u"yes"));
    EXPECT_FALSE(CDomIO::IsAttributeValueOf(Hint(), u"missing", u""));

    // The lenient four-number reader.
    struct Case {
        const char16_t* name;
        bool result;
        int v[4];
    };
    // The result says whether there is any text, and a field that does not read becomes 0. So 1,2
    // fills two fields and zeros the other two, and Yes succeeds with four zeros.
    const Case cases[] = {
        {u"rect", true, {1, 2, 0, 0}},  {u"full", true, {1, 2, 3, 4}},     {u"word", true, {0, 0, 0, 0}},
        {u"none", false, {0, 0, 0, 0}}, {u"missing", false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The nines show that all four outputs are written, even when the reader fails.
        int v[4] = {9, 9, 9, 9};
        EXPECT_EQ(CDomIO::Get4NumberAttribute(Hint(), c.name, v[0], v[1], v[2], v[3]), c.result) << CString(c.name);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.v[i]) << CString(c.name) << i;
    }
}

TEST_F(DomIOTest, NamesTextsAndChildren)
{
    // Names are compared without regard to case, and only those of elements; a text node does not
    // match even its own name.
    EXPECT_TRUE(CDomIO::IsNodeNameOf(Hint(), u"hint"));
    EXPECT_FALSE(CDomIO::IsNodeNameOf(m_children[1], u"#text"));  // not an element
    EXPECT_EQ(CDomIO::GetNodeName(m_children[1]), CString(u"#text"));
    EXPECT_EQ(CDomIO::GetNodeName(m_children[2]), CString(u"e"));
    // The number, the text and the entity's content are joined in document order, with the escaped
    // ampersand resolved.
    EXPECT_EQ(CDomIO::GetText(m_root.Get()), CString(u"7textin & out"));
    int n = 0;
    EXPECT_TRUE(CDomIO::Get1Number(Hint(), n));
    EXPECT_EQ(n, 7);

    CDomPtr<IXMLDOMNodeList> list;
    long count = -1;
    EXPECT_EQ(CDomIO::GetChildNodes(m_root.Get(), &list, &count), S_OK);
    EXPECT_EQ(count, 3);
    CDomPtr<IXMLDOMNode> item;
    EXPECT_TRUE(CDomIO::GetNode(list.Get(), 2, &item));
    EXPECT_FALSE(CDomIO::GetNode(list.Get(), 3, &item));
    CDomIO::CAryNodes none;
    EXPECT_EQ(CDomIO::GetChildNodes(nullptr, &none), E_FAIL);
}

TEST_F(DomIOTest, ExpandEntityReferenceCopiesTheContent)
{
    CDomIO target;
    // Attach takes over the reference that CreateNewNode returns instead of adding one. The new
    // node belongs to a second document, so the content has to be copied across.
    CDomPtr<IXMLDOMNode> top = CDomPtr<IXMLDOMNode>::Attach(target.CreateNewNode(NODE_ELEMENT, u"Top"));
    ASSERT_TRUE(top);
    CDomIO::ExpandEntityReference(m_root.Get(), top.Get());
    CDomIO::ExpandEntityReference(m_root.Get(), nullptr);  // walks, copies nothing
    CDomIO::CAryNodes copied;
    CDomIO::GetChildNodes(top.Get(), &copied);
    ASSERT_EQ(copied.GetSize(), 3);  // Hint, the text, and the entity's Hint in its place
    EXPECT_EQ(CDomIO::GetNodeName(copied[2]), CString(u"Hint"));
    EXPECT_EQ(CDomIO::GetText(top.Get()), CString(u"7textin & out"));
    CString rect;
    // 5 and not 1,2: the third node comes from the entity, not from the first Hint.
    EXPECT_EQ(CDomIO::GetAttribute(copied[2], u"rect", rect), S_OK);
    EXPECT_EQ(rect, CString(u"5"));
}

TEST(DomIOReadersTest, OpenReportsFailures)
{
    CDomIO dom;
    CDomIO::CParseError error;
    EXPECT_EQ(dom.Open(DataPath("missing.xml"), error), E_FAIL);
    EXPECT_NE(error.errorCode, 0);
    EXPECT_EQ(error.url, DataPath("missing.xml"));

    WriteFile(TmpPath("malformed.xml"), "<R>\n<A></B>\n</R>");
    CDomIO::CParseError malformed;
    EXPECT_EQ(dom.Open(TmpPath("malformed.xml"), malformed), E_FAIL);
    EXPECT_EQ(malformed.line, 2);
    EXPECT_FALSE(malformed.reason.IsEmpty());

    CDomIO::CParseError none;
    // The same object has failed to open twice by now, and neither failure keeps it from opening a
    // good file.
    EXPECT_EQ(dom.Open(DataPath("skin.xml"), none), S_OK);
    EXPECT_EQ(none.errorCode, 0);

    // Copies share the document.
    CDomIO copy(dom);
    EXPECT_EQ(copy.GetDocument(), dom.GetDocument());
    CDomIO assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetDocumentNode(), dom.GetDocumentNode());
}

}  // namespace
