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

    const CNodeInfo* Find(const CString& name) const;
    const std::type_info& GetType() const { return *m_pType; }

private:
    std::unordered_map<CString, CNodeInfo> m_map;
    const std::type_info* m_pType;
};

// The tables of one class chain, base class first, and its key: the
// tables' addresses from the most derived to the base.
class CXMLLoad::CFormatTableAccess {
public:
    CFormatTableAccess(CString key, const CFormatTableAccess* base, const CMapNodeName* derived);

    const std::vector<const CMapNodeName*>& GetMaps() const { return m_aryMap; }
    const CString& GetKey() const { return m_strKey; }

private:
    std::vector<const CMapNodeName*> m_aryMap;
    CString m_strKey;
};

// One thread's tables and chains. Only its own thread touches it.
class CXMLLoad::CFormatRegistry {
public:
    const CMapNodeName* GetNameMap(const NODEFORMAT* table, const std::type_info& type);
    CFormatTableAccess* GetAccess(const CString& key, const CFormatTableAccess* base, const CMapNodeName* derived);

private:
    std::unordered_map<const NODEFORMAT*, std::unique_ptr<CMapNodeName>> m_mapTable;
    std::unordered_map<CString, std::unique_ptr<CFormatTableAccess>> m_mapAccess;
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
