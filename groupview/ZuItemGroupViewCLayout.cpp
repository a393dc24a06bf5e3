// CZuItemGroupViewC: setting up, the named column rectangles, the layout
// passes of Report, ReportFocused and Icon, the sub group list's rows, and
// the XML.
#include <algorithm>
#include <memory>

#include "control/ZuItemColumnHeader.h"
#include "groupview/ZuItemGroupViewC.h"
#include "item/ZuAttachXML.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemScrollBar.h"
#include "platform/wigo/ItemScrollView.h"
#include "xml/XMLLoadRearrangeRect.h"

namespace {

// These names key the kept XML nodes: OnXMLLoadEnd tries the nodes under them and XmlLoadViewMode
// looks the current mode's node up by the same name, so both have to take the name from here.
const WCHAR* ViewModeNodeName(int mode)
{
    switch (mode) {
    case CZuItemGroupViewC::VIEWMODE_REPORT: return u"ViewMode Report";
    case CZuItemGroupViewC::VIEWMODE_ICON: return u"ViewMode Icon";
    case CZuItemGroupViewC::VIEWMODE_REPORTFOCUSED: return u"ViewMode ReportFocused";
    default: return u"";
    }
}

// The width of the columns of the list's active header, or 0.
int ColumnsWidth(const CItemListView* list)
{
    // Only a missing header is tolerated and counts as width 0; the list itself must not be null.
    const CItemColumnHeader* header = list->GetActiveItemColumnHeader();
    return header ? header->GetColumnsRect().Width() : 0;
}

}  // namespace

// ---- Named column rectangles ----

CRect CZuItemGroupViewC::CRearrangeRectColumn::GetRect(const CRect& base) const
{
    // The running result is both the rectangle to move and the area to move it in, so the order of
    // the steps matters. Without steps the base comes back unchanged.
    CRect result = base;
    for (const CKRearrangeRect& step : m_steps)
        result = CKRearrangeRect::Rearrange(result, result, step);
    return result;
}

// Asks for the report-view rectangle whatever mode the list is in: LayoutReportFocused runs
// LayoutRows before it switches the list to the report view. On false the caller's rect is
// untouched.
bool CZuItemGroupViewC::GetFirstColumnRect(CRect& rect) const
{
    const CItemListView* list = m_list.get();
    CItemListViewColumnInfo info;
    if (!list || !list->GetColumnInfo(list->ColumnNo2Name(0), CItemListView::VIEWMODE_REPORTVIEW, info))
        return false;
    rect = info.m_rect;
    return true;
}

bool CZuItemGroupViewC::CMapRearrangeRectColumn::GetRect(const CZuItemGroupViewC& view, const CString& name,
                                                         CRect& rect) const
{
    // The name is looked up before the first column is asked for; on either failure rect keeps its
    // old value, so callers may use it only after true.
    const auto it = m_columns.find(name);
    CRect base;
    if (it == m_columns.end() || !view.GetFirstColumnRect(base))
        return false;
    rect = it->second.GetRect(base);
    return true;
}

// Bottoms are measured in the row, and the search starts at 0, so a rectangle that ends above the
// row adds nothing. Bottoms of 40 and 64 give 64, which LayoutRows then applies to closed rows as
// well as open ones.
int CZuItemGroupViewC::CMapRearrangeRectColumn::GetLeastRowHeight(const CZuItemGroupViewC& view) const
{
    CRect base;
    if (m_columns.empty() || !view.GetFirstColumnRect(base))
        return 0;
    int least = 0;
    for (const auto& [name, column] : m_columns)
        least = std::max(least, column.GetRect(base).bottom);
    return least;
}

const CXMLLoad::NODEFORMAT CZuItemGroupViewC::CRearrangeRectColumnXmlLoad::s_XMLNodeFormatTable[] = {
    {u"AutoRearrange",
     Handler<&CZuItemGroupViewC::CRearrangeRectColumnXmlLoad::OnXMLLoad_AutoRearrange>,
     kindContainer,
     {u"deflatesize"}},
    {},
};

CZuItemGroupViewC::CRearrangeRectColumnXmlLoad::CRearrangeRectColumnXmlLoad()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CRearrangeRectColumnXmlLoad));
}

