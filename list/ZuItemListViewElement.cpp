/*
 * Forwards a row item's calls to two modules attached to it: one ties it to its list's group
 * manager, the other holds and draws its cells. Calls that change something create the module they
 * need, while the const queries only look for it and fall back to null, -1 or false. An item
 * outside a list can therefore be queried without gaining modules. The static context menu
 * function stands apart and works on an item named by text.
 */
#include "list/ZuItemListViewElement.h"

#include "command/ZuHookCommandSender.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/IIGroupManager.h"
#include "platform/wigo/ItemListView.h"
#include "platform/wigo/ItemsWnd.h"
#include "xml/DomIO.h"

CZuItemListViewElement::~CZuItemListViewElement()
{
    // Destroyed here, while this class's overrides can still be reached; the base destructor runs
    // too late for that.
    Destroy();
}

const CString& CZuItemListViewElement::GetClassNameW()
{
    return ClassNameOf<CZuItemListViewElement>();
}

void CZuItemListViewElement::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemListViewElement::ExistClassName(const CString& name) const
{
    // Compares its own name first and leaves the rest of the chain to CItem, matching the names
    // GetClassNames adds.
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

CItemListView* CZuItemListViewElement::GetItemListView() const
{
    const CIIGroupElement* element = CIIGroupElement::GetModule(this);
    // Null also when the group manager's item is not a CItemListView.
    return element ? dynamic_cast<CItemListView*>(element->GetGroupManagerItem()) : nullptr;
}

int CZuItemListViewElement::GetElementIndex() const
{
    const CIIGroupElement* element = CIIGroupElement::GetModule(this);
    return element ? element->GetIndex() : -1;
}

bool CZuItemListViewElement::SetSelect(bool select)
{
    // Creates the module if the item has none, unlike IsSelected, which then reports false.
    return CIIGroupElement::CreateModule(this)->SetSelect(select);
}

bool CZuItemListViewElement::SetSelectSingle(bool select)
{
    return CIIGroupElement::CreateModule(this)->SetSelectSingle(select);
}

bool CZuItemListViewElement::IsSelected() const
{
    const CIIGroupElement* element = CIIGroupElement::GetModule(this);
    return element && element->IsSelected();
}

bool CZuItemListViewElement::IsCursor() const
{
    const CIIGroupElement* element = CIIGroupElement::GetModule(this);
    return element && element->IsCursor();
}

void CZuItemListViewElement::SetCursor()
{
    CIIGroupElement::CreateModule(this)->SetCursor();
}

bool CZuItemListViewElement::IsInView() const
{
    const CItemListView* list = GetItemListView();
    // The index is asked for only with a list at hand, and that list came from the same module, so
    // the -1 for a missing module is not passed on.
    return list && list->IsElementInView(GetElementIndex());
}

bool CZuItemListViewElement::SetDIB(const CString& column, const CString& file, const CSize& size,
                                    CZuHookListViewElementDraw::enumDIBPOSITION position)
{
    // Draw makes the drawing module on first use, so cells can be set without any preparation.
    return Draw()->SetDIB(column, file, size, position);
}

bool CZuItemListViewElement::SetDIB(const CString& column, HBITMAP bitmap, const CSize& size,
                                    CZuHookListViewElementDraw::enumDIBPOSITION position)
{
    return Draw()->SetDIB(column, bitmap, size, position);
}

bool CZuItemListViewElement::SetDIB(const CString& column, const BITMAPINFOHEADER* header, const void* bits,
                                    const CSize& size, CZuHookListViewElementDraw::enumDIBPOSITION position)
{
    return Draw()->SetDIB(column, header, bits, size, position);
}

bool CZuItemListViewElement::SetText(const CString& column, const CString& text)
{
    return Draw()->SetText(column, text);
}

bool CZuItemListViewElement::GetText(const CString& column, CString& text) const
{
    const CZuHookListViewElementDraw* draw = CZuHookListViewElementDraw::GetModule(this);
    // Without the module this returns false and leaves the caller's text as it was.
    return draw && draw->GetText(column, text);
}

void CZuItemListViewElement::SetTextSetting(const CString& column,
                                            const CZuHookListViewElementDraw::CTextSetting& setting)
{
    Draw()->SetTextSetting(column, setting);
}

void CZuItemListViewElement::ShowContextMenu(UINT menu, const CString& item, const CString& offset)
{
    // The item arrives as text, so it may name nothing, or an item that is in no window; neither
    // gets a menu.
    CItem* target = CZuHookCommandSender::String2ItemPtr(item);
    if (!target || !target->GetItemsWnd())
        return;
    // Each number that is missing or negative takes its default.
    int x = -1, y = -1;
    CDomIO::Get2Number(offset, x, y);
    if (x < 0)
        x = 10;
    if (y < 0)
        y = target->GetRect().Height() / 2;
    CItemInterface::CPopupMenuInfo info;
    info.SetMenuResource(menu, 0);
    const CPoint origin = target->GetPositionBaseScale();
    // For an item at (100, 200) with a height of 30, the offset "5,-1" becomes (5, 15) and the
    // menu opens at (105, 215).
    info.m_point = CPoint(origin.x + x, origin.y + y);
    target->GetItemsWnd()->ShowPopupMenu(info, true);
}
