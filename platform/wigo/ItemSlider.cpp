/*
 * Keeps an integer position within a range and turns it into pixel rectangles for up to three
 * child items along a track. Settings, presses, wheel notches and thumb drags that move the
 * position go through SetPos, which clamps, stores, lays out and then raises the change event.
 * ThumbStart maps a position to a pixel, and the drag code applies the inverse. A user operation
 * is opened by a press or wheel turn and closed by EndUserOperation; in between, the shared press
 * place drives the repeated steps.
 */
#include "platform/wigo/ItemSlider.h"

#include <algorithm>

#include "platform/afx/TypeName.h"
#include "platform/winapi/Messages.h"

CItemSlider::CItemSlider() = default;

CItemSlider::~CItemSlider()
{
    // Runs while this class's overrides and part references still exist; by the time the base
    // destructor runs, both are gone.
    Destroy();
}

const CString& CItemSlider::GetClassNameW()
{
    return ClassNameOf<CItemSlider>();
}

void CItemSlider::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemSlider::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

// ---- Settings ----

void CItemSlider::SetMode(int mode)
{
    mode = mode == VHMODE_VERTICAL ? VHMODE_VERTICAL : VHMODE_HORIZONTAL;
    if (mode == m_mode)
        return;
    m_mode = mode;
    Layout();
    UpdateItem(false);
}

void CItemSlider::SetRange(int low, int high)
{
    if (low > high)
        std::swap(low, high);
    if (low == m_low && high == m_high)
        return;
    m_low = low;
    m_high = high;
    // The new ends are stored first because SetPos clamps against them. With the position at 80,
    // changing 0..100 to 0..50 calls SetPos(50), which does the layout and raises the event as not
    // caused by the user.
    const int pos = std::clamp(m_pos, m_low, m_high);
    if (pos != m_pos) {
        SetPos(pos, false);
        return;
    }
    Layout();
}

void CItemSlider::SetThumbSize(const CSize& size)
{
    if (size == m_thumbSize)
        return;
    m_thumbSize = size;
    Layout();
}

CSize CItemSlider::GetThumbSize() const
{
    const CItem* thumb = GetThumb();
    return thumb ? thumb->GetSize() : m_thumbSize;
}

void CItemSlider::SetMoveValue(int value)
{
    m_moveValue = std::max(value, 1);
}

void CItemSlider::SetMouseWheelMoveVal(int value)
{
    m_wheelValue = std::max(value, 0);
}

void CItemSlider::SetPos(int pos, bool user)
{
    pos = std::clamp(pos, m_low, m_high);
    if (pos == m_pos)
        return;
    // The event comes last, so a handler already reads the new position, and nothing here touches
    // the slider after it.
    m_pos = pos;
    Layout();
    OnSliderPositionChanged(user);
}

// ---- Layout ----

int CItemSlider::TrackLength() const
{
    // Never negative, so that the clamp in ThumbLength has a valid upper bound.
    return std::max<int>(IsVertical() ? GetSize().cy : GetSize().cx, 0);
}

int CItemSlider::Thickness() const
{
    return std::max<int>(IsVertical() ? GetSize().cx : GetSize().cy, 0);
}

int CItemSlider::ThumbLength() const
{
    const int asked = IsVertical() ? m_thumbSize.cy : m_thumbSize.cx;
    // With no length asked for, the thumb is as long as the track is thick, but no longer than the
    // track.
    return std::clamp(asked > 0 ? asked : Thickness(), 0, TrackLength());
}

int CItemSlider::ThumbStart(int pos) const
{
    const long long range = static_cast<long long>(m_high) - m_low;
    // Travel is the distance the thumb's start can cover. For range 0..100, a track of 220 and a
    // thumb of 20, travel is 200 and position 25 starts at 25 * 200 / 100 = 50. The 64-bit math
    // keeps wide ranges from overflowing, and an empty range or a thumb filling the track gives 0
    // instead of a division by zero.
    const long long travel = TrackLength() - ThumbLength();
    if (range <= 0 || travel <= 0)
        return 0;
    return static_cast<int>((static_cast<long long>(pos) - m_low) * travel / range);
}

CRect CItemSlider::GetLowArea() const
{
    const int start = ThumbStart(m_pos);
    return IsVertical() ? CRect(0, 0, Thickness(), start) : CRect(0, 0, start, Thickness());
}

void CItemSlider::Layout()
{
    const int length = TrackLength();
    const int thickness = Thickness();
    const int start = ThumbStart(m_pos);
    const int end = start + ThumbLength();
    const int askedAcross = IsVertical() ? m_thumbSize.cx : m_thumbSize.cy;
    const int across = std::clamp(askedAcross > 0 ? askedAcross : thickness, 0, thickness);
    // Centres a thumb narrower than the track: thickness 20 and across 10 leave 5 on either side.
    const int offset = (thickness - across) / 2;
    // Along and across become x and y by the direction.
    auto place = [this](const CItemRef& part, int a0, int a1, int c0, int c1) {
        if (CItem* item = part.Get())
            item->SetRect(IsVertical() ? CRect(c0, a0, c1, a1) : CRect(a0, c0, a1, c1));
    };
    // Placing a part can lead to the slider's deletion, so the guard is asked before members are
    // read again.
    const CGuard alive(this);
    place(m_lowPart, 0, start, 0, thickness);
    if (alive.IsDeleted())
        return;
    place(m_highPart, end, length, 0, thickness);
    if (alive.IsDeleted())
        return;
    place(m_thumb, start, end, offset, offset + across);
}

