// CItemsWnd: the register of items, the process-wide list, scaling.
#include "platform/wigo/ItemsWnd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

#include "platform/winapi/Thread.h"
#include "platform/winapi/WindowState.h"

// ---- The process-wide list ----

void CItemsWndArray::Add(CItemsWnd* wnd)
{
    std::lock_guard guard(m_lock);
    m_wnds.push_back(wnd);
}

void CItemsWndArray::Remove(CItemsWnd* wnd)
{
    std::lock_guard guard(m_lock);
    m_wnds.erase(std::remove(m_wnds.begin(), m_wnds.end(), wnd), m_wnds.end());
}

std::vector<CItemsWnd*> CItemsWndArray::GetSnapshot() const
{
    std::lock_guard guard(m_lock);
    return m_wnds;
}

bool CItemsWndArray::Contains(const CItemsWnd* wnd) const
{
    std::lock_guard guard(m_lock);
    return std::find(m_wnds.begin(), m_wnds.end(), wnd) != m_wnds.end();
}

CItemsWnd* CItemsWndArray::FindItemsWndOfItem(const CItem* item) const
{
    return FindFromLast([item](const CItemsWnd* wnd) { return wnd->IsCreatedCItem(item); });
}

CItemsWnd* CItemsWndArray::FindItemsWndOfItem(const CItem* item, WORD serial) const
{
    return FindFromLast([item, serial](const CItemsWnd* wnd) { return wnd->IsCreatedCItem(item, serial); });
}

CItemsWndArray* CItemsWnd::GetpCItemsWnds()
{
    // Made on first use and never destroyed, so windows that outlive
    // static destruction still find it.
    static CItemsWndArray* const list = new CItemsWndArray;
    return list;
}

// ---- The register ----

WORD CItemsWnd::CItemManager::Register(const CItem* item)
{
    if (++m_lastSerial == 0)
        m_lastSerial = 1;
    m_map.Set(item, m_lastSerial);
    return m_lastSerial;
}

// Items near each other in memory (made one after the other) get slots
// near each other, so that walking a tree walks the table in order; each
// 64 KB block of addresses starts at a hashed place, so that blocks do not
// pile onto the same slots.
std::size_t CItemsWnd::CMapItem::Home(const CItem* item) const
{
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
    const std::uint64_t block = ((key >> 16) * 0x9E3779B97F4A7C15ull) >> 32;
    return static_cast<std::size_t>((key >> 4) + block) & (m_slots.size() - 1);
}

const WORD* CItemsWnd::CMapItem::Find(const CItem* item) const
{
    if (!item || m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(item);; i = (i + 1) & mask) {
        if (m_slots[i].item == item)
            return &m_slots[i].serial;
        if (!m_slots[i].item)
            return nullptr;
    }
}

void CItemsWnd::CMapItem::Set(const CItem* item, WORD serial)
{
    if (2 * (m_count + 1) > m_slots.size())
        Grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = Home(item);
    while (m_slots[i].item && m_slots[i].item != item)
        i = (i + 1) & mask;
    if (!m_slots[i].item)
        ++m_count;
    m_slots[i] = Slot{item, serial};
}

// Linear probing without tombstones: the entries after the hole that
// belong before it move back into it.
void CItemsWnd::CMapItem::Erase(const CItem* item)
{
    if (!item || m_slots.empty())
        return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = Home(item);
    while (m_slots[hole].item != item) {
        if (!m_slots[hole].item)
            return;
        hole = (hole + 1) & mask;
    }
    --m_count;
    for (std::size_t i = (hole + 1) & mask; m_slots[i].item; i = (i + 1) & mask) {
        const std::size_t home = Home(m_slots[i].item);
        // The entry may move back when its home does not lie in (hole, i].
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            m_slots[hole] = m_slots[i];
            hole = i;
        }
    }
    m_slots[hole] = Slot{};
}

void CItemsWnd::CMapItem::Grow()
{
    std::vector<Slot> old(std::max<std::size_t>(16, 2 * m_slots.size()));
    old.swap(m_slots);
    m_count = 0;
    for (const Slot& slot : old)
        if (slot.item)
            Set(slot.item, slot.serial);
}

CItemsWnd::CItemsWnd()
    : m_threadId(GetCurrentThreadId()), m_loop(CThreadLoop::Current()), m_life(std::make_shared<CItemsWnd*>(this)),
      m_queue(this)
{
    GetpCItemsWnds()->Add(this);
}

CItemsWnd::~CItemsWnd()
{
    if (m_hWnd)
        DestroyWindow();
    if (CItem* base = GetpCItemBase())
        base->Destroy();
    // From here on no thread can post to the window's items.
    GetpCItemsWnds()->Remove(this);
    *m_life = nullptr;
    m_queue.DropAll();
    m_periodic.reset();
}

WORD CItemsWnd::RegisterItem(CItem* item)
{
    std::lock_guard guard(m_lock);
    return m_items.Register(item);
}

void CItemsWnd::UnregisterItem(CItem* item)
{
    std::lock_guard guard(m_lock);
    m_items.Unregister(item);
}

bool CItemsWnd::LookupSerial(const CItem* item, WORD& serial) const
{
    std::lock_guard guard(m_lock);
    const WORD* found = m_items.GetMapItem().Find(item);
    if (!found)
        return false;
    serial = *found;
    return true;
}

bool CItemsWnd::IsCreatedCItem(const CItem* item) const
{
    std::lock_guard guard(m_lock);
    return m_items.GetMapItem().IsExistItem(item);
}

bool CItemsWnd::IsCreatedCItem(const CItem* item, WORD serial) const
{
    std::lock_guard guard(m_lock);
    return m_items.GetMapItem().IsExistItem(item, serial);
}

