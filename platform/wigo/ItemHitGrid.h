// The spatial index of an item with many children, used for hit testing
// and drawing: a uniform grid over the item's own rectangle whose cells
// list, bottom to top, the children that overlap them. A point or an area
// then meets only the children of its cells. The cells are sized from the
// children's mean size, so that a child overlaps a few cells and a cell
// holds a few children whatever the item's extent (a tall list of rows
// gets one column of short cells); a child that would cover many cells is
// kept in one list of spanning children instead.
//
// The grid is built when first needed and then kept up to date child by
// child: the owner removes a child before its rectangle or z-order changes
// (Remove finds its cells from the rectangle it was inserted with) and
// inserts it again afterwards. After about as many changes as it holds
// children, or when the owner's size changes, the owner builds it anew, so
// its cells follow the children's sizes at an amortized O(1) a change.
// Internal to the item library.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/Geometry.h"

class CItem;

class CItemHitGrid {
public:
    // Items with fewer children are searched one by one.
    static constexpr std::size_t kMinChildren = 64;

    // `children` bottom to top; `size` the owner's size.
    void Build(const std::vector<CItem*>& children, const CSize& size);
    void Insert(CItem* child);
    void Remove(CItem* child);
    // Enough changes since the build that building anew pays.
    bool IsWorn() const { return m_changes > m_builtWith + kMinChildren; }

    // The children overlapping the cell of `point` (item coordinates),
    // bottom to top; null outside the grid. The spanning children come on
    // top of these, merged by z-order.
    const std::vector<CItem*>* CellAt(CPoint point) const;
    const std::vector<CItem*>& Spanning() const { return m_spanning; }
    // The children whose rectangles overlap `area` (item coordinates),
    // bottom to top, each once. False, with `out` untouched, when the area
    // covers so much of the grid that walking every child costs less.
    bool Collect(const CRect& area, std::vector<CItem*>& out) const;

private:
    // The cells a rectangle overlaps; false when it overlaps none.
    struct CSpan {
        int c0, c1, r0, r1;
        std::int64_t Cells() const { return static_cast<std::int64_t>(c1 - c0 + 1) * (r1 - r0 + 1); }
    };
    bool SpanOf(const CRect& rect, CSpan& span) const;
    bool IsSpanning(const CSpan& span) const { return span.Cells() > kSpanningCells; }
    std::vector<CItem*>& Cell(int col, int row) { return m_cells[static_cast<std::size_t>(row) * m_cols + col]; }

    // A child over more cells than this is listed once, as spanning.
    static constexpr std::int64_t kSpanningCells = 16;

    int m_cols = 0;
    int m_rows = 0;
    CSize m_cell;
    CSize m_size;
    std::vector<std::vector<CItem*>> m_cells;
    std::vector<CItem*> m_spanning;  // bottom to top
    std::size_t m_builtWith = 0;     // children at the build
    std::size_t m_changes = 0;       // inserts and removes since
};
