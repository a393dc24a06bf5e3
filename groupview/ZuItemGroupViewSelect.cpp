// CZuItemGroupView: the select modes, presses and clicks on elements and
// titles, the keys, selecting all, renaming a sub group and moving an
// element's inline edit across sub groups. Every mouse and key handler runs
// in one CAfterNotify(view, true), so the host hears of a user action once.
#include <algorithm>

#include "groupview/ZuItemGroupView.h"
#include "platform/fundo/KCommonAPI.h"
#include "platform/fundo/KRearrangeRect.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Window.h"
#include "platform/wigo/IIAutoRearrange.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/IITextBox.h"

namespace {

constexpr UINT kMouseShift = 0x0004;
constexpr UINT kMouseControl = 0x0008;
constexpr int kRenameDelayMs = 1000;

// GetKeyState sets the top bit of its SHORT while the key is down, which makes the value negative.
// The low bit is the toggle state, so a test for non-zero would also fire on a released key.
bool IsHeld(int vk)
{
    return GetKeyState(vk) < 0;
}

// The ids are taken once, when the library is loaded.
const int kMsgRename = CKCommonAPI::GetUniqueID(CKCommonAPI::GetUniqueString());
const int kMsgRenameEnd = CKCommonAPI::GetUniqueID(CKCommonAPI::GetUniqueString());

}  // namespace

int CZuItemGroupView::GetMsgID_SubGroupRename()
{
    return kMsgRename;
}

int CZuItemGroupView::GetMsgID_SubGroupRenameEnd()
{
    return kMsgRenameEnd;
}

// Modes 3 and 5 give the same row value, as do 4 and 6. The press and click handlers tell them
// apart by testing m_nSelectMode itself.
CZuGroupViewSelectMode CZuItemGroupView::LookUpSelectMode(int mode)
{
    static const CZuGroupViewSelectModeRow table[] = {
        {0, {CKGroup::SELECTMODE_NONE, false}},  {1, {CKGroup::SELECTMODE_SINGLE, false}},
        {2, {CKGroup::SELECTMODE_SINGLE, true}}, {3, {CKGroup::SELECTMODE_MULTI, false}},
        {4, {CKGroup::SELECTMODE_MULTI, true}},  {5, {CKGroup::SELECTMODE_MULTI, false}},
        {6, {CKGroup::SELECTMODE_MULTI, true}},
    };
    return ZuGroupViewSelectModeOf(table, mode);
}

// ---- Selecting ----

void CZuItemGroupView::SelectBetween(CKGroup::CElement* from, CKGroup::CElement* to)
{
    CArray<CKGroup::CElement*> members;
    CKGroup::GetBetweenElement(from, LiveOrNull(to), members);
    for (int i = members.GetSize() - 1; i >= 0; --i)
        members[i]->SetSelect(true);
}

void CZuItemGroupView::SetSelectAll(bool select)
{
    if (!m_subList)
        return;
    const CAfterNotify notify(this, false);
    if (!select) {
        // Deselecting costs in the number of selected members: the manager
        // keeps them. Super groups keep their own flags.
        CArray<CKGroup::CElement*> selected;
        GetSelectedElements(selected);
        for (INT_PTR i = selected.GetSize() - 1; i >= 0; --i)
            if (!dynamic_cast<CIISuperGroup*>(selected[i]))
                selected[i]->SetSelect(false);
        return;
    }
    for (int row = GetSubGroupCount() - 1; row >= 0; --row)
        if (CIISubGroup* sub = GetIISubGroup(row); sub && sub->GetElementList())
            sub->GetElementList()->SetSelectAll(true);
    // The loop reached the elements inside the sub groups; this call goes to the list that holds
    // the sub groups themselves.
    m_subList->SetSelectAll(true);
}

void CZuItemGroupView::MoveViewForElement(CIIElement* element)
{
    ElemID(element).MoveView(MOVEVIEWFORELEMENT_NEAR, 0);
}

