// CItemListViewFreeHeight: a list whose rows have heights of their own,
// stacked top to bottom at the client's width. Every row has its element
// item from creation to deletion (no virtual rows). A new row is 20 high.
#pragma once

#include <vector>

#include "platform/wigo/ItemListView.h"

class CItemListViewFreeHeight : public CItemListViewBase {
public:
    static constexpr int kDefaultHeight = 20;

    CItemListViewFreeHeight() = default;
    ~CItemListViewFreeHeight() override;

    // Negative heights count as 0. False out of range.
    bool SetElementHeight(int index, int height);
    bool GetElementTopAndHeight(int index, int& top, int& height) const;
    // The row under the map point's y, or the nearest one (-1: no rows).
    int GetNearElement(CPoint mapPoint) const;

    CSize GetNeedMapSize() const override;
    CRect GetElementRect(int index) const override;
    void GetElementsInRect(const CRect& mapRect, int& first, int& last) const override;

    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

protected:
    void OnRowsInserted(int at, int count) override;
    void OnRowsDeleted(int first, int count) override;
    void OnRowsReordered(const std::vector<int>& order) override;

private:
    // The tops, made again after a change (O(n) once per change).
    const std::vector<long long>& Tops() const;

    std::vector<int> m_heights;
    mutable std::vector<long long> m_tops;  // size n + 1
    mutable bool m_topsStale = true;
};
