#include "platform/wigo/ItemsDirtyAreas.h"

#include <algorithm>

namespace {

// The parts of `a` outside `b` (at most four), added to `out`.
void Subtract(const CRect& a, const CRect& b, std::vector<CRect>& out)
{
    CRect overlap;
    if (!overlap.IntersectRect(a, b)) {
        out.push_back(a);
        return;
    }
    if (a.top < overlap.top)
        out.emplace_back(a.left, a.top, a.right, overlap.top);
    if (a.left < overlap.left)
        out.emplace_back(a.left, overlap.top, overlap.left, overlap.bottom);
    if (overlap.right < a.right)
        out.emplace_back(overlap.right, overlap.top, a.right, overlap.bottom);
    if (overlap.bottom < a.bottom)
        out.emplace_back(a.left, overlap.bottom, a.right, a.bottom);
}

}  // namespace

void CItemsDirtyAreas::ClearEnding(std::vector<std::vector<std::uint32_t>>& ending, std::vector<std::size_t>& touched)
{
    for (std::size_t column : touched)
        ending[column].clear();
    touched.clear();
}

void CItemsDirtyAreas::Reset(const CSize& size)
{
    m_size = CSize(std::max(0, size.cx), std::max(0, size.cy));
    m_columns = (m_size.cx + kCell - 1) / kCell;
    m_rows = (m_size.cy + kCell - 1) / kCell;
    const std::size_t cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    m_parts.assign(cells, {});
    m_endingAbove.assign(static_cast<std::size_t>(m_columns), {});
    m_endingBelow.assign(static_cast<std::size_t>(m_columns), {});
    m_touchedAbove.clear();
    m_touchedBelow.clear();
    m_dirtyBits.assign((cells + 63) / 64, 0);
    m_dirtyCount = 0;
}

CRect CItemsDirtyAreas::CellRect(int column, int row) const
{
    return CRect(column * kCell, row * kCell, std::min((column + 1) * kCell, static_cast<int>(m_size.cx)),
                 std::min((row + 1) * kCell, static_cast<int>(m_size.cy)));
}

void CItemsDirtyAreas::Add(const CRect& rect)
{
    // Inside the bitmap, so the cells' own edges need no cutting to it.
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, static_cast<int>(m_size.cx));
    const int bottom = std::min(rect.bottom, static_cast<int>(m_size.cy));
    if (left >= right || top >= bottom)
        return;
    const int c0 = left / kCell, c1 = (right - 1) / kCell;
    const int r0 = top / kCell, r1 = (bottom - 1) / kCell;
    for (int row = r0; row <= r1; ++row) {
        const int partTop = std::max(top, row * kCell), partBottom = std::min(bottom, (row + 1) * kCell);
        auto index = static_cast<std::uint32_t>(row * m_columns + c0);
        for (int column = c0; column <= c1; ++column, ++index) {
            const CRect part(std::max(left, column * kCell), partTop, std::min(right, (column + 1) * kCell),
                             partBottom);
            std::vector<CRect>& parts = m_parts[index];
            if (parts.empty()) {
                parts.push_back(part);
                m_dirtyBits[index / 64] |= std::uint64_t{1} << (index % 64);
                ++m_dirtyCount;
            } else {
                AddToCell(parts, part);
            }
        }
    }
}

// The parts the new one contains go; of the new part, what the others
// leave is added. Past kMaxParts the cell keeps one box.
void CItemsDirtyAreas::AddToCell(std::vector<CRect>& parts, const CRect& part)
{
    const auto meets = [&](const CRect& p) {
        return p.left < part.right && part.left < p.right && p.top < part.bottom && part.top < p.bottom;
    };
    if (parts.size() < kMaxParts && std::none_of(parts.begin(), parts.end(), meets)) {
        parts.push_back(part);
        return;
    }
    std::erase_if(parts, [&](const CRect& p) { return (p & part) == p; });
    m_pieces.assign(1, part);
    for (const CRect& p : parts) {
        m_left.clear();
        for (const CRect& piece : m_pieces)
            Subtract(piece, p, m_left);
        m_pieces.swap(m_left);
        if (m_pieces.empty())
            return;
    }
    if (parts.size() + m_pieces.size() > kMaxParts) {
        CRect box = part;
        for (const CRect& p : parts)
            box |= p;
        parts.assign(1, box);
        return;
    }
    parts.insert(parts.end(), m_pieces.begin(), m_pieces.end());
}

// Row by row, parts that touch a part of the cell to their left at the
// cell edge with the same top and bottom become one run; then runs that
// touch an area of the row above at the rows' edge with the same left and
// right join it. Joined parts are their union, so the areas stay disjoint.
std::vector<CRect> CItemsDirtyAreas::Take()
{
    std::vector<CRect>& runs = m_runs;
    runs.clear();
    // The runs that end at the cell's left edge, and at its right edge.
    std::vector<std::uint32_t>&endingHere = m_endingHere, &endingNext = m_endingNext;
    endingNext.clear();
    std::uint32_t previous = 0;
    ForEachDirtyCell([&](std::uint32_t index) {
        const int row = static_cast<int>(index) / m_columns;
        const CRect cell = CellRect(static_cast<int>(index) % m_columns, row);
        if (index != previous + 1 || static_cast<int>(previous) / m_columns != row)
            endingNext.clear();
        endingHere.swap(endingNext);
        endingNext.clear();
        for (const CRect& part : m_parts[index]) {
            auto at = static_cast<std::uint32_t>(runs.size());
            if (part.left == cell.left)
                for (std::uint32_t run : endingHere)
                    if (runs[run].top == part.top && runs[run].bottom == part.bottom)
                        at = run;
            if (at == runs.size())
                runs.push_back(part);
            else
                runs[at].right = part.right;
            if (part.right == cell.right)
                endingNext.push_back(at);
        }
        m_parts[index].clear();
        previous = index;
    });
    m_dirtyCount = 0;

    // A run at the top of its cell row joins an area of the same left and
    // right that ends there; such areas are kept by the column of their
    // left edge. The areas keep the order of their first runs.
    std::vector<CRect> areas;
    areas.reserve(runs.size());
    int current = -2;
    for (const CRect& run : runs) {
        const int row = run.top / kCell;
        if (row != current) {
            ClearEnding(m_endingAbove, m_touchedAbove);
            if (row == current + 1) {
                m_endingAbove.swap(m_endingBelow);
                m_touchedAbove.swap(m_touchedBelow);
            } else {
                ClearEnding(m_endingBelow, m_touchedBelow);
            }
            current = row;
        }
        const auto column = static_cast<std::size_t>(run.left / kCell);
        auto at = static_cast<std::uint32_t>(areas.size());
        if (run.top == row * kCell) {
            for (std::uint32_t above : m_endingAbove[column]) {
                if (areas[above].left == run.left && areas[above].right == run.right) {
                    at = above;
                    break;
                }
            }
        }
        if (at == areas.size())
            areas.push_back(run);
        else
            areas[at].bottom = run.bottom;
        if (run.bottom == CellRect(0, row).bottom) {
            if (m_endingBelow[column].empty())
                m_touchedBelow.push_back(column);
            m_endingBelow[column].push_back(at);
        }
    }
    ClearEnding(m_endingAbove, m_touchedAbove);
    ClearEnding(m_endingBelow, m_touchedBelow);
    return areas;
}
