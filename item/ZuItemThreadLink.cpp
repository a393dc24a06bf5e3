/*
 * Ties work to the thread noted at construction: Run calls it directly there, or posts it with a
 * shared flag that the destructor clears.
 */
#include "item/ZuItemThreadLink.h"

#include "platform/winapi/Thread.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

DWORD ThreadOf(const CItem* item)
{
    const CItemsWnd* wnd = item ? item->GetItemsWnd() : nullptr;
    return wnd ? wnd->GetThreadID() : GetCurrentThreadId();
}

}  // namespace

CZuItemThreadLink::CZuItemThreadLink(CItem* item)
    : m_item(item), m_thread(ThreadOf(item)), m_loop(CThreadLoop::OfThread(m_thread)),
      m_alive(std::make_shared<std::atomic<bool>>(true))
{}

CZuItemThreadLink::~CZuItemThreadLink()
{
    m_alive->store(false);
}

bool CZuItemThreadLink::IsItemThread() const
{
    return GetCurrentThreadId() == m_thread;
}

bool CZuItemThreadLink::Run(std::function<void()> work)
{
    if (IsItemThread()) {
        work();
        return true;
    }
    // The task holds its own share of the flag, so it can test it after the link is gone, and does
    // so before using the item pointer.
    return m_loop.PostTask([alive = m_alive, item = m_item, work = std::move(work)] {
        if (alive->load() && item && item->IsCreated())
            work();
    }) != 0;
}
