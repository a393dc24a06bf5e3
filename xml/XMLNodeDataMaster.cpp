/*
 * Opens a skin file as a DOM document and owns what hangs on it, including the memory of its
 * nodes. Opening empties the master first and a failed open empties it again, so no half-opened
 * file is left behind. Nodes lie in shared blocks that are freed together, so Destroy has to end
 * the nodes before the blocks. Compiled nodes can also be copied in, with their entity includes
 * expanded on the way.
 */
#include "xml/XMLNodeDataMaster.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>

#include "platform/afx/File.h"
#include "xml/DomIO.h"
#include "xml/XMLGlobals.h"

CXMLNodeDataMaster::CMapDefaultNode::~CMapDefaultNode()
{
    ForEach([](const CString&, IXMLDOMNode* node) {
        if (node)
            node->Release();
    });
}

void CXMLNodeDataMaster::CMapDefaultNode::SetNode(const CString& name, IXMLDOMNode* node)
{
    // The new reference is taken before the old one is released, so storing the node that is
    // already there cannot drop its last reference in between.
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
    // Runs here while the name map and the node blocks still exist; they are gone by the time the
    // base destructor runs.
    Destroy();
}

namespace {

constexpr std::size_t kNodeBlockBytes = 64 * 1024;

// What keeps the file from being read, in a skin author's words; empty
// when it can be opened (the parser's own message says more then).
CString FileProblem(const CString& path)
{
    const std::filesystem::path native = CFile::NativePath(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    // A status that could not be read also counts as not existing, since this overload of status
    // reports an error instead of throwing.
    if (!std::filesystem::exists(status))
        return u"not found";
    if (!std::filesystem::is_regular_file(status))
        return u"not a regular file";
    if (!std::ifstream(native))
        return u"not readable";
    return CString();
}

// The parser's record as a load error. A failure before any line was read
// is the file's own: missing, not a file, unreadable.
CXMLLoadError FromParseError(const CString& path, const CDomIO::CParseError& parse)
{
    const bool own = parse.url.IsEmpty() || parse.url.ToUtf8() == CFile::NativePath(path);
    CXMLLoadError error(own ? path : parse.url, parse.reason, parse.line, parse.line > 0 ? parse.linepos : 0);
    if (parse.line <= 0) {
        const CString problem = FileProblem(error.file);
        if (!problem.IsEmpty())
            error.message = problem;
    }
    if (error.message.IsEmpty())
        error.message = u"the file does not parse";
    return error;
}

}  // namespace

void* CXMLNodeDataMaster::AllocateNode(std::size_t size)
{
    constexpr std::size_t unit = sizeof(std::max_align_t);
    // Rounds up so that the next node stays aligned: with a unit of 16, 100 bytes take 112.
    size = (size + unit - 1) / unit * unit;
    // Both pointers start null, so the first call makes a block. A request larger than 64 KiB gets
    // a block of its own size, and the rest of the previous block stays unused.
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
    // The nodes must end here, before the names they share and the blocks they lie in are cleared
    // below.
    CNodeData::Destroy();
    // The root's document node goes too, so that a compiled copy read next
    // leaves a wholly compiled tree.
    ReleaseDOMNode();
    m_mapName.clear();
    m_mapCompileFailure.clear();
    m_aryNodeBlock.clear();
    m_pNodeNext = m_pNodeEnd = nullptr;
}

bool CXMLNodeDataMaster::OpenFileXML(const CString& path)
{
    m_openError.Clear();
    try {
        Destroy();
        m_pDomIO = new CDomIO;
        CDomIO::CParseError error;
        if (FAILED(m_pDomIO->Open(path, error)) || !m_pDomIO->GetDocumentNode()) {
            Destroy();
            m_openError = FromParseError(path, error);
            return false;
        }
        SetDOMNode(m_pDomIO->GetDocumentNode());
        m_pMapDefaultNode = new CMapDefaultNode(10);
        // Set last, because IsOpened looks only at the path.
        m_strPath = path;
        return true;
    } catch (...) {
        Destroy();
        m_openError = CXMLLoadError(path, u"out of memory while parsing");
        return false;
    }
}

CNodeData* CXMLNodeDataMaster::AppendCopyOfNode(const CNodeData& source)
{
    if (!source.IsCompiledXML())
        return nullptr;
    auto* copy = new (this) CNodeData(this);
    Children().push_back(copy);
    copy->SetNodeName(source.GetNodeName());
    copy->m_aryAttribute = source.m_aryAttribute;
    copy->m_strText = source.m_strText;
    if (CopyChildrenInto(source, *copy, 1))
        return copy;
    // Unlinked before it is deleted, so that the root never lists a dead node; the partial subtree
    // built below the copy is given up with it.
    Children().pop_back();
    delete copy;
    return nullptr;
}

bool CXMLNodeDataMaster::CopyChildrenInto(const CNodeData& source, CNodeData& target, int depth)
{
    for (const CNodeData* child : source.GetAryChildNodeData()) {
        // An include adds one to depth although it adds no level to the copy, so entities that
        // include each other end at the limit with false instead of recursing forever.
        if (!child->IsCompiledXML() || depth >= kMaxCompiledDepth)
            return false;
        if (child->GetNodeName() == ZuGlobals::XmlIncludeNodeName()) {
            CString refer;
            child->GetAttributeString(ZuGlobals::XmlIncludeReferAttribute(), refer);
            CNodeData* tree = nullptr;
            CXMLNodeDataMaster* owner = child->GetMaster();
            // The entity is looked up in the child's own master, which owns the trees. Its
            // children go straight into target at the include's place: an entity holding x and y,
            // included between a and c, gives a, x, y, c.
            if (owner && owner->GetMapIncludeNode().Lookup(refer, tree) && tree &&
                !CopyChildrenInto(*tree, target, depth + 1))
                return false;
            continue;
        }
        auto* copy = new (this) CNodeData(this);
        target.Children().push_back(copy);
        copy->SetNodeName(child->GetNodeName());
        copy->m_aryAttribute = child->m_aryAttribute;
        copy->m_strText = child->m_strText;
        if (!CopyChildrenInto(*child, *copy, depth + 1))
            return false;
    }
    return true;
}
