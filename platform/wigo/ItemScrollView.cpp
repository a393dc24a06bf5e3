/*
 * Shows part of a map item inside a client item and moves the map by the positions of two scroll
 * bars. The bars hold the view position; PlaceMap puts the map at its negative. Layout decides
 * which bars show and gives them total and page, then UpdateView moves the map and raises the view
 * event when the position differs from m_viewPos. Bar changes made during Layout or SetViewPos are
 * passed over by flag and picked up by the one UpdateView at the end. A left drag on the map
 * either scrolls it or stretches a selection band.
 */
#include "platform/wigo/ItemScrollView.h"

#include <algorithm>

#include "platform/afx/TypeName.h"
#include "platform/winapi/Messages.h"

namespace {

bool IsShown(int mode, bool needed)
{
    // A mode that is neither SHOW nor AUTO hides the bar, even when the map does not fit.
    return mode == CItemScrollView::SCROLLBARMODE_SHOW || (mode == CItemScrollView::SCROLLBARMODE_AUTO && needed);
}

// `r` with its right and bottom never left of its left and top.
CRect NotInverted(CRect r)
{
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

}  // namespace

CItemScrollView::CItemScrollView() = default;

CItemScrollView::~CItemScrollView()
{
    Destroy();
}

const CString& CItemScrollView::GetClassNameW()
{
    return ClassNameOf<CItemScrollView>();
}

void CItemScrollView::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemScrollView::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

CItemScrollView* CItemScrollView::GetScrollViewByMap(const CItem* map)
{
    // The view is the map's grandparent, with the client between them. The last test turns away an
    // item that sits in the client but is not the view's map.
    const CItem* client = map ? map->GetParent() : nullptr;
    auto* view = client ? dynamic_cast<CItemScrollView*>(client->GetParent()) : nullptr;
    return view && view->GetMapCItem() == map ? view : nullptr;
}

CItemScrollBar* CItemScrollView::GetScrollBar(int vh) const
{
    if (vh != CItemScrollBar::VHMODE_VERTICAL && vh != CItemScrollBar::VHMODE_HORIZONTAL)
        return nullptr;
    return static_cast<CItemScrollBar*>(m_bars[vh].Get());
}

// ---- Settings ----

void CItemScrollView::SetLayout(const CLayout& layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    Layout();
}

void CItemScrollView::SetScrollBarVisible(int vh, int mode)
{
    // Changes a copy, so that SetLayout can compare it with the current layout and lay out only on
    // a real change. A vh other than vertical counts as horizontal.
    CLayout layout = m_layout;
    (vh == CItemScrollBar::VHMODE_VERTICAL ? layout.m_nVerticalMode : layout.m_nHorizontalMode) = mode;
    SetLayout(layout);
}

void CItemScrollView::SetScrollBarWH(int vh, int size)
{
    CLayout layout = m_layout;
    (vh == CItemScrollBar::VHMODE_VERTICAL ? layout.m_nVerticalWidth : layout.m_nHorizontalHeight) = std::max(size, 0);
    SetLayout(layout);
}

void CItemScrollView::SetScrollButtonStep(int vh, int step)
{
    // The bar itself holds the step, so before the bars are made in OnCreateEnd this does nothing.
    if (CItemScrollBar* bar = GetScrollBar(vh))
        bar->SetMoveValue(step);
}

void CItemScrollView::SetMouseWheelMoveVal(int vh, int step)
{
    if (CItemScrollBar* bar = GetScrollBar(vh))
        bar->SetMouseWheelMoveVal(step);
}

void CItemScrollView::SetDragOverMoveValue(int x, int y)
{
    m_dragOverMove = CSize(std::max(x, 0), std::max(y, 0));
}

// ---- Map and view ----

void CItemScrollView::SetMapSize(const CSize& size)
{
    const CSize mapSize(std::max<LONG>(size.cx, 0), std::max<LONG>(size.cy, 0));
    if (mapSize == m_mapSize)
        return;
    m_mapSize = mapSize;
    const CGuard alive(this);
    // Runs before the event, so a handler finds the bars already on the new size. Inside a running
    // Layout it only asks for another round.
    Layout();
    if (alive.IsAlive())
        OnScrollViewMapSizeChanged();
}

CRect CItemScrollView::GetClientRect() const
{
    const CItem* client = GetClientCItem();
    return client ? client->GetRect() : CRect();
}

CPoint CItemScrollView::GetViewPos() const
{
    const CItemScrollBar* h = GetScrollBar(CItemScrollBar::VHMODE_HORIZONTAL);
    const CItemScrollBar* v = GetScrollBar(CItemScrollBar::VHMODE_VERTICAL);
    // A missing bar counts as position 0, so the map cannot scroll in that direction.
    return CPoint(h ? h->GetScrollPos() : 0, v ? v->GetScrollPos() : 0);
}

void CItemScrollView::SetViewPos(const CPoint& pos, bool user)
{
    const CGuard alive(this);
    // Both bars move first; the map follows once.
    m_settingView = true;
    if (CItemScrollBar* h = GetScrollBar(CItemScrollBar::VHMODE_HORIZONTAL))
        h->SetScrollPos(pos.x, user);
    if (!alive.IsAlive())
        return;
    if (CItemScrollBar* v = GetScrollBar(CItemScrollBar::VHMODE_VERTICAL))
        v->SetScrollPos(pos.y, user);
    if (!alive.IsAlive())
        return;
    // Cleared before UpdateView, so that a reaction to the view event that moves a bar is followed
    // as usual.
    m_settingView = false;
    UpdateView(user);
}

void CItemScrollView::EnsureVisible(const CRect& rect, bool user)
{
    const CSize client = GetClientRect().Size();
    CPoint pos = GetViewPos();
    // With a page of 100 at position 50, a span of 160..180 moves to 80, its end at the page's
    // end; 20..40 moves to 20. A span longer than the page, such as 60..200, shows its start. One
    // already in view leaves the position alone.
    auto follow = [](LONG& p, LONG lo, LONG hi, LONG page) {
        if (hi - lo > page || lo < p)
            p = lo;
        else if (hi > p + page)
            p = hi - page;
    };
    follow(pos.x, rect.left, rect.right, client.cx);
    follow(pos.y, rect.top, rect.bottom, client.cy);
    SetViewPos(pos, user);
}

void CItemScrollView::UpdateView(bool user)
{
    // Done even when the position is unchanged, since the client or map size may have changed and
    // the map's rectangle depends on both.
    PlaceMap();
    const CPoint pos = GetViewPos();
    if (pos == m_viewPos)
        return;
    // Stored before the event, so that a handler that comes back here with the same position does
    // not raise it again.
    m_viewPos = pos;
    OnScrollViewChangedView(user);
}

void CItemScrollView::PlaceMap()
{
    CItem* map = GetMapCItem();
    if (!map)
        return;
    const CSize client = GetClientRect().Size();
    const CPoint pos = GetViewPos();
    // A position of 50 puts the map's left edge at -50. A map smaller than the client is stretched
    // to fill it: 300 wide in a client of 400 becomes 400.
    map->SetRect(
        CRect(CPoint(-pos.x, -pos.y), CSize(std::max(m_mapSize.cx, client.cx), std::max(m_mapSize.cy, client.cy))));
}

// ---- Children and layout ----

CItem* CItemScrollView::NewClientItem()
{
    return new CItem;
}

CItem* CItemScrollView::NewMap()
{
    return new CItem;
}

CItemScrollBar* CItemScrollView::NewScrollBar(CItemScrollBar::VHMODE)
{
    return new CItemScrollBar;
}

CItem* CItemScrollView::NewExtentSelect()
{
    return new CItem;
}

CItem* CItemScrollView::NewRightBottomItem()
{
    return new CItem;
}

void CItemScrollView::MakePart(CItemRef& part, CItem* made, CItem* parent)
{
    // `made` is null when the part already exists or its factory gave none. An existing part that
    // is not created is then only created again; with no parent it is left uncreated.
    if (made) {
        part.Reset(made);
        CItemControlPart::Attach(made, this, this);
    }
    CItem* item = part.Get();
    if (item && parent && !item->IsCreated() && !item->Create(parent))
        part.Reset();
}

void CItemScrollView::OnCreateEnd()
{
    CItem::OnCreateEnd();
    const CGuard alive(this);
    MakePart(m_client, m_client.Get() ? nullptr : NewClientItem(), this);
    // The map goes inside the client, not the view, so the client has to be made first.
    if (alive.IsAlive())
        MakePart(m_map, m_map.Get() ? nullptr : NewMap(), GetClientCItem());
    for (int vh : {CItemScrollBar::VHMODE_VERTICAL, CItemScrollBar::VHMODE_HORIZONTAL}) {
        if (!alive.IsAlive())
            return;
        CItemScrollBar* made = nullptr;
        // The direction is set before MakePart creates the bar, so it is right from its first
        // layout. The VHMODE values also serve as the indexes of m_bars.
        if (!m_bars[vh].Get() && (made = NewScrollBar(static_cast<CItemScrollBar::VHMODE>(vh))) != nullptr)
            made->SetMode(vh);
        MakePart(m_bars[vh], made, this);
    }
    if (alive.IsAlive())
        MakePart(m_corner, m_corner.Get() ? nullptr : NewRightBottomItem(), this);
    if (alive.IsAlive())
        Layout();
}

void CItemScrollView::OnChangedSize(bool animating)
{
    CItem::OnChangedSize(animating);
    Layout();
}

// A change asked for while the parts are placed (a map or a bar that
// answers its new size with a new map size) lays the view out once more,
// up to a few rounds, so that the bars end up with the last values.
void CItemScrollView::Layout()
{
    if (m_layingOut) {
        m_layoutAgain = true;
        return;
    }
    const CGuard alive(this);
    m_layingOut = true;
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        m_layoutAgain = false;
        PlaceParts();
        if (!alive.IsAlive())
            return;
        if (!m_layoutAgain)
            break;
    }
    m_layingOut = false;
    // Bar positions changed by the placing were passed over while m_layingOut was set; this call
    // brings the map to them.
    UpdateView(false);
}

