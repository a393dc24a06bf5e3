/*
 * Keeps a set of row numbers as a map from each run's first row to its last. A lookup takes
 * upper_bound and steps back one entry, which gives the only run that could hold the row.
 * InsertRange merges runs that overlap or touch, so at least one absent row lies between any two
 * runs, and the other changes keep it so. Inserting or deleting rows builds a new map and swaps it
 * in.
 */
#include "platform/wigo/ItemListRowSet.h"

#include <algorithm>
#include <iterator>

bool CItemListRowSet::Contains(int row) const
{
    // With runs 2-5 and 9-12, row 7 gets the run at 9, steps back to 2-5 and is absent because 7 >
    // 5.
    auto it = m_runs.upper_bound(row);
    if (it == m_runs.begin())
        return false;
    --it;
    return row <= it->second;
}

bool CItemListRowSet::Insert(int row)
{
    if (Contains(row))
        return false;
    InsertRange(row, row);
    return true;
}

void CItemListRowSet::InsertRange(int first, int last)
{
    if (last < first)
        return;
    // Held in 64 bits so that the + 1 of the touch tests cannot overflow at the largest int.
    long long lo = first, hi = last;
    // Merge with the runs that overlap or touch [first, last].
    auto it = m_runs.upper_bound(first);
    if (it != m_runs.begin()) {
        auto prev = std::prev(it);
        if (static_cast<long long>(prev->second) + 1 >= lo)
            it = prev;
    }
    // Adding 4-8 to the runs 1-3 and 9-10 starts at 1-3, takes in both and leaves the single run
    // 1-10.
    while (it != m_runs.end() && static_cast<long long>(it->first) <= hi + 1) {
        lo = std::min<long long>(lo, it->first);
        hi = std::max<long long>(hi, it->second);
        it = m_runs.erase(it);
    }
    m_runs.emplace(static_cast<int>(lo), static_cast<int>(hi));
}

bool CItemListRowSet::Erase(int row)
{
    auto it = m_runs.upper_bound(row);
    if (it == m_runs.begin())
        return false;
    --it;
    if (row > it->second)
        return false;
    // Copied out first, as the erase invalidates the iterator. Taking 5 out of 3-8 then leaves 3-4
    // and 6-8.
    const int first = it->first, last = it->second;
    m_runs.erase(it);
    if (first < row)
        m_runs.emplace(first, row - 1);
    if (row < last)
        m_runs.emplace(row + 1, last);
    return true;
}

long long CItemListRowSet::Count() const
{
    long long n = 0;
    for (const auto& [first, last] : m_runs)
        n += static_cast<long long>(last) - first + 1;
    return n;
}

std::vector<int> CItemListRowSet::Rows(long long limit) const
{
    std::vector<int> out;
    for (const auto& [first, last] : m_runs)
        for (long long r = first; r <= last; ++r) {
            // Tested before the row is added, so a limit of 0 gives no rows; a negative limit
            // means no cap.
            if (limit >= 0 && static_cast<long long>(out.size()) >= limit)
                return out;
            out.push_back(static_cast<int>(r));
        }
    return out;
}

std::vector<int> CItemListRowSet::RowsIn(int first, int last) const
{
    std::vector<int> out;
    // The run before upper_bound may start below `first` and still reach into the range; if it
    // ends earlier, the inner loop adds nothing.
    auto it = m_runs.upper_bound(first);
    if (it != m_runs.begin())
        --it;
    for (; it != m_runs.end() && it->first <= last; ++it)
        for (long long r = std::max(first, it->first); r <= std::min(last, it->second); ++r)
            out.push_back(static_cast<int>(r));
    return out;
}

void CItemListRowSet::InsertRows(int at, int count)
{
    if (count <= 0)
        return;
    Runs moved;
    for (const auto& [first, last] : m_runs) {
        if (last < at)
            moved.emplace(first, last);
        else if (first >= at)
            moved.emplace(first + count, last + count);
        else {  // the run holds `at`: it splits around the new rows
            // Two rows entering at 5 turn 3-8 into 3-4 and 7-10, so the new rows are not in the
            // set.
            moved.emplace(first, at - 1);
            moved.emplace(at + count, last + count);
        }
    }
    m_runs.swap(moved);
}

void CItemListRowSet::DeleteRows(int first, int count)
{
    if (count <= 0)
        return;
    const long long end = static_cast<long long>(first) + count;  // one past the deleted rows
    // Built through InsertRange because a deletion can bring runs together: without rows 3-5, the
    // run 6-9 moves to 3-6 and joins 1-2 as 1-6.
    CItemListRowSet moved;
    for (const auto& [lo, hi] : m_runs) {
        // The part before the deleted rows stays, the part after moves up.
        if (lo < first)
            moved.InsertRange(lo, std::min(hi, first - 1));
        if (hi >= end) {
            const long long from = std::max<long long>(lo, end);
            moved.InsertRange(static_cast<int>(from - count), static_cast<int>(hi - count));
        }
    }
    m_runs.swap(moved.m_runs);
}
