// CZuItemThreadLink: carries work to the thread of an item. Items and their
// modules are touched only on the thread of their items window, but some
// callbacks run elsewhere: the hooks on a host's window run on the host's
// thread while the stage's items may live on a stage thread. A module that
// holds a link hands such work over; the work runs there only while the
// link (and so the module and its item) still exists and the item is
// created.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/winapi/MessageLoop.h"

class CItem;

class CZuItemThreadLink {
public:
    // Notes the item's thread: that of its items window, else the calling one.
    explicit CZuItemThreadLink(CItem* item);
    // Work handed over and not run yet then does nothing.
    ~CZuItemThreadLink();
    CZuItemThreadLink(const CZuItemThreadLink&) = delete;
    CZuItemThreadLink& operator=(const CZuItemThreadLink&) = delete;

    DWORD GetItemThreadID() const { return m_thread; }
    bool IsItemThread() const;
    // On the item's thread: `work` runs now. Elsewhere it is queued to the
    // item's thread as a run-once task (false when that thread has ended).
    bool Run(std::function<void()> work);

private:
    CItem* const m_item;
    const DWORD m_thread;
    const CThreadLoop m_loop;
    const std::shared_ptr<std::atomic<bool>> m_alive;
};
