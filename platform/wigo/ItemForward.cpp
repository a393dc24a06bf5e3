// CItem: the event slots that pass the event on to every hook module.
#include "platform/wigo/Item.h"

// The pointer to member names a virtual slot, so calling it through a module runs that module's
// own override. The same holds for each forwarder below. A derived item that overrides one of them
// and leaves out the base call skips this forwarding, so its modules do not hear of the event from
// here.
void CItem::OnRegistedChildItem(CItem* child)
{
    CallHookModule(&CItemInterface::OnRegistedChildItem, child);
}

void CItem::OnChangeEnabledInherit()
{
    CallHookModule(&CItemInterface::OnChangeEnabledInherit);
}

void CItem::OnSetFocus()
{
    CallHookModule(&CItemInterface::OnSetFocus);
}

void CItem::OnKillFocus()
{
    CallHookModule(&CItemInterface::OnKillFocus);
}

// SetVisible calls this once m_visible holds the new value, so a module that reads the state sees
// the one just set. A handler may delete the item, which is why the caller holds a guard and
// checks it before it goes on.
void CItem::OnShowItem()
{
    CallHookModule(&CItemInterface::OnShowItem);
}

// NotifyDrawableChanged calls this on a parent before it walks the visible children, so modules of
// an outer item hear of the change before those of the items inside it.
void CItem::OnDrawableChanged()
{
    CallHookModule(&CItemInterface::OnDrawableChanged);
}

void CItem::OnColorDepthChanged(int depth)
{
    CallHookModule(&CItemInterface::OnColorDepthChanged, depth);
}

void CItem::OnMouseHover()
{
    CallHookModule(&CItemInterface::OnMouseHover);
}

void CItem::OnMouseOut(CItem* to)
{
    CallHookModule(&CItemInterface::OnMouseOut, to);
}

// The modules all get the same dib, so what one of them draws is already there when the next one
// runs and may be painted over.
void CItem::OnDrawAfterChildDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CallHookModule(&CItemInterface::OnDrawAfterChildDraw, dib, rect, clip);
}

void CItem::OnCaptureChanged()
{
    CallHookModule(&CItemInterface::OnCaptureChanged);
}

// The slot returns nothing; a module answers by writing to `info`. The modules share that one
// record, so a later module sees what an earlier one wrote and can replace it.
void CItem::OnToolTipProc(CPoint point, CToolTipInfo& info)
{
    CallHookModule(&CItemInterface::OnToolTipProc, point, info);
}

void CItem::OnDragPeriodic(CItemsDataObject* data)
{
    CallHookModule(&CItemInterface::OnDragPeriodic, data);
}

void CItem::OnTimer(int id)
{
    CallHookModule(&CItemInterface::OnTimer, id);
}

// The modules work on the caller's array itself. With no module attached it keeps the strings it
// came with, so a caller that wants a fresh list must empty it first.
void CItem::OnEditBoxGetStringCandidate(CStringArray& candidates)
{
    CallHookModule(&CItemInterface::OnEditBoxGetStringCandidate, candidates);
}

void CItem::OnEditBoxShowEditBox(bool show)
{
    CallHookModule(&CItemInterface::OnEditBoxShowEditBox, show);
}

void CItem::OnEditBoxEndEditBox(bool commit)
{
    CallHookModule(&CItemInterface::OnEditBoxEndEditBox, commit);
}

// The request is const here: a module can read it and act on it, but cannot change what the next
// module sees.
void CItem::OnEditBoxEndRequest(const CEditBoxEndRequest& request)
{
    CallHookModule(&CItemInterface::OnEditBoxEndRequest, request);
}

void CItem::OnClick(UINT flags, CPoint point)
{
    CallHookModule(&CItemInterface::OnClick, flags, point);
}

void CItem::OnLButtonPeriodicBegin()
{
    CallHookModule(&CItemInterface::OnLButtonPeriodicBegin);
}

void CItem::OnLButtonPeriodic()
{
    CallHookModule(&CItemInterface::OnLButtonPeriodic);
}

void CItem::OnChangeState()
{
    CallHookModule(&CItemInterface::OnChangeState);
}

void CItem::OnCheckBoxClick()
{
    CallHookModule(&CItemInterface::OnCheckBoxClick);
}

void CItem::OnChangeCheck()
{
    CallHookModule(&CItemInterface::OnChangeCheck);
}

void CItem::OnColumnHeaderColumnAdded(CItem* column)
{
    CallHookModule(&CItemInterface::OnColumnHeaderColumnAdded, column);
}

void CItem::OnColumnHeaderChangedColumnRect()
{
    CallHookModule(&CItemInterface::OnColumnHeaderChangedColumnRect);
}

// The array is not const, so a module can edit the status as well as read it, and the edits reach
// the caller.
void CItem::OnColumnHeaderChangedStatus(CStringArray& status)
{
    CallHookModule(&CItemInterface::OnColumnHeaderChangedStatus, status);
}

void CItem::OnColumnHeaderResizeAreaDoubleClick(const CString& column)
{
    CallHookModule(&CItemInterface::OnColumnHeaderResizeAreaDoubleClick, column);
}

