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

CZuItemGroupViewB::CIISubGroup* CZuItemGroupViewB::CSubGroupListView::Row(int index) const
{
    return CIISubGroup::GetModule(GetElementIfExists(index));
}

CItem* CZuItemGroupViewB::CSubGroupListView::NewElement()
{
    return m_view->NewSubGroup();
}

CItem* CZuItemGroupViewB::CSubGroupListView::NewDynamicColumnElement(CItem* dynamicElement, const CString& column)
{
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
        scroll->SetBandHandler([view](CRect& band) {
            const CZuItemGroupViewB::CAfterNotify notify(view, true);
            view->OnZuItemGroupViewExtentSelectChanged(band);
        });
    }
}

CSize CZuItemGroupViewB::CSubGroupListView::GetNeedMapSize() const
{
    if (GetViewMode() == VIEWMODE_ICONVIEW)
        return CZuItemVideoListView::GetNeedMapSize();
    const int count = GetElementCount();
    const CIISubGroup* last = count > 0 ? Row(count - 1) : nullptr;
    return CSize(ColumnsWidth(this), last ? last->m_range.GetLast() : 0);
}

CRect CZuItemGroupViewB::CSubGroupListView::GetElementRect(int index) const
{
    if (GetViewMode() == VIEWMODE_ICONVIEW)
        return CZuItemVideoListView::GetElementRect(index);
    const CIISubGroup* row = Row(index);
    if (!row)
        return CRect();
    const int width = std::max(GetMapSize().cx, GetNeedMapSize().cx);
    return CRect(0, row->m_range.GetFirst(), width, row->m_range.GetLast());
}

void CZuItemGroupViewB::CSubGroupListView::GetElementsInRect(const CRect& mapRect, int& first, int& last) const
{
    if (GetViewMode() == VIEWMODE_ICONVIEW) {
        CZuItemVideoListView::GetElementsInRect(mapRect, first, last);
        return;
    }
    // Rows are stacked in order: the first whose bottom lies below the
    // top, up to the last whose top lies above the bottom.
    const int count = GetElementCount();
    auto bottomOf = [this](int i) {
        const CIISubGroup* r = Row(i);
        return r ? r->m_range.GetLast() : 0;
    };
    auto topOf = [this](int i) {
        const CIISubGroup* r = Row(i);
        return r ? r->m_range.GetFirst() : 0;
    };
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (bottomOf(mid) <= mapRect.top)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = lo;
    hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (topOf(mid) < mapRect.bottom)
            lo = mid + 1;
        else
            hi = mid;
    }
    last = lo - 1;
}

int CZuItemGroupViewB::CSubGroupListView::GetNearRow(CPoint mapPoint) const
{
    if (GetViewMode() == VIEWMODE_ICONVIEW)
        return GetNearElement(mapPoint);
    const int count = GetElementCount();
    if (count == 0)
        return -1;
    int first = 0, last = -1;
    GetElementsInRect(CRect(0, mapPoint.y, 1, mapPoint.y + 1), first, last);
    return std::clamp(first, 0, count - 1);
}

void CZuItemGroupViewB::CSubGroupListView::OnListViewElementsCreated(CItemPtrArray& elements)
{
    const CGuard alive(this);
    CZuItemVideoListView::OnListViewElementsCreated(elements);
    if (!alive.IsAlive())
        return;
    CArray<CKGroup::CElement*> members;
    int first = GetElementCount();
    for (int i = 0; i < elements.GetSize(); ++i) {
        CItem* row = elements[i];
        if (!row)
            continue;
        CIISubGroup* module = CIISubGroup::GetModule(row);
        if (!module)
            module = new CIISubGroup(row, m_view);
        members.Add(module);
        first = std::min(first, GetElementIndex(row));
    }
    m_view->RegistElement(members, CKGroup::CManager::kEnd);
    Restack(first);
}

void CZuItemGroupViewB::CSubGroupListView::OnGroupManagerReleaseElement(int index, int count)
{
    Restack(index);
    CZuItemVideoListView::OnGroupManagerReleaseElement(index, count);
}

void CZuItemGroupViewB::CSubGroupListView::Restack(int first)
{
    int top = 0;
    if (first > 0)
        if (const CIISubGroup* before = Row(first - 1))
            top = before->m_range.GetLast();
    for (int i = std::max(first, 0); i < GetElementCount(); ++i) {
        CIISubGroup* row = Row(i);
        if (!row)
            continue;
        const int height = row->m_range.GetLast() - row->m_range.GetFirst();
        row->m_range = CKRange<int>(top, top + height);
        top += height;
    }
}

