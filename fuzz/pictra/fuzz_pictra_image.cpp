// Bytes as a picture, drawn into a bitmap every way the painters draw one.
// The first byte chooses how the rest makes the picture: an image file in
// memory, DIB bits behind a BITMAPINFOHEADER, or a bitmap store file (its
// entry "a"). A block of drawing parameters follows that byte; the
// picture's bytes come after it.
#include <cstring>
#include <vector>

#include <stb_image.h>

#include "Zu.h"
#include "fuzz/FuzzScratch.h"
#include "fuzz/pictra/FuzzBytes.h"

namespace {

constexpr std::size_t kParameters = 64;
// Larger images are skipped so that each input stays fast; the bitmap
// limit itself is a test's business.
constexpr long long kMaxFuzzPixels = 1 << 20;

bool FromImageFile(const std::uint8_t* data, std::size_t size, CKDib& dib)
{
    int w = 0, h = 0, channels = 0;
    if (size < 8 || size > (1u << 24) ||
        (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) &&
         static_cast<long long>(w) * h > kMaxFuzzPixels))
        return false;
    return dib.CreateFromMemory(data, size);
}

// The header is the first 40 bytes (aligned in a copy of its own); the
// bits are passed only when the bytes hold all that the header promises,
// as a caller must.
bool FromDibBits(const std::uint8_t* data, std::size_t size, CKDib& dib)
{
    if (size < sizeof(BITMAPINFOHEADER))
        return false;
    std::vector<std::uint32_t> copy((size + 3) / 4);
    std::memcpy(copy.data(), data, size);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(copy.data());
    const long long rows = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
    const long long stride = ((static_cast<long long>(header->biWidth) * header->biBitCount + 31) / 32) * 4;
    long long info = header->biSize;
    if (header->biBitCount == 8)
        info += 4LL * (header->biClrUsed && header->biClrUsed < 256 ? header->biClrUsed : 256);
    const bool sane = header->biSize >= sizeof(BITMAPINFOHEADER) && header->biSize <= 124 && header->biWidth > 0;
    if (sane && (rows * header->biWidth > kMaxFuzzPixels || info + stride * rows > static_cast<long long>(size)))
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy.data());
    if (header->biSize & 1)  // now and then through BITMAPINFO
        return dib.Create(reinterpret_cast<const BITMAPINFO*>(header), bytes + (sane ? info : 0));
    return dib.Create(header, bytes + (sane ? info : 0));
}

bool FromStore(const std::uint8_t* data, std::size_t size, CKDib& dib)
{
    const CString path = zufuzz::WriteScratch("dib.bmp_", data, size);
    if (path.IsEmpty())
        return false;
    CKDibMapData* store = CKDibMapData::Instance(path);
    store->Reload();
    store->Exists(u"b\\c");
    const std::shared_ptr<const CKDib> picture = store->GetDib(u"a");
    if (!picture || static_cast<long long>(picture->GetWidth()) * picture->GetHeight() > kMaxFuzzPixels)
        return false;
    dib = *picture;
    return true;
}

void Draw(const CKDib& picture, zufuzz::Bytes& in)
{
    CKDib target;
    target.Create(64, 48, RGB(in.Byte(), in.Byte(), in.Byte()), in.Byte());

    CKDibChara chara;
    if (chara.Create(&picture, in.Size())) {
        chara.SetColorDepth(in.Number());
        chara.DrawToDib(&target, in.Point(), in.Rect());
        chara.DrawToDib_SideBySize(&target, in.Rect(), in.Rect(), in.Size(), in.Byte() % 5);
    }
    CKDibCharaMono mono;
    if (mono.Create(&picture, in.Size())) {
        mono.SetColor(in.U32());
        mono.DrawToDib(&target, in.Point(), in.Rect());
    }
    CKDibTools::DrawDib(&target, in.Point(), &picture, in.Number(), in.Rect());
    CKDibTools::DrawFixedRatio(&target, &picture, in.Byte());
    picture.DrawToDC(target.GetDC(), in.Point(), in.Size(), in.Rect());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + kParameters)
        return 0;
    zufuzz::Bytes parameters(data + 1, kParameters);
    const std::uint8_t* picture = data + 1 + kParameters;
    const std::size_t pictureSize = size - 1 - kParameters;
    CKDib dib;
    bool made = false;
    switch (data[0] % 3) {
    case 0: made = FromImageFile(picture, pictureSize, dib); break;
    case 1: made = FromDibBits(picture, pictureSize, dib); break;
    default: made = FromStore(picture, pictureSize, dib); break;
    }
    if (made)
        Draw(dib, parameters);
    return 0;
}
