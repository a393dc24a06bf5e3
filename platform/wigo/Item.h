// CItem: one node of the item tree that an items window shows.
//
// Life. An item is constructed, then created: as a child of a created item
// (Create(parent)) or as the base item of an items window (Create(wnd)).
// A created item is registered with its items window under a 16-bit serial.
// Destroy un-creates the item and its subtree (children first, each gets
// OnDestroy while its modules still exist); it deletes no object. Deleting
// an item destroys it if needed, detaches it from its parent, deletes its
// modules and then the children still attached to it, except children
// marked as not owned, which are only destroyed and detached. Whatever
// keeps an item beyond a call holds a CItemRef (ItemRef.h), which follows
// these steps.
//
// Events. The slots of CItemInterface plus 106 to 115. The slots marked F
// pass the event on to every hook module from CItem's implementation, so an
// item class that overrides one calls CItem's to keep its hooks informed.
// The events that the library raises itself and that hook modules act on
// (create end, destroy, buttons, mouse move and in, draw, context menu,
// item messages, rect, font and text changes) reach the hook modules from
// the library whatever the item class does with the slot.
//
// Costs. Making, destroying, deleting and reordering one child cost
// O(log n) in its siblings, and a parent deletes or destroys its n
// children in O(n log n) at most; an item with many children keeps a
// spatial index of them, so that drawing an area or hit testing a point
// meets only the children there. Walks over the children (notices,
// destroy) read an array of them and cost O(1) a child.
//
// Threads. An item belongs to the thread of its items window; only
// PostMessageW, and IsCreatedCItem on the window, may be called from other
// threads.
//
// Events are raised with the item's coordinates: points are relative to
// the item's top-left corner, rectangles of OnDraw are in the items
// window's bitmap.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/wigo/ItemInterface.h"
#include "platform/wigo/ItemPtrArray.h"
#include "platform/wigo/ItemRef.h"
#include "platform/wigo/ItemsFontInfo.h"
#include "platform/wigo/ItemsMsg.h"

class CItemsWnd;
class CItemHitGrid;
class CItemHookModule;
class CItemsAttachModule;
class CItem;

// The order of siblings, bottom to top: by level (BottomMost first, popup
// last), then by z-order, then by when each took its place among its
// equals. A strict order over the created children of one item.
struct CItemZBelow {
    inline bool operator()(const CItem* a, const CItem* b) const;
};

// The mouse as an items window last saw it.
class CItemsMouseState {
public:
    CItemsMouseState() = default;
    virtual ~CItemsMouseState() = default;
    CItemsMouseState(const CItemsMouseState&) = default;
    CItemsMouseState& operator=(const CItemsMouseState&) = default;

    CPoint m_point;     // base coordinates; an item's own from CItem::GetNowCMouseState
    UINT m_nFlags = 0;  // MK_ flags
    bool m_bInWindow = false;
};

class CItem : public CItemInterface {
    friend class CItemsWnd;
    friend class CItemHookModule;
    friend class CItemsAttachModule;
    friend class CIIFadeAnime;
    friend class CIIMoveAnime;
    friend struct CItemZBelow;
    friend class CItemRef;

    // Reference arguments of the named dispatchers travel as pointers.
    template <class P>
    using ArgPtr = std::conditional_t<std::is_pointer_v<P>, P, std::remove_reference_t<P>*>;
    template <class P>
    static P FromPtr(ArgPtr<P> p)
    {
        if constexpr (std::is_pointer_v<P>)
            return p;
        else
            return *p;
    }
    // `call` answers true to end the pass early.
    template <class F>
    static bool InvokeHook(void* call, CItemInterface& module)
    {
        return (*static_cast<F*>(call))(module);
    }

public:
    enum enumACCEPTMOUSE {
        ACCEPTMOUSE_ON = 0,      // the item takes mouse events; children follow their own setting
        ACCEPTMOUSE_OFF = 1,     // neither the item nor anything below it takes mouse events
        ACCEPTMOUSE_OWNON = 2,   // as On: only the item's own setting
        ACCEPTMOUSE_OWNOFF = 3,  // the item takes none; its children follow their own setting
    };
    enum enumSTATE {
        STATE_NORMAL = 0,
        STATE_HOTOUT = 1,    // pressed, the mouse moved off it (only with SetItemStateHotOutExist)
        STATE_HOT = 2,       // the mouse is over it
        STATE_PUSHED = 3,    // a button (CIIButton) the left button went down on, the mouse over it
        STATE_DISABLED = 4,  // it or an ancestor is disabled
    };
    enum enumZORDERLEVEL {
        ZORDERLEVEL_POPUP = 0,
        ZORDERLEVEL_TOPMOST = 1,
        ZORDERLEVEL_NORMAL = 2,
        ZORDERLEVEL_BOTTOMMOST = 3,
    };
    static constexpr int ZORDER_TOP = 32767;
    static constexpr int ZORDER_BOTTOM = -32768;
    static constexpr int COLORDEPTH_MAX = 128;

