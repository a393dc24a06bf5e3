// The compiled copy: writing a master's compiled tree and reading it back.
// The reader trusts nothing in the file: every count and length is checked
// against the bytes that are left before anything is made for it, and the
// nesting is limited, so a damaged copy fails to read instead of exhausting
// memory or the stack. Writing goes through an archive with a 4096-byte
// buffer; reading takes the file in one piece and decodes it in memory.
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <unordered_map>

#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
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
// Attribute pairs up to this many are matched by a search in order.
constexpr long long kLinearPairs = 32;

// Writes the node's record; `path` leads to it from the tree's root. On a
// failure the path is left leading to the node that could not be written.
void WriteNode(CArchive& ar, const CNodeData& node, std::vector<const CNodeData*>& path)
{
    path.push_back(&node);
    // A node still on the DOM was never loaded: the copy would be wrong.
    // A deeper tree could not be read back.
    if (!node.IsCompiledXML() || static_cast<int>(path.size()) - 1 > CXMLNodeDataMaster::kMaxCompiledDepth)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar << node.GetNodeName();
    const std::vector<CNodeData::CAttribute>& attributes = node.GetAryAttribute();
    ar.WriteCount(static_cast<DWORD_PTR>(attributes.size()));
    for (const auto& [key, value] : attributes)
        ar << key << value;
    ar << node.GetText();
    const std::vector<CNodeData*>& children = node.GetAryChildNodeData();
    ar << static_cast<int>(children.size());
    for (const CNodeData* child : children)
        WriteNode(ar, *child, path);
    path.pop_back();
}

// The system's word for a file error, or `fallback` when it gave none.
CString OsErrorText(const CFileException& error, const WCHAR* fallback)
{
    return error.m_lOsError > 0 ? CString::FromUtf8(std::strerror(static_cast<int>(error.m_lOsError)))
                                : CString(fallback);
}

}  // namespace

// Reads the records from the copy's bytes in memory (the trailer is not
// part of them).
class CCompiledXMLReader {
public:
    CCompiledXMLReader(const BYTE* data, std::size_t size, const CString& path)
        : m_pos(data), m_end(data + size), m_path(path)
    {}

    void Read(CXMLNodeDataMaster& master)
    {
        const auto count = static_cast<int>(U32());
        CheckCount(count, kMinEntityBytes);
        CXMLNodeDataMaster::CMapIncludeNode& includes = master.GetMapIncludeNode();
        CString name;
        for (int i = 0; i < count; ++i) {
            ReadString(name);
            auto tree = std::make_unique<CNodeData>(&master);
            ReadNode(*tree, 0);
            CNodeData*& slot = includes[name];
            delete slot;  // a repeated name keeps the last tree
            slot = tree.release();
        }
        ReadNode(master, 0);
    }

private:
    [[noreturn]] void Fail() const { AfxThrowArchiveException(CArchiveException::endOfFile, m_path); }

    std::size_t Left() const { return static_cast<std::size_t>(m_end - m_pos); }

    void Need(std::size_t bytes) const
    {
        if (Left() < bytes)
            Fail();
    }

    BYTE U8()
    {
        Need(1);
        return *m_pos++;
    }

    WORD U16()
    {
        Need(2);
        const WORD v = static_cast<WORD>(m_pos[0] | (m_pos[1] << 8));
        m_pos += 2;
        return v;
    }

    DWORD U32()
    {
        Need(4);
        const DWORD v = static_cast<DWORD>(m_pos[0]) | (static_cast<DWORD>(m_pos[1]) << 8) |
                        (static_cast<DWORD>(m_pos[2]) << 16) | (static_cast<DWORD>(m_pos[3]) << 24);
        m_pos += 4;
        return v;
    }

    void CheckCount(long long count, std::size_t minBytes) const
    {
        if (count < 0 || static_cast<unsigned long long>(count) > Left() / minBytes)
            AfxThrowArchiveException(CArchiveException::badIndex, m_path);
    }

    // A string as it stands in the file.
    struct RawString {
        const BYTE* bytes;
        std::size_t length;  // in units
        std::size_t unit;    // 2 for UTF-16, 1 for 8-bit text
    };

