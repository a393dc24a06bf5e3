/*
 * Provides the loader tests with files, a text form for node trees, a builder for compiled copies
 * and a loader that logs its handler calls. Log and Dump share one way of writing a node, so
 * expectations for both read alike. Container handlers call XMLLoad again on the same object,
 * which gathers nested lines in one log. CopyBytes only appends what it is told: the caller keeps
 * counts and records in step and ends with Trailer.
 */
#include "XmlTestUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include "tests/support/TestTmp.h"

namespace xmltest {

CString DataPath(const std::string& name)
{
    return CString::FromUtf8(std::string(ZU_TEST_DATA) + "/" + name);
}

CString DataDir()
{
    return CString::FromUtf8(std::string(ZU_TEST_DATA) + "/");
}

CString TmpPath(const std::string& name)
{
    return CString::FromUtf8((std::filesystem::path(zutest::TmpDir()) / ("xml_" + name)).string());
}

void WriteFile(const CString& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller opens the file. An older file of that name is replaced.
    std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    // The empty second iterator marks the end of the stream. A file that cannot be opened reads as
    // an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

bool FileExists(const CString& path)
{
    return std::filesystem::exists(path.ToUtf8());
}

namespace {

// Leaves out empty parts, so an element with empty text looks like one without text. Attributes
// keep their stored order.
std::string Line(const CNodeData& node)
{
    std::string line = node.GetNodeName().ToUtf8();
    if (!node.GetAryAttribute().empty()) {
        std::string attributes;
        for (const auto& [key, value] : node.GetAryAttribute())
            attributes += (attributes.empty() ? "" : ",") + key.ToUtf8() + "=" + value.ToUtf8();
        line += "[" + attributes + "]";
    }
    if (!node.GetText().IsEmpty())
        line += "'" + node.GetText().ToUtf8() + "'";
    return line;
}

}  // namespace

// Recurses through the children; the "*" of a node comes before its bracket, as in "Skin*(Text*)".
// A master's own root has no name, so its dump starts with "(".
std::string Dump(const CNodeData& node)
{
    std::string dump = Line(node);
    if (!node.IsCompiledXML())
        dump += "*";
    const auto& children = node.GetAryChildNodeData();
    if (children.empty())
        return dump;
    dump += "(";
    for (std::size_t i = 0; i < children.size(); ++i)
        dump += (i ? " " : "") + Dump(*children[i]);
    return dump + ")";
}

bool OpenSkin(CXMLNodeDataMaster& master, const std::string& name)
{
    if (!master.OpenFileXML(DataPath(name)))
        return false;
    master.SetReplaceString(u"(?Dir)", DataDir());
    return true;
}

bool OpenXmlText(CXMLNodeDataMaster& master, const std::string& name, const std::string& xml)
{
    WriteFile(TmpPath(name), xml);
    return master.OpenFileXML(TmpPath(name));
}

CopyBytes& CopyBytes::Int(int v)
{
    // Lowest byte first, as the reader's U32 expects: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        m_bytes += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
    return *this;
}

CopyBytes& CopyBytes::Word(unsigned v)
{
    m_bytes += static_cast<char>(v & 0xFF);
    m_bytes += static_cast<char>((v >> 8) & 0xFF);
    return *this;
}

CopyBytes& CopyBytes::Byte(unsigned v)
{
    m_bytes += static_cast<char>(v & 0xFF);
    return *this;
}

CopyBytes& CopyBytes::Str(const std::u16string& s)
{
    // FF and then FFFE tell the reader that UTF-16 units follow; "e" becomes FF FE FF 01 65 00.
    Byte(0xFF).Word(0xFFFE);
    // A length byte of FF announces a 16-bit length, so 300 units are written as FF 2C 01. This
    // form reaches up to 0xFFFE, since 0xFFFF makes the reader take four more bytes.
    if (s.size() < 0xFF)
        Byte(static_cast<unsigned>(s.size()));
    else
        Byte(0xFF).Word(static_cast<unsigned>(s.size()));
    for (char16_t unit : s)
        Word(unit);
    return *this;
}

CopyBytes& CopyBytes::Node(const std::u16string& name, const std::u16string& text, int children)
{
    return Str(name).Word(0).Str(text).Int(children);
}

CopyBytes& CopyBytes::Include(const std::u16string& entity)
{
    return Str(u"&INCLUDE").Word(1).Str(u"refer").Str(entity).Str(u"").Int(0);
}

CopyBytes& CopyBytes::Trailer()
{
    // Must come last: the reader checks the final four bytes before it decodes any record.
    m_bytes += "xml_";
    return *this;
}

// Only attributes declared in a row reach the log. The empty row ends the table.
const CXMLLoad::NODEFORMAT CLogLoader::s_XMLNodeFormatTable[] = {
    {u"Skin", Handler<&CLogLoader::OnXMLLoad_Container>, kindContainer, {}},
    {u"Item", Handler<&CLogLoader::OnXMLLoad_Container>, kindContainer, {u"name", u"class"}},
    {u"Group", Handler<&CLogLoader::OnXMLLoad_Container>, kindContainer, {}},
    {u"Size", Handler<&CLogLoader::OnXMLLoad_Leaf>, kindValue, {}},
    {u"Text", Handler<&CLogLoader::OnXMLLoad_Leaf>, kindValue, {}},
    {u"Value", Handler<&CLogLoader::OnXMLLoad_Leaf>, kindValue, {}},
    {u"Flag", Handler<&CLogLoader::OnXMLLoad_Leaf>, kindAttributes, {u"on"}},
    {u"Box", Handler<&CLogLoader::OnXMLLoad_Leaf>, kindAttributes, {u"w", u"s", u"f", u"d", u"n", u"empty"}},
    {u"Fail", Handler<&CLogLoader::OnXMLLoad_Fail>, kindAttributes, {}},
    {},
};

CLogLoader::CLogLoader()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CLogLoader));
}

bool CLogLoader::OnXMLLoad_Container(CNodeData& node)
{
    m_log.push_back(Line(node) + "{");
    const bool result = XMLLoad(node);
    // Written even after a failed nested load, so braces in the log stay balanced.
    m_log.push_back("}");
    return result;
}

bool CLogLoader::OnXMLLoad_Leaf(CNodeData& node)
{
    m_log.push_back(Line(node));
    return true;
}

bool CLogLoader::OnXMLLoad_Fail(CNodeData& node)
{
    m_log.push_back(Line(node));
    return false;
}

void CLogLoader::OnXMLLoadBegin(const CNodeData&)
{
    // Nested XMLLoad calls from containers must not count here: LoadLog expects one begin and one
    // end for the whole load, failed or not.
    ++m_nBegin;
}

void CLogLoader::OnXMLLoadEnd()
{
    ++m_nEnd;
}

std::vector<std::string> LoadLog(CXMLNodeDataMaster& master, bool* result)
{
    CLogLoader loader;
    const bool loaded = loader.XMLLoad(master);
    if (result)
        *result = loaded;
    EXPECT_EQ(loader.m_nBegin, 1);
    EXPECT_EQ(loader.m_nEnd, 1);
    return loader.m_log;
}

}  // namespace xmltest
