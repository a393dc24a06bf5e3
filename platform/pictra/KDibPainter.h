// CKDibPainter: the base of every painter. A painter holds something
// rendered once (a picture, a coverage map, laid-out text, a nine-part
// frame) and draws it into a CKDib at a point, at its size, in its colour
// and colour depth, inside a clip rectangle.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/pictra/KDib.h"

class CKDibPainter {
public:
    // The corner of a destination that a picture smaller than the
    // destination keeps to.
    enum enumBASEPOINT {
        BASEPOINT_LEFTTOP = 0,
        BASEPOINT_RIGHTTOP = 1,
        BASEPOINT_LEFTBOTTOM = 2,
        BASEPOINT_RIGHTBOTTOM = 3,
    };

    CKDibPainter() = default;
    CKDibPainter(const CKDibPainter&) = delete;
    CKDibPainter& operator=(const CKDibPainter&) = delete;
    virtual ~CKDibPainter() = default;

    // The colour of painters that paint coverage (text, mono pictures);
    // its top byte is ignored. White by default, so that coverage drawn
    // onto a black bitmap gives its intensity.
    void SetColor(COLORREF color) { m_color = color & 0x00FFFFFFu; }
    COLORREF GetColor() const { return m_color; }
    // Opacity from 0 (nothing shows) to 128 (opaque); clamped to that range.
    void SetColorDepth(int depth) { m_depth = depth < 0 ? 0 : (depth > 128 ? 128 : depth); }
    int GetColorDepth() const { return m_depth; }
    // The size the painter draws at. A size with a side of 0 or less draws
    // nothing.
    void SetSize(const CSize& size) { m_size = size; }
    const CSize& GetSize() const { return m_size; }

    virtual bool IsCreated() const = 0;
    // Draws with the top-left corner at `pos`. A clip of (0, 0, 32767,
    // 32767) is as good as none. True when some part of the bitmap was
    // painted over.
    virtual bool DrawToDib(CKDib* dib, const CPoint& pos, const CRect& clip) = 0;
    // Draws stretched into `dest`: at the size of `dest` less `blank`,
    // kept to the corner `basePoint` of `dest` (enumBASEPOINT; any other
    // value counts as left-top), and never outside `dest`. Sets the
    // painter's size.
    bool DrawToDib_SideBySize(CKDib* dib, const CRect& dest, const CRect& clip, const CSize& blank, int basePoint);
    // Drops what the painter has rendered; it is not created afterwards.
    virtual void Destroy() = 0;
    // Whether a draw at full colour depth into `placed` (the painter's
    // size set to its size) paints every pixel of `clip` opaquely, so that
    // nothing drawn there before shows. False when the painter cannot tell.
    virtual bool CoversOpaquely(const CRect& /*placed*/, const CRect& /*clip*/) const { return false; }

protected:
    // The part of the bitmap that a draw at `pos` in the painter's size
    // may touch; false when there is none (also for no bitmap or an empty
    // size).
    bool DrawArea(const CKDib* dib, const CPoint& pos, const CRect& clip, CRect& area) const;

    COLORREF m_color = 0x00FFFFFFu;
    int m_depth = 128;
    CSize m_size;
};
