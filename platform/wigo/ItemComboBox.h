// CItemComboBox: the item library's drop-down list. Three children, made
// by the virtual factories when the combo box is created: a text box that
// shows the choice (the item less the button at the right), a button that
// opens the list, and a list box, the base item of a tree of its own in a
// popup window.
//
// The popup is a top-level window owned by the combo box's top-level
// window, that neither activates nor shows in the task bar (so that the
// X11 backend maps it override-redirect, as its drawn menus); hidden
// while the list is closed. Opened, it lies below the combo box (above it
// with the direction up), moved by the offset, as wide as the list width
// (the combo box's width when that is 0 or less) and as tall as its rows,
// up to the height maximum, in screen coordinates.
//
// Opening: a click on the button, and on the text box unless the combo box
// is editable; a second click closes. No loop of its own runs: the call
// returns with the list open, and the thread's loop serves it, watched by
// the combo box. While open, the popup holds the mouse capture; a press
// outside it closes the list unchosen, as do Escape, the loss of the
// capture and the deactivation of the owner window. Up, Down, Home, End, Page Up and Page Down move the list's
// cursor; Enter chooses the cursor's row. Choosing a row (a click or
// Enter) makes it the choice, shows its text in the text box, closes the
// list and raises OnComboBoxSelectChanged(true) on the combo box and its
// hook modules; SetCurSel raises it with false. Hiding, disabling or
// destroying the combo box closes the list; the popup goes with it.
//
// Editable: a click on the text box opens the in-place edit box over it
// (CIIEditBox), whose text becomes the combo box's text.
#pragma once

#include <memory>

#include "platform/fundo/KLocalMessageHook.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsWnd.h"

class CItemListBox;
class CItemTextBox;

class CItemComboBox : public CItem, public CItemsWnd::CItemEventHook, public CKLocalMessageHook {
public:
    // Holds the notice of a change of the choice until the outermost scope
    // on the combo box ends; then OnComboBoxSelectChanged(user) is raised
    // once, the user's doing when any scope said so.
    class CAfterNotify {
    public:
        explicit CAfterNotify(CItemComboBox* combo, bool userOperation = false);
        virtual ~CAfterNotify();
        CAfterNotify(const CAfterNotify&) = delete;
        CAfterNotify& operator=(const CAfterNotify&) = delete;

    private:
        CItemRef m_combo;
    };

    CItemComboBox();
    // Closes the list and deletes the list box with its popup.
    ~CItemComboBox() override;
    CItemComboBox(const CItemComboBox&) = delete;
    CItemComboBox& operator=(const CItemComboBox&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CItemComboBox".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // ---- Settings ----
    void SetListBoxDirection(bool up) { m_up = up; }
    bool GetListBoxDirection() const { return m_up; }
    void SetListBoxHeightMax(int height) { m_heightMax = height; }
    int GetListBoxHeightMax() const { return m_heightMax; }
    // 0 or less: the combo box's width.
    void SetListBoxWidth(int width) { m_listWidth = width; }
    int GetListBoxWidth() const { return m_listWidth; }
    void SetListBoxOffset(const CPoint& offset) { m_offset = offset; }
    const CPoint& GetListBoxOffset() const { return m_offset; }
    void SetListButtonWidth(int width);
    int GetListButtonWidth() const { return m_buttonWidth; }
    void SetEditable(bool editable) { m_editable = editable; }
    bool IsEditable() const { return m_editable; }

    // ---- Children ----
    CItem* GetListButton() const { return m_button.GetAlive(); }
    CItem* GetTextBox() const { return m_textBox.GetAlive(); }
    CItemListBox* GetListBox() const;
    // The popup window's items window (its base item is the list box).
    CItemsWnd* GetListBoxWnd() const { return m_popup.get(); }

    // ---- Rows and the choice ----
    // Appends a row to the list box; raises OnComboBoxAddString.
    void AddString(const CString& text, const CString& key = CString());
    int GetCount() const;
    // The chosen row, -1 for none.
    int GetCurSel() const { return m_curSel; }
    // Chooses the row (-1: none) as a host does; false outside the rows.
    bool SetCurSel(int row);
    // The text box's text.
    CString GetText() const;

    // ---- The list ----
    bool IsListBoxOpened() const { return m_opened; }
    // False when the combo box is not drawn or disabled, or open already.
    bool OpenListBox();
    void CloseListBox();
    // The popup's rectangle on the screen were the list opened now.
    CRect CalcListBoxRect() const;

    // ---- Events ----
    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedRect() override;
    void OnShowItem() override;
    void OnChangeEnabledInherit() override;
    void OnDrawableChanged() override;

protected:
    // The children, made once at the end of creation; each returns a new
    // item that is not yet created.
    virtual CItem* NewListButton();
    virtual CItem* NewTextBox();
    virtual CItem* NewListBox();

private:
    class CPart;
    class CPopupHook;
    class COwnerHook;
    friend class CPart;
    friend class CPopupHook;
    friend class COwnerHook;

    void MakePopup();
    void DestroyPopup();
    void Layout();
    void OnPartClick(CItem* part);
    void OnListSelect(bool user);
    void Choose(int row, bool user);
    void MoveCursor(UINT key);
    bool OnLocalMessage(MSG& msg) override;

    CItemRef m_button;
    CItemRef m_textBox;
    std::unique_ptr<CItemsWnd> m_popup;
    std::unique_ptr<CPopupHook> m_popupHook;
    std::unique_ptr<COwnerHook> m_ownerHook;  // while the list is open
    std::shared_ptr<bool> m_life = std::make_shared<bool>(true);
    CItem* m_listBox = nullptr;  // owned: the base item of the popup
    bool m_up = false;
    int m_heightMax = 200;
    int m_listWidth = 0;
    CPoint m_offset;
    int m_buttonWidth = 16;
    bool m_editable = false;
    bool m_opened = false;
    bool m_closing = false;
    int m_curSel = -1;
    // The change notices held by CAfterNotify scopes.
    int m_notifyDepth = 0;
    bool m_notifyPending = false;
    bool m_notifyUser = false;
};