// Steps are appended in the order their nodes are handled, which is the order GetRect applies them
// in. A node that fails to load adds no step.
bool CZuItemGroupViewC::CRearrangeRectColumnXmlLoad::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    CXMLLoadRearrangeRect loader;
    if (!loader.XMLLoad(node))
        return false;
    m_column.Add(loader.GetKRearrangeRect());
    return true;
}

bool CZuItemGroupViewC::OnXMLLoad_GroupViewRearrangeRectColumn(CNodeData& node)
{
    // A node without a name is skipped and does not fail the load. A name that is already known is
    // replaced, not extended.
    CString name;
    if (!node.GetAttributeString(u"name", name) || name.IsEmpty())
        return true;
    // A failing definition leaves no entry, and the skin's load fails.
    m_rearrangeRects.Remove(name);
    CRearrangeRectColumnXmlLoad loader;
    if (!loader.XMLLoad(node))
        return false;
    m_rearrangeRects.Set(name, loader.GetColumn());
    // Opened only after the new column is stored, because the layout that its end may run reads
    // the map for the least row height and for the column elements.
    const CAfterRefresh refresh(this);
    return true;
}

bool CZuItemGroupViewC::OnXMLLoad_GroupViewSubGroupListView(CNodeData& node)
{
    // When there is no item to load into, the node is passed over and still counts as loaded.
    CZuItem* zu = CZuItem::GetZuItem(m_list.get());
    return !zu || zu->XMLLoad(node);
}

// ---- CSubGroupListView ----

void CZuItemGroupViewC::CSubGroupListView::GetClassNames(CStringArray* names) const
{
    CZuItemListView::GetClassNames(names);
    if (names)
        names->Add(ClassNameOf<CSubGroupListView>());
}

// Has to accept the name that GetClassNames adds, so change the two together.
bool CZuItemGroupViewC::CSubGroupListView::ExistClassName(const CString& name) const
{
    return name == ClassNameOf<CSubGroupListView>() || CZuItemListView::ExistClassName(name);
}

CItem* CZuItemGroupViewC::CSubGroupListView::NewScrollView()
{
    return new CSubGroupScrollView(m_view);
}

CItem* CZuItemGroupViewC::CSubGroupListView::NewDynamicColumnElement(CItem* row, const CString& column)
{
    // The dynamic element stands over the row: its sub group is the row's.
    CItem* element = GetElementFromDynamicElement(row);
    // A row that is not a dynamic element yields no element, and then the row itself identifies
    // the sub group. The view's virtual factory makes the item, so a host can override it per sub
    // group.
    return m_view->NewDynamicColumnElement(GetSubGroupIDBySubGroupListViewElement(element ? element : row), column);
}

void CZuItemGroupViewC::CSubGroupListView::OnListViewChangedView(bool user)
{
    CZuGroupViewSubGroupList::OnListViewChangedView(user);
    // Only a move by the user goes on to the view; for other moves nothing is placed here.
    if (user)
        m_view->OnViewMoved();
}

bool CZuItemGroupViewC::CSubGroupListView::OnDynamicColumnInfo(const CString& name, int viewMode,
                                                               CItemListViewColumnInfo& info) const
{
    CRect rect;
    // The view's own mode decides, not the viewMode argument: a report-view query made while the
    // view shows icons still gets the base's answer, as does any name without a named rectangle.
    if (m_view->m_setting.m_nViewMode == VIEWMODE_ICON || !m_view->m_rearrangeRects.GetRect(*m_view, name, rect))
        return CZuGroupViewSubGroupList::OnDynamicColumnInfo(name, viewMode, info);
    info = CItemListViewColumnInfo(name, rect, true);
    return true;
}

// ---- The rows ----

CSize CZuItemGroupViewC::GetRowsMapSize() const
{
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_REPORT: return m_list->GetStackedMapSize();
    case VIEWMODE_REPORTFOCUSED: {
        // Only the focused row counts, so the map is as high as that row: a range of 300 to 420
        // gives 120. Without a focused sub group the height is 0.
        const CIISubGroup* focused = Focused();
        return CSize(ColumnsWidth(m_list.get()),
                     focused ? focused->m_range.GetLast() - focused->m_range.GetFirst() : 0);
    }
    default: return CSize(0, 0);
    }
}

