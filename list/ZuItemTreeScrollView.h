// CZuItemTreeScrollView: a scroll view whose map is a tree view. The tree
// view sizes the scroll view's map to what its rows need, and the scroll
// view's elements ("ScrollViewMap" among them) style it as usual.
//
//   <Item name="folders" classname="CZuItemTreeScrollView">
//     <Rect>0,0,200,300</Rect>
//     <ScrollViewMap><TreeView>...</TreeView></ScrollViewMap>
//   </Item>
#pragma once

#include "control/ZuItemScrollView.h"
#include "list/ZuItemTreeView.h"

class CZuItemTreeScrollView : public CZuItemScrollView {
public:
    CZuItemTreeScrollView() = default;
    ~CZuItemTreeScrollView() override;

    static const CString& GetClassNameW();
    // CZuItemScrollView's names, then "CZuItemTreeScrollView".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // A CZuItemTreeView.
    CItem* NewMap() override;
    // The map's tree view; null before the view is created.
    CZuItemTreeView* GetTreeView() const;
};
