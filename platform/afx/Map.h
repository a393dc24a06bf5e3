// MFC maps. Every map iterates in insertion order (a replaced value keeps
// its place), so results never depend on hashing. Hash-size hints are
// accepted and used only to reserve.
#pragma once

#include <unordered_map>
#include <utility>

#include "platform/afx/String.h"

struct ZuPosition;
using POSITION = ZuPosition*;
// The position before the first element, for loops that test it.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
    struct Node {
        KEY key;
        VALUE value;
        Node* prev;
        Node* next;
    };

public:
    CMap() = default;
    explicit CMap(INT_PTR blockSize) { (void)blockSize; }
    virtual ~CMap() { RemoveAll(); }
    CMap(const CMap& other) { CopyFrom(other); }
    CMap& operator=(const CMap& other)
    {
        if (this != &other) {
            RemoveAll();
            CopyFrom(other);
        }
        return *this;
    }
    CMap(CMap&& other) noexcept { Swap(other); }
    CMap& operator=(CMap&& other) noexcept
    {
        if (this != &other) {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }

    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE)
    {
        (void)allocNow;
        m_index.reserve(hashSize);
    }
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_index.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_index.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return FALSE;
        value = it->second->value;
        return TRUE;
    }
    // The stored value, or null (ours: a pointer into the map).
    const VALUE* PLookupValue(ARG_KEY key) const
    {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &it->second->value;
    }
    VALUE* PLookupValue(ARG_KEY key)
    {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &it->second->value;
    }
    // The value of `key`, added value-initialised when absent.
    VALUE& operator[](ARG_KEY key)
    {
        if (VALUE* v = PLookupValue(key))
            return *v;
        return Insert(KEY(key), VALUE())->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return FALSE;
        Node* node = it->second;
        m_index.erase(it);
        Unlink(node);
        delete node;
        return TRUE;
    }
    void RemoveAll()
    {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_index.clear();
    }

    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_head); }
    // BEFORE_START_POSITION stands for the first element.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        const Node* node = pos == BEFORE_START_POSITION ? m_head : reinterpret_cast<const Node*>(pos);
        key = node->key;
        value = node->value;
        pos = reinterpret_cast<POSITION>(node->next);
    }

    // Iteration in insertion order (ours): f(key, value).
    template <class F>
    void ForEach(F&& f) const
    {
        for (const Node* n = m_head; n; n = n->next)
            f(n->key, n->value);
    }

private:
    Node* Insert(KEY key, VALUE value)
    {
        Node* node = new Node{std::move(key), std::move(value), m_tail, nullptr};
        try {
            m_index.emplace(node->key, node);
        } catch (...) {
            delete node;
            throw;
        }
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        return node;
    }
    void Unlink(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
    }
    void CopyFrom(const CMap& other)
    {
        for (const Node* n = other.m_head; n; n = n->next)
            Insert(n->key, n->value);
    }
    void Swap(CMap& other) noexcept
    {
        std::swap(m_head, other.m_head);
        std::swap(m_tail, other.m_tail);
        m_index.swap(other.m_index);
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    std::unordered_map<KEY, Node*> m_index;
};

class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {
public:
    using CMap::CMap;
};
class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {
public:
    using CMap::CMap;
};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
    using CMap::CMap;
};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
public:
    using CMap::CMap;
};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
public:
    using CMap::CMap;
};

// A pointer map of one key and value type; the base names the MFC base
// class and is kept only for the declaration's shape.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public CMap<KEY, const KEY&, VALUE, VALUE> {
public:
    using CMap<KEY, const KEY&, VALUE, VALUE>::CMap;
};
