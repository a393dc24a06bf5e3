// CPictureHolder: a picture object, held as 32-bit BGRA pixels, whose size
// is given in HIMETRIC units (hundredths of a millimetre) at the screen's
// 96 dots per inch, and which renders itself scaled into a device context.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/DC.h"
#include "platform/afx/Geometry.h"

class CPictureHolder {
public:
    CPictureHolder() = default;
    CPictureHolder(const CPictureHolder&) = delete;
    CPictureHolder& operator=(const CPictureHolder&) = delete;

    // A copy of a live bitmap's pixels. FALSE (the picture emptied) for an
    // unknown or deleted handle. The handle stays the caller's.
    BOOL CreateFromBitmap(HBITMAP bitmap);
    // A copy of width x height top-down BGRA pixels; FALSE (emptied) for
    // null pixels or a size not above 0.
    BOOL CreateFromPixels(int width, int height, const void* bgra);
    bool IsCreated() const { return !m_pixels.empty(); }

    // The size in HIMETRIC units (0 when empty).
    LONG GetWidth() const;
    LONG GetHeight() const;

    // Draws the whole picture scaled (nearest pixel) into `target` of the
    // context, writing only inside `bounds`, the target and the context's
    // clip. Nothing for an empty picture, a context without a surface or
    // an empty target.
    void Render(CDC* dc, const CRect& target, const CRect& bounds) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
