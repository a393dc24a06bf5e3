// CZuItemScrollView: the skinnable scroll view. The item library's
// CItemScrollView scrolls, sizes the bars and drags the map; this class
// makes the client, map, corner and extent-select items plain items and
// the bars CZuItemScrollBars, reads the view's settings from the skin, and
// gives every extent-select item the library makes the skin of
// "ScrollViewExtentSelect". The list views, the tree view and the grouped
// views build on it.
//
// None of its elements fails the load: the containers' results are not
// passed on. "ScrollBar" loads the bar of its "kind" ("vertical" or
// "horizontal", any case) and nothing without one. The number elements
// apply only what reads.
//
// The extent-select description: "ScrollViewExtentSelect" keeps its node
// (a later one replaces it). While that node is still read from the XML, a
// trial item is made through NewExtentSelect under the map, loaded with it
// and deleted, so that the node's content reaches the compiled copy; each
// extent-select item that the library makes later is loaded with the node.
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/ItemScrollView.h"

class CZuItemScrollView : public CZuItem, public CItemScrollView {
public:
    CZuItemScrollView();
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemScrollView() override;
    CZuItemScrollView(const CZuItemScrollView&) = delete;
    CZuItemScrollView& operator=(const CZuItemScrollView&) = delete;

    static const CString& GetClassNameW();
    // CItemScrollView's names, then "CZuItemScrollView".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Plain items, and a CZuItemScrollBar for either direction.
    CItem* NewClientItem() override;
    CItem* NewMap() override;
    CItemScrollBar* NewScrollBar(CItemScrollBar::VHMODE vh) override;
    CItem* NewExtentSelect() override;
    CItem* NewRightBottomItem() override;
    // Loads the kept description into the new extent-select item; the
    // event is not passed on to the hook modules.
    void OnScrollViewExtentSelectItemCreated() override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_ScrollBar(CNodeData& node);
    bool OnXMLLoad_ScrollViewScrollBarSetting(CNodeData& node);
    bool OnXMLLoad_ScrollViewMap(CNodeData& node);
    bool OnXMLLoad_ScrollViewClientItem(CNodeData& node);
    bool OnXMLLoad_ScrollViewMapSize(CNodeData& node);
    bool OnXMLLoad_ScrollViewDragOverMoveValue(CNodeData& node);
    bool OnXMLLoad_ScrollViewScrollBarStep(CNodeData& node);
    bool OnXMLLoad_ScrollViewMapDragMode(CNodeData& node);
    bool OnXMLLoad_ScrollViewLayout(CNodeData& node);
    bool OnXMLLoad_ScrollViewExtentSelect(CNodeData& node);
    bool OnXMLLoad_ScrollViewRightBottomItem(CNodeData& node);

    // The last "ScrollViewExtentSelect"; the skin's node tree owns it.
    CNodeData* m_extentSelectNode = nullptr;
};
