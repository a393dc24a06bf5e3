/*
 * Keeps a 32-bit pixel buffer, its size, its Win32 header and an optional device context in step.
 * The Create overloads empty the bitmap first and, once their input is accepted, reach Allocate,
 * which alone enforces the pixel limit and sets size and header; the pixels are filled in after
 * that. The device context from GetDC holds the address of the buffer, so it is released before
 * the buffer is freed or replaced. Drawing and saving only read the pixels and leave the bitmap as
 * it was.
 */
#include "platform/pictra/KDib.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/pictra/Blend.h"
#include "platform/pictra/ImageFile.h"

// The new bitmap's context stays null: were the handle copied, both destructors would delete it.
CKDib::CKDib(const CKDib& other)
    : m_width(other.m_width), m_height(other.m_height), m_header(other.m_header), m_pixels(other.m_pixels)
{}

CKDib& CKDib::operator=(const CKDib& other)
{
    if (this != &other) {
        // Assigning m_pixels may reallocate the buffer, so a context still pointing at it has to
        // go first.
        ReleaseDC();
        m_width = other.m_width;
        m_height = other.m_height;
        m_header = other.m_header;
        m_pixels = other.m_pixels;
    }
    return *this;
}

// The device context points into the pixel buffer, which moves with it.
CKDib::CKDib(CKDib&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_header(std::exchange(other.m_header, BITMAPINFOHEADER{})), m_pixels(std::move(other.m_pixels)),
      m_dc(std::exchange(other.m_dc, nullptr))
{
    // IsCreated looks only at m_pixels, so the source has to be empty to match its zeroed size.
    other.m_pixels.clear();
}

CKDib& CKDib::operator=(CKDib&& other) noexcept
{
    // Without this test, moving a bitmap onto itself would end with its own pixels cleared.
    if (this != &other) {
        ReleaseDC();
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_header = std::exchange(other.m_header, BITMAPINFOHEADER{});
        m_pixels = std::move(other.m_pixels);
        other.m_pixels.clear();
        m_dc = std::exchange(other.m_dc, nullptr);
    }
    return *this;
}

CKDib::~CKDib()
{
    ReleaseDC();
}

void CKDib::ReleaseDC()
{
    if (m_dc) {
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
}

void CKDib::Destroy()
{
    ReleaseDC();
    m_width = m_height = 0;
    m_header = BITMAPINFOHEADER{};
    m_pixels.clear();
    // clear alone keeps the capacity, which can be up to 256 MiB; this asks for the memory back.
    m_pixels.shrink_to_fit();
}

bool CKDib::Allocate(int cx, int cy)
{
    Destroy();
    // The product is taken in 64 bits because 65536 x 65536 would overflow an int. 8192 x 8192 is
    // exactly kMaxPixels and still passes.
    if (cx <= 0 || cy <= 0 || static_cast<long long>(cx) * cy > kMaxPixels)
        return false;
    m_pixels.assign(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), 0u);
    m_width = cx;
    m_height = cy;
    m_header.biWidth = cx;
    // In a Win32 DIB a negative height marks rows stored from the top down, which is how GetRow
    // addresses them.
    m_header.biHeight = -cy;
    m_header.biBitCount = 32;
    m_header.biCompression = BI_RGB;
    m_header.biSizeImage = static_cast<DWORD>(m_pixels.size() * 4);
    return true;
}

bool CKDib::Create(int cx, int cy)
{
    return Allocate(cx, cy);
}

bool CKDib::Create(int cx, int cy, COLORREF fill, BYTE alpha)
{
    if (!Allocate(cx, cy))
        return false;
    // The top byte is masked off to make room for the requested alpha: red, 0x000000FF as a
    // COLORREF, at alpha 128 is stored as 0x80FF0000.
    Fill((pictra::OpaqueBgra(fill) & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24));
    return true;
}

bool CKDib::Create(const CString& path)
{
    // A failed read never reaches CreateFromMemory, so the old bitmap has to be dropped here.
    Destroy();
    std::vector<std::uint8_t> data;
    return pictra::ReadWholeFile(path, data) && CreateFromMemory(data.data(), data.size());
}

bool CKDib::CreateFromMemory(const void* data, std::size_t size)
{
    // The old pixels are freed before decoding, so data must not point into this bitmap.
    Destroy();
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    if (!pictra::DecodeImage(static_cast<const std::uint8_t*>(data), size, w, h, pixels) || !Allocate(w, h))
        return false;
    // Allocate has set the size and header; its zeroed buffer is then replaced by the decoded one,
    // which also holds w * h pixels.
    m_pixels = std::move(pixels);
    return true;
}

bool CKDib::Create(HBITMAP bitmap, HANDLE /*palette*/)
{
    Destroy();
    int w = 0, h = 0;
    const std::uint32_t* bgra = nullptr;
    if (!GetBitmapPixels(bitmap, &w, &h, &bgra) || !Allocate(w, h))
        return false;
    // One copy is enough only because the source rows are taken as packed, w * 4 bytes each
    // without padding.
    std::memcpy(m_pixels.data(), bgra, m_pixels.size() * 4);
    return true;
}

bool CKDib::Create(const BITMAPINFO* info, const void* bits)
{
    // bmiHeader is passed by address, not copied, so the colour table or masks behind it stay
    // reachable. A null info becomes a null header, which is refused.
    return Create(info ? &info->bmiHeader : nullptr, bits);
}

namespace {

constexpr DWORD kBitFields = 3;
constexpr DWORD kLargestInfoHeader = 124;  // BITMAPV5HEADER

// The red, green and blue masks of 32-bit BI_BITFIELDS bits: only the
// standard layout is read. They lie 40 bytes into a header that holds
// them; a header of 40 bytes is taken to have the standard ones, and
// nothing after it is read.
bool HasStandardMasks(const BITMAPINFOHEADER* header)
{
    if (header->biSize < sizeof(BITMAPINFOHEADER) + 12)
        return true;
    DWORD masks[3];
    std::memcpy(masks, reinterpret_cast<const BYTE*>(header) + sizeof(BITMAPINFOHEADER), sizeof masks);
    return masks[0] == 0x00FF0000u && masks[1] == 0x0000FF00u && masks[2] == 0x000000FFu;
}

}  // namespace

bool CKDib::Create(const BITMAPINFOHEADER* header, const void* bits)
{
    // This resets m_header and frees the pixels, so neither argument may come from this same
    // bitmap.
    Destroy();
    if (!header || !bits || header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > kLargestInfoHeader ||
        header->biWidth <= 0 || header->biHeight == 0 || header->biPlanes != 1)
        return false;
    const int bpp = header->biBitCount;
    if (bpp != 8 && bpp != 24 && bpp != 32)
        return false;
    if (header->biCompression != BI_RGB &&
        !(header->biCompression == kBitFields && bpp == 32 && HasStandardMasks(header)))
        return false;
    const bool bottomUp = header->biHeight > 0;
    // Widened before negating, since the lowest 32-bit height has no positive int counterpart. The
    // limit on rows below then makes the cast back to int lossless.
    const long long rows = bottomUp ? header->biHeight : -static_cast<long long>(header->biHeight);
    if (rows > kMaxPixels || !Allocate(header->biWidth, static_cast<int>(rows)))
        return false;
    const int w = m_width, h = m_height;
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, and (120 +
    // 31) / 32 * 4 gives 16.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    const auto* palette = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + header->biSize);
    // A count of 0 means the full 256 entries, and larger counts are capped there because an 8-bit
    // index reaches no further.
    const std::size_t paletteSize = header->biClrUsed ? std::min<DWORD>(header->biClrUsed, 256) : 256;
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        // Bottom-up bits store the last row first: with h = 3, output row 0 reads stored row 2.
        const BYTE* row = static_cast<const BYTE*>(bits) + stride * static_cast<std::size_t>(bottomUp ? h - 1 - y : y);
        std::uint32_t* out = GetRow(y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p;
            if (bpp == 32) {
                // memcpy because bits need not be aligned for 32-bit reads.
                std::memcpy(&p, row + x * 4, 4);
                anyAlpha |= (p >> 24) != 0;
            } else if (bpp == 24) {
                const BYTE* q = row + x * 3;
                p = 0xFF000000u | (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[1]) << 8) |
                    q[0];
            } else {
                const std::size_t index = row[x];
                // An index past the colour table becomes opaque black instead of reading beyond
                // the table.
                const RGBQUAD c = index < paletteSize ? palette[index] : RGBQUAD{0, 0, 0, 0};
                p = 0xFF000000u | (static_cast<std::uint32_t>(c.rgbRed) << 16) |
                    (static_cast<std::uint32_t>(c.rgbGreen) << 8) | c.rgbBlue;
            }
            out[x] = p;
        }
    }
    // A single pixel with non-zero alpha is enough to keep every alpha value as it was given.
    if (bpp == 32 && !anyAlpha)
        for (std::uint32_t& p : m_pixels)
            p |= 0xFF000000u;
    return true;
}

