// CItemsWnd: drawing the tree into the window's bitmap.
#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "platform/pictra/Blend.h"
#include "platform/pictra/KDibMonoAPI.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Paint.h"
#include "platform/wigo/ItemHitGrid.h"
#include "platform/wigo/ItemsWnd.h"

void CItemsWnd::CItemsWndDraw::OnDrawBackground(CKDib* dib, const CRect& area)
{
    CRect inside;
    if (inside.IntersectRect(area, dib->GetRect()))
        pictra::FillArea(*dib, inside, 0u, pictra::kFullWeight);
}

CItemsWnd::CDeferDraw::CDeferDraw(CItemsWnd* wnd) : m_wnd(wnd)
{
    if (m_wnd)
        ++m_wnd->m_deferDraw;
}

CItemsWnd::CDeferDraw::~CDeferDraw()
{
    if (!m_wnd || --m_wnd->m_deferDraw > 0 || !m_wnd->m_drawDeferred)
        return;
    m_wnd->m_drawDeferred = false;
    m_wnd->RequestImmediateDraw();
}

// ---- The base space ----

CSize CItemsWnd::GetBaseSize() const
{
    if (m_scalable && m_fixedSize.cx > 0 && m_fixedSize.cy > 0)
        return m_fixedSize;
    return m_clientSize;
}

void CItemsWnd::SetClientSize(const CSize& size)
{
    m_clientSize = size;
    ResizeBase();
}

// The bitmap follows the base size and the base item fills it.
void CItemsWnd::ResizeBase()
{
    const CSize size = GetBaseSize();
    if (size.cx <= 0 || size.cy <= 0) {
        m_dib.Destroy();
        m_dirty.Reset(CSize(0, 0));
        return;
    }
    if (m_dib.GetSize() != size) {
        m_dib.Create(size.cx, size.cy);
        m_dirty.Reset(size);
        m_dirty.Add(CRect(CPoint(0, 0), size));
    }
    if (CItem* base = GetpCItemBase())
        base->SetRect(CRect(CPoint(0, 0), size));
}

// ---- Changed areas ----

// Dirty areas are kept per cell of a grid over the bitmap
// (ItemsDirtyAreas.h), so that many small changes scattered over the
// window redraw about what changed, not the box around them all.
void CItemsWnd::Invalidate(const CRect& baseRect)
{
    CRect r;
    if (!r.IntersectRect(baseRect, m_dib.GetRect()))
        return;
    m_dirty.Add(r);
    if (m_hWnd) {
        CRect client = CalcScaleRect(r, 0);
        client.InflateRect(1, 1);  // the scaled edges round either way
        ::InvalidateRect(m_hWnd, &client, FALSE);
    }
}

void CItemsWnd::RequestImmediateDraw()
{
    if (m_deferDraw > 0) {
        m_drawDeferred = true;
    } else if (!m_drawing) {
        DrawUpdate();
        if (m_hWnd)
            ::UpdateWindow(m_hWnd);
    }
}

CRect CItemsWnd::DrawUpdate()
{
    CRect drawn;
    // Areas changed while drawing (an OnDraw that moves items) wait for
    // the next draw, so one draw never runs without end.
    std::vector<CRect> areas = m_dirty.Take();
    for (const CRect& area : areas)
        drawn |= area;
    if (areas.size() == 1) {
        DrawArea(areas.front());
    } else if (!areas.empty()) {
        std::sort(areas.begin(), areas.end(), [](const CRect& a, const CRect& b) { return a.top < b.top; });
        DrawAreas(areas);
    }
    return drawn;
}

void CItemsWnd::DrawAll()
{
    m_dirty.Take();
    m_dirty.Add(m_dib.GetRect());
    DrawUpdate();
}

void CItemsWnd::DrawArea(const CRect& area)
{
    if (area.IsRectEmpty() || !m_dib.IsCreated())
        return;
    m_drawing = true;
    CItemsWndDraw fallback;
    CItemsWndDraw* draw = m_draw ? m_draw : &fallback;
    draw->OnDrawBackground(&m_dib, area);
    if (CItem* base = GetpCItemBase())
        DrawItem(base, &m_dib, CPoint(0, 0), area, false);
    // Modal items last, outermost first, each over what lies behind it.
    const std::vector<CModalState*> modal(m_modal);
    for (CModalState* state : modal) {
        if (std::find(m_modal.begin(), m_modal.end(), state) == m_modal.end())
            continue;
        CItem* item = state->item;
        CItem::CGuard alive(item);
        item->OnDrawModalItemBegin(&m_dib, area);
        if (!alive.IsAlive())
            continue;
        CRect clip = area;
        CPoint origin(0, 0);
        if (CItem* parent = item->GetParent()) {
            clip &= parent->GetVisibleRectBaseScale();
            origin = parent->GetPositionBaseScale();
        }
        DrawItem(item, &m_dib, origin, clip, true);
    }
    draw->OnDrawForeground(&m_dib, area);
    m_drawing = false;
}

