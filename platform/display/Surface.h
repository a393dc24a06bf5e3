// Window pixels kept in memory: one 32-bit BGRA, top-down buffer per
// window, the size of its client area. Backends paint through device
// contexts over these buffers (platform/winapi/Gdi.h) and read a window
// back as it shows, with its children drawn over it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/winapi/Types.h"

// An image of a window: BGRA pixels, top-down, `width` pixels a row.
struct CWindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // 0xAARRGGBB as the bytes B, G, R, A read; 0 outside the image.
    std::uint32_t At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[static_cast<std::size_t>(y) * width + x];
    }
    // Writes the image as an opaque RGB PNG; false on failure (no file is
    // left behind).
    bool SavePng(const std::string& path) const;
};

class CSurfaceStore {
public:
    // A device context over the window's pixels, which take the client size
    // (what fits of the old pixels is kept), clipped to `clip`. Null for an
    // empty size, or one of more than 2^27 pixels.
    HDC BeginPaint(HWND hwnd, SIZE client, const RECT& clip);
    void EndPaint(HWND hwnd, HDC dc);
    void Remove(HWND hwnd);
    // The window's client area as shown: its own pixels, then its visible
    // children's from the bottom of the z-order up, each clipped to its
    // parent's client area. A window never painted shows as 0. False for a
    // dead window or one too large for a surface.
    bool Compose(HWND hwnd, CWindowImage& out) const;
    // Calls `read` with the window's own pixels (BGRA, top-down, `width`
    // a row) under the store's lock, so that a backend can send them on
    // without a copy; false when the window was never painted.
    bool ReadPixels(HWND hwnd,
                    const std::function<void(const std::uint32_t* pixels, int width, int height)>& read) const;

private:
    struct Surface {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    void DrawChildren(HWND parent, POINT origin, const RECT& clip, CWindowImage& out) const;

    mutable std::mutex m_lock;
    std::unordered_map<HWND, std::shared_ptr<Surface>> m_surfaces;
    std::unordered_map<HDC, std::shared_ptr<Surface>> m_dcs;  // keeps a resized buffer alive for its DC
};
