// Registration of handler tables and the dispatch of loaded nodes.
#include <algorithm>

#include "platform/winapi/Thread.h"
#include "xml/XMLGlobals.h"
#include "xml/XMLLoadInternal.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

// Loads nested deeper than this on one thread fail, and so do entity trees
// included inside more than this many others: a damaged compiled copy or a
// default node that brings itself back cannot run the stack out.
constexpr int kMaxLoadDepth = 512;
constexpr std::size_t kMaxIncludeDepth = 64;

thread_local int t_loadDepth = 0;
// The tables registered on this thread, in order; each joins once, when its
// name map is built.
thread_local std::vector<CXMLLoad::RegisteredFormat> t_registeredFormats;
// The entity trees being dispatched on this thread, outermost first.
thread_local std::vector<const CNodeData*> t_includeStack;

class LoadDepthScope {
public:
    LoadDepthScope() { ++t_loadDepth; }
    ~LoadDepthScope() { --t_loadDepth; }
    LoadDepthScope(const LoadDepthScope&) = delete;
    LoadDepthScope& operator=(const LoadDepthScope&) = delete;
    bool TooDeep() const { return t_loadDepth > kMaxLoadDepth; }
};

}  // namespace

// ---- Run-time tables ------------------------------------------------------

CXMLLoad::CMapNodeName::CMapNodeName(const NODEFORMAT* table, const std::type_info& type) : m_pType(&type)
{
    for (const NODEFORMAT* row = table; row && row->name; ++row) {
        auto [it, added] = m_map.try_emplace(CString(row->name));
        if (!added)
            continue;  // the first row of a name wins
        CNodeInfo& info = it->second;
        info.m_nKind = row->kind;
        info.m_handler = row->handler;
        for (const WCHAR* attribute : row->attributes) {
            if (!attribute)
                break;
            info.m_aryAttribute.Add(CString(attribute));
        }
    }
}

CXMLLoad::CFormatTableAccess::CFormatTableAccess(const CFormatTableAccess* base, const NODEFORMAT* table,
                                                 const CMapNodeName* derived)
{
    m_strKey.Format(u"%p", static_cast<const void*>(table));
    if (base) {
        m_strKey += u',';
        m_strKey += base->m_strKey;
        m_mapMerged = base->m_mapMerged;
    }
    for (const auto& [name, info] : derived->GetMap())
        m_mapMerged[name] = CEntry{&info, &derived->GetType()};
}

const CXMLLoad::CFormatTableAccess* CXMLLoad::CFormatRegistry::GetAccess(const NODEFORMAT* table,
                                                                         const std::type_info& type,
                                                                         const CFormatTableAccess* base)
{
    std::unique_ptr<CFormatTableAccess>& access = m_mapAccess[{table, base}];
    if (!access) {
        // A table's name map is built once per thread, for every chain.
        std::unique_ptr<CMapNodeName>& map = m_mapTable[table];
        if (!map) {
            map = std::make_unique<CMapNodeName>(table, type);
            t_registeredFormats.push_back({table, &type});
        }
        access = std::make_unique<CFormatTableAccess>(base, table, map.get());
    }
    return access.get();
}

CXMLLoad::CFormatRegistry& CXMLLoad::CFormatRegistryMap::ForCurrentThread()
{
    // A thread finds its registry under the lock once, then keeps it.
    thread_local CFormatRegistry* t_registry = nullptr;
    if (t_registry)
        return *t_registry;
    static CFormatRegistryMap registries;
    const DWORD thread = GetCurrentThreadId();
    CCriticalSectionLock lock(ZuGlobals::XmlFormatRegistryLock());
    std::unique_ptr<CFormatRegistry>& registry = registries.m_map[thread];
    if (!registry)
        registry = std::make_unique<CFormatRegistry>();
    t_registry = registry.get();
    return *registry;
}

CXMLLoad::CompileScope::Entry::Entry(CompileScope& scope, bool isFile, const CString& key)
    : m_scope(scope), m_entered(false)
{
    std::vector<std::pair<bool, CString>>& stack = m_scope.m_stack;
    const std::pair<bool, CString> entry(isFile, key);
    if (stack.size() >= kMaxDepth || std::find(stack.begin(), stack.end(), entry) != stack.end())
        return;
    stack.push_back(entry);
    m_entered = true;
}

CXMLLoad::CompileScope::Entry::~Entry()
{
    if (m_entered)
        m_scope.m_stack.pop_back();
}

// ---- Registration ---------------------------------------------------------

bool CXMLLoad::AddFormat(const NODEFORMAT* table, const std::type_info& type)
{
    m_pAccess = CFormatRegistryMap::ForCurrentThread().GetAccess(table, type, m_pAccess);
    return true;
}

std::vector<CXMLLoad::RegisteredFormat> CXMLLoad::GetRegisteredFormats()
{
    return t_registeredFormats;
}