CRect CZuItemGroupViewC::GetRowRect(int index) const
{
    // The list places every row item by this on each of its passes: one
    // row's CalcElementArrange, worked out without arrays.
    const int mode = m_setting.m_nViewMode;
    const CZuGroupViewSubGroup* row = m_list->Row(index);
    // Also covers Icon and the mode without a layout, where the list's own stacked rectangle is
    // used.
    if (!row || (mode != VIEWMODE_REPORT && mode != VIEWMODE_REPORTFOCUSED))
        return m_list->GetStackedRect(index);
    // Rows span the wider of the list's map and the rows' map size. CalcElementArrange uses the
    // same formula, and the two must stay equal or rows would be placed differently depending on
    // the path taken.
    const int width = std::max(m_list->GetMapSize().cx, GetRowsMapSize().cx);
    CRect rect(0, row->m_range.GetFirst(), width, row->m_range.GetLast());
    // The focused row keeps its height but moves to the top: 300 to 420 becomes 0 to 120. The
    // other rows keep their stacked places; LayoutReportFocused hides their items.
    if (mode == VIEWMODE_REPORTFOCUSED && row == Focused())
        rect.OffsetRect(0, -rect.top);
    return rect;
}

void CZuItemGroupViewC::GetRowsInRect(const CRect& mapRect, int& first, int& last) const
{
    if (m_setting.m_nViewMode != VIEWMODE_REPORTFOCUSED) {
        m_list->GetStackedInRect(mapRect, first, last);
        return;
    }
    // Only the focused row shows, at the top.
    first = 0;
    last = -1;
    if (const CIISubGroup* focused = Focused()) {
        const int height = focused->m_range.GetLast() - focused->m_range.GetFirst();
        // Touching edges do not count: with a height of 120, a rectangle from 120 to 200 finds no
        // row, one from 119 on finds the focused row.
        if (mapRect.top < height && mapRect.bottom > 0)
            first = last = focused->GetRow();
    }
}

void CZuItemGroupViewC::CalcElementArrange(CArray<CRect>& rects, int first) const
{
    const int mode = m_setting.m_nViewMode;
    if (mode != VIEWMODE_REPORT && mode != VIEWMODE_REPORTFOCUSED)
        return;
    const int width = std::max(m_list->GetMapSize().cx, GetRowsMapSize().cx);
    const CIISubGroup* focused = Focused();
    for (int k = 0; k < rects.GetSize(); ++k) {
        const CZuGroupViewSubGroup* row = m_list->Row(first + k);
        // An index without a row leaves its rectangle as the caller passed it.
        if (!row)
            continue;
        rects[k] = CRect(0, row->m_range.GetFirst(), width, row->m_range.GetLast());
        if (mode == VIEWMODE_REPORTFOCUSED && row == focused)
            rects[k].OffsetRect(0, -rects[k].top);
    }
}

void CZuItemGroupViewC::SetElementArrange(const CArray<CRect>& rects, int first)
{
    // The list places its row items at the rectangles it arranged; only a
    // row whose item stands elsewhere is moved.
    for (int k = 0; k < rects.GetSize(); ++k)
        if (CItem* row = m_list->GetElementIfExists(first + k); row && row->GetRect() != rects[k])
            row->SetRect(rects[k]);
}

// ---- Setting up ----

void CZuItemGroupViewC::OnCreateEnd()
{
    CZuItemPlain::OnCreateEnd();
    // A list that is already set is kept.
    if (!m_list)
        m_list = std::make_unique<CSubGroupListView>(this);
    // Everything below needs the created list: its map and header for the hooks, and the list
    // itself for the first layout.
    if (!CreateSubGroupList())
        return;
    CZuGroupViewSubGroupList* list = m_list.get();
    list->SetDynamicElement(true);
    if (CItemScrollView* scroll = list->GetItemScrollView(); scroll && scroll->GetMapCItem())
        new CIISubGroupListViewMap(scroll->GetMapCItem(), this);
    if (CItem* header = list->GetColumnHeader())
        new CIIColumnHeader(header, this);
    ApplySelectMode();
    // Nothing follows this scope, so it ends at once and asks for the first layout, after the
    // hooks and the select mode are in place.
    const CAfterRefresh refresh(this);
}

void CZuItemGroupViewC::CIIColumnHeader::OnColumnHeaderChangedColumnRect()
{
    // The empty scope is the whole request: its end runs the layout, or leaves it to the scope
    // around it.
    const CAfterRefresh refresh(m_view);
}

