/*
 * Plays a spreading, fading overlay over an item at each left-button release. DoIt first asks
 * FindAnimeDib for a bitmap name, and only with one does it fetch or make the overlay, so an item
 * without a bitmap gets no child. The overlay is then reused by later ripples. OnDestroy and the
 * destructor both end it through DeleteOverlay.
 */
#include "hook/ZuExHookEventRippleTransition.h"

#include <memory>

#include "hook/ZuHookChangerDrawDIB.h"
#include "item/ZuAttachModeManager.h"
#include "item/ZuItemPlain.h"
#include "platform/afx/Array.h"
#include "stage/ZuGlobals.h"

namespace {

using CAnimeDIB = CZuHookChangerDrawDIB::CAnimeDIB;

bool IsKnownAnimeDib(const CString& name)
{
    return !name.IsEmpty() && CAnimeDIB::GetAnimeDIB(name) != nullptr;
}

}  // namespace

const CXMLLoad::NODEFORMAT CZuExHookEventRippleTransition::s_XMLNodeFormatTable[] = {
    {u"EventEffect", Handler<&CZuExHookEventRippleTransition::OnXMLLoad_EventEffect>, kindContainer,
     ZU_EVENT_EFFECT_ATTRIBUTES},
    {},
};

CZuExHookEventRippleTransition::CZuExHookEventRippleTransition(CItem* item) : CZuItemHook(nullptr), CModuleStatics(item)
{
    // The loader half names its hook once both halves exist.
    static_cast<CZuItemHook&>(*this) = CZuItemHook(this);
    AddFormat(s_XMLNodeFormatTable, typeid(CZuExHookEventRippleTransition));
}

CZuExHookEventRippleTransition::~CZuExHookEventRippleTransition()
{
    DeleteOverlay();
}

void CZuExHookEventRippleTransition::OnDestroy()
{
    DeleteOverlay();
}

void CZuExHookEventRippleTransition::OnLButtonUp(UINT, CPoint)
{
    DoIt();
}

void CZuExHookEventRippleTransition::DeleteOverlay()
{
    CItem* overlay = m_overlay.Get();
    // The reference is cleared before the delete, so nothing reached from the item's destructor
    // finds it here. A second call gets null, and deleting null does nothing.
    m_overlay.Reset();
    delete overlay;
}

CZuItemPlain* CZuExHookEventRippleTransition::MakeOverlay()
{
    // Null here means no overlay yet or one that has gone; both lead to a new one.
    if (auto* overlay = dynamic_cast<CZuItemPlain*>(m_overlay.Get()))
        return overlay;
    CItem* host = GetItem();
    if (!host)
        return nullptr;
    auto overlay = std::make_unique<CZuItemPlain>();
    if (!overlay->Create(host))
        return nullptr;
    overlay->SetZOrderLevel(0, true);
    // Recorded only after Create has succeeded; on an earlier return the unique_ptr deletes the
    // item.
    m_overlay.Reset(overlay.get());
    return overlay.release();
}

CString CZuExHookEventRippleTransition::FindAnimeDib() const
{
    if (IsKnownAnimeDib(m_animeDib))
        return m_animeDib;
    CItem* host = GetItem();
    const CZuHookChangerDrawDIB* changer = CZuHookChangerDrawDIB::CreateModule(host);
    if (!changer)
        return CString();
    CString name;
    // A name alone is not enough: if this thread's map lacks it, the search goes on to the default
    // mode and state.
    if (changer->GetRefer(CZuAttachModeManager::GetMode(host), host->GetItemStateText(), name) && IsKnownAnimeDib(name))
        return name;
    if (changer->GetRefer(ZuGlobals::DefaultItemMode(), ZuGlobals::DefaultStateText(), name) && IsKnownAnimeDib(name))
        return name;
    return CString();
}

void CZuExHookEventRippleTransition::DoIt()
{
    CItem* host = GetItem();
    if (!host)
        return;
    const CString name = FindAnimeDib();
    if (name.IsEmpty())
        return;
    CZuItemPlain* overlay = MakeOverlay();
    if (!overlay)
        return;
    // SetAnimeDIB redraws the overlay only when the name changes.
    CZuHookChangerDrawDIB::CreateModule(overlay)->SetAnimeDIB(name);
    CArray<CRect> path;
    CRect rect = host->GetRectMyScale();
    rect.InflateRect(1, 1);
    path.Add(rect);
    // Grows the already grown rectangle: a 100 by 40 item starts at 102 by 42 and, with offset 10,
    // ends at 122 by 62.
    rect.InflateRect(m_rippleOffset, m_rippleOffset);
    path.Add(rect);
    overlay->SetVisible(true);
    overlay->Fade(false, m_params.fadeTime, m_params.colorDepthEnd, m_params.colorDepthBegin, m_params.fadeEase);
    overlay->Move(m_params.moveTime, path, m_params.moveEase);
}

bool CZuExHookEventRippleTransition::OnXMLLoad_EventEffect(CNodeData& node)
{
    m_params.Load(node);
    node.GetAttributeString(u"param1", m_animeDib);
    node.GetAttributeNumber(u"param2", m_rippleOffset);
    return true;
}
