/*
 * Drives a drop-down list: a text box and a button are laid out inside the combo box, and a list
 * box lives in a separate popup window. Hooks on the three parts turn clicks and selections into
 * opening, closing or choosing. Each choice goes through Choose, which sets the list, the text and
 * the stored row together, and a CAfterNotify scope then raises one notice. While the list is
 * open, a message hook on the thread, a hook on the owner window and the mouse capture watch for
 * reasons to close it, and CloseListBox undoes all three. The popup must exist before the list can
 * open, and it goes before the list box is deleted.
 */
#include "platform/wigo/ItemComboBox.h"

#include <algorithm>

#include "platform/afx/TypeName.h"
#include "platform/fundo/KWindowMessageHook.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemListBox.h"
#include "platform/wigo/ItemTextBox.h"
#include "platform/wigo/WigoWindowClass.h"

namespace {

constexpr const WCHAR* kPopupClass = u"CItemComboBoxPopup";
constexpr DWORD kPopupStyle = WS_POPUP | WS_CLIPCHILDREN;
// Without WS_EX_NOACTIVATE a click in the popup would deactivate the owner window, and COwnerHook
// would then close the list.
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
// The rows a Page Up or Page Down moves when the list shows none.
constexpr int kDefaultPage = 8;

// ---- The list box as the combo box uses it ----

CItemListViewBase* RowsOf(CItemListBox* box)
{
    return box ? box->GetListView() : nullptr;
}

int RowCount(const CItemListBox* box)
{
    return box ? box->GetStringCount() : 0;
}

CString RowText(const CItemListBox* box, int row)
{
    CString text, key;
    if (box)
        box->GetString(row, text, key);
    return text;
}

int RowHeight(CItemListBox* box)
{
    // The first row is measured for all rows; 0 tells the callers that there is no row to measure,
    // and each then puts its own value in place.
    const CItemListViewBase* rows = RowsOf(box);
    return rows && rows->GetElementCount() > 0 ? rows->GetElementRect(0).Height() : 0;
}

bool IsPress(UINT message)
{
    // A quick second press arrives as a double-click message instead of a button-down one, so it
    // has to count as a press too.
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
}

}  // namespace

// The hook on the button, the text box and the list box: their clicks and
// the list's choices reach the combo box.
class CItemComboBox::CPart : public CModuleStatics<CItemComboBox::CPart, CItemHookModule> {
public:
    CPart(CItem* item, CItemComboBox* combo) : CModuleStatics(item), m_combo(combo) {}
    void OnClick(UINT, CPoint) override
    {
        if (CItemComboBox* combo = Combo())
            combo->OnPartClick(GetItem());
    }
    void OnListBoxSelectChanged(bool user) override
    {
        if (CItemComboBox* combo = Combo())
            combo->OnListSelect(user);
    }

private:
    // Each event asks again whether the combo box is alive, and is dropped when it is not.
    CItemComboBox* Combo() const { return m_ref.GetAlive() ? m_combo : nullptr; }
    CItemComboBox* m_combo;
    // Declared after m_combo because members are initialised in order of declaration and this one
    // reads it.
    CItemRef m_ref{m_combo};
};

// The popup's own messages: the loss of the capture closes the list.
class CItemComboBox::CPopupHook : public CKWindowMessageHook {
public:
    explicit CPopupHook(CItemComboBox* combo) : m_combo(combo) {}
    bool OnSubProc(UINT message, WPARAM, LPARAM lParam) override
    {
        // lParam is the window that gains the capture, so the popup taking it again is no loss.
        // The m_closing test leaves out the message that CloseListBox causes by its own release.
        if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != GetHookWindow() && m_combo->m_opened &&
            !m_combo->m_closing)
            m_combo->CloseListBox();
        return false;
    }

private:
    CItemComboBox* m_combo;
};

