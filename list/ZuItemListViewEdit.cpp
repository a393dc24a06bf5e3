// CZuItemListView: inline editing of cells.
//
// Life of an edit: DoTextEditMode keeps the row's element item, makes the
// edit box item under it and shows the native box. The box ends (commit
// or cancel) by itself or through EndTextEditMode; the item is destroyed
// then and posts the close message, on which the list deletes it. Keys
// seen in the native control post the edit-key message, with the Shift
// state of that moment, so that the list moves the edit after the key has
// been handled.
#include <memory>

#include "list/ZuItemListView.h"
#include "list/ZuItemListViewElement.h"
#include "platform/afx/TypeName.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Window.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/IITextBox.h"
#include "stage/ZuGlobals.h"

namespace {

// A null window gives false. A class name longer than the buffer is cut to 15 characters and so
// cannot equal the four compared here.
bool IsEditControl(HWND window)
{
    WCHAR name[16] = {};
    return window && GetClassNameW(window, name, 16) > 0 && CString(name) == u"Edit";
}

}  // namespace

// ---- CInlineEditInfo ----

CZuItemListView::CInlineEditInfo& CZuItemListView::CInlineEditInfo::operator=(const CInlineEditInfo& other)
{
    // Without this check, RemoveAll below would empty the very array about to be copied.
    if (this == &other)
        return *this;
    m_rect = other.m_rect;
    m_text = other.m_text;
    m_strings.RemoveAll();
    // Copied one by one, since a CStringArray cannot be assigned.
    for (INT_PTR i = 0; i < other.m_strings.GetSize(); ++i)
        m_strings.Add(other.m_strings[i]);
    return *this;
}

// ---- CEditBoxItem ----

CZuItemListView::CEditBoxItem::CEditBoxItem(CZuItemListView* list, int element, const CString& column,
                                            const CInlineEditInfo& info)
    : m_list(list), m_element(element), m_column(column), m_info(info)
{}

// Destroy is called here, while this class's OnDestroy can still be reached; from a base
// destructor it no longer could. OnDestroy uses m_list, so the list has to outlive the item.
CZuItemListView::CEditBoxItem::~CEditBoxItem()
{
    ReleaseHookWindow();
    Destroy();
}

void CZuItemListView::CEditBoxItem::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(ClassNameOf<CEditBoxItem>());
}

bool CZuItemListView::CEditBoxItem::ExistClassName(const CString& name) const
{
    return name == ClassNameOf<CEditBoxItem>() || CZuItemPlain::ExistClassName(name);
}

void CZuItemListView::CEditBoxItem::OnDestroy()
{
    ReleaseHookWindow();
    // Posted, because the item is still inside its own destruction here and deleting it now would
    // free it under the running call.
    m_list->PostMessageW(CItemsMsg(ZuGlobals::MSGID_LISTVIEWEDITCLOSE()), 0);
    CZuItemPlain::OnDestroy();
}

void CZuItemListView::CEditBoxItem::OnTextBoxChangeText()
{
    CZuItemPlain::OnTextBoxChangeText();
    // DoTextEditMode sets the starting text before Create; a change reported at that stage is not
    // written back to the cell.
    if (!IsCreated())
        return;
    const CIITextBox* box = CIITextBox::GetModule(this);
    const CString text = box ? box->GetText() : CString();
    // The cell shows the edit live.
    m_list->SetElementText(m_element, m_column, text);
    m_list->OnZuListViewElementTextChanged(m_element, m_column, text);
}

void CZuItemListView::CEditBoxItem::OnEditBoxGetStringCandidate(CStringArray& candidates)
{
    // The base handler may run code that deletes this item, so no member is touched until the
    // guard has been asked.
    const CGuard alive(this);
    CZuItemPlain::OnEditBoxGetStringCandidate(candidates);
    if (!alive.IsAlive())
        return;
    // The strings left in the info by the confirm step come first; the list's handler then gets
    // the whole array and can add to it or change it.
    for (INT_PTR i = 0; i < m_info.m_strings.GetSize(); ++i)
        candidates.Add(m_info.m_strings[i]);
    m_list->OnZuItemListView_EditBoxGetStringCandidate(m_element, m_column, candidates);
}

void CZuItemListView::CEditBoxItem::OnEditBoxShowEditBox(bool show)
{
    const CGuard alive(this);
    CZuItemPlain::OnEditBoxShowEditBox(show);
    if (!alive.IsAlive())
        return;
    const CIIEditBox* box = CIIEditBox::GetModule(this);
    const HWND control = box ? box->GetControl() : nullptr;
    // Hooking the native control is what brings its messages to OnSubProc. The hook is dropped on
    // hiding, and also when there is no control, before the list is told.
    if (show && control)
        SetHookWindow(control);
    else
        ReleaseHookWindow();
    m_list->OnZuItemListView_InlineEditShowEditBox(show, control);
}

