// CNodeData: one node of a skin's tree: the element's name, the attributes
// that the loading class declared for it, its text and its children. While
// the loader has not compiled it, it also holds the DOM node it came from.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/afx/String.h"
#include "platform/dom/XMLDOM.h"

class CXMLNodeDataMaster;

class CNodeData {
public:
    explicit CNodeData(CXMLNodeDataMaster* master);
    // The loader makes nodes in their master's memory (ours): `new (master)
    // CNodeData(master)`; the master frees that memory in one piece when it
    // is emptied. A plain `new` takes the heap. `delete` suits both.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, CXMLNodeDataMaster* master);
    static void operator delete(void* p, std::size_t size);
    static void operator delete(void* p, CXMLNodeDataMaster* master);
    CNodeData(const CNodeData&) = delete;
    CNodeData& operator=(const CNodeData&) = delete;
    virtual ~CNodeData();

    // Empties name, attributes and text and deletes the children (last
    // first); the DOM node stays.
    void Destroy();

    const CString& GetNodeName() const { return m_pName->first; }
    const CString& GetText() const { return m_strText; }
    const std::vector<CNodeData*>& GetAryChildNodeData() const { return m_aryChild; }
    // No DOM node left: the node and its children are complete.
    bool IsCompiledXML() const { return m_pDOMNode == nullptr; }

    // ours: the tree's master, the DOM node (no reference added), the
    // attributes as (name, value) pairs in the order they were set.
    using CAttribute = std::pair<CString, CString>;
    CXMLNodeDataMaster* GetMaster() const { return m_pMaster; }
    IXMLDOMNode* GetDOMNode() const { return m_pDOMNode; }
    const std::vector<CAttribute>& GetAryAttribute() const { return m_aryAttribute; }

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

    // A node name, kept once per master, with the handler look-up that the
    // loader last made for it (the class chain and its result).
    struct CNameCache {
        mutable const void* access = nullptr;
        mutable const void* entry = nullptr;
    };
    using CNameSlot = std::pair<const CString, CNameCache>;
    const CNameSlot& GetNameSlot() const { return *m_pName; }

    // Names are kept once per master: a tree repeats a few dozen of them.
    void SetNodeName(const CString& name);
    void SetNameSlot(const CNameSlot& slot) { m_pName = &slot; }
    // The empty name of a node not named yet: shared by every master, so
    // it keeps no look-up.
    static const CNameSlot& UnnamedSlot();
    void SetText(CString text) { m_strText = std::move(text); }
    // A name set again keeps its place and takes the new value.
    void SetAttribute(CString name, CString value);
    const CString* FindAttribute(const CString& name) const;
    // Takes a reference of its own; the previous node is released.
    void SetDOMNode(IXMLDOMNode* node);
    void ReleaseDOMNode() { SetDOMNode(nullptr); }
    std::vector<CNodeData*>& Children() { return m_aryChild; }

    CXMLNodeDataMaster* m_pMaster;
    const CNameSlot* m_pName;
    // A node names a few attributes at most (a table row declares up to
    // 32): a short vector searched in order beats a hash map here.
    std::vector<CAttribute> m_aryAttribute;
    CString m_strText;
    std::vector<CNodeData*> m_aryChild;
    IXMLDOMNode* m_pDOMNode = nullptr;
};
