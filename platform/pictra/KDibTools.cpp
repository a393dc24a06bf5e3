/*
 * Paints boxes and bitmaps onto a destination bitmap through the blending and resampling helpers,
 * and makes bitmap handles from pixels. The functions are static and keep no state between calls.
 * The drawing ones first ask ClipArea which part of the destination they may touch and stop there
 * when nothing is left.
 */
#include "platform/pictra/KDibTools.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/pictra/Blend.h"
#include "platform/pictra/Resample.h"

bool CKDibTools::DrawBoxFill(CKDib* dib, const CRect& rect, COLORREF color, double depth, const CRect& clip)
{
    CRect area;
    if (!dib || !pictra::ClipArea(*dib, rect, clip, area))
        return false;
    const unsigned w = pictra::WeightOfRatio(depth);
    if (w == 0)
        return false;
    pictra::FillArea(*dib, area, pictra::OpaqueBgra(color), w);
    return true;
}

bool CKDibTools::DrawDib(CKDib* dest, const CPoint& pos, const CKDib* src, int depth, const CRect& clip)
{
    CRect area;
    if (!dest || !src || depth <= 0 || !pictra::ClipArea(*dest, pictra::PlacedRect(pos, src->GetSize()), clip, area))
        return false;
    const unsigned d = static_cast<unsigned>(std::min(depth, 128));
    bool opaque = d == 128;
    // Looks for a translucent pixel so that BlendImage can be told whether the source is opaque.
    // Just the visible part is read, in source coordinates: with pos.y 20 and area.top 25 the scan
    // starts at source row 5. Below depth 128 the scan is skipped, since the result needs blending
    // anyway.
    for (int y = area.top - pos.y; opaque && y < area.bottom - pos.y; ++y) {
        const std::uint32_t* row = src->GetRow(y) + (area.left - pos.x);
        opaque = std::all_of(row, row + area.Width(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    }
    pictra::BlendImage(*dest, pos, src->GetBits(), src->GetWidth(), area, d, opaque);
    return true;
}

bool CKDibTools::DrawFixedRatio(CKDib* dest, const CKDib* src, unsigned long param)
{
    if (!dest || !src || !dest->IsCreated() || !src->IsCreated())
        return false;
    const double sx = static_cast<double>(dest->GetWidth()) / src->GetWidth();
    const double sy = static_cast<double>(dest->GetHeight()) / src->GetHeight();
    // The smaller ratio fits the whole picture, the larger one covers the destination: 400 x 100
    // into 200 x 200 has ratios 0.5 and 2, giving 200 x 100 or 800 x 200.
    double scale = (param & FIXEDRATIO_COVER) ? std::max(sx, sy) : std::min(sx, sy);
    if ((param & FIXEDRATIO_NOENLARGE) && scale > 1.0)
        scale = 1.0;
    // A cover of a thin picture may be far larger than the destination: the
    // size is kept in range and only the part inside the destination made.
    const auto side = [scale](int length) {
        // A side never rounds down to nothing: a length of 1 at scale 0.1 stays 1 pixel.
        return static_cast<int>(std::clamp<double>(std::round(length * scale), 1.0, INT_MAX));
    };
    const CSize size(side(src->GetWidth()), side(src->GetHeight()));
    long long x = (static_cast<long long>(dest->GetWidth()) - size.cx) / 2;
    // Left wins when both flags are given, as top does below. In a cover these flags choose which
    // end of the picture stays in view.
    if (param & FIXEDRATIO_LEFT)
        x = 0;
    else if (param & FIXEDRATIO_RIGHT)
        x = dest->GetWidth() - size.cx;
    long long y = (static_cast<long long>(dest->GetHeight()) - size.cy) / 2;
    if (param & FIXEDRATIO_TOP)
        y = 0;
    else if (param & FIXEDRATIO_BOTTOM)
        y = dest->GetHeight() - size.cy;
    // The picture's corner lies at most one side length outside the
    // destination, so it fits an int.
    const CPoint at(static_cast<int>(x), static_cast<int>(y));

    CRect area;
    if (!pictra::ClipArea(*dest, pictra::PlacedRect(at, size), dest->GetRect(), area))
        return true;
    // At an unchanged size the pixels are used directly, without a resampling pass.
    if (size == src->GetSize()) {
        pictra::BlendImage(*dest, at, src->GetBits(), src->GetWidth(), area, 128, true);
        return true;
    }
    CKDib part;
    // Subtracting `at` turns destination coordinates into those of the scaled picture: an 800 wide
    // cover centred on 200 has at.x = -300, so columns 300 to 500 are made.
    if (!pictra::ResizeBgra(*src, size, area - at, part))
        return false;
    pictra::BlendImage(*dest, area.TopLeft(), part.GetBits(), part.GetWidth(), area, 128, true);
    return true;
}

HBITMAP CKDibTools::CreateHBitmap(const CKDib& dib)
{
    if (!dib.IsCreated())
        return nullptr;
    return CreateBitmapFromPixels(dib.GetWidth(), dib.GetHeight(), dib.GetBits());
}