CItemScrollView::CParts CItemScrollView::CalcParts(CSize size, CSize mapSize, const CLayout& layout, bool hasVertical,
                                                   bool hasHorizontal)
{
    const CRect& f = layout.m_rcFrame;
    const CRect& b = layout.m_rcClientBlank;
    // The frame's right and bottom are margins measured inward from the edges, not coordinates.
    const CRect r = NotInverted(CRect(f.left, f.top, size.cx - f.right, size.cy - f.bottom));
    const int vw = hasVertical ? layout.m_nVerticalWidth : 0;
    const int hh = hasHorizontal ? layout.m_nHorizontalHeight : 0;
    auto clientSize = [&](bool v, bool h) {
        return CSize(std::max<LONG>(r.Width() - (v ? vw : 0) - b.left - b.right, 0),
                     std::max<LONG>(r.Height() - (h ? hh : 0) - b.top - b.bottom, 0));
    };
    CParts parts;
    bool& v = parts.vertical;
    bool& h = parts.horizontal;
    // Bars are only ever switched on in these steps, so one recheck of the vertical is enough.
    // With a size of 100 x 100, bars of 10, no margins and a map of 105 x 95, the vertical is not
    // needed at first, the horizontal is (105 > 100), and the 90 left in height then calls for the
    // vertical too.
    v = hasVertical && IsShown(layout.m_nVerticalMode, mapSize.cy > clientSize(false, false).cy);
    h = hasHorizontal && IsShown(layout.m_nHorizontalMode, mapSize.cx > clientSize(v, false).cx);
    // A horizontal bar takes height, which may make the vertical one needed.
    if (!v)
        v = hasVertical && IsShown(layout.m_nVerticalMode, mapSize.cy > clientSize(false, h).cy);
    parts.client = CRect(CPoint(r.left + b.left, r.top + b.top), clientSize(v, h));
    // These rectangles are worked out even for a bar that stays hidden. With both bars 10 wide in
    // 100 x 100, the vertical is 90..100 by 0..90, the horizontal 0..90 by 90..100, and the corner
    // takes the 10 x 10 left over. The blank margins shrink the client only, not the bars.
    parts.vbar = NotInverted(CRect(r.right - vw, r.top, r.right, r.bottom - (h ? hh : 0)));
    parts.hbar = NotInverted(CRect(r.left, r.bottom - hh, r.right - (v ? vw : 0), r.bottom));
    parts.corner = NotInverted(CRect(r.right - vw, r.bottom - hh, r.right, r.bottom));
    return parts;
}