const CXMLLoad::CNodeInfo* CXMLLoad::FindNodeInfo(const CNodeData& node, const std::type_info** type) const
{
    // The name's slot remembers the last chain it was looked up in: nodes
    // of one name are mostly loaded by objects of one class.
    const CNodeData::CNameCache& cache = node.GetNameSlot().second;
    const CFormatTableAccess::CEntry* entry;
    if (&node.GetNameSlot() == &CNodeData::UnnamedSlot()) {
        entry = m_pAccess ? m_pAccess->Find(node.GetNodeName()) : nullptr;
    } else if (cache.access == m_pAccess) {
        entry = static_cast<const CFormatTableAccess::CEntry*>(cache.entry);
    } else {
        entry = m_pAccess ? m_pAccess->Find(node.GetNodeName()) : nullptr;
        cache.access = m_pAccess;
        cache.entry = entry;
    }
    if (!entry)
        return nullptr;
    if (type)
        *type = entry->type;
    return entry->info;
}

// ---- Loading --------------------------------------------------------------

void CXMLLoad::OnXMLLoadBegin(const CNodeData&) {}

void CXMLLoad::OnXMLLoadEnd() {}

bool CXMLLoad::OnXMLLoad_Node(IXMLDOMNode*, bool* handled)
{
    if (handled)
        *handled = false;
    return true;
}

CXMLLoad* CXMLLoad::GetThisPointer(const std::type_info&)
{
    return this;
}

bool CXMLLoad::XMLLoad(CNodeData& node)
{
    const bool wasLoading = m_bXMLLoading;
    bool result = false;
    {
        struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{m_bXMLLoading, wasLoading};
        m_bXMLLoading = true;
        if (!wasLoading)
            OnXMLLoadBegin(node);
        result = XMLLoad_Impl(node);
    }
    if (!wasLoading)
        OnXMLLoadEnd();
    return result;
}

bool CXMLLoad::XMLLoad(IXMLDOMNode* node)
{
    // A master that is not opened: its root stands on the given node. It
    // takes default nodes like an opened file, so "Define_DefaultNode" and
    // "DefaultNode refer" work inside the node as they do in a file.
    CXMLNodeDataMaster master;
    master.SetDOMNode(node);
    master.m_pMapDefaultNode = new CXMLNodeDataMaster::CMapDefaultNode(10);
    return XMLLoad(master);
}

bool CXMLLoad::XMLLoad_Impl(CNodeData& node)
{
    const LoadDepthScope depth;
    if (t_loadDepth == 1)
        CXMLLoadFailure::Forget();
    if (depth.TooDeep()) {
        CXMLLoadFailure::Start(t_loadDepth, FormatCString(u"elements nested deeper than %d", kMaxLoadDepth));
        return false;
    }
    if (node.GetDOMNode() && node.GetAryChildNodeData().empty()) {
        // Whatever compiles is loaded; failures leave DOM-backed nodes.
        CompileScope scope;
        XMLLoad_CompileChild(node.GetDOMNode(), &node, node.Children(), scope);
    }
    const std::vector<CNodeData*>& children = node.GetAryChildNodeData();
    for (std::size_t i = 0; i < children.size(); ++i) {
        CNodeData& child = *children[i];
        if (IXMLDOMNode* dom = child.GetDOMNode()) {
            bool handled = false;
            if (!OnXMLLoad_Node(dom, &handled)) {
                CXMLLoadFailure::ChildFailed(t_loadDepth, child, u"the element is refused");
                return false;
            }
            if (handled)
                continue;
        }
        const std::type_info* type = nullptr;
        if (const CNodeInfo* info = FindNodeInfo(child, &type)) {
            if (!info->m_handler)
                continue;
            if (!info->m_handler(*GetThisPointer(*type), child)) {
                CXMLLoadFailure::ChildFailed(t_loadDepth, child, u"the element does not load");
                return false;
            }
            CXMLLoadFailure::ChildLoaded(t_loadDepth);
        } else if (child.GetNodeName() == ZuGlobals::XmlIncludeNodeName()) {
            if (!XMLLoad_Include(child)) {
                CXMLLoadFailure::ChildFailed(t_loadDepth, child, u"the entity does not load");
                return false;
            }
        }
    }
    if (t_loadDepth == 1)
        CXMLLoadFailure::Forget();
    return true;
}

bool CXMLLoad::XMLLoad_Include(CNodeData& include)
{
    CString refer;
    include.GetAttributeString(ZuGlobals::XmlIncludeReferAttribute(), refer);
    CNodeData* tree = nullptr;
    if (!include.GetMaster()->GetMapIncludeNode().Lookup(refer, tree) || !tree)
        return true;  // no such entity: skipped
    // An entity tree that includes itself, directly or through others, can
    // only come from a damaged copy: the load fails instead of recursing.
    if (t_includeStack.size() >= kMaxIncludeDepth) {
        CXMLLoadFailure::Start(t_loadDepth + 1, FormatCString(u"entities included inside more than %d others",
                                                              static_cast<int>(kMaxIncludeDepth)));
        return false;
    }
    if (std::find(t_includeStack.begin(), t_includeStack.end(), tree) != t_includeStack.end()) {
        CXMLLoadFailure::Start(t_loadDepth + 1, u"the entity includes itself");
        return false;
    }
    t_includeStack.push_back(tree);
    struct Pop {
        ~Pop() { t_includeStack.pop_back(); }
    } pop;
    return XMLLoad_Impl(*tree);
}
