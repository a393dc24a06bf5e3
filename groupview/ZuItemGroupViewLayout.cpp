// CZuItemGroupView: setting up, the layout pass, scrolling the lists
// together, painting the rows, the XML and the hit test.
#include <algorithm>

#include "control/ZuItemColumnHeader.h"
#include "control/ZuItemScrollBar.h"
#include "groupview/ZuItemGroupView.h"
#include "item/ZuAttachXML.h"
#include "list/ZuItemListViewFreeHeight.h"
#include "platform/fundo/KLine.h"
#include "platform/pictra/KDibMonoAPI.h"
#include "platform/pictra/KDibTools.h"
#include "platform/wigo/ItemScrollView.h"

namespace {

constexpr int kBarButtonSize = 18;
constexpr COLORREF kLineColour = 0xFFFFFF;
constexpr int kAll = CItemListViewBase::kAll;

int Pitch(LONG size, LONG margin)
{
    // Size and margin make one step of the grid, such as 48 + 4 = 52. The minimum of 1 keeps
    // Layout from giving rows of elements no height when both are 0.
    return std::max<int>(1, static_cast<int>(size + margin));
}

int ViewModeIndex(int mode)
{
    // The result indexes the per-mode layout arrays, so a mode outside the range is moved to the
    // nearest valid one.
    return std::clamp(mode, 0, CItemListView::kViewModeCount - 1);
}

void HideBars(CItemListViewBase* list, bool vertical)
{
    if (CItemScrollView* scroll = list->GetItemScrollView()) {
        // The horizontal bar is hidden in either case, because the view has one bar of its own for
        // all lists. The vertical one is hidden only on request.
        if (vertical)
            scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, CItemScrollView::SCROLLBARMODE_HIDE);
        scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_HIDE);
    }
}

// Paints one row: its stripe (when the colour has alpha) and its bottom
// line.
void PaintRow(CKDib* dib, const CRect& rect, const CRect& clip, const CZuItemGroupView::CLayout& layout, int index)
{
    // The top byte of a stripe colour is its alpha and the lower 24 bits are the colour. An alpha
    // byte of 0x80 gives about 0.5, and 0 leaves the stripe out while the line is still drawn.
    const COLORREF colour = index % 2 == 0 ? layout.m_clrStripeEven : layout.m_clrStripeOdd;
    const double alpha = static_cast<double>((colour >> 24) & 0xFF) / 255.0;
    if (alpha > 0) {
        const CRect& blank = layout.m_rcStripeBlank;
        // The blank holds distances inward from the four edges, so its right and bottom are
        // subtracted.
        const CRect fill(rect.left + blank.left, rect.top + blank.top, rect.right - blank.right,
                         rect.bottom - blank.bottom);
        CKDibTools::DrawBoxFill(dib, fill, colour & 0xFFFFFF, alpha, clip);
    }
    // The line lies on the last pixel row inside the rectangle, which a row of height 0 does not
    // have.
    if (rect.Height() > 0)
        CKDibMonoAPI::DrawLine(dib, CKLine(rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1), kLineColour,
                               1.0, clip);
}

}  // namespace

// ---- Setting up ----

void CZuItemGroupView::OnCreateEnd()
{
    CZuItemPlain::OnCreateEnd();
    SetFocusRight(true);
    m_superList = NewSuperGroupListView();
    if (m_superList && m_superList->Create(this)) {
        // The view itself takes the focus, so both lists give it up and their default handling is
        // switched off.
        m_superList->SetFocusRight(false);
        m_superList->SetDefaultOperationDisable(true);
        // This list needs no vertical bar, as SyncVertical moves it along with the sub group list.
        HideBars(m_superList, true);
        m_superList->SetSelectMode(CIIGroupManager::SELECTMODE_DISABLESELECT);
    }
    m_subList = NewSubGroupListView();
    if (m_subList && m_subList->Create(this)) {
        // The new object is bound to the item it is given and not kept here. The scroll view and
        // column header helpers below are made the same way and pass their events on to this view.
        new CIISubGroupListView(m_subList);
        m_subList->SetFocusRight(false);
        m_subList->SetDefaultOperationDisable(true);
        m_subList->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
        // The vertical bar is left alone here: it scrolls the rows, and Layout works out whether
        // it takes up width.
        HideBars(m_subList, false);
        if (CItem* scroll = m_subList->GetScrollView())
            new CIIScrollView(scroll, this);
    }
    m_header = new CZuItemColumnHeader;
    if (m_header->Create(this))
        new CIIColumnHeader(m_header, this);
    m_hbar = new CZuItemScrollBar;
    if (m_hbar->Create(this)) {
        m_hbar->SetMode(CItemScrollBar::VHMODE_HORIZONTAL);
        for (int kind = 0; kind < 2; ++kind)
            if (CItem* button = m_hbar->GetScrollButton(kind))
                button->SetSize(CSize(kBarButtonSize, kBarButtonSize));
        // The bar's position changes arrive in OnNotifyMessage, which moves the header and the
        // element lists.
        m_hbar->AddNotifyItem(this);
    }
    RefreshItems();
}

