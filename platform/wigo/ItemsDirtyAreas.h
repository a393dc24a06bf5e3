// CItemsDirtyAreas: the areas of an items window's bitmap that wait to be
// drawn, kept in a grid of cells of kCell pixels. Each cell holds the parts
// of the changes inside it as a few disjoint rectangles, each one a part of
// a single change, so many small changes scattered over the bitmap are
// drawn as about themselves (not as one box around them all, nor as one
// box per cell around two changes), one change costs in proportion to the
// cells it touches, and an area lies inside the change it came from: an
// item that paints its rectangle opaquely hides all below it there.
// Take gives the areas back, disjoint, with neighbouring parts that line
// up joined, so a change over a whole region is drawn as one area.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx/Geometry.h"

class CItemsDirtyAreas {
public:
    // Small enough that a cell holds the parts of few changes, large
    // enough that a change over the whole bitmap touches about a thousand
    // cells.
    static constexpr int kCell = 32;
    // A cell with more parts than this becomes one box around them, so
    // that many overlapping changes in one place stay cheap to keep.
    static constexpr std::size_t kMaxParts = 8;

    // Empties the grid for a bitmap of that size.
    void Reset(const CSize& size);
    // Marks the part of `rect` inside the bitmap as changed.
    void Add(const CRect& rect);
    bool IsEmpty() const { return m_dirtyCells.empty(); }
    // The changed areas, disjoint, joined where they line up, and an empty
    // grid.
    std::vector<CRect> Take();

private:
    CRect CellRect(int column, int row) const;
    void AddToCell(std::vector<CRect>& parts, const CRect& part);

    CSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<CRect>> m_parts;  // per cell; empty when clean
    std::vector<std::uint32_t> m_dirtyCells;  // the cells with parts
    // Scratch of AddToCell and Take, kept so that they allocate rarely.
    std::vector<CRect> m_pieces, m_left, m_runs;
    std::vector<std::uint32_t> m_endingHere, m_endingNext, m_order, m_head;
};
