// CItemListView: the dynamic elements over the rows in view.
#include <algorithm>

#include "platform/wigo/ItemListView.h"

// Turning this on builds nothing here: SyncDynamicElements makes the elements once rows are
// placed. Turning it off deletes them at once, spares included.
void CItemListView::SetDynamicElement(bool on)
{
    if (m_dynamicOn == on)
        return;
    m_dynamicOn = on;
    if (on)
        RequestLayout();
    else
        DeleteDynamicElementAll();
}

CItem* CItemListView::GetDynamicElement(const CItem* element) const
{
    const auto it = m_dynamicOf.find(element);
    return it == m_dynamicOf.end() ? nullptr : it->second;
}

// m_elementOfDynamic mirrors m_dynamicOf in the other direction, so the two must change together.
// A spare has an entry in neither and gives null here.
CItem* CItemListView::GetElementFromDynamicElement(const CItem* dynamicElement) const
{
    const auto it = m_elementOfDynamic.find(dynamicElement);
    return it == m_elementOfDynamic.end() ? nullptr : const_cast<CItem*>(it->second);
}

// Searches the direct children by the name MakeDynamicElement gave them; the first match wins.
CItem* CItemListView::GetDynamicColumnElementFromDynamicElement(const CItem* dynamicElement, const CString& column)
{
    if (!dynamicElement)
        return nullptr;
    for (int i = 0; i < dynamicElement->GetChildCount(); ++i) {
        CItem* child = dynamicElement->GetChild(i);
        if (child && child->GetName() == column)
            return child;
    }
    return nullptr;
}

// Accepts an element bound to a row or a spare one. Its entries go before the delete, so no
// look-up can return a dead pointer.
void CItemListView::DeleteDynamicElement(CItem* dynamicElement)
{
    const auto it = m_elementOfDynamic.find(dynamicElement);
    if (it != m_elementOfDynamic.end()) {
        // The row's key is read through `it`, so this erase must come before `it` itself is
        // erased.
        m_dynamicOf.erase(it->second);
        m_elementOfDynamic.erase(it);
    } else {
        const auto spare = std::find(m_spareDynamic.begin(), m_spareDynamic.end(), dynamicElement);
        if (spare == m_spareDynamic.end())
            return;  // not one of this list's
        m_spareDynamic.erase(spare);
    }
    delete dynamicElement;
    if (m_dynamicOn)
        RequestLayout();
}

void CItemListView::RefreshDeleteDynamicElement()
{
    DeleteDynamicElementAll();
    if (m_dynamicOn)
        RequestLayout();
}

// The pointers move to a local list and the maps are emptied before the first delete, so code that
// runs during a delete cannot find a dying element through the look-ups.
void CItemListView::DeleteDynamicElementAll()
{
    std::vector<CItem*> doomed;
    doomed.swap(m_spareDynamic);
    for (const auto& [dynamicElement, element] : m_elementOfDynamic)
        doomed.push_back(const_cast<CItem*>(dynamicElement));
    m_dynamicOf.clear();
    m_elementOfDynamic.clear();
    for (CItem* item : doomed)
        delete item;
}

// m_dynamicOf is keyed by item pointer, which says nothing about row order, so the elements are
// first sorted by row index. They are appended; `out` is not cleared.
void CItemListView::GetDynamicElements(CItemPtrArray& out) const
{
    std::map<int, CItem*> byRow;
    for (const auto& [element, dynamicElement] : m_dynamicOf)
        byRow.emplace(GetElementIndex(element), dynamicElement);
    for (const auto& [row, dynamicElement] : byRow)
        out.Add(dynamicElement);
}

void CItemListView::RefreshDynamicColumnElementRect(CItem* dynamicElement)
{
    if (!dynamicElement)
        return;
    for (int i = 0; i < dynamicElement->GetChildCount(); ++i) {
        CItem* child = dynamicElement->GetChild(i);
        CItemListViewColumnInfo info;
        // A child whose name is no column in the present view mode counts as not shown: it is
        // hidden and keeps its old rectangle.
        const bool shown = child && GetColumnInfo(child->GetName(), m_viewMode, info);
        if (!child)
            continue;
        if (shown && child->GetRect() != info.m_rect)
            child->SetRect(info.m_rect);
        if (child->IsVisible() != shown)
            child->SetVisible(shown);
    }
}

CItem* CItemListView::NewDynamicElement()
{
    return new CItem;
}

CItem* CItemListView::NewDynamicColumnElement(CItem* dynamicElement, const CString& column)
{
    (void)dynamicElement, (void)column;
    return new CItem;
}

// The retiring comes first, while the item is still a valid key. The dynamic element outlives the
// row's item and waits among the spares.
void CItemListView::OnElementItemReleasing(int index, CItem* item)
{
    RetireDynamicElement(item);
    CItemListViewBase::OnElementItemReleasing(index, item);
}

// The base runs first because the sync copies the rows' rectangles, which must be final by then.
void CItemListView::OnElementItemsPlaced()
{
    CItemListViewBase::OnElementItemsPlaced();
    SyncDynamicElements();
}

