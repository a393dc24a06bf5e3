// CIIFadeAnime: the attach module behind an item's fades. A fade moves the
// item's fade depth (a factor on its colour depth) from a begin to an end
// value over a time. A fade in shows the item when it starts; a fade out
// that hides it hides it when it starts and keeps drawing it until the end.
#pragma once

#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsAnimeClock.h"

class CIIFadeAnime : public CModuleStatics<CIIFadeAnime, CItemsAttachModule>, public CItemsAnime {
public:
    explicit CIIFadeAnime(CItem* item) : CModuleStatics(item) {}
    ~CIIFadeAnime() override;

    // Depths 0..128. A running fade ends first (OnFadeInEnd or OnFadeOutEnd
    // with false). OnFadeInBegin or OnFadeOutBegin at the start, the end
    // event with true when the time is up; 0 ms ends at once.
    void Start(bool in, int ms, int depthEnd, int depthBegin, double ease, bool hideAtEnd);
    bool IsFadingIn() const { return m_running && m_in; }
    bool IsFadingOut() const { return m_running && !m_in; }

private:
    void OnAnimeStep(LONGLONG now) override;
    void Finish(bool completed, bool notify) override;

    int m_begin = 0;
    int m_end = 0;
    bool m_in = true;
    bool m_hide = false;
};