// ---- Mouse ----

void CZuItemGroupView::CIIElement::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->PressElement(this, flags);
}

void CZuItemGroupView::CIIElement::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->PressElement(this, flags);
}

void CZuItemGroupView::CIIElement::OnClick(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->ClickElement(this, flags);
}

// Left and right presses both end here. In modes 5 and 6 a plain press on an element that is
// already selected leaves the selection whole, and a Control press changes only the anchor and
// cursor; ClickElement finishes both cases.
void CZuItemGroupView::PressElement(CIIElement* element, UINT flags)
{
    const CAfterNotify notify(this, true);
    // Taken while the element is known to be live. If the id reads empty after the selection work,
    // the element is gone and must not reach m_cursor or be asked for its sub group.
    const CElementID id = ElemID(element);
    const bool shift = (flags & kMouseShift) != 0, control = (flags & kMouseControl) != 0;
    switch (m_setting.m_nSelectMode) {
    case 1:
    case 2:
        element->SetSelectOn(true);
        m_anchor = element;
        break;
    case 5:
    case 6:
        if (shift) {
            SetSelectAll(false);
            // The anchor stays put, so repeated Shift presses measure from the same start. With
            // the anchor at 2, pressing 5 and then 3 asks for 5 to 2, clears that, and asks for 3
            // to 2.
            SelectBetween(element, m_anchor);
        } else {
            m_anchor = element;
            if (!control && !element->IsSelected())
                element->SetSelectOn(true);
        }
        break;
    default: break;
    }
    if (id.IsEmpty())
        return;
    m_cursor = element;
    if (CElementListView* list = element->GetSubGroup()->GetElementList())
        list->SetCursorElement(element->GetIndex());
}

void CZuItemGroupView::ClickElement(CIIElement* element, UINT flags)
{
    const int mode = m_setting.m_nSelectMode;
    // A Shift press has already built its range in PressElement; going on here would call
    // SetSelectOn over it.
    if ((mode != 5 && mode != 6) || (flags & kMouseShift))
        return;
    const CAfterNotify notify(this, true);
    if (flags & kMouseControl) {
        element->SetSelect(!element->IsSelected());
        return;
    }
    // Stored before SetSelectOn, so the element is not touched again once the selection has
    // changed.
    m_cursor = element;
    element->SetSelectOn(true);
}

void CZuItemGroupView::CIISubGroupTitle::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->PressTitle(m_subGroup, flags, true);
}

void CZuItemGroupView::CIISubGroupTitle::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->PressTitle(m_subGroup, flags, false);
}

void CZuItemGroupView::CIISubGroupTitle::OnClick(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->ClickTitle(m_subGroup, flags);
}

void CZuItemGroupView::CIISubGroupTitle::OnLButtonDblClk(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    m_subGroup->GetView()->DblClkTitle(m_subGroup);
}

void CZuItemGroupView::CIISubGroupTitle::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == kMsgRename)
        m_subGroup->GetView()->RenameArrived(m_subGroup);
}

void CZuItemGroupView::PressTitle(CIISubGroup* subGroup, UINT flags, bool left)
{
    // The slow second press: a press on a selected title renames it after
    // a second, unless something cancels it first.
    if (left && subGroup->IsSelected()) {
        CItem* title = subGroup->GetTitle();
        title->DeleteItemsMsgQueByMsgID(kMsgRename);
        title->PostMessageW(CItemsMsg(kMsgRename), kRenameDelayMs);
    }
    if (!SubGroupsSelectable())
        return;
    const CAfterNotify notify(this, true);
    const CSubGroupID id = SubID(subGroup);
    const bool shift = (flags & kMouseShift) != 0, control = (flags & kMouseControl) != 0;
    if (m_setting.m_nSelectMode == 2) {
        subGroup->SetSelectOn(true);
        m_anchor = subGroup;
    } else if (m_setting.m_nSelectMode == 6) {
        if (shift) {
            SetSelectAll(false);
            SelectBetween(subGroup, m_anchor);
        } else {
            m_anchor = subGroup;
            if (!control && !subGroup->IsSelected())
                subGroup->SetSelectOn(true);
        }
    }
    // Same check as in PressElement: an empty id means the sub group went away during the
    // selection work.
    if (id.IsEmpty())
        return;
    m_cursor = subGroup;
    m_subList->SetCursorElement(subGroup->GetIndex());
}