    // The watch kept on the stack around a call that may end the item: the
    // weak handle itself (ItemRef.h). IsAlive turns false once the item is
    // deleted, destroyed or created; IsDeleted once it is deleted.
    using CGuard = CItemRef;

    CItem();
    ~CItem() override;

    // ---- Life ----
    // False when the item is already created, the parent is not created,
    // or the parent lies inside this item's subtree. A destroyed item that
    // is still attached elsewhere moves to the new parent.
    bool Create(CItem* parent);
    // The item becomes the window's base item; a base item it had before
    // is destroyed (not deleted: its creator owns it).
    bool Create(CItemsWnd* wnd);
    void Destroy();
    bool IsCreated() const { return m_created; }
    // Created and not being destroyed.
    bool IsCreatedExceptDestroy() const { return m_created && !m_destroying; }
    // Items embedded in another object are marked not owned: the parent
    // destroys and detaches them but never deletes them.
    void SetOwnedByParent(bool owned) { m_ownedByParent = owned; }
    bool IsOwnedByParent() const { return m_ownedByParent; }

    // ---- Tree ----
    CItem* GetParent() const { return m_parent; }
    bool IsCItemBase() const { return m_parent == nullptr; }
    CItem* GetBaseItem() const;
    // The created children, bottom to top (drawing order). GetChild is
    // O(1), after a change of the children O(n) once.
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CItem* GetChild(int index) const;
    // True when `item` lies in this item's subtree (this item included).
    bool IsAncestorOf(const CItem* item) const;
    // The visible children that contain `point` (this item's coordinates),
    // topmost first. Subtract a child's GetRect().TopLeft() to move the
    // point into it.
    void GetChildItemsFromPoint(CPoint point, CItemPtrArray& out) const;
    CItemsWnd* GetItemsWnd() const { return m_wnd; }
    // 0 while not created.
    WORD GetSerial() const { return m_serial; }

    // ---- Names, search, class names ----
    void SetName(const CString& name);
    const CString& GetName() const { return m_name; }
    // Appends the created descendants whose name equals `name` (exactly)
    // and that have `className` among their class names; an empty name or
    // class name matches every item. `recursive`: the whole subtree in
    // depth-first order, else the direct children only. Then asks
    // ExtraSearchChildCItem. True when anything was appended.
    bool SearchChildCItem(CItemPtrArray& out, const CString& name, const CString& className, bool recursive) const;
    // The first match, or null.
    CItem* SearchChildCItem(const CString& name, const CString& className, bool recursive) const;
    // The raw type name of the object ("class CZuItemPlain") and its body.
    const CString& GetTypeidName() const;
    const CString& GetTypeidNameBody() const;
    static const CString& GetClassNameW();

    // ---- Geometry (rectangles in the parent's coordinates) ----
    // The size is held between the minimum and maximum sizes. With
    // animation enabled the change runs as a move.
    void SetRect(const CRect& rect);
    void SetRect(int left, int top, int right, int bottom) { SetRect(CRect(left, top, right, bottom)); }
    const CRect& GetRect() const { return m_rect; }
    void SetSize(const CSize& size);
    CSize GetSize() const { return m_rect.Size(); }
    void SetPosition(const CPoint& point);
    CPoint GetPosition() const { return m_rect.TopLeft(); }
    CRect GetRectMyScale() const { return CRect(0, 0, m_rect.Width(), m_rect.Height()); }
    // In the coordinates of the items window's base (unscaled) space.
    CRect GetRectBaseScale() const;
    CPoint GetPositionBaseScale() const;
    // On the screen: the base rectangle scaled and moved by the items
    // window's client origin.
    CRect GetRectScreenScale() const;
    // The rectangle a running move ends at, else the rectangle.
    CRect GetRectResult() const;
    CRect GetRectResultBaseScale() const;
    // 0 in a dimension of the maximum size: no maximum. Setting the current
    // value does nothing.
    void SetMinimumSize(const CSize& size);
    void SetMaximumSize(const CSize& size);
    const CSize& GetMinimumSize() const { return m_minSize; }
    const CSize& GetMaximumSize() const { return m_maxSize; }
    // The item hears OnChangedParentRect when its parent moves or resizes.
    void SetNotifyOnChangeParentRect(bool notify);
    bool IsNotifyOnChangeParentRect() const { return m_notifyParentRect; }