void CZuItemListView::CEditBoxItem::OnEditBoxEndEditBox(bool commit)
{
    const CGuard alive(this);
    CZuItemPlain::OnEditBoxEndEditBox(commit);
    if (alive.IsAlive())
        Destroy();
}

bool CZuItemListView::CEditBoxItem::OnSubProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (message == WM_KEYDOWN) {
        CItemsMsg msg(ZuGlobals::MSGID_LISTVIEWEDITKEY());
        // OnNotifyMessage unpacks these fields in the same layout: row, key, Shift, then column
        // and control kind as strings. Change both places together.
        msg.m_nParam1 = m_element;
        msg.m_nParam2 = static_cast<int>(wParam);
        msg.m_sParam1 = m_column;
        // The Shift of the key's own moment, not of when the message runs.
        msg.m_nParam3 = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
        // Whether the control keeps its arrows: read now, while it exists.
        msg.m_sParam2 = IsEditControl(GetHookWindow()) ? u"Edit" : u"";
        m_list->PostMessageW(msg, 0);
    }
    return false;
}

// ---- The list's side ----

void CZuItemListView::OnTextEditModeInitialize(CZuItemPlain* edit)
{
    if (m_editNode && edit)
        edit->XMLLoad(*m_editNode);
}

void CZuItemListView::OnZuItemListView_EditBoxGetStringCandidate(int, const CString&, CStringArray&) {}

bool CZuItemListView::IsInlineEdittable(int element, const CString& column) const
{
    (void)element;
    // The column alone decides, so the answer is the same for each row.
    return m_inlineEditable.count(column) > 0;
}

void CZuItemListView::OnZuListViewElementTextChanged(int, const CString&, const CString&) {}

bool CZuItemListView::OnZuItemListView_InlineEditConfirm(int, const CString&, CInlineEditInfo&)
{
    // False stops DoTextEditMode before anything is made. The info is passed by reference, and the
    // edit takes its text, rectangle and strings as they stand after this call.
    return true;
}

void CZuItemListView::OnZuItemListView_InlineEditShowEditBox(bool, HWND) {}

void CZuItemListView::OnListViewEditBoxKeyDown(int, const CString&, UINT, bool&) {}

bool CZuItemListView::GetTextEditState(const CEditBoxItem* edit, int& element, CString& column, CIIEditBox** box)
{
    // On false the outputs keep their old values. On true the box may still be null, when the edit
    // has no edit box module.
    if (!edit || !edit->IsCreated())
        return false;
    element = edit->GetElementIndex();
    column = edit->GetColumn();
    if (box)
        *box = CIIEditBox::GetModule(edit);
    return true;
}

bool CZuItemListView::IsTextEditMode() const
{
    // The pointer alone is not enough: between the item's destruction and the close message m_edit
    // still points to an item that is no longer created.
    return m_edit && m_edit->IsCreated();
}

bool CZuItemListView::IsTextEditMode(int& element, CString& column, CIIEditBox** box) const
{
    return m_edit && GetTextEditState(m_edit, element, column, box);
}

void CZuItemListView::DeleteEditBox()
{
    CEditBoxItem* edit = m_edit;
    // Cleared before the delete, since the destructor destroys the item and anything that calls
    // back into the list must then find no edit.
    m_edit = nullptr;
    delete edit;
    // -1 means no row is kept, so each KeepElement is matched by one release even if this runs
    // twice.
    if (m_editRow >= 0) {
        ReleaseKeepElement(m_editRow);
        m_editRow = -1;
    }
    // Has to follow the delete, which may itself have posted the close message.
    DeleteItemsMsgQueByMsgID(ZuGlobals::MSGID_LISTVIEWEDITCLOSE());
}

