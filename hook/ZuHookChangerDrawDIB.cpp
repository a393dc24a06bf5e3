/*
 * Draws the image or animation named by the effective record onto the item. Applying a record only
 * stores the name and asks for a redraw; the image is looked up when drawing or when opacity is
 * asked. The timer merely counts ticks and requests redraws, while Step, called from OnDraw, turns
 * the count into a frame, loops or stops, and posts the overflow message. PaintsOpaquely predicts
 * the same frame through NextFrame without changing anything, so the two must keep the same rules.
 */
#include "hook/ZuHookChangerDrawDIB.h"

#include <algorithm>

#include "hook/ZuAnimeDIBs.h"
#include "platform/pictra/KDibPainter.h"
#include "platform/wigo/Item.h"
#include "stage/ZuGlobals.h"

// ---- Drawing one frame ----

CRect CZuHookChangerDrawDIB::CAnimeDIB::PlaceFrame(const CItem* item, const CRect& rect,
                                                   const CKRearrangeRect* rule) const
{
    // A caller without a rule gets the animation's own, which GetAnimeInfo writes into the
    // pointer; it may still be null afterwards.
    if (!rule) {
        int count = 0, fps = 0, loopIndex = 0;
        GetAnimeInfo(count, fps, loopIndex, rule);
    }
    const CSize size = item->GetSize();
    // Without a rule the frame fills the item's size. Only the corner of rect is used, never its
    // size.
    if (!rule)
        return CRect(rect.TopLeft(), size);
    const CRect whole(CPoint(0, 0), size);
    // The rule works in coordinates that start at the item's corner; the result is then shifted to
    // where the item is drawn.
    return CKRearrangeRect::Rearrange(whole, whole, *rule) + rect.TopLeft();
}

void CZuHookChangerDrawDIB::CAnimeDIB::Draw(CItem* item, CKDib* dib, const CRect& rect, const CRect& clip, int frame,
                                            int colorDepth, const CKRearrangeRect* rule)
{
    CKDibPainter* painter = item ? GetPainter(frame) : nullptr;
    if (!painter)
        return;
    // The two depths multiply: with a maximum of 128, an item at 64 and a colorDepth of 64 give 64
    // * 64 / 128 = 32.
    painter->SetColorDepth(item->GetColorDepth() * colorDepth / CItem::GetColorDepthMax());
    const CRect placed = PlaceFrame(item, rect, rule);
    painter->SetSize(placed.Size());
    painter->DrawToDib(dib, placed.TopLeft(), clip);
}

bool CZuHookChangerDrawDIB::CAnimeDIB::CoversOpaquely(const CItem* item, const CRect& rect, const CRect& clip,
                                                      int frame, int colorDepth, const CKRearrangeRect* rule)
{
    // The same product as in Draw: once it falls below the maximum, what lies behind shows
    // through, whatever the frame contains.
    if (!item || item->GetColorDepth() * colorDepth / CItem::GetColorDepthMax() < CItem::GetColorDepthMax())
        return false;
    const CKDibPainter* painter = GetPainter(frame);
    return painter && painter->CoversOpaquely(PlaceFrame(item, rect, rule), clip);
}

// ---- The timer ----

void CZuHookChangerDrawDIB::CTimer::OnTimer()
{
    // Ticks are counted even when no draw comes between them, so a late draw skips frames instead
    // of slowing the animation.
    ++m_nCount;
    if (CItem* item = m_pChanger->GetItem())
        item->UpdateItem(false);
}

// ---- The changer ----

CZuHookChangerDrawDIB::CZuHookChangerDrawDIB(CItem* item) : CModuleStatics(item) {}

CZuHookChangerDrawDIB::~CZuHookChangerDrawDIB() = default;

void CZuHookChangerDrawDIB::SetRefer(const CString& mode, const CString& state, const CString& name)
{
    CSetting setting;
    setting.m_strAnimeDIB = name;
    SetRecord(mode, state, setting);
}

bool CZuHookChangerDrawDIB::GetRefer(const CString& mode, const CString& state, CString& out) const
{
    CSetting setting;
    if (!GetRecord(mode, state, setting))
        return false;
    out = setting.m_strAnimeDIB;
    return true;
}

void CZuHookChangerDrawDIB::SetAnimeDIB(const CString& name)
{
    // An unchanged name returns early, so re-applying a record neither forces a redraw nor lets an
    // end that was already announced be posted again.
    if (name == m_strAnimeDIB)
        return;
    m_strAnimeDIB = name;
    // Forgetting the map makes FindAnimeDIB look the new name up at the next use.
    m_pFoundMap = nullptr;
    m_bEndPosted = false;
    if (CItem* item = GetItem())
        item->UpdateItem(false);
}