void CZuItemGroupView::OnChangedRect()
{
    CZuItemPlain::OnChangedRect();
    // The rectangle can change before OnCreateEnd has made the list, and then there is nothing to
    // arrange.
    if (!m_subList)
        return;
    // The scope has to last until RefreshItems has returned, so it is a named local and not a
    // temporary.
    const CItemListViewBase::CRegulateElementAnime regulate(m_subList);
    RefreshItems();
}

// ---- Layout ----

void CZuItemGroupView::ApplyListLayout(CElementListView* list, int cols) const
{
    CItemListView::CLayout layouts[CItemListView::kViewModeCount];
    for (int mode = 0; mode < CItemListView::kViewModeCount; ++mode) {
        layouts[mode] = m_layout.m_listLayout[mode];
        // The view's own header serves every element list.
        layouts[mode].m_bColumnHeaderVisible = false;
    }
    // The column count that Layout found goes into the current mode only; the other modes keep
    // their configured number.
    layouts[ViewModeIndex(m_setting.m_nViewMode)].m_nElementsPerRow = std::max(1, cols);
    bool same = true;
    for (int mode = 0; mode < CItemListView::kViewModeCount; ++mode)
        same = same && list->GetLayout(mode) == layouts[mode];
    // Layout comes through here for every element list, so an unchanged layout is not set again.
    if (!same)
        list->SetLayout(layouts);
}

