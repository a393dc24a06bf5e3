/*
 * Turns a total, a page and a position into two buttons and a slider, and turns presses, drags and
 * wheel steps back into positions. SetScrollPos is the one place that changes m_pos: it clamps and
 * stores it, hands it to the slider through SyncSlider, then raises the event and posts to the
 * notify items. Slider moves come back through OnPartSliderPositionChanged, which ignores them
 * while m_syncing is set, so bar and slider do not chase each other. Calls out may end the bar,
 * hence the guards.
 */
#include "platform/wigo/ItemScrollBar.h"

#include <algorithm>

#include "platform/afx/TypeName.h"
#include "platform/fundo/KCommonAPI.h"
#include "platform/winapi/Messages.h"

CItemScrollBar::CItemScrollBar() = default;

CItemScrollBar::~CItemScrollBar()
{
    Destroy();
}

const CString& CItemScrollBar::GetClassNameW()
{
    return ClassNameOf<CItemScrollBar>();
}

int CItemScrollBar::GetMsgID_OnPositionChanged()
{
    static const int id = CKCommonAPI::GetUniqueID(u"CItemScrollBar MSGID_ONPOSITIONCHANGED");
    return id;
}

void CItemScrollBar::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemScrollBar::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

// ---- Settings ----

void CItemScrollBar::SetMode(int mode)
{
    mode = mode == VHMODE_VERTICAL ? VHMODE_VERTICAL : VHMODE_HORIZONTAL;
    if (mode == m_mode)
        return;
    m_mode = mode;
    Layout();
}

void CItemScrollBar::SetLayout(const CLayout& layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    Layout();
}

void CItemScrollBar::SetPnSr(int total, int page)
{
    total = std::max(total, 0);
    page = std::max(page, 0);
    if (total == m_total && page == m_page)
        return;
    m_total = total;
    m_page = page;
    // Uses the total and page just stored. With position 80, going from total 100, page 20 to
    // total 50 gives a maximum of 30, so the position moves to 30 through SetScrollPos, which also
    // syncs the slider; otherwise only the slider needs the new values.
    const int pos = std::clamp(m_pos, 0, GetScrollMax());
    if (pos != m_pos) {
        SetScrollPos(pos, false);
        return;
    }
    SyncSlider();
}

int CItemScrollBar::GetScrollMax() const
{
    return std::max(m_total - m_page, 0);
}

void CItemScrollBar::SetScrollPos(int pos, bool user)
{
    pos = std::clamp(pos, 0, GetScrollMax());
    if (pos == m_pos)
        return;
    // Stored before any call out, so a reaction reads the new position, and one that sets the same
    // position again returns at once.
    m_pos = pos;
    const CGuard alive(this);
    SyncSlider();
    if (!alive.IsAlive())
        return;
    OnScrollBarPositionChanged(user);
    if (alive.IsAlive())
        NotifyItems(user);
}

void CItemScrollBar::SetMoveValue(int value)
{
    m_moveValue = std::max(value, 1);
}

void CItemScrollBar::SetMouseWheelMoveVal(int value)
{
    // The value is kept even while there is no slider; SyncSliderOnce hands it over later.
    m_wheelValue = std::max(value, 0);
    if (CItemSlider* slider = GetSlider())
        slider->SetMouseWheelMoveVal(m_wheelValue);
}

CItem* CItemScrollBar::GetScrollButton(int kind) const
{
    // The test also keeps a kind other than 0 or 1 from indexing past m_buttons.
    return kind == SCROLLBUTTON_UP || kind == SCROLLBUTTON_DOWN ? m_buttons[kind].Get() : nullptr;
}

CItemSlider* CItemScrollBar::GetSlider() const
{
    return static_cast<CItemSlider*>(m_slider.Get());
}

CItem* CItemScrollBar::NewScrollButton(ESCROLLBUTTONKIND)
{
    return new CItem;
}

CItemSlider* CItemScrollBar::NewSlider()
{
    return new CItemSlider;
}

// ---- Children and layout ----