// The owner window's messages, on the owner's thread (which may not be
// the combo box's): its deactivation closes the list, on the combo box's
// thread and only while the combo box lives.
class CItemComboBox::COwnerHook : public CKWindowMessageHook {
public:
    // Constructed by OpenListBox on the combo box's thread, so the loop taken here is the one that
    // the close must run on.
    COwnerHook(CItemComboBox* combo, std::weak_ptr<bool> life)
        : m_combo(combo), m_life(std::move(life)), m_loop(CThreadLoop::Current())
    {}
    ~COwnerHook() override { ReleaseHookWindow(); }
    bool OnSubProc(UINT message, WPARAM wParam, LPARAM) override
    {
        // Only the low word of WM_ACTIVATE's wParam holds the activation state; the high word
        // tells whether the window is minimized.
        const bool deactivated =
            (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) || (message == WM_ACTIVATEAPP && wParam == FALSE);
        if (deactivated) {
            // The task gets copies of the pointer, the loop's target and the weak life, never the
            // hook itself, since CloseListBox may destroy the hook before the task runs.
            CItemComboBox* combo = m_combo;
            m_loop.PostTask([combo, life = m_life] {
                if (!life.expired())
                    combo->CloseListBox();
            });
        }
        return false;
    }

private:
    CItemComboBox* const m_combo;
    const std::weak_ptr<bool> m_life;
    const CThreadLoop m_loop;
};

// ---- CAfterNotify ----

CItemComboBox::CAfterNotify::CAfterNotify(CItemComboBox* combo, bool userOperation) : m_combo(combo)
{
    if (!combo)
        return;
    ++combo->m_notifyDepth;
    // Once one scope reports the user, the flag stays until the outermost scope ends. With a scope
    // held around two SetCurSel calls the depth goes 1, 2, 1, 2, 1, 0, and one notice is raised.
    combo->m_notifyUser = combo->m_notifyUser || userOperation;
}

CItemComboBox::CAfterNotify::~CAfterNotify()
{
    // The handle gives null when the combo box was deleted within the scope; the counter is then
    // gone as well.
    auto* combo = static_cast<CItemComboBox*>(m_combo.Get());
    if (!combo || --combo->m_notifyDepth > 0)
        return;
    // The state is copied and cleared before the notice, so a handler that calls SetCurSel starts
    // a fresh round with its own notice. Nothing of the combo box is touched after the call.
    const bool pending = combo->m_notifyPending, user = combo->m_notifyUser;
    combo->m_notifyPending = false;
    combo->m_notifyUser = false;
    if (pending && combo->IsCreated())
        combo->OnComboBoxSelectChanged(user);  // CItem's passes it to the hook modules
}

// ---- CItemComboBox ----

CItemComboBox::CItemComboBox() = default;

CItemComboBox::~CItemComboBox()
{
    m_life.reset();  // a deactivation on its way closes nothing
    // Closing comes first because it needs the popup's handle to release the capture; the list box
    // is deleted only after its tree and window are gone.
    CloseListBox();
    DestroyPopup();
    delete m_listBox;
    m_listBox = nullptr;
}

const CString& CItemComboBox::GetClassNameW()
{
    return ClassNameOf<CItemComboBox>();
}

void CItemComboBox::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemComboBox::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

CItem* CItemComboBox::NewListButton()
{
    auto* button = new CItem;
    CIIButton::CreateModule(button);
    return button;
}

CItem* CItemComboBox::NewTextBox()
{
    return new CItemTextBox;
}

CItem* CItemComboBox::NewListBox()
{
    return new CItemListBox;
}

CItemListBox* CItemComboBox::GetListBox() const
{
    // A factory may return another kind of item. This is then null, and the row functions treat
    // the list as empty.
    return dynamic_cast<CItemListBox*>(m_listBox);
}

void CItemComboBox::SetListButtonWidth(int width)
{
    m_buttonWidth = std::max(0, width);
    Layout();
}