    // ---- Visibility, drawing switches ----
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // Visible together with every ancestor.
    bool IsVisibleRegard() const;
    // Created and visible with every ancestor.
    bool IsDrawn() const { return m_created && IsVisibleRegard(); }
    // The item paints nothing of its own (no default look, no OnDraw of it
    // or its hooks); its children are drawn as usual.
    void SetAlwaysTransparent(bool transparent);
    bool IsAlwaysTransparent() const { return m_alwaysTransparent; }
    // The default look: a light box with a frame, drawn by CItem::OnDraw.
    void SetDefaultDrawEnable(bool enable);
    bool IsDefaultDrawEnable() const { return m_defaultDraw; }
    // The default-draw switch that new items start with (process-wide).
    static void SetDefaultDefaultDrawEnable(bool enable);
    static bool GetDefaultDefaultDrawEnable();

    // ---- Enabling ----
    void SetEnable(bool enable);
    bool IsEnabled() const { return m_enabled; }
    bool IsEnabledInherit() const;

    // ---- Colour depth: the opacity, 0 (transparent) to 128 (opaque) ----
    // -1: back to 128. Values are held in 0..128. `redraw`: update now.
    void SetColorDepth(int depth, bool redraw = true);
    // Own depth x fade x the parent's depth.
    int GetColorDepth() const;
    int GetColorDepthOwn() const { return m_colorDepth; }
    double GetColorDepth_f() const { return GetColorDepth() / static_cast<double>(COLORDEPTH_MAX); }
    static int GetColorDepthMax() { return COLORDEPTH_MAX; }

    // ---- Z-order among siblings: by level, then z-order, then the latest set on top ----
    // Setting a value puts the item above its equals (SetZOrderLevel: as
    // `front` says); an item already there stays, at O(1). A change costs
    // O(log n) in the siblings.
    void SetZOrder(int order);
    int GetZOrder() const { return m_zOrder; }
    void SetZOrderTop() { SetZOrder(ZORDER_TOP); }
    void SetZOrderBottom() { SetZOrder(ZORDER_BOTTOM); }
    // `front`: above the siblings of equal level and z-order, else below them.
    void SetZOrderLevel(int level, bool front = true);
    int GetZOrderLevel() const { return m_zLevel; }
    void SetPopup(bool popup) { SetZOrderLevel(popup ? ZORDERLEVEL_POPUP : ZORDERLEVEL_NORMAL, true); }
    bool IsPopup() const { return m_zLevel == ZORDERLEVEL_POPUP; }

    // ---- Mouse ----
    void SetAcceptMouse(enumACCEPTMOUSE accept) { m_acceptMouse = accept; }
    enumACCEPTMOUSE GetAcceptMouse() const { return m_acceptMouse; }
    void SetAcceptMouseEvent(bool accept) { m_acceptMouse = accept ? ACCEPTMOUSE_ON : ACCEPTMOUSE_OFF; }
    bool IsAcceptMouseEvent() const { return m_acceptMouse == ACCEPTMOUSE_ON || m_acceptMouse == ACCEPTMOUSE_OWNON; }
    // Milliseconds the mouse rests on the item before OnMouseHover; 0: never.
    void SetMouseHover(int ms) { m_hoverMs = ms < 0 ? 0 : ms; }
    int GetMouseHover() const { return m_hoverMs; }
    // A left-button press captures the mouse for the item (default on).
    void SetLButtonDownMouseCapture(bool capture) { m_buttonDownCapture = capture; }
    bool IsButtonDownMouseCapture() const { return m_buttonDownCapture; }
    // The item under the mouse (the one mouse events go to).
    bool IsMouseIn() const;
    // The mouse lies inside the item's visible rectangle, over it or a child.
    bool IsMouseInRect() const;
    // The mouse with its point in the item's coordinates.
    CItemsMouseState GetNowCMouseState() const;
    // The items window's captured item, or null.
    CItem* GetCapturedItem() const;
    bool IsCaptured() const;
    void CaptureOn();
    // Releases the capture when this item holds it.
    void CaptureOff();
    // The left button went down on the item and is still held.
    bool IsUserEventing() const;

    // ---- Moving by the user, drag and drop ----
    // The user may drag the item within its parent with the left button:
    // OnMoveBegin when the mouse has moved 3 pixels, OnMoveEnd(true) at the
    // release, which then makes no click. IsDragging meanwhile.
    void SetMoveEnable(bool enable);
    bool IsMoveEnable() const { return m_moveEnable; }
    bool IsDragging() const { return m_dragging; }
    void SetDropTarget(bool target) { m_dropTarget = target; }
    bool IsDropTarget() const { return m_dropTarget; }
    void SetReceiveChildDragDropEvent(bool receive) { m_receiveChildDragDrop = receive; }
    bool IsReceiveChildDragDropEvent() const { return m_receiveChildDragDrop; }

