// CItem: life, the tree, names and search, class names, modules.
#include "platform/wigo/Item.h"

#include <algorithm>

#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemHitGrid.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

// A static inside the function is set up at the first call, so items built during static
// initialisation can read it too.
std::atomic<bool>& DefaultDefaultDraw()
{
    static std::atomic<bool> enabled{true};
    return enabled;
}

template <class T>
bool EraseOne(std::vector<T*>& v, const T* p)
{
    const auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

template <class T>
bool Holds(const std::vector<T*>& v, const T* p)
{
    return std::find(v.begin(), v.end(), p) != v.end();
}

}  // namespace

// ---- Handles ----

void CItemRef::Link(CItem* item, bool alive) noexcept
{
    // Puts the handle at the head of the item's list. m_link holds the address of the pointer that
    // leads to this handle, be it m_refs or another handle's m_next, so the handle can be taken
    // out without a walk through the list.
    m_item = item;
    m_alive = item && alive;
    if (!item)
        return;
    m_next = item->m_refs;
    m_link = &item->m_refs;
    if (m_next)
        m_next->m_link = &m_next;
    item->m_refs = this;
}

// Marks the handles dead but leaves them linked. It runs when the item is created as well as when
// it is destroyed, so a handle from before either event does not count as alive in the item's next
// life.
void CItem::EndHandleLives()
{
    for (CItemRef* ref = m_refs; ref; ref = ref->m_next)
        ref->m_alive = false;
}

// ---- Life ----

CItem::CItem() : m_defaultDraw(DefaultDefaultDraw().load()) {}

CItem::~CItem()
{
    if (m_created) {
        if (!m_destroying)
            Destroy();
        // Deleted from inside its own Destroy: finish without more events.
        if (m_created)
            FinishDestroy();
    }
    DetachFromParent();
    // Hook modules may still read attach modules while they go.
    while (!m_hooks.empty())
        delete m_hooks.back();
    while (!m_attaches.empty())
        delete m_attaches.back();
    // Each child leaves its list in O(1) as it goes.
    const auto release = [](CItem* child) {
        if (child->m_ownedByParent)
            delete child;  // detaches itself
        else
            child->DetachFromParent();
    };
    // The last entry is read anew each time rather than iterated, because deleting one child may
    // take others out of the list.
    while (m_dormantLast)
        release(m_dormantLast);
    while (!m_children.empty())
        release(*m_children.rbegin());
    // Handles may outlive the item, so none may stay linked to it.
    while (m_refs)
        m_refs->Unlink();
}

// The parent must be created, and may be neither the item itself nor one of its descendants, which
// would close a loop in the tree. False can also mean that the item was created but an event
// handler then ended it, so a caller must not take false as "nothing happened".
bool CItem::Create(CItem* parent)
{
    if (m_created || !parent || !parent->IsCreatedExceptDestroy() || IsAncestorOf(parent))
        return false;
    AttachToParent(parent);
    m_wnd = parent->m_wnd;
    m_serial = m_wnd->RegisterItem(this);
    m_created = true;
    EndHandleLives();
    // Linked after registration, so the item already has its window and serial when it appears
    // among the parent's children.
    parent->LinkChild(this, true);

    // Both notifications run foreign code that may destroy or delete the item; without the guard
    // the next line could touch freed memory.
    CGuard guard(this);
    parent->OnRegistedChildItem(this);
    if (!guard.IsAlive())
        return false;
    RaiseWithHooks(&CItemInterface::OnCreateEnd);
    if (!guard.IsAlive())
        return false;
    UpdateItem(false);
    return true;
}

