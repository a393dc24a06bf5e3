/*
 * Keeps one height per row and derives the row positions from them as running sums. The insert,
 * delete and reorder hooks keep the heights in step with the rows and mark the sums stale; Tops
 * rebuilds them at the next query. Hit testing, row rectangles and the map size all read those
 * sums, so a change to m_heights must also set m_topsStale.
 */
#include "platform/wigo/ItemListViewFreeHeight.h"

#include <algorithm>

CItemListViewFreeHeight::~CItemListViewFreeHeight() = default;

void CItemListViewFreeHeight::GetClassNames(CStringArray* names) const
{
    CItemListViewBase::GetClassNames(names);
    if (names)
        names->Add(u"CItemListViewFreeHeight");
}

bool CItemListViewFreeHeight::ExistClassName(const CString& name) const
{
    return name == u"CItemListViewFreeHeight" || CItemListViewBase::ExistClassName(name);
}

void CItemListViewFreeHeight::OnRowsInserted(int at, int count)
{
    m_heights.insert(m_heights.begin() + at, static_cast<std::size_t>(count), kDefaultHeight);
    m_topsStale = true;
}

void CItemListViewFreeHeight::OnRowsDeleted(int first, int count)
{
    m_heights.erase(m_heights.begin() + first, m_heights.begin() + first + count);
    m_topsStale = true;
}

// order[i] is the old index of the row now at i: heights 20, 50, 30 with order 2, 0, 1 become 30,
// 20, 50.
void CItemListViewFreeHeight::OnRowsReordered(const std::vector<int>& order)
{
    std::vector<int> heights;
    heights.reserve(order.size());
    for (int from : order)
        heights.push_back(m_heights[static_cast<std::size_t>(from)]);
    m_heights.swap(heights);
    m_topsStale = true;
}

const std::vector<long long>& CItemListViewFreeHeight::Tops() const
{
    if (m_topsStale) {
        // Heights 20, 50, 30 give 0, 20, 70, 100. The last entry is the total height, and it
        // exists, as 0, even without rows.
        m_tops.assign(m_heights.size() + 1, 0);
        for (std::size_t i = 0; i < m_heights.size(); ++i)
            m_tops[i + 1] = m_tops[i] + m_heights[i];
        m_topsStale = false;
    }
    return m_tops;
}

bool CItemListViewFreeHeight::SetElementHeight(int index, int height)
{
    if (index < 0 || index >= static_cast<int>(m_heights.size()))
        return false;
    height = std::max(0, height);
    if (m_heights[static_cast<std::size_t>(index)] == height)
        return true;
    // The height and the stale mark are set before the layout request and the notification, so
    // whatever those run reads the new tops.
    m_heights[static_cast<std::size_t>(index)] = height;
    m_topsStale = true;
    RequestLayout();
    OnListViewNeedMapSizeChanged();
    return true;
}

bool CItemListViewFreeHeight::GetElementTopAndHeight(int index, int& top, int& height) const
{
    if (index < 0 || index >= static_cast<int>(m_heights.size()))
        return false;
    top = static_cast<int>(std::min<long long>(Tops()[static_cast<std::size_t>(index)], 0x7FFFFFFF));
    height = m_heights[static_cast<std::size_t>(index)];
    return true;
}

int CItemListViewFreeHeight::GetNearElement(CPoint mapPoint) const
{
    if (m_heights.empty())
        return -1;
    const std::vector<long long>& tops = Tops();
    // The last row whose top lies at or above the point.
    const auto it = std::upper_bound(tops.begin(), tops.end() - 1, static_cast<long long>(mapPoint.y));
    // With tops 0, 20, 70, a y of 20 finds 70 at index 2, hence row 1. A y of -5 gives -1, clamped
    // to row 0. Among rows with equal tops the last wins, which passes over rows of height 0.
    const long long row = (it - tops.begin()) - 1;
    return static_cast<int>(std::clamp<long long>(row, 0, static_cast<long long>(m_heights.size()) - 1));
}

CSize CItemListViewFreeHeight::GetNeedMapSize() const
{
    return CSize(GetViewofMap().Width(), static_cast<LONG>(std::min<long long>(Tops().back(), 0x7FFFFFFF)));
}

CRect CItemListViewFreeHeight::GetElementRect(int index) const
{
    int top = 0, height = 0;
    if (!GetElementTopAndHeight(index, top, height))
        return CRect();
    return CRect(0, top, GetViewofMap().Width(), top + height);
}

void CItemListViewFreeHeight::GetElementsInRect(const CRect& mapRect, int& first, int& last) const
{
    first = 0;
    last = -1;
    if (m_heights.empty() || mapRect.IsRectEmpty())
        return;
    first = GetNearElement(mapRect.TopLeft());
    // The bottom edge is exclusive: a rectangle from 20 to 70 ends at y 69.
    last = GetNearElement(CPoint(mapRect.left, mapRect.bottom - 1));
}
