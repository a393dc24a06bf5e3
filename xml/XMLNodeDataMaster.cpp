#include "xml/XMLNodeDataMaster.h"

#include <algorithm>
#include <cstddef>

#include "xml/DomIO.h"

CXMLNodeDataMaster::CMapDefaultNode::~CMapDefaultNode()
{
    ForEach([](const CString&, IXMLDOMNode* node) {
        if (node)
            node->Release();
    });
}

void CXMLNodeDataMaster::CMapDefaultNode::SetNode(const CString& name, IXMLDOMNode* node)
{
    if (node)
        node->AddRef();
    IXMLDOMNode*& slot = (*this)[name];
    if (slot)
        slot->Release();
    slot = node;
}

CXMLNodeDataMaster::CXMLNodeDataMaster() : CNodeData(this) {}

CXMLNodeDataMaster::~CXMLNodeDataMaster()
{
    Destroy();
}

namespace {

constexpr std::size_t kNodeBlockBytes = 64 * 1024;

}  // namespace

void* CXMLNodeDataMaster::AllocateNode(std::size_t size)
{
    constexpr std::size_t unit = sizeof(std::max_align_t);
    size = (size + unit - 1) / unit * unit;
    if (static_cast<std::size_t>(m_pNodeEnd - m_pNodeNext) < size) {
        const std::size_t units = std::max(size, kNodeBlockBytes) / unit;
        m_aryNodeBlock.push_back(std::make_unique_for_overwrite<std::max_align_t[]>(units));
        m_pNodeNext = reinterpret_cast<std::byte*>(m_aryNodeBlock.back().get());
        m_pNodeEnd = m_pNodeNext + units * unit;
    }
    void* p = m_pNodeNext;
    m_pNodeNext += size;
    return p;
}

void CXMLNodeDataMaster::DeleteIncludeNodes()
{
    m_mapIncludeNode.ForEach([](const CString&, CNodeData* node) { delete node; });
    m_mapIncludeNode.RemoveAll();
}

void CXMLNodeDataMaster::Destroy()
{
    DeleteIncludeNodes();
    delete m_pMapDefaultNode;
    m_pMapDefaultNode = nullptr;
    delete m_pDomIO;
    m_pDomIO = nullptr;
    m_strPath.Empty();
    m_mapReplaceString.RemoveAll();
    CNodeData::Destroy();
    // The root's document node goes too, so that a compiled copy read next
    // leaves a wholly compiled tree.
    ReleaseDOMNode();
    m_mapName.clear();
    m_aryNodeBlock.clear();
    m_pNodeNext = m_pNodeEnd = nullptr;
}

bool CXMLNodeDataMaster::OpenFileXML(const CString& path)
{
    try {
        Destroy();
        m_pDomIO = new CDomIO;
        CDomIO::CParseError error;  // the details are not reported
        if (FAILED(m_pDomIO->Open(path, error)) || !m_pDomIO->GetDocumentNode()) {
            Destroy();
            return false;
        }
        SetDOMNode(m_pDomIO->GetDocumentNode());
        m_pMapDefaultNode = new CMapDefaultNode(10);
        m_strPath = path;
        return true;
    } catch (...) {
        Destroy();
        return false;
    }
}
