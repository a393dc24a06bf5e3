// CItem: enabling, colour depth, z-order, the mouse, the key focus, item
// states and the font.
#include <algorithm>

#include "platform/wigo/IIButton.h"
#include "platform/wigo/ItemsWnd.h"

namespace {

// A button is an item with a CIIButton module (or a module derived from it).
bool IsButton(const CItem& item)
{
    for (int i = 0; i < item.GetHookModuleCount(); ++i)
        if (dynamic_cast<const CIIButton*>(item.GetHookModuleAt(i)))
            return true;
    return false;
}

}  // namespace

// ---- Enabling ----

bool CItem::IsEnabledInherit() const
{
    // One disabled ancestor is enough to disable the item, whatever its own flag says.
    for (const CItem* i = this; i; i = i->m_parent)
        if (!i->m_enabled)
            return false;
    return true;
}

void CItem::SetEnable(bool enable)
{
    if (enable == m_enabled)
        return;
    // What counts is the effective state. Enabling an item under a disabled parent changes
    // m_enabled but notifies nobody, as the item stays disabled.
    const bool before = IsEnabledInherit();
    m_enabled = enable;
    if (before != IsEnabledInherit())
        NotifyEnabledInherit();
}

// The item and every descendant that follows it hear of the change.
void CItem::NotifyEnabledInherit()
{
    // The handlers below may delete the item, so the guard is asked after each one before a member
    // is touched again.
    CGuard guard(this);
    UpdateItem(false);
    OnChangeEnabledInherit();
    if (guard.IsAlive())
        CheckStateChange();
    if (!guard.IsAlive())
        return;
    ForEachChild([](CItem* child) {
        // A child whose own flag is off was disabled before and still is, so its whole branch is
        // skipped.
        if (child->m_enabled)
            child->NotifyEnabledInherit();
    });
}

// ---- Colour depth ----

void CItem::SetColorDepth(int depth, bool notify)
{
    // A negative depth means full depth, not 0.
    depth = depth < 0 ? COLORDEPTH_MAX : std::min(depth, COLORDEPTH_MAX);
    if (depth == m_colorDepth)
        return;
    m_colorDepth = depth;
    UpdateItem(false);
    if (notify)
        NotifyColorDepth();
}

int CItem::GetColorDepth() const
{
    int depth = COLORDEPTH_MAX;
    // Own depth and fade depth are multiplied all the way up. An item at half depth, half faded,
    // under a parent at half depth comes to about an eighth, as each division rounds down. At 0
    // the climb ends early, since nothing can raise it again.
    for (const CItem* i = this; i && depth > 0; i = i->m_parent)
        depth = depth * (i->m_colorDepth * i->m_fadeDepth / COLORDEPTH_MAX) / COLORDEPTH_MAX;
    return depth;
}

void CItem::NotifyColorDepth()
{
    CGuard guard(this);
    OnColorDepthChanged(GetColorDepth());
    // The children's result includes this item's depth, so they are told even though their own
    // values are unchanged.
    if (guard.IsAlive())
        ForEachChild([](CItem* child) { child->NotifyColorDepth(); });
}

// ---- Z-order ----

void CItem::SetZOrder(int order)
{
    Reorder(m_zLevel, std::clamp(order, ZORDER_BOTTOM, ZORDER_TOP), true);
}

void CItem::SetZOrderLevel(int level, bool front)
{
    // Levels count the other way from orders: the popup level is the lower bound and the
    // bottommost one the upper, while in SetZOrder the bottom is the lower bound.
    Reorder(std::clamp(level, static_cast<int>(ZORDERLEVEL_POPUP), static_cast<int>(ZORDERLEVEL_BOTTOMMOST)), m_zOrder,
            front);
}

// ---- Mouse ----

bool CItem::IsMouseIn() const
{
    return m_wnd && m_wnd->GetOnMouseItem() == this;
}

bool CItem::IsMouseInRect() const
{
    // A test of position only: unlike IsMouseIn, it does not ask which item the window holds to be
    // under the mouse.
    return m_wnd && m_wnd->GetMouseState().m_bInWindow &&
           GetVisibleRectBaseScale().PtInRect(m_wnd->GetMouseState().m_point);
}

CItemsMouseState CItem::GetNowCMouseState() const
{
    CItemsMouseState state;
    if (m_wnd) {
        state = m_wnd->GetMouseState();
        const CPoint origin = GetPositionBaseScale();
        // Turns the window's point into one relative to the item: mouse at (110, 60), item at
        // (100, 40), result (10, 20). Without a window the default state is returned.
        state.m_point.Offset(-origin.x, -origin.y);
    }
    return state;
}

CItem* CItem::GetCapturedItem() const
{
    return m_wnd ? m_wnd->GetCapturedItem() : nullptr;
}

bool CItem::IsCaptured() const
{
    return m_wnd && m_wnd->GetCapturedItem() == this;
}

void CItem::CaptureOn()
{
    if (m_created && m_wnd)
        m_wnd->SetCapturedItem(this);
}

void CItem::CaptureOff()
{
    // Only the holder can release the capture, so a late call does not take it from another item.
    if (IsCaptured())
        m_wnd->SetCapturedItem(nullptr);
}

bool CItem::IsUserEventing() const
{
    return m_wnd && m_wnd->GetTouchItem() == this;
}

bool CItem::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    (void)flags, (void)delta, (void)point;
    return false;
}

void CItem::SetMoveEnable(bool enable)
{
    if (enable == m_moveEnable)
        return;
    m_moveEnable = enable;
    OnChangedMoveEnable();
}

