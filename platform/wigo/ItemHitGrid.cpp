/*
 * Sorts an item's children into the cells of a uniform grid, so that a query for a point or an
 * area looks only at the children near it. Build chooses the cell size and fills the lists; Insert
 * and Remove then update single children. All three turn a rectangle into a range of cells with
 * SpanOf and let IsSpanning choose between the cells and the spanning list. The lists stay in
 * z-order, which ordered insertion depends on.
 */
#include "platform/wigo/ItemHitGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/wigo/Item.h"

namespace {

// Cells per child at most, so that sparse small children do not make a
// grid larger than the tree.
constexpr std::int64_t kCellsPerChild = 4;

// The index of `v` in steps of `step` from 0, held in 0..count-1.
int CellIndex(LONG v, LONG step, int count)
{
    return static_cast<int>(std::clamp<LONG>(v / step, 0, count - 1));
}

void InsertOrdered(std::vector<CItem*>& list, CItem* child)
{
    // The binary search works only on a list already sorted by CItemZBelow, so the child's z-order
    // must be final before it is inserted.
    list.insert(std::upper_bound(list.begin(), list.end(), child, CItemZBelow{}), child);
}

void EraseFrom(std::vector<CItem*>& list, const CItem* child)
{
    const auto it = std::find(list.begin(), list.end(), child);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

// Cells twice the children's mean size, so that a child overlaps at most
// about four; grown evenly when that would make too many cells.
void CItemHitGrid::Build(const std::vector<CItem*>& children, const CSize& size)
{
    // Sides of at least 1 keep the divisions and clamps below valid for an empty item.
    m_size = CSize(std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
    const CRect bounds(CPoint(0, 0), m_size);
    double sumW = 0, sumH = 0;
    std::size_t counted = 0;
    for (const CItem* child : children) {
        CRect r;
        if (r.IntersectRect(child->GetRect(), bounds)) {
            sumW += r.Width();
            sumH += r.Height();
            ++counted;
        }
    }
    // With no child inside the bounds one cell covers the whole item. For 100 rows of 100 by 20 in
    // an item of 100 by 2000, the cell starts as 200 by 40 and is cut to 100 by 40, giving 1
    // column and 50 rows.
    double cw = counted ? 2 * sumW / counted : m_size.cx;
    double ch = counted ? 2 * sumH / counted : m_size.cy;
    const double maxCells = static_cast<double>(kCellsPerChild * static_cast<std::int64_t>(counted) + 1);
    const double cells = std::ceil(m_size.cx / cw) * std::ceil(m_size.cy / ch);
    if (cells > maxCells) {
        // The cell count falls with the product of both sides, so each grows by the square root of
        // the excess.
        const double grow = std::sqrt(cells / maxCells);
        cw *= grow;
        ch *= grow;
    }
    m_cell = CSize(static_cast<LONG>(std::clamp(std::ceil(cw), 1.0, static_cast<double>(m_size.cx))),
                   static_cast<LONG>(std::clamp(std::ceil(ch), 1.0, static_cast<double>(m_size.cy))));
    m_cols = static_cast<int>((m_size.cx + m_cell.cx - 1) / m_cell.cx);
    m_rows = static_cast<int>((m_size.cy + m_cell.cy - 1) / m_cell.cy);
    // The rounding up of both sides may leave a few cells over the bound.
    while (static_cast<double>(m_cols) * m_rows > 2 * maxCells) {
        // Doubling stops at the item's size, where a single cell is left, so the loop ends.
        m_cell = CSize(std::min(m_cell.cx * 2, m_size.cx), std::min(m_cell.cy * 2, m_size.cy));
        m_cols = static_cast<int>((m_size.cx + m_cell.cx - 1) / m_cell.cx);
        m_rows = static_cast<int>((m_size.cy + m_cell.cy - 1) / m_cell.cy);
    }
    m_cells.assign(static_cast<std::size_t>(m_cols) * m_rows, {});
    m_spanning.clear();
    // In z-order, so that every list comes out bottom to top.
    for (CItem* child : children) {
        CSpan span;
        if (!SpanOf(child->GetRect(), span))
            continue;
        if (IsSpanning(span)) {
            m_spanning.push_back(child);
            continue;
        }
        for (int row = span.r0; row <= span.r1; ++row)
            for (int col = span.c0; col <= span.c1; ++col)
                Cell(col, row).push_back(child);
    }
    m_builtWith = children.size();
    m_changes = 0;
}

bool CItemHitGrid::SpanOf(const CRect& rect, CSpan& span) const
{
    CRect r;
    if (m_cols <= 0 || !r.IntersectRect(rect, CRect(CPoint(0, 0), m_size)))
        return false;
    // Right and bottom are exclusive, hence the 1 taken off: a child from 0 to 40 with cells 40
    // wide stays in column 0.
    span = CSpan{CellIndex(r.left, m_cell.cx, m_cols), CellIndex(r.right - 1, m_cell.cx, m_cols),
                 CellIndex(r.top, m_cell.cy, m_rows), CellIndex(r.bottom - 1, m_cell.cy, m_rows)};
    return true;
}

void CItemHitGrid::Insert(CItem* child)
{
    // Counted even when the child lies outside the grid and no list changes.
    ++m_changes;
    CSpan span;
    if (!SpanOf(child->GetRect(), span))
        return;
    if (IsSpanning(span)) {
        InsertOrdered(m_spanning, child);
        return;
    }
    for (int row = span.r0; row <= span.r1; ++row)
        for (int col = span.c0; col <= span.c1; ++col)
            InsertOrdered(Cell(col, row), child);
}

void CItemHitGrid::Remove(CItem* child)
{
    ++m_changes;
    CSpan span;
    if (!SpanOf(child->GetRect(), span))
        return;
    if (IsSpanning(span)) {
        EraseFrom(m_spanning, child);
        return;
    }
    for (int row = span.r0; row <= span.r1; ++row)
        for (int col = span.c0; col <= span.c1; ++col)
            EraseFrom(Cell(col, row), child);
}

const std::vector<CItem*>* CItemHitGrid::CellAt(CPoint point) const
{
    if (point.x < 0 || point.y < 0 || point.x >= m_size.cx || point.y >= m_size.cy || m_cols <= 0)
        return nullptr;
    return &m_cells[static_cast<std::size_t>(point.y / m_cell.cy) * m_cols + point.x / m_cell.cx];
}

bool CItemHitGrid::Collect(const CRect& area, std::vector<CItem*>& out) const
{
    CSpan span;
    if (!SpanOf(area, span))
        return true;
    // Half the cells or more is too much: 10 cells of 20 already give false, and a grid of one
    // cell always does.
    if (2 * span.Cells() >= static_cast<std::int64_t>(m_cells.size()))
        return false;
    CRect overlap;
    for (int row = span.r0; row <= span.r1; ++row)
        for (int col = span.c0; col <= span.c1; ++col)
            for (CItem* child : m_cells[static_cast<std::size_t>(row) * m_cols + col])
                if (overlap.IntersectRect(child->GetRect(), area))
                    out.push_back(child);
    for (CItem* child : m_spanning)
        if (overlap.IntersectRect(child->GetRect(), area))
            out.push_back(child);
    // A child over several cells was collected several times; sorting brings its copies together
    // for unique to drop.
    std::sort(out.begin(), out.end(), CItemZBelow{});
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}
