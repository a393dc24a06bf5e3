// CZuItemButton: the push button of skins ("Item" classname="CZuItemButton")
// and the child that other controls make for thumbs, scroll buttons and
// columns. The XML half joined to a plain CItem with the button module
// (CIIButton: pushed state, title, repeat) and the text-draw hook
// (CZuHookTextDraw), both found or made by the constructor.
//
// - The title is the item's text (CIITextBox), drawn by the hook.
// - While pushed the title moves by the pushed offset, (0, 1) unless the
//   skin ("DownOffset") or the host sets another.
// - While the button is the items window's focus item and enabled, its
//   CIITabOrder (when it has one) draws the focus rectangle over it and
//   its children, after the hook modules drew theirs.
//
//   <Item name="ok" classname="CZuItemButton">
//     <Rect>10,10,90,34</Rect>
//     <Title>OK</Title>
//     <DownOffset>1,1</DownOffset>
//   </Item>
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/Item.h"

class CZuItemButton : public CZuItem, public CItem {
public:
    CZuItemButton();
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemButton() override;
    CZuItemButton(const CZuItemButton&) = delete;
    CZuItemButton& operator=(const CZuItemButton&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CZuItemButton".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Through the button module (CIIButton::SetButtonTitle).
    void SetButtonTitle(const CString& title);
    const CString& GetButtonTitle() const;
    // The text-draw hook's pushed offset.
    void SetButtonTitleDrawOffsetPushed(const CPoint& offset);
    CPoint GetButtonTitleDrawOffsetPushed() const;

    // The hook modules draw first, then the focus rectangle.
    void OnDrawAfterChildDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;

    // "Title": the element's text becomes the title.
    bool OnXMLLoad_Title(CNodeData& node);
    // "DownOffset": "x,y", the pushed offset; ignored unless both numbers read.
    bool OnXMLLoad_DownOffset(CNodeData& node);
    static const NODEFORMAT s_XMLNodeFormatTable[];

    // The pushed offset a new button starts with.
    static constexpr CPoint kDefaultPushedOffset{0, 1};
};