    // ---- Key focus ----
    void SetFocusRight(bool right);
    bool IsFocusRight() const { return m_focusRight; }
    // Gives the item the key focus of its items window: the item, or else
    // its nearest ancestor with the focus right. False when none can take it.
    bool SetFocus();
    // The items window's focus item, or null.
    CItem* GetFocusItem() const;
    // The focus item is this item or one of its ancestors.
    bool IsFocusedInherit() const;

    // ---- Item state ----
    enumSTATE GetItemState() const;
    static const CString& ItemState2Text(int state);
    static const CString& GetItemStateDefaultText();
    void SetItemStateHotOutExist(bool exist) { m_hotOutExist = exist; }
    bool IsItemStateHotOutExist() const { return m_hotOutExist; }

    // ---- Font ----
    // An item without a font of its own uses its parent's.
    void SetFontInfo(const CItemsFontInfo& font);
    const CItemsFontInfo& GetFontInfo() const;
    bool HasOwnFontInfo() const { return m_font != nullptr; }
    const LOGFONTW* GetLogfont() const { return &GetFontInfo().GetLogFont(); }
    COLORREF GetTextColor() const { return GetFontInfo().GetTextColor(); }
    UINT GetTextDrawFormat() const { return GetFontInfo().GetTextDrawFormat(); }
    void SetTextDrawFormat(UINT format);
    CRect GetTextDrawBlank() const { return GetFontInfo().GetTextDrawBlank(); }
    void SetTextDrawBlank(const CRect& blank);
    int GetAntiAliasQuality() const { return GetFontInfo().GetAntiAliasQuality(); }

    // ---- Messages and timers ----
    // Queues the message for OnNotifyMessage of the item and of its hook
    // modules, on the item's thread: delay < 0 next in post order, 0 or more
    // after that many ms (equal due times in post order). Never delivered
    // inside the call; dropped when the item has died by then. False, and
    // nothing queued, when the item is not created. Any thread.
    bool PostMessageW(const CItemsMsg& msg, int delayMs);
    // Drops the item's pending messages of that id.
    void DeleteItemsMsgQueByMsgID(int msgId);
    // The item's pending messages, in post order.
    CItemsMsgQueArray GetItemsMsgQue() const;
    // An item timer: OnTimer(id) every `periodMs`. 0 when the item is not
    // created; the timers end when it is destroyed.
    int AddTimer(int periodMs);
    bool DeleteTimer(int id);
    // Periodic events while the left button is held on the item
    // (CItemsPeriodicEvent); `firstAtOnce`: the first tick comes at the
    // press instead of after the first delay.
    void SetPeriodic(bool enable, bool firstAtOnce = false);
    bool IsPeriodic() const { return m_periodic; }

    // ---- Fades and moves, run by the platform clock on the item's thread ----
    // Shows the item and takes its fade depth from where it is (0 when it
    // was hidden) to 128; 0 ms shows it fully at once and ends a fade out.
    void FadeIn(int ms);
    // Takes the fade depth to 0; `hideAtEnd` hides the item when the fade
    // starts (it is drawn until the end) and gives it back its full depth
    // for the next show. Nothing for an item that is hidden already.
    void FadeOut(int ms, bool hideAtEnd);
    // A fade from `depthBegin` to `depthEnd` (0..128); `in` shows the item
    // and raises the fade-in events, else the fade-out ones.
    void Fade(bool in, int ms, int depthEnd, int depthBegin, double ease);
    bool IsFadingIn() const;
    bool IsFadingOut() const;
    // Moves the rectangle to `target` over `ms`; with a list the item goes
    // to the first rectangle at once and through the others in order (a
    // list of one is a move to it). `ease` as CItemsAnimeClock::Ease. 0 ms
    // or less sets the rectangle at once. SetRect ends a running move. A
    // move to the rectangle the item has, while none runs, does nothing.
    void Move(int ms, const CRect& target, double ease = 0);
    void Move(int ms, const CArray<CRect>& path, double ease = 0);
    bool IsMoving() const;
    // With animation enabled SetRect runs as a move of kAnimationMs.
    // `inherit`: the descendants are animated too. Off by default.
    static constexpr int kAnimationMs = 200;
    void SetAnimationEnable(bool enable, bool inherit);
    bool IsAnimationEnable() const;
    // The item's own switch (and its inherit flag).
    bool GetAnimationEnableOwn(bool* inherit = nullptr) const;