bool CItem::Create(CItemsWnd* wnd)
{
    if (m_created || !wnd)
        return false;
    DetachFromParent();
    CGuard guard(this);
    if (CItem* old = wnd->GetpCItemBase())
        old->Destroy();
    // Destroying the old base runs event handlers, which may delete this item, create it elsewhere
    // or give the window another base. The conditions are therefore tested again.
    if (guard.IsDeleted() || m_created || wnd->GetpCItemBase())
        return false;
    m_wnd = wnd;
    m_serial = wnd->RegisterItem(this);
    m_created = true;
    EndHandleLives();
    wnd->SetBaseItem(this);
    wnd->ResizeBase();

    // A guard for the new life: the one above was made before the item was created, and was asked
    // just whether the item is deleted.
    CGuard created(this);
    RaiseWithHooks(&CItemInterface::OnCreateEnd);
    if (!created.IsAlive())
        return false;
    UpdateItem(false);
    return true;
}

// Goes from the children to the item's own OnDestroy and then to FinishDestroy. m_destroying turns
// a nested call into a no-op, while m_created stays true until FinishDestroy, so handlers still
// find a created item. If a handler deletes the item, the destructor has finished the work and
// this method must return without touching a member.
void CItem::Destroy()
{
    if (!m_created || m_destroying)
        return;
    m_destroying = true;
    CGuard guard(this);
    // Children first, top to bottom; each one still attached when its turn
    // comes. A child's destroy takes that child out and nothing else, so
    // the snapshot stays exact until something else leaves meanwhile.
    const std::vector<CItem*>& order = GetChildOrder();
    const std::vector<CItem*> children(order.rbegin(), order.rend());
    unsigned removals = m_childRemovals;
    for (CItem* child : children) {
        if (!IsStillChild(child, removals))
            continue;
        const unsigned before = m_childRemovals;
        child->Destroy();
        if (guard.IsDeleted())
            return;
        // One removal is the child's own leaving and is accepted: a count going from 5 to 6 moves
        // `removals` to 6. If it goes to 7, something else left as well; `removals` stays at 5,
        // and the comparison with `before` fails for the later children too.
        if (removals == before && m_childRemovals - before <= 1)
            removals = m_childRemovals;
    }
    RaiseWithHooks(&CItemInterface::OnDestroy);
    if (guard.IsDeleted())
        return;
    FinishDestroy();
}

// The item leaves its window's register (its serial dies) and the list of
// created children. An owned item stays attached to its parent, which
// deletes it later; an item not owned is detached.
void CItem::FinishDestroy()
{
    CancelAnimations();
    if (CItemsWnd* wnd = m_wnd) {
        // A parent being destroyed redraws its whole area, which holds
        // everything its children drew, once for all of them.
        if (!m_parent || !m_parent->m_destroying)
            UpdateItem(false);
        wnd->ForgetItem(this);
        wnd->UnregisterItem(this);
    }
    m_created = false;
    m_destroying = false;
    m_dragging = false;
    // Cleared after UnregisterItem, which still runs with the serial in place.
    m_serial = 0;
    EndHandleLives();
    m_wnd = nullptr;
    if (m_parent) {
        m_parent->UnlinkChild(this, true);
        if (m_ownedByParent)
            m_parent->LinkDormant(this);
        else
            m_parent = nullptr;
    }
}

// Leaves the item in neither of the parent's lists; Create links it among the children once it is
// registered. A dormant item that returns to the same parent just leaves the dormant list.
void CItem::AttachToParent(CItem* parent)
{
    if (m_parent != parent) {
        DetachFromParent();
    } else if (m_place == EPlace::DORMANT) {
        parent->UnlinkDormant(this);
    }
    m_parent = parent;
}

void CItem::DetachFromParent()
{
    if (!m_parent)
        return;
    if (m_place == EPlace::CHILD) {
        m_parent->UnlinkChild(this, true);
    } else if (m_place == EPlace::DORMANT) {
        m_parent->UnlinkDormant(this);
    }
    m_parent = nullptr;
}

