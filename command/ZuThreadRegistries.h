// The per-thread registries of live command objects: one registry per
// thread, kept in a process-wide map from thread id, and one lock per kind
// that every access takes, to the map and to any registry in it. An object
// joins the registry of the thread that makes it and remembers it, so it
// leaves that very registry when it is destroyed, on whatever thread. The
// registries of threads that have ended stay until the process ends
// (thread ids are never reused).
#pragma once

#include <map>
#include <memory>

#include "platform/afx/Map.h"
#include "platform/winapi/Thread.h"

// Objects of type T with a value V each, for one thread. Every member takes
// the kind's lock.
template <class T, class V>
class CZuThreadRegistry {
public:
    using Object = T;
    using Value = V;

    explicit CZuThreadRegistry(CRITICAL_SECTION& lock) : m_lock(lock) {}
    CZuThreadRegistry(const CZuThreadRegistry&) = delete;
    CZuThreadRegistry& operator=(const CZuThreadRegistry&) = delete;

    void Add(const T* object, V value)
    {
        CCriticalSectionLock guard(m_lock);
        m_map.SetAt(object, value);
    }
    void Remove(const T* object)
    {
        CCriticalSectionLock guard(m_lock);
        m_map.RemoveKey(object);
    }
    bool Holds(const T* object) const
    {
        CCriticalSectionLock guard(m_lock);
        return m_map.PLookupValue(object) != nullptr;
    }
    bool Holds(const T* object, V value) const
    {
        CCriticalSectionLock guard(m_lock);
        const V* found = m_map.PLookupValue(object);
        return found && *found == value;
    }

private:
    template <class>
    friend class CZuThreadRegistries;
    CRITICAL_SECTION& m_lock;
    CMap<const T*, const T*, V, V> m_map;
};

// Every thread's registry of one kind: Registry is a CZuThreadRegistry or
// a class derived from it.
template <class Registry>
class CZuThreadRegistries {
    using T = typename Registry::Object;
    using V = typename Registry::Value;

public:
    explicit CZuThreadRegistries(CRITICAL_SECTION& lock) : m_lock(lock) {}
    CZuThreadRegistries(const CZuThreadRegistries&) = delete;
    CZuThreadRegistries& operator=(const CZuThreadRegistries&) = delete;

    // The calling thread's registry, made on its first request.
    Registry* ForCurrentThread()
    {
        const DWORD thread = GetCurrentThreadId();
        CCriticalSectionLock guard(m_lock);
        std::unique_ptr<Registry>& registry = m_threads[thread];
        if (!registry)
            registry = std::make_unique<Registry>(m_lock);
        return registry.get();
    }
    // Whether any thread's registry holds the object (with that value).
    bool AnyHolds(const T* object) const
    {
        CCriticalSectionLock guard(m_lock);
        for (const auto& [thread, registry] : m_threads)
            if (registry->m_map.PLookupValue(object))
                return true;
        return false;
    }
    // The value the object is held with, in whichever thread's registry
    // holds it; false when none does.
    bool FindAny(const T* object, V& value) const
    {
        CCriticalSectionLock guard(m_lock);
        for (const auto& [thread, registry] : m_threads) {
            if (const V* found = registry->m_map.PLookupValue(object)) {
                value = *found;
                return true;
            }
        }
        return false;
    }
    bool AnyHolds(const T* object, V value) const
    {
        CCriticalSectionLock guard(m_lock);
        for (const auto& [thread, registry] : m_threads) {
            const V* found = registry->m_map.PLookupValue(object);
            if (found && *found == value)
                return true;
        }
        return false;
    }

private:
    CRITICAL_SECTION& m_lock;
    std::map<DWORD, std::unique_ptr<Registry>> m_threads;
};