    // ---- Modal state and menus ----
    // Makes the item modal (OnModalItem) and handles messages until
    // EndModalItem; returns its result. Only the item's subtree takes input
    // meanwhile, and it is drawn over everything else after
    // OnDrawModalItemBegin. 0 when the item is not created.
    int DoModalItem();
    // Ends the item's modal state (OnEndModalItem(result)); nothing when it
    // is not modal.
    void EndModalItem(int result);
    bool IsModalItem() const;
    // The items window's popup menu at the information's point (base
    // coordinates); the chosen id, 0 for none.
    int ShowPopupMenu(const CPopupMenuInfo& info);

    // ---- Redrawing ----
    // false: the item's area is redrawn with the next paint; true: now.
    void UpdateItem(bool immediate = false);
    // The item's rectangle in base coordinates, clipped by its ancestors.
    CRect GetVisibleRectBaseScale() const;

    // ---- Modules ----
    // The first registered module with that raw type name, or null.
    CItemHookModule* GetHookModule(const CString& rawTypeName) const;
    CItemsAttachModule* GetAttachModule(const CString& rawTypeName) const;
    int GetHookModuleCount() const { return static_cast<int>(m_hooks.size()); }
    CItemHookModule* GetHookModuleAt(int index) const { return m_hooks[static_cast<std::size_t>(index)]; }
    int GetAttachModuleCount() const { return static_cast<int>(m_attaches.size()); }
    CItemsAttachModule* GetAttachModuleAt(int index) const { return m_attaches[static_cast<std::size_t>(index)]; }
    // Whether `module` is registered on the item; compared as an address,
    // so a module deleted meanwhile is never read.
    bool HasHookModule(const CItemHookModule* module) const;
    // Whether one of the hook modules will paint all of `clip` opaquely
    // when the item is drawn with `rect` (CItemHookModule::PaintsOpaquely).
    bool HookPaintsOpaquely(const CRect& rect, const CRect& clip) const;
    // Deletes a module registered on this item (false otherwise); allowed
    // during dispatch, also of the module being called.
    bool DeleteHookModule(CItemHookModule* module);
    bool DeleteHookModule(const CString& rawTypeName);
    bool DeleteAttachModule(CItemsAttachModule* module);
    bool DeleteAttachModule(const CString& rawTypeName);

    // ---- Passing events to the hook modules ----
    // Calls `slot` on every hook module, in registration order, over a
    // snapshot of the list: a module removed meanwhile is skipped, and the
    // pass stops when the item dies. True when the item is still alive.
    template <class... P, class... A>
    bool CallHookModule(void (CItemInterface::*slot)(P...), A&&... args)
    {
        if (m_hooks.empty())
            return true;
        auto call = [&](CItemInterface& module) {
            (module.*slot)(args...);
            return false;
        };
        return ForEachHookModule(&InvokeHook<decltype(call)>, &call);
    }
    // The named shapes; reference arguments travel as pointers.
    bool CallHookModule_void(void (CItemInterface::*slot)()) { return CallHookModule(slot); }
    bool CallHookModule_bool(void (CItemInterface::*slot)(bool), bool a) { return CallHookModule(slot, a); }
    bool CallHookModule_int(void (CItemInterface::*slot)(int), int a) { return CallHookModule(slot, a); }
    template <class P>
    bool CallHookModule_pvoid(void (CItemInterface::*slot)(P), ArgPtr<P> a)
    {
        return CallHookModule(slot, FromPtr<P>(a));
    }
    template <class P>
    bool CallHookModule_cpvoid(void (CItemInterface::*slot)(P), ArgPtr<P> a)
    {
        return CallHookModule(slot, FromPtr<P>(a));
    }
    template <class P, class Q>
    bool CallHookModule_pvoid_pvoid(void (CItemInterface::*slot)(P, Q), ArgPtr<P> a, ArgPtr<Q> b)
    {
        return CallHookModule(slot, FromPtr<P>(a), FromPtr<Q>(b));
    }
    template <class P, class Q>
    bool CallHookModule_cpvoid_pvoid(void (CItemInterface::*slot)(P, Q), ArgPtr<P> a, ArgPtr<Q> b)
    {
        return CallHookModule(slot, FromPtr<P>(a), FromPtr<Q>(b));
    }
    template <class P>
    bool CallHookModule_cpvoid_bool(void (CItemInterface::*slot)(P, bool), ArgPtr<P> a, bool b)
    {
        return CallHookModule(slot, FromPtr<P>(a), b);
    }
    template <class P, class Q, class R>
    bool CallHookModule_pvoid_cpvoid_cpvoid(void (CItemInterface::*slot)(P, Q, R), ArgPtr<P> a, ArgPtr<Q> b,
                                            ArgPtr<R> c)
    {
        return CallHookModule(slot, FromPtr<P>(a), FromPtr<Q>(b), FromPtr<R>(c));
    }
    template <class Q, class R>
    bool CallHookModule_int_cpvoid_cpvoid(void (CItemInterface::*slot)(int, Q, R), int a, ArgPtr<Q> b, ArgPtr<R> c)
    {
        return CallHookModule(slot, a, FromPtr<Q>(b), FromPtr<R>(c));
    }
    template <class Q, class R>
    bool CallHookModule_int_cpvoid_pvoid(void (CItemInterface::*slot)(int, Q, R), int a, ArgPtr<Q> b, ArgPtr<R> c)
    {
        return CallHookModule(slot, a, FromPtr<Q>(b), FromPtr<R>(c));
    }
    template <class Q, class R, class S>
    bool CallHookModule_int_cpvoid_cpvoid_cpvoid(void (CItemInterface::*slot)(int, Q, R, S), int a, ArgPtr<Q> b,
                                                 ArgPtr<R> c, ArgPtr<S> d)
    {
        return CallHookModule(slot, a, FromPtr<Q>(b), FromPtr<R>(c), FromPtr<S>(d));
    }
    bool CallHookModule_UINT_CPoint(void (CItemInterface::*slot)(UINT, CPoint), UINT flags, CPoint point)
    {
        return CallHookModule(slot, flags, point);
    }

