/*
 * Keeps bitmaps and device contexts in two process-wide tables keyed by the object's own address,
 * which doubles as the handle. Creation fills in the object first and takes the lock just to move
 * it into its table. Other calls look the handle up under that same lock, so a handle is compared,
 * never dereferenced.
 */
#include "platform/winapi/Gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Bitmap {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// Handles are addresses of live objects, found through one process-wide
// table each, so a stale or foreign handle is recognised and refused.
struct Tables {
    std::mutex lock;
    std::unordered_map<void*, std::unique_ptr<Bitmap>> bitmaps;
    std::unordered_map<void*, std::unique_ptr<DeviceContextSurface>> dcs;
};

Tables& TheTables()
{
    static Tables tables;
    return tables;
}

}  // namespace

HBITMAP CreateBitmapFromPixels(int width, int height, const void* bgra)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (bgra)
        std::memcpy(bitmap->pixels.data(), bgra, bitmap->pixels.size() * 4);
    Tables& t = TheTables();
    std::lock_guard guard(t.lock);
    // Taken before the move empties `bitmap`; the object itself does not move, so the address
    // stays its key.
    void* key = bitmap.get();
    t.bitmaps.emplace(key, std::move(bitmap));
    return static_cast<HBITMAP>(key);
}

bool GetBitmapPixels(HBITMAP handle, int* width, int* height, const std::uint32_t** bgra)
{
    Tables& t = TheTables();
    std::lock_guard guard(t.lock);
    const auto it = t.bitmaps.find(handle);
    if (it == t.bitmaps.end())
        return false;
    if (width)
        *width = it->second->width;
    if (height)
        *height = it->second->height;
    // Points into the bitmap's own storage, so it is valid only until DeleteObject.
    if (bgra)
        *bgra = it->second->pixels.data();
    return true;
}

BOOL DeleteObject(HGDIOBJ object)
{
    Tables& t = TheTables();
    std::lock_guard guard(t.lock);
    // Searches bitmaps only: an HDC gives FALSE here and needs DeleteDC.
    return t.bitmaps.erase(object) ? TRUE : FALSE;
}

HDC CreateSurfaceDC(std::uint8_t* bits, int width, int height, int stride)
{
    // Widened to 64 bits so that the product cannot overflow: a width of 600,000,000 needs
    // 2,400,000,000 bytes, more than an int stride can hold, and is refused.
    if (!bits || width <= 0 || height <= 0 || stride < static_cast<long long>(width) * 4)
        return nullptr;
    auto dc = std::make_unique<DeviceContextSurface>();
    dc->bits = bits;
    dc->width = width;
    dc->height = height;
    dc->stride = stride;
    dc->clip = RECT{0, 0, width, height};
    Tables& t = TheTables();
    std::lock_guard guard(t.lock);
    void* key = dc.get();
    t.dcs.emplace(key, std::move(dc));
    return static_cast<HDC>(key);
}

bool GetDeviceContextSurface(HDC dc, DeviceContextSurface* surface)
{
    Tables& t = TheTables();
    std::lock_guard guard(t.lock);
    const auto it = t.dcs.find(dc);
    if (it == t.dcs.end())
        return false;
    if (surface)
        *surface = *it->second;
    return true;
}

void SetDeviceContextClip(HDC dc, const RECT& clip)
{
    Tables& t = TheTables();
    std::lock_guard guard(t.lock);
    const auto it = t.dcs.find(dc);
    if (it == t.dcs.end())
        return;
    DeviceContextSurface& s = *it->second;
    // Intersects with the surface, not with the previous clip, so a later call can widen it again.
    // On a 100 x 50 surface {-5, 10, 200, 40} becomes {0, 10, 100, 40}.
    s.clip = RECT{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, s.width),
                  std::min(clip.bottom, s.height)};
}

BOOL DeleteDC(HDC dc)
{
    Tables& t = TheTables();
    std::lock_guard guard(t.lock);
    return t.dcs.erase(dc) ? TRUE : FALSE;
}
