// CZuItemListView: the dynamic elements' modules and their tooltips.
#include "hook/ZuHookTextDraw.h"
#include "list/ZuItemListView.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

using CToolTipInfo = CItemInterface::CToolTipInfo;

// Gives a in the coordinates of something whose top-left is b: (50, 12) less (40, 10) is (10, 2).
CPoint Less(CPoint a, CPoint b)
{
    return CPoint(a.x - b.x, a.y - b.y);
}

// Asks the visible children under the point, last first and each in its
// own coordinates, then the item itself; true once one has answered.
bool AskToolTip(CItem* item, CPoint point, CToolTipInfo& info)
{
    for (int i = item->GetChildCount() - 1; i >= 0; --i) {
        CItem* child = item->GetChild(i);
        if (!child || !child->IsVisible() || !child->GetRect().PtInRect(point))
            continue;
        if (AskToolTip(child, Less(point, child->GetRect().TopLeft()), info))
            return true;
    }
    // Reached also when a child lay under the point but stayed silent. The result is read from
    // info, so a flag already set on entry would count as an answer; the caller below rules that
    // out first.
    item->OnToolTipProc(point, info);
    return info.m_bShow;
}

}  // namespace

// ---- CIIDynamicElement ----

CZuItemListView::CIIDynamicElement::~CIIDynamicElement()
{
    Release();
}

void CZuItemListView::CIIDynamicElement::OnDestroy()
{
    Release();
}

CItem* CZuItemListView::CIIDynamicElement::GetElement() const
{
    // The window is asked about pointer and serial together before the pointer is handed out, so
    // an element destroyed in the meantime gives null here, not a dangling pointer.
    const CItemsWnd* wnd = m_element ? GetItem()->GetItemsWnd() : nullptr;
    return wnd && wnd->IsCreatedCItem(m_element, m_serial) ? m_element : nullptr;
}

void CZuItemListView::CIIDynamicElement::SetElement(CItem* element)
{
    // Binding the same living element again must not reach Release, which could delete the module
    // only for it to be made anew.
    if (element && element == GetElement())
        return;
    Release();
    if (!element || !element->IsCreated())
        return;
    m_element = element;
    m_serial = element->GetSerial();
    CIIElement* module = CIIElement::GetModule(element);
    m_installed = module == nullptr;
    if (!module)
        module = new CIIElement(element);
    // One count per bound dynamic element: with two bound, the first Release leaves the module in
    // place and the second deletes it.
    ++module->m_references;
}

// The element's module goes only while the element lives and no other
// dynamic element relies on it.
void CZuItemListView::CIIDynamicElement::Release()
{
    // GetElement reads the fields cleared next, so it has to come first. Once they are cleared a
    // second Release does nothing, which lets both OnDestroy and the destructor call it.
    CItem* element = GetElement();
    m_element = nullptr;
    m_serial = 0;
    m_installed = false;
    CIIElement* module = element ? CIIElement::GetModule(element) : nullptr;
    if (module && --module->m_references <= 0)
        element->DeleteHookModule(module);
}

// ---- CIIElement ----

void CZuItemListView::CIIDynamicElement::CIIElement::OnToolTipProc(CPoint point, CToolTipInfo& info)
{
    if (info.m_bShow)
        return;
    CItem* element = GetItem();
    auto* list = dynamic_cast<CItemListView*>(CItemListViewBase::GetListViewOfElement(element));
    if (!list)
        return;
    const CString column = list->GetColumnInfoByPoint(point, list->GetViewMode());
    CItem* columnElement =
        column.IsEmpty()
            ? nullptr
            : CItemListView::GetDynamicColumnElementFromDynamicElement(list->GetDynamicElement(element), column);
    if (!columnElement)
        return;
    // With the element at (100, 40) and the column's element at (160, 40) the offset is (60, 0),
    // so the point (75, 8) is asked for as (15, 8).
    const CPoint offset = Less(columnElement->GetPositionBaseScale(), element->GetPositionBaseScale());
    // The tooltip handlers run by AskToolTip may destroy the column's element, and its modules are
    // read afterwards.
    const CItemRef alive(columnElement);
    if (AskToolTip(columnElement, Less(point, offset), info) || !alive.GetAlive())
        return;
    CZuHookTextDraw* text = CZuHookTextDraw::GetModule(columnElement);
    const CIITextBox* box = CIITextBox::GetModule(columnElement);
    // Text that fits its cell gets no tooltip; only cut-off text is shown in full.
    if (!text || !box || text->IsTextPixelSizeEnough())
        return;
    CRect extent = text->GetExtentRect();
    // Back from the column element's coordinates to those of the element, in which the caller's
    // point was given.
    extent.OffsetRect(offset.x, offset.y);
    info.m_rcArea = extent;
    info.m_sText = box->GetText();
    info.m_bShow = true;
}

// ---- The list's side ----

void CZuItemListView::OnListViewCreatedDynamicElement(CItem* dynamicElement)
{
    CItemListView::OnListViewCreatedDynamicElement(dynamicElement);
    CIIDynamicElement* module = CIIDynamicElement::GetModule(dynamicElement);
    if (!module)
        module = new CIIDynamicElement(dynamicElement);
    module->SetElement(GetElementFromDynamicElement(dynamicElement));
}

void CZuItemListView::OnListViewMovedDynamicElement(CItem* dynamicElement, CItem* element)
{
    CItemListView::OnListViewMovedDynamicElement(dynamicElement, element);
    // Only rebinds a module that already exists; making one is left to the creation handler above.
    if (CIIDynamicElement* module = CIIDynamicElement::GetModule(dynamicElement))
        module->SetElement(element);
}