// A row's dynamic element goes to the spares, hidden.
void CItemListView::RetireDynamicElement(const CItem* element)
{
    const auto it = m_dynamicOf.find(element);
    if (it == m_dynamicOf.end())
        return;
    CItem* dynamicElement = it->second;
    m_elementOfDynamic.erase(dynamicElement);
    m_dynamicOf.erase(it);
    dynamicElement->SetVisible(false);
    m_spareDynamic.push_back(dynamicElement);
}

// The new element becomes a sibling of the row's item, under the same parent, so the row's
// rectangle can later be copied to it unchanged. On failure the result is null and nothing stays
// registered.
CItem* CItemListView::MakeDynamicElement(CItem* element)
{
    CItem* dynamicElement = NewDynamicElement();
    if (!dynamicElement)
        return nullptr;
    // Presses over the row reach the element below, save where a column
    // element's own children take them.
    dynamicElement->SetAcceptMouse(ACCEPTMOUSE_OWNOFF);
    dynamicElement->SetDefaultDrawEnable(false);
    if (!dynamicElement->Create(element->GetParent())) {
        delete dynamicElement;
        return nullptr;
    }
    // The column elements' factory may ask which row it is made for.
    m_elementOfDynamic[dynamicElement] = element;
    // The loop runs over a copy, so a factory override that changes the columns cannot invalidate
    // it. A null result or a failed Create leaves just that column without an element.
    for (const CColumn& column : std::vector<CColumn>(m_columns)) {
        CItem* columnElement = NewDynamicColumnElement(dynamicElement, column.name);
        if (!columnElement)
            continue;
        columnElement->SetName(column.name);
        columnElement->SetAcceptMouse(ACCEPTMOUSE_OWNOFF);
        if (!columnElement->Create(dynamicElement))
            delete columnElement;
    }
    return dynamicElement;
}

// Rows out of view give up their dynamic elements; rows in view with an
// element item take a spare one or a new one; all are placed over their rows.
void CItemListView::SyncDynamicElements()
{
    // The flag turns away a nested call, which would otherwise change the maps while the loops
    // below walk them.
    if (!m_dynamicOn || m_dynamicSyncing)
        return;
    m_dynamicSyncing = true;
    int first = 0, last = -1;
    GetElementsInRect(GetViewofMap(), first, last);
    // RetireDynamicElement erases from m_dynamicOf, so the rows are gathered first; erasing inside
    // the loop would invalidate its iterator.
    std::vector<const CItem*> gone;
    for (const auto& [element, dynamicElement] : m_dynamicOf) {
        const int row = GetElementIndex(element);
        if (row < first || row > last)
            gone.push_back(element);
    }
    for (const CItem* element : gone)
        RetireDynamicElement(element);
    std::vector<CItem*> made;
    std::vector<CItem*> moved;
    // If the view moves from rows 0-9 to rows 3-12, rows 0 to 2 have just retired three elements
    // and rows 10 to 12 take them from the spares. Those count as moved, not made, and no new
    // element is built.
    for (int row = std::max(0, first); row <= last && row < GetElementCount(); ++row) {
        CItem* element = GetElementIfExists(row);
        if (!element || m_dynamicOf.count(element))
            continue;
        CItem* dynamicElement = nullptr;
        if (!m_spareDynamic.empty()) {
            dynamicElement = m_spareDynamic.back();
            m_spareDynamic.pop_back();
            dynamicElement->SetVisible(true);
            moved.push_back(dynamicElement);
        } else {
            dynamicElement = MakeDynamicElement(element);
            if (!dynamicElement)
                continue;
            made.push_back(dynamicElement);
        }
        // For a new element the reverse entry already exists from MakeDynamicElement; for a spare
        // it is restored here.
        m_dynamicOf[element] = dynamicElement;
        m_elementOfDynamic[dynamicElement] = element;
    }
    for (const auto& [element, dynamicElement] : m_dynamicOf) {
        if (dynamicElement->GetRect() != element->GetRect())
            dynamicElement->SetRect(element->GetRect());
        RefreshDynamicColumnElementRect(dynamicElement);
    }
    m_dynamicSyncing = false;
    // Reported last: a handler may change the list.
    const CGuard alive(this);
    // The references are taken before the first handler runs, so a moved element that a handler
    // deletes reads as null later instead of dangling.
    std::vector<CItemRef> refs;
    for (CItem* dynamicElement : moved)
        refs.emplace_back(dynamicElement);
    for (CItem* dynamicElement : made) {
        const CItemRef ref(dynamicElement);
        OnListViewCreatedDynamicElement(dynamicElement);
        // The list, the element and the child count are checked again on each pass, since the
        // previous handler may have changed them.
        for (int i = 0; alive.IsAlive() && ref.GetAlive() && i < dynamicElement->GetChildCount(); ++i)
            OnListViewCreatedDynamicColumnElement(dynamicElement, dynamicElement->GetChild(i));
        if (!alive.IsAlive())
            return;
    }
    for (CItemRef& ref : refs) {
        CItem* dynamicElement = ref.GetAlive();
        // The row is looked up afresh: an earlier handler may have retired the element, and then
        // there is no move to report.
        CItem* element = dynamicElement ? GetElementFromDynamicElement(dynamicElement) : nullptr;
        if (element)
            OnListViewMovedDynamicElement(dynamicElement, element);
        if (!alive.IsAlive())
            return;
    }
}