// `front` puts the child above its equals, else below: its place number
// goes past all of theirs. A child put on top lands at the end in O(1).
void CItem::LinkChild(CItem* child, bool front)
{
    if (front) {
        // With m_zSeqFront at 4 and m_zSeqBack at -2, a child put in front gets 5 and one put at
        // the back gets -3.
        child->m_zSeq = ++m_zSeqFront;
        // The end is merely a hint to the set: a child with siblings that sort above it still
        // lands in its sorted place.
        child->m_childPos = m_children.emplace_hint(m_children.end(), child);
    } else {
        child->m_zSeq = --m_zSeqBack;
        child->m_childPos = m_children.insert(child).first;
    }
    child->m_place = EPlace::CHILD;
    if (child->m_notifyParentRect)
        ++m_notifyingChildren;
    // The array follows a child put on top; any other change makes it again.
    if (!m_childOrderStale && child->m_childPos == std::prev(m_children.end())) {
        child->m_orderIndex = static_cast<std::uint32_t>(m_childOrder.size());
        m_childOrder.push_back(child);
    } else
        m_childOrderStale = true;
    // Comes after m_place is set, since IndexChild passes over an item that is not a CHILD.
    IndexChild(child);
}

// `leaving` is false when Reorder takes the child out just to link it again; such a move must not
// look like a removal to a Destroy in progress.
void CItem::UnlinkChild(CItem* child, bool leaving)
{
    if (child->m_place != EPlace::CHILD)
        return;
    // Must come before m_place changes, or UnindexChild would skip the child and leave its pointer
    // in the grid.
    UnindexChild(child);
    if (!m_childOrderStale && child->m_childPos == std::prev(m_children.end()))
        m_childOrder.pop_back();
    else
        m_childOrderStale = true;
    // extract, unlike erase, does not walk to the next node.
    m_children.extract(child->m_childPos);
    child->m_place = EPlace::NONE;
    if (child->m_notifyParentRect)
        --m_notifyingChildren;
    if (leaving)
        ++m_childRemovals;
}

// The list runs through the items' own fields, so linking allocates nothing and takes constant
// time.
void CItem::LinkDormant(CItem* child)
{
    child->m_dormantPrev = m_dormantLast;
    child->m_dormantNext = nullptr;
    (m_dormantLast ? m_dormantLast->m_dormantNext : m_dormantFirst) = child;
    m_dormantLast = child;
    child->m_place = EPlace::DORMANT;
}

// Where a neighbour is missing, the child was the first or last, and the parent's own end pointer
// is moved instead.
void CItem::UnlinkDormant(CItem* child)
{
    (child->m_dormantPrev ? child->m_dormantPrev->m_dormantNext : m_dormantFirst) = child->m_dormantNext;
    (child->m_dormantNext ? child->m_dormantNext->m_dormantPrev : m_dormantLast) = child->m_dormantPrev;
    child->m_dormantPrev = child->m_dormantNext = nullptr;
    child->m_place = EPlace::NONE;
}

// A grid that is absent or stale is left alone: GetChildIndex builds it from the full child list
// before handing it out.
void CItem::IndexChild(CItem* child)
{
    if (m_hitGrid && !m_hitGridStale && child->m_place == EPlace::CHILD)
        m_hitGrid->Insert(child);
}

void CItem::UnindexChild(CItem* child)
{
    if (m_hitGrid && !m_hitGridStale && child->m_place == EPlace::CHILD)
        m_hitGrid->Remove(child);
}

// Null tells the caller that there are too few children for a grid to be used. Otherwise the grid
// is made on first demand, and built again when it is stale or worn.
const CItemHitGrid* CItem::GetChildIndex() const
{
    if (m_children.size() < CItemHitGrid::kMinChildren)
        return nullptr;
    if (!m_hitGrid)
        m_hitGrid = std::make_unique<CItemHitGrid>();
    if (m_hitGridStale || m_hitGrid->IsWorn()) {
        m_hitGrid->Build(GetChildOrder(), m_rect.Size());
        m_hitGridStale = false;
    }
    return m_hitGrid.get();
}