void CItemScrollView::CalcPartsRect(CSize size, CSize mapSize, const CLayout& layout, CRect& vertical,
                                    CRect& horizontal, CRect& client)
{
    // Reckons as if both bars exist, and gives an empty rectangle for one that would be hidden.
    const CParts parts = CalcParts(size, mapSize, layout, true, true);
    vertical = parts.vertical ? parts.vbar : CRect();
    horizontal = parts.horizontal ? parts.hbar : CRect();
    client = parts.client;
}

void CItemScrollView::PlaceParts()
{
    const CGuard alive(this);
    const CParts parts =
        CalcParts(GetSize(), m_mapSize, m_layout, GetScrollBar(CItemScrollBar::VHMODE_VERTICAL) != nullptr,
                  GetScrollBar(CItemScrollBar::VHMODE_HORIZONTAL) != nullptr);
    const CSize client = parts.client.Size();
    // Each part is asked for again after the one before: a reaction may
    // have deleted it.
    if (CItem* c = GetClientCItem())
        c->SetRect(parts.client);
    if (CItemScrollBar* bar = alive.IsAlive() ? GetScrollBar(CItemScrollBar::VHMODE_VERTICAL) : nullptr) {
        bar->SetVisible(parts.vertical);
        bar->SetRect(parts.vbar);
        // Map height as total and client height as page: a map of 500 in a client of 200 lets the
        // bar run to 300. A position beyond that is pulled back here.
        bar->SetPnSr(m_mapSize.cy, client.cy);
    }
    if (CItemScrollBar* bar = alive.IsAlive() ? GetScrollBar(CItemScrollBar::VHMODE_HORIZONTAL) : nullptr) {
        bar->SetVisible(parts.horizontal);
        bar->SetRect(parts.hbar);
        bar->SetPnSr(m_mapSize.cx, client.cx);
    }
    if (CItem* corner = alive.IsAlive() ? GetRightBottomCItem() : nullptr) {
        corner->SetVisible(parts.vertical && parts.horizontal);
        corner->SetRect(parts.corner);
    }
}