// Works from the inside out: it finds the column count and the row heights, sets them on the sub
// group list, derives the super group rows from the result and places the header, the bar and both
// lists last. The order matters, since the super group heights are read back from the sub group
// list. Both lists must have been created.
void CZuItemGroupView::Layout()
{
    if (!m_subList || !m_superList || !m_subList->IsCreated() || !m_superList->IsCreated())
        return;
    const CLayout& L = m_layout;
    const int W = GetRect().Width(), H = GetRect().Height();
    const int vm = ViewModeIndex(m_setting.m_nViewMode);
    CItemScrollView* scroll = m_subList->GetItemScrollView();
    CItemScrollView::CLayout S = scroll ? scroll->GetLayout() : CItemScrollView::CLayout();
    // An automatic bar is first taken as hidden and is shown only if the rows turn out too high. A
    // bar that is fixed as shown or hidden needs one pass.
    const bool autoBar = S.m_nVerticalMode == CItemScrollView::SCROLLBARMODE_AUTO;
    if (autoBar)
        S.m_nVerticalMode = CItemScrollView::SCROLLBARMODE_HIDE;
    const int count = GetSubGroupCount();
    std::vector<int> heights(static_cast<std::size_t>(count));
    const int pitchY = Pitch(L.m_listLayout[vm].m_sizeElement.cy, L.m_listLayout[vm].m_sizeMargin.cy);
    CRect R1, R2, Q;
    int top = 0, bottom = H, cols = 1;
    // Showing the vertical bar narrows the rows, which can lower the column count and raise the
    // heights, so all of it is computed again. With 300 available and rows of 340 in total, the
    // second pass runs with the bar shown. It is also the last, so the two states cannot
    // alternate.
    for (int pass = 0; pass < 2; ++pass) {
        const int v = S.m_nVerticalMode == CItemScrollView::SCROLLBARMODE_SHOW ? S.m_nVerticalWidth : 0;
        // The header begins where the elements begin: an indent of 10, super groups of 80 and a
        // gap of 5 put its left edge at 95. Outside the report its height is 0, and the empty
        // rectangle later hides it.
        R1 = CRect(L.m_nListIndent + L.m_nSuperGroupWidth + L.m_nListGap, 0, W - v,
                   vm == VIEWMODE_REPORT ? L.m_nColumnHeaderHeight : 0);
        R2 = CRect(R1.left, H, W - v, H);
        // The horizontal bar takes its height from the lists only when the columns are wider than
        // the space left for them. Otherwise R2 stays empty.
        if (vm == VIEWMODE_REPORT && m_header && m_header->GetColumnsRect().Width() > W - v - R1.left)
            R2.top = H - L.m_nHScrollBarHeight;
        top = R1.IsRectEmpty() ? 0 : R1.bottom;
        bottom = R2.IsRectEmpty() ? H : R2.top;
        const CSize size(W - L.m_nSuperGroupWidth - L.m_nListGap, bottom);
        CRect vertical, horizontal;
        CItemScrollView::CalcPartsRect(size, size, S, vertical, horizontal, Q);
        CItemScrollView::CLayout bare;
        bare.m_nVerticalMode = bare.m_nHorizontalMode = CItemScrollView::SCROLLBARMODE_HIDE;
        // The indent is taken off first, as elements start right of it. At least one column is
        // kept, because the count is a divisor below.
        cols = ZuGroupViewAtLeastOne(CItemListView::CalcElementRowXByRect(CSize(Q.Width() - L.m_nListIndent, kAll),
                                                                          L.m_listLayout[vm], bare, vm, kAll)
                                         .cx);
        long long sum = 0;
        for (int row = count - 1; row >= 0; --row) {
            const CIISubGroup* sub = GetIISubGroup(row);
            long long height = L.m_nTitleHeight;
            // A sub group whose list is hidden or missing is as high as its title.
            if (sub && sub->GetElementList() && sub->GetElementList()->IsVisible())
                height += static_cast<long long>((sub->GetElementCount() + cols - 1) / cols) * pitchY;
            // The height is computed in 64 bits and capped before it is narrowed to int. The sum
            // stays in 64 bits, since many capped rows would overflow an int.
            heights[static_cast<std::size_t>(row)] = static_cast<int>(std::min<long long>(height, 0x3FFFFFFF));
            sum += heights[static_cast<std::size_t>(row)];
        }
        if (pass == 0 && autoBar && sum > Q.Height()) {
            S.m_nVerticalMode = CItemScrollView::SCROLLBARMODE_SHOW;
            continue;
        }
        break;
    }
    m_cols = cols;
    for (int row = count - 1; row >= 0; --row) {
        CIISubGroup* sub = GetIISubGroup(row);
        const int h = heights[static_cast<std::size_t>(row)];
        // Every row gets its height, even one without a sub group, because the tops of the rows
        // after it depend on it.
        m_subList->SetElementHeight(row, h);
        if (!sub)
            continue;
        if (CElementListView* list = sub->GetElementList()) {
            const CItemListViewBase::CAfterRefresh own(list);
            // The rectangle is given by its edges within the row, so the row height `h` is the
            // bottom edge. A hidden list keeps its old rectangle but still receives the new
            // layout.
            if (list->IsVisible())
                list->SetRect(L.m_nListIndent, L.m_nTitleHeight, Q.Width(), h);
            ApplyListLayout(list, cols);
        }
        if (CItem* title = sub->GetTitle())
            title->SetRect(0, 0, Q.Width(), L.m_nTitleHeight);
    }
    for (int row = GetSuperGroupCount() - 1; row >= 0; --row) {
        const CIISuperGroup* super = GetIISuperGroup(row);
        int height = 0;
        // A super group spans from the top of its first sub group to the bottom of its last one,
        // which assumes that they lie in row order. With tops at 100 and 260 and a last height of
        // 80 it is 240 high. Without sub groups it gets 0.
        if (super && !super->m_subGroups.empty()) {
            int firstTop = 0, firstHeight = 0, lastTop = 0, lastHeight = 0;
            m_subList->GetElementTopAndHeight(super->m_subGroups.front()->GetIndex(), firstTop, firstHeight);
            m_subList->GetElementTopAndHeight(super->m_subGroups.back()->GetIndex(), lastTop, lastHeight);
            height = std::max(0, lastTop + lastHeight - firstTop);
        }
        m_superList->SetElementHeight(row, height);
    }
    if (m_header) {
        m_header->SetVisible(!R1.IsRectEmpty());
        if (!R1.IsRectEmpty())
            m_header->SetRect(R1);
    }
    if (m_hbar) {
        m_hbar->SetRect(R2);
        m_hbar->SetVisible(!R2.IsRectEmpty());
    }
    // The super group list starts below the header, while the sub group list starts at 0 and keeps
    // the same height free as client blank. The rows of both therefore line up.
    m_superList->SetRect(0, top, L.m_nSuperGroupWidth, bottom);
    m_subList->SetRect(L.m_nSuperGroupWidth + L.m_nListGap, 0, W, bottom);
    m_subList->SetClientBlank(CRect(0, top, 0, 0));
    // The bar works with the full width of the columns against the width that can be seen, so it
    // is set once both are final.
    if (m_hbar)
        m_hbar->SetPnSr(m_header ? m_header->GetColumnsRect().Width() : 0, R1.Width());
}

