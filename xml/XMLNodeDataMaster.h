// CXMLNodeDataMaster: the root node of one opened skin file, with what the
// compile step needs for it: the entity trees, the replace strings, the
// named default nodes and the DOM document. It also writes its compiled
// tree as a compiled copy and reads such a copy back instead of XML.
//
// Compiled copy, little-endian, no header: the entity count (int32), each
// entity as its name (string) and node record, the root's node record, and
// the trailer "xml_". A node record is its name, its attribute count (16
// bits, or 0xFFFF and 32 bits) and pairs, its text, its child count (int32)
// and its children. Strings are in the archive's UTF-16 form.
#pragma once

#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/afx/Map.h"
#include "xml/NodeData.h"
#include "xml/XMLLoadError.h"

class CDomIO;

class CXMLNodeDataMaster : public CNodeData {
public:
    // Entity name to the tree of that entity; owns the trees.
    class CMapIncludeNode : public CTypedPtrMap<CMapStringToPtr, CString, CNodeData*> {
    public:
        using CTypedPtrMap::CTypedPtrMap;
    };
    // Default-node name to its "Define_DefaultNode" element; one reference
    // held per value.
    class CMapDefaultNode : public CTypedPtrMap<CMapStringToPtr, CString, IXMLDOMNode*> {
    public:
        using CTypedPtrMap::CTypedPtrMap;
        ~CMapDefaultNode() override;
        // Stores the node with a reference, releasing one it replaces.
        void SetNode(const CString& name, IXMLDOMNode* node);
    };

    // Deepest node of a compiled copy below the root (the parser's own
    // limit for element nesting).
    static constexpr int kMaxCompiledDepth = 256;

    CXMLNodeDataMaster();
    ~CXMLNodeDataMaster() override;

    // Empties everything: include trees, default nodes, the document, the
    // path, the replace strings and the tree.
    void Destroy();

    // Parses the XML file; its top-level nodes are compiled by the first
    // load. False (and empty) on any failure, GetOpenError saying why.
    bool OpenFileXML(const CString& path);
    // Reads a compiled copy. False (and empty) when the file is missing, is
    // not a copy (trailer) or does not read back soundly.
    bool OpenFileCompiledXML(const CString& path);
    // Writes the compiled tree. Throws CArchiveException when the file
    // cannot be made or a node is not compiled, and lets a file error
    // through; the file is removed on every failure, GetWriteError saying
    // why.
    void WriteCompiledXML(const CString& path);

    // ours: why the last OpenFileXML failed: the file (the skin, or the DTD
    // or entity file it reads), the parser's line, column and message, or
    // that the file is not found, not a regular file or not readable.
    // Empty after one that succeeded.
    const CXMLLoadError& GetOpenError() const { return m_openError; }
    // ours: why the last WriteCompiledXML failed: for a tree that is not
    // wholly compiled, the first element (in the order of the copy) that
    // is not, with the reason its compile step gave. Empty after a write
    // that succeeded.
    const CXMLLoadError& GetWriteError() const { return m_writeError; }

    bool IsOpened() const { return !m_strPath.IsEmpty(); }
    const CString& GetOpendXmlPath() const { return m_strPath; }

    // Replace strings apply to the file paths of "DefaultNode" elements
    // compiled after they are set; opening a file empties them.
    void SetReplaceString(const CString& key, const CString& value) { m_mapReplaceString.SetAt(key, value); }
    const CMapStringToString& GetMapRelapceString() const { return m_mapReplaceString; }

    // ours, for the loader.
    CMapIncludeNode& GetMapIncludeNode() { return m_mapIncludeNode; }
    // Null unless an XML file is open (or a DOM node is being loaded).
    CMapDefaultNode* GetMapDefaultNode() { return m_pMapDefaultNode; }
    // ours, for the loader: the compile step of `parent`'s children failed.
    // The first reason per parent is kept until the master is emptied; the
    // copy's writer names it (GetWriteError).
    bool HasCompileFailure(const CNodeData* parent) const { return m_mapCompileFailure.contains(parent); }
    void NoteCompileFailure(const CNodeData* parent, CXMLLoadError error)
    {
        m_mapCompileFailure.try_emplace(parent, std::move(error));
    }

    // ours: appends to this master's tree a copy of a compiled node and its
    // subtree, each entity include replaced by the entity tree's children
    // (an include of no known entity is dropped), so that the copy holds
    // no pointer into the source's master. Null, with nothing appended,
    // when a node of the subtree is not compiled or the copy would nest
    // deeper than kMaxCompiledDepth (entities included in each other).
    CNodeData* AppendCopyOfNode(const CNodeData& source);

private:
    friend class CNodeData;
    friend class CXMLLoad;

    // Memory for one node of this master, kept until the master is emptied.
    void* AllocateNode(std::size_t size);
    // The one copy of a node name that the nodes of this master share.
    const CNameSlot& InternName(const CString& name) { return *m_mapName.try_emplace(name).first; }

    void DeleteIncludeNodes();
    bool CopyChildrenInto(const CNodeData& source, CNodeData& target, int depth);
    // Why writing the copy at `file` failed, `path` leading from the root
    // to the node being written; DescribeUnwritable when that node is the
    // cause.
    CXMLLoadError DescribeWriteFailure(const CString& file, const std::vector<const CNodeData*>& path,
                                       const std::exception_ptr& failure) const;
    CXMLLoadError DescribeUnwritable(const std::vector<const CNodeData*>& path) const;

    CMapIncludeNode m_mapIncludeNode{10};
    CMapStringToString m_mapReplaceString{10};
    CString m_strPath;
    CDomIO* m_pDomIO = nullptr;
    CMapDefaultNode* m_pMapDefaultNode = nullptr;
    std::unordered_map<CString, CNameCache> m_mapName;
    std::vector<std::unique_ptr<std::max_align_t[]>> m_aryNodeBlock;
    std::byte* m_pNodeNext = nullptr;  // the free part of the last block
    std::byte* m_pNodeEnd = nullptr;
    CXMLLoadError m_openError;
    CXMLLoadError m_writeError;
    std::unordered_map<const CNodeData*, CXMLLoadError> m_mapCompileFailure;
};