    // Raises the text-box change (slot 46) on the item and its hook modules.
    void NotifyTextBoxChangeText();

    // ---- Slots passed on to the hook modules (F) ----
    void OnRegistedChildItem(CItem* child) override;
    void OnChangeEnabledInherit() override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnShowItem() override;
    void OnDrawableChanged() override;
    void OnColorDepthChanged(int depth) override;
    void OnMouseHover() override;
    void OnMouseOut(CItem* to) override;
    void OnDrawAfterChildDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    void OnCaptureChanged() override;
    void OnToolTipProc(CPoint point, CToolTipInfo& info) override;
    void OnDragPeriodic(CItemsDataObject* data) override;
    void OnTimer(int id) override;
    void OnEditBoxGetStringCandidate(CStringArray& candidates) override;
    void OnEditBoxShowEditBox(bool show) override;
    void OnEditBoxEndEditBox(bool commit) override;
    void OnEditBoxEndRequest(const CEditBoxEndRequest& request) override;
    void OnClick(UINT flags, CPoint point) override;
    void OnLButtonPeriodicBegin() override;
    void OnLButtonPeriodic() override;
    void OnChangeState() override;
    void OnCheckBoxClick() override;
    void OnChangeCheck() override;
    void OnColumnHeaderColumnAdded(CItem* column) override;
    void OnColumnHeaderChangedColumnRect() override;
    void OnColumnHeaderChangedStatus(CStringArray& status) override;
    void OnColumnHeaderResizeAreaDoubleClick(const CString& column) override;
    void OnColumnHeaderIsPermitOrderChangeDrag(const CString& column, bool& permit) override;
    void OnColumnHeaderIsPermitOrderChange(int index, CStringArray& order, bool& permit) override;
    void OnColumnHeaderOrderChanged(int index, CStringArray& order, CKRange<int> range, CUIntArray& moved) override;
    void OnColumnHeaderContextMenu(CPopupMenuInfo& menu, bool& handled) override;
    void OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool& handled) override;
    void OnListViewElementsCreated(CItemPtrArray& elements) override;
    void OnListViewNeedMapSizeChanged() override;
    void OnListViewChangedViewMode() override;
    void OnListViewElementDrawBegin(CKDib* dib, const CRect& rect, const CRect& clip) override;
    void OnListViewElementDrawEnd(CKDib* dib, const CRect& rect, const CRect& clip) override;
    void OnListBoxAddString(int index, const CString& text, const CString& data) override;
    void OnComboBoxAddString(int index, const CString& text, const CString& data) override;
    void OnChangedMoveEnable() override;
    void OnMoveBegin() override;
    void OnMoveEnd(bool completed) override;
    void OnScrollViewMapSizeChanged() override;
    void OnScrollViewChangedView(bool user) override;
    void OnScrollViewExtentSelectChanged() override;
    void OnListBoxSelectChanged(bool user) override;
    void OnSliderPositionChanged(bool user) override;
    void OnSliderUserOperationEnd() override;
    void OnScrollBarPositionChanged(bool user) override;
    void OnScrollBarUserOperationEnd() override;
    void OnComboBoxSelectChanged(bool user) override;
    void OnGroupElementSelectChanged(bool user) override;
    void OnGroupElementCursorChanged(bool user) override;
    void OnGroupManagerSelectChanged(CUIntArray& changed, bool user) override;
    void OnGroupManagerCursorChanged(bool user) override;
    void OnGroupManagerElementOrderChanged(int index, CUIntArray& order, CKRange<int> range,
                                           CUIntArray& moved) override;

    // ---- The library's own handling (L) ----
    // Passes the notice on to the children that asked for it.
    void OnChangedParentRect(bool animating) override;
    // Offers the key to the ancestors' OnChildKeyDownNotify, nearest
    // first; true when one took it.
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Before the focus item sees a key: offers it to the hook modules of
    // the item and of its ancestors, nearest first, until one sets
    // `handled` (key-focus groups move with the keys they take).
    void OnTabOrderPreProcess(bool& handled, UINT key, UINT repeat, UINT flags) override;
    // The default look, when default drawing is on.
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;

    // ---- Slots 106 to 115 ----
    // clang-format off
    // The first hook whose OnGetItemStateText answers true (in registration
    // order) gives the text; else the text of GetItemState().
    virtual CString GetItemStateText();                                         // 106
    virtual bool ExtraSearchChildCItem(CItem*& out, const CString& name, const CString& className,
                                       bool recursive) const;                   // 107
    virtual void ExtraSearchChildCItem(CItemPtrArray& out, const CString& name, const CString& className,
                                       bool recursive);                         // 108
    // `point` in the item's coordinates.
    virtual bool OnCheckEffectiveMousePoint(CPoint point);                       // 109
    virtual void OnReservedSlot110() {}                                          // 110
    virtual bool OnMouseWheel(UINT flags, short delta, CPoint point);            // 111
    virtual void OnReservedSlot112() {}                                          // 112
    // Appends "CItem"; classes derived append their own names after it.
    virtual void GetClassNames(CStringArray* names) const;                       // 113
    virtual bool ExistClassName(const CString& name) const;                      // 114
    virtual void OnDragDrop(int kind, CItemsDataSource* source, DROPEFFECT effect,
                            CItemsDropSource* dropSource);                       // 115
    // clang-format on