// Already above (or below) every sibling of the same level and z-order.
bool CItem::IsAtEdgeOfEquals(bool front) const
{
    // Needs a valid m_childPos, so the item must be linked as a CHILD. Equals lie next to each
    // other in the sorted set, so looking at one neighbour is enough.
    const CChildren& siblings = m_parent->m_children;
    const auto equal = [this](const CItem* other) {
        return other->m_zLevel == m_zLevel && other->m_zOrder == m_zOrder;
    };
    if (front) {
        const auto next = std::next(m_childPos);
        return next == siblings.end() || !equal(*next);
    }
    return m_childPos == siblings.begin() || !equal(*std::prev(m_childPos));
}

void CItem::Reorder(int level, int order, bool front)
{
    // Outside the list of children the values are just stored; LinkChild sorts by them when the
    // item is created.
    if (!m_created || !m_parent || m_place != EPlace::CHILD) {
        m_zLevel = static_cast<BYTE>(level);
        m_zOrder = order;
        return;
    }
    if (level == m_zLevel && order == m_zOrder && IsAtEdgeOfEquals(front))
        return;
    CItem* parent = m_parent;
    const CChildren& siblings = parent->m_children;
    const auto neighbours = [&] {
        return std::make_pair(m_childPos == siblings.begin() ? nullptr : *std::prev(m_childPos),
                              std::next(m_childPos) == siblings.end() ? nullptr : *std::next(m_childPos));
    };
    // The item is updated only if a direct neighbour changed. With siblings P, Q, R from the
    // bottom, moving Q to the top turns its neighbours from (P, R) into (R, none); a new order
    // number that leaves it between P and R redraws nothing.
    const auto before = neighbours();
    // The item leaves the set before its level and order change, because a sorted set breaks if
    // the key of an element inside it changes.
    parent->UnlinkChild(this, false);
    m_zLevel = static_cast<BYTE>(level);
    m_zOrder = order;
    parent->LinkChild(this, front);
    if (neighbours() != before)
        UpdateItem(false);
}

// ---- Tree ----

CItem* CItem::GetBaseItem() const
{
    const CItem* item = this;
    while (item->m_parent)
        item = item->m_parent;
    return const_cast<CItem*>(item);
}

// Index 0 is the bottom child and the highest index the top one. An index out of range gives null.
CItem* CItem::GetChild(int index) const
{
    const int count = GetChildCount();
    if (index < 0 || index >= count)
        return nullptr;
    return GetChildOrder()[static_cast<std::size_t>(index)];
}

// Renews the array from the set when a change has made it stale, and numbers the children by
// position. The result refers to the live array, so a caller that runs code able to change the
// children must copy it first, as Destroy does.
const std::vector<CItem*>& CItem::GetChildOrder() const
{
    if (m_childOrderStale) {
        m_childOrder.assign(m_children.begin(), m_children.end());
        for (std::size_t i = 0; i < m_childOrder.size(); ++i)
            m_childOrder[i]->m_orderIndex = static_cast<std::uint32_t>(i);
        m_childOrderStale = false;
    }
    return m_childOrder;
}

// The window's register answers first, so that an item deleted since the
// snapshot is never read.
bool CItem::HoldsChild(const CItem* item) const
{
    return m_wnd && m_wnd->IsCreatedCItem(item) && item->m_parent == this && item->m_place == EPlace::CHILD;
}

// An item counts as its own ancestor; Create relies on this to refuse itself as parent. Null gives
// false.
bool CItem::IsAncestorOf(const CItem* item) const
{
    for (; item; item = item->m_parent)
        if (item == this)
            return true;
    return false;
}

// Adds the direct children under the point, topmost first, without clearing `out`. PtInRect leaves
// out the right and bottom edges: a child from 10 to 20 holds 10 but not 20.
void CItem::GetChildItemsFromPoint(CPoint point, CItemPtrArray& out) const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->m_visible && (*it)->m_rect.PtInRect(point))
            out.Add(*it);
}

