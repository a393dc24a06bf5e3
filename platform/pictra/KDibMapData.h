// CKDibMapData: the bitmap store of a data folder, the file "dib.bmp_"
// that holds many image files in one, looked up by file name.
//
// File layout (numbers are unsigned 32-bit little-endian):
//   "ZUDIBMAP"              8 bytes, the signature
//   version                 1
//   entry count
//   entries, one after another:
//     name length, name     the file name relative to the data folder,
//                           UTF-8, "/" as separator
//     data length, data     the image file itself (BMP, PNG or JPEG)
// A store with another signature or version is refused whole. An entry
// whose lengths run past the end of the file is missing, and so is every
// entry after it; so are entries beyond the count.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/afx/Array.h"
#include "platform/afx/String.h"
#include "platform/pictra/KDib.h"

class CKDibMapData {
public:
    // The store of a file path, read on the first request; one store per
    // path for the life of the process. Thread-safe. A missing or refused
    // file gives an empty store.
    static CKDibMapData* Instance(const CString& path);

    // Writes the store `storePath` from image files of `folder`, each
    // entered under its name relative to the folder. False, and nothing
    // written, when a file cannot be read; a store already open for that
    // path is read again.
    static bool Build(const CString& storePath, const CString& folder, const CStringArray& names);
    // The same with every BMP, PNG and JPEG file below the folder, in
    // name order (the store file itself excluded).
    static bool Build(const CString& storePath, const CString& folder);

    CKDibMapData(const CKDibMapData&) = delete;
    CKDibMapData& operator=(const CKDibMapData&) = delete;

    const CString& GetPath() const { return m_path; }
    // True when the file was read and its signature and version are ours.
    bool IsLoaded() const;
    int GetCount() const;
    // Names compare exactly; "\" counts as "/".
    bool Exists(const CString& name) const;
    // The decoded picture of an entry, decoded once and shared; null when
    // there is no such entry or it is not an image.
    std::shared_ptr<const CKDib> GetDib(const CString& name);
    // Reads the file again; false when it is missing or refused.
    bool Reload();

private:
    explicit CKDibMapData(const CString& path);
    bool Load();

    struct Entry {
        std::size_t offset = 0;
        std::size_t size = 0;
        std::shared_ptr<const CKDib> dib;
        bool failed = false;
    };

    mutable std::mutex m_lock;
    CString m_path;
    bool m_loaded = false;
    std::vector<std::uint8_t> m_data;
    std::unordered_map<std::u16string, Entry> m_entries;
};
