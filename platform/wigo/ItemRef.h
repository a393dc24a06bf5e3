// CItemRef: the weak handle to an item, and the one way to keep an item
// pointer beyond a call. Whatever follows an item it does not own holds
// one: the modules that follow another item, the items window's base,
// capture, focus, touch, mouse, hover and drag items, and the views' hot
// rows, anchors, cursors and edit targets. None of them keeps a raw item
// pointer that someone must remember to clear. On the stack it is
// CItem::CGuard, the watch kept around a call out that may end the item.
//
// What it answers. Get: the item until it is deleted, then null; a
// destroyed item stays, since its creator may create it again. IsAlive and
// GetAlive: the item only while it is in the life the handle took it in,
// that is until it is deleted, destroyed (its serial dies) or created (it
// gets a serial); that life never comes back, not even when the item is
// created again under the serial it had. A copy, a moved-to handle and an
// assigned one answer as their source did; the moved-from handle is empty.
//
// Costs. The link is held in the handle (three pointers and a flag):
// taking, copying, moving, assigning, resetting and dropping a handle cost
// O(1) and allocate nothing. An item keeps its handles in a list; its
// deletion, destroy and create each walk that list once, O(handles on it),
// never a walk of all handles.
//
// Threads. An item belongs to the thread of its items window, and its
// handles are taken, copied, read and dropped on that thread only. A
// handle calls no code of the item or of anyone else, so no reaction can
// run while one is being copied or moved: the item dies only between two
// calls on the handle, never during one.
//
// A handle knows nothing of the items window. One that outlives its window
// sees its item destroyed with the window's tree (IsAlive turns false),
// and Get goes on answering for as long as the item object lives.
#pragma once

class CItem;

class CItemRef {
public:
    CItemRef() noexcept = default;
    explicit CItemRef(CItem* item) noexcept { Link(item, true); }
    CItemRef(const CItemRef& other) noexcept { Link(other.m_item, other.m_alive); }
    CItemRef(CItemRef&& other) noexcept { Take(other); }
    CItemRef& operator=(const CItemRef& other) noexcept
    {
        if (this != &other) {
            Unlink();
            Link(other.m_item, other.m_alive);
        }
        return *this;
    }
    CItemRef& operator=(CItemRef&& other) noexcept
    {
        if (this != &other) {
            Unlink();
            Take(other);
        }
        return *this;
    }
    ~CItemRef() { Unlink(); }

    // Takes `item` (null: nothing) in the life it is in now.
    void Reset(CItem* item = nullptr) noexcept
    {
        Unlink();
        Link(item, true);
    }

    CItem* Get() const { return m_item; }
    bool IsDeleted() const { return m_item == nullptr; }
    bool IsAlive() const { return m_alive; }
    CItem* GetAlive() const { return m_alive ? m_item : nullptr; }

private:
    friend class CItem;

    // Puts the handle at the head of the item's list (Item.cpp).
    void Link(CItem* item, bool alive) noexcept;
    // `other`'s place in the list becomes this handle's.
    void Take(CItemRef& other) noexcept
    {
        m_item = other.m_item;
        m_alive = other.m_alive;
        m_next = other.m_next;
        m_link = other.m_link;
        if (m_link)
            *m_link = this;
        if (m_next)
            m_next->m_link = &m_next;
        other.Clear();
    }
    void Unlink() noexcept
    {
        if (m_link)
            *m_link = m_next;
        if (m_next)
            m_next->m_link = m_link;
        Clear();
    }
    void Clear() noexcept
    {
        m_item = nullptr;
        m_next = nullptr;
        m_link = nullptr;
        m_alive = false;
    }

    CItem* m_item = nullptr;
    CItemRef* m_next = nullptr;   // the next handle on the item
    CItemRef** m_link = nullptr;  // what points at this handle: the item's head or the previous m_next
    bool m_alive = false;         // the item is still in the life it was taken in
};