// ---- Names, search, class names ----

void CItem::SetName(const CString& name)
{
    m_name = name;
}

// An empty string places no condition, so two empty strings match whatever item is asked.
bool CItem::Matches(const CString& name, const CString& className) const
{
    return (name.IsEmpty() || m_name == name) && (className.IsEmpty() || ExistClassName(className));
}

// Goes from the bottom child to the top one and adds a child before its descendants. What
// ExtraSearchChildCItem contributes for an item follows its ordinary children.
void CItem::SearchInto(CItemPtrArray& out, const CString& name, const CString& className, bool recursive) const
{
    for (CItem* child : m_children) {
        if (child->Matches(name, className))
            out.Add(child);
        if (recursive)
            child->SearchInto(out, name, className, true);
    }
    const_cast<CItem*>(this)->ExtraSearchChildCItem(out, name, className, recursive);
}

bool CItem::SearchChildCItem(CItemPtrArray& out, const CString& name, const CString& className, bool recursive) const
{
    // `out` may already hold items, so success is judged by growth: from 3 to 4 is a find, 3 to 3
    // is not.
    const INT_PTR before = out.GetSize();
    SearchInto(out, name, className, recursive);
    return out.GetSize() > before;
}

// Gives the first match in the order of the array search: a child, then its whole subtree with
// that child's extra search, then the next sibling. This item's own extra search is asked last.
CItem* CItem::SearchChildCItem(const CString& name, const CString& className, bool recursive) const
{
    for (CItem* child : m_children) {
        if (child->Matches(name, className))
            return child;
        if (recursive)
            if (CItem* found = child->SearchChildCItem(name, className, true))
                return found;
    }
    CItem* extra = nullptr;
    return ExtraSearchChildCItem(extra, name, className, recursive) ? extra : nullptr;
}

bool CItem::ExtraSearchChildCItem(CItem*& out, const CString& name, const CString& className, bool recursive) const
{
    (void)out, (void)name, (void)className, (void)recursive;
    return false;
}

void CItem::ExtraSearchChildCItem(CItemPtrArray& out, const CString& name, const CString& className, bool recursive)
{
    (void)out, (void)name, (void)className, (void)recursive;
}

const CString& CItem::GetTypeidName() const
{
    // typeid of the dereferenced object gives its actual derived class, not CItem.
    return GetRawTypeName(typeid(*this));
}

const CString& CItem::GetTypeidNameBody() const
{
    return GetTypeClassName(typeid(*this));
}

const CString& CItem::GetClassNameW()
{
    return ClassNameOf<CItem>();
}

void CItem::GetClassNames(CStringArray* names) const
{
    if (names)
        names->Add(GetClassNameW());
}

bool CItem::ExistClassName(const CString& name) const
{
    return name == GetClassNameW();
}

// ---- Modules ----

void CItem::RegisterHookModule(CItemHookModule* module)
{
    // The number tells this registration from an earlier one by a module at the same address.
    module->m_registration = ++m_hookRegistrations;
    m_hooks.push_back(module);
}

void CItem::UnregisterHookModule(CItemHookModule* module)
{
    EraseOne(m_hooks, module);
}

void CItem::RegisterAttachModule(CItemsAttachModule* module)
{
    m_attaches.push_back(module);
}

void CItem::UnregisterAttachModule(CItemsAttachModule* module)
{
    EraseOne(m_attaches, module);
}

bool CItem::HasHookModule(const CItemHookModule* module) const
{
    return Holds(m_hooks, module);
}

// Compares the module's exact dynamic type, so a module of a derived class is not found under its
// base's name. Of several modules of one type, the one registered first is returned.
CItemHookModule* CItem::GetHookModule(const CString& rawTypeName) const
{
    for (CItemHookModule* m : m_hooks)
        if (GetRawTypeName(typeid(*m)) == rawTypeName)
            return m;
    return nullptr;
}

