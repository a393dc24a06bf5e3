// Helpers of the loader tests: fixture paths, files, a compact dump of node
// trees, and a loader whose handlers write what they see into a log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/All.h"

namespace xmltest {

CString DataPath(const std::string& name);
// The fixture folder with a trailing "/", for the "(?Dir)" replace string.
CString DataDir();
CString TmpPath(const std::string& name);
void WriteFile(const CString& path, const std::string& bytes);
std::string ReadFile(const CString& path);
bool FileExists(const CString& path);

// name[key=value,...]'text'(children); "*" marks a node still on the DOM.
std::string Dump(const CNodeData& node);

// Opens the XML fixture with "(?Dir)" set to the fixture folder.
bool OpenSkin(CXMLNodeDataMaster& master, const std::string& name);
// Writes the XML to a scratch file of that name and opens it.
bool OpenXmlText(CXMLNodeDataMaster& master, const std::string& name, const std::string& xml);

// The bytes of a compiled copy, written by hand.
class CopyBytes {
public:
    CopyBytes& Int(int v);
    CopyBytes& Word(unsigned v);
    CopyBytes& Byte(unsigned v);
    CopyBytes& Str(const std::u16string& s);
    // A node record without attributes; `children` records follow.
    CopyBytes& Node(const std::u16string& name, const std::u16string& text, int children);
    CopyBytes& Include(const std::u16string& entity);
    CopyBytes& Trailer();
    const std::string& Get() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Elements: "Skin", "Item" and "Group" (containers, loaded into this same
// object), "Size", "Text", "Value" (values), "Flag" and "Box" (attributes),
// "Fail" (its handler fails the load).
class CLogLoader : public CXMLLoad {
public:
    CLogLoader();

    bool OnXMLLoad_Container(CNodeData& node);
    bool OnXMLLoad_Leaf(CNodeData& node);
    bool OnXMLLoad_Fail(CNodeData& node);
    void OnXMLLoadBegin(const CNodeData& node) override;
    void OnXMLLoadEnd() override;

    // One line per handler call: "Name[attributes]'text'", "}" after a
    // container's children.
    std::vector<std::string> m_log;
    int m_nBegin = 0;
    int m_nEnd = 0;

    static const NODEFORMAT s_XMLNodeFormatTable[];
};

// Loads a master's root into a fresh loader and returns its log.
std::vector<std::string> LoadLog(CXMLNodeDataMaster& master, bool* result = nullptr);

}  // namespace xmltest
