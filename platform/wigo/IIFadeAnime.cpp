/*
 * Moves an item's fade depth from a begin to an end value over time. Start ends a running fade,
 * sets up the new one and raises the begin event; OnAnimeStep then sets depths until the time
 * share reaches 1, where Finish raises the end event.
 */
#include "platform/wigo/IIFadeAnime.h"

#include <algorithm>
#include <cmath>

CIIFadeAnime::~CIIFadeAnime()
{
    Cancel();
}

void CIIFadeAnime::Start(bool in, int ms, int depthEnd, int depthBegin, double ease, bool hideAtEnd)
{
    CItem* item = GetItem();
    if (!item)
        return;
    CItem::CGuard alive(item);
    if (!EndBeforeRestart(alive))
        return;
    m_in = in;
    m_begin = std::clamp(depthBegin, 0, CItem::COLORDEPTH_MAX);
    m_end = std::clamp(depthEnd, 0, CItem::COLORDEPTH_MAX);
    m_hide = !in && hideAtEnd;
    Begin(ms, ease);
    item->SetFadeDepth(m_begin);
    if (in)
        item->SetVisible(true);
    else if (m_hide)
        item->HideFading();
    // Showing or hiding the item may have deleted it or ended this fade, and then no begin event
    // is due.
    if (!alive.IsAlive() || !m_running)
        return;
    if (in)
        item->OnFadeInBegin();
    else
        item->OnFadeOutBegin();
    StepIfInstant(alive);
}

void CIIFadeAnime::OnAnimeStep(LONGLONG now)
{
    const double t = TimeShare(now);
    if (t >= 1.0) {
        GetItem()->SetFadeDepth(m_end);
        Finish(true, true);
        return;
    }
    const double share = CItemsAnimeClock::Ease(t, m_ease);
    // From 0 to 128, a share of 0.5 gives depth 64.
    GetItem()->SetFadeDepth(static_cast<int>(std::lround(m_begin + (m_end - m_begin) * share)));
}

// A fade out that hid the item stops drawing it and gives it back its
// full depth for the next show.
void CIIFadeAnime::Finish(bool completed, bool notify)
{
    CItem* item = GetItem();
    End();
    if (m_hide) {
        item->EndHiddenFade();
        m_hide = false;
    }
    if (!notify)
        return;
    if (m_in)
        item->OnFadeInEnd(completed);
    else
        item->OnFadeOutEnd(completed);
}
