// CZuHookTextDraw: scrolling. States: none (no scroller), waiting (the
// timer stopped, one scrolling message queued) and in a pass (the timer
// running at the scroll speed).
//
//   ScrollPlay, the end of a pass with loop >= 0   -> waiting
//   the scrolling message                          -> in a pass; or, for a
//       single-line text that now fits, waiting again (loop >= 0) or none
//   the end of a pass with loop < 0, ScrollStop, a click (loop <= 0), a
//   text change (loop < 0), a strip that cannot be made -> none
#include <algorithm>
#include <climits>
#include <new>

#include "hook/ZuHookTextDraw.h"
#include "platform/wigo/ItemsMsg.h"
#include "stage/ZuGlobals.h"

CZuHookTextDraw::CScrolling::~CScrolling()
{
    // CKTimer's destructor stops the timer.
    if (CItem* item = m_hook.GetItem(); item && item->IsCreated())
        item->DeleteItemsMsgQueByMsgID(ZuGlobals::MSGID_TEXTSCROLL());
}

void CZuHookTextDraw::CScrolling::OnTimer()
{
    m_hook.OnScrollTick();  // may delete this scroller: nothing after it
}

void CZuHookTextDraw::SetScrollSetting(const CScrollSetting& setting)
{
    if (!(setting == m_scrollSetting))
        m_scrollSetting = setting;
}

bool CZuHookTextDraw::CanScroll() const
{
    const CItem* item = GetItem();
    if (!item)
        return false;
    return !(item->GetTextDrawFormat() & DT_SINGLELINE) || !IsTextPixelSizeEnough();
}

bool CZuHookTextDraw::ScrollPlay(int delay)
{
    if (m_scrollSetting.m_nLoop < 0 && !CanScroll())
        return false;
    if (!m_scrolling)
        m_scrolling = std::make_unique<CScrolling>(*this);
    StartWait(delay);
    return m_scrolling != nullptr;
}

void CZuHookTextDraw::ScrollStop()
{
    EndScroll();
}

void CZuHookTextDraw::EndScroll()
{
    m_scrolling.reset();
    if (CItem* item = GetItem())
        item->UpdateItem(false);
}

// A wait always has its message queued: an item that cannot take one (it
// is not created) ends the scrolling instead of waiting for ever.
void CZuHookTextDraw::StartWait(int delay)
{
    CScrolling& scrolling = *m_scrolling;
    scrolling.SetTimer(0);
    scrolling.m_strip.Destroy();
    scrolling.m_stripFor = CSize();
    scrolling.m_nOffset = 0;
    CItem* item = GetItem();
    const int msgId = ZuGlobals::MSGID_TEXTSCROLL();
    if (item && item->IsCreated()) {
        item->DeleteItemsMsgQueByMsgID(msgId);
        item->UpdateItem(false);
    }
    if (!item || !item->PostMessageW(CItemsMsg(msgId), std::max(delay, kMinScrollWaitMs)))
        m_scrolling.reset();
}

void CZuHookTextDraw::OnScrollMessage()
{
    CItem* item = GetItem();
    if (!item)
        return;
    if ((item->GetTextDrawFormat() & DT_SINGLELINE) && IsTextPixelSizeEnough()) {
        if (m_scrollSetting.m_nLoop >= 0)
            StartWait(m_scrollSetting.m_nLoop);
        else
            EndScroll();
        return;
    }
    m_scrolling->m_nOffset = 0;
    if (!BuildStrip(GetDrawRect())) {
        EndScroll();
        return;
    }
    // A period of 0 or less would stop the timer and leave the pass hanging.
    m_scrolling->SetTimer(std::max(1, m_scrollSetting.m_nSpeed));
    item->UpdateItem(false);
}

void CZuHookTextDraw::OnScrollTick()
{
    if (CItem* item = GetItem())
        item->UpdateItem(false);
    CScrolling& scrolling = *m_scrolling;
    ++scrolling.m_nOffset;
    if (scrolling.m_nOffset <= scrolling.m_strip.GetImageSize().cx)
        return;
    if (m_scrollSetting.m_nLoop < 0)
        EndScroll();
    else
        StartWait(m_scrollSetting.m_nLoop);
}

// The strip: the text's first kMaxStripWidth pixels, as high as the draw
// rectangle, rendered white on black so that its intensity is the coverage.
bool CZuHookTextDraw::BuildStrip(const CRect& drawRect)
{
    CScrolling& scrolling = *m_scrolling;
    scrolling.m_strip.Destroy();
    scrolling.m_stripFor = drawRect.Size();
    const CItem* item = GetItem();
    if (!item)
        return false;
    const CSize text = GetTextPixelSize();
    try {
        CKDib dib;
        if (!dib.Create(std::min(text.cx, kMaxStripWidth), drawRect.Height(), RGB(0, 0, 0), 255))
            return false;
        CKDibCharaText image;
        const int quality = item->GetAntiAliasQuality();
        image.SetAntiAlias(quality > 1);
        image.SetAntiAliasQuality(quality);
        const int boxWidth = text.cx < INT_MAX ? text.cx + 1 : text.cx;
        if (!image.Create(GetText(), CSize(boxWidth, drawRect.Height()), item->GetLogfont(), item->GetTextDrawFormat()))
            return false;
        image.DrawToDib(&dib, CPoint(0, 0), CRect(0, 0, 32767, 32767));
        return scrolling.m_strip.Create(&dib);
    } catch (const std::bad_alloc&) {
        scrolling.m_strip.Destroy();
        return false;
    }
}

int CZuHookTextDraw::DrawStrip(CKDib* dib, const CRect& drawRect, const CRect& clip, int depth)
{
    CScrolling& scrolling = *m_scrolling;
    if (!scrolling.IsRunning())
        return 0;
    if ((!scrolling.m_strip.IsCreated() || scrolling.m_stripFor != drawRect.Size()) && !BuildStrip(drawRect)) {
        // No strip, no scroll: the text stands at rest.
        m_scrolling.reset();
        return 0;
    }
    scrolling.m_strip.SetColor(GetItem()->GetTextColor());
    scrolling.m_strip.SetColorDepth(depth);
    scrolling.m_strip.DrawToDib(dib, CPoint(drawRect.left - scrolling.m_nOffset, drawRect.top), clip);
    return scrolling.m_strip.GetImageSize().cx - scrolling.m_nOffset;
}