// ---- Key focus ----

void CItem::SetFocusRight(bool right)
{
    m_focusRight = right;
    // An item that gives up the right while holding the focus leaves the window with none; it does
    // not pass to the parent.
    if (!right && m_wnd && m_wnd->GetFocusItem() == this)
        m_wnd->SetFocusItem(nullptr);
}

bool CItem::SetFocus()
{
    if (!m_created || !m_wnd)
        return false;
    // The focus goes to the nearest item with the right, starting here and climbing. True may
    // therefore mean that an ancestor took it.
    CItem* target = this;
    while (target && !target->m_focusRight)
        target = target->m_parent;
    if (!target)
        return false;
    m_wnd->TakeFocus(target);
    return true;
}

CItem* CItem::GetFocusItem() const
{
    return m_wnd ? m_wnd->GetFocusItem() : nullptr;
}

bool CItem::IsFocusedInherit() const
{
    const CItem* focus = GetFocusItem();
    // The question goes to the focused item, whether it is an ancestor of this one; focus on a
    // descendant is not what is tested.
    return focus && focus->IsAncestorOf(this);
}

// ---- Item state ----

CItem::enumSTATE CItem::GetItemState() const
{
    if (!IsEnabledInherit())
        return STATE_DISABLED;
    if (m_wnd) {
        // A pressed button shows pushed while the mouse is over it, and hot-out or normal once
        // dragged off, depending on m_hotOutExist. While some other item is pressed, the one under
        // the mouse stays normal.
        const bool over = m_wnd->GetOnMouseItem() == this;
        // Only a button is pushed; any other pressed item stays hot.
        if (m_wnd->GetTouchItem() == this)
            return over ? (IsButton(*this) ? STATE_PUSHED : STATE_HOT) : (m_hotOutExist ? STATE_HOTOUT : STATE_NORMAL);
        if (over && !m_wnd->GetTouchItem())
            return STATE_HOT;
    }
    return STATE_NORMAL;
}

const CString& CItem::ItemState2Text(int state)
{
    // Indexed by the state's value, so the order must match enumSTATE, with STATE_DISABLED last.
    // Values outside it read as "Normal".
    static const CString texts[] = {u"Normal", u"HotOut", u"Hot", u"Pushed", u"Disabled"};
    if (state < 0 || state > STATE_DISABLED)
        return texts[STATE_NORMAL];
    return texts[state];
}

const CString& CItem::GetItemStateDefaultText()
{
    return ItemState2Text(STATE_NORMAL);
}

CString CItem::GetItemStateText()
{
    CString text;
    bool answered = false;
    auto ask = [&](CItemInterface& module) {
        // The module writes to a local text, so one that returns false cannot spoil an answer
        // already given.
        CString t;
        if (!module.OnGetItemStateText(t))
            return false;
        text = t;
        answered = true;
        return true;
    };
    if (!m_hooks.empty()) {
        CGuard alive(this);
        ForEachHookModule(&InvokeHook<decltype(ask)>, &ask);
        // A hook that deleted the item leaves no state to read.
        if (alive.IsDeleted())
            return answered ? text : GetItemStateDefaultText();
    }
    return answered ? text : ItemState2Text(GetItemState());
}

// Redraws and raises OnChangeState when the state has changed.
void CItem::CheckStateChange()
{
    const enumSTATE state = GetItemState();
    if (state == m_lastState)
        return;
    // Stored before OnChangeState, so a handler that leads back here does not raise the same
    // change twice.
    m_lastState = static_cast<BYTE>(state);
    UpdateItem(false);
    OnChangeState();
}

// ---- Font ----

const CItemsFontInfo& CItem::GetFontInfo() const
{
    static const CItemsFontInfo none;
    // The nearest font upwards wins. The reference may thus belong to an ancestor, or be the
    // static empty font when nobody has one.
    for (const CItem* i = this; i; i = i->m_parent)
        if (i->m_font)
            return *i->m_font;
    return none;
}

void CItem::SetFontInfo(const CItemsFontInfo& font)
{
    if (m_font && *m_font == font)
        return;
    // A first call gives the item a font of its own, even one equal to the inherited font. From
    // then on NotifyFontChanged of an ancestor passes it by.
    if (m_font)
        *m_font = font;
    else
        m_font = std::make_unique<CItemsFontInfo>(font);
    NotifyFontChanged();
}

// The item and the descendants that use its font.
void CItem::NotifyFontChanged()
{
    CGuard guard(this);
    UpdateItem(false);
    RaiseWithHooks(&CItemInterface::OnChangedFont);
    if (!guard.IsAlive())
        return;
    ForEachChild([](CItem* child) {
        if (!child->m_font)
            child->NotifyFontChanged();
    });
}

void CItem::SetTextDrawFormat(UINT format)
{
    // Starts from the font in effect, which may be an ancestor's, and stores the changed copy as
    // the item's own. Later changes to the ancestor's font no longer reach this item;
    // SetTextDrawBlank works the same way.
    CItemsFontInfo font = GetFontInfo();
    font.SetTextDrawFormat(format);
    SetFontInfo(font);
}

void CItem::SetTextDrawBlank(const CRect& blank)
{
    CItemsFontInfo font = GetFontInfo();
    font.SetTextDrawBlank(blank);
    SetFontInfo(font);
}

void CItem::NotifyTextBoxChangeText()
{
    RaiseWithHooks(&CItemInterface::OnTextBoxChangeText);
}
