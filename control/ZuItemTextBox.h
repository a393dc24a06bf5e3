// CZuItemTextBox: the text box of skins ("Item" classname="CZuItemTextBox"),
// the XML half joined to the item library's CItemTextBox. Its text is
// drawn by the text-draw hook (CZuHookTextDraw) and it is clickable (a
// CIIButton); the constructor finds or makes both.
//
// Auto adjust: while it is on, every change of the text and of the font
// fits the item to its text, minimum and maximum size both set to the
// text's pixel size plus the item's text blanks and the hook's adjust
// offset rectangle (CZuHookTextDraw::AdjustItemRect(nullptr, true)).
//
//   <Item name="status" classname="CZuItemTextBox">
//     <Text>Ready</Text>
//     <TextAutoAdjust adjustrect="1" offsetrect="4,2,4,2"/>
//     <TextScroll>1</TextScroll>
//   </Item>
#pragma once

#include "item/ZuItem.h"
#include "platform/wigo/ItemTextBox.h"

class CZuHookTextDraw;

class CZuItemTextBox : public CZuItem, public CItemTextBox {
public:
    CZuItemTextBox();
    // Destroys the item part first, so that OnDestroy reaches a whole object.
    ~CZuItemTextBox() override;
    CZuItemTextBox(const CZuItemTextBox&) = delete;
    CZuItemTextBox& operator=(const CZuItemTextBox&) = delete;

    static const CString& GetClassNameW();
    // CItemTextBox's names, then "CZuItemTextBox".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    void SetAutoAdjust(bool on) { m_bAutoAdjust = on; }
    bool IsAutoAdjust() const { return m_bAutoAdjust; }
    // Fits the item to its text now, whatever the auto-adjust switch says.
    void Adjust();
    // The item's text-draw hook (made when missing).
    CZuHookTextDraw* GetTextDrawHook();

    // With auto adjust on, these fit the item first; then the event goes
    // on as the item library's.
    void OnTextBoxChangeText() override;
    void OnChangedFont() override;

    // "TextScroll": a number, the hook's click-scroll switch (not 0: on);
    // the hook's setting is written only when the switch changes. An
    // unreadable text changes nothing.
    bool OnXMLLoad_TextScroll(CNodeData& node);
    // "TextAutoAdjust": "adjustrect" (a number, the auto-adjust switch) and
    // "offsetrect" ("l,t,r,b", the hook's adjust offset rectangle), each
    // applied only when present and readable.
    bool OnXMLLoad_TextAutoAdjust(CNodeData& node);
    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool m_bAutoAdjust = false;
};