bool CZuItemListView::DoTextEditMode(int element, const CString& column)
{
    if (IsTextEditMode())
        return false;
    CInlineEditInfo info;
    GetElementText(element, column, info.m_text);
    CItemListViewColumnInfo where;
    // A column without a place in the current view mode cannot be edited, as there is no rectangle
    // for the box.
    if (!GetColumnInfo(column, GetViewMode(), where))
        return false;
    info.m_rect = where.m_rect;
    const CGuard alive(this);
    if (!OnZuItemListView_InlineEditConfirm(element, column, info) || !alive.IsAlive())
        return false;
    // Clears an edit that was destroyed but whose close message has not run yet, and lets go of
    // its row.
    DeleteEditBox();
    // Checked after the confirm handler, which may have changed the number of rows.
    if (element < 0 || element >= GetElementCount())
        return false;
    // The edited row keeps its item while the box is open.
    CItem* row = KeepElement(element);
    if (!row || !alive.IsAlive())
        return false;
    // Set before the edit is made, so that DeleteEditBox releases the row on the failure paths
    // below.
    m_editRow = element;
    m_edit = new CEditBoxItem(this, element, column, info);
    // The list owns it: the element only destroys it.
    m_edit->SetOwnedByParent(false);
    CIITextBox::CreateModule(m_edit)->SetText(info.m_text);
    if (!m_edit->Create(row)) {
        DeleteEditBox();
        return false;
    }
    m_edit->SetRect(info.m_rect);
    CEditBoxItem* edit = m_edit;
    // The calls below can end this edit or replace m_edit. The local pointer and this reference
    // tell whether the item made here still exists.
    const CItemRef editAlive(edit);
    OnTextEditModeInitialize(edit);
    if (!alive.IsAlive() || !editAlive.IsAlive())
        return false;
    const CRect rowRect = GetElementRect(element);
    // Scrolling the cell into view reports a changed view, which would otherwise commit and close
    // the edit being opened. The flag also covers the layout run below.
    m_openingEdit = true;
    // The cell's left and right are relative to the row: a row at left 20 with a cell from 100 to
    // 180 gives 120 to 200. Top and bottom are the row's own.
    MoveViewForRect(
        CRect(rowRect.left + info.m_rect.left, rowRect.top, rowRect.left + info.m_rect.right, rowRect.bottom));
    RunPendingLayout();
    if (alive.IsAlive())
        m_openingEdit = false;
    if (!alive.IsAlive() || !editAlive.IsAlive())
        return false;
    if (!CIIEditBox::CreateModule(edit)->ShowEditBox()) {
        // Compared first, as m_edit may by now be null or another edit that must stay.
        if (m_edit == edit)
            DeleteEditBox();
        return false;
    }
    return true;
}

void CZuItemListView::OnListViewChangedView(bool user)
{
    const CGuard alive(this);
    CItemListView::OnListViewChangedView(user);
    // Once the edit is open, a change of view commits it, so the box does not stay behind over a
    // cell that has moved.
    if (alive.IsAlive() && !m_openingEdit && IsTextEditMode())
        EndTextEditMode(true);
}

void CZuItemListView::EndTextEditMode(bool commit)
{
    if (!m_edit)
        return;
    if (m_edit->IsCreated()) {
        const CItemRef alive(m_edit);
        if (CIIEditBox* box = CIIEditBox::GetModule(m_edit))
            box->EndEditBox(commit);
        // Ending the box normally destroys the item through OnEditBoxEndEditBox. This covers an
        // edit that has no box module or survived the call.
        if (alive.IsAlive())
            m_edit->Destroy();
    }
    // Deletes at once instead of waiting for the close message, so a caller such as OnEditKey can
    // open the next edit straight away.
    DeleteEditBox();
}

void CZuItemListView::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == ZuGlobals::MSGID_LISTVIEWEDITCLOSE()) {
        // The message may arrive after a new edit has opened; an edit that is still created is
        // left alone.
        if (m_edit && !m_edit->IsCreated())
            DeleteEditBox();
        return;
    }
    if (msg.m_nMsgID == ZuGlobals::MSGID_LISTVIEWEDITKEY()) {
        OnEditKey(msg.m_nParam1, static_cast<UINT>(msg.m_nParam2), msg.m_sParam1, msg.m_nParam3 != 0,
                  msg.m_sParam2 == u"Edit");
        return;
    }
    CItemListView::OnNotifyMessage(msg);
}

void CZuItemListView::OnEditKey(int element, UINT key, const CString& column, bool shift, bool editControl)
{
    bool proceed = true;
    const CGuard alive(this);
    // The handler can stop the move by clearing proceed, and may even delete the list.
    OnListViewEditBoxKeyDown(element, column, key, proceed);
    if (!proceed || !alive.IsAlive())
        return;
    int direction = 0;
    if (key == VK_TAB)
        direction = shift ? -1 : 1;
    else if ((key == VK_UP || key == VK_DOWN) && GetViewMode() != VIEWMODE_ICONVIEW && editControl)
        direction = key == VK_UP ? -1 : 1;
    // From row 4, Tab aims at row 5 and Shift+Tab at row 3. The wider type keeps the sum from
    // overflowing. A target outside the list returns early, so on the first row Shift+Tab leaves
    // the edit open.
    const long long target = static_cast<long long>(element) + direction;
    if (direction == 0 || target < 0 || target >= GetElementCount())
        return;
    EndTextEditMode(true);
    // Asked only after the commit: if the target cell is not editable, the old edit is closed all
    // the same and no new one opens.
    if (alive.IsAlive() && IsInlineEdittable(static_cast<int>(target), column))
        DoTextEditMode(static_cast<int>(target), column);
}