void CItemComboBox::OnCreateEnd()
{
    // True at the first creation only: the list box object outlives OnDestroy, so a later creation
    // skips this block and just makes the popup again.
    if (!m_button.Get() && !m_textBox.Get() && !m_listBox) {
        // Creating a part can run code that deletes the combo box, so the guard is asked before
        // any member is used again.
        const CGuard guard(this);
        CItem* button = NewListButton();
        CItem* textBox = NewTextBox();
        for (CItem* part : {textBox, button}) {
            if (!part)
                continue;
            part->Create(this);
            if (!guard.IsAlive())
                return;
            if (part->IsCreated())
                new CPart(part, this);  // the part owns its hook
        }
        // Taken once created: a handle follows the life it was taken in.
        m_button.Reset(button);
        m_textBox.Reset(textBox);
        // Not created here: its place is in the popup, where MakePopup creates it.
        m_listBox = NewListBox();
    }
    MakePopup();
    Layout();
}

void CItemComboBox::MakePopup()
{
    CItemsWnd* wnd = GetItemsWnd();
    const CWnd* owner = wnd ? wnd->GetParentOwner() : nullptr;
    if (!m_listBox || !owner || m_popup)
        return;
    RegisterWigoWindowClass(kPopupClass, CS_DBLCLKS);
    auto popup = std::make_unique<CItemsWnd>();
    // Made hidden and one pixel in size, as OpenListBox sets the real rectangle. On failure
    // m_popup stays null and OpenListBox returns false.
    if (!popup->CreateEx(kPopupExStyle, kPopupClass, u"", kPopupStyle, 0, 0, 1, 1, owner->GetSafeHwnd(), nullptr))
        return;
    m_popup = std::move(popup);
    m_popupHook = std::make_unique<CPopupHook>(this);
    m_popupHook->SetHookWindow(m_popup->GetSafeHwnd());
    m_listBox->Create(m_popup.get());
    // A second hook on the same list box would report each choice twice, so one that is still
    // there from an earlier creation is kept.
    if (!CPart::GetModule(m_listBox))
        new CPart(m_listBox, this);
}

void CItemComboBox::DestroyPopup()
{
    // The hook lets go before its window is destroyed, and the list box leaves the window before
    // it too. The list box object itself is kept for a new creation.
    m_popupHook.reset();
    if (m_listBox)
        m_listBox->Destroy();
    if (m_popup) {
        m_popup->DestroyWindow();
        m_popup.reset();
    }
}

void CItemComboBox::OnDestroy()
{
    // The popup and its tree go with the combo box; a new creation makes
    // them again.
    CloseListBox();
    DestroyPopup();
}

void CItemComboBox::Layout()
{
    const CRect all = GetRectMyScale();
    // With a width of 100 and a button of 16, the text takes 0 to 84 and the button 84 to 100. In
    // a width of 10 the button is cut to 10 and the text gets no width.
    const int button = std::min(m_buttonWidth, all.Width());
    if (CItem* text = GetTextBox())
        text->SetRect(0, 0, all.Width() - button, all.Height());
    if (CItem* list = GetListButton())
        list->SetRect(all.Width() - button, 0, all.Width(), all.Height());
}

void CItemComboBox::OnChangedRect()
{
    Layout();
    if (m_opened)
        CloseListBox();  // the list would no longer lie by the combo box
}

void CItemComboBox::OnShowItem()
{
    // No test of m_opened is needed here or in the two handlers below, since CloseListBox returns
    // at once when the list is closed.
    if (!IsVisible())
        CloseListBox();
    CItem::OnShowItem();
}

void CItemComboBox::OnChangeEnabledInherit()
{
    if (!IsEnabledInherit())
        CloseListBox();
    CItem::OnChangeEnabledInherit();
}

void CItemComboBox::OnDrawableChanged()
{
    if (!IsDrawn())
        CloseListBox();
    CItem::OnDrawableChanged();
}

void CItemComboBox::AddString(const CString& text, const CString& key)
{
    CItemListBox* box = GetListBox();
    if (!box)
        return;
    const int index = box->AddString(text, key);
    // A negative index means that no row was added, so no event is raised.
    if (index < 0)
        return;
    OnComboBoxAddString(index, text, key);  // CItem's passes it to the hook modules
}

int CItemComboBox::GetCount() const
{
    return RowCount(GetListBox());
}

