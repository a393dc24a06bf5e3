// The lists the group views are made of: CZuItemVideoListView, a list view
// that adds nothing of its own to CZuItemListView, and
// CZuItemVideoScrollView, a scroll view that knows the group view it
// scrolls for (set by the list once the scroll view exists).
#pragma once

#include <functional>

#include "control/ZuItemScrollView.h"
#include "list/ZuItemListView.h"

class CZuItemVideoListView : public CZuItemListView {
public:
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;
};

class CZuItemVideoScrollView : public CZuItemScrollView {
public:
    // The group view this scroll view scrolls for; null: none.
    virtual void SetGroupView(CItem* view) { m_view = view; }
    CItem* GetGroupView() const { return m_view; }
    // Called with the band's rectangle (base scale) after every change of
    // the rubber band.
    void SetBandHandler(std::function<void(CRect&)> handler) { m_onBand = std::move(handler); }
    void OnScrollViewExtentSelectChanged() override;

    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

private:
    CItem* m_view = nullptr;  // the scroll view's ancestor, which outlives it
    std::function<void(CRect&)> m_onBand;
};