void CZuItemGroupViewC::RefreshItems()
{
    const CAfterRefresh refresh(this);
}

// ---- Layout ----

void CZuItemGroupViewC::Layout()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    if (!list || !list->IsCreated())
        return;
    // Declared before the list is changed, so this scope of the list's own stays open until the
    // column elements have been placed too.
    const CItemListViewBase::CAfterRefresh refresh(list);
    // The list takes its new size first, because LayoutRows reads the client height from it.
    list->SetRect(0, 0, GetRect().Width(), GetRect().Height());
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_REPORT: LayoutReport(); break;
    case VIEWMODE_ICON: LayoutIcon(); break;
    case VIEWMODE_REPORTFOCUSED: LayoutReportFocused(); break;
    default: break;
    }
    // Comes after the rows, since the dynamic elements stand over them. It also runs when the mode
    // has no pass of its own.
    PlaceNamedColumnElements();
}

void CZuItemGroupViewC::OnViewMoved()
{
    // Inside a refresh scope or a pass the whole layout follows anyway.
    if (GetRefreshNesting().GetDepth() > 0 || GetRefreshNesting().IsLayingOut()) {
        const CAfterRefresh refresh(this);
        return;
    }
    CZuGroupViewSubGroupList* list = m_list.get();
    if (!list || !list->IsCreated())
        return;
    // No row's height, place, open state or visibility follows the view:
    // of the layout only what shows in the view is done again, the rows
    // redrawn and the column elements in view placed.
    const CItemListViewBase::CAfterRefresh refresh(list);
    list->RefreshItems(true);
    PlaceNamedColumnElements();
}

void CZuItemGroupViewC::PlaceNamedColumnElements()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    CItemPtrArray dynamics;
    list->GetDynamicElements(dynamics);
    const bool named = m_setting.m_nViewMode != VIEWMODE_ICON;
    for (int i = 0; i < dynamics.GetSize(); ++i) {
        // Done before the children are looked at, in every mode, so that the named rectangles have
        // the last word on the places of their elements.
        list->RefreshDynamicColumnElementRect(dynamics[i]);
        if (!named)
            continue;
        // The named rectangles place the column elements of their names.
        for (int c = 0; c < dynamics[i]->GetChildCount(); ++c)
            if (CItem* child = dynamics[i]->GetChild(c)) {
                // A child whose name has no rectangle stays where it is, and one already in place
                // is not set again.
                CRect rect;
                if (m_rearrangeRects.GetRect(*this, child->GetName(), rect) && child->GetRect() != rect)
                    child->SetRect(rect);
            }
    }
}