// The counterpart of ClickElement for titles, in mode 6 alone. It leaves m_cursor as PressTitle
// set it.
void CZuItemGroupView::ClickTitle(CIISubGroup* subGroup, UINT flags)
{
    if (!SubGroupsSelectable() || m_setting.m_nSelectMode != 6 || (flags & kMouseShift))
        return;
    const CAfterNotify notify(this, true);
    if (flags & kMouseControl)
        subGroup->SetSelect(!subGroup->IsSelected());
    else
        subGroup->SetSelectOn(true);
}

void CZuItemGroupView::DblClkTitle(CIISubGroup* subGroup)
{
    // The presses that make up a double click may have queued a rename, which would otherwise open
    // an edit a second after the toggle.
    if (CItem* title = subGroup->GetTitle())
        title->DeleteItemsMsgQueByMsgID(kMsgRename);
    if (!subGroup->m_doubleClick)
        return;
    if (SubGroupsSelectable()) {
        const CAfterNotify notify(this, true);
        OpenClose(subGroup, !subGroup->IsOpen());
    } else {
        OpenClose(subGroup, !subGroup->IsOpen());
    }
}

void CZuItemGroupView::RenameArrived(CIISubGroup* subGroup)
{
    CItem* title = subGroup->GetTitle();
    // Much can change during the delay, so the conditions are tested again on arrival: the title
    // must still be drawn and visible, hold the cursor and the mouse, and be selected, with no
    // item capturing.
    if (!title || !title->IsDrawn() || !title->IsVisibleRegard() || LiveOrNull(m_cursor) != subGroup ||
        !title->IsMouseIn() || title->GetCapturedItem() || !subGroup->IsSelected())
        return;
    DoTextEditMode(SubID(subGroup));
}

// ---- Renaming ----

bool CZuItemGroupView::DoTextEditMode(const CSubGroupID& subGroup)
{
    CIISubGroup* sub = subGroup.GetModule();
    if (!sub || sub->GetView() != this || IsTextEditMode() || !sub->GetTitle())
        return false;
    // A pending end of an earlier rename would cancel this one.
    DeleteItemsMsgQueByMsgID(kMsgRenameEnd);
    CItem* title = sub->GetTitle();
    CZuItemListView::CInlineEditInfo info;
    // The rectangle is in the title's own coordinates: a title at (40, 100, 240, 124) gives (0, 0,
    // 200, 24).
    info.m_rect = CRect(0, 0, title->GetRect().Width(), title->GetRect().Height());
    info.m_text = CIITextBox::CreateModule(title)->GetText();
    const CItemRef alive(this);
    // The host may delete the view or the sub group, or start another edit, while it answers. The
    // view is tested first, because IsTextEditMode needs it alive.
    if (!OnZuGroupView_InlineEditConfirm(subGroup, CString(), info) || !alive.IsAlive() || subGroup.IsEmpty() ||
        IsTextEditMode())
        return false;
    subGroup.MoveView(MOVEVIEWFORELEMENT_NEAR, 0);
    m_titleEdit.reset(NewSubGroupTitleEdit(subGroup));
    CItem* edit = m_titleEdit.get();
    if (!edit || subGroup.IsEmpty())
        return false;
    m_editTarget = subGroup;
    // m_titleEdit owns the item. If its parent, the title, owned it too, it would be deleted
    // twice.
    edit->SetOwnedByParent(false);
    edit->Create(title);
    CIITextBox::CreateModule(edit)->SetText(info.m_text);
    new CIISubGroupTitleEdit(edit, sub);
    CIIAutoRearrange* rearrange = CIIAutoRearrange::CreateModule(edit);
    rearrange->SetSetting(CKRearrangeRect(1, 0, 2, 0, 3, 0, 4, 0));
    rearrange->Rearrange();
    CIIEditBox::CreateModule(edit)->ShowEditBox();
    return true;
}

