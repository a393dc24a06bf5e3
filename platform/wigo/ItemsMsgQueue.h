// The pending item messages and the item timers of one items window.
//
// A message is queued as a task of the window's thread loop, with its
// delay (below 0: in post order at once; 0 or more: due after that many
// ms, equal due times in post order), and is kept here under a queue id
// until it runs. It is addressed to the item and its serial: it arrives
// only while the window's register still holds that pair, so a message for
// an item that died, was destroyed or was created anew is dropped. Its
// arrival raises OnNotifyMessage on the item and its hook modules. Posting
// works from any thread; everything else runs on the window's thread.
#pragma once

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
        CThreadLoop::TaskId task = 0;
    };
    void Deliver(int queId);
    template <class Which>
    void Drop(Which which);
    // Takes a message out of its item's list; with m_lock held.
    void Unlist(const CItem* item, int queId);

    CItemsWnd* m_wnd;
    mutable std::mutex m_lock;  // m_pending and m_lastQueId: posts come from any thread
    std::unordered_map<int, Pending> m_pending;
    // Each item's pending messages and timer count, so that an item's
    // destroy drops its own in proportion to them, not to the queue.
    std::unordered_map<const CItem*, std::vector<int>> m_byItem;
    int m_lastQueId = 0;
    std::vector<std::unique_ptr<CItemsTimer>> m_timers;
    std::unordered_map<const CItem*, int> m_timerCount;
    int m_lastTimerId = 0;
};