// Works out each row's height and places its element list, from the last row up. With a title of
// 24, a least height of 60 and a list needing 20, an open row gets a base of max(20, 60 - 24) = 36
// and a height of max(24 + 20, 60) = 60. A closed row gets max(24, 60) = 60. An open sub group
// whose element list has not been made is sized like a closed one.
void CZuItemGroupViewC::LayoutRows()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    const int title = list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_REPORTVIEW).cy;
    const int least = m_rearrangeRects.GetLeastRowHeight(*this);
    // Stays null in Report, so that a focused sub group there does not get its base stretched to
    // the client height.
    CIISubGroup* focused = m_setting.m_nViewMode == VIEWMODE_REPORTFOCUSED ? Focused() : nullptr;
    list->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
    const CItemScrollView* scroll = list->GetItemScrollView();
    const int client = scroll ? scroll->GetClientRect().Height() : list->GetClientRect().Height();
    const int width = std::max(ColumnsWidth(list), GetRect().Width());
    // The record of each open row dies with its loop step, so it is copied here. The pointer stays
    // null until the first open row from the bottom has been placed, which tells
    // OnRearrangeElementListView to work the columns out afresh.
    CElementListViewRect previousRecord;
    const CElementListViewRect* previous = nullptr;
    for (int row = GetSubGroupCount() - 1; row >= 0; --row) {
        CIISubGroup* sub = GetSubGroupID(row).GetModule();
        if (!sub)
            continue;
        const bool open = IsSubGroupOpen(sub);
        int height = title;
        CItem* base = sub->GetElementListBase();
        CZuGroupViewElementList* elements = sub->GetElementList();
        if (open && base && elements) {
            // The need of an icon-view list follows its width: the list
            // takes the row's width before its need is read.
            if (const CRect now = elements->GetRect(); now.Width() < width)
                elements->SetRect(CRect(now.left, now.top, now.left + width, now.bottom));
            // Read only after the list has been widened above; at a narrower width an icon-view
            // list could report a greater height.
            const int listHeight = elements->CalcJustListViewBaseSize(elements->GetNeedMapSize()).cy;
            // The base fills the row down to the least height, and in ReportFocused down to the
            // bottom of the client. With a client height of 400 and a title of 24 the focused base
            // is at least 376 high.
            int baseHeight = std::max(listHeight, least - title);
            if (sub == focused)
                baseHeight = std::max(baseHeight, client - title);
            CElementListViewRect record;
            record.m_rcBase = CRect(0, title, width, title + baseHeight);
            record.m_rcContainer = CRect(0, 0, width, listHeight);
            record.m_rcList = CRect(0, 0, width, listHeight);
            // A host may change all three rectangles here. The row's height still follows
            // listHeight, not the rectangles that come back.
            OnRearrangeElementListView(previous, record);
            previousRecord = record;
            previous = &previousRecord;
            base->SetRect(record.m_rcBase);
            if (CItem* container = sub->GetElementListContainer())
                container->SetRect(record.m_rcContainer);
            elements->SetRect(record.m_rcList);
            // The list's need counts, not baseHeight: the stretch to the client height does not
            // make the focused row higher and so adds nothing to the rows' map size.
            height = title + listHeight;
        }
        SetRowHeight(row, std::max(height, least));
        if (!base)
            continue;
        // A base that is already in the wanted state, or fading towards it, is left alone;
        // otherwise each further pass would start the fade anew.
        if (open && !base->IsVisibleRegard() && !base->IsFadingIn())
            base->FadeIn(kOpenFadeMs);
        else if (!open && base->IsVisible() && !base->IsFadingOut())
            base->FadeOut(kOpenFadeMs, true);
    }
    // Once, after all heights are set; the row rectangles are read from the ranges, so this has to
    // come before the list is refreshed.
    RestackChangedRows();
}

void CZuItemGroupViewC::LayoutReport()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    list->SetViewMode(CItemListView::VIEWMODE_REPORTVIEW);
    LayoutRows();
    // Brings back the rows that ReportFocused has hidden.
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CItem* item = list->GetElementIfExists(row))
            item->SetVisible(true);
    list->RefreshItems(true);
}

void CZuItemGroupViewC::LayoutReportFocused()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    CIISubGroup* focused = Focused();
    // Without a focused sub group the rows and the list's view mode stay as they are.
    if (!focused)
        return;
    // The row will lie at the top of the map, so its old map position is turned into its place in
    // the view: a row at 500 in a view that starts at 450 sets out from 50.
    CItem* focusedRow = focused->GetItem();
    // From Icon the row moves from where it was seen.
    if (m_oldSetting.m_nViewMode == VIEWMODE_ICON && focusedRow)
        focusedRow->SetPosition(
            CPoint(focusedRow->GetRect().left, focusedRow->GetRect().top - list->GetViewofMap().top));
    LayoutRows();
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CItem* item = list->GetElementIfExists(row))
            item->SetVisible(item == focusedRow);
    // The list may still be in the icon view while LayoutRows runs, which is why the title height
    // and the first column are asked for explicitly in the report view.
    list->SetViewMode(CItemListView::VIEWMODE_REPORTVIEW);
    list->RefreshItems(true);
}