    // The archive's string: FF FEFF marks UTF-16; the length takes 1, 1+2
    // or 1+2+4 bytes.
    RawString ReadRaw()
    {
        std::size_t unit = 1;
        std::size_t length = U8();
        if (length == 0xFF) {
            WORD w = U16();
            if (w == 0xFFFE) {
                unit = 2;
                length = U8();
                if (length == 0xFF)
                    w = U16();
            }
            if (length == 0xFF)
                length = w < 0xFFFF ? w : U32();
        }
        Need(length * unit);
        const RawString raw{m_pos, length, unit};
        m_pos += length * unit;
        return raw;
    }

    static void Decode(const RawString& raw, CString& out)
    {
        if (raw.length == 0) {
            out.Empty();
        } else if (raw.unit == 1) {
            out = CString::FromAnsi(std::string_view(reinterpret_cast<const char*>(raw.bytes), raw.length));
        } else {
            // Into the string's own buffer: a reused string keeps its room.
            WCHAR* units = out.GetBufferSetLength(static_cast<int>(raw.length));
            std::memcpy(units, raw.bytes, raw.length * 2);
            if constexpr (std::endian::native == std::endian::big) {
                for (std::size_t i = 0; i < raw.length; ++i)
                    units[i] = static_cast<WCHAR>((units[i] >> 8) | (units[i] << 8));
            }
        }
    }

    void ReadString(CString& out) { Decode(ReadRaw(), out); }

    // Node names repeat: a few recent ones are known by their bytes, so
    // most names are neither decoded nor looked up again.
    void ReadNodeName(CNodeData& node)
    {
        const RawString raw = ReadRaw();
        const std::size_t bytes = raw.length * raw.unit;
        std::size_t slot = bytes * 31;
        if (bytes)
            slot += raw.bytes[0] * 7 + raw.bytes[bytes - 1];
        RecentName& recent = m_recent[slot % m_recent.size()];
        if (recent.slot && recent.unit == raw.unit && recent.bytes == bytes &&
            std::memcmp(recent.data, raw.bytes, bytes) == 0) {
            node.SetNameSlot(*recent.slot);
            return;
        }
        Decode(raw, m_text);
        node.SetNodeName(m_text);
        recent = RecentName{raw.bytes, bytes, raw.unit, &node.GetNameSlot()};
    }

    void ReadNode(CNodeData& node, int depth)
    {
        if (depth > CXMLNodeDataMaster::kMaxCompiledDepth)
            AfxThrowArchiveException(CArchiveException::badIndex, m_path);
        ReadNodeName(node);

        long long pairs = U16();
        if (pairs == 0xFFFF)
            pairs = U32();
        CheckCount(pairs, kMinPairBytes);
        std::vector<CNodeData::CAttribute>& attributes = node.m_aryAttribute;
        attributes.reserve(static_cast<std::size_t>(pairs));
        // A repeated key keeps its first place and takes the last value. A
        // node's few pairs are searched in order; beyond that the keys are
        // found by hash, so that a copy of many keys reads in linear time.
        const bool hashed = pairs > kLinearPairs;
        std::unordered_map<CString, std::size_t> places;
        for (long long i = 0; i < pairs; ++i) {
            CString key;
            CString value;
            ReadString(key);
            ReadString(value);
            if (!hashed) {
                node.SetAttribute(std::move(key), std::move(value));
                continue;
            }
            const auto [place, added] = places.try_emplace(key, attributes.size());
            if (added)
                attributes.emplace_back(std::move(key), std::move(value));
            else
                attributes[place->second].second = std::move(value);
        }

        CString text;
        ReadString(text);
        node.SetText(std::move(text));

        const auto children = static_cast<int>(U32());
        CheckCount(children, kMinNodeBytes);
        std::vector<CNodeData*>& out = node.Children();
        out.reserve(out.size() + static_cast<std::size_t>(children));
        for (int i = 0; i < children; ++i) {
            out.push_back(new (node.GetMaster()) CNodeData(node.GetMaster()));
            ReadNode(*out.back(), depth + 1);
        }
    }

