/*
 * Answers class name queries by joining each class's own name to those of its base, and passes
 * rubber band changes in the scroll view on to the handler given to SetBandHandler.
 */
#include "groupview/ZuItemVideoListView.h"

#include "platform/afx/TypeName.h"

void CZuItemVideoListView::GetClassNames(CStringArray* names) const
{
    CZuItemListView::GetClassNames(names);
    if (names)
        names->Add(ClassNameOf<CZuItemVideoListView>());
}

bool CZuItemVideoListView::ExistClassName(const CString& name) const
{
    return name == ClassNameOf<CZuItemVideoListView>() || CZuItemListView::ExistClassName(name);
}

void CZuItemVideoScrollView::GetClassNames(CStringArray* names) const
{
    CZuItemScrollView::GetClassNames(names);
    if (names)
        names->Add(ClassNameOf<CZuItemVideoScrollView>());
}

bool CZuItemVideoScrollView::ExistClassName(const CString& name) const
{
    return name == ClassNameOf<CZuItemVideoScrollView>() || CZuItemScrollView::ExistClassName(name);
}

void CZuItemVideoScrollView::OnScrollViewExtentSelectChanged()
{
    // The base call may destroy this view, so the guard is asked before the member m_onBand is
    // read.
    const CGuard alive(this);
    CZuItemScrollView::OnScrollViewExtentSelectChanged();
    if (!alive.IsAlive() || !m_onBand)
        return;
    if (CItem* band = GetExtentSelect()) {
        CRect rect = band->GetRectBaseScale();
        m_onBand(rect);
    }
}
