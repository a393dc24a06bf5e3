// CItemListRowSet: a set of row indexes kept as sorted, disjoint runs, for
// the selection of lists whose rows have no objects of their own. A run of
// any length costs one entry, so selecting everything is O(1) in memory.
// Single changes cost O(log r) in the runs; inserting or deleting rows
// shifts the later runs, O(r).
#pragma once

#include <map>
#include <vector>

class CItemListRowSet {
public:
    bool Contains(int row) const;
    // True when the set changed.
    bool Insert(int row);
    bool Erase(int row);
    // Every row of [first, last] joins the set.
    void InsertRange(int first, int last);
    void Clear() { m_runs.clear(); }
    bool IsEmpty() const { return m_runs.empty(); }
    // The number of rows in the set (64 bits: a run may span the int range).
    long long Count() const;
    // The smallest row, or -1.
    int First() const { return m_runs.empty() ? -1 : m_runs.begin()->first; }
    // The rows of the set in ascending order; `limit` caps how many.
    std::vector<int> Rows(long long limit = -1) const;
    // The rows of the set within [first, last].
    std::vector<int> RowsIn(int first, int last) const;

    // `count` rows enter before `at`: the rows from `at` on move down.
    void InsertRows(int at, int count);
    // The rows [first, first + count) leave: those after them move up.
    void DeleteRows(int first, int count);

private:
    using Runs = std::map<int, int>;  // first -> last, disjoint, not touching
    Runs m_runs;
};