// ---- Scrolling together ----

void CZuItemGroupView::CIIScrollView::OnScrollViewChangedView(bool user)
{
    (void)user;
    // Scrolling by the user and by code are treated alike, as the super groups must follow in both
    // cases.
    m_view->SyncVertical();
}

void CZuItemGroupView::CIIColumnHeader::OnColumnHeaderChangedColumnRect()
{
    // Wider or narrower columns can make the horizontal bar appear or vanish, which changes the
    // height of the lists, so the whole view is refreshed.
    m_view->RefreshItems();
}

void CZuItemGroupView::SyncVertical()
{
    // While one part is moving the others, their own change events come back here and are ignored.
    // Without this the lists could keep setting each other.
    if (GetSync().IsSyncing() || !m_subList || !m_superList)
        return;
    const CPoint target = m_subList->GetViewofMap().TopLeft();
    if (m_superList->GetViewofMap().TopLeft() == target)
        return;
    const CZuGroupViewSync::CScope sync(GetSync());
    m_superList->SetViewPosition(target, 0);
}

void CZuItemGroupView::SyncHorizontal(int x)
{
    if (GetSync().IsSyncing())
        return;
    // Moving the header or a list can run handlers that destroy the view, so the loop asks before
    // each row.
    const CItemRef alive(this);
    CZuGroupViewSync::CScope sync(GetSync());
    if (m_header && m_header->GetColumnsPositionX() != x)
        m_header->SetColumnsPositionX(x);
    for (int row = GetSubGroupCount() - 1; row >= 0 && alive.IsAlive(); --row) {
        CIISubGroup* sub = GetIISubGroup(row);
        if (!sub)
            continue;
        // A list not made yet starts at 0: it is made only to move.
        CElementListView* list = x != 0 ? sub->GetElementListView() : sub->GetElementList();
        // Lists that already stand at `x` are not moved, which saves needless change events.
        if (list && list->GetViewofMap().left != x)
            list->SetViewPosition(CPoint(x, 0), 0);
    }
}

// The opposite way round: an element list has scrolled by itself, and the bar takes over its
// position.
void CZuItemGroupView::SyncBarFromList(CElementListView* list)
{
    if (GetSync().IsSyncing() || !m_hbar)
        return;
    const int left = list->GetViewofMap().left;
    if (m_hbar->GetScrollPos() == left)
        return;
    {
        // The inner block ends the sync scope before SyncHorizontal is called. With the scope
        // still open that call would return at once and the other lists would stay behind.
        const CZuGroupViewSync::CScope sync(GetSync());
        m_hbar->SetScrollPos(left, false);
    }
    // The header and the other lists follow the bar.
    SyncHorizontal(m_hbar->GetScrollPos());
}

