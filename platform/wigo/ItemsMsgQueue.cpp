/*
 * Keeps item messages posted from any thread until the window's loop delivers them, and owns the
 * items' timers. Post files a message under m_lock by queue id, by item and by batch, a batch
 * being one loop task that several messages may share. That task runs DeliverBatch, which claims
 * the batch's ids and hands them one by one to Deliver. The drop methods remove messages before
 * delivery and cancel a task once its last message is gone. Timers are kept without the lock, on
 * the window's thread.
 */
#include "platform/wigo/ItemsMsgQueue.h"

#include <algorithm>

#include "platform/winapi/Clock.h"
#include "platform/wigo/ItemsWnd.h"

template <class Which>
void CItemsMsgQueue::Drop(Which which)
{
    std::vector<CThreadLoop::TaskId> cancelled;
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (which(it->second)) {
                if (const CThreadLoop::TaskId task = Unbatch(it->second.batch))
                    cancelled.push_back(task);
                Unlist(it->second.item, it->first);
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Cancelled after m_lock is released. A task that starts before its cancel finds no batch in
    // DeliverBatch and returns.
    for (CThreadLoop::TaskId task : cancelled)
        m_wnd->m_loop.CancelTask(task);
}

CThreadLoop::TaskId CItemsMsgQueue::Unbatch(std::uint64_t batch)
{
    const auto it = m_batches.find(batch);
    // A batch already claimed by DeliverBatch is not found, so its running task is never
    // cancelled. With 3 messages, two drops take live from 3 to 1 and return 0; the third returns
    // the task.
    if (it == m_batches.end() || --it->second.live > 0)
        return 0;
    const CThreadLoop::TaskId task = it->second.task;
    m_batches.erase(it);
    return task;
}

void CItemsMsgQueue::Unlist(const CItem* item, int queId)
{
    const auto it = m_byItem.find(item);
    if (it == m_byItem.end())
        return;
    // The entry stays while the item lives (DropItem takes it), so that an
    // item that posts one message after another does not make it anew.
    std::erase(it->second, queId);
}

CItemsMsgQueue::~CItemsMsgQueue()
{
    // m_loop is declared before m_queue in CItemsWnd, so it still exists when this cancels tasks.
    DropAll();
}

bool CItemsMsgQueue::Post(const CItem* item, WORD serial, const CItemsMsg& msg, int delayMs)
{
    // Every negative delay becomes -1, so such posts have equal due values and can share a batch.
    const int delay = delayMs < 0 ? -1 : delayMs;
    // Due is a point in time: a delay of 50 at clock 1000 and one of 40 at clock 1010 both give
    // 1050 and may share a task.
    const LONGLONG due = delay < 0 ? -1 : CClock::Now() + delay;
    // Held while the task is queued: a task that runs at once on the
    // window's thread waits for the message to be listed.
    std::lock_guard guard(m_lock);
    if (++m_lastQueId <= 0)
        m_lastQueId = 1;
    const int queId = m_lastQueId;
    Batch* batch = nullptr;
    // Only the latest batch can be joined, and only while its task is the loop's newest; otherwise
    // the message would overtake a task queued in between.
    if (const auto last = m_batches.find(m_lastBatch);
        last != m_batches.end() && last->second.due == due && m_wnd->m_loop.IsNewestTask(last->second.task)) {
        batch = &last->second;
    } else {
        const std::uint64_t id = ++m_lastBatch;
        const CThreadLoop::TaskId task = m_wnd->m_loop.PostTask(
            [life = m_wnd->m_life, id] {
                if (CItemsWnd* wnd = *life)
                    wnd->m_queue.DeliverBatch(id);
            },
            delay);
        if (!task)
            return false;
        batch = &m_batches.try_emplace(id, Batch{task, due, {}, 0}).first->second;
    }
    batch->ids.push_back(queId);
    ++batch->live;
    m_pending.emplace(queId, Pending{item, serial, CItemsMsgQue(queId, msg), m_lastBatch});
    m_byItem[item].push_back(queId);
    return true;
}

void CItemsMsgQueue::DeliverBatch(std::uint64_t batch)
{
    std::vector<int> ids;
    {
        std::lock_guard guard(m_lock);
        const auto it = m_batches.find(batch);
        if (it == m_batches.end())
            return;
        // The batch is claimed before any delivery, so a message posted by a handler goes into a
        // new batch instead of this one.
        ids = std::move(it->second.ids);
        m_batches.erase(it);
    }
    // A delivery may destroy the window and this queue with it.
    const std::shared_ptr<CItemsWnd*> life = m_wnd->m_life;
    for (int queId : ids) {
        if (!*life)
            return;
        (*life)->m_queue.Deliver(queId);
    }
}

void CItemsMsgQueue::Deliver(int queId)
{
    const CItem* item;
    WORD serial;
    CItemsMsg msg;
    {
        // The entry is copied out and the lock released before the handler runs: a handler that
        // posts takes m_lock again, and a std::mutex is not recursive.
        std::lock_guard guard(m_lock);
        const auto it = m_pending.find(queId);
        // Dropped since its batch was claimed, perhaps by an earlier delivery of the same batch.
        if (it == m_pending.end())
            return;
        item = it->second.item;
        serial = it->second.serial;
        msg = it->second.que.GetMessageW();
        m_pending.erase(it);
        Unlist(item, queId);
    }
    if (m_wnd->IsCreatedCItem(item, serial))
        m_wnd->DeliverItemMessage(const_cast<CItem*>(item), msg);
}

void CItemsMsgQueue::DeleteByMsgID(const CItem* item, int msgId)
{
    Drop([&](const Pending& p) { return p.item == item && p.que.GetMessageW().m_nMsgID == msgId; });
}

CItemsMsgQueArray CItemsMsgQueue::GetPending(const CItem* item) const
{
    std::vector<CItemsMsgQue> found;
    {
        std::lock_guard guard(m_lock);
        const auto ids = m_byItem.find(item);
        if (ids != m_byItem.end())
            for (int id : ids->second)
                if (const auto it = m_pending.find(id); it != m_pending.end())
                    found.push_back(it->second.que);
    }
    // Ids rise with each post, so this is post order until the counter starts again at 1.
    std::sort(found.begin(), found.end(),
              [](const CItemsMsgQue& a, const CItemsMsgQue& b) { return a.GetQueID() < b.GetQueID(); });
    CItemsMsgQueArray out;
    for (const CItemsMsgQue& q : found)
        out.Add(q);
    return out;
}

int CItemsMsgQueue::AddTimer(CItem* item, int periodMs)
{
    // 0 means no timer was made; real ids start at 1 and are shared by the window's items.
    if (periodMs <= 0)
        return 0;
    if (++m_lastTimerId <= 0)
        m_lastTimerId = 1;
    m_timers.push_back(std::make_unique<CItemsTimer>(item, m_lastTimerId, periodMs));
    ++m_timerCount[item];
    return m_lastTimerId;
}

bool CItemsMsgQueue::DeleteTimer(const CItem* item, int id)
{
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [&](const auto& t) { return t->GetItem() == item && t->GetID() == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    if (--m_timerCount[item] <= 0)
        m_timerCount.erase(item);
    return true;
}

void CItemsMsgQueue::DropItem(const CItem* item)
{
    std::vector<CThreadLoop::TaskId> cancelled;
    {
        std::lock_guard guard(m_lock);
        const auto ids = m_byItem.find(item);
        if (ids != m_byItem.end()) {
            // Unlist is not used here, as it would erase from the list being walked; the whole
            // list goes afterwards.
            for (int id : ids->second) {
                const auto it = m_pending.find(id);
                if (it == m_pending.end())
                    continue;
                if (const CThreadLoop::TaskId task = Unbatch(it->second.batch))
                    cancelled.push_back(task);
                m_pending.erase(it);
            }
            m_byItem.erase(ids);
        }
    }
    for (CThreadLoop::TaskId task : cancelled)
        m_wnd->m_loop.CancelTask(task);
    // An item without a count has no timers, which spares the scan of m_timers. DeleteTimer keeps
    // this true by erasing a count that reaches 0.
    const auto timers = m_timerCount.find(item);
    if (timers == m_timerCount.end())
        return;
    m_timerCount.erase(timers);
    std::erase_if(m_timers, [item](const auto& t) { return t->GetItem() == item; });
}

void CItemsMsgQueue::DropAll()
{
    Drop([](const Pending&) { return true; });
    m_timers.clear();
    m_timerCount.clear();
}