CString CItemComboBox::GetText() const
{
    const auto* text = dynamic_cast<const CItemTextBox*>(GetTextBox());
    return text ? text->GetText() : CString();
}

// Makes a row the choice, or clears it with -1. Callers must pass a row within the list, as
// nothing is checked here.
void CItemComboBox::Choose(int row, bool user)
{
    CItemListBox* box = GetListBox();
    // The notice goes out when this scope ends, after the stored row, the list and the text agree;
    // an outer scope delays it further.
    CAfterNotify scope(this, user);
    m_curSel = row;
    if (CItemListViewBase* rows = RowsOf(box)) {
        if (row >= 0) {
            rows->SetElementSelect(row, true, true, false);
            rows->SetCursorElement(row, false);
        } else {
            rows->SetSelectAll(false, false);
        }
    }
    if (auto* text = dynamic_cast<CItemTextBox*>(GetTextBox()))
        text->SetText(row >= 0 ? RowText(box, row) : CString());
    // Set without comparing the old row, so choosing the same row again raises the notice too.
    m_notifyPending = true;
}

bool CItemComboBox::SetCurSel(int row)
{
    // With three rows, -1 to 2 are accepted.
    if (row < -1 || row >= GetCount())
        return false;
    // Read before Choose, whose notice can run a handler that opens the list; a list opened that
    // way stays open.
    const bool wasOpen = m_opened;
    Choose(row, false);
    if (wasOpen)
        CloseListBox();
    return true;
}

// For a combo box from y 100 to 120, five rows of 18 and blanks of 1 and 1 give a height of 92:
// the list spans 120 to 212, or 8 to 100 with the direction up. Twenty rows would give 362, cut to
// the default maximum of 200.
CRect CItemComboBox::CalcListBoxRect() const
{
    const CRect combo = GetRectScreenScale();
    const int width = m_listWidth > 0 ? m_listWidth : combo.Width();
    CItemListBox* box = GetListBox();
    // Rows without a height of their own are as tall as the combo box.
    const int rowHeight = RowHeight(box) > 0 ? RowHeight(box) : combo.Height();
    int height = rowHeight * RowCount(box);
    if (box) {
        const CRect& blank = box->GetListViewBlank();
        height += blank.top + blank.bottom;
    }
    // A maximum of 0 or less sets no limit, and an empty list still gets a height of 1.
    height = std::max(1, m_heightMax > 0 ? std::min(height, m_heightMax) : height);
    const int top = m_up ? combo.top - height : combo.bottom;
    CRect rect(combo.left, top, combo.left + width, top + height);
    rect.OffsetRect(m_offset);
    return rect;
}