void CZuHookChangerDrawDIB::OnUpdateRequest(const CInfoBase* info)
{
    SetAnimeDIB(static_cast<const CSetting*>(info)->m_strAnimeDIB);
}

int CZuHookChangerDrawDIB::GetMsgID_LoopCountOverflow()
{
    return ZuGlobals::MSGID_ANIMELOOPOVERFLOW();
}

CZuHookChangerDrawDIB::CAnimeDIB* CZuHookChangerDrawDIB::FindAnimeDIB()
{
    const CAnimeDIB::CAnimeDIBMap* map = CAnimeDIB::GetAnimeDIBMap();
    // The result is reused while both the map and its generation stay the same. A name that was
    // not found is remembered as null in the same way, and is tried again after a change.
    if (map != m_pFoundMap || map->GetGeneration() != m_nFoundGeneration) {
        m_pFound = map->Lookup(m_strAnimeDIB);
        m_pFoundMap = map;
        m_nFoundGeneration = map->GetGeneration();
    }
    return m_pFound;
}

void CZuHookChangerDrawDIB::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CAnimeDIB* anime = FindAnimeDIB();
    if (!anime)
        return;
    int count = 0, fps = 0, loopIndex = 0;
    const CKRearrangeRect* rule = nullptr;
    anime->GetAnimeInfo(count, fps, loopIndex, rule);
    int frame = 0;
    if (count < 2) {
        // A still image needs no ticks. Dropping the timer also drops its count, so a later
        // animation does not go on from it.
        m_pTimer.reset();
    } else {
        if (!m_pTimer)
            m_pTimer = std::make_unique<CTimer>(this);
        frame = Step(count, fps, loopIndex);
    }
    // Posting may not delete the item (messages arrive later), so the
    // AnimeDIB and the rule found above are still those of the name.
    anime->Draw(GetItem(), dib, rect, clip, frame, CItem::GetColorDepthMax(), rule);
}

bool CZuHookChangerDrawDIB::PaintsOpaquely(const CRect& rect, const CRect& clip)
{
    CAnimeDIB* anime = FindAnimeDIB();
    if (!anime)
        return false;
    int count = 0, fps = 0, loopIndex = 0;
    const CKRearrangeRect* rule = nullptr;
    anime->GetAnimeInfo(count, fps, loopIndex, rule);
    return anime->CoversOpaquely(GetItem(), rect, clip, NextFrame(count, loopIndex), CItem::GetColorDepthMax(), rule);
}

int CZuHookChangerDrawDIB::NextFrame(int count, int loopIndex) const
{
    // Until the first draw has made the timer, the first frame is the answer.
    if (count < 2 || !m_pTimer)
        return 0;
    const int frame = m_pTimer->GetCount();
    if (frame < count)
        return frame;
    return loopIndex >= 0 && loopIndex < count - 1 ? loopIndex : count - 1;
}

int CZuHookChangerDrawDIB::Step(int count, int fps, int loopIndex)
{
    int frame = m_pTimer->GetCount();
    bool goesOn = true;
    if (frame >= count) {
        // Only an index from 0 to count - 2 loops. With 5 frames and index 2 the order is 0 1 2 3
        // 4 2 3 4; with index 4 or -1 frame 4 stays.
        if (loopIndex >= 0 && loopIndex < count - 1) {
            // The count is set back as well, so ticks beyond the end are dropped: a count of 7
            // also resumes at frame 2 in that example.
            m_pTimer->SetCount(loopIndex);
            frame = loopIndex;
            PostLoopOverflow();
        } else {
            frame = count - 1;
            goesOn = false;
            // An end is announced once, not on every later draw.
            if (!m_bEndPosted)
                PostLoopOverflow();
            m_bEndPosted = true;
        }
    } else {
        // Back before the end, so the next end may be announced again.
        m_bEndPosted = false;
    }
    // Whole milliseconds, at least 1: 30 fps gives 33, and 2000 fps would give 0 without the lower
    // bound. An ended animation or an fps of 0 or less gets 0, meaning no ticks.
    const int period = goesOn && fps > 0 ? std::max(1, 1000 / fps) : 0;
    // A running timer with the right period is left alone, because setting it anew at each draw
    // could keep putting off the next tick.
    if (period == 0)
        m_pTimer->SetTimer(0);
    else if (!m_pTimer->IsRunning() || m_pTimer->GetPeriod() != period)
        m_pTimer->SetTimer(period);
    return frame;
}

void CZuHookChangerDrawDIB::PostLoopOverflow()
{
    if (CItem* item = GetItem())
        item->PostMessageW(CItemsMsg(GetMsgID_LoopCountOverflow()), 0);
}