// ---- Setting up ----

void CZuItemGroupViewB::OnCreateEnd()
{
    CZuItemPlain::OnCreateEnd();
    if (!m_list)
        m_list = std::make_unique<CSubGroupListView>(this);
    SetFocusRight(true);
    CSubGroupListView* list = m_list.get();
    list->SetOwnedByParent(false);
    list->SetName(u"SubGroupListView");
    if (!list->Create(this))
        return;
    list->SetFocusRight(false);
    list->SetDefaultOperationDisable(true);
    list->SetDynamicElement(true);
    list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    CItemListView::CLayout icon = list->GetLayout(CItemListView::VIEWMODE_ICONVIEW);
    icon.m_bColumnHeaderVisible = true;
    list->SetLayout(CItemListView::VIEWMODE_ICONVIEW, icon);
    if (CItemScrollView* scroll = list->GetItemScrollView(); scroll && scroll->GetMapCItem())
        new CIISubGroupListViewMap(scroll->GetMapCItem(), this);
    ApplySelectMode();
    const CAfterRefresh refresh(this);
}

void CZuItemGroupViewB::OnChangedRect()
{
    CZuItemPlain::OnChangedRect();
    if (!m_list || !m_list->IsCreated())
        return;
    const CRegulateElementAnime regulate(this, true);
    const CAfterRefresh refresh(this);
}

// ---- Layout ----

void CZuItemGroupViewB::EndRefresh()
{
    GetRefreshNesting().RunLayout([this] { Layout(); });
}

void CZuItemGroupViewB::Layout()
{
    CSubGroupListView* list = m_list.get();
    if (!list || !list->IsCreated())
        return;
    const CItemListViewBase::CAfterRefresh refresh(list);
    list->SetRect(0, 0, GetRect().Width(), GetRect().Height());
    list->SetViewMode(m_setting.m_nViewMode == VIEWMODE_ICON ? CItemListView::VIEWMODE_ICONVIEW
                                                             : CItemListView::VIEWMODE_REPORTVIEW);
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_REPORT: LayoutReport(); break;
    case VIEWMODE_REPORTICON: LayoutReportIcon(); break;
    case VIEWMODE_ICON:
        SetBarMode(list, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
        for (int row = 0; row < GetSubGroupCount(); ++row)
            if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetElementList())
                sub->GetElementList()->SetVisible(false);
        break;
    default: break;
    }
}

void CZuItemGroupViewB::LayoutReport()
{
    CSubGroupListView* list = m_list.get();
    SetBarMode(list, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
    const int title = list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_REPORTVIEW).cy;
    const int width = std::max(ColumnsWidth(list), GetRect().Width());
    for (int row = GetSubGroupCount() - 1; row >= 0; --row) {
        CIISubGroup* sub = GetSubGroupID(row).GetModule();
        if (!sub)
            continue;
        int height = title;
        if (CZuGroupViewElementList* elements = sub->GetElementList(); elements && sub->m_opened) {
            SetBarMode(elements, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_HIDE);
            // The columns are the sub group list's, its own header hidden.
            elements->SetActiveColumnHeader(list->GetColumnHeader());
            const int need = elements->GetNeedMapSize().cy;
            const CItemListViewBase::CAfterRefresh own(elements);
            elements->SetVisible(true);
            elements->SetRect(0, title, width, title + need);
            height += need;
        }
        SetRowHeight(row, height);
    }
    RestackChangedRows();
}

