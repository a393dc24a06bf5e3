/*
 * Paints runs, frames and lines of one colour by blending it into the bitmap at a weight. Runs,
 * frames and straight rows or columns become rectangles that are clipped and filled, while slanted
 * lines are stepped pixel by pixel within the clipped area. Coordinates are widened to 64 bits
 * before sums that could overflow an int. The drawing calls return true only if something was
 * painted, and a weight of 0 paints nothing.
 */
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
        // Both depths are out of 128 and the doubled product is the blend weight: 64 and 64 give
        // 32, hence weight 64. The division truncates, so run depth 1 at depth 64 becomes 0 and is
        // not drawn.
        const int runDepth = std::clamp(run.depth, 0, 128) * depth / 128;
        const long long x = static_cast<long long>(origin.x) + run.x, y = static_cast<long long>(origin.y) + run.y;
        const CRect rect = pictra::ClampedRect(x, y, x + run.length, y + 1);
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
    // sides between them. A non-empty rectangle may still be wider than an
    // int counts.
    const long long width = static_cast<long long>(rect.right) - rect.left;
    const long long height = static_cast<long long>(rect.bottom) - rect.top;
    bool drawn = Fill(*dib, CRect(rect.left, rect.top, rect.right, rect.top + 1), clip, bgra, w);
    // With a height of 1 the bottom row is the top row, and filling it again would blend the
    // colour twice.
    if (height > 1)
        drawn |= Fill(*dib, CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), clip, bgra, w);
    if (height > 2) {
        // The sides leave out both rows, so corners are not blended twice: a 5 by 4 frame paints 5
        // + 5 + 2 + 2 = 14 pixels.
        drawn |= Fill(*dib, CRect(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1), clip, bgra, w);
        if (width > 1)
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
    // The added 1 includes the far end, as rectangles exclude their right and bottom edges. A
    // single point also ends here, so the major length used as a divisor below is never 0.
    if (a.y == b.y || a.x == b.x)  // rows and columns as rectangles
        return Fill(*dib,
                    pictra::ClampedRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1LL,
                                        std::max(a.y, b.y) + 1LL),
                    clip, bgra, w);
    CRect area;
    if (w == 0 || !pictra::ClipArea(*dib, dib->GetRect(), clip, area))
        return false;
    // Bresenham's pixels, rounding half up: step i of the major axis moves
    // the minor one by floor((2 i minor + major) / (2 major)). Computed
    // directly (in 128 bits: the ends may lie 2^32 apart), so only the steps
    // whose major coordinate lies in the area are visited.
    const bool xMajor = std::llabs(static_cast<long long>(b.x) - a.x) >= std::llabs(static_cast<long long>(b.y) - a.y);
    const long long from = xMajor ? a.x : a.y, to = xMajor ? b.x : b.y;
    const long long minorFrom = xMajor ? a.y : a.x, minorTo = xMajor ? b.y : b.x;
    const long long major = std::llabs(to - from), minor = std::llabs(minorTo - minorFrom);
    const int step = to > from ? 1 : -1, minorStep = minorTo > minorFrom ? 1 : -1;
    const long long low = xMajor ? area.left : area.top, high = (xMajor ? area.right : area.bottom) - 1LL;
    // Solves for the steps whose major coordinate lies in low..high. From -100 to 50 with 0..99
    // visible, steps 100 to 150 remain; from 50 to -100, steps 0 to 50.
    const long long first = std::max(0LL, step > 0 ? low - from : from - high);
    const long long last = std::min(major, step > 0 ? high - from : from - low);
    bool drawn = false;
    for (long long i = first; i <= last; ++i) {
        // For (0, 0) to (4, 2) this is floor((4 i + 4) / 8), giving 0, 1, 1, 2, 2 for the minor
        // coordinate.
        const auto shift =
            static_cast<long long>((static_cast<__int128>(2) * i * minor + major) / (static_cast<__int128>(2) * major));
        const long long m = from + step * i, n = minorFrom + minorStep * shift;
        const long long x = xMajor ? m : n, y = xMajor ? n : m;
        // The step range bounds only the major coordinate; the minor one can still leave the area.
        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
            continue;
        std::uint32_t& pixel = dib->GetRow(static_cast<int>(y))[x];
        pixel = pictra::LerpPixel(pixel, bgra, w);
        drawn = true;
    }
    return drawn;
}
