// CZuItemGroupViewB: setting up, the view modes' layout passes, the rows of
// free height of the sub group list, and the XML.
#include <algorithm>
#include <memory>

#include "control/ZuItemColumnHeader.h"
#include "groupview/ZuItemGroupViewB.h"
#include "item/ZuAttachXML.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemScrollBar.h"
#include "platform/wigo/ItemScrollView.h"
#include "xml/DomIO.h"

namespace {

// Sets up the sub group list, sizes its rows for each view mode and loads the XML kept for the
// modes. When the outermost refresh scope ends, Layout fits the list to the view and picks the
// pass for the mode. The report passes measure each open element list, give its row a height and
// then restack the rows. The XML end handler takes over the blank, tries the kept nodes once and
// loads the node of the current mode. A later change of mode loads its own node before the new
// layout.
const WCHAR* ViewModeNodeName(int mode)
{
    switch (mode) {
    case CZuItemGroupViewB::VIEWMODE_REPORT: return u"ViewMode Report";
    case CZuItemGroupViewB::VIEWMODE_REPORTICON: return u"ViewMode ReportIcon";
    case CZuItemGroupViewB::VIEWMODE_ICON: return u"ViewMode Icon";
    default: return u"";
    }
}

void SetBarMode(CItemListViewBase* list, int vh, int mode)
{
    // A list without a scroll view is left alone.
    if (CItemScrollView* scroll = list->GetItemScrollView())
        scroll->SetScrollBarVisible(vh, mode);
}

// The header's width, or 0 without one.
int ColumnsWidth(const CItemListView* list)
{
    const CItemColumnHeader* header = list->GetItemColumnHeader();
    return header ? header->GetColumnsRect().Width() : 0;
}

// The width of a report list's content, whatever its own width: its
// columns, or its elements when they are wider.
int ContentWidth(const CItemListView* list)
{
    return std::max(ColumnsWidth(list), list->GetLayout(CItemListView::VIEWMODE_REPORTVIEW).m_sizeElement.cx);
}

}  // namespace

// ---- CSubGroupListView ----

CItem* CZuItemGroupViewB::CSubGroupListView::NewDynamicColumnElement(CItem* dynamicElement, const CString& column)
{
    // The dynamic item is mapped to its row item and then to a sub group handle, which selects the
    // factory overload for sub groups.
    return m_view->NewDynamicColumnElement(
        GetSubGroupIDBySubGroupListViewElement(GetElementFromDynamicElement(dynamicElement)), column);
}

CItem* CZuItemGroupViewB::CSubGroupListView::NewScrollView()
{
    return new CZuItemVideoScrollView;
}

void CZuItemGroupViewB::CSubGroupListView::OnCreateEnd()
{
    CZuItemVideoListView::OnCreateEnd();
    if (auto* scroll = dynamic_cast<CZuItemVideoScrollView*>(GetScrollView())) {
        scroll->SetGroupView(m_view);
        CZuItemGroupViewB* view = m_view;
        // The host's band callback runs inside a notify scope marked as a user operation, so the
        // selection changes it makes are reported together when the scope ends.
        scroll->SetBandHandler([view](CRect& band) {
            const CZuItemGroupViewB::CAfterNotify notify(view, true);
            view->OnZuItemGroupViewExtentSelectChanged(band);
        });
    }
}

// ---- Setting up ----

void CZuItemGroupViewB::OnCreateEnd()
{
    CZuItemPlain::OnCreateEnd();
    // The constructor made the list, but OnDestroy may have dropped it since.
    if (!m_list)
        m_list = std::make_unique<CSubGroupListView>(this);
    if (!CreateSubGroupList())
        return;
    CZuGroupViewSubGroupList* list = m_list.get();
    list->SetDynamicElement(true);
    // The module attaches to the map, the empty area behind the rows, so a press there reaches the
    // view. Without a scroll view or a map there is nothing to attach to.
    if (CItemScrollView* scroll = list->GetItemScrollView(); scroll && scroll->GetMapCItem())
        new CIISubGroupListViewMap(scroll->GetMapCItem(), this);
    ApplySelectMode();
    // The end of this scope, at the return, asks for the first layout.
    const CAfterRefresh refresh(this);
}

// ---- Layout ----

