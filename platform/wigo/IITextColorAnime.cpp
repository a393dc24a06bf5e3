/*
 * Fades an item's text colour between two colours. Start fixes both ends and either applies the
 * target at once or begins the animation; OnAnimeStep then applies blends until the time share
 * reaches 1, when Finish sets the exact target.
 */
#include "platform/wigo/IITextColorAnime.h"

#include <cmath>

namespace {

COLORREF Blend(COLORREF from, COLORREF to, double share)
{
    COLORREF out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
        // A channel going from 200 to 100 gives 175 at a share of 0.25.
        out |= static_cast<COLORREF>(std::lround(a + (b - a) * share)) << shift;
    }
    return out;
}

}  // namespace

CIITextColorAnime::~CIITextColorAnime()
{
    Cancel();
}

void CIITextColorAnime::Start(COLORREF color, int ms, double ease)
{
    CItem* item = GetItem();
    if (!item)
        return;
    Cancel();
    m_from = item->GetTextColor();
    m_to = color;
    if (ms <= 0 || !item->IsCreated()) {
        Apply(m_to);
        return;
    }
    Begin(ms, ease);
}

void CIITextColorAnime::OnAnimeStep(LONGLONG now)
{
    const double t = TimeShare(now);
    if (t >= 1.0) {
        Finish(true, true);
        return;
    }
    Apply(Blend(m_from, m_to, CItemsAnimeClock::Ease(t, m_ease)));
}

void CIITextColorAnime::Finish(bool completed, bool notify)
{
    (void)notify;
    End();
    if (completed)
        Apply(m_to);
}

void CIITextColorAnime::Apply(COLORREF color)
{
    CItem* item = GetItem();
    // The same colour in a font that is not the item's own still gets a copy.
    if (item->HasOwnFontInfo() && item->GetTextColor() == color)
        return;
    CItemsFontInfo font(item->GetFontInfo());
    font.SetTextColor(color);
    item->SetFontInfo(font);
}