void CZuItemGroupView::OnNotifyMessage(const CItemsMsg& msg)
{
    // Messages handled here do not reach the base class. The position is read from the bar and not
    // from the message.
    if (msg.m_nMsgID == CItemScrollBar::GetMsgID_OnPositionChanged()) {
        if (m_hbar)
            SyncHorizontal(m_hbar->GetScrollPos());
        return;
    }
    if (msg.m_nMsgID == GetMsgID_SubGroupRenameEnd()) {
        DoTextEditModeEnd();
        return;
    }
    CZuItemPlain::OnNotifyMessage(msg);
}

// ---- Drawing ----

void CZuItemGroupView::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CZuItemPlain::OnDraw(dib, rect, clip);
    if (!m_superList || !m_superList->IsVisible())
        return;
    const CRect list = m_superList->GetRect();
    if (list.Height() <= 0)
        return;
    // The list's rectangle is relative to the view, so the view's origin is added. The right edge
    // is exclusive, which puts the line just beside the list, in the gap.
    const int x = rect.left + list.right;
    CKDibMonoAPI::DrawLine(dib, CKLine(x, rect.top + list.top, x, rect.top + list.bottom - 1), kLineColour, 1.0, clip);
}

void CZuItemGroupView::CIISubGroup::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    const CLayout& layout = m_view->m_layout;
    // Unless stripes go by sub group, all rows of a super group share its index and so its colour:
    // three sub groups under super group 1 all get the odd stripe. A sub group without a super
    // group uses its own index.
    const int index = layout.m_bStripePerSubGroup || !m_superGroup ? GetIndex() : m_superGroup->GetIndex();
    PaintRow(dib, rect, clip, layout, index);
}

void CZuItemGroupView::CIISuperGroup::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    const CLayout& layout = m_view->m_layout;
    // With stripes per sub group there is no single colour for a super group, so nothing is
    // painted, not even the bottom line.
    if (!layout.m_bStripePerSubGroup)
        PaintRow(dib, rect, clip, layout, GetIndex());
}

// ---- Hit test ----

void CZuItemGroupView::GetIndicateID(const CPoint& point, CSubGroupID& subGroup, CElementID& element,
                                     int& insertIndex) const
{
    // The results are cleared first, so each early return below leaves a valid answer holding just
    // what was found up to there.
    subGroup = CSubGroupID();
    element = CElementID();
    insertIndex = -1;
    if (!m_subList)
        return;
    const CPoint base(point.x + GetPositionBaseScale().x, point.y + GetPositionBaseScale().y);
    const CPoint inList(base.x - m_subList->GetPositionBaseScale().x, base.y - m_subList->GetPositionBaseScale().y);
    // Rows lie in the list's map: the point goes through the view and the
    // client blank.
    const CRect client = m_subList->GetClientRect();
    const CRect view = m_subList->GetViewofMap();
    // With a client top of 30 under the header and the view scrolled to 200, a point at y 50 in
    // the list lies at 50 - 30 + 200 = 220 in the map.
    const CPoint mapPoint(inList.x - client.left + view.left, inList.y - client.top + view.top);
    const int row = m_subList->GetNearElement(mapPoint);
    CIISubGroup* sub = GetIISubGroup(row);
    if (!sub)
        return;
    subGroup = SubID(sub);
    CElementListView* list = sub->GetElementListView();
    // A point on the title or in the indent lies outside the element list. The sub group is then
    // reported without an element or an insert index.
    if (!list || !list->IsVisibleRegard() || !list->GetRectBaseScale().PtInRect(base))
        return;
    CItem* map = list->GetItemScrollView() ? list->GetItemScrollView()->GetMapCItem() : nullptr;
    // The map's own position already includes the scroll offset, so no correction for client and
    // view is needed here. Without a scroll view the list's position serves as origin.
    const CPoint origin = map ? map->GetPositionBaseScale() : list->GetPositionBaseScale();
    const CPoint inMap(base.x - origin.x, base.y - origin.y);
    const int near = list->GetNearElement(inMap);
    // The insert index is set even if no element is near, so a drop into free space still has a
    // place to go.
    if (near >= 0)
        element = ElemID(CIIElement::GetModule(list->GetElementIfExists(near)));
    insertIndex = list->GetReplaceInsertIndex(inMap);
}

// ---- XML ----

