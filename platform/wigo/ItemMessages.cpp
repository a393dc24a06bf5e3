// CItem: item messages, timers, the modal state and popup menus.
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsWnd.h"

bool CItem::PostMessageW(const CItemsMsg& msg, int delayMs)
{
    return CItemsWnd::PostItemMessage(this, msg, delayMs);
}

void CItem::DeleteItemsMsgQueByMsgID(int msgId)
{
    if (m_wnd)
        m_wnd->m_queue.DeleteByMsgID(this, msgId);
}

CItemsMsgQueArray CItem::GetItemsMsgQue() const
{
    return m_wnd ? m_wnd->m_queue.GetPending(this) : CItemsMsgQueArray();
}

int CItem::AddTimer(int periodMs)
{
    // 0 means that no timer was started, as when the item is not created or has no window.
    return m_created && m_wnd ? m_wnd->m_queue.AddTimer(this, periodMs) : 0;
}

bool CItem::DeleteTimer(int id)
{
    return m_wnd && m_wnd->m_queue.DeleteTimer(this, id);
}

void CItem::SetPeriodic(bool enable, bool firstAtOnce)
{
    m_periodic = enable;
    m_periodicAtOnce = firstAtOnce;
}

int CItem::DoModalItem()
{
    if (!IsCreatedExceptDestroy() || !m_wnd || IsModalItem())
        return 0;
    CItemsWnd* wnd = m_wnd;
    // This copy outlives the window, so the loop and the clean-up can tell that the window is gone
    // without touching it.
    const std::shared_ptr<CItemsWnd*> life = wnd->m_life;
    CItemsWnd::CModalState state{this};
    wnd->m_modal.push_back(&state);
    // The items under the mouse and the press outside the modal subtree
    // let go.
    wnd->RefreshOnMouseItem(wnd->GetItemFromPoint(wnd->m_mouse.m_point), wnd->m_mouse.m_point);
    if (CItem* base = wnd->GetpCItemBase())
        base->UpdateItem(false);
    CGuard alive(this);
    OnModalItem();
    CThreadLoop::RunModal([&] { return state.ended || !alive.IsAlive() || !*life; });
    // After EndModalItem the entry is already out and this finds nothing. It matters when the loop
    // ended because the item died: `state` is a local, and its address must not stay in the list.
    if (*life)
        std::erase(wnd->m_modal, &state);
    return state.result;
}

void CItem::EndModalItem(int result)
{
    if (!m_wnd)
        return;
    auto& modal = m_wnd->m_modal;
    // The search runs from the back, so the innermost entry of this item ends first.
    const auto it = std::find_if(modal.rbegin(), modal.rend(), [this](auto* s) { return s->item == this; });
    if (it == modal.rend())
        return;
    CItemsWnd::CModalState* state = *it;
    state->ended = true;
    state->result = result;
    // A reverse iterator's base() points one past its element, so next(it).base() is the forward
    // iterator to the one found. `state` stays valid, being a local of the waiting DoModalItem.
    modal.erase(std::next(it).base());
    if (CItem* base = m_wnd->GetpCItemBase())
        base->UpdateItem(false);
    OnEndModalItem(result);
}

bool CItem::IsModalItem() const
{
    return m_wnd && m_wnd->IsModalItem(this);
}

int CItem::ShowPopupMenu(const CPopupMenuInfo& info)
{
    return m_wnd ? m_wnd->ShowPopupMenu(info, true) : 0;
}
