// The list of every items window of the process.
#pragma once

#include <mutex>
#include <vector>

#include "platform/winapi/Types.h"

class CItem;
class CItemsWnd;

// The items windows of the process, in order of construction. Guarded by
// one process-wide lock: ask it with FindFromLast, or walk it under Lock()
// or over GetSnapshot().
class CItemsWndArray {
public:
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(m_lock); }
    // Under Lock().
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_wnds.size()); }
    CItemsWnd* GetAt(INT_PTR index) const { return m_wnds[static_cast<std::size_t>(index)]; }
    // Taking the lock.
    std::vector<CItemsWnd*> GetSnapshot() const;
    // Asks `match(wnd)` of each window from the last to the first, with
    // the list locked, and answers the first window it says true of, or
    // null. Under the lock no window can go, so `match` may read any
    // window's thread id and register (and post to it); it must not take
    // the list's lock, nor read another thread's items.
    template <class Match>
    CItemsWnd* FindFromLast(Match&& match) const
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_wnds.rbegin(); it != m_wnds.rend(); ++it)
            if (match(*it))
                return *it;
        return nullptr;
    }
    bool Contains(const CItemsWnd* wnd) const;
    // The window that holds `item` among its created items (with `serial`
    // when given), asked from the last window to the first; null when none.
    // Answers from any thread.
    CItemsWnd* FindItemsWndOfItem(const CItem* item) const;
    CItemsWnd* FindItemsWndOfItem(const CItem* item, WORD serial) const;

private:
    friend class CItemsWnd;
    void Add(CItemsWnd* wnd);
    void Remove(CItemsWnd* wnd);

    mutable std::mutex m_lock;
    std::vector<CItemsWnd*> m_wnds;
};