namespace {

// The clips of a parent that an item meets, cut to the item: kept on the
// stack while they are few.
class CItemClips {
public:
    void Add(const CRect& clip)
    {
        if (m_count < kLocal)
            m_local[m_count] = clip;
        else {
            if (m_count == kLocal)
                m_heap.assign(m_local, m_local + kLocal);
            m_heap.push_back(clip);
        }
        ++m_count;
        m_bounds |= clip;
        m_pixels += Pixels(clip);
    }
    const CRect* Data() const { return m_count <= kLocal ? m_local : m_heap.data(); }
    std::size_t Count() const { return m_count; }
    const CRect& Bounds() const { return m_bounds; }
    // The clips, disjoint, together cover their bounds.
    bool FillBounds() const { return m_pixels == Pixels(m_bounds); }

private:
    static long long Pixels(const CRect& r) { return static_cast<long long>(r.Width()) * r.Height(); }

    static constexpr std::size_t kLocal = 8;
    CRect m_local[kLocal];
    std::vector<CRect> m_heap;
    std::size_t m_count = 0;
    CRect m_bounds;
    long long m_pixels = 0;
};

// The children of the item that meet a few clips, bottom to top, found by
// its spatial index clip by clip; false when that does not pay.
bool CollectChildren(const CItemHitGrid* grid, const CPoint& origin, const CItemClips& clips, std::vector<CItem*>& out)
{
    constexpr std::size_t kClipByClip = 16;
    if (!grid)
        return false;
    if (clips.Count() > kClipByClip)
        return grid->Collect(clips.Bounds() - origin, out);
    std::vector<CItem*> one;
    for (std::size_t i = 0; i < clips.Count(); ++i) {
        one.clear();
        if (!grid->Collect(clips.Data()[i] - origin, one))
            return false;
        out.insert(out.end(), one.begin(), one.end());
    }
    if (clips.Count() > 1)
        std::sort(out.begin(), out.end(), CItemZBelow{});
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

int TallestOf(const CRect* clips, std::size_t count)
{
    int tallest = 0;
    for (std::size_t i = 0; i < count; ++i)
        tallest = std::max(tallest, clips[i].Height());
    return tallest;
}

// The index of the topmost of the children (bottom to top) that hides
// what lies below it in `clip`; `count` when none does.
template <class Hides>
std::size_t TopHiding(CItem* const* children, std::size_t count, const CRect& clip, const Hides& hides)
{
    for (std::size_t i = count; i-- > 0;)
        if (hides(children[i], clip))
            return i;
    return count;
}

// The topmost child that hides what lies below it in `clip`, or null. One
// that contains the clip overlaps the cell of its top-left corner, so with
// a spatial index only that cell and the spanning children are searched.
template <class Hides>
const CItem* TopHidingIn(const CItemHitGrid* grid, const CPoint& origin, const std::vector<CItem*>& children,
                         const CRect& clip, const Hides& hides)
{
    const auto topOf = [&](const std::vector<CItem*>& list) -> CItem* {
        const std::size_t i = TopHiding(list.data(), list.size(), clip, hides);
        return i < list.size() ? list[i] : nullptr;
    };
    if (!grid)
        return topOf(children);
    const std::vector<CItem*>* cell = grid->CellAt(CPoint(clip.left - origin.x, clip.top - origin.y));
    CItem* inCell = cell ? topOf(*cell) : nullptr;
    CItem* spanning = topOf(grid->Spanning());
    if (!inCell || (spanning && CItemZBelow{}(inCell, spanning)))
        return spanning;
    return inCell;
}

// The position of `child` in `children` (bottom to top), or UINT32_MAX;
// `hint`, the child's place in its parent's whole order, is taken when
// it is right.
std::uint32_t PositionOf(const std::vector<CItem*>& children, const CItem* child, std::uint32_t hint)
{
    if (!child)
        return UINT32_MAX;
    if (hint < children.size() && children[hint] == child)
        return hint;
    const auto it = std::lower_bound(children.begin(), children.end(), child, CItemZBelow{});
    return it != children.end() && *it == child ? static_cast<std::uint32_t>(it - children.begin()) : UINT32_MAX;
}

}  // namespace

// The clips of one level, ordered by top edge, with per clip the position
// in the parent's snapshot of children of the child that hides all below
// it there (kNoFloor, or no floors: none does). Positions, not pointers:
// a draw may delete that child before the later siblings are drawn. A
// child finds the clips it meets by a binary search on the top edges; one
// below every floor meets none.
class CItemsWnd::CDrawClips {
public:
    static constexpr std::uint32_t kNoFloor = UINT32_MAX;

