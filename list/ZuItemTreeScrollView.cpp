/*
 * Puts a tree view inside a scroll view: NewMap supplies it as the map item, and GetTreeView gets
 * it back by casting that map.
 */
#include "list/ZuItemTreeScrollView.h"

#include "platform/afx/TypeName.h"

CZuItemTreeScrollView::~CZuItemTreeScrollView()
{
    Destroy();
}

const CString& CZuItemTreeScrollView::GetClassNameW()
{
    return ClassNameOf<CZuItemTreeScrollView>();
}

void CZuItemTreeScrollView::GetClassNames(CStringArray* names) const
{
    CZuItemScrollView::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemTreeScrollView::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemScrollView::ExistClassName(name);
}

CItem* CZuItemTreeScrollView::NewMap()
{
    return new CZuItemTreeView;
}

CZuItemTreeView* CZuItemTreeScrollView::GetTreeView() const
{
    // The cast gives null both without a map and for a map of another class.
    return dynamic_cast<CZuItemTreeView*>(GetMapCItem());
}