const CXMLLoad::NODEFORMAT CZuItemGroupView::s_XMLNodeFormatTable[] = {
    {u"GroupViewSubGroupListView", Handler<&CZuItemGroupView::OnXMLLoad_GroupViewSubGroupListView>, kindContainer, {}},
    {u"ColumnHeader", Handler<&CZuItemGroupView::OnXMLLoad_ColumnHeader>, kindContainer, {}},
    {u"ColumnHeight", Handler<&CZuItemGroupView::OnXMLLoad_ColumnHeight>, kindValue, {}},
    {u"GroupViewElementSize",
     Handler<&CZuItemGroupView::OnXMLLoad_GroupViewElementSize>,
     kindValue,
     {u"mode", u"margin"}},
    // A container, so that the column items the header loads from it stay
    // in the compiled copy.
    {u"ColumnData",
     Handler<&CZuItemGroupView::OnXMLLoad_ColumnData>,
     kindContainer,
     {u"name", u"width", u"title", u"resize", u"click", u"orderchangedrag", u"orderchangedrop", u"contextmenu",
      u"visible", u"IconViewRect", u"inlineedittable"}},
    {u"StripeColor",
     Handler<&CZuItemGroupView::OnXMLLoad_GroupViewStripeColor>,
     kindValue,
     {u"even", u"odd", u"blank"}},
    {u"ScrollBar", Handler<&CZuItemGroupView::OnXMLLoad_ScrollBar>, kindContainer, {u"kind"}},
    {},
};

void CZuItemGroupView::LoadKeptNode(const CString& name, CItem* target)
{
    CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, name);
    CZuItem* zu = CZuItem::GetZuItem(target);
    // Without a kept node of this name, or with a target that is no CZuItem, the target keeps the
    // state it has.
    if (node && zu)
        zu->XMLLoad(*node);
}

void CZuItemGroupView::OnXMLLoadEnd()
{
    CZuItemPlain::OnXMLLoadEnd();
    if (!m_keptNodesTried) {
        // The flag is set before the call, so a load that ends within the trial does not start
        // another one.
        m_keptNodesTried = true;
        TrialLoadKeptNodes();
    }
}

void CZuItemGroupView::TrialLoadKeptNodes()
{
    // Each kept node still read from the XML is loaded once into a
    // throwaway item of the kind that loads it later, so that the compiled
    // copy holds it even when no member is made before the stage closes.
    auto trial = [this](const CString& name, CItem* made) {
        // The pointer owns the item from the start, so each early return below also deletes it.
        std::unique_ptr<CItem> owned(made);
        CNodeData* node = CZuAttachXMLNodeDataKeeper::GetNodeData(this, name);
        CZuItem* zu = CZuItem::GetZuItem(made);
        // A node that already comes from the compiled copy needs no trial, and without a created
        // view there is no parent to create the item in.
        if (!node || node->IsCompiledXML() || !zu || !IsCreated())
            return;
        // The parent must not own the item, or both it and `owned` would delete it. This has to be
        // settled before Create ties the two together.
        made->SetOwnedByParent(false);
        if (!made->Create(this))
            return;
        // Hidden before loading, so the throwaway item does not show up in the view.
        made->SetVisible(false);
        zu->XMLLoad(*node);
    };
    trial(u"SubGroupTitle", new CZuItemPlain);
    trial(u"ElementListView", new CZuItemListView);
}

bool CZuItemGroupView::OnXMLLoad_GroupViewSubGroupListView(CNodeData& node)
{
    CZuItem* zu = CZuItem::GetZuItem(m_subList);
    // Without a list the node counts as handled, whereas the column header handler below answers
    // false when it has no header.
    return !zu || zu->XMLLoad(node);
}

bool CZuItemGroupView::OnXMLLoad_ColumnHeader(CNodeData& node)
{
    return m_header && m_header->XMLLoad(node);
}

bool CZuItemGroupView::OnXMLLoad_ColumnHeight(CNodeData& node)
{
    int height = 0;
    // The layout is changed on a copy and handed to SetLayout, so that the change goes through one
    // place. An equal height is left out to avoid a needless refresh.
    if (node.GetNumber(height) && height != m_layout.m_nColumnHeaderHeight) {
        CLayout layout = m_layout;
        layout.m_nColumnHeaderHeight = height;
        SetLayout(layout);
    }
    return true;
}