void CZuItemGroupViewB::LayoutReportIcon()
{
    CSubGroupListView* list = m_list.get();
    SetBarMode(list, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_HIDE);
    list->SetViewPosition(CPoint(0, list->GetViewofMap().top));
    const CRect& blank = m_layout.m_rect;
    const CItemScrollView* scroll = list->GetItemScrollView();
    const int barWidth = scroll ? scroll->GetLayout().m_nVerticalWidth : 0;
    const int clientHeight = GetRect().Height();
    // The first pass without a vertical bar; when the rows overflow, one
    // more with it, never a third.
    for (int pass = 0; pass < 2; ++pass) {
        const int available = GetRect().Width() - (pass ? barWidth : 0) - blank.left - blank.right;
        for (int row = GetSubGroupCount() - 1; row >= 0; --row) {
            CIISubGroup* sub = GetSubGroupID(row).GetModule();
            if (!sub)
                continue;
            int height = blank.top;
            if (CZuGroupViewElementList* elements = sub->GetElementList(); elements && sub->m_opened) {
                SetBarMode(elements, CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
                elements->SetActiveColumnHeader(nullptr);
                CItemListView::CLayout layout = elements->GetLayout(CItemListView::VIEWMODE_REPORTVIEW);
                layout.m_bColumnHeaderVisible = true;
                elements->SetLayout(CItemListView::VIEWMODE_REPORTVIEW, layout);
                const CSize need = elements->GetNeedMapSize();
                int listHeight = need.cy + elements->GetClientRect().top;
                // The need's width follows the list's own width, which the
                // pass before set: the content is its columns and elements.
                if (ContentWidth(elements) > available)
                    if (const CItemScrollView* own = elements->GetItemScrollView())
                        listHeight += own->GetLayout().m_nHorizontalHeight;
                const CItemListViewBase::CAfterRefresh refresh(elements);
                elements->SetVisible(true);
                elements->SetRect(blank.left, blank.top, blank.left + available, blank.top + listHeight);
                height = blank.top + listHeight + blank.bottom;
            }
            SetRowHeight(row, height);
        }
        RestackChangedRows();
        // The rows stack without gaps: they overflow when the last does.
        const CIISubGroup* last = GetSubGroupID(GetSubGroupCount() - 1).GetModule();
        const bool overflow = last && last->m_range.GetLast() > clientHeight;
        if (!overflow || pass == 1)
            break;
    }
}

void CZuItemGroupViewB::SetRowHeight(int row, int height)
{
    CIISubGroup* sub = GetSubGroupID(row).GetModule();
    if (!sub || sub->m_range.GetLast() - sub->m_range.GetFirst() == height)
        return;
    sub->m_range = CKRange<int>(sub->m_range.GetFirst(), sub->m_range.GetFirst() + height);
    m_restackFrom = m_restackFrom < 0 ? row : std::min(m_restackFrom, row);
}

void CZuItemGroupViewB::RestackChangedRows()
{
    if (m_restackFrom < 0)
        return;
    const int from = m_restackFrom;
    m_restackFrom = -1;
    m_list->Restack(from);
    m_list->RefreshItems(CKRange<int>(from, CItemListViewBase::kAll), false);
}

// ---- XML ----

void CZuItemGroupViewB::LoadKeptNode(const CString& name, CItem* target)
{
    CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, name);
    CZuItem* zu = CZuItem::GetZuItem(target);
    if (node && zu)
        zu->XMLLoad(*node);
}

void CZuItemGroupViewB::OnXMLLoadEnd()
{
    CZuItemPlain::OnXMLLoadEnd();
    CLayout layout = m_layout;
    const CString& text = CZuAttachXMLNodeDataKeeper::GetNodeText(this, u"ReportIcon ElementListViewBlank");
    int v[4] = {0, 0, 0, 0};
    if (CDomIO::Get4Number(text, v[0], v[1], v[2], v[3]))
        layout.m_rect = CRect(v[0], v[1], v[2], v[3]);
    SetLayout(layout);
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
    auto trial = [this](const CString& name, CItem* made) {
        std::unique_ptr<CItem> owned(made);
        CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, name);
        CZuItem* zu = CZuItem::GetZuItem(made);
        if (!node || node->IsCompiledXML() || !zu || !IsCreated() || !made->Create(this))
            return;
        made->SetVisible(false);
        zu->XMLLoad(*node);
    };
    trial(u"ElementListView", new CZuItemListView);
    trial(u"ElementListView Addition", new CZuItemListView);
    for (int mode = VIEWMODE_REPORT; mode <= VIEWMODE_ICON; ++mode)
        if (mode != m_setting.m_nViewMode)
            trial(ViewModeNodeName(mode), new CZuItemGroupViewB);
}

void CZuItemGroupViewB::XmlLoadViewMode()
{
    if (CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, ViewModeNodeName(m_setting.m_nViewMode)))
        XMLLoad(*node);
    for (int row = GetSubGroupCount() - 1; row >= 0; --row)
        if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetElementList())
            LoadKeptNode(u"ElementListView Addition", sub->GetElementList());
}

bool CZuItemGroupViewB::OnXMLLoad_GroupViewSubGroupListView(CNodeData& node)
{
    CZuItem* zu = CZuItem::GetZuItem(m_list.get());
    return !zu || zu->XMLLoad(node);
}
