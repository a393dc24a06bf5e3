// CNodeData: one node of a skin's tree: the element's name, the attributes
// that the loading class declared for it, its text and its children. While
// the loader has not compiled it, it also holds the DOM node it came from.
#pragma once

#include <vector>

#include "platform/afx/Map.h"
#include "platform/afx/String.h"
#include "platform/dom/XMLDOM.h"

class CXMLNodeDataMaster;

class CNodeData {
public:
    explicit CNodeData(CXMLNodeDataMaster* master);
    CNodeData(const CNodeData&) = delete;
    CNodeData& operator=(const CNodeData&) = delete;
    virtual ~CNodeData();

    // Empties name, attributes and text and deletes the children (last
    // first); the DOM node stays.
    void Destroy();

    const CString& GetNodeName() const { return m_strName; }
    const CString& GetText() const { return m_strText; }
    const std::vector<CNodeData*>& GetAryChildNodeData() const { return m_aryChild; }
    // No DOM node left: the node and its children are complete.
    bool IsCompiledXML() const { return m_pDOMNode == nullptr; }

    // ours: the tree's master, the DOM node (no reference added), the
    // attributes.
    CXMLNodeDataMaster* GetMaster() const { return m_pMaster; }
    IXMLDOMNode* GetDOMNode() const { return m_pDOMNode; }
    const CMapStringToString& GetMapAttribute() const { return m_mapAttribute; }

    // The text read with "%d", "%d,%d", "%d,%d,%d" or "%d,%d,%d,%d"; true
    // only when every field was read.
    bool GetNumber(int& v1) const;
    bool GetNumber(int& v1, int& v2) const;
    bool GetNumber(int& v1, int& v2, int& v3) const;
    bool GetNumber(int& v1, int& v2, int& v3, int& v4) const;

    // Attribute names match exactly. Absent: false and the outs untouched.
    bool GetAttributeString(const CString& name, CString& value) const;
    // Read with the pattern of the same arity; true only when every field
    // was read (fields read before a failing one are stored).
    bool GetAttributeNumber(const CString& name, int& v1) const;
    bool GetAttributeNumber(const CString& name, int& v1, int& v2) const;
    bool GetAttributeNumber(const CString& name, int& v1, int& v2, int& v3) const;
    bool GetAttributeNumber(const CString& name, int& v1, int& v2, int& v3, int& v4) const;
    bool GetAttributeFloat(const CString& name, float& v) const;
    bool GetAttributeDouble(const CString& name, double& v) const;
    // Present and equal to `value` ignoring case.
    bool IsAttributeStringOf(const CString& name, const CString& value) const;

private:
    friend class CXMLNodeDataMaster;
    friend class CXMLLoad;
    friend class CCompiledXMLReader;

    void SetNodeName(const CString& name) { m_strName = name; }
    void SetText(const CString& text) { m_strText = text; }
    void SetAttribute(const CString& name, const CString& value) { m_mapAttribute.SetAt(name, value); }
    // Takes a reference of its own; the previous node is released.
    void SetDOMNode(IXMLDOMNode* node);
    void ReleaseDOMNode() { SetDOMNode(nullptr); }
    std::vector<CNodeData*>& Children() { return m_aryChild; }

    CXMLNodeDataMaster* m_pMaster;
    CString m_strName;
    CMapStringToString m_mapAttribute{10};
    CString m_strText;
    std::vector<CNodeData*> m_aryChild;
    IXMLDOMNode* m_pDOMNode = nullptr;
};
