#include "platform/wigo/ItemHitGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/wigo/Item.h"

void CItemHitGrid::Build(const std::vector<CItem*>& children, const CSize& size)
{
    // About four children a cell, 4 to 64 cells a side.
    const int side = std::clamp(static_cast<int>(std::sqrt(children.size() / 4.0)), 4, 64);
    m_cols = m_rows = side;
    m_cell = CSize(std::max<LONG>(1, (size.cx + side - 1) / side), std::max<LONG>(1, (size.cy + side - 1) / side));
    m_cells.assign(static_cast<std::size_t>(side * side), {});
    const CRect bounds(0, 0, m_cell.cx * side, m_cell.cy * side);
    for (CItem* child : children) {
        CRect r;
        if (!r.IntersectRect(child->GetRect(), bounds))
            continue;
        const int c0 = r.left / m_cell.cx, c1 = (r.right - 1) / m_cell.cx;
        const int r0 = r.top / m_cell.cy, r1 = (r.bottom - 1) / m_cell.cy;
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                m_cells[static_cast<std::size_t>(row * m_cols + col)].push_back(child);
    }
}

const std::vector<CItem*>* CItemHitGrid::CellAt(CPoint point) const
{
    if (point.x < 0 || point.y < 0 || m_cell.cx <= 0 || m_cell.cy <= 0)
        return nullptr;
    const int col = point.x / m_cell.cx, row = point.y / m_cell.cy;
    if (col >= m_cols || row >= m_rows)
        return nullptr;
    return &m_cells[static_cast<std::size_t>(row * m_cols + col)];
}
