// CItemsDirtyAreas: the areas of an items window's bitmap that wait to be
// drawn, kept in a grid of cells of kCell pixels. Each cell holds the
// bounding box of what changed inside it, so many small changes scattered
// over the bitmap are drawn as many small areas, not as one box around
// them all, and one change costs in proportion to the cells it touches.
// Take gives the areas back with neighbouring boxes that line up joined,
// so a change over a whole region is drawn as one area.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/Geometry.h"

class CItemsDirtyAreas {
public:
    // Small enough that the box of two small changes in one cell stays
    // small, large enough that a change over the whole bitmap touches
    // about a thousand cells.
    static constexpr int kCell = 32;

    // Empties the grid for a bitmap of that size.
    void Reset(const CSize& size);
    // Marks the part of `rect` inside the bitmap as changed.
    void Add(const CRect& rect);
    bool IsEmpty() const { return m_dirtyCells.empty(); }
    // The changed areas, joined where they line up, and an empty grid.
    std::vector<CRect> Take();

private:
    CRect CellRect(int column, int row) const;

    CSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<CRect> m_boxes;               // per cell; empty when clean
    std::vector<std::uint32_t> m_dirtyCells;  // the cells with a box
};
