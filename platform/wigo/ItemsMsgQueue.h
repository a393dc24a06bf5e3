// The pending item messages and the item timers of one items window.
//
// A message is queued as a task of the window's thread loop, with its
// delay (below 0: in post order at once; 0 or more: due after that many
// ms, equal due times in post order), and is kept here under a queue id
// until it runs. Messages posted one after another for the same time
// share one task while nothing else is queued on the loop in between
// (CThreadLoop::IsNewestTask), so a burst of them costs one task and each
// still arrives where a task of its own would have run. It is addressed to the item and its serial: it arrives
// only while the window's register still holds that pair, so a message for
// an item that died, was destroyed or was created anew is dropped. Its
// arrival raises OnNotifyMessage on the item and its hook modules. Posting
// works from any thread; everything else runs on the window's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemsMsg.h"
#include "platform/wigo/ItemsTimer.h"

class CItem;
class CItemsWnd;

class CItemsMsgQueue {
public:
    explicit CItemsMsgQueue(CItemsWnd* wnd) : m_wnd(wnd) {}
    ~CItemsMsgQueue();
    CItemsMsgQueue(const CItemsMsgQueue&) = delete;
    CItemsMsgQueue& operator=(const CItemsMsgQueue&) = delete;

    // False when the window's loop has ended (nothing is queued).
    bool Post(const CItem* item, WORD serial, const CItemsMsg& msg, int delayMs);
    void DeleteByMsgID(const CItem* item, int msgId);
    // The item's pending messages (with `msgId` when it is not null).
    CItemsMsgQueArray GetPending(const CItem* item) const;
    int AddTimer(CItem* item, int periodMs);
    bool DeleteTimer(const CItem* item, int id);
    // Drops the item's messages and timers.
    void DropItem(const CItem* item);
    void DropAll();

private:
    struct Pending {
        const CItem* item;
        WORD serial;
        CItemsMsgQue que;
        std::uint64_t batch = 0;
    };
    // The messages one task delivers, in post order; `live` of them are
    // still pending, and the task is cancelled when none is.
    struct Batch {
        CThreadLoop::TaskId task = 0;
        LONGLONG due = 0;  // -1: at once
        std::vector<int> ids;
        std::size_t live = 0;
    };
    void DeliverBatch(std::uint64_t batch);
    void Deliver(int queId);
    // Takes a dropped message out of its batch; with m_lock held. The
    // batch's task when that was its last message, else 0.
    CThreadLoop::TaskId Unbatch(std::uint64_t batch);
    template <class Which>
    void Drop(Which which);
    // Takes a message out of its item's list; with m_lock held.
    void Unlist(const CItem* item, int queId);

    CItemsWnd* m_wnd;
    mutable std::mutex m_lock;  // m_pending and m_lastQueId: posts come from any thread
    std::unordered_map<int, Pending> m_pending;
    std::unordered_map<std::uint64_t, Batch> m_batches;  // not yet started
    std::uint64_t m_lastBatch = 0;
    // Each item's pending messages and timer count, so that an item's
    // destroy drops its own in proportion to them, not to the queue.
    std::unordered_map<const CItem*, std::vector<int>> m_byItem;
    int m_lastQueId = 0;
    std::vector<std::unique_ptr<CItemsTimer>> m_timers;
    std::unordered_map<const CItem*, int> m_timerCount;
    int m_lastTimerId = 0;
};