bool CZuItemGroupView::OnXMLLoad_GroupViewElementSize(CNodeData& node)
{
    int mode = CItemListView::VIEWMODE_REPORTVIEW;
    CString modeText;
    if (node.GetAttributeString(u"mode", modeText)) {
        mode = CZuItemListView::ViewModeText2No(modeText);
        // The mode indexes the layout array below. An unknown name is ignored and the node still
        // counts as handled, while a node without the attribute applies to the report view.
        if (mode < 0 || mode >= CItemListView::kViewModeCount)
            return true;
    }
    CLayout layout = m_layout;
    int cx = 0, cy = 0;
    // Size and margin are read independently, so a node may set one and leave the other as it was.
    if (node.GetNumber(cx, cy))
        layout.m_listLayout[mode].m_sizeElement = CSize(cx, cy);
    if (node.GetAttributeNumber(u"margin", cx, cy))
        layout.m_listLayout[mode].m_sizeMargin = CSize(cx, cy);
    SetLayout(layout);
    return true;
}

bool CZuItemGroupView::OnXMLLoad_ColumnData(CNodeData& node)
{
    if (!m_header)
        return true;
    // The same node is used twice: the header makes its column from it, and the view keeps the
    // settings by column name. A column without a name cannot be stored and ends with the header's
    // result.
    const bool result = m_header->OnXMLLoad_ColumnData(node);
    CString name;
    if (!node.GetAttributeString(u"name", name) || name.IsEmpty())
        return result;
    CItemListView::CColumnSetting setting;
    if (CZuItemListView::XMLLoad_ColumnSetting(node, setting)) {
        m_columnSettings[name] = setting;
        // Only a value above 0 adds an entry. A later node for the same column with 0 does not
        // take it away again.
        if (int editable = 0; node.GetAttributeNumber(u"inlineedittable", editable) && editable > 0)
            m_inlineEditable[name] = 0;
    }
    return result;
}

bool CZuItemGroupView::OnXMLLoad_GroupViewStripeColor(CNodeData& node)
{
    CLayout layout = m_layout;
    auto colour = [&node](const WCHAR* name, COLORREF& out) {
        int r = 0, g = 0, b = 0, a = 0;
        // All four numbers are needed, otherwise the colour stays as it was. Red goes into the
        // lowest byte and alpha into the highest, where PaintRow looks for it: 255, 128, 0, 128
        // becomes 0x800080FF.
        if (node.GetAttributeNumber(name, r, g, b, a))
            out = static_cast<COLORREF>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 |
                                        static_cast<unsigned>(a & 0xFF) << 24);
    };
    colour(u"odd", layout.m_clrStripeOdd);
    colour(u"even", layout.m_clrStripeEven);
    // The node's own value chooses between stripes per sub group and per super group, apart from
    // the colours in its attributes.
    if (int perSubGroup = 0; node.GetNumber(perSubGroup))
        layout.m_bStripePerSubGroup = perSubGroup != 0;
    // The four numbers are insets from the row's edges, not a rectangle in the view.
    if (int l = 0, t = 0, r = 0, b = 0; node.GetAttributeNumber(u"blank", l, t, r, b))
        layout.m_rcStripeBlank = CRect(l, t, r, b);
    SetLayout(layout);
    return true;
}

bool CZuItemGroupView::OnXMLLoad_ScrollBar(CNodeData& node)
{
    CString kind;
    if (!node.GetAttributeString(u"kind", kind))
        return true;
    CItem* bar = nullptr;
    // The vertical bar belongs to the sub group list's scroll view and the horizontal one to this
    // view. Any other kind leaves `bar` null, and the node still counts as handled.
    if (kind == u"vertical" && m_subList && m_subList->GetItemScrollView())
        bar = m_subList->GetItemScrollView()->GetScrollBar(CItemScrollBar::VHMODE_VERTICAL);
    else if (kind == u"horizontal")
        bar = m_hbar;
    if (CZuItem* zu = CZuItem::GetZuItem(bar))
        zu->XMLLoad(node);
    return true;
}