bool CItemsWnd::SearchItem(CItemPtrArray& out, const CString& name, const CString& className) const
{
    const INT_PTR before = out.GetSize();
    if (CItem* base = GetpCItemBase()) {
        if (base->Matches(name, className))
            out.Add(base);
        base->SearchChildCItem(out, name, className, true);
    }
    return out.GetSize() > before;
}

CItem* CItemsWnd::SearchItem(const CString& name, const CString& className) const
{
    CItem* base = GetpCItemBase();
    if (!base || base->Matches(name, className))
        return base;
    return base->SearchChildCItem(name, className, true);
}

void CItemsWnd::GetItems(CItemPtrArray& out) const
{
    if (CItem* base = GetpCItemBase()) {
        out.Add(base);
        base->SearchChildCItem(out, CString(), CString(), true);
    }
}

// A destroyed item lets go of what the window did for it: the capture,
// the periodic press, the hover wait, its messages and timers, its modal
// state. The window's handles to it turn null as its serial dies.
void CItemsWnd::ForgetItem(CItem* item)
{
    if (GetCapturedItem() == item)
        SetCapturedItem(nullptr, false);
    if (GetTouchItem() == item)
        StopPeriodic();
    if (m_hoverItem.GetAlive() == item)
        StopHover();
    ToolTipForget(item);
    m_queue.DropItem(item);
    std::erase_if(m_modal, [item](CModalState* state) {
        if (state->item != item)
            return false;
        state->ended = true;
        return true;
    });
}

bool CItemsWnd::IsModalItem(const CItem* item) const
{
    return std::any_of(m_modal.begin(), m_modal.end(), [item](const CModalState* s) { return s->item == item; });
}

// ---- Item messages ----

bool CItemsWnd::PostItemMessage(const CItem* item, const CItemsMsg& msg, int delayMs)
{
    // Posted under the list's lock: the window cannot go meanwhile.
    bool posted = false;
    GetpCItemsWnds()->FindFromLast([&](CItemsWnd* wnd) {
        WORD serial;
        if (!wnd->LookupSerial(item, serial))
            return false;
        posted = wnd->m_queue.Post(item, serial, msg, delayMs);
        return true;
    });
    return posted;
}

void CItemsWnd::DeliverItemMessage(CItem* item, const CItemsMsg& msg)
{
    item->RaiseWithHooks(&CItemInterface::OnNotifyMessage, msg);
}

// ---- Focus and capture ----

void CItemsWnd::TakeFocus(CItem* item)
{
    if (m_hWnd && ::GetFocus() != m_hWnd) {
        // WM_SETFOCUS hands the window's focus to the item.
        m_focusSave.Reset(item);
        ::SetFocus(m_hWnd);
        if (::GetFocus() == m_hWnd)
            return;
    }
    SetFocusItem(item);
}

void CItemsWnd::SetFocusItem(CItem* item)
{
    CItem* old = GetFocusItem();
    if (item == old)
        return;
    m_focus.Reset(item);
    if (old) {
        const CItem::CGuard alive(item);
        old->UpdateItem(false);
        old->OnKillFocus();
        if (item && !alive.IsAlive())
            return;
    }
    if (item && GetFocusItem() == item) {
        item->UpdateItem(false);
        item->OnSetFocus();
    }
}

// The window holds the system's capture while one of its items holds the
// item capture. `notify`: the item losing it hears OnCaptureChanged.
void CItemsWnd::SetCapturedItem(CItem* item, bool notify)
{
    CItem* old = GetCapturedItem();
    if (item == old)
        return;
    m_captured.Reset(item);
    if (m_hWnd) {
        if (item && ::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
        else if (!item && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    if (old && notify)
        old->OnCaptureChanged();
}

// ---- Scaling ----

double CItemsWnd::GetScale() const
{
    if (!m_scalable || m_fixedSize.cx <= 0 || m_fixedSize.cy <= 0 || m_clientSize.cx <= 0 || m_clientSize.cy <= 0)
        return 1.0;
    // Below the minimum size the window scales no further: it shows a
    // part of the tree at the minimum size's scale.
    const double cx = std::max(m_clientSize.cx, m_minSize.cx), cy = std::max(m_clientSize.cy, m_minSize.cy);
    double s = std::min(cx / m_fixedSize.cx, cy / m_fixedSize.cy);
    if (!m_scalableAbove)
        s = std::min(s, 1.0);
    return s;
}

namespace {

// A scaled coordinate; values beyond the 32-bit range saturate.
int ToCoordinate(double v)
{
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

// The scaled base space is centred in the client area.
CPoint CItemsWnd::GetBasePosition() const
{
    const double s = GetScale();
    if (s == 1.0 && !m_scalable)
        return CPoint(0, 0);
    const auto off = [s](LONG client, LONG fixed) {
        return fixed > 0 ? ToCoordinate(std::round((client - fixed * s) / 2)) : 0;
    };
    return CPoint(std::max(0, off(m_clientSize.cx, m_fixedSize.cx)), std::max(0, off(m_clientSize.cy, m_fixedSize.cy)));
}

CPoint CItemsWnd::CalcScalePoint(const CPoint& point, int mode) const
{
    const double s = GetScale();
    const CPoint origin = GetBasePosition();
    if (mode == 0)
        return origin + CSize(ToCoordinate(std::round(point.x * s)), ToCoordinate(std::round(point.y * s)));
    return CPoint(ToCoordinate(std::floor((static_cast<double>(point.x) - origin.x) / s)),
                  ToCoordinate(std::floor((static_cast<double>(point.y) - origin.y) / s)));
}

CRect CItemsWnd::CalcScaleRect(const CRect& rect, int mode) const
{
    return CRect(CalcScalePoint(rect.TopLeft(), mode), CalcScalePoint(rect.BottomRight(), mode));
}