// ---- The user ----

bool CItemScrollView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    for (int vh : {CItemScrollBar::VHMODE_VERTICAL, CItemScrollBar::VHMODE_HORIZONTAL}) {
        CItemScrollBar* bar = GetScrollBar(vh);
        // The vertical bar comes first; the horizontal one gets the wheel only when the vertical
        // is missing, hidden or has nowhere to go. The chosen bar's answer is final, even when it
        // refuses the wheel.
        if (bar && bar->IsVisible() && bar->GetScrollMax() > 0)
            return bar->OnMouseWheel(flags, delta, point);
    }
    return false;
}

void CItemScrollView::OnPartScrollBarPositionChanged(CItem* part, bool user)
{
    // While either flag is set, the code that set it calls UpdateView itself once both bars have
    // their values.
    if (m_settingView || m_layingOut || (part != GetScrollBar(0) && part != GetScrollBar(1)))
        return;
    UpdateView(user);
}

void CItemScrollView::OnPartLButtonDown(CItem* part, CPoint point)
{
    CItem* map = GetMapCItem();
    if (part != map)
        return;
    // A band still there from an earlier press goes before the new drag starts.
    EndBand();
    switch (m_property.GetMapDragMode()) {
    case CProperty::MAPDRAG_MAPSCROLL:
        m_drag = EDrag::SCROLL;
        // The point is relative to the map, which moves during the drag. Adding the map's position
        // gives an anchor that does not shift with it.
        m_dragAnchor = point + map->GetPositionBaseScale();
        m_dragViewPos = GetViewPos();
        break;
    case CProperty::MAPDRAG_EXTENTSELECT:
        m_drag = EDrag::BAND;
        // Kept in map coordinates, so the band's fixed corner stays on the same spot of the map
        // when it scrolls.
        m_dragAnchor = point;
        break;
    default: m_drag = EDrag::NONE; break;
    }
}

