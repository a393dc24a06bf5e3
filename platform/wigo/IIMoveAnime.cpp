/*
 * Moves an item's rectangle along a path and keeps a list of the moves running on each thread.
 * Start ends an earlier move, stores the path, joins the list and puts the item on the first
 * rectangle; OnAnimeStep then interpolates until Finish leaves the list and sets the last one. The
 * item's callbacks may delete it, so a guard is checked after them.
 */
#include "platform/wigo/IIMoveAnime.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Gone at thread exit, for modules destroyed later.
thread_local bool t_mapGone = false;

struct CMapHolder {
    CIIMoveAnime::CMapIIMoveAnime map;
    ~CMapHolder() { t_mapGone = true; }
};

CIIMoveAnime::CMapIIMoveAnime* ThreadMap()
{
    // The flag is a plain bool without a destructor and stays readable during thread exit, when
    // the holder may already be destroyed and must not be touched.
    if (t_mapGone)
        return nullptr;
    thread_local CMapHolder holder;
    return &holder.map;
}

LONG Lerp(LONG a, LONG b, double share)
{
    // In double: the distance between two extreme coordinates does not fit
    // 32 bits.
    return static_cast<LONG>(std::lround(a + (static_cast<double>(b) - a) * share));
}

}  // namespace

CIIMoveAnime* CIIMoveAnime::CMapIIMoveAnime::Lookup(const CItem* item) const
{
    for (CIIMoveAnime* move : m_moves)
        if (move->GetItem() == item)
            return move;
    return nullptr;
}

CIIMoveAnime::CMapIIMoveAnime& CIIMoveAnime::GetMapIIMoveAnime()
{
    static CMapIIMoveAnime none;  // after the thread's map has gone
    CMapIIMoveAnime* map = ThreadMap();
    return map ? *map : none;
}

CIIMoveAnime::~CIIMoveAnime()
{
    Cancel();
}

void CIIMoveAnime::Start(int ms, const std::vector<CRect>& path, double ease)
{
    CItem* item = GetItem();
    if (!item || path.empty())
        return;
    CItem::CGuard alive(item);
    if (!EndBeforeRestart(alive))
        return;
    m_path = path;
    Begin(ms, ease);
    if (CMapIIMoveAnime* map = ThreadMap()) {
        // The index is taken before the push: with 3 moves running, the new one gets 3.
        m_mapIndex = map->m_moves.size();
        map->m_moves.push_back(this);
    }
    item->ApplyMoveRect(m_path.front(), true);
    if (!alive.IsAlive() || !m_running)
        return;
    item->OnMoveBegin();
    StepIfInstant(alive);
}

void CIIMoveAnime::OnAnimeStep(LONGLONG now)
{
    const double t = TimeShare(now);
    // A path of one rectangle has no stretch to interpolate and would make size() - 2 below wrap
    // round.
    if (t >= 1.0 || m_path.size() < 2) {
        Finish(true, true);
        return;
    }
    const double along = CItemsAnimeClock::Ease(t, m_ease) * static_cast<double>(m_path.size() - 1);
    // With 4 rectangles and an eased share of 0.5, along is 1.5: step 1, halfway from the second
    // to the third. The limit keeps an eased share of 1 in the last stretch, as step 2 with share
    // 1.
    const std::size_t step = std::min(static_cast<std::size_t>(along), m_path.size() - 2);
    const double share = along - static_cast<double>(step);
    const CRect& a = m_path[step];
    const CRect& b = m_path[step + 1];
    GetItem()->ApplyMoveRect(CRect(Lerp(a.left, b.left, share), Lerp(a.top, b.top, share),
                                   Lerp(a.right, b.right, share), Lerp(a.bottom, b.bottom, share)),
                             true);
}

void CIIMoveAnime::Unmap()
{
    const std::size_t index = std::exchange(m_mapIndex, kUnmapped);
    CMapIIMoveAnime* map = ThreadMap();
    // kUnmapped fails the range test, so a second call does nothing.
    if (!map || index >= map->m_moves.size() || map->m_moves[index] != this)
        return;
    CIIMoveAnime* last = map->m_moves.back();
    map->m_moves.pop_back();
    // If entry 1 of 5 leaves, entry 4 moves to 1 and must learn its new index. The order of the
    // list is not kept.
    if (last != this) {
        map->m_moves[index] = last;
        last->m_mapIndex = index;
    }
}

// A completed move puts the item at its target and ends its rect change.
void CIIMoveAnime::Finish(bool completed, bool notify)
{
    CItem* item = GetItem();
    // The move is ended and off the list before the item hears of it, so OnMoveEnd sees a finished
    // state.
    End();
    Unmap();
    if (!notify)
        return;
    CItem::CGuard alive(item);
    if (completed)
        item->ApplyMoveRect(m_path.back(), false);
    if (alive.IsAlive())
        item->OnMoveEnd(completed);
}