void CItemSlider::MakePart(CItemRef& part, CItem* (CItemSlider::*make)())
{
    CItem* item = part.Get();
    if (!item) {
        item = (this->*make)();
        if (!item)
            return;
        part.Reset(item);
        CItemControlPart::Attach(item, this, this);
    }
    // An item that exists but is not yet created skips the factory and is only created here.
    if (!item->IsCreated() && !item->Create(this))
        part.Reset();  // a part that cannot live here is dropped
}

void CItemSlider::OnCreateEnd()
{
    CItem::OnCreateEnd();
    const CGuard alive(this);
    MakePart(m_lowPart, &CItemSlider::NewLow);
    if (alive.IsAlive())
        MakePart(m_highPart, &CItemSlider::NewHigh);
    if (alive.IsAlive())
        MakePart(m_thumb, &CItemSlider::NewThumb);
    if (!alive.IsAlive())
        return;
    // Presses on the track repeat while the button is held.
    SetPeriodic(true, false);
    for (CItemRef* part : {&m_lowPart, &m_highPart})
        if (CItem* item = part->Get())
            item->SetPeriodic(true, false);
    Layout();
}

void CItemSlider::OnChangedSize(bool animating)
{
    CItem::OnChangedSize(animating);
    Layout();
}

CItem* CItemSlider::NewThumb()
{
    return new CItem;
}

CItem* CItemSlider::NewLow()
{
    return new CItem;
}

CItem* CItemSlider::NewHigh()
{
    return new CItem;
}

// ---- Drawing ----

void CItemSlider::OnDrawLowArea(CKDib*, const CPoint&, const CRect&, const CRect&) {}

void CItemSlider::OnDraw(CKDib* dib, const CRect& rect, const CRect& clip)
{
    CItem::OnDraw(dib, rect, clip);
    const CPoint origin = rect.TopLeft();
    OnDrawLowArea(dib, origin, clip - origin, GetLowArea());
}

// ---- The user ----

CPoint CItemSlider::FromPart(const CItem* part, CPoint point) const
{
    return point + part->GetRect().TopLeft();
}

void CItemSlider::BeginUserOperation()
{
    m_operating = true;
}

void CItemSlider::EndUserOperation()
{
    m_thumbDrag = false;
    if (!m_operating)
        return;
    // Cleared before the event, so a nested or second call raises nothing more.
    m_operating = false;
    OnSliderUserOperationEnd();
}

bool CItemSlider::StepTowards(int along, bool user)
{
    // The thumb covers start up to, but not including, start plus length. With the 220 track,
    // thumb 20 and step 10, a press at 110 steps from 0 to 50, where the thumb covers 100 to 119
    // and the repeats stop.
    const int start = ThumbStart(m_pos);
    if (along < start) {
        SetPos(m_pos - m_moveValue, user);
        return true;
    }
    if (along >= start + ThumbLength()) {
        SetPos(m_pos + m_moveValue, user);
        return true;
    }
    return false;
}

void CItemSlider::OnLButtonDown(UINT flags, CPoint point)
{
    CItem::OnLButtonDown(flags, point);
    BeginUserOperation();
    m_pressAlong = Along(point);
    StepTowards(m_pressAlong, true);
}

void CItemSlider::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Windows reports the second press of a quick pair as a double click, so it is handled as
    // another press and steps too.
    OnLButtonDown(flags, point);
}

void CItemSlider::OnLButtonUp(UINT flags, CPoint point)
{
    CItem::OnLButtonUp(flags, point);
    EndUserOperation();
}

void CItemSlider::OnLButtonPeriodic()
{
    const CGuard alive(this);
    CItem::OnLButtonPeriodic();
    if (alive.IsAlive() && m_operating)
        StepTowards(m_pressAlong, true);
}

bool CItemSlider::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_wheelValue <= 0 || delta == 0)
        return false;
    const CGuard alive(this);
    BeginUserOperation();
    SetPos(m_pos - WheelNotches(delta) * m_wheelValue, true);
    if (alive.IsAlive())
        EndUserOperation();
    // The wheel counts as handled even when the position is already at an end.
    return true;
}

void CItemSlider::OnPartLButtonDown(CItem* part, CPoint point)
{
    BeginUserOperation();
    if (part == GetThumb()) {
        m_thumbDrag = true;
        // Kept in the thumb's own coordinates, so the grabbed pixel stays under the mouse during
        // the drag.
        m_grab = Along(point);
        return;
    }
    // Kept in the slider's coordinates, because the part's rectangle changes as the thumb moves.
    m_pressAlong = Along(FromPart(part, point));
    StepTowards(m_pressAlong, true);
}

void CItemSlider::OnPartMouseMove(CItem* part, UINT flags, CPoint point)
{
    if (!m_thumbDrag || part != GetThumb() || !(flags & MK_LBUTTON))
        return;
    const long long range = static_cast<long long>(m_high) - m_low;
    const long long travel = TrackLength() - ThumbLength();
    if (range <= 0 || travel <= 0)
        return;
    // The thumb's current rectangle takes the point to slider coordinates, and subtracting the
    // grab gives the wanted start. Adding half the travel rounds: with range 100 and travel 200,
    // start 51 gives (5100 + 100) / 200 = 26.
    const long long start = std::clamp<long long>(Along(FromPart(part, point)) - m_grab, 0, travel);
    // The nearest position to where the thumb is dragged.
    SetPos(static_cast<int>(m_low + (start * range + travel / 2) / travel), true);
}

void CItemSlider::OnPartLButtonUp(CItem*, CPoint)
{
    EndUserOperation();
}

void CItemSlider::OnPartPeriodic(CItem* part)
{
    if (m_operating && part != GetThumb())
        StepTowards(m_pressAlong, true);
}