void CItemScrollBar::OnCreateEnd()
{
    CItem::OnCreateEnd();
    const CGuard alive(this);
    for (int kind : {SCROLLBUTTON_UP, SCROLLBUTTON_DOWN}) {
        CItem* button = m_buttons[kind].Get();
        // The factory is asked only when no button exists; one left from an earlier creation is
        // used again.
        if (!button && (button = NewScrollButton(static_cast<ESCROLLBUTTONKIND>(kind))) != nullptr) {
            m_buttons[kind].Reset(button);
            CItemControlPart::Attach(button, this, this);
        }
        if (button && !button->IsCreated() && !button->Create(this))
            m_buttons[kind].Reset();
        if (!alive.IsAlive())
            return;
        // Read from the handle again, since reactions to Create may have deleted the button.
        if (CItem* made = m_buttons[kind].Get())
            made->SetPeriodic(true, false);
    }
    CItemSlider* slider = GetSlider();
    if (!slider && (slider = NewSlider()) != nullptr) {
        m_slider.Reset(slider);
        CItemControlPart::Attach(slider, this, this);
    }
    if (slider && !slider->IsCreated() && !slider->Create(this))
        m_slider.Reset();
    if (alive.IsAlive())
        Layout();
}

void CItemScrollBar::OnChangedSize(bool animating)
{
    CItem::OnChangedSize(animating);
    Layout();
}

void CItemScrollBar::Layout()
{
    const int length = std::max<int>(IsVertical() ? GetSize().cy : GetSize().cx, 0);
    const int thickness = std::max<int>(IsVertical() ? GetSize().cx : GetSize().cy, 0);
    auto along = [this, thickness](const CSize& size) {
        const int v = IsVertical() ? size.cy : size.cx;
        return v > 0 ? v : thickness;
    };
    int up = m_buttons[SCROLLBUTTON_UP].Get() ? along(m_layout.m_sizeUp) : 0;
    int down = m_buttons[SCROLLBUTTON_DOWN].Get() ? along(m_layout.m_sizeDown) : 0;
    // Buttons longer than the bar share it in their proportion.
    if (up + down > length) {
        const long long sum = static_cast<long long>(up) + down;
        // Length 30 with buttons of 20 and 40 gives 30 * 20 / 60 = 10 and the remaining 20. Taking
        // the second as the remainder leaves no rounding gap, and the 64-bit product cannot
        // overflow.
        up = static_cast<int>(static_cast<long long>(length) * up / sum);
        down = length - up;
    }
    // Takes a start and an end along the bar, so the placing below is the same for both
    // directions.
    auto rect = [this, thickness](int a0, int a1) {
        return IsVertical() ? CRect(0, a0, thickness, a1) : CRect(a0, 0, a1, thickness);
    };
    const CGuard alive(this);
    if (CItem* button = m_buttons[SCROLLBUTTON_UP].Get())
        button->SetRect(rect(0, up));
    if (CItem* button = alive.IsAlive() ? m_buttons[SCROLLBUTTON_DOWN].Get() : nullptr)
        button->SetRect(rect(length - down, length));
    if (!alive.IsAlive())
        return;
    if (CItemSlider* slider = GetSlider()) {
        slider->SetMode(IsVertical() ? CItemSlider::VHMODE_VERTICAL : CItemSlider::VHMODE_HORIZONTAL);
        slider->SetRect(rect(up, length - down));
    }
    // Comes after the slider has its rectangle, because the thumb length is worked out from the
    // slider's size.
    if (alive.IsAlive())
        SyncSlider();
}

// A change of the bar asked for by a reaction while the track is being
// set (m_syncing) sets the track once more when this pass ends.
void CItemScrollBar::SyncSlider()
{
    if (m_syncing) {
        m_syncAgain = true;
        return;
    }
    const CGuard alive(this);
    m_syncing = true;
    // The limit on rounds stops a reaction that changes the bar on every pass from looping
    // forever.
    for (int round = 0; round < kMaxSyncRounds; ++round) {
        m_syncAgain = false;
        SyncSliderOnce();
        if (!alive.IsAlive())
            return;
        if (!m_syncAgain)
            break;
    }
    m_syncing = false;
}

