// CIITextColorAnime: takes an item's text colour to another colour over a
// time, stepped by the thread's animation clock. Each step gives the item
// a font of its own: a copy of the font it shows with the step's colour.
#pragma once

#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsAnimeClock.h"

class CIITextColorAnime : public CModuleStatics<CIITextColorAnime, CItemHookModule>, public CItemsAnime {
public:
    explicit CIITextColorAnime(CItem* item) : CModuleStatics(item) {}
    ~CIITextColorAnime() override;

    // From the colour the item shows now (mid-way when an animation runs)
    // to `color` over `ms` (0 or less: at once); `ease` as
    // CItemsAnimeClock::Ease. Each channel, the top byte too, moves on
    // its own.
    void Start(COLORREF color, int ms, double ease = 0);
    bool IsAnimating() const { return IsRunning(); }
    // Where the animation goes.
    COLORREF GetTargetColor() const { return m_to; }

    // A destroyed item's animation ends where it is.
    void OnDestroy() override { Cancel(); }

private:
    void OnAnimeStep(LONGLONG now) override;
    void Finish(bool completed, bool notify) override;
    void Apply(COLORREF color);

    COLORREF m_from = 0;
    COLORREF m_to = 0;
};