void CZuItemGroupViewB::Layout()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    if (!list || !list->IsCreated())
        return;
    // Holds the list's own refresh back until all the changes below are made.
    const CItemListViewBase::CAfterRefresh refresh(list);
    list->SetRect(0, 0, GetRect().Width(), GetRect().Height());
    list->SetViewMode(m_setting.m_nViewMode == VIEWMODE_ICON ? CItemListView::VIEWMODE_ICONVIEW
                                                             : CItemListView::VIEWMODE_REPORTVIEW);
    // VIEWMODE_NONE takes the default branch: the list still fills the view, but no row heights
    // are set.
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_REPORT: LayoutReport(); break;
    case VIEWMODE_REPORTICON: LayoutReportIcon(); break;
    case VIEWMODE_ICON:
        SetBarMode(list, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
        // Icon mode shows the sub groups alone, so the element lists that exist are hidden.
        for (int row = 0; row < GetSubGroupCount(); ++row)
            if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetElementList())
                sub->GetElementList()->SetVisible(false);
        break;
    default: break;
    }
}

void CZuItemGroupViewB::LayoutReport()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    SetBarMode(list, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
    const int title = list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_REPORTVIEW).cy;
    // The rows are never narrower than the view. With columns of 500 in a view of 400 the width is
    // 500, and the horizontal bar can scroll to the rest.
    const int width = std::max(ColumnsWidth(list), GetRect().Width());
    for (int row = GetSubGroupCount() - 1; row >= 0; --row) {
        CIISubGroup* sub = GetSubGroupID(row).GetModule();
        if (!sub)
            continue;
        // A closed row, or one whose element list was never made, is only as high as its title.
        int height = title;
        if (CZuGroupViewElementList* elements = sub->GetElementList(); elements && sub->m_opened) {
            SetBarMode(elements, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_HIDE);
            // The columns are the sub group list's, its own header hidden.
            elements->SetActiveColumnHeader(list->GetColumnHeader());
            // Measured after the bar is hidden and the shared header set, so that the need
            // reflects both.
            const int need = elements->GetNeedMapSize().cy;
            const CItemListViewBase::CAfterRefresh own(elements);
            elements->SetVisible(true);
            // The element list sits directly below the title. With a title of 20 and a need of 60
            // it spans 20 to 80, and the row becomes 80 high.
            elements->SetRect(0, title, width, title + need);
            height += need;
        }
        SetRowHeight(row, height);
    }
    // Runs once all heights are set, since a row's position depends on the heights of the rows
    // above it.
    RestackChangedRows();
}