void CZuItemGroupView::CIISubGroupTitleEdit::OnEditBoxEndEditBox(bool commit)
{
    CZuItemGroupView* view = m_subGroup->GetView();
    if (commit) {
        const CString text = CIITextBox::CreateModule(GetItem())->GetText();
        CIITextBox::CreateModule(m_subGroup->GetTitle())->SetText(text);
        // The host may delete the view from this callback, so the view is guarded and m_subGroup
        // is not read afterwards.
        const CItemRef alive(view);
        view->OnZuGroupViewTextChanged(SubID(m_subGroup), CString(), text);
        if (!alive.IsAlive())
            return;
    }
    // The edit item goes after this handler has returned.
    view->PostMessageW(CItemsMsg(kMsgRenameEnd), 0);
}

bool CZuItemGroupView::DoTextEditModeEnd()
{
    if (IsTextEditMode() && m_titleEdit) {
        // Both members are cleared before EndEditBox, so code it calls back finds no rename open.
        // The local pointer keeps the item alive until the block ends.
        std::unique_ptr<CItem> edit = std::move(m_titleEdit);
        m_editTarget = CID();
        if (CIIEditBox* box = CIIEditBox::GetModule(edit.get()))
            box->EndEditBox(false);
    }
    return true;
}

void CZuItemGroupView::EndRenameForDelete()
{
    // Ending an edit can post kMsgRenameEnd, so that message is deleted after this call, not
    // before. The loop then drops renames still waiting on the titles.
    DoTextEditModeEnd();
    DeleteItemsMsgQueByMsgID(kMsgRenameEnd);
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CIISubGroup* sub = GetIISubGroup(row); sub && sub->GetTitle())
            sub->GetTitle()->DeleteItemsMsgQueByMsgID(kMsgRename);
}

void CZuItemGroupView::EndCellEdits()
{
    // m_editTarget alone does not tell a cell edit from a rename; an empty m_titleEdit rules out
    // the rename.
    if (!m_titleEdit && CElementID(m_editTarget).GetItem())
        if (auto* list = CElementID(m_editTarget).GetModule()->GetSubGroup()->GetElementList())
            list->EndTextEditMode(false);
}

bool CZuItemGroupView::DoTextEditMode(const CElementID& element, const CString& column)
{
    CIIElement* module = element.GetModule();
    // One edit at a time: no cell edit while a sub group is renamed.
    if (!module || module->GetSubGroup()->GetView() != this || m_titleEdit)
        return false;
    element.MoveView(MOVEVIEWFORELEMENT_NEAR, 0);
    CElementListView* list = module->GetSubGroup()->GetElementList();
    return list && list->DoTextEditMode(module->GetIndex(), column);
}

// ---- Keys ----

