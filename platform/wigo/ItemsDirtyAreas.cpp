#include "platform/wigo/ItemsDirtyAreas.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A key for a run's horizontal extent.
std::uint64_t Extent(const CRect& r)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.left)) << 32) | static_cast<std::uint32_t>(r.right);
}

}  // namespace

void CItemsDirtyAreas::Reset(const CSize& size)
{
    m_size = CSize(std::max(0, size.cx), std::max(0, size.cy));
    m_columns = (m_size.cx + kCell - 1) / kCell;
    m_rows = (m_size.cy + kCell - 1) / kCell;
    m_boxes.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), CRect());
    m_dirtyCells.clear();
}

CRect CItemsDirtyAreas::CellRect(int column, int row) const
{
    return CRect(column * kCell, row * kCell, std::min((column + 1) * kCell, static_cast<int>(m_size.cx)),
                 std::min((row + 1) * kCell, static_cast<int>(m_size.cy)));
}

void CItemsDirtyAreas::Add(const CRect& rect)
{
    CRect r;
    if (!r.IntersectRect(rect, CRect(CPoint(0, 0), m_size)))
        return;
    const int c0 = r.left / kCell, c1 = (r.right - 1) / kCell;
    const int r0 = r.top / kCell, r1 = (r.bottom - 1) / kCell;
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const std::uint32_t index = static_cast<std::uint32_t>(row * m_columns + column);
            CRect& box = m_boxes[index];
            CRect part;
            part.IntersectRect(r, CellRect(column, row));
            if (box.IsRectEmpty()) {
                box = part;
                m_dirtyCells.push_back(index);
            } else {
                box |= part;
            }
        }
    }
}

// Row by row, boxes that touch their right neighbour's at the cell edge
// with the same top and bottom become one run; then runs of the same
// extent that touch the run above become one.
std::vector<CRect> CItemsDirtyAreas::Take()
{
    std::sort(m_dirtyCells.begin(), m_dirtyCells.end());
    std::vector<CRect> runs;
    int runRow = -1;
    std::uint32_t previous = 0;
    for (std::uint32_t index : m_dirtyCells) {
        const CRect box = m_boxes[index];
        m_boxes[index] = CRect();
        const int row = static_cast<int>(index) / m_columns;
        if (!runs.empty() && row == runRow && index == previous + 1) {
            CRect& last = runs.back();
            if (last.right == box.left && last.top == box.top && last.bottom == box.bottom) {
                last.right = box.right;
                previous = index;
                continue;
            }
        }
        runs.push_back(box);
        runRow = row;
        previous = index;
    }
    m_dirtyCells.clear();

    std::vector<CRect> areas;
    areas.reserve(runs.size());
    // The areas that end where the next run may begin, by extent.
    std::unordered_map<std::uint64_t, std::size_t> open;
    for (const CRect& run : runs) {
        const auto found = open.find(Extent(run));
        if (found != open.end() && areas[found->second].bottom == run.top) {
            areas[found->second].bottom = run.bottom;
            continue;
        }
        open[Extent(run)] = areas.size();
        areas.push_back(run);
    }
    return areas;
}
