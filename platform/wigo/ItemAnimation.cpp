// CItem: fades, moves and the animation switch.
#include "platform/wigo/IIFadeAnime.h"
#include "platform/wigo/IIMoveAnime.h"
#include "platform/wigo/ItemsWnd.h"

// With no time to run, the item is simply shown at full depth; a fade module is looked up but not
// created for that.
void CItem::FadeIn(int ms)
{
    if (ms <= 0) {
        if (CIIFadeAnime* fade = CIIFadeAnime::GetModule(this))
            fade->Stop();
        SetFadeDepth(COLORDEPTH_MAX);
        SetVisible(true);
        return;
    }
    // An item that is visible, or hidden but still drawn, fades on from its present depth, so
    // turning back a half-done fade out does not jump. One that is not on screen starts at 0.
    const int begin = m_visible || m_drawWhileHidden ? m_fadeDepth : 0;
    CIIFadeAnime::CreateModule(this)->Start(true, ms, COLORDEPTH_MAX, begin, 0, false);
}

void CItem::FadeOut(int ms, bool hideAtEnd)
{
    if (!m_visible)
        return;
    if (ms <= 0) {
        if (CIIFadeAnime* fade = CIIFadeAnime::GetModule(this))
            fade->Stop();
        if (hideAtEnd) {
            // Hidden first, full depth second: the other way round the item would be set to full
            // depth while still visible. The depth is restored so that a later show does not find
            // it at 0.
            SetVisible(false);
            SetFadeDepth(COLORDEPTH_MAX);
        } else {
            // The item stays visible at depth 0, so a later FadeIn starts from 0 through
            // m_fadeDepth.
            SetFadeDepth(0);
        }
        return;
    }
    CIIFadeAnime::CreateModule(this)->Start(false, ms, 0, m_fadeDepth, 0, hideAtEnd);
}

void CItem::Fade(bool in, int ms, int depthEnd, int depthBegin, double ease)
{
    // The caller's values go on as they are: no shortcut for a zero time as in FadeIn, and the
    // item is not hidden at the end.
    CIIFadeAnime::CreateModule(this)->Start(in, ms, depthEnd, depthBegin, ease, false);
}

bool CItem::IsFadingIn() const
{
    const CIIFadeAnime* fade = CIIFadeAnime::GetModule(this);
    return fade && fade->IsFadingIn();
}

bool CItem::IsFadingOut() const
{
    const CIIFadeAnime* fade = CIIFadeAnime::GetModule(this);
    return fade && fade->IsFadingOut();
}

void CItem::Move(int ms, const CRect& target, double ease)
{
    CArray<CRect> path;
    path.Add(target);
    Move(ms, path, ease);
}

void CItem::Move(int ms, const CArray<CRect>& path, double ease)
{
    if (path.IsEmpty())
        return;
    if (ms <= 0) {
        if (CIIMoveAnime* move = CIIMoveAnime::GetModule(this))
            move->Stop();
        // Only the last rect counts when there is no time; the ones before it are skipped.
        ApplyMoveRect(path[path.GetUpperBound()], false);
        return;
    }
    // A move to where the item already stands, with none running, changes nothing.
    if (path.GetSize() == 1 && ClampSize(path[0]) == m_rect && !IsMoving())
        return;
    std::vector<CRect> steps;
    // A lone target needs a start, so the current rect goes in front: from A to B the steps are
    // {A, B}. A path {P, Q} is passed on unchanged, without m_rect.
    if (path.GetSize() == 1)
        steps.push_back(m_rect);
    steps.insert(steps.end(), path.begin(), path.end());
    CIIMoveAnime::CreateModule(this)->Start(ms, steps, ease);
}

bool CItem::IsMoving() const
{
    const CIIMoveAnime* move = CIIMoveAnime::GetModule(this);
    return move && move->IsMoving();
}

// The rect the item is heading for, or its present one when no move runs. The target is clamped
// just as ApplyMoveRect clamps it, so both agree.
CRect CItem::GetRectResult() const
{
    const CIIMoveAnime* move = CIIMoveAnime::GetModule(this);
    return move && move->IsMoving() ? ClampSize(move->GetTarget()) : m_rect;
}

void CItem::SetAnimationEnable(bool enable, bool inherit)
{
    m_animationEnable = enable;
    m_animationInherit = inherit;
}

bool CItem::IsAnimationEnable() const
{
    if (m_animationEnable)
        return true;
    // An ancestor counts only with both flags set. One that is enabled without inherit does not
    // end the search; those above it are still asked.
    for (const CItem* p = m_parent; p; p = p->m_parent)
        if (p->m_animationEnable && p->m_animationInherit)
            return true;
    return false;
}

bool CItem::GetAnimationEnableOwn(bool* inherit) const
{
    if (inherit)
        *inherit = m_animationInherit;
    return m_animationEnable;
}

// ---- What the animation modules change ----

void CItem::SetFadeDepth(int depth)
{
    // Clamped before the comparison, so a value beyond the range does not count as a change when
    // the item is already at that limit.
    depth = std::clamp(depth, 0, COLORDEPTH_MAX);
    if (depth == m_fadeDepth)
        return;
    m_fadeDepth = depth;
    UpdateItem(false);
    NotifyColorDepth();
}

// Hidden at the start of the fade, drawn until its end.
void CItem::HideFading()
{
    // Set before SetVisible, so whatever hiding sets off already finds the flag.
    m_drawWhileHidden = true;
    SetVisible(false);
}

void CItem::EndHiddenFade()
{
    // The redraw is requested while the flag still marks the item as drawn. The depth then goes
    // back to full directly, without the redraw and notice of SetFadeDepth.
    UpdateItem(false);
    m_drawWhileHidden = false;
    m_fadeDepth = COLORDEPTH_MAX;
}

void CItem::ApplyMoveRect(const CRect& rect, bool animating)
{
    const CRect r = ClampSize(rect);
    // A final step may land on the rect the item already has; the end of the move is still
    // reported then.
    if (!animating && r == m_rect)
        OnChangedRectFinished();
    else
        ApplyRect(r, animating);
}

void CItem::CancelAnimations()
{
    if (CIIFadeAnime* fade = CIIFadeAnime::GetModule(this))
        fade->Cancel();
    if (CIIMoveAnime* move = CIIMoveAnime::GetModule(this))
        move->Cancel();
}