void CZuItemGroupViewB::LayoutReportIcon()
{
    CZuGroupViewSubGroupList* list = m_list.get();
    SetBarMode(list, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_HIDE);
    // With the horizontal bar hidden the user could not scroll back, so the left edge returns to
    // 0. The vertical position is kept.
    list->SetViewPosition(CPoint(0, list->GetViewofMap().top));
    const CRect& blank = m_layout.m_rect;
    const CItemScrollView* scroll = list->GetItemScrollView();
    const int barWidth = scroll ? scroll->GetLayout().m_nVerticalWidth : 0;
    const int clientHeight = GetRect().Height();
    // The first pass without a vertical bar; when the rows overflow, one
    // more with it, never a third.
    for (int pass = 0; pass < 2; ++pass) {
        // With the default blank of 6 on each side, a view 400 wide leaves 388 in the first pass;
        // a bar of 17 leaves 371 in the second.
        const int available = GetRect().Width() - (pass ? barWidth : 0) - blank.left - blank.right;
        for (int row = GetSubGroupCount() - 1; row >= 0; --row) {
            CIISubGroup* sub = GetSubGroupID(row).GetModule();
            if (!sub)
                continue;
            // The blank's top, 100 by default, is the whole height of a closed row and the space
            // above the list in an open one.
            int height = blank.top;
            if (CZuGroupViewElementList* elements = sub->GetElementList(); elements && sub->m_opened) {
                SetBarMode(elements, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
                elements->SetActiveColumnHeader(nullptr);
                // Each element list shows its own header here, which undoes the sharing set up by
                // LayoutReport. The layout is copied, changed and written back to keep its other
                // values.
                CItemListView::CLayout layout = elements->GetLayout(CItemListView::VIEWMODE_REPORTVIEW);
                layout.m_bColumnHeaderVisible = true;
                elements->SetLayout(CItemListView::VIEWMODE_REPORTVIEW, layout);
                const CSize need = elements->GetNeedMapSize();
                // The top of the client area adds the space above the elements. With a need of 60
                // and a client top of 20 the list is 80 high; content wider than the available
                // width adds the height of the horizontal bar, so that the bar does not cover the
                // last element.
                int listHeight = need.cy + elements->GetClientRect().top;
                // The need's width follows the list's own width, which the
                // pass before set: the content is its columns and elements.
                if (ContentWidth(elements) > available)
                    if (const CItemScrollView* own = elements->GetItemScrollView())
                        listHeight += own->GetLayout().m_nHorizontalHeight;
                const CItemListViewBase::CAfterRefresh refresh(elements);
                elements->SetVisible(true);
                elements->SetRect(blank.left, blank.top, blank.left + available, blank.top + listHeight);
                // With the default blank, a list 80 high gives a row of 100 + 80 + 6 = 186.
                height = blank.top + listHeight + blank.bottom;
            }
            SetRowHeight(row, height);
        }
        // Must come before the overflow test, which reads the last row's new range.
        RestackChangedRows();
        // The rows stack without gaps: they overflow when the last does.
        const CIISubGroup* last = GetSubGroupID(GetSubGroupCount() - 1).GetModule();
        // Rows that end exactly at the client height still fit. Without a last row there is no
        // overflow.
        const bool overflow = last && last->m_range.GetLast() > clientHeight;
        if (!overflow || pass == 1)
            break;
    }
}

// ---- XML ----

void CZuItemGroupViewB::OnXMLLoadEnd()
{
    CZuItemPlain::OnXMLLoadEnd();
    // Starts from the current layout, so text that does not give four numbers leaves the blank as
    // it was.
    CLayout layout = m_layout;
    const CString& text = CZuAttachXMLNodeDataKeeper::GetNodeText(this, u"ReportIcon ElementListViewBlank");
    int v[4] = {0, 0, 0, 0};
    if (CDomIO::Get4Number(text, v[0], v[1], v[2], v[3]))
        layout.m_rect = CRect(v[0], v[1], v[2], v[3]);
    SetLayout(layout);
    // The blank is read at each load end, but the trial loads and the view mode's node run only
    // once.
    if (m_viewModeXMLLoaded)
        return;
    // Set before the load: the view-mode node ends with this handler again.
    m_viewModeXMLLoaded = true;
    TrialLoadKeptNodes();
    XmlLoadViewMode();
}

void CZuItemGroupViewB::TrialLoadKeptNodes()
{
    // Each kept node still read from the XML is loaded once into a
    // throwaway object of the kind that loads it later, so that the
    // compiled copy holds it.
    auto trial = [this](const CString& name, CItem* made) { TrialLoadKeptNode(name, made); };
    trial(u"ElementListView", new CZuItemListView);
    trial(u"ElementListView Addition", new CZuItemListView);
    // The current mode is left out, because XmlLoadViewMode loads its node for real. In mode 0 the
    // nodes of modes 1 and 2 are tried; with VIEWMODE_NONE all three are.
    for (int mode = VIEWMODE_REPORT; mode <= VIEWMODE_ICON; ++mode)
        if (mode != m_setting.m_nViewMode)
            trial(ViewModeNodeName(mode), new CZuItemGroupViewB);
}

void CZuItemGroupViewB::XmlLoadViewMode()
{
    if (CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, ViewModeNodeName(m_setting.m_nViewMode)))
        XMLLoad(*node);
    // Element lists that exist get the Addition node again after the mode's node. Lists made later
    // load it in GetElementListView.
    for (int row = GetSubGroupCount() - 1; row >= 0; --row)
        if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetElementList())
            LoadKeptNode(u"ElementListView Addition", sub->GetElementList());
}

bool CZuItemGroupViewB::OnXMLLoad_GroupViewSubGroupListView(CNodeData& node)
{
    CZuItem* zu = CZuItem::GetZuItem(m_list.get());
    // Without a CZuItem behind the list there is nothing to load into, and the node counts as
    // handled.
    return !zu || zu->XMLLoad(node);
}
