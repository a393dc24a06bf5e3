// CKDibMonoAPI: one-colour drawing: horizontal runs, one-pixel lines and
// box frames, blended at a colour depth.
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/fundo/KLine.h"
#include "platform/pictra/KDib.h"

class CKDibMonoAPI {
public:
    // A horizontal run of `length` pixels from (x, y) at its own depth
    // (0..128).
    class CPnD {
    public:
        CPnD() = default;
        CPnD(int x0, int y0, int depth0, int length0) : x(x0), y(y0), depth(depth0), length(length0) {}
        int x = 0;
        int y = 0;
        int depth = 0;
        int length = 0;
    };
    using CAryPnD = CArray<CPnD, const CPnD&>;

    // Draws each run at origin + (x, y) in `color` (top byte ignored) at
    // the run's depth x `depth` / 128, inside `clip`. False when nothing
    // is painted.
    static bool Draw(CKDib* dib, const CPoint& origin, COLORREF color, const CAryPnD& runs, int depth,
                     const CRect& clip);
    // A one-pixel frame along the inside of `rect`, at `depth` 0..1.
    static bool DrawBoxFrame(CKDib* dib, const CRect& rect, COLORREF color, double depth, const CRect& clip);
    // A one-pixel line covering both of its end points, at `ratio` 0..1.
    static bool DrawLine(CKDib* dib, const CKLine& line, COLORREF color, double ratio, const CRect& clip);
};
