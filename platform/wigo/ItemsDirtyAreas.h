// CItemsDirtyAreas: the areas of an items window's bitmap that wait to be
// drawn, kept in a grid of cells of kCell pixels. Each cell holds the parts
// of the changes inside it as a few disjoint rectangles, each one a part of
// a single change, so many small changes scattered over the bitmap are
// drawn as about themselves (not as one box around them all, nor as one
// box per cell around two changes), one change costs in proportion to the
// cells it touches, and an area lies inside the change it came from: an
// item that paints its rectangle opaquely hides all below it there.
// Take gives the areas back, disjoint, with neighbouring parts that line
// up joined, so a change over a whole region is drawn as one area; it
// finds the changed cells from one bit per cell, in index order.
#pragma once

#include <bit>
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
    bool IsEmpty() const { return m_dirtyCount == 0; }
    // The changed areas, disjoint, joined where they line up, and an empty
    // grid.
    std::vector<CRect> Take();

private:
    CRect CellRect(int column, int row) const;
    void AddToCell(std::vector<CRect>& parts, const CRect& part);
    static void ClearEnding(std::vector<std::vector<std::uint32_t>>& ending, std::vector<std::size_t>& touched);
    // f(index) for each cell with parts, in index order; the cells' bits
    // are cleared.
    template <class F>
    void ForEachDirtyCell(F&& f)
    {
        for (std::size_t word = 0; word < m_dirtyBits.size(); ++word) {
            for (std::uint64_t bits = m_dirtyBits[word]; bits; bits &= bits - 1)
                f(static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            m_dirtyBits[word] = 0;
        }
    }

    CSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<CRect>> m_parts;  // per cell; empty when clean
    std::vector<std::uint64_t> m_dirtyBits;   // per cell: it has parts
    std::size_t m_dirtyCount = 0;
    // Scratch of AddToCell and Take, kept so that they allocate rarely:
    // per column, the areas that end at the top of the cell row being
    // joined and at its bottom, and the columns that hold any.
    std::vector<CRect> m_pieces, m_left, m_runs;
    std::vector<std::uint32_t> m_endingHere, m_endingNext;
    std::vector<std::vector<std::uint32_t>> m_endingAbove, m_endingBelow;
    std::vector<std::size_t> m_touchedAbove, m_touchedBelow;
};