CItemsAttachModule* CItem::GetAttachModule(const CString& rawTypeName) const
{
    for (CItemsAttachModule* m : m_attaches)
        if (GetRawTypeName(typeid(*m)) == rawTypeName)
            return m;
    return nullptr;
}

bool CItem::DeleteHookModule(CItemHookModule* module)
{
    // The pointer is compared with the registered ones before it is dereferenced, so a module that
    // has already left the item gives false. The delete itself takes the module out of the list.
    if (!module || !HasHookModule(module))
        return false;
    delete module;
    return true;
}

bool CItem::DeleteHookModule(const CString& rawTypeName)
{
    return DeleteHookModule(GetHookModule(rawTypeName));
}

bool CItem::DeleteAttachModule(CItemsAttachModule* module)
{
    if (!module || !Holds(m_attaches, module))
        return false;
    delete module;
    return true;
}

bool CItem::DeleteAttachModule(const CString& rawTypeName)
{
    return DeleteAttachModule(GetAttachModule(rawTypeName));
}

// Calls the modules in order of registration until `invoke` returns true. The result says whether
// the item is still alive, not whether a module stopped the round. Modules registered during the
// round are not called in it.
bool CItem::ForEachHookModule(bool (*invoke)(void*, CItemInterface&), void* call)
{
    CGuard guard(this);
    // The snapshot lives on the stack for the usual few modules. A module
    // is called only while it is still registered under the same
    // registration, so one deleted meanwhile is skipped even when a new
    // module took its address.
    struct Entry {
        CItemHookModule* module;
        unsigned registration;
    };
    constexpr std::size_t kLocal = 8;
    Entry local[kLocal];
    std::vector<Entry> heap;
    const std::size_t n = m_hooks.size();
    Entry* snapshot = local;
    if (n > kLocal) {
        heap.resize(n);
        snapshot = heap.data();
    }
    for (std::size_t i = 0; i < n; ++i)
        snapshot[i] = Entry{m_hooks[i], m_hooks[i]->m_registration};
    for (std::size_t i = 0; i < n; ++i) {
        // Tested before m_hooks is read again, since the previous call may have ended the item and
        // its list with it.
        if (!guard.IsAlive())
            return false;
        const Entry& e = snapshot[i];
        if (HasHookModule(e.module) && e.module->m_registration == e.registration && invoke(call, *e.module))
            break;
    }
    return guard.IsAlive();
}

bool CItem::HookPaintsOpaquely(const CRect& rect, const CRect& clip) const
{
    // One opaque module is enough, and the modules after it are not asked.
    for (CItemHookModule* module : m_hooks)
        if (module->PaintsOpaquely(rect, clip))
            return true;
    return false;
}

CItemHookModule::CItemHookModule(CItem* item) : m_item(item)
{
    // Registration happens in the base constructor, before the derived part is built, so a lookup
    // by type name does not match the module until its construction is complete.
    if (m_item)
        m_item->RegisterHookModule(this);
}

CItemHookModule::~CItemHookModule()
{
    // Because the module signs itself off here, a plain delete is enough to remove it from its
    // item.
    if (m_item)
        m_item->UnregisterHookModule(this);
}

CItemsAttachModule::CItemsAttachModule(CItem* item) : m_item(item)
{
    if (m_item)
        m_item->RegisterAttachModule(this);
}

CItemsAttachModule::~CItemsAttachModule()
{
    if (m_item)
        m_item->UnregisterAttachModule(this);
}

// ---- Defaults ----

void CItem::SetDefaultDefaultDrawEnable(bool enable)
{
    // Affects items constructed from now on; existing ones keep the value they copied into
    // m_defaultDraw.
    DefaultDefaultDraw().store(enable);
}

bool CItem::GetDefaultDefaultDrawEnable()
{
    return DefaultDefaultDraw().load();
}
