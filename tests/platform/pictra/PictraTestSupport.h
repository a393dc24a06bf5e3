// What the graphics tests share: fonts, paths, pixels and small bitmaps.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/pictra/KDib.h"
#include "platform/winapi/Types.h"
#include "tests/support/Print.h"
#include "tests/support/TestTmp.h"

namespace pictra_test {

constexpr CRect kNoClip(0, 0, 32767, 32767);

// A BGRA pixel from its channels.
constexpr std::uint32_t Px(unsigned r, unsigned g, unsigned b, unsigned a = 255)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A font of the DejaVu family (fonts-dejavu-core), so that sizes do not
// depend on the machine's fonts. Negative heights are em pixels.
inline LOGFONTW Font(const char16_t* face = u"DejaVu Sans", int height = -12, int weight = FW_NORMAL)
{
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfWeight = weight;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        f.lfFaceName[i] = face[i];
    return f;
}

inline CString DataPath(const char* name)
{
    return CString::FromUtf8(std::string(ZU_TEST_DATA "/") + name);
}

inline CString TmpPath(const char* name)
{
    return CString::FromUtf8(zutest::TmpDir() + "/" + name);
}

// A bitmap of one colour.
inline CKDib Solid(int cx, int cy, std::uint32_t bgra)
{
    CKDib dib;
    dib.Create(cx, cy);
    dib.Fill(bgra);
    return dib;
}

inline std::vector<char> ReadBytes(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const CString& path, const std::vector<char>& bytes)
{
    std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pictra_test
