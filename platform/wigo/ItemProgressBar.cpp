/*
 * Holds the bars of a progress item, which share one range, and limits how often position changes
 * repaint it. A new position is clamped to the range and passed to RedrawBar, which either updates
 * the item at once or marks the bar pending. One timer serves the pending bars: ArmTimer sets it
 * for the shortest wait, and OnTimer repaints what is due and arms it again.
 */
#include "platform/wigo/ItemProgressBar.h"

#include <algorithm>
#include <climits>

#include "platform/afx/TypeName.h"
#include "platform/winapi/Time.h"

// Destroy is called here because virtual calls made later, from the base destructor, no longer
// reach this class's overrides.
CItemProgressBar::~CItemProgressBar()
{
    Destroy();
}

const CString& CItemProgressBar::GetClassNameW()
{
    return ClassNameOf<CItemProgressBar>();
}

void CItemProgressBar::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemProgressBar::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

// ---- Range and bars ----

void CItemProgressBar::SetRange(int min, int max)
{
    // `min` may be above `max`, since Clamp orders the two itself. Stored positions are clamped
    // again: a bar at 80 drops to 50 when the range shrinks from 0-100 to 0-50.
    m_min = min;
    m_max = max;
    for (SBar& bar : m_bars)
        bar.position = Clamp(bar.position);
    UpdateItem(false);
}

void CItemProgressBar::GetRange(int& min, int& max) const
{
    min = m_min;
    max = m_max;
}

// The new bar starts at the range's minimum, and the result is the number the other methods take.
int CItemProgressBar::AddBar()
{
    SBar bar;
    bar.position = Clamp(m_min);
    m_bars.push_back(bar);
    return GetBarNum() - 1;
}

const CItemProgressBar::SBar* CItemProgressBar::Bar(int no) const
{
    return no >= 0 && no < GetBarNum() ? &m_bars[static_cast<std::size_t>(no)] : nullptr;
}

CItemProgressBar::SBar* CItemProgressBar::Bar(int no)
{
    return no >= 0 && no < GetBarNum() ? &m_bars[static_cast<std::size_t>(no)] : nullptr;
}

int CItemProgressBar::Clamp(int position) const
{
    return std::clamp(position, std::min(m_min, m_max), std::max(m_min, m_max));
}

void CItemProgressBar::SetBarPosition(int position, bool redraw, int no)
{
    SBar* bar = Bar(no);
    // The clamped value is compared, so asking for 150 on a bar already at the end of 0-100 causes
    // no redraw.
    if (!bar || bar->position == Clamp(position))
        return;
    bar->position = Clamp(position);
    if (redraw)
        RedrawBar(*bar);
}

int CItemProgressBar::GetBarPosition(int no) const
{
    const SBar* bar = Bar(no);
    return bar ? bar->position : 0;
}

void CItemProgressBar::SetBarColor(COLORREF color, bool redraw, int no)
{
    if (SBar* bar = Bar(no)) {
        bar->color = color;
        if (redraw)
            UpdateItem(false);
    }
}

COLORREF CItemProgressBar::GetBarColor(int no) const
{
    const SBar* bar = Bar(no);
    return bar ? bar->color : 0;
}

void CItemProgressBar::SetBarColorDepth(int depth, bool redraw, int no)
{
    if (SBar* bar = Bar(no)) {
        bar->depth = std::clamp(depth, 0, 128);
        if (redraw)
            UpdateItem(false);
    }
}

int CItemProgressBar::GetBarColorDepth(int no) const
{
    const SBar* bar = Bar(no);
    return bar ? bar->depth : 0;
}

void CItemProgressBar::SetRefreshInterval(int ms, int no)
{
    // A negative interval becomes 0, which RedrawBar takes as no limit.
    if (SBar* bar = Bar(no))
        bar->interval = std::max(ms, 0);
}

int CItemProgressBar::GetRefreshInterval(int no) const
{
    const SBar* bar = Bar(no);
    return bar ? bar->interval : 0;
}

void CItemProgressBar::SetBarBackColor(COLORREF color, bool redraw)
{
    m_backColor = color;
    if (redraw)
        UpdateItem(false);
}

void CItemProgressBar::SetBackVisible(bool visible)
{
    if (visible == m_backVisible)
        return;
    m_backVisible = visible;
    UpdateItem(false);
}

std::vector<int> CItemProgressBar::GetAscendBarNo() const
{
    std::vector<int> order(m_bars.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // The stable sort keeps bars at the same position in number order: positions 70, 30, 70 give
    // 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_bars[static_cast<std::size_t>(a)].position < m_bars[static_cast<std::size_t>(b)].position;
    });
    return order;
}

CRect CItemProgressBar::GetBarRect(int no) const
{
    const SBar* bar = Bar(no);
    const CRect own = GetRectMyScale();
    // An empty range would divide by zero below, so it gives a bar of zero width.
    if (!bar || m_max == m_min)
        return CRect(0, 0, 0, own.Height());
    // The differences are taken in 64 bits, since a wide int range would overflow. In a reversed
    // range the signs cancel: from 100 to 0, position 75 on a width of 200 gives 200 * -25 / -100
    // = 50.
    const long long span = static_cast<long long>(m_max) - m_min;
    const long long done = static_cast<long long>(bar->position) - m_min;
    return CRect(0, 0, static_cast<int>(own.Width() * done / span), own.Height());
}

// ---- Refresh ----

void CItemProgressBar::RedrawBar(SBar& bar)
{
    const DWORD now = GetTickCount();
    // With an interval of 100 and a last draw at tick 1000, a change at 1040 waits and one at 1100
    // draws at once. The unsigned subtraction stays right when the tick count wraps.
    if (bar.interval == 0 || !bar.drawn || now - bar.lastDraw >= static_cast<DWORD>(bar.interval)) {
        bar.drawn = true;
        bar.lastDraw = now;
        bar.pending = false;
        UpdateItem(false);
        return;
    }
    bar.pending = true;
    ArmTimer();
}

void CItemProgressBar::ArmTimer()
{
    if (m_timerID)
        return;
    const DWORD now = GetTickCount();
    DWORD wait = UINT_MAX;
    for (const SBar& bar : m_bars)
        if (bar.pending)
            wait = std::min(wait, bar.lastDraw + static_cast<DWORD>(bar.interval) - now);
    // UINT_MAX still standing means that no bar is pending, so no timer is set.
    if (wait != UINT_MAX)
        m_timerID = AddTimer(static_cast<int>(std::max<DWORD>(wait, 1)));
}

void CItemProgressBar::OnTimer(int id)
{
    if (id != m_timerID || id == 0) {
        CItem::OnTimer(id);
        return;
    }
    // The timer is deleted and its ID cleared first, because ArmTimer returns at once while
    // m_timerID is set.
    DeleteTimer(m_timerID);
    m_timerID = 0;
    const DWORD now = GetTickCount();
    bool due = false;
    for (SBar& bar : m_bars) {
        if (bar.pending && now - bar.lastDraw >= static_cast<DWORD>(bar.interval)) {
            bar.pending = false;
            bar.lastDraw = now;
            due = true;
        }
    }
    // One update covers the bars that are due together. If a direct redraw has already cleared the
    // pending marks, nothing is repainted.
    if (due)
        UpdateItem(false);
    ArmTimer();
}

void CItemProgressBar::OnDestroy()
{
    // A leftover ID would keep ArmTimer from setting a timer if the item is created again.
    m_timerID = 0;
    for (SBar& bar : m_bars)
        bar.pending = false;
    CItem::OnDestroy();
}
