// The per-thread AnimeDIB maps and the calls that define, find and delete
// AnimeDIBs on the calling thread's map.
#include <map>

#include "hook/ZuAnimeDIBs.h"
#include "platform/fundo/KCommonAPI.h"
#include "stage/ZuGlobals.h"
#include "stage/ZuStage.h"
#include "xml/NodeData.h"

using CAnimeDIB = CZuHookChangerDrawDIB::CAnimeDIB;

namespace {

// Every thread's map, by thread id (ids are never reused). Deleted at
// process exit: an AnimeDIB's destructor frees only its painters and
// copies, none of which reaches another static.
std::map<DWORD, std::unique_ptr<CAnimeDIB::CAnimeDIBMap>>& ThreadMaps()
{
    static std::map<DWORD, std::unique_ptr<CAnimeDIB::CAnimeDIBMap>> maps;
    return maps;
}

// Whether the node defines an AnimeDIB of a name the skin did not give.
bool IsUnnamedDefinition(const CNodeData& node)
{
    CString name;
    return !node.GetAttributeString(u"refer", name) && (!node.GetAttributeString(u"name", name) || name.IsEmpty());
}

}  // namespace

// ---- The map ----

CAnimeDIB::CAnimeDIBs* CAnimeDIB::CAnimeDIBMap::Lookup(const CString& name) const
{
    const auto it = m_map.find(name);
    return it == m_map.end() ? nullptr : it->second.get();
}

CAnimeDIB::CAnimeDIBs* CAnimeDIB::CAnimeDIBMap::SetAt(const CString& name, std::unique_ptr<CAnimeDIBs> anime)
{
    std::unique_ptr<CAnimeDIBs>& slot = m_map[name];
    slot = std::move(anime);
    ++m_generation;
    return slot.get();
}

bool CAnimeDIB::CAnimeDIBMap::RemoveKey(const CString& name)
{
    if (m_map.erase(name) == 0)
        return false;
    ++m_generation;
    return true;
}

void CAnimeDIB::CAnimeDIBMap::RemoveAll()
{
    m_map.clear();
    ++m_generation;
}

// ---- The registry ----

CAnimeDIB::CAnimeDIBMap* CAnimeDIB::GetAnimeDIBMap()
{
    // A thread's map lives until the process ends, so the thread keeps
    // it at hand and takes the lock only once.
    thread_local CAnimeDIBMap* mine = nullptr;
    if (mine)
        return mine;
    const DWORD thread = GetCurrentThreadId();
    CCriticalSectionLock guard(ZuGlobals::AnimeDibRegistryLock());
    std::unique_ptr<CAnimeDIBMap>& map = ThreadMaps()[thread];
    if (!map)
        map = std::make_unique<CAnimeDIBMap>();
    mine = map.get();
    return mine;
}

bool CAnimeDIB::CreateAnimeDIBFromXML(const CString& basePath, CNodeData& node, CString& outName, bool compiled)
{
    if (node.GetAttributeString(u"refer", outName)) {
        // Nothing else is read; children are still loaded into a bitmap
        // nobody keeps, so that they compile and the skin keeps its copy.
        if (!node.GetAryChildNodeData().empty() || !node.IsCompiledXML())
            CAnimeDIBs(basePath, outName).XMLLoad(node);
        return true;
    }
    if (!node.GetAttributeString(u"name", outName) || outName.IsEmpty())
        outName = CKCommonAPI::GetUniqueString();
    // Asked before the load, which compiles the node and lets its XML go.
    const bool fromXml = !node.IsCompiledXML();
    CAnimeDIBMap* map = GetAnimeDIBMap();
    map->RemoveKey(outName);
    CAnimeDIBs* anime = map->SetAt(outName, std::make_unique<CAnimeDIBs>(basePath, outName));
    anime->ResetAnime();
    anime->XMLLoad(node);
    if (compiled && fromXml)
        anime->ResolveSources();
    return true;
}

bool CAnimeDIB::CreateAnimeDIBFromXML(CZuStage* stage, CNodeData& node, CString& outName)
{
    const bool unnamed = IsUnnamedDefinition(node);
    const CString base = stage ? stage->GetDataPath() : CString();
    const bool compiled = stage && !stage->GetCompiledXMLPath().IsEmpty();
    const bool result = CreateAnimeDIBFromXML(base, node, outName, compiled);
    if (unnamed && stage)
        stage->AddOwnAnimeDIB(outName);
    return result;
}

CAnimeDIB* CAnimeDIB::CreateAnimeDIB(const CString& name)
{
    const CString key = name.IsEmpty() ? CKCommonAPI::GetUniqueString() : name;
    CAnimeDIBMap* map = GetAnimeDIBMap();
    map->RemoveKey(key);
    return map->SetAt(key, std::make_unique<CAnimeDIBs>(CString(), key));
}

CAnimeDIB* CAnimeDIB::GetAnimeDIB(const CString& name)
{
    return GetAnimeDIBMap()->Lookup(name);
}

bool CAnimeDIB::DeleteAnimeDIB(const CString& name)
{
    return GetAnimeDIBMap()->RemoveKey(name);
}

void CAnimeDIB::ReleaseAnimeDIB()
{
    GetAnimeDIBMap()->RemoveAll();
}
