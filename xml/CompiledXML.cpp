// The compiled copy: writing a master's compiled tree and reading it back.
// The reader trusts nothing in the file: every count and length is checked
// against the bytes that are left before anything is made for it, and the
// nesting is limited, so a damaged copy fails to read instead of exhausting
// memory or the stack.
#include <cstring>
#include <memory>

#include "platform/afx/Archive.h"
#include "platform/fundo/KFile.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

constexpr BYTE kTrailer[4] = {'x', 'm', 'l', '_'};
constexpr UINT kBufferSize = 4096;

// The fewest bytes that records can take: a node is a one-byte name, a
// two-byte attribute count, a one-byte text and a four-byte child count; an
// attribute pair is two one-byte strings; an entity adds its name.
constexpr ULONGLONG kMinNodeBytes = 8;
constexpr ULONGLONG kMinPairBytes = 2;
constexpr ULONGLONG kMinEntityBytes = 1 + kMinNodeBytes;

[[noreturn]] void ThrowBadFormat()
{
    AfxThrowArchiveException(CArchiveException::badIndex);
}

void WriteNode(CArchive& ar, const CNodeData& node, int depth)
{
    // A node still on the DOM was never loaded: the copy would be wrong.
    // A deeper tree could not be read back.
    if (!node.IsCompiledXML() || depth > CXMLNodeDataMaster::kMaxCompiledDepth)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar << node.GetNodeName();
    const CMapStringToString& attributes = node.GetMapAttribute();
    ar.WriteCount(static_cast<DWORD_PTR>(attributes.GetCount()));
    attributes.ForEach([&ar](const CString& key, const CString& value) { ar << key << value; });
    ar << node.GetText();
    const std::vector<CNodeData*>& children = node.GetAryChildNodeData();
    ar << static_cast<int>(children.size());
    for (const CNodeData* child : children)
        WriteNode(ar, *child, depth + 1);
}

}  // namespace

class CCompiledXMLReader {
public:
    explicit CCompiledXMLReader(CArchive& ar) : m_ar(ar) {}

    void Read(CXMLNodeDataMaster& master)
    {
        int count = 0;
        m_ar >> count;
        CheckCount(count, kMinEntityBytes);
        CXMLNodeDataMaster::CMapIncludeNode& includes = master.GetMapIncludeNode();
        for (int i = 0; i < count; ++i) {
            CString name;
            m_ar >> name;
            auto tree = std::make_unique<CNodeData>(&master);
            ReadNode(*tree, 0);
            CNodeData*& slot = includes[name];
            delete slot;  // a repeated name keeps the last tree
            slot = tree.release();
        }
        ReadNode(master, 0);
    }

private:
    // The bytes before the trailer.
    ULONGLONG DataLeft() const
    {
        const ULONGLONG left = m_ar.GetBytesLeft();
        return left > sizeof(kTrailer) ? left - sizeof(kTrailer) : 0;
    }

    void CheckCount(long long count, ULONGLONG minBytes) const
    {
        if (count < 0 || static_cast<ULONGLONG>(count) > DataLeft() / minBytes)
            ThrowBadFormat();
    }

    void ReadNode(CNodeData& node, int depth)
    {
        if (depth > CXMLNodeDataMaster::kMaxCompiledDepth)
            ThrowBadFormat();
        CString text;
        m_ar >> text;
        node.SetNodeName(text);

        const auto pairs = static_cast<long long>(m_ar.ReadCount());
        CheckCount(pairs, kMinPairBytes);
        for (long long i = 0; i < pairs; ++i) {
            CString key;
            CString value;
            m_ar >> key >> value;
            node.SetAttribute(key, value);
        }

        m_ar >> text;
        node.SetText(text);

        int children = 0;
        m_ar >> children;
        CheckCount(children, kMinNodeBytes);
        std::vector<CNodeData*>& out = node.Children();
        out.reserve(out.size() + static_cast<std::size_t>(children));
        for (int i = 0; i < children; ++i) {
            out.push_back(new CNodeData(node.GetMaster()));
            ReadNode(*out.back(), depth + 1);
        }
    }

    CArchive& m_ar;
};

bool CXMLNodeDataMaster::OpenFileCompiledXML(const CString& path)
{
    Destroy();
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return false;
        const ULONGLONG length = file.GetLength();
        if (length < sizeof(kTrailer))
            return false;
        BYTE trailer[sizeof(kTrailer)] = {};
        file.Seek(static_cast<LONGLONG>(length - sizeof(kTrailer)), CFile::begin);
        if (file.Read(trailer, sizeof(trailer)) != sizeof(trailer) ||
            std::memcmp(trailer, kTrailer, sizeof(kTrailer)) != 0)
            return false;
        file.SeekToBegin();
        {
            CArchive ar(&file, CArchive::load, kBufferSize);
            CCompiledXMLReader(ar).Read(*this);
            ar.Close();
        }
        file.Close();
        m_strPath = path;
        return true;
    } catch (const std::exception&) {
        // Archive, file and memory failures alike: the copy is unusable.
        Destroy();
        return false;
    }
}

void CXMLNodeDataMaster::WriteCompiledXML(const CString& path)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
            AfxThrowArchiveException(CArchiveException::genericException);
        CArchive ar(&file, CArchive::store, kBufferSize);
        ar << static_cast<int>(m_mapIncludeNode.GetCount());
        m_mapIncludeNode.ForEach([&ar](const CString& name, const CNodeData* tree) {
            ar << name;
            WriteNode(ar, *tree, 0);
        });
        WriteNode(ar, *this, 0);
        ar.Write(kTrailer, sizeof(kTrailer));
        ar.Close();
        file.Close();
    } catch (...) {
        // No partial copy stays behind, nor an older one.
        CKFile::RemoveSafe(path);
        throw;
    }
}