CZuItemGroupView::CIIElement* CZuItemGroupView::KeyTarget(CIIElement* cursor, UINT key) const
{
    CIISubGroup* sub = cursor->GetSubGroup();
    const int count = sub->GetElementCount();
    // At least one column and one row: the arithmetic divides by them.
    int cols = 1, rows = 1;
    sub->GetElementList()->GetElementRow(cols, rows);
    cols = ZuGroupViewAtLeastOne(cols);
    rows = ZuGroupViewAtLeastOne(rows);
    const int i = cursor->GetIndex();
    auto at = [](CIISubGroup* group, int index) -> CIIElement* {
        if (!group || index < 0 || index >= group->GetElementCount())
            return nullptr;
        return CIIElement::GetModule(group->GetElementList()->GetElementIfExists(index));
    };
    switch (key) {
    case VK_END: return GetIIElementLast();
    case VK_HOME: return GetIIElementFirst();
    // Left and Right stay within a row: with 4 columns, Right from 3 and Left from 4 both give
    // null.
    case VK_LEFT: return i % cols == 0 ? nullptr : at(sub, i - 1);
    case VK_RIGHT: return (i + 1) % cols == 0 ? nullptr : at(sub, i + 1);
    case VK_UP: {
        if (i >= cols)
            return at(sub, i - cols);
        CIISubGroup* before = NearSubGroupWithElements(sub->GetIndex(), -1);
        if (!before)
            return nullptr;
        const int n = before->GetElementCount();
        // Lands in the last row of the sub group above, same column, or on its last element if
        // that row is short. With 10 elements and 4 columns the row starts at 8, so column 0 gives
        // 8 and column 3 gives min(9, 11) = 9.
        return at(before, std::min(n - 1, ((n - 1) / cols) * cols + i % cols));
    }
    case VK_DOWN: {
        if (i / cols < rows - 1)
            return at(sub, std::min(count - 1, i + cols));
        CIISubGroup* after = NearSubGroupWithElements(sub->GetIndex(), 1);
        return after ? at(after, std::min(after->GetElementCount() - 1, i % cols)) : nullptr;
    }
    default: return nullptr;
    }
}

bool CZuItemGroupView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const CItemRef alive(this);
    // The base handler may delete the view, so no member is read until the guard has been asked.
    CZuItemPlain::OnKeyDown(key, repeat, flags);
    if (!alive.IsAlive() || !m_subList)
        return false;
    const CAfterNotify notify(this, true);
    const bool shift = IsHeld(VK_SHIFT), control = IsHeld(VK_CONTROL);
    if (control && key == 'A') {
        if (m_setting.m_nSelectMode == 3 || m_setting.m_nSelectMode == 5)
            SetSelectAll(true);
        return true;
    }
    if (!LiveOrNull(m_cursor))
        m_cursor = GetIIElementFirst();
    if (!m_cursor)
        return false;
    if (!LiveOrNull(m_anchor))
        m_anchor = m_cursor;
    // PressTitle can leave a sub group in m_cursor. The cast then fails and the key moves nothing.
    auto* cursor = dynamic_cast<CIIElement*>(m_cursor);
    if (!cursor)
        return true;
    CIIElement* target = KeyTarget(cursor, key);
    if (!target)
        return true;
    const CElementID id = ElemID(target);
    CIISubGroup* sub = target->GetSubGroup();
    // The target may lie in a closed sub group, so it is opened before any scrolling. Opening can
    // remove the view or the target, hence the checks after it.
    OpenClose(sub, true);
    if (!alive.IsAlive() || id.IsEmpty())
        return true;
    // Moving to a first element also brings its title into view: a row starting at 300 with a
    // title bottom of 24 gives a strip from 300 to 324. The element is scrolled to afterwards, so
    // it has the last word.
    if (target->GetIndex() == 0 && sub->GetTitle()) {
        const int row = sub->GetIndex();
        CRect line = m_subList->GetElementRect(row);
        line.bottom = line.top + sub->GetTitle()->GetRect().bottom;
        m_subList->MoveViewForRect(line, 0, 0);
    }
    MoveViewForElement(target);
    // Shift rebuilds the range and keeps the anchor; a plain key selects the target and moves the
    // anchor there. With Control alone only the cursor moves.
    if (shift) {
        SetSelectAll(false);
        SelectBetween(target, m_anchor);
    } else if (!control) {
        SetSelectAll(false);
        target->SetSelect(true);
        m_anchor = target;
    }
    if (!id.IsEmpty())
        m_cursor = target;
    return true;
}