std::uint32_t CKDib::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return GetRow(y)[x];
}

void CKDib::SetPixel(int x, int y, std::uint32_t bgra)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        GetRow(y)[x] = bgra;
}

void CKDib::Fill(std::uint32_t bgra)
{
    std::fill(m_pixels.begin(), m_pixels.end(), bgra);
}

bool CKDib::SaveAsPng(const CString& path) const
{
    std::vector<std::uint8_t> png;
    return IsCreated() && pictra::EncodePng(m_pixels.data(), m_width, m_height, png) &&
           pictra::WriteWholeFile(path, png.data(), png.size());
}

bool CKDib::DrawToDC(HDC dc, const CPoint& dest, const CSize& size, const CRect& paint) const
{
    DeviceContextSurface surface;
    if (!IsCreated() || size.cx <= 0 || size.cy <= 0 || !GetDeviceContextSurface(dc, &surface) || !surface.bits)
        return false;
    // The area is cut to the placed picture, the paint rectangle, the clip and the surface in
    // turn, so the loops below need no bounds checks on either side.
    CRect area = pictra::PlacedRect(dest, size);
    if (!area.IntersectRect(area, paint) || !area.IntersectRect(area, surface.clip) ||
        !area.IntersectRect(area, CRect(0, 0, surface.width, surface.height)))
        return false;
    // Source columns are the same for every row, so they are worked out once. A 100-pixel-wide
    // bitmap drawn 50 wide takes column 49 * 100 / 50 = 98 for its last pixel; rounding down keeps
    // the result below m_width.
    const bool scaled = size.cx != m_width || size.cy != m_height;
    std::vector<int> columns;
    if (scaled) {
        columns.resize(static_cast<std::size_t>(area.Width()));
        for (int x = area.left; x < area.right; ++x)
            columns[static_cast<std::size_t>(x - area.left)] =
                static_cast<int>((static_cast<long long>(x - dest.x) * m_width) / size.cx);
    }
    for (int y = area.top; y < area.bottom; ++y) {
        // stride counts bytes, so the row is found before the cast and area.left is added in
        // pixels.
        auto* out = reinterpret_cast<std::uint32_t*>(surface.bits + static_cast<std::ptrdiff_t>(y) * surface.stride) +
                    area.left;
        const int sy =
            scaled ? static_cast<int>((static_cast<long long>(y - dest.y) * m_height) / size.cy) : y - dest.y;
        const std::uint32_t* row = GetRow(sy);
        if (!scaled) {
            // Pixels are overwritten, alpha included; nothing is blended here.
            std::memcpy(out, row + (area.left - dest.x), static_cast<std::size_t>(area.Width()) * 4);
            continue;
        }
        for (int i = 0; i < area.Width(); ++i)
            out[i] = row[columns[static_cast<std::size_t>(i)]];
    }
    return true;
}

HDC CKDib::GetDC()
{
    // A null result is not remembered as a failure, so the next call tries again.
    if (!m_dc && IsCreated())
        m_dc = CreateSurfaceDC(reinterpret_cast<std::uint8_t*>(m_pixels.data()), m_width, m_height, GetStride());
    return m_dc;
}
