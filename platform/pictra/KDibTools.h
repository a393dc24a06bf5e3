// CKDibTools: fills, fixed-ratio fitting and bitmap handles over CKDib.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/pictra/KDib.h"

class CKDibTools {
public:
    // The flags of DrawFixedRatio's parameter. With none the picture is
    // scaled, up or down, to the largest size that keeps its proportions
    // and fits the destination, centred.
    enum : unsigned long {
        FIXEDRATIO_LEFT = 0x01,       // against the left edge
        FIXEDRATIO_RIGHT = 0x02,      // against the right edge
        FIXEDRATIO_TOP = 0x04,        // against the top edge
        FIXEDRATIO_BOTTOM = 0x08,     // against the bottom edge
        FIXEDRATIO_NOENLARGE = 0x10,  // a picture smaller than the destination keeps its size
        FIXEDRATIO_COVER = 0x20,      // fill the destination, cutting what overflows
    };

    // Fills `rect` with a colour (top byte ignored) blended at `depth`, a
    // fraction from 0 (nothing) to 1 (opaque), inside `clip`. False when
    // nothing is painted.
    static bool DrawBoxFill(CKDib* dib, const CRect& rect, COLORREF color, double depth, const CRect& clip);
    // Draws the whole of `src` with its top-left corner at `pos`, each
    // pixel at its alpha x `depth` / 128 (0..128), inside `clip`; an opaque
    // bitmap at depth 128 is copied. Nothing is copied or scaled first, so
    // it suits composing one drawn bitmap onto another. False when nothing
    // is painted.
    static bool DrawDib(CKDib* dest, const CPoint& pos, const CKDib* src, int depth, const CRect& clip);
    // Copies `src` into `dest` scaled with its proportions kept (see the
    // flags); pixels of `dest` outside the picture are left as they are.
    // False without two created bitmaps.
    static bool DrawFixedRatio(CKDib* dest, const CKDib* src, unsigned long param);
    // A new bitmap handle with a copy of the pixels; null for an empty
    // bitmap. The caller deletes it (DeleteObject).
    static HBITMAP CreateHBitmap(const CKDib& dib);
};