void CZuItemGroupViewC::LayoutIcon()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    list->SetViewMode(CItemListView::VIEWMODE_ICONVIEW);
    list->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
    // Taken from the old setting, because the focus may already be cleared in the new one:
    // SetIconOrFocusedView chooses Icon just when no sub group is focused.
    CIISubGroup* focused = m_oldSetting.m_FocusedSubGroupID.GetModule();
    CItem* row = focused ? focused->GetItem() : nullptr;
    if (m_oldSetting.m_nViewMode == VIEWMODE_REPORTFOCUSED && row) {
        // Kept before the refresh below gives the row its icon place; the row is later put back at
        // this left edge and size.
        const CRect seen = row->GetRect();
        {
            const CRegulateElementAnime regulate(this, false);
            list->RefreshItems(true);
        }
        // Valid as the icon's place only now that the list is in the icon view and refreshed. The
        // view is then scrolled towards it.
        const CRect icon = list->GetElementRect(focused->GetRow());
        list->SetViewPosition(CPoint(0, icon.top));
        // The top is read back from the view instead of being taken as icon.top, so the row starts
        // at the visible top wherever the scrolling ended.
        const int top = list->GetViewofMap().top;
        row->SetRect(CRect(CPoint(seen.left, top), seen.Size()));
        // Both items' own animation flags are saved, switched on for the one refresh that takes
        // the row from its old shape to its icon, and restored after the column elements are
        // placed. An early return in between would leave the animation on.
        bool rowChildren = false, listChildren = false;
        const bool rowOwn = row->GetAnimationEnableOwn(&rowChildren);
        const bool listOwn = list->GetAnimationEnableOwn(&listChildren);
        row->SetAnimationEnable(true, row->IsAnimationEnable());
        list->SetAnimationEnable(true, false);
        list->RefreshItems(true);
        PlaceNamedColumnElements();
        row->SetAnimationEnable(rowOwn, rowChildren);
        list->SetAnimationEnable(listOwn, listChildren);
        // Only icons that meet the view are faded in; the others just appear through the loop
        // below.
        const CRect view = list->GetViewofMap();
        for (int i = 0; i < GetSubGroupCount(); ++i)
            if (CItem* item = list->GetElementIfExists(i)) {
                CRect meet;
                if (meet.IntersectRect(list->GetElementRect(i), view))
                    item->FadeIn(kIconFadeMs);
            }
    }
    // Runs on every icon pass, not only when coming from ReportFocused: element lists are hidden
    // at once, without a fade, and rows hidden by ReportFocused show again.
    for (int i = 0; i < GetSubGroupCount(); ++i) {
        CIISubGroup* sub = GetSubGroupID(i).GetModule();
        if (!sub)
            continue;
        if (CItem* base = sub->GetElementListBase())
            base->SetVisible(false);
        if (CItem* item = sub->GetItem())
            item->SetVisible(true);
    }
}

void CZuItemGroupViewC::OnRearrangeElementListView(const CElementListViewRect* previous, CElementListViewRect& rect)
{
    // LayoutRows goes upwards, so previous is the nearest open row below. Only the horizontal
    // edges are taken over, which keeps the lists aligned; top and bottom stay this row's own,
    // since each list has its own height.
    if (previous) {
        rect.m_rcContainer.left = previous->m_rcContainer.left;
        rect.m_rcContainer.right = previous->m_rcContainer.right;
        rect.m_rcList.left = previous->m_rcList.left;
        rect.m_rcList.right = previous->m_rcList.right;
        return;
    }
    // The container starts after the first column; the list is shifted
    // back by as much, so that its columns line up with the rows'.
    CRect first;
    // With a first column ending at 200 and a row width of 800, the container spans 200 to 800 in
    // the row and the list starts at -200 in it, which is 0 in the row. Without a first column
    // nothing is shifted.
    const int right = GetFirstColumnRect(first) ? first.right : 0;
    rect.m_rcContainer.left = right;
    rect.m_rcList.left = -right;
    rect.m_rcList.right = rect.m_rcContainer.right;
}

// ---- XML ----

void CZuItemGroupViewC::OnXMLLoadEnd()
{
    CZuItemPlain::OnXMLLoadEnd();
    if (m_viewModeXMLLoaded)
        return;
    // Set before the load: the view-mode node ends with this handler again.
    m_viewModeXMLLoaded = true;
    TrialLoadKeptNode(u"ElementListView", NewElementListViewBase());
    // The current mode is left out because XmlLoadViewMode loads its node into this view itself.
    // While no mode is set, all three are tried.
    for (int mode = VIEWMODE_REPORT; mode <= VIEWMODE_REPORTFOCUSED; ++mode)
        if (mode != m_setting.m_nViewMode)
            TrialLoadKeptNode(ViewModeNodeName(mode), new CZuItemGroupViewC);
    XmlLoadViewMode();
}

void CZuItemGroupViewC::XmlLoadViewMode()
{
    // Without a kept node for the current mode the view stays as it is.
    if (CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, ViewModeNodeName(m_setting.m_nViewMode)))
        XMLLoad(*node);
}
