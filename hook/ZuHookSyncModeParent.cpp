/*
 * Links a child item to its parent so that mode and state flow downwards. The child hook joins the
 * parent's CIIParent, which hands over the mode on joining and at each mode change, and forwards
 * state changes. Each side holds a plain pointer to the other, so every way out, by destructor,
 * OnDestroy or change of parent, must clear both.
 */
#include "hook/ZuHookSyncModeParent.h"

#include <algorithm>

#include "item/ZuAttachModeManager.h"
#include "stage/ZuGlobals.h"

// ---- CIIParent ----

CZuHookSyncModeParent::CIIParent::~CIIParent()
{
    // A hook that has since joined another parent keeps its link; only links to this object are
    // cleared.
    for (CZuHookSyncModeParent* hook : m_hooks)
        if (hook->m_parentHook == this)
            hook->m_parentHook = nullptr;
}

void CZuHookSyncModeParent::CIIParent::Add(CZuHookSyncModeParent* hook)
{
    if (!hook)
        return;
    // Join can run twice for one item, from the constructor and from OnCreateEnd; the second call
    // adds no entry but gives the mode again.
    if (std::find(m_hooks.begin(), m_hooks.end(), hook) == m_hooks.end())
        m_hooks.push_back(hook);
    hook->m_parentHook = this;
    GiveMode(hook);
}

void CZuHookSyncModeParent::CIIParent::Remove(CZuHookSyncModeParent* hook)
{
    const auto it = std::find(m_hooks.rbegin(), m_hooks.rend(), hook);
    if (it == m_hooks.rend())
        return;
    // A reverse iterator's base() lies one past its element. In {A, B, C} with B found, it.base()
    // is at C and std::next(it).base() is at B, the entry to erase.
    m_hooks.erase(std::next(it).base());
    if (hook->m_parentHook == this)
        hook->m_parentHook = nullptr;
}

void CZuHookSyncModeParent::CIIParent::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID != ZuGlobals::MSGID_MODECHANGED())
        return;
    // A copy: an item given a mode may leave the list meanwhile.
    const std::vector<CZuHookSyncModeParent*> hooks = m_hooks;
    // A hook that left the list may already be destroyed, so each pointer is looked up by address
    // before it is used.
    for (CZuHookSyncModeParent* hook : hooks)
        if (std::find(m_hooks.begin(), m_hooks.end(), hook) != m_hooks.end())
            GiveMode(hook);
}

void CZuHookSyncModeParent::CIIParent::OnChangeState()
{
    // Copied and checked again for the same reason as in OnNotifyMessage.
    const std::vector<CZuHookSyncModeParent*> hooks = m_hooks;
    for (CZuHookSyncModeParent* hook : hooks)
        if (std::find(m_hooks.begin(), m_hooks.end(), hook) != m_hooks.end())
            if (CItem* item = hook->GetItem())
                item->OnChangeState();
}

void CZuHookSyncModeParent::CIIParent::GiveMode(CZuHookSyncModeParent* hook) const
{
    CItem* item = hook->GetItem();
    if (!item)
        return;
    const CString mode = CZuAttachModeManager::GetMode(GetItem());
    CZuAttachModeManager::CreateModule(item)->SetMode(mode, -1);
}

// ---- CZuHookSyncModeParent ----

CZuHookSyncModeParent::CZuHookSyncModeParent(CItem* item) : CModuleStatics(item)
{
    // An item not yet created joins later, in OnCreateEnd.
    if (item && item->IsCreated())
        Join();
}

CZuHookSyncModeParent::~CZuHookSyncModeParent()
{
    if (m_parentHook)
        m_parentHook->Remove(this);
}

void CZuHookSyncModeParent::OnCreateEnd()
{
    Join();
}

void CZuHookSyncModeParent::OnDestroy()
{
    const CItem* item = GetItem();
    const CItem* parent = item ? item->GetParent() : nullptr;
    if (!parent || !parent->IsCreatedExceptDestroy())
        return;
    if (CIIParent* parentHook = CIIParent::GetModule(parent))
        parentHook->Remove(this);
}

bool CZuHookSyncModeParent::OnGetItemStateText(CString& text)
{
    const CItem* item = GetItem();
    CItem* parent = item ? item->GetParent() : nullptr;
    if (!parent)
        return false;
    text = parent->GetItemStateText();
    return true;
}

void CZuHookSyncModeParent::Join()
{
    CItem* item = GetItem();
    CItem* parent = item ? item->GetParent() : nullptr;
    if (CIIParent* parentHook = CIIParent::CreateModule(parent)) {
        // Leaves the former parent's list first. The destructor unlinks only from m_parentHook, so
        // an entry left in the old list would outlive this hook.
        if (m_parentHook && m_parentHook != parentHook)
            m_parentHook->Remove(this);
        parentHook->Add(this);
    }
}
