// Inside the loader: the run-time forms of the handler tables, kept per
// thread, and the state of one compile. Not part of the exported interface.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/afx/Array.h"
#include "xml/XMLLoad.h"

// One row as used at run time.
class CXMLLoad::CNodeInfo {
public:
    CStringArray m_aryAttribute;
    int m_nKind = kindAttributes;
    HandlerFunc m_handler = nullptr;
};

// One table: element name to row (the first row of a name wins), and the
// class that registered it.
class CXMLLoad::CMapNodeName {
public:
    CMapNodeName(const NODEFORMAT* table, const std::type_info& type);
    CMapNodeName(const CMapNodeName&) = delete;
    CMapNodeName& operator=(const CMapNodeName&) = delete;

    const std::type_info& GetType() const { return *m_pType; }
    const std::unordered_map<CString, CNodeInfo>& GetMap() const { return m_map; }

private:
    std::unordered_map<CString, CNodeInfo> m_map;
    const std::type_info* m_pType;
};

// The tables of one class chain and its key: the tables' addresses from
// the most derived to the base. Their rows are merged once, base first,
// into one map (a derived row hides a base row of the same name), so a
// dispatch costs one look-up whatever the chain's length.
class CXMLLoad::CFormatTableAccess {
public:
    struct CEntry {
        const CNodeInfo* info;
        const std::type_info* type;  // the class that registered the row
    };

    CFormatTableAccess(const CFormatTableAccess* base, const NODEFORMAT* table, const CMapNodeName* derived);
    CFormatTableAccess(const CFormatTableAccess&) = delete;
    CFormatTableAccess& operator=(const CFormatTableAccess&) = delete;

    const CEntry* Find(const CString& name) const
    {
        const auto it = m_mapMerged.find(name);
        return it == m_mapMerged.end() ? nullptr : &it->second;
    }
    const CString& GetKey() const { return m_strKey; }

private:
    CString m_strKey;
    std::unordered_map<CString, CEntry> m_mapMerged;
};

// One thread's tables and chains. Only its own thread touches it. A chain
// is found by its table and its base chain, which is what its key names.
class CXMLLoad::CFormatRegistry {
public:
    const CFormatTableAccess* GetAccess(const NODEFORMAT* table, const std::type_info& type,
                                        const CFormatTableAccess* base);

private:
    struct ChainKeyHash {
        std::size_t operator()(const std::pair<const void*, const void*>& key) const
        {
            return std::hash<const void*>()(key.first) * 31 + std::hash<const void*>()(key.second);
        }
    };

    std::unordered_map<const NODEFORMAT*, std::unique_ptr<CMapNodeName>> m_mapTable;
    std::unordered_map<std::pair<const void*, const void*>, std::unique_ptr<CFormatTableAccess>, ChainKeyHash>
        m_mapAccess;
};

// Thread id to that thread's registry, searched and grown under the
// library's XML format registry lock. Registries live until the process
// ends (thread ids are never reused).
class CXMLLoad::CFormatRegistryMap {
public:
    static CFormatRegistry& ForCurrentThread();

private:
    std::unordered_map<DWORD, std::unique_ptr<CFormatRegistry>> m_map;
};

// What one compile is expanding: "DefaultNode" files (by path, after the
// replace strings) and default nodes (by name).
struct CXMLLoad::CompileScope {
    static constexpr std::size_t kMaxDepth = 64;

    // Enters one expansion for its lifetime, unless it is already being
    // expanded or the nesting is too deep.
    class Entry {
    public:
        Entry(CompileScope& scope, bool isFile, const CString& key);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        bool Entered() const { return m_entered; }

    private:
        CompileScope& m_scope;
        bool m_entered;
    };

    std::vector<std::pair<bool, CString>> m_stack;
};

// The failure of the load running on this thread, built as it travels
// out: it starts where the load failed (a handler's report, a limit), and
// each enclosing level adds the child it was loading, while the child is
// of the same file. A handler that returns true after a failure below it
// has absorbed it. Depths are those of XMLLoad_Impl, the outermost 1.
class CXMLLoadFailure {
public:
    // An outermost load begins, or ends well: nothing has failed.
    static void Forget();
    // The load fails at this depth for the reason, before any child.
    static void Start(int depth, const CString& reason);
    // The child at this depth failed; `reason` when nothing below said why.
    static void ChildFailed(int depth, const CNodeData& child, const WCHAR* reason);
    // The child's handler at this depth returned true.
    static void ChildLoaded(int depth);
};