    CDrawClips(const CRect* clips, const std::uint32_t* floors, std::size_t count)
        : m_clips(clips), m_floors(floors), m_count(count), m_tallest(TallestOf(clips, count)),
          m_lowestFloor(LowestFloor())
    {}
    CDrawClips(const CDrawClips&) = delete;
    CDrawClips& operator=(const CDrawClips&) = delete;

    // Whether every clip has a floor above the child at `position`.
    bool Below(std::size_t position) const { return position < m_lowestFloor; }
    // The clips that meet `rect`, cut to it, in their order; without those
    // whose floor lies above the child at `position`.
    void Meeting(std::size_t position, const CRect& rect, CItemClips& out) const
    {
        if (Below(position))
            return;
        const long long from = static_cast<long long>(rect.top) - m_tallest;
        const CRect* first = std::lower_bound(m_clips, m_clips + m_count, from,
                                              [](const CRect& c, long long top) { return c.top <= top; });
        for (const CRect* c = first; c != m_clips + m_count && c->top < rect.bottom; ++c) {
            CRect cut;
            if (c->right <= rect.left || c->left >= rect.right || !cut.IntersectRect(rect, *c))
                continue;
            if (!m_floors || m_floors[c - m_clips] == kNoFloor || position >= m_floors[c - m_clips])
                out.Add(cut);
        }
    }

private:
    // The lowest of the floors when every clip has one, else 0.
    std::uint32_t LowestFloor() const
    {
        if (!m_floors || m_count == 0)
            return 0;
        std::uint32_t lowest = kNoFloor;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_floors[i] == kNoFloor)
                return 0;
            lowest = std::min(lowest, m_floors[i]);
        }
        return lowest;
    }

    const CRect* m_clips;
    const std::uint32_t* m_floors;
    std::size_t m_count;
    int m_tallest;
    std::uint32_t m_lowestFloor;
};

// Each area is drawn as DrawArea would draw it; since they are disjoint,
// drawing every item in all its areas before its children gives the same
// pixels, and the tree is walked once however many areas there are.
void CItemsWnd::DrawAreas(const std::vector<CRect>& areas)
{
    if (!m_dib.IsCreated())
        return;
    if (!m_modal.empty()) {
        for (const CRect& area : areas)
            DrawArea(area);
        return;
    }
    m_drawing = true;
    CItemsWndDraw fallback;
    CItemsWndDraw* draw = m_draw ? m_draw : &fallback;
    for (const CRect& area : areas)
        draw->OnDrawBackground(&m_dib, area);
    if (CItem* base = GetpCItemBase())
        DrawItemAreas(base, &m_dib, CPoint(0, 0), CDrawClips(areas.data(), nullptr, areas.size()), 0);
    for (const CRect& area : areas)
        draw->OnDrawForeground(&m_dib, area);
    m_drawing = false;
}

bool CItemsWnd::HidesBelow(const CItem* child, CPoint origin, const CRect& clip)
{
    const CRect rect = child->m_rect + origin;
    if (clip.left < rect.left || clip.top < rect.top || clip.right > rect.right || clip.bottom > rect.bottom)
        return false;
    if (!child->m_created || !child->m_visible || child->m_alwaysTransparent)
        return false;
    if (!child->m_wnd->m_modal.empty() && child->m_wnd->IsModalItem(child))
        return false;
    // Another class may draw its own look in place of the default one.
    if (child->m_defaultDraw && typeid(*child) == typeid(CItem) && child->GetColorDepth() == CItem::COLORDEPTH_MAX)
        return true;
    return child->HookPaintsOpaquely(rect, clip);
}