void CItemScrollView::OnPartMouseMove(CItem* part, UINT flags, CPoint point)
{
    CItem* map = GetMapCItem();
    if (part != map || !(flags & MK_LBUTTON))
        return;
    if (m_drag == EDrag::SCROLL) {
        const CPoint base = point + map->GetPositionBaseScale();
        // Reckoned from the view position at the press, not from the last move, so movement beyond
        // the end of the range does not add up. From a view position of 100, moving the mouse 30
        // to the right gives 70: the map follows the mouse.
        SetViewPos(m_dragViewPos - (base - m_dragAnchor), true);
    } else if (m_drag == EDrag::BAND) {
        DragBand(point);
    }
}

void CItemScrollView::OnPartLButtonUp(CItem* part, CPoint)
{
    if (part != GetMapCItem())
        return;
    // Ended before the band item is deleted, so a reaction to the deletion finds no drag going on.
    m_drag = EDrag::NONE;
    EndBand();
}

void CItemScrollView::DragOverScroll(CPoint pointInClient)
{
    const CSize client = GetClientRect().Size();
    // Each axis steps on its own and stays 0 while the point is inside. In a client 200 wide, x =
    // 199 is inside and x = 200 already steps to the right.
    CPoint step;
    if (pointInClient.x < 0)
        step.x = -m_dragOverMove.cx;
    else if (pointInClient.x >= client.cx)
        step.x = m_dragOverMove.cx;
    if (pointInClient.y < 0)
        step.y = -m_dragOverMove.cy;
    else if (pointInClient.y >= client.cy)
        step.y = m_dragOverMove.cy;
    if (step != CPoint())
        SetViewPos(GetViewPos() + step, true);
}

void CItemScrollView::DragBand(CPoint point)
{
    const CGuard alive(this);
    // The mouse stays where it is in the client while the map may scroll.
    const CPoint inClient = point + GetMapCItem()->GetRect().TopLeft();
    DragOverScroll(inClient);
    CItem* map = alive.IsAlive() ? GetMapCItem() : nullptr;
    // Scrolling raises the view event, and a reaction to it may have deleted the map or ended the
    // drag.
    if (!map || m_drag != EDrag::BAND)
        return;
    // Taken from the map's place after scrolling. With the map's left edge at -50, a point at 250
    // is at 200 in the client; if the map scrolls to -60, the band reaches to 260.
    const CPoint at(inClient.x - map->GetRect().left, inClient.y - map->GetRect().top);
    // Sorting the corners keeps the rectangle upright whichever way the mouse is dragged.
    CRect band(std::min(m_dragAnchor.x, at.x), std::min(m_dragAnchor.y, at.y), std::max(m_dragAnchor.x, at.x),
               std::max(m_dragAnchor.y, at.y));
    band &= map->GetRectMyScale();
    // The band item is made at the first move of a drag, so a plain click creates none.
    if (!m_extentSelect.Get()) {
        CItem* item = NewExtentSelect();
        if (!item)
            return;
        item->SetAcceptMouse(ACCEPTMOUSE_OFF);
        m_extentSelect.Reset(item);
        if (!item->Create(map)) {
            m_extentSelect.Reset();
            delete item;
            return;
        }
        item->SetZOrderTop();
        OnScrollViewExtentSelectItemCreated();
        if (!alive.IsAlive())
            return;
    }
    // Fetched from the handle again, because a reaction to the creation may have removed the band.
    if (CItem* item = m_extentSelect.Get())
        item->SetRect(band);
    // The event is raised only when the clipped rectangle differs from the last one reported.
    if (!alive.IsAlive() || band == m_band)
        return;
    m_band = band;
    OnScrollViewExtentSelectChanged();
}

void CItemScrollView::EndBand()
{
    m_band = CRect();
    if (CItem* band = m_extentSelect.Get()) {
        // The handle is emptied before the delete, so code that runs during it no longer finds the
        // band. Clearing m_band raises no change event.
        m_extentSelect.Reset();
        delete band;
    }
}
