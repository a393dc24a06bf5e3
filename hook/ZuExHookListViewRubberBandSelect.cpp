/*
 * Turns a left-button drag on the hooked item into a row selection. The press stores the start
 * point, and each move spans the rectangle afresh from that point, so no state builds up between
 * moves. The release only lowers m_dragging; the band itself goes in OnCaptureChanged. That method
 * tells a finished drag from a broken one by the flag alone, so the release must lower it before
 * the capture change is handled.
 */
#include "hook/ZuExHookListViewRubberBandSelect.h"

#include <algorithm>

#include "item/ZuItemPlain.h"
#include "platform/wigo/ItemListView.h"
#include "platform/wigo/ItemScrollView.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

// An intersection without area does not count: a band with right edge 20 misses a row with left
// edge 20, and a band of zero width or height meets no row.
bool Meets(const CRect& a, const CRect& b)
{
    CRect common;
    return common.IntersectRect(a, b) != FALSE;
}

// Orders the corners, so a drag up or to the left still gives a proper rectangle: a press at (50,
// 80) and the mouse at (20, 100) give left 20, top 80, right 50, bottom 100.
CRect Spanning(int x1, int y1, int x2, int y2)
{
    return CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace

const CXMLLoad::NODEFORMAT CZuExHookListViewRubberBandSelect::s_XMLNodeFormatTable[] = {
    {u"RubberBand", Handler<&CZuExHookListViewRubberBandSelect::OnXMLLoad_RubberBand>, kindContainer, {}},
    {},
};

CZuExHookListViewRubberBandSelect::CZuExHookListViewRubberBandSelect(CItem* item)
    : CZuItemHook(nullptr), CModuleStatics(item)
{
    // The loader half names its hook once both halves exist.
    static_cast<CZuItemHook&>(*this) = CZuItemHook(this);
    AddFormat(s_XMLNodeFormatTable, typeid(CZuExHookListViewRubberBandSelect));
}

CZuExHookListViewRubberBandSelect::~CZuExHookListViewRubberBandSelect()
{
    DeleteBand();
}

CItemListViewBase* CZuExHookListViewRubberBandSelect::GetItemListView() const
{
    return CItemListViewBase::GetListViewByScrollView(CItemScrollView::GetScrollViewByMap(GetItem()));
}

bool CZuExHookListViewRubberBandSelect::OnXMLLoad_RubberBand(CNodeData& node)
{
    if (!node.IsCompiledXML()) {
        // Loading compiles the node with the band's own elements, as the
        // stage's compiled copy needs it; the scratch item is never shown.
        CZuItemPlain scratch;
        scratch.XMLLoad(node);
    }
    // Built aside first, so that a node that cannot be copied leaves an earlier band node and its
    // tree in place.
    auto tree = std::make_unique<CXMLNodeDataMaster>();
    CNodeData* copy = tree->AppendCopyOfNode(node);
    if (!copy)
        return true;  // a node that did not compile styles no band
    // Replacing the tree destroys the old one, into which m_bandNode may still point, so both
    // members have to change together.
    m_bandTree = std::move(tree);
    m_bandNode = copy;
    return true;
}

void CZuExHookListViewRubberBandSelect::MakeBand(CPoint point)
{
    DeleteBand();
    CItem* host = GetItem();
    auto* band = new CZuItemPlain;
    if (!band->Create(host)) {
        // m_band does not hold the item yet, so it is deleted here. The drag goes on without a
        // band, since OnMouseMove selects rows whether or not there is one.
        delete band;
        return;
    }
    // Referenced before the node is loaded, so that the check after loading can notice a band that
    // was deleted or replaced meanwhile.
    m_band.Reset(band);
    if (m_bandNode)
        band->XMLLoad(*m_bandNode);
    if (m_band.Get() != band)
        return;  // the skin's reaction ended it
    band->SetRect(CRect(point, point));
    band->SetVisible(true);
    band->SetAcceptMouse(CItem::ACCEPTMOUSE_OFF);
}

void CZuExHookListViewRubberBandSelect::DeleteBand()
{
    // The reference is emptied before the delete, so code that runs during the deletion finds no
    // band. With no band this deletes null, which does nothing.
    CItem* band = m_band.Get();
    m_band.Reset();
    delete band;
}

void CZuExHookListViewRubberBandSelect::OnLButtonDown(UINT, CPoint point)
{
    CItem* host = GetItem();
    if (!host)
        return;
    // Capture comes before the flag and the band: a capture change handled during this call would
    // otherwise delete the new band and clear the selection.
    host->CaptureOn();
    m_startX = point.x;
    m_startY = point.y;
    m_dragging = true;
    MakeBand(point);
}

void CZuExHookListViewRubberBandSelect::OnMouseMove(UINT, CPoint point, CItem*)
{
    CItem* host = GetItem();
    if (!host || !host->IsCaptured())
        return;
    const CRect band = Spanning(m_startX, m_startY, point.x, point.y);
    if (CItem* item = m_band.Get())
        item->SetRect(band);
    CItemListViewBase* list = GetItemListView();
    if (!list)
        return;
    CItem::CGuard alive(list);
    {
        // The inner block ends the notifier's life before the guard is asked, so a list destroyed
        // by then is not scrolled.
        CItemListViewBase::CAfterNotify notify(list, true);
        SelectInBand(*list, band);
    }
    if (alive.IsAlive())
        list->MoveViewForRect(CRect(point, point), 0, 0);
}

void CZuExHookListViewRubberBandSelect::SelectInBand(CItemListViewBase& list, const CRect& band)
{
    // An empty range to start with: if it stays so, the second loop visits nothing and each
    // selected row is deselected.
    int first = 0, last = -1;
    // The range only narrows the search; a row between first and last whose rectangle misses the
    // band is still left out by inBand.
    list.GetElementsInRect(band, first, last);
    auto inBand = [&](int row) { return row >= first && row <= last && Meets(list.GetElementRect(row), band); };
    // Only the rows selected now and the rows the band covers can change.
    CUIntArray selected;
    // A copy taken before the changes, so deselecting rows does not disturb the loop over it.
    list.GetSelectedElements(selected);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        if (const int row = static_cast<int>(selected[i]); !inBand(row))
            list.SetElementSelect(row, false, false, true);
    for (int row = std::max(first, 0); row <= last && row < list.GetElementCount(); ++row)
        if (inBand(row) && !list.IsElementSelected(row))
            list.SetElementSelect(row, true, false, true);
}

void CZuExHookListViewRubberBandSelect::OnLButtonUp(UINT, CPoint)
{
    if (CItem* host = GetItem(); host && host->IsCaptured())
        m_dragging = false;
}

void CZuExHookListViewRubberBandSelect::OnCaptureChanged()
{
    // Still set here means that no release was handled first, so the drag was broken off.
    if (m_dragging) {
        m_dragging = false;
        if (CItemListViewBase* list = GetItemListView()) {
            CItemListViewBase::CAfterNotify notify(list, true);
            list->SetSelectAll(false, true);
        }
    }
    DeleteBand();
}
