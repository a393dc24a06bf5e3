#include "platform/pictra/KDibMonoAPI.h"

#include <algorithm>
#include <cstdlib>

#include "platform/pictra/Blend.h"

namespace {

bool Fill(CKDib& dib, const CRect& rect, const CRect& clip, std::uint32_t bgra, unsigned w)
{
    CRect area;
    if (w == 0 || !pictra::ClipArea(dib, rect, clip, area))
        return false;
    pictra::FillArea(dib, area, bgra, w);
    return true;
}

}  // namespace

bool CKDibMonoAPI::Draw(CKDib* dib, const CPoint& origin, COLORREF color, const CAryPnD& runs, int depth,
                        const CRect& clip)
{
    if (!dib)
        return false;
    const std::uint32_t bgra = pictra::OpaqueBgra(color);
    depth = std::clamp(depth, 0, 128);
    bool drawn = false;
    for (INT_PTR i = 0; i < runs.GetSize(); ++i) {
        const CPnD& run = runs[i];
        const int runDepth = std::clamp(run.depth, 0, 128) * depth / 128;
        const CRect rect(origin.x + run.x, origin.y + run.y, origin.x + run.x + run.length, origin.y + run.y + 1);
        drawn |= Fill(*dib, rect, clip, bgra, static_cast<unsigned>(runDepth) * 2);
    }
    return drawn;
}

bool CKDibMonoAPI::DrawBoxFrame(CKDib* dib, const CRect& rect, COLORREF color, double depth, const CRect& clip)
{
    if (!dib || rect.IsRectEmpty())
        return false;
    const std::uint32_t bgra = pictra::OpaqueBgra(color);
    const unsigned w = pictra::WeightOfRatio(depth);
    // Each pixel of the frame once: full top and bottom rows, then the
    // sides between them.
    bool drawn = Fill(*dib, CRect(rect.left, rect.top, rect.right, rect.top + 1), clip, bgra, w);
    if (rect.Height() > 1)
        drawn |= Fill(*dib, CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), clip, bgra, w);
    if (rect.Height() > 2) {
        drawn |= Fill(*dib, CRect(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1), clip, bgra, w);
        if (rect.Width() > 1)
            drawn |= Fill(*dib, CRect(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1), clip, bgra, w);
    }
    return drawn;
}

bool CKDibMonoAPI::DrawLine(CKDib* dib, const CKLine& line, COLORREF color, double ratio, const CRect& clip)
{
    if (!dib)
        return false;
    const std::uint32_t bgra = pictra::OpaqueBgra(color);
    const unsigned w = pictra::WeightOfRatio(ratio);
    const CPoint a = line.GetFrom(), b = line.GetTo();
    if (a.y == b.y || a.x == b.x)  // rows and columns as rectangles
        return Fill(*dib, CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1),
                    clip, bgra, w);
    CRect area;
    if (w == 0 || !pictra::ClipArea(*dib, dib->GetRect(), clip, area))
        return false;
    // Bresenham, each pixel tested against the clip.
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    bool drawn = false;
    while (true) {
        if (area.PtInRect(CPoint(x, y))) {
            std::uint32_t& p = dib->GetRow(y)[x];
            p = pictra::LerpPixel(p, bgra, w);
            drawn = true;
        }
        if (x == b.x && y == b.y)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return drawn;
}
