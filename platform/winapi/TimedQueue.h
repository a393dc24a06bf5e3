// TimedQueue: the entries of a thread's queue that wait for a time, taken
// smallest first by their operator>. A min-heap, with beside it a run of
// entries that came in order: a periodic timer is re-armed after the ones
// that fired before it, and tasks posted with one delay come in order, so
// most entries join and leave the run at O(1) instead of the heap's
// O(log n). Internal to the platform layer.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace winapi_detail {

template <class T>
class TimedQueue {
public:
    bool empty() const { return m_heap.empty() && m_run.empty(); }
    const T& front() const { return FrontInRun() ? m_run.front() : m_heap.front(); }
    void push(const T& entry)
    {
        if (m_run.empty() || !(m_run.back() > entry)) {
            m_run.push_back(entry);
        } else {
            m_heap.push_back(entry);
            std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
        }
    }
    void pop()
    {
        if (FrontInRun()) {
            m_run.pop_front();
        } else {
            std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
            m_heap.pop_back();
        }
    }
    void clear()
    {
        m_heap.clear();
        m_run.clear();
    }

private:
    bool FrontInRun() const { return !m_run.empty() && (m_heap.empty() || m_heap.front() > m_run.front()); }

    std::vector<T> m_heap;  // a min-heap
    std::deque<T> m_run;    // in order
};

}  // namespace winapi_detail
