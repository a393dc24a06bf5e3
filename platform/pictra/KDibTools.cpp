#include "platform/pictra/KDibTools.h"

#include <algorithm>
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

bool CKDibTools::DrawFixedRatio(CKDib* dest, const CKDib* src, unsigned long param)
{
    if (!dest || !src || !dest->IsCreated() || !src->IsCreated())
        return false;
    const double sx = static_cast<double>(dest->GetWidth()) / src->GetWidth();
    const double sy = static_cast<double>(dest->GetHeight()) / src->GetHeight();
    double scale = (param & FIXEDRATIO_COVER) ? std::max(sx, sy) : std::min(sx, sy);
    if ((param & FIXEDRATIO_NOENLARGE) && scale > 1.0)
        scale = 1.0;
    const CSize size(std::max(1L, std::lround(src->GetWidth() * scale)), std::max(1L, std::lround(src->GetHeight() * scale)));
    int x = (dest->GetWidth() - size.cx) / 2;
    if (param & FIXEDRATIO_LEFT)
        x = 0;
    else if (param & FIXEDRATIO_RIGHT)
        x = dest->GetWidth() - size.cx;
    int y = (dest->GetHeight() - size.cy) / 2;
    if (param & FIXEDRATIO_TOP)
        y = 0;
    else if (param & FIXEDRATIO_BOTTOM)
        y = dest->GetHeight() - size.cy;

    CKDib scaled;
    const CKDib* picture = src;
    if (size != src->GetSize()) {
        if (!pictra::ResizeBgra(*src, size, scaled))
            return false;
        picture = &scaled;
    }
    CRect area;
    if (pictra::ClipArea(*dest, CRect(CPoint(x, y), size), dest->GetRect(), area))
        pictra::BlendImage(*dest, CPoint(x, y), picture->GetBits(), picture->GetWidth(), area, 128, true);
    return true;
}

HBITMAP CKDibTools::CreateHBitmap(const CKDib& dib)
{
    if (!dib.IsCreated())
        return nullptr;
    return CreateBitmapFromPixels(dib.GetWidth(), dib.GetHeight(), dib.GetBits());
}
