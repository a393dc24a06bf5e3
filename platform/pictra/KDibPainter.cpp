/*
 * Places a picture in a corner of a destination rectangle and works out which pixels a draw may
 * touch. The stretched draw sets the painter's size and then calls the derived class's drawing
 * method.
 */
#include "platform/pictra/KDibPainter.h"

#include <algorithm>
#include <climits>

#include "platform/pictra/Blend.h"

bool CKDibPainter::DrawToDib_SideBySize(CKDib* dib, const CRect& dest, const CRect& clip, const CSize& blank,
                                        int basePoint)
{
    // In 64 bits: a negative blank may make the size larger than the rectangle.
    const long long cx = std::min<long long>(static_cast<long long>(dest.right) - dest.left - blank.cx, INT_MAX);
    const long long cy = std::min<long long>(static_cast<long long>(dest.bottom) - dest.top - blank.cy, INT_MAX);
    if (cx <= 0 || cy <= 0)
        return false;
    const bool right = basePoint == BASEPOINT_RIGHTTOP || basePoint == BASEPOINT_RIGHTBOTTOM;
    const bool bottom = basePoint == BASEPOINT_LEFTBOTTOM || basePoint == BASEPOINT_RIGHTBOTTOM;
    // For dest (0, 0)-(100, 50) and blank (20, 10), the size is 80 by 40, and the right-bottom
    // corner puts it at (20, 10).
    const long long x = right ? dest.right - cx : dest.left;
    const long long y = bottom ? dest.bottom - cy : dest.top;
    if (x < INT_MIN || y < INT_MIN)  // the picture's left or top edge lies beyond any bitmap
        return false;
    // The size must be set before the draw, which reads it, and it remains set afterwards. A
    // negative blank makes the picture larger than dest, hence the narrowed clip.
    SetSize(CSize(static_cast<int>(cx), static_cast<int>(cy)));
    return DrawToDib(dib, CPoint(static_cast<int>(x), static_cast<int>(y)), clip & dest);
}

bool CKDibPainter::DrawArea(const CKDib* dib, const CPoint& pos, const CRect& clip, CRect& area) const
{
    if (!dib || m_size.cx <= 0 || m_size.cy <= 0)
        return false;
    return pictra::ClipArea(*dib, pictra::PlacedRect(pos, m_size), clip, area);
}
