// The GDI objects that cross between the graphics, display and item
// layers: bitmaps (HBITMAP) and device contexts (HDC).
//
// A bitmap is 32-bit BGRA, top-down, owned by its handle until
// DeleteObject. A device context is a view on BGRA pixels owned by someone
// else (a window's surface, a bitmap held elsewhere): drawing through it
// writes those pixels, inside its clip rectangle.
#pragma once

#include <cstdint>

#include "platform/winapi/Types.h"

// ---- Bitmaps ----
// A new bitmap of width x height pixels copied from `bgra` (top-down rows
// of width * 4 bytes), or cleared to 0 when `bgra` is null. Null for a
// non-positive size.
HBITMAP CreateBitmapFromPixels(int width, int height, const void* bgra);
// The pixels of a live bitmap: false for an unknown or deleted handle.
bool GetBitmapPixels(HBITMAP bitmap, int* width, int* height, const std::uint32_t** bgra);
// Deletes a bitmap; false for an unknown handle (deleting twice is safe).
BOOL DeleteObject(HGDIOBJ object);

// ---- Device contexts ----
struct DeviceContextSurface {
    std::uint8_t* bits = nullptr;  // BGRA, top-down
    int width = 0;
    int height = 0;
    int stride = 0;         // bytes per row
    RECT clip{0, 0, 0, 0};  // in surface pixels; drawing outside it is dropped
};
// A device context over pixels that the caller owns and keeps alive until
// DeleteDC. The clip starts as the whole surface.
HDC CreateSurfaceDC(std::uint8_t* bits, int width, int height, int stride);
// The surface an HDC draws into: false for an unknown or deleted handle.
bool GetDeviceContextSurface(HDC dc, DeviceContextSurface* surface);
// Narrows the clip of a device context to `clip` (intersected with the
// surface).
void SetDeviceContextClip(HDC dc, const RECT& clip);
BOOL DeleteDC(HDC dc);