    struct RecentName {
        const BYTE* data;  // in the file's bytes, alive while reading
        std::size_t bytes;
        std::size_t unit;
        const CNodeData::CNameSlot* slot;
    };

    const BYTE* m_pos;
    const BYTE* m_end;
    const CString& m_path;
    CString m_text;  // node names, reused: the master keeps one copy of each
    std::array<RecentName, 64> m_recent{};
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
        // The records, read in one piece.
        const auto size = static_cast<std::size_t>(length - sizeof(kTrailer));
        const std::unique_ptr<BYTE[]> data(new BYTE[size]);
        file.SeekToBegin();
        if (file.Read(data.get(), static_cast<UINT>(size)) != size)
            return false;
        file.Close();
        CCompiledXMLReader(data.get(), size, path).Read(*this);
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
    m_writeError.Clear();
    std::vector<const CNodeData*> nodes;  // the path to the node being written
    try {
        CFile file;
        CFileException openError;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &openError)) {
            m_writeError = CXMLLoadError(path, OsErrorText(openError, u"the file cannot be made"));
            AfxThrowArchiveException(CArchiveException::genericException);
        }
        CArchive ar(&file, CArchive::store, kBufferSize);
        ar << static_cast<int>(m_mapIncludeNode.GetCount());
        m_mapIncludeNode.ForEach([&ar, &nodes](const CString& name, const CNodeData* tree) {
            ar << name;
            WriteNode(ar, *tree, nodes);
        });
        WriteNode(ar, *this, nodes);
        ar.Write(kTrailer, sizeof(kTrailer));
        ar.Close();
        file.Close();
    } catch (...) {
        // No partial copy stays behind, nor an older one.
        if (m_writeError.IsEmpty())
            m_writeError = DescribeWriteFailure(path, nodes, std::current_exception());
        CKFile::RemoveSafe(path);
        throw;
    }
}

CXMLLoadError CXMLNodeDataMaster::DescribeWriteFailure(const CString& file, const std::vector<const CNodeData*>& path,
                                                       const std::exception_ptr& failure) const
{
    try {
        std::rethrow_exception(failure);
    } catch (const CFileException& e) {
        return CXMLLoadError(file, OsErrorText(e, u"the file cannot be written"));
    } catch (const CArchiveException&) {
        if (!path.empty())
            return DescribeUnwritable(path);
    } catch (const std::bad_alloc&) {
        return CXMLLoadError(file, u"out of memory while writing");
    } catch (...) {
    }
    return CXMLLoadError(file, u"the copy cannot be written");
}

CXMLLoadError CXMLNodeDataMaster::DescribeUnwritable(const std::vector<const CNodeData*>& path) const
{
    // The root of an entity's tree is named after the entity; the master's
    // own root has no name and is left out.
    std::vector<CString> names;
    for (const CNodeData* node : path) {
        if (node == this)
            continue;
        if (node == path.front())
            names.push_back(u"&" + node->GetNodeName() + u";");
        else
            names.push_back(CXMLLoadError::DescribeElement(*node));
    }
    const CNodeData& node = *path.back();
    const CString where = CXMLLoadError::JoinPath(names);
    if (node.IsCompiledXML()) {
        return CXMLLoadError(m_strPath, FormatCString(u"%s: elements nested deeper than %d cannot be kept in a copy",
                                                      where.GetString(), CXMLNodeDataMaster::kMaxCompiledDepth));
    }
    const auto failure = m_mapCompileFailure.find(&node);
    if (failure == m_mapCompileFailure.end()) {
        return CXMLLoadError(m_strPath, where + (node.GetAryChildNodeData().empty()
                                                     ? u": never loaded, so its content was not compiled "
                                                       u"(a node kept for later that nothing read)"
                                                     : u": a child did not compile"));
    }
    CXMLLoadError error = failure->second;
    if (where.IsEmpty())
        return error;
    if (error.file == m_strPath)
        error.message = where + u"/" + error.message;
    else
        error.message += u" (read for " + where + u")";
    return error;
}
