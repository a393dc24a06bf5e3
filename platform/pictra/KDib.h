// CKDib: a 32-bit BGRA bitmap, top-down. Pixel (x, y) is the 32-bit value
// GetRow(y)[x]: blue in the low byte, then green, red and alpha. Colours
// are not premultiplied; a bitmap that stands for a 24-bit one simply has
// its alpha ignored by whoever reads it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/winapi/Gdi.h"

class CKDib {
public:
    CKDib() = default;
    CKDib(const CKDib& other);  // copies the pixels, not the device context
    CKDib& operator=(const CKDib& other);
    CKDib(CKDib&& other) noexcept;
    CKDib& operator=(CKDib&& other) noexcept;
    ~CKDib();

    // The largest bitmap, in pixels (256 MiB of BGRA, 8192 x 8192): larger
    // sizes, whether asked for or declared by an image file, are refused
    // before anything is allocated.
    static constexpr long long kMaxPixels = 1LL << 26;

    // Each Create replaces the bitmap; on failure the bitmap is left empty.
    // A new bitmap cleared to 0 (transparent black). False for a
    // non-positive size or one over kMaxPixels.
    bool Create(int cx, int cy);
    // A new bitmap filled with a colour (red in the low byte, top byte
    // ignored) at the given alpha.
    bool Create(int cx, int cy, COLORREF fill, BYTE alpha = 255);
    // An image file: BMP, PNG or JPEG. False when the file is missing,
    // truncated or not an image.
    bool Create(const CString& path);
    // A copy of the pixels of a bitmap handle; the palette is not used.
    bool Create(HBITMAP bitmap, HANDLE palette);
    // A copy of DIB bits described by a header: 8 (with the colour table
    // that follows the header), 24 or 32 bits per pixel, uncompressed (or
    // 32 bits with the standard BI_BITFIELDS masks, which a 40-byte header
    // is taken to have), bottom-up (positive height) or top-down (negative
    // height). 32-bit bits whose alpha is 0 everywhere are taken as opaque.
    // The bits must hold every row the header describes. False for any
    // other header, and for one whose biSize is not that of a
    // BITMAPINFOHEADER up to a BITMAPV5HEADER (40..124).
    bool Create(const BITMAPINFOHEADER* header, const void* bits);
    bool Create(const BITMAPINFO* info, const void* bits);
    // An image file held in memory.
    bool CreateFromMemory(const void* data, std::size_t size);
    void Destroy();

    bool IsCreated() const { return !m_pixels.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    CSize GetSize() const { return CSize(m_width, m_height); }
    CRect GetRect() const { return CRect(0, 0, m_width, m_height); }
    // The header of the bitmap as a Win32 DIB: 32 bits, negative height.
    const BITMAPINFOHEADER* GetBitmapInfoHeader() const { return &m_header; }

    std::uint32_t* GetBits() { return m_pixels.data(); }
    const std::uint32_t* GetBits() const { return m_pixels.data(); }
    std::uint32_t* GetRow(int y) { return m_pixels.data() + static_cast<std::ptrdiff_t>(y) * m_width; }
    const std::uint32_t* GetRow(int y) const { return m_pixels.data() + static_cast<std::ptrdiff_t>(y) * m_width; }
    int GetStride() const { return m_width * 4; }  // bytes per row
    // 0 outside the bitmap; SetPixel ignores points outside it.
    std::uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t bgra);
    void Fill(std::uint32_t bgra);

    // Writes the bitmap as a PNG file with its alpha. Nothing is left
    // behind on failure.
    bool SaveAsPng(const CString& path) const;

    // Copies the bitmap into a device context: scaled (nearest pixel) to
    // `size` with its top-left corner at `dest`, writing only inside
    // `paint` and the context's clip. False when nothing could be drawn.
    bool DrawToDC(HDC dc, const CPoint& dest, const CSize& size, const CRect& paint) const;

    // A device context over the pixels, made on first use; it lives until
    // the bitmap is destroyed or created again.
    HDC GetDC();

private:
    bool Allocate(int cx, int cy);
    void ReleaseDC();

    int m_width = 0;
    int m_height = 0;
    BITMAPINFOHEADER m_header{};
    std::vector<std::uint32_t> m_pixels;
    HDC m_dc = nullptr;
};