bool CItemComboBox::OpenListBox()
{
    if (m_opened || !m_popup || !m_listBox || !IsDrawn() || !IsEnabledInherit())
        return false;
    const CRect rect = CalcListBoxRect();
    const HWND popup = m_popup->GetSafeHwnd();
    // Set before the window is shown, so that a close arriving during the calls below is not
    // ignored as a close of a closed list.
    m_opened = true;
    ::SetWindowPos(popup, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (CItemListViewBase* rows = RowsOf(GetListBox()); rows && m_curSel >= 0) {
        rows->SetCursorElement(m_curSel, false);
        rows->MoveViewForElement(m_curSel);
    }
    SetLocalHook();
    if (const CWnd* owner = GetItemsWnd() ? GetItemsWnd()->GetParentOwner() : nullptr) {
        m_ownerHook = std::make_unique<COwnerHook>(this, m_life);
        m_ownerHook->SetHookWindow(owner->GetSafeHwnd());
    }
    ::SetCapture(popup);
    // Not simply true: the calls above can send messages that have already closed the list.
    return m_opened;
}

void CItemComboBox::CloseListBox()
{
    if (!m_opened || m_closing)
        return;
    // Releasing the capture sends WM_CAPTURECHANGED to the popup before the call returns; the flag
    // keeps that from starting a second close.
    m_closing = true;
    m_opened = false;
    ReleaseLocalHook();
    m_ownerHook.reset();
    if (m_popup) {
        const HWND popup = m_popup->GetSafeHwnd();
        // Another window may have taken the capture already, and it must keep it.
        if (::GetCapture() == popup)
            ::ReleaseCapture();
        ::ShowWindow(popup, SW_HIDE);
    }
    m_closing = false;
}

void CItemComboBox::OnPartClick(CItem* part)
{
    if (part == GetTextBox() && m_editable) {
        CloseListBox();
        if (CIIEditBox* edit = CIIEditBox::CreateModule(part))
            edit->ShowEditBox();
        return;
    }
    if (m_opened)
        CloseListBox();
    else
        OpenListBox();
}

void CItemComboBox::OnListSelect(bool user)
{
    const CItemListViewBase* rows = RowsOf(GetListBox());
    // Only the user's selection in an open list is a choice; selections set by code end here.
    if (!user || !m_opened || !rows)
        return;
    const int row = rows->GetSelectedElement();
    if (row < 0)
        return;
    Choose(row, true);
    CloseListBox();
}

// Moves the cursor only; the choice stays as it was until Enter. Steps stop at the first and last
// row and do not wrap.
void CItemComboBox::MoveCursor(UINT key)
{
    CItemListViewBase* rows = RowsOf(GetListBox());
    if (!rows || rows->GetElementCount() <= 0)
        return;
    const int last = rows->GetElementCount() - 1;
    // At least 1, as it divides the client height below: 200 with rows of 18 gives a page of 11.
    const int height = std::max(1, RowHeight(GetListBox()));
    int page = kDefaultPage;
    if (m_popup) {
        RECT client;
        ::GetClientRect(m_popup->GetSafeHwnd(), &client);
        page = std::max(1, static_cast<int>(client.bottom - client.top) / height);
    }
    const int cursor = rows->GetCursorElement();
    int to = cursor;
    switch (key) {
    case VK_UP: to = cursor < 0 ? last : cursor - 1; break;
    case VK_DOWN: to = cursor < 0 ? 0 : cursor + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    case VK_PRIOR: to = cursor - page; break;
    // Without a cursor, Page Down goes to the last row of the first page, row 10 for a page of 11;
    // from row 2 it goes to row 13.
    case VK_NEXT: to = cursor < 0 ? page - 1 : cursor + page; break;
    default: return;
    }
    to = std::clamp(to, 0, last);
    rows->SetCursorElement(to, true);
    rows->MoveViewForElement(to);
}

bool CItemComboBox::OnLocalMessage(MSG& msg)
{
    if (!m_opened || !m_popup)
        return false;
    const HWND popup = m_popup->GetSafeHwnd();
    if (msg.message == WM_KEYDOWN) {
        switch (msg.wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT: MoveCursor(static_cast<UINT>(msg.wParam)); return true;
        case VK_RETURN:
            // Enter without a cursor row is still consumed, but it chooses nothing and leaves the
            // list open.
            if (const CItemListViewBase* rows = RowsOf(GetListBox()); rows && rows->GetCursorElement() >= 0) {
                // Choose raises the notice, whose handler may delete the combo box, so closing
                // depends on the guard.
                const CGuard guard(this);
                Choose(rows->GetCursorElement(), true);
                if (guard.IsAlive())
                    CloseListBox();
            }
            return true;
        case VK_ESCAPE: CloseListBox(); return true;
        default: return false;
        }
    }
    if (IsPress(msg.message)) {
        // The coordinates are signed: under the capture, a press left of or above the popup
        // arrives with negative values.
        POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        if (msg.hwnd != popup) {
            ::ClientToScreen(msg.hwnd, &at);
            ::ScreenToClient(popup, &at);
        }
        CRect client;
        ::GetClientRect(popup, &client);
        // The combo box's own button lies outside as well; if its press went on, the click could
        // open the list again.
        if (!client.PtInRect(CPoint(at))) {
            CloseListBox();
            return true;  // the press that closes the list does nothing else
        }
    }
    // Presses inside the popup go on to the list box, whose selection comes back through CPart to
    // OnListSelect.
    return false;
}
