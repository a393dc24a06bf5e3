#include "platform/pictra/KDibPainter.h"

#include "platform/pictra/Blend.h"

bool CKDibPainter::DrawToDib_SideBySize(CKDib* dib, const CRect& dest, const CRect& clip, const CSize& blank,
                                        int basePoint)
{
    const CSize size(dest.Width() - blank.cx, dest.Height() - blank.cy);
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    const bool right = basePoint == BASEPOINT_RIGHTTOP || basePoint == BASEPOINT_RIGHTBOTTOM;
    const bool bottom = basePoint == BASEPOINT_LEFTBOTTOM || basePoint == BASEPOINT_RIGHTBOTTOM;
    const CPoint pos(right ? dest.right - size.cx : dest.left, bottom ? dest.bottom - size.cy : dest.top);
    SetSize(size);
    return DrawToDib(dib, pos, clip & dest);
}

bool CKDibPainter::DrawArea(const CKDib* dib, const CPoint& pos, const CRect& clip, CRect& area) const
{
    if (!dib || m_size.cx <= 0 || m_size.cy <= 0)
        return false;
    return pictra::ClipArea(*dib, CRect(pos, m_size), clip, area);
}