void CItemScrollBar::SyncSliderOnce()
{
    CItemSlider* slider = GetSlider();
    if (!slider)
        return;
    const CGuard alive(slider);
    const int track = std::max<int>(IsVertical() ? slider->GetSize().cy : slider->GetSize().cx, 0);
    const int minimum = IsVertical() ? m_layout.m_sizeThumbMin.cy : m_layout.m_sizeThumbMin.cx;
    // The thumb fills the track when the page holds the total or the total is 0. Otherwise a track
    // of 200 with page 20 of 100 gives 40.
    int thumb = track;
    if (m_total > 0 && m_page < m_total)
        thumb = static_cast<int>(static_cast<long long>(track) * m_page / m_total);
    // The track is applied last and wins over the minimum: with a minimum of 8, a track of 5 gives
    // a thumb of 5.
    thumb = std::min(std::max(thumb, minimum), track);
    slider->SetThumbSize(IsVertical() ? CSize(0, thumb) : CSize(thumb, 0));
    if (!alive.IsDeleted())
        slider->SetMoveValue(std::max(m_page, 1));
    if (!alive.IsDeleted())
        slider->SetMouseWheelMoveVal(m_wheelValue);
    // The range goes in before the position, so the position meets the range it belongs to.
    if (!alive.IsDeleted())
        slider->SetRange(0, GetScrollMax());
    if (!alive.IsDeleted())
        slider->SetPos(m_pos, false);
}

// ---- The user ----

void CItemScrollBar::NotifyItems(bool user)
{
    CItemsMsg msg(GetMsgID_OnPositionChanged());
    // Read after OnScrollBarPositionChanged has run: if that reaction moved the bar again, this
    // message carries the later position.
    msg.m_nParam1 = m_pos;
    msg.m_nParam2 = user ? 1 : 0;
    msg.m_pParam = this;
    const CItemPtrArray items = GetNotifyItems();
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        items[i]->PostMessageW(msg, -1);
}

void CItemScrollBar::EndUserOperation()
{
    OnScrollBarUserOperationEnd();
}

void CItemScrollBar::StepButton(CItem* button)
{
    // A step past either end is cut by SetScrollPos: position 1 with step 3 asks for -2 and gets
    // 0. At the end already, nothing changes and no event is raised. Parts other than the two
    // buttons are ignored.
    if (button == GetScrollButton(SCROLLBUTTON_UP))
        SetScrollPos(m_pos - m_moveValue, true);
    else if (button == GetScrollButton(SCROLLBUTTON_DOWN))
        SetScrollPos(m_pos + m_moveValue, true);
}

void CItemScrollBar::OnPartLButtonDown(CItem* part, CPoint)
{
    StepButton(part);
}

void CItemScrollBar::OnPartLButtonUp(CItem* part, CPoint)
{
    // Only the buttons end an operation here; the slider reports its own end through
    // OnPartSliderUserOperationEnd.
    if (part == GetScrollButton(SCROLLBUTTON_UP) || part == GetScrollButton(SCROLLBUTTON_DOWN))
        EndUserOperation();
}

void CItemScrollBar::OnPartPeriodic(CItem* part)
{
    StepButton(part);
}

void CItemScrollBar::OnPartSliderPositionChanged(CItem* part, bool user)
{
    // While the bar is setting the slider, the slider's position may still be an old or
    // half-updated one; taking it would overwrite m_pos.
    if (m_syncing || part != GetSlider())
        return;
    SetScrollPos(GetSlider()->GetPos(), user);
}

void CItemScrollBar::OnPartSliderUserOperationEnd(CItem* part)
{
    if (part == GetSlider())
        EndUserOperation();
}

bool CItemScrollBar::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_wheelValue <= 0 || delta == 0)
        return false;
    const CGuard alive(this);
    // A positive notch count lowers the position: one notch with step 3 goes from 10 to 7.
    SetScrollPos(m_pos - WheelNotches(delta) * m_wheelValue, true);
    // The operation ends, and the wheel counts as handled, even when the position was already at
    // its end and did not move.
    if (alive.IsAlive())
        EndUserOperation();
    return true;
}