private:
    bool ForEachHookModule(bool (*invoke)(void*, CItemInterface&), void* call);

    // Raise an event on the item alone, or on the item and then its hook
    // modules; true when the item is still alive, as CallHookModule answers.
    template <class... P, class... A>
    bool Raise(void (CItemInterface::*slot)(P...), A&&... args)
    {
        const CGuard guard(this);
        (this->*slot)(args...);
        return guard.IsAlive();
    }
    template <class... P, class... A>
    bool RaiseWithHooks(void (CItemInterface::*slot)(P...), A&&... args)
    {
        return Raise(slot, args...) && CallHookModule(slot, args...);
    }

    // Calls f(child) over a snapshot of the children, for each one that is
    // still a created child when its turn comes; stops when this item dies.
    template <class F>
    bool ForEachChild(F&& f)
    {
        CGuard guard(this);
        const std::vector<CItem*> children(GetChildOrder());
        const unsigned removals = m_childRemovals;
        for (CItem* child : children) {
            if (!guard.IsAlive())
                return false;
            if (IsStillChild(child, removals))
                f(child);
        }
        return guard.IsAlive();
    }
    // Whether `item`, taken from a snapshot of the children made when
    // m_childRemovals was `removals`, is still a created child. O(1); it
    // never reads an item that may have been deleted since.
    bool IsStillChild(const CItem* item, unsigned removals) const
    {
        return m_childRemovals == removals || HoldsChild(item);
    }
    bool HoldsChild(const CItem* item) const;
    // m_children as an array, made again after a change: walks over the
    // children read memory in order.
    const std::vector<CItem*>& GetChildOrder() const;

    // Life (Item.cpp).
    // The item leaves the life its handles took it in (it is created or
    // destroyed): their IsAlive turns false.
    void EndHandleLives();
    void AttachToParent(CItem* parent);
    void DetachFromParent();
    void FinishDestroy();
    // The sequence of created children; `leaving`: the child stops being
    // one (a reorder takes it out and puts it back).
    void LinkChild(CItem* child, bool front);
    void UnlinkChild(CItem* child, bool leaving);
    void LinkDormant(CItem* child);
    void UnlinkDormant(CItem* child);
    // The spatial index follows a child whose rectangle or place changes:
    // unindexed before, indexed after.
    void IndexChild(CItem* child);
    void UnindexChild(CItem* child);
    // The index, built or rebuilt when stale or worn; null with few children.
    const CItemHitGrid* GetChildIndex() const;
    void Reorder(int level, int order, bool front);
    bool IsAtEdgeOfEquals(bool front) const;
    void RegisterHookModule(CItemHookModule* module);
    void UnregisterHookModule(CItemHookModule* module);
    void RegisterAttachModule(CItemsAttachModule* module);
    void UnregisterAttachModule(CItemsAttachModule* module);
    void SearchInto(CItemPtrArray& out, const CString& name, const CString& className, bool recursive) const;
    bool Matches(const CString& name, const CString& className) const;

    // Attributes (ItemAttributes.cpp).
    void ApplyRect(const CRect& rect, bool animating);
    // Animation (ItemAnimation.cpp).
    void SetFadeDepth(int depth);
    void HideFading();
    void EndHiddenFade();
    void ApplyMoveRect(const CRect& rect, bool animating);
    void CancelAnimations();
    CRect ClampSize(const CRect& rect) const;
    void NotifyChildrenParentRect(bool animating);
    void NotifyDrawableChanged(bool wasDrawnBefore);
    void NotifyEnabledInherit();
    void NotifyColorDepth();
    void NotifyFontChanged();
    void CheckStateChange();

    // Tree.
    CItem* m_parent = nullptr;
    CItemsWnd* m_wnd = nullptr;
    enum class EPlace : BYTE { NONE, CHILD, DORMANT };
    using CChildren = std::set<CItem*, CItemZBelow>;
    CChildren m_children;  // created, bottom to top
    // Attached but not created: a list through the children themselves.
    CItem* m_dormantFirst = nullptr;
    CItem* m_dormantLast = nullptr;
    // Where the item lies in its parent's lists.
    CChildren::iterator m_childPos;
    CItem* m_dormantPrev = nullptr;
    CItem* m_dormantNext = nullptr;
    std::int64_t m_zSeq = 0;       // the place among equal level and z-order
    std::int64_t m_zSeqFront = 0;  // the children's last places above and
    std::int64_t m_zSeqBack = 0;   // below their equals
    unsigned m_childRemovals = 0;  // counts children leaving m_children
    // The children in m_children that asked for parent-rect notices, so
    // that moving an item none of whose children asked visits none.
    std::size_t m_notifyingChildren = 0;
    mutable std::vector<CItem*> m_childOrder;
    // This item's place in its parent's m_childOrder when that was last
    // made or grown; a reader checks it against the array.
    mutable std::uint32_t m_orderIndex = 0;
    std::vector<CItemHookModule*> m_hooks;
    std::vector<CItemsAttachModule*> m_attaches;
    CItemRef* m_refs = nullptr;  // the handles on the item
    unsigned m_hookRegistrations = 0;
    CString m_name;
    std::unique_ptr<CItemsFontInfo> m_font;
    mutable std::unique_ptr<CItemHitGrid> m_hitGrid;  // with many children

    // Geometry.
    CRect m_rect;
    CSize m_minSize;
    CSize m_maxSize;

    // Attributes.
    int m_zOrder = 0;
    int m_colorDepth = COLORDEPTH_MAX;
    int m_fadeDepth = COLORDEPTH_MAX;  // the running fade's factor
    int m_hoverMs = 0;
    WORD m_serial = 0;
    BYTE m_zLevel = ZORDERLEVEL_NORMAL;
    BYTE m_lastState = STATE_NORMAL;
    EPlace m_place = EPlace::NONE;
    enumACCEPTMOUSE m_acceptMouse = ACCEPTMOUSE_ON;
    bool m_drawWhileHidden = false;  // a fade-out still shows the item
    mutable bool m_hitGridStale = true;
    mutable bool m_childOrderStale = false;
    bool m_created = false;
    bool m_destroying = false;
    bool m_ownedByParent = true;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_alwaysTransparent = false;
    bool m_defaultDraw;
    bool m_notifyParentRect = false;
    bool m_buttonDownCapture = true;
    bool m_focusRight = false;
    bool m_hotOutExist = false;
    bool m_moveEnable = false;
    bool m_dragging = false;
    bool m_dropTarget = false;
    bool m_receiveChildDragDrop = false;
    bool m_periodic = false;
    bool m_periodicAtOnce = false;
    bool m_animationEnable = false;
    bool m_animationInherit = false;
};

// Inline: the child sets, the spatial index and the draw walk compare
// siblings in their inner loops.
bool CItemZBelow::operator()(const CItem* a, const CItem* b) const
{
    if (a->m_zLevel != b->m_zLevel)
        return a->m_zLevel > b->m_zLevel;
    if (a->m_zOrder != b->m_zOrder)
        return a->m_zOrder < b->m_zOrder;
    return a->m_zSeq < b->m_zSeq;
}
