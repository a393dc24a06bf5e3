/*
 * Keeps a process-wide registry of store objects by native path and serves decoded pictures out of
 * each store's file bytes. Loading indexes the entries as offsets into those bytes, and a picture
 * is decoded at its first request, then shared. The registry lock guards the path map, while each
 * store's own lock guards its bytes and index. Building assembles a whole store in memory, writes
 * it in one go and reloads the store object if that path is already open.
 */
#include "platform/pictra/KDibMapData.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/afx/File.h"
#include "platform/pictra/ImageFile.h"

namespace {

constexpr char kSignature[8] = {'Z', 'U', 'D', 'I', 'B', 'M', 'A', 'P'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;

// Loading, lookup and building all form their names here, so "a\b.bmp" finds an entry stored as
// "a/b.bmp". Case is kept and therefore matters.
std::u16string Key(const CString& name)
{
    std::u16string key = name.Std();
    std::replace(key.begin(), key.end(), u'\\', u'/');
    return key;
}

// Assembling single bytes works at any alignment and host byte order: 01 02 00 00 reads as 1 + 2 *
// 256 = 513.
std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Registry {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<CKDibMapData>> stores;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Unlike Instance, this never creates a store. The pointer outlives the lock because stores are
// not erased from the registry.
CKDibMapData* FindOpen(const std::string& key)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    const auto it = r.stores.find(key);
    return it == r.stores.end() ? nullptr : it->second.get();
}

bool IsImageName(const std::filesystem::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".bmp" || ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

CKDibMapData* CKDibMapData::Instance(const CString& path)
{
    const std::string key = CFile::NativePath(path);
    Registry& r = TheRegistry();
    // Held through Load as well, so threads asking for the same new path read the file once and
    // none gets a half-loaded store.
    std::lock_guard guard(r.lock);
    std::unique_ptr<CKDibMapData>& slot = r.stores[key];
    if (!slot) {
        slot.reset(new CKDibMapData(path));
        // The result is ignored: a store that failed to load stays registered and empty, and later
        // requests do not retry until Reload.
        slot->Load();
    }
    return slot.get();
}

CKDibMapData::CKDibMapData(const CString& path) : m_path(path) {}

bool CKDibMapData::Reload()
{
    return Load();
}

bool CKDibMapData::Load()
{
    std::vector<std::uint8_t> data;
    std::unordered_map<std::u16string, Entry> entries;
    // The size test comes first so that the signature, version and count reads stay inside the
    // buffer.
    bool loaded = pictra::ReadWholeFile(m_path, data) && data.size() >= kHeaderSize &&
                  std::memcmp(data.data(), kSignature, sizeof kSignature) == 0 && ReadLe32(data.data() + 8) == kVersion;
    if (loaded) {
        const std::uint32_t count = ReadLe32(data.data() + 12);
        std::size_t at = kHeaderSize;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t left = data.size() - at;
            if (left < 4)
                break;
            const std::size_t nameSize = ReadLe32(data.data() + at);
            // Subtracting from what is left, in this order, cannot wrap around. With 20 bytes left
            // and a name of 10, 6 remain after the name: 4 for the data length and at most 2 for
            // the data.
            if (nameSize > left - 4 || left - 4 - nameSize < 4)
                break;
            const char* name = reinterpret_cast<const char*>(data.data() + at + 4);
            const std::size_t dataAt = at + 4 + nameSize + 4;
            const std::size_t dataSize = ReadLe32(data.data() + dataAt - 4);
            if (dataSize > data.size() - dataAt)
                break;
            // The first of two entries with the same name wins, so the index may hold fewer
            // entries than the header's count.
            entries.try_emplace(Key(CString::FromUtf8(std::string_view(name, nameSize))),
                                Entry{dataAt, dataSize, nullptr, false});
            at = dataAt + dataSize;
        }
    } else {
        data.clear();
    }
    // Parsing ran on locals, so other threads saw the old contents until now. Bytes and index must
    // change under one lock, since the offsets are valid only for their own bytes.
    std::lock_guard guard(m_lock);
    m_data = std::move(data);
    m_entries = std::move(entries);
    m_loaded = loaded;
    return loaded;
}

bool CKDibMapData::IsLoaded() const
{
    std::lock_guard guard(m_lock);
    return m_loaded;
}

int CKDibMapData::GetCount() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_entries.size());
}

bool CKDibMapData::Exists(const CString& name) const
{
    std::lock_guard guard(m_lock);
    return m_entries.count(Key(name)) != 0;
}

std::shared_ptr<const CKDib> CKDibMapData::GetDib(const CString& name)
{
    std::lock_guard guard(m_lock);
    const auto it = m_entries.find(Key(name));
    if (it == m_entries.end())
        return nullptr;
    Entry& e = it->second;
    // Decoding under the lock keeps the bytes in place and prevents a second decode. A failure is
    // remembered, so a broken entry returns null without being tried again before a reload.
    if (!e.dib && !e.failed) {
        auto dib = std::make_shared<CKDib>();
        if (dib->CreateFromMemory(m_data.data() + e.offset, e.size))
            e.dib = std::move(dib);
        else
            e.failed = true;
    }
    return e.dib;
}

bool CKDibMapData::Build(const CString& storePath, const CString& folder, const CStringArray& names)
{
    CString base(folder);
    base.Replace(u'\\', u'/');
    if (!base.IsEmpty() && base[base.GetLength() - 1] != u'/')
        base += u'/';
    std::vector<std::uint8_t> out(kSignature, kSignature + sizeof kSignature);
    AppendLe32(out, kVersion);
    AppendLe32(out, static_cast<std::uint32_t>(names.GetSize()));
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        std::vector<std::uint8_t> file;
        const std::u16string key = Key(names.GetAt(i));
        // The length field has 32 bits, so a larger file cannot be stored. Returning here leaves
        // the existing store file untouched, because writing starts only after the last entry.
        if (!pictra::ReadWholeFile(base + CString(key), file) || file.size() > 0xFFFFFFFFu)
            return false;
        const std::string name = CString(key).ToUtf8();
        AppendLe32(out, static_cast<std::uint32_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        AppendLe32(out, static_cast<std::uint32_t>(file.size()));
        out.insert(out.end(), file.begin(), file.end());
    }
    if (!pictra::WriteWholeFile(storePath, out.data(), out.size()))
        return false;
    if (CKDibMapData* open = FindOpen(CFile::NativePath(storePath)))
        open->Reload();
    return true;
}

bool CKDibMapData::Build(const CString& storePath, const CString& folder)
{
    namespace fs = std::filesystem;
    const fs::path root(CFile::NativePath(folder));
    const fs::path store(CFile::NativePath(storePath));
    std::vector<std::string> found;
    std::error_code error, ignored;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(ignored) || !IsImageName(it->path()) || fs::equivalent(it->path(), store, ignored))
            continue;
        found.push_back(it->path().lexically_relative(root).generic_string());
    }
    // A folder walk that broke off would give an incomplete list, so nothing is built from it.
    if (error)
        return false;
    // Directory order is unspecified; sorting gives the same entry order for the same set of
    // files.
    std::sort(found.begin(), found.end());
    CStringArray names;
    for (const std::string& name : found)
        names.Add(CString::FromUtf8(name));
    return Build(storePath, folder, names);
}
