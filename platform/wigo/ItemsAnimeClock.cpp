#include "platform/wigo/ItemsAnimeClock.h"

#include <algorithm>
#include <cmath>

#include "platform/wigo/ItemRef.h"
#include "platform/winapi/Clock.h"

namespace {

// Set when the thread's clock has gone at thread exit, so modules that are
// destroyed later do not reach it.
thread_local bool t_clockGone = false;

}  // namespace

void CItemsAnime::Begin(int ms, double ease)
{
    m_ms = std::max(ms, 0);
    m_ease = ease;
    m_start = CItemsAnimeClock::Now();
    m_running = true;
    CItemsAnimeClock::Add(this);
}

void CItemsAnime::End()
{
    m_running = false;
    CItemsAnimeClock::Remove(this);
}

bool CItemsAnime::EndBeforeRestart(const CItemRef& alive)
{
    if (m_running)
        Finish(false, true);
    return alive.IsAlive();
}

void CItemsAnime::StepIfInstant(const CItemRef& alive)
{
    if (alive.IsAlive() && m_running && m_ms == 0)
        OnAnimeStep(m_start);
}

CItemsAnimeClock* CItemsAnimeClock::Get()
{
    if (t_clockGone)
        return nullptr;
    thread_local CItemsAnimeClock clock;
    return &clock;
}

CItemsAnimeClock::~CItemsAnimeClock()
{
    t_clockGone = true;
    if (m_task)
        m_loop.CancelTask(m_task);
}

void CItemsAnimeClock::Add(CItemsAnime* anime)
{
    CItemsAnimeClock* clock = Get();
    if (!clock)
        return;
    if (anime->m_clockSlot == CItemsAnime::kNoSlot) {
        anime->m_clockSlot = clock->m_running.size();
        clock->m_running.push_back(anime);
    }
    clock->ScheduleBy(anime->GetAnimeEnd());
}

void CItemsAnimeClock::Remove(CItemsAnime* anime)
{
    CItemsAnimeClock* clock = Get();
    if (!clock)
        return;
    if (anime->m_clockSlot == CItemsAnime::kNoSlot)
        return;
    clock->m_running[anime->m_clockSlot] = nullptr;
    anime->m_clockSlot = CItemsAnime::kNoSlot;
    ++clock->m_holes;
    if (!clock->m_ticking && 2 * clock->m_holes >= clock->m_running.size())
        clock->Compact();
    if (clock->m_running.size() == clock->m_holes && clock->m_task) {
        clock->m_loop.CancelTask(clock->m_task);
        clock->m_task = 0;
    }
}

LONGLONG CItemsAnimeClock::Now()
{
    return CClock::Now();
}

double CItemsAnimeClock::Ease(double t, double ease)
{
    t = std::clamp(t, 0.0, 1.0);
    if (ease > 0)
        return 1.0 - std::pow(1.0 - t, 1.0 + ease);
    if (ease < 0)
        return std::pow(t, 1.0 - ease);
    return t;
}

// The next step: a period from now, or sooner when an animation ends
// before that.
void CItemsAnimeClock::Compact()
{
    std::size_t kept = 0;
    for (CItemsAnime* anime : m_running) {
        if (!anime)
            continue;
        anime->m_clockSlot = kept;
        m_running[kept++] = anime;
    }
    m_running.resize(kept);
    m_holes = 0;
}

void CItemsAnimeClock::Schedule()
{
    if (m_running.size() == m_holes)
        return;
    LONGLONG end = Now() + kPeriodMs;
    for (const CItemsAnime* anime : m_running)
        if (anime)
            end = std::min(end, anime->GetAnimeEnd());
    ScheduleBy(end);
}

void CItemsAnimeClock::ScheduleBy(LONGLONG end)
{
    const LONGLONG now = Now();
    const LONGLONG due = std::min(now + kPeriodMs, std::max(now, end));
    if (m_task && due >= m_due)
        return;
    if (m_task)
        m_loop.CancelTask(m_task);
    m_due = due;
    m_task = m_loop.PostTask([this] { Tick(); }, static_cast<int>(due - now));
}

// Each running animation steps once; one that a step before it ended is
// skipped.
void CItemsAnimeClock::Tick()
{
    m_task = 0;
    const LONGLONG now = Now();
    // A step may end or delete any animation: each one is stepped while
    // its slot still holds it (slots stay put during the tick).
    const std::size_t count = m_running.size();
    m_ticking = true;
    for (std::size_t slot = 0; slot < count && !t_clockGone; ++slot)
        if (CItemsAnime* anime = m_running[slot])
            anime->OnAnimeStep(now);
    if (t_clockGone)
        return;
    m_ticking = false;
    if (2 * m_holes >= m_running.size())
        Compact();
    Schedule();
}
