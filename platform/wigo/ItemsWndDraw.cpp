// CItemsWnd: drawing the tree into the window's bitmap.
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/pictra/KDibMonoAPI.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Paint.h"
#include "platform/wigo/ItemHitGrid.h"
#include "platform/wigo/ItemsWnd.h"

void CItemsWnd::CItemsWndDraw::OnDrawBackground(CKDib* dib, const CRect& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        std::fill(dib->GetRow(y) + area.left, dib->GetRow(y) + area.right, 0u);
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

}  // namespace

// The clips of one level, ordered by top edge, with per clip the child
// that hides all below it there (no floors: none does). A child finds the
// clips it meets by a binary search on the top edges; with many clips by
// an index of square buckets instead, so that it passes only the clips
// near it.
class CItemsWnd::CDrawClips {
public:
    CDrawClips(const CRect* clips, const CItem* const* floors, std::size_t count)
        : m_clips(clips), m_floors(floors), m_count(count), m_tallest(TallestOf(clips, count))
    {
        if (m_count > kIndexed)
            Index();
    }
    CDrawClips(const CDrawClips&) = delete;
    CDrawClips& operator=(const CDrawClips&) = delete;

    // The clips that meet `rect`, cut to it, in their order; without those
    // whose floor lies above `item`.
    void Meeting(const CItem* item, const CRect& rect, CItemClips& out) const
    {
        if (m_indexed)
            MeetingIndexed(item, rect, out);
        else
            MeetingSorted(item, rect, out);
    }

private:
    // Fewer clips are searched by their top edges alone.
    static constexpr std::size_t kIndexed = 32;

    void Index();
    void MeetingSorted(const CItem* item, const CRect& rect, CItemClips& out) const;
    void MeetingIndexed(const CItem* item, const CRect& rect, CItemClips& out) const;
    void AddCut(const CItem* item, const CRect& rect, std::size_t i, CItemClips& out) const
    {
        CRect cut;
        if (!cut.IntersectRect(rect, m_clips[i]))
            return;
        const CItem* floor = m_floors ? m_floors[i] : nullptr;
        if (!floor || !CItemZBelow{}(item, floor))
            out.Add(cut);
    }
    int Column(LONG x) const { return static_cast<int>((x - m_bounds.left) >> m_shift); }
    int Row(LONG y) const { return static_cast<int>((y - m_bounds.top) >> m_shift); }

    const CRect* m_clips;
    const CItem* const* m_floors;
    std::size_t m_count;
    int m_tallest;
    // The index: bucket b lists its clips in m_entries[m_starts[b]..m_starts[b + 1]).
    // Buckets are 2^m_shift pixels square.
    CRect m_bounds;
    bool m_indexed = false;
    int m_shift = 0;
    int m_columns = 0, m_rows = 0;
    std::vector<std::uint32_t> m_starts, m_entries;
    mutable std::vector<std::uint32_t> m_found;
};

// Buckets of about twice the clips' mean side (a power of two), so that a
// clip lies in a few and a bucket holds a few.
void CItemsWnd::CDrawClips::Index()
{
    long long pixels = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        m_bounds |= m_clips[i];
        pixels += static_cast<long long>(m_clips[i].Width()) * m_clips[i].Height();
    }
    const double mean = std::sqrt(static_cast<double>(pixels) / static_cast<double>(m_count));
    m_indexed = true;
    m_shift = 3;
    while (m_shift < 30 && static_cast<double>(1 << m_shift) < 2 * mean)
        ++m_shift;
    m_columns = Column(m_bounds.right - 1) + 1;
    m_rows = Row(m_bounds.bottom - 1) + 1;
    // Many more buckets than clips would cost more to fill than they save.
    while (static_cast<long long>(m_columns) * m_rows > 4 * static_cast<long long>(m_count)) {
        ++m_shift;
        m_columns = Column(m_bounds.right - 1) + 1;
        m_rows = Row(m_bounds.bottom - 1) + 1;
    }
    const auto buckets = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows);
    m_starts.assign(buckets + 1, 0);
    const auto forEachBucket = [&](const CRect& c, auto&& f) {
        const int c0 = Column(c.left), c1 = Column(c.right - 1), r1 = Row(c.bottom - 1);
        for (int row = Row(c.top); row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                f(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + column);
    };
    for (std::size_t i = 0; i < m_count; ++i)
        forEachBucket(m_clips[i], [&](std::size_t b) { ++m_starts[b + 1]; });
    for (std::size_t b = 0; b < buckets; ++b)
        m_starts[b + 1] += m_starts[b];
    m_entries.resize(m_starts[buckets]);
    std::vector<std::uint32_t> next(m_starts.begin(), m_starts.end() - 1);
    for (std::size_t i = 0; i < m_count; ++i)
        forEachBucket(m_clips[i], [&](std::size_t b) { m_entries[next[b]++] = static_cast<std::uint32_t>(i); });
}

