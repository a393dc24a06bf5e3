/*
 * Fades an item in and slides it to its place when it becomes drawn. The XML handler and the
 * setters only fill the parameters and offsets; DoIt reads them afresh at each run, so a change
 * takes effect with the next one. OnDrawableChanged is the only trigger here.
 */
#include "hook/ZuExHookEventAnimation.h"

#include "platform/wigo/Item.h"

const CXMLLoad::NODEFORMAT CZuExHookEventAnimation::s_XMLNodeFormatTable[] = {
    {u"EventEffect", Handler<&CZuExHookEventAnimation::OnXMLLoad_EventEffect>, kindContainer,
     ZU_EVENT_EFFECT_ATTRIBUTES},
    {},
};

CZuExHookEventAnimation::CZuExHookEventAnimation(CItem* item) : CZuItemHook(nullptr), CModuleStatics(item)
{
    // The loader half names its hook once both halves exist.
    static_cast<CZuItemHook&>(*this) = CZuItemHook(this);
    AddFormat(s_XMLNodeFormatTable, typeid(CZuExHookEventAnimation));
    m_offsets.Add(CPoint(0, -15));
}

void CZuExHookEventAnimation::SetMoveOffset(const CPoint& offset)
{
    m_offsets.RemoveAll();
    m_offsets.Add(offset);
}

void CZuExHookEventAnimation::OnDrawableChanged()
{
    CItem* item = GetItem();
    // A start in the middle of a move would take the rectangle of that moment as the final place.
    if (item && item->IsDrawn() && !item->IsMoving() && !item->IsFadingIn())
        DoIt();
}

bool CZuExHookEventAnimation::OnGetItemStateText(CString& text)
{
    CItem* item = GetItem();
    if (!item || !item->IsEnabledInherit() || item->IsDragging() || item->GetCapturedItem() == item ||
        item->IsMouseIn())
        return false;
    text = u"MouseOut";
    return true;
}

void CZuExHookEventAnimation::DoIt()
{
    CItem* item = GetItem();
    if (!item)
        return;
    const CRect rect = item->GetRect();
    CArray<CRect> path;
    for (INT_PTR i = 0; i < m_offsets.GetSize(); ++i) {
        CRect moved = rect;
        moved.OffsetRect(m_offsets[i]);
        path.Add(moved);
    }
    // The item's own rectangle comes last, so the move ends where the item belongs: with top 100
    // and offset (0, -15) it runs from 85 to 100.
    path.Add(rect);
    item->Fade(true, m_params.fadeTime, m_params.colorDepthEnd, m_params.colorDepthBegin, m_params.fadeEase);
    item->Move(m_params.moveTime, path, m_params.moveEase);
}

bool CZuExHookEventAnimation::OnXMLLoad_EventEffect(CNodeData& node)
{
    m_params.Load(node);
    int x = 0, y = 0;
    if (node.GetAttributeNumber(u"param1", x, y))
        SetMoveOffset(CPoint(x, y));
    return true;
}
