// The hit-testing index of an item with many children: a uniform grid over
// the item's own rectangle whose cells list, bottom to top, the children
// that overlap them. A point then meets only the few children of its cell.
// Built when first needed after any change of the children, their
// rectangles or the item's size. Internal to the item library.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/Geometry.h"

class CItem;

class CItemHitGrid {
public:
    // Items with fewer children are searched one by one.
    static constexpr std::size_t kMinChildren = 64;

    void Build(const std::vector<CItem*>& children, const CSize& size);
    // The children overlapping the cell of `point` (item coordinates),
    // bottom to top; null outside the grid.
    const std::vector<CItem*>* CellAt(CPoint point) const;

private:
    int m_cols = 0;
    int m_rows = 0;
    CSize m_cell;
    std::vector<std::vector<CItem*>> m_cells;
};
