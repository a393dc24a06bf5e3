// CZuItemScrollBar: the skinnable scroll bar. The item library's
// CItemScrollBar holds the position and handles the mouse; this class
// makes its arrow buttons button items and its track a CZuItemSlider,
// loads "ScrollButton" and "Slider" into them, and reads the steps and the
// part sizes from the skin. Scroll views and the grouped views use it as
// their bars; a skin reaches it as a child of a view, a host through its
// own factory.
//
// "ScrollButton" loads the button of its "kind" ("up" or "down", any
// case; anything else is the up button), "Slider" the track; each passes
// its load's result on, and a part the factory did not make is skipped.
// "ScrollButtonSize" and "ScrollBarLayout" start from the current layout:
// the numbers of a pair that read replace those of that pair.
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/ItemScrollBar.h"

class CZuItemScrollBar : public CZuItem, public CItemScrollBar {
public:
    CZuItemScrollBar();
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemScrollBar() override;
    CZuItemScrollBar(const CZuItemScrollBar&) = delete;
    CZuItemScrollBar& operator=(const CZuItemScrollBar&) = delete;

    static const CString& GetClassNameW();
    // CItemScrollBar's names, then "CZuItemScrollBar".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // A CZuItemSlider, and a button item for either kind.
    CItemSlider* NewSlider() override;
    CItem* NewScrollButton(ESCROLLBUTTONKIND kind) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_ScrollButton(CNodeData& node);
    bool OnXMLLoad_Slider(CNodeData& node);
    bool OnXMLLoad_ScrollStep(CNodeData& node);
    bool OnXMLLoad_ScrollButtonSize(CNodeData& node);
    bool OnXMLLoad_ScrollBarLayout(CNodeData& node);
};