// Nothing here gives `permit` a value. When no module writes to it the caller's own value decides,
// so it must be set before the call.
void CItem::OnColumnHeaderIsPermitOrderChangeDrag(const CString& column, bool& permit)
{
    CallHookModule(&CItemInterface::OnColumnHeaderIsPermitOrderChangeDrag, column, permit);
}

// Both `order` and `permit` can be changed by a module: it may refuse the new order or alter it in
// place.
void CItem::OnColumnHeaderIsPermitOrderChange(int index, CStringArray& order, bool& permit)
{
    CallHookModule(&CItemInterface::OnColumnHeaderIsPermitOrderChange, index, order, permit);
}

// The range goes by value while the two arrays go by reference, so a module that edits `order` or
// `moved` changes them for the modules after it and for the caller.
void CItem::OnColumnHeaderOrderChanged(int index, CStringArray& order, CKRange<int> range, CUIntArray& moved)
{
    CallHookModule(&CItemInterface::OnColumnHeaderOrderChanged, index, order, range, moved);
}

// There are two marks of a handled menu, this `handled` flag and the m_nHandled word inside
// `menu`. Neither is copied to the other on the way through.
void CItem::OnColumnHeaderContextMenu(CPopupMenuInfo& menu, bool& handled)
{
    CallHookModule(&CItemInterface::OnColumnHeaderContextMenu, menu, handled);
}

void CItem::OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool& handled)
{
    CallHookModule(&CItemInterface::OnColumnHeaderChevronMenu, menu, handled);
}

// The array goes by reference, so a module that adds or removes entries changes the caller's list
// and not a copy.
void CItem::OnListViewElementsCreated(CItemPtrArray& elements)
{
    CallHookModule(&CItemInterface::OnListViewElementsCreated, elements);
}

void CItem::OnListViewNeedMapSizeChanged()
{
    CallHookModule(&CItemInterface::OnListViewNeedMapSizeChanged);
}

void CItem::OnListViewChangedViewMode()
{
    CallHookModule(&CItemInterface::OnListViewChangedViewMode);
}

void CItem::OnListViewElementDrawBegin(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CallHookModule(&CItemInterface::OnListViewElementDrawBegin, dib, rect, clip);
}

void CItem::OnListViewElementDrawEnd(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CallHookModule(&CItemInterface::OnListViewElementDrawEnd, dib, rect, clip);
}

void CItem::OnListBoxAddString(int index, const CString& text, const CString& data)
{
    CallHookModule(&CItemInterface::OnListBoxAddString, index, text, data);
}

void CItem::OnComboBoxAddString(int index, const CString& text, const CString& data)
{
    CallHookModule(&CItemInterface::OnComboBoxAddString, index, text, data);
}

void CItem::OnChangedMoveEnable()
{
    CallHookModule(&CItemInterface::OnChangedMoveEnable);
}

void CItem::OnMoveBegin()
{
    CallHookModule(&CItemInterface::OnMoveBegin);
}

void CItem::OnMoveEnd(bool completed)
{
    CallHookModule(&CItemInterface::OnMoveEnd, completed);
}

void CItem::OnScrollViewMapSizeChanged()
{
    CallHookModule(&CItemInterface::OnScrollViewMapSizeChanged);
}

void CItem::OnScrollViewChangedView(bool user)
{
    CallHookModule(&CItemInterface::OnScrollViewChangedView, user);
}

void CItem::OnScrollViewExtentSelectChanged()
{
    CallHookModule(&CItemInterface::OnScrollViewExtentSelectChanged);
}

void CItem::OnListBoxSelectChanged(bool user)
{
    CallHookModule(&CItemInterface::OnListBoxSelectChanged, user);
}

void CItem::OnSliderPositionChanged(bool user)
{
    CallHookModule(&CItemInterface::OnSliderPositionChanged, user);
}

void CItem::OnSliderUserOperationEnd()
{
    CallHookModule(&CItemInterface::OnSliderUserOperationEnd);
}

void CItem::OnScrollBarPositionChanged(bool user)
{
    CallHookModule(&CItemInterface::OnScrollBarPositionChanged, user);
}

void CItem::OnScrollBarUserOperationEnd()
{
    CallHookModule(&CItemInterface::OnScrollBarUserOperationEnd);
}

void CItem::OnComboBoxSelectChanged(bool user)
{
    CallHookModule(&CItemInterface::OnComboBoxSelectChanged, user);
}

void CItem::OnGroupElementSelectChanged(bool user)
{
    CallHookModule(&CItemInterface::OnGroupElementSelectChanged, user);
}

void CItem::OnGroupElementCursorChanged(bool user)
{
    CallHookModule(&CItemInterface::OnGroupElementCursorChanged, user);
}

// `changed` is the caller's own array, so a module should leave it as it found it unless the
// modules after it are meant to see the edit.
void CItem::OnGroupManagerSelectChanged(CUIntArray& changed, bool user)
{
    CallHookModule(&CItemInterface::OnGroupManagerSelectChanged, changed, user);
}

void CItem::OnGroupManagerCursorChanged(bool user)
{
    CallHookModule(&CItemInterface::OnGroupManagerCursorChanged, user);
}

void CItem::OnGroupManagerElementOrderChanged(int index, CUIntArray& order, CKRange<int> range, CUIntArray& moved)
{
    CallHookModule(&CItemInterface::OnGroupManagerElementOrderChanged, index, order, range, moved);
}
