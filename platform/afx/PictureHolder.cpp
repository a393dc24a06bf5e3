/*
 * Copies a bitmap or raw pixels into a holder and later draws them, scaled, straight into a device
 * context's pixel memory. Both ways of creating end in CreateFromPixels, which empties the holder
 * first, so a failed call leaves no old picture behind. Render only reads the copy.
 */
#include "platform/afx/PictureHolder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Heights pass through cx too, so both axes share one scale: 96 pixels are one inch, or 2540
// units.
LONG ToHimetric(int pixels)
{
    SIZE size{pixels, 0};
    CDC().DPtoHIMETRIC(&size);
    return size.cx;
}

}  // namespace

BOOL CPictureHolder::CreateFromBitmap(HBITMAP bitmap)
{
    int width = 0;
    int height = 0;
    const std::uint32_t* bgra = nullptr;
    if (!bitmap || !GetBitmapPixels(bitmap, &width, &height, &bgra)) {
        CreateFromPixels(0, 0, nullptr);
        return FALSE;
    }
    return CreateFromPixels(width, height, bgra);
}

BOOL CPictureHolder::CreateFromPixels(int width, int height, const void* bgra)
{
    m_pixels.clear();
    m_width = m_height = 0;
    if (!bgra || width <= 0 || height <= 0)
        return FALSE;
    try {
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        m_pixels.resize(count);
        std::memcpy(m_pixels.data(), bgra, count * sizeof(std::uint32_t));
    } catch (const std::bad_alloc&) {
        m_pixels.clear();
        return FALSE;
    }
    // Set only after the copy succeeded, so the size stays 0 unless m_pixels holds width * height
    // entries.
    m_width = width;
    m_height = height;
    return TRUE;
}

LONG CPictureHolder::GetWidth() const
{
    return ToHimetric(m_width);
}

LONG CPictureHolder::GetHeight() const
{
    return ToHimetric(m_height);
}

void CPictureHolder::Render(CDC* dc, const CRect& target, const CRect& bounds) const
{
    DeviceContextSurface surface;
    if (!IsCreated() || !dc || !GetDeviceContextSurface(dc->GetSafeHdc(), &surface) || target.IsRectEmpty())
        return;
    CRect area;
    if (!area.IntersectRect(target, bounds))
        return;
    const CRect clip(surface.clip.left, surface.clip.top, surface.clip.right, surface.clip.bottom);
    if (!area.IntersectRect(area, clip))
        return;
    const LONGLONG tw = target.Width();
    const LONGLONG th = target.Height();
    for (int y = area.top; y < area.bottom; ++y) {
        // Multiplies before dividing, in 64 bits to avoid overflow: with m_height 4 and a target 8
        // high, row 3 reads 3 * 4 / 8 = 1. As y stays inside the target, sy stays below m_height.
        const LONGLONG sy = (static_cast<LONGLONG>(y) - target.top) * m_height / th;
        auto* row = reinterpret_cast<std::uint32_t*>(surface.bits + static_cast<std::size_t>(y) * surface.stride);
        for (int x = area.left; x < area.right; ++x) {
            const LONGLONG sx = (static_cast<LONGLONG>(x) - target.left) * m_width / tw;
            row[x] = m_pixels[static_cast<std::size_t>(sy * m_width + sx)];
        }
    }
}