void CItemsWnd::CDrawClips::MeetingSorted(const CItem* item, const CRect& rect, CItemClips& out) const
{
    const long long from = static_cast<long long>(rect.top) - m_tallest;
    const CRect* first =
        std::lower_bound(m_clips, m_clips + m_count, from, [](const CRect& c, long long top) { return c.top <= top; });
    for (const CRect* c = first; c != m_clips + m_count && c->top < rect.bottom; ++c)
        AddCut(item, rect, static_cast<std::size_t>(c - m_clips), out);
}

// A clip is listed in every bucket it overlaps, and taken in the one that
// holds the top-left corner of its overlap with `rect`, so it is taken once.
void CItemsWnd::CDrawClips::MeetingIndexed(const CItem* item, const CRect& rect, CItemClips& out) const
{
    CRect r;
    if (!r.IntersectRect(rect, m_bounds))
        return;
    m_found.clear();
    const int c0 = Column(r.left), c1 = Column(r.right - 1), r1 = Row(r.bottom - 1);
    for (int row = Row(r.top); row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const std::size_t b = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + column;
            for (std::uint32_t k = m_starts[b]; k < m_starts[b + 1]; ++k) {
                const std::uint32_t i = m_entries[k];
                const CRect& c = m_clips[i];
                if (c.left >= r.right || c.right <= r.left || c.top >= r.bottom || c.bottom <= r.top)
                    continue;
                if (Column(std::max(c.left, r.left)) == column && Row(std::max(c.top, r.top)) == row)
                    m_found.push_back(i);
            }
        }
    }
    std::sort(m_found.begin(), m_found.end());
    for (std::uint32_t i : m_found)
        AddCut(item, rect, i, out);
}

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
        DrawItemAreas(base, &m_dib, CPoint(0, 0), CDrawClips(areas.data(), nullptr, areas.size()));
    for (const CRect& area : areas)
        draw->OnDrawForeground(&m_dib, area);
    m_drawing = false;
}

bool CItemsWnd::HidesBelow(const CItem* child, CPoint origin, const CRect& clip)
{
    if (!child->m_created || !child->m_visible || child->m_alwaysTransparent || !child->m_defaultDraw)
        return false;
    const CRect rect = child->m_rect + origin;
    if (clip.left < rect.left || clip.top < rect.top || clip.right > rect.right || clip.bottom > rect.bottom)
        return false;
    // Another class may draw its own look in place of the default one.
    if (typeid(*child) != typeid(CItem))
        return false;
    if (!child->m_wnd->m_modal.empty() && child->m_wnd->IsModalItem(child))
        return false;
    return child->GetColorDepth() == CItem::COLORDEPTH_MAX;
}

// DrawItem over several clips: one visit of the item and its subtree. In
// a clip that a child hides wholly, the item and the children below that
// one are not drawn.
void CItemsWnd::DrawItemAreas(CItem* item, CKDib* dib, CPoint origin, const CDrawClips& clips)
{
    const CRect rect = item->m_rect + origin;
    CItemClips mine;
    clips.Meeting(item, rect, mine);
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
    std::vector<const CItem*> myFloors;
    if (item->m_wnd->m_modal.empty() && !children.empty()) {
        myFloors.resize(mine.Count());
        bool any = false;
        for (std::size_t i = 0; i < mine.Count(); ++i) {
            myFloors[i] = TopHidingIn(grid, rect.TopLeft(), children, mine.Data()[i], hides);
            any = any || myFloors[i];
        }
        if (!any)
            myFloors.clear();
    }
    const unsigned removals = item->m_childRemovals;
    CItem::CGuard alive(item);
    if (!item->m_alwaysTransparent) {
        for (std::size_t i = 0; i < mine.Count(); ++i) {
            if (!myFloors.empty() && myFloors[i])
                continue;
            item->RaiseWithHooks(&CItemInterface::OnDraw, dib, rect, mine.Data()[i]);
            if (!alive.IsAlive())
                return;
        }
    }
    const CDrawClips childClips(mine.Data(), myFloors.empty() ? nullptr : myFloors.data(), mine.Count());
    for (CItem* child : children) {
        if (item->IsStillChild(child, removals))
            DrawItemAreas(child, dib, rect.TopLeft(), childClips);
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
    const CItemHitGrid* grid = item->GetChildIndex();
    if (grid && grid->Collect(itemClip - rect.TopLeft(), heap)) {
        children = heap.data();
        n = heap.size();
    } else if (n > kLocal) {
        heap = item->GetChildOrder();
        children = heap.data();
    } else {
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
    if (!m_defaultDraw || !dib)
        return;
    // A light face with a grey frame, at the item's colour depth.
    const double depth = GetColorDepth_f();
    CKDibTools::DrawBoxFill(dib, rect, RGB(236, 236, 236), depth, clip);
    CKDibMonoAPI::DrawBoxFrame(dib, rect, RGB(128, 128, 128), depth, clip);
}
