/*
 * Implements a tree node's memory, ownership and typed reading. Each node lies behind a small
 * header that names its arena, and delete reads that header to choose between freeing heap memory
 * and leaving the block to the master. A node owns its children and one reference to its DOM node,
 * but its name is a pointer to a slot kept by the master, so the name must not be read after the
 * master is gone. Number readers pass the text, or the attribute found by name, to ScanFormat and
 * compare the field count.
 */
#include "xml/NodeData.h"

#include <sanitizer/asan_interface.h>

#include "platform/winapi/Scan.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

// In front of every node: where its memory came from (null: the heap).
struct alignas(std::max_align_t) NodeHeader {
    CXMLNodeDataMaster* arena;
};

void* Place(void* block, CXMLNodeDataMaster* arena)
{
    auto* header = static_cast<NodeHeader*>(block);
    header->arena = arena;
    // The header's size is a multiple of its alignment, so the node right behind it is aligned
    // too: at 16-byte alignment, an 8-byte pointer takes up 16 bytes.
    return header + 1;
}

}  // namespace

void* CNodeData::operator new(std::size_t size)
{
    return Place(::operator new(sizeof(NodeHeader) + size), nullptr);
}

void* CNodeData::operator new(std::size_t size, CXMLNodeDataMaster* master)
{
    return Place(master->AllocateNode(sizeof(NodeHeader) + size), master);
}

void CNodeData::operator delete(void* p, std::size_t size)
{
    if (!p)
        return;
    // Steps back over the header written by Place; the pointer that was allocated is the header's,
    // not the node's.
    NodeHeader* header = static_cast<NodeHeader*>(p) - 1;
    if (!header->arena) {
        ::operator delete(header);
        return;
    }
    // Arena memory goes back when its master is emptied; until then a use
    // of the dead node is caught by the address sanitizer.
    ASAN_POISON_MEMORY_REGION(header, sizeof(NodeHeader) + size);
}

// The language calls this form only when a constructor throws inside new (master); a delete
// expression uses the sized one.
void CNodeData::operator delete(void* p, CXMLNodeDataMaster*)
{
    operator delete(p, sizeof(CNodeData));
}

const CNodeData::CNameSlot& CNodeData::UnnamedSlot()
{
    // Being a single object, it lets FindNodeInfo recognise an unnamed node by the address of its
    // slot.
    static const CNameSlot unnamed;
    return unnamed;
}

CNodeData::CNodeData(CXMLNodeDataMaster* master) : m_pMaster(master), m_pName(&UnnamedSlot()) {}

CNodeData::~CNodeData()
{
    Destroy();
    ReleaseDOMNode();
}

void CNodeData::Destroy()
{
    m_pName = &UnnamedSlot();
    m_aryAttribute.clear();
    m_strText.Empty();
    while (!m_aryChild.empty()) {
        CNodeData* child = m_aryChild.back();
        // The child leaves the vector before it is deleted, so no dead pointer stays there while
        // destructors run. Each child's destructor calls Destroy in turn, so the recursion goes as
        // deep as the tree.
        m_aryChild.pop_back();
        delete child;
    }
}

void CNodeData::SetDOMNode(IXMLDOMNode* node)
{
    // The new reference is taken first: if node is the one already held, releasing first could
    // free it.
    if (node)
        node->AddRef();
    if (m_pDOMNode)
        m_pDOMNode->Release();
    m_pDOMNode = node;
}

void CNodeData::SetNodeName(const CString& name)
{
    m_pName = &m_pMaster->InternName(name);
}

void CNodeData::SetAttribute(CString name, CString value)
{
    for (CAttribute& attribute : m_aryAttribute) {
        if (attribute.first == name) {
            // Setting a=1, b=2 and then a=3 leaves a=3, b=2.
            attribute.second = std::move(value);
            return;
        }
    }
    m_aryAttribute.emplace_back(std::move(name), std::move(value));
}

const CString* CNodeData::FindAttribute(const CString& name) const
{
    for (const CAttribute& attribute : m_aryAttribute) {
        if (attribute.first == name)
            return &attribute.second;
    }
    return nullptr;
}

bool CNodeData::GetNumber(int& v1) const
{
    return ScanFormat(m_strText, u"%d", &v1) == 1;
}

bool CNodeData::GetNumber(int& v1, int& v2) const
{
    return ScanFormat(m_strText, u"%d,%d", &v1, &v2) == 2;
}

bool CNodeData::GetNumber(int& v1, int& v2, int& v3) const
{
    return ScanFormat(m_strText, u"%d,%d,%d", &v1, &v2, &v3) == 3;
}

bool CNodeData::GetNumber(int& v1, int& v2, int& v3, int& v4) const
{
    return ScanFormat(m_strText, u"%d,%d,%d,%d", &v1, &v2, &v3, &v4) == 4;
}

bool CNodeData::GetAttributeString(const CString& name, CString& value) const
{
    const CString* found = FindAttribute(name);
    if (found)
        value = *found;
    return found != nullptr;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1) const
{
    const CString* value = FindAttribute(name);
    return value && ScanFormat(*value, u"%d", &v1) == 1;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1, int& v2) const
{
    const CString* value = FindAttribute(name);
    return value && ScanFormat(*value, u"%d,%d", &v1, &v2) == 2;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1, int& v2, int& v3) const
{
    const CString* value = FindAttribute(name);
    return value && ScanFormat(*value, u"%d,%d,%d", &v1, &v2, &v3) == 3;
}

bool CNodeData::GetAttributeNumber(const CString& name, int& v1, int& v2, int& v3, int& v4) const
{
    const CString* value = FindAttribute(name);
    return value && ScanFormat(*value, u"%d,%d,%d,%d", &v1, &v2, &v3, &v4) == 4;
}

bool CNodeData::GetAttributeFloat(const CString& name, float& v) const
{
    const CString* value = FindAttribute(name);
    return value && ScanFormat(*value, u"%f", &v) == 1;
}

bool CNodeData::GetAttributeDouble(const CString& name, double& v) const
{
    const CString* value = FindAttribute(name);
    // The l in the pattern is required for a double; plain %f would store a float.
    return value && ScanFormat(*value, u"%lf", &v) == 1;
}

bool CNodeData::IsAttributeStringOf(const CString& name, const CString& value) const
{
    const CString* actual = FindAttribute(name);
    // An absent attribute matches nothing, not even an empty value.
    return actual && actual->CollateNoCase(value) == 0;
}
