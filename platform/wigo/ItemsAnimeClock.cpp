#include "platform/wigo/ItemsAnimeClock.h"

#include <algorithm>
#include <cmath>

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
    if (std::find(clock->m_running.begin(), clock->m_running.end(), anime) == clock->m_running.end())
        clock->m_running.push_back(anime);
    clock->Schedule();
}

void CItemsAnimeClock::Remove(CItemsAnime* anime)
{
    CItemsAnimeClock* clock = Get();
    if (!clock)
        return;
    std::erase(clock->m_running, anime);
    if (clock->m_running.empty() && clock->m_task) {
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
void CItemsAnimeClock::Schedule()
{
    if (m_running.empty())
        return;
    const LONGLONG now = Now();
    LONGLONG due = now + kPeriodMs;
    for (const CItemsAnime* anime : m_running)
        due = std::min(due, std::max(now, anime->GetAnimeEnd()));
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
    const std::vector<CItemsAnime*> running(m_running);
    for (CItemsAnime* anime : running)
        if (!t_clockGone && std::find(m_running.begin(), m_running.end(), anime) != m_running.end())
            anime->OnAnimeStep(now);
    if (!t_clockGone)
        Schedule();
}
