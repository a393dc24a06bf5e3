// CItemsUpdateSuspend: a scope that holds a module's updates back. The
// module counts the open scopes; the end of the outermost one runs its
// update. A module deleted meanwhile is left alone.
//
// The module T has `int m_suspend`, `std::shared_ptr<bool> m_life` and
// `void OnUpdateResume()`, and befriends CItemsUpdateSuspend<T>.
#pragma once

#include <memory>

template <class T>
class CItemsUpdateSuspend {
public:
    explicit CItemsUpdateSuspend(T* module) : m_module(module)
    {
        if (module) {
            m_alive = module->m_life;
            ++module->m_suspend;
        }
    }
    virtual ~CItemsUpdateSuspend()
    {
        if (!m_alive.expired() && --m_module->m_suspend == 0)
            m_module->OnUpdateResume();
    }
    CItemsUpdateSuspend(const CItemsUpdateSuspend&) = delete;
    CItemsUpdateSuspend& operator=(const CItemsUpdateSuspend&) = delete;

private:
    T* m_module;
    std::weak_ptr<bool> m_alive;
};
