/*
 * Keeps a pixel buffer for each painted window and builds pictures from them. BeginPaint finds or
 * resizes the buffer and returns a DC that draws straight into it; EndPaint must follow to release
 * that DC. Compose copies a window's buffer and then lets DrawChildren lay the visible descendants
 * over it, and SavePng writes the result. m_lock guards both maps, and is held only around each
 * access, not for a whole composition.
 */
#include "platform/display/Surface.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stb_image_write.h>

#include "platform/winapi/Gdi.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"

namespace {

// The most pixels a window's buffer may hold (512 MiB; 16384 x 8192): a
// window larger than that has no pixels, so that a huge size asked for
// fails to paint instead of exhausting memory.
constexpr std::size_t kLargestSurfacePixels = std::size_t{1} << 27;

// The buffer for a client size, or false when it is empty, too large or
// cannot be had.
bool AllocatePixels(std::vector<std::uint32_t>& pixels, LONG cx, LONG cy)
{
    // Signs are tested first, since a negative size cast to size_t would become huge. Exactly
    // 16384 x 8192 still passes.
    if (cx <= 0 || cy <= 0 || static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy) > kLargestSurfacePixels)
        return false;
    try {
        pixels.assign(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool CWindowImage::SavePng(const std::string& path) const
{
    if (width <= 0 || height <= 0)
        return false;
    // Three bytes a pixel, with the top byte dropped: 0x00112233 is written as 11 22 33. The loop
    // runs over pixels, so its size must match width times height.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3))
        return true;
    // A failed write must not leave a partial picture behind; whatever stands at the path is
    // deleted.
    std::remove(path.c_str());
    return false;
}

HDC CSurfaceStore::BeginPaint(HWND hwnd, SIZE client, const RECT& clip)
{
    if (client.cx <= 0 || client.cy <= 0)
        return nullptr;
    std::lock_guard guard(m_lock);
    // A window not seen before gets a null entry here, which is filled below or erased again.
    std::shared_ptr<Surface>& s = m_surfaces[hwnd];
    if (!s || s->width != client.cx || s->height != client.cy) {
        auto resized = std::make_shared<Surface>();
        resized->width = client.cx;
        resized->height = client.cy;
        if (!AllocatePixels(resized->pixels, client.cx, client.cy)) {
            // Compose and ReadPixels dereference each entry they find, so a null one must not
            // remain.
            if (!s)
                m_surfaces.erase(hwnd);
            return nullptr;  // old pixels, if any, stay as they were
        }
        if (s) {
            // The part common to both sizes is kept and the rest is 0: going from 100 x 50 to 80 x
            // 60 copies 80 x 50. Rows are copied one by one because their lengths differ.
            const int w = std::min(s->width, resized->width), h = std::min(s->height, resized->height);
            for (int y = 0; y < h; ++y)
                std::copy_n(s->pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->width, w,
                            resized->pixels.begin() + static_cast<std::ptrdiff_t>(y) * resized->width);
        }
        s = std::move(resized);
    }
    const HDC dc =
        CreateSurfaceDC(reinterpret_cast<std::uint8_t*>(s->pixels.data()), s->width, s->height, s->width * 4);
    if (!dc)
        return nullptr;
    SetDeviceContextClip(dc, clip);
    // The DC draws through a raw pointer, so the surface is stored with it and outlives a Remove
    // or a resize that comes before EndPaint.
    m_dcs.emplace(dc, s);
    return dc;
}

void CSurfaceStore::EndPaint(HWND, HDC dc)
{
    std::lock_guard guard(m_lock);
    // Only a DC still listed is deleted, so a second EndPaint with the same handle does nothing.
    if (m_dcs.erase(dc))
        DeleteDC(dc);
}

void CSurfaceStore::Remove(HWND hwnd)
{
    std::lock_guard guard(m_lock);
    m_surfaces.erase(hwnd);
}

bool CSurfaceStore::Compose(HWND hwnd, CWindowImage& out) const
{
    RECT client;
    if (!GetClientRect(hwnd, &client))
        return false;
    out.width = client.right;
    out.height = client.bottom;
    out.pixels.clear();
    // An empty client area is no failure: the image stays without pixels and the call returns
    // true, though SavePng then refuses it.
    if (out.width > 0 && out.height > 0 && !AllocatePixels(out.pixels, out.width, out.height)) {
        out = CWindowImage{};
        return false;  // too large to be shown in memory
    }
    {
        std::lock_guard guard(m_lock);
        const auto it = m_surfaces.find(hwnd);
        if (it != m_surfaces.end()) {
            const Surface& s = *it->second;
            // The window may have changed size since it last painted; only the overlap is copied
            // and the remainder stays 0.
            const int w = std::min(s.width, out.width), h = std::min(s.height, out.height);
            for (int y = 0; y < h; ++y)
                std::copy_n(s.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.width, w,
                            out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
        }
    }
    // Called after the block above has released m_lock, because DrawChildren takes it for each
    // child.
    DrawChildren(hwnd, POINT{0, 0}, RECT{0, 0, out.width, out.height}, out);
    return true;
}

bool CSurfaceStore::ReadPixels(HWND hwnd, const std::function<void(const std::uint32_t*, int, int)>& read) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_surfaces.find(hwnd);
    if (it == m_surfaces.end())
        return false;
    // Runs under m_lock, so the pointer is good only during the call and the callback must not
    // call back into the store.
    read(it->second->pixels.data(), it->second->width, it->second->height);
    return true;
}

void CSurfaceStore::DrawChildren(HWND parent, POINT origin, const RECT& clip, CWindowImage& out) const
{
    const std::vector<HWND> children = GetChildWindows(parent);
    // Later copies overwrite earlier ones, so walking backwards leaves the first child in the list
    // on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const HWND child = *it;
        // Skipping a hidden child skips its descendants as well.
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        POINT at{0, 0};
        MapWindowPoints(child, parent, &at, 1);
        // Now in coordinates of the whole image: a child at (5, 0) in a parent at (10, 10) lands
        // at (15, 10).
        at = POINT{origin.x + at.x, origin.y + at.y};
        RECT size{};
        GetClientRect(child, &size);
        const RECT area{std::max(clip.left, at.x), std::max(clip.top, at.y), std::min(clip.right, at.x + size.right),
                        std::min(clip.bottom, at.y + size.bottom)};
        if (area.left >= area.right || area.top >= area.bottom)
            continue;
        {
            std::lock_guard guard(m_lock);
            const auto s = m_surfaces.find(child);
            if (s != m_surfaces.end()) {
                const Surface& src = *s->second;
                for (int y = area.top; y < area.bottom; ++y)
                    for (int x = area.left; x < area.right; ++x) {
                        // These cannot be negative, since area begins no further left or up than
                        // the child. Only the upper bounds need a test, for a surface smaller than
                        // the client area.
                        const int sx = x - at.x, sy = y - at.y;
                        if (sx < src.width && sy < src.height)
                            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                                src.pixels[static_cast<std::size_t>(sy) * src.width + sx];
                    }
            }
        }
        // Runs even if the child has never painted, as its own children may have. Passing area
        // clips them to the child.
        DrawChildren(child, at, area, out);
    }
}
