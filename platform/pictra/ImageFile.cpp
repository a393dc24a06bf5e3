#include "platform/pictra/ImageFile.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/afx/File.h"
#include "platform/pictra/KDib.h"

namespace pictra {
namespace {

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// stb_image reads past the end of an uncompressed BMP as zeros; a BMP
// must hold every row its header promises.
bool IsWholeBmp(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kFileHeader = 14;
    if (size < kFileHeader + 16)
        return false;
    const std::uint32_t offBits = Le32(data + 10);
    const std::uint8_t* info = data + kFileHeader;
    const std::uint32_t infoSize = Le32(info);
    if (infoSize < 40) {
        if (infoSize != 12)  // the old OS/2 header: 16-bit sizes
            return false;
        const std::uint64_t w = info[4] | (info[5] << 8);
        const std::uint64_t h = info[6] | (info[7] << 8);
        const std::uint64_t bpp = info[10] | (info[11] << 8);
        return offBits + ((w * bpp + 31) / 32) * 4 * h <= size;
    }
    if (size < kFileHeader + 40)
        return false;
    const std::int64_t w = static_cast<std::int32_t>(Le32(info + 4));
    const std::int64_t h = static_cast<std::int32_t>(Le32(info + 8));
    const std::uint64_t bpp = info[14] | (info[15] << 8);
    const std::uint32_t compression = Le32(info + 16);
    if (compression != 0 && compression != 3)  // only BI_RGB and BI_BITFIELDS are sized by their rows
        return true;
    const std::uint64_t rows = static_cast<std::uint64_t>(h < 0 ? -h : h);
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(w < 0 ? -w : w) * bpp + 31) / 32) * 4;
    return offBits + rowBytes * rows <= size;
}

// stb_image knows more kinds than the three we read, and takes some of
// them (TGA) from any bytes that look remotely like a header: only
// files that start with the signature of a BMP, PNG or JPEG file reach it.
bool HasKnownSignature(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return (size >= sizeof png && std::memcmp(data, png, sizeof png) == 0) ||
           (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) ||
           (size >= 2 && data[0] == 'B' && data[1] == 'M');
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint32_t>& bgra)
{
    if (!data || size < 8 || size > static_cast<std::size_t>(INT_MAX) || !HasKnownSignature(data, size))
        return false;
    // The size the header declares is checked before anything is decoded:
    // a few bytes may declare an image of gigabytes.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        static_cast<long long>(w) * h > CKDib::kMaxPixels)
        return false;
    if (data[0] == 'B' && data[1] == 'M' && !IsWholeBmp(data, size))
        return false;
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!rgba)
        return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(rgba);
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    bgra.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + i * 4;
        bgra[i] = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                  (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
    stbi_image_free(rgba);
    width = w;
    height = h;
    return true;
}

bool EncodePng(const std::uint32_t* bgra, int width, int height, std::vector<std::uint8_t>& png)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = bgra[i];
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    png.clear();
    return stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4) != 0 && !png.empty();
}

bool ReadWholeFile(const CString& path, std::vector<std::uint8_t>& data)
{
    if (path.IsEmpty())
        return false;
    // Only a regular file is read: a folder reports a nonsense length, and
    // opening a pipe would wait for a writer.
    const std::string native = CFile::NativePath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error))
        return false;
    const std::uintmax_t length = std::filesystem::file_size(native, error);
    if (error || length > kMaxFileSize)
        return false;
    std::ifstream in(native, std::ios::binary);
    if (!in)
        return false;
    data.resize(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(length)))
        return false;
    return true;
}

bool WriteWholeFile(const CString& path, const void* data, std::size_t size)
{
    if (path.IsEmpty())
        return false;
    const std::string target = CFile::NativePath(path);
    static std::atomic<unsigned> counter{0};
    const std::string temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out);
        if (ok && size > 0)
            ok = static_cast<bool>(out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size)));
        if (ok)
            out.close();
        ok = ok && !out.fail();
    }
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

}  // namespace pictra
