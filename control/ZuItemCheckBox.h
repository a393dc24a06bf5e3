// CZuItemCheckBox: the check box of skins ("Item" classname="CZuItemCheckBox"),
// the XML half joined to the item library's CItemCheckBox. Its check
// button is a CZuItemCheckBox::CButton (a CZuItemButton) and its text a
// CZuItemCheckBox::CText (a CZuItemTextBox), which the skin styles through
// "CheckButton" and "CheckBoxText".
//
// Modes. From the end of its creation on, the box and its check button are
// in mode "On" while the box is checked and "Off" while not; each mode is
// set only when it differs, and announced at once. So every per-mode
// setting of the skin (pictures, fonts, commands) follows the check.
//
// Flags:
// - check set on click (true): a click toggles the check; false leaves the
//   check to the host, which still hears "CheckBoxClick";
// - text click (false): a press on the text asks for the change at once;
//   true: only a completed click on the text does;
// - sync state (false): true, the check button shows the text's state
//   (hovering or pressing the text shows on the button).
//
//   <Item name="loop" classname="CZuItemCheckBox">
//     <Rect>10,10,110,30</Rect>
//     <CheckBoxText><Text>Loop</Text></CheckBoxText>
//     <Command name="ChangeCheck" kind="Player" command="Loop"/>
//   </Item>
#pragma once

#include "control/ZuItemButton.h"
#include "control/ZuItemTextBox.h"
#include "item/ZuItem.h"
#include "platform/wigo/ItemCheckBox.h"

class CZuItemCheckBox : public CZuItem, public CItemCheckBox {
public:
    // The check button: shows the text's state with sync state on.
    class CButton : public CZuItemButton {
    public:
        CButton() = default;
        static const CString& GetClassNameW();
        // CZuItemButton's names, then "CZuItemCheckBox::CButton".
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;
        // The text's state text when the box syncs states and the text is
        // not in the default state; else the button's own.
        CString GetItemStateText() override;
    };

    // The text: a press or a click on it asks the box for the change.
    class CText : public CZuItemTextBox {
    public:
        CText() = default;
        static const CString& GetClassNameW();
        // CZuItemTextBox's names, then "CZuItemCheckBox::CText".
        void GetClassNames(CStringArray* names) const override;
        bool ExistClassName(const CString& name) const override;
        void OnCreateEnd() override;
        void OnLButtonDown(UINT flags, CPoint point) override;
        void OnClick(UINT flags, CPoint point) override;
        void OnChangeState() override;

    private:
        // The box this text belongs to; null outside one (or while it is
        // being torn down).
        CZuItemCheckBox* GetBox() const;
    };

    CZuItemCheckBox();
    // Destroys the item part while the flags still exist: the children
    // read them while they are destroyed.
    ~CZuItemCheckBox() override;
    CZuItemCheckBox(const CZuItemCheckBox&) = delete;
    CZuItemCheckBox& operator=(const CZuItemCheckBox&) = delete;

    static const CString& GetClassNameW();
    // CItemCheckBox's names, then "CZuItemCheckBox".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    void SetCheckSetOnClick(bool on) { m_bCheckSetOnClick = on; }
    bool GetCheckSetOnClick() const { return m_bCheckSetOnClick; }
    void EnableTextClick(bool on) { m_bTextClick = on; }
    bool IsTextClickEnable() const { return m_bTextClick; }
    void SetSyncItemState(bool on) { m_bSyncItemState = on; }
    bool IsSetSyncItemState() const { return m_bSyncItemState; }

    // The library's children, then the modes.
    void OnCreateEnd() override;
    // The hooks hear of the change first, then the modes follow it.
    void OnChangeCheck() override;

    bool GetCheckButtonArea(CRect& area) override;
    bool GetTextBoxArea(CRect& area) override;
    bool IsCheckSetOnClick() override { return m_bCheckSetOnClick; }
    CItem* NewCheckButton() override;
    CItem* NewText() override;

    // "CheckButton", "CheckBoxText": the children are loaded into the
    // check button and the text; the child's result is the element's. A
    // missing child: nothing, and the load goes on.
    bool OnXMLLoad_CheckButton(CNodeData& node);
    bool OnXMLLoad_CheckBoxText(CNodeData& node);
    // "CheckSetOnClick": a number, the check-set-on-click flag (not 0: on);
    // an unreadable text changes nothing.
    bool OnXMLLoad_CheckSetOnClick(CNodeData& node);
    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    // The box and its check button take "On" or "Off" after the check.
    void UpdateMode();

    bool m_bCheckSetOnClick = true;
    bool m_bTextClick = false;
    bool m_bSyncItemState = false;
};