// DrawItem over several clips: one visit of the item and its subtree. In
// a clip that a child hides wholly, the item and the children below that
// one are not drawn.
void CItemsWnd::DrawItemAreas(CItem* item, CKDib* dib, CPoint origin, const CDrawClips& clips, std::size_t position)
{
    if (clips.Below(position))
        return;  // before reading the item: hidden children are many and cold
    const CRect rect = item->m_rect + origin;
    CItemClips mine;
    clips.Meeting(position, rect, mine);
    if (mine.Count() == 0 || !item->m_created || (!item->m_visible && !item->m_drawWhileHidden) ||
        item->GetColorDepth() == 0)
        return;
    // Disjoint clips that fill their bounds draw as the one clip of their
    // bounds: each pixel gets the same draws in the same order.
    if (mine.Count() == 1 || mine.FillBounds()) {
        DrawItem(item, dib, origin, mine.Bounds(), false);
        return;
    }
    const CItemHitGrid* grid = item->GetChildIndex();
    std::vector<CItem*> children;
    if (!CollectChildren(grid, rect.TopLeft(), mine, children)) {
        children.clear();
        children = item->GetChildOrder();
    }
    const auto hides = [&](const CItem* child, const CRect& clip) { return HidesBelow(child, rect.TopLeft(), clip); };
    std::vector<std::uint32_t> myFloors;
    if (item->m_wnd->m_modal.empty() && !children.empty()) {
        myFloors.resize(mine.Count());
        bool any = false;
        for (std::size_t i = 0; i < mine.Count(); ++i) {
            const CItem* top = TopHidingIn(grid, rect.TopLeft(), children, mine.Data()[i], hides);
            myFloors[i] = PositionOf(children, top, top ? top->m_orderIndex : 0);
            any = any || myFloors[i] != CDrawClips::kNoFloor;
        }
        if (!any)
            myFloors.clear();
    }
    const unsigned removals = item->m_childRemovals;
    CItem::CGuard alive(item);
    if (!item->m_alwaysTransparent) {
        for (std::size_t i = 0; i < mine.Count(); ++i) {
            if (!myFloors.empty() && myFloors[i] != CDrawClips::kNoFloor)
                continue;
            item->RaiseWithHooks(&CItemInterface::OnDraw, dib, rect, mine.Data()[i]);
            if (!alive.IsAlive())
                return;
        }
    }
    const CDrawClips childClips(mine.Data(), myFloors.empty() ? nullptr : myFloors.data(), mine.Count());
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (item->IsStillChild(children[i], removals))
            DrawItemAreas(children[i], dib, rect.TopLeft(), childClips, i);
        if (!alive.IsAlive())
            return;
    }
    for (std::size_t i = 0; i < mine.Count(); ++i)
        item->OnDrawAfterChildDraw(dib, rect, mine.Data()[i]);
}

// One item and its subtree. `origin` is the parent's top-left corner in
// base coordinates; `clip` the part of the area the parent leaves. The
// children are walked over a snapshot: what OnDraw adds or moves is drawn
// from the next draw on. With many children the snapshot holds only those
// that overlap the clip, found by the item's spatial index. When a child
// hides the whole clip, the item and the children below it are not drawn.
void CItemsWnd::DrawItem(CItem* item, CKDib* dib, CPoint origin, const CRect& clip, bool modalPass)
{
    if (!item->m_created || (!item->m_visible && !item->m_drawWhileHidden) || item->GetColorDepth() == 0)
        return;
    // A modal item is drawn in its own pass, after everything else.
    if (!modalPass && !item->m_wnd->m_modal.empty() && item->m_wnd->IsModalItem(item))
        return;
    const CRect rect = item->m_rect + origin;
    CRect itemClip;
    if (!itemClip.IntersectRect(rect, clip))
        return;
    constexpr std::size_t kLocal = 16;
    CItem* local[kLocal];
    std::vector<CItem*> heap;
    CItem** children = local;
    std::size_t n = item->m_children.size();
    const CItemHitGrid* grid = n > 0 ? item->GetChildIndex() : nullptr;
    if (grid && grid->Collect(itemClip - rect.TopLeft(), heap)) {
        children = heap.data();
        n = heap.size();
    } else if (n > kLocal) {
        heap = item->GetChildOrder();
        children = heap.data();
    } else if (n > 0) {
        const std::vector<CItem*>& order = item->GetChildOrder();
        std::copy(order.begin(), order.end(), local);
    }
    std::size_t first = n;
    if (item->m_wnd->m_modal.empty())
        first = TopHiding(children, n, itemClip,
                          [&](const CItem* child, const CRect& c) { return HidesBelow(child, rect.TopLeft(), c); });
    const bool hidden = first < n;
    if (!hidden)
        first = 0;
    const unsigned removals = item->m_childRemovals;
    CItem::CGuard alive(item);
    if (!item->m_alwaysTransparent && !hidden) {
        item->RaiseWithHooks(&CItemInterface::OnDraw, dib, rect, itemClip);
        if (!alive.IsAlive())
            return;
    }
    for (std::size_t i = first; i < n; ++i) {
        if (item->IsStillChild(children[i], removals))
            DrawItem(children[i], dib, rect.TopLeft(), itemClip, false);
        if (!alive.IsAlive())
            return;
    }
    item->OnDrawAfterChildDraw(dib, rect, itemClip);
}

// ---- The default look ----

void CItem::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    // A hook that paints the whole clip opaquely leaves nothing of it to see.
    if (!m_defaultDraw || !dib || HookPaintsOpaquely(rect, clip))
        return;
    // A light face with a grey frame, at the item's colour depth.
    const double depth = GetColorDepth_f();
    CKDibTools::DrawBoxFill(dib, rect, RGB(236, 236, 236), depth, clip);
    CKDibMonoAPI::DrawBoxFrame(dib, rect, RGB(128, 128, 128), depth, clip);
}
