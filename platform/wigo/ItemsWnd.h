// CItemsWnd: the window that shows one item tree. It holds the tree's base
// item, the register of the window's created items with their 16-bit
// serials, the items that hold the mouse capture, the key focus and the
// mouse, the items' pending messages and timers, and the bitmap the tree
// is drawn into. The object works before it has a window (its items are
// then created, drawn and fed input directly); Create gives it one, whose
// messages then drive it.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/afx/Wnd.h"
#include "platform/pictra/KDib.h"
#include "platform/wigo/ItemsDirtyAreas.h"
#include "platform/wigo/Item.h"
#include "platform/wigo/ItemsMsgQueue.h"
#include "platform/wigo/ItemsToolTip.h"
#include "platform/wigo/ItemsWndArray.h"

class CItemsWnd : public CWnd {
    friend class CItem;
    friend class CItemsMsgQueue;

public:
    // The map from created item to serial: an open-addressed table, so
    // that a lookup, an insert and an erase each read about one cache line
    // however many items the window holds.
    class CMapItem {
    public:
        CMapItem() = default;
        virtual ~CMapItem() = default;
        CMapItem(const CMapItem&) = default;
        CMapItem& operator=(const CMapItem&) = default;

        bool IsExistItem(const CItem* item) const { return Find(item) != nullptr; }
        bool IsExistItem(const CItem* item, WORD serial) const
        {
            const WORD* found = Find(item);
            return found && *found == serial;
        }
        INT_PTR GetCount() const { return static_cast<INT_PTR>(m_count); }

    private:
        friend class CItemsWnd;
        struct Slot {
            const CItem* item = nullptr;
            WORD serial = 0;
        };
        const WORD* Find(const CItem* item) const;
        void Set(const CItem* item, WORD serial);
        void Erase(const CItem* item);
        std::size_t Home(const CItem* item) const;
        void Grow();

        std::vector<Slot> m_slots;  // a power of two in size, at most half full
        std::size_t m_count = 0;
    };

    // Hands out the serials and keeps the map. A per-window 16-bit counter
    // (0 is never given), so an address reused by a new item gets another
    // serial until the counter wraps.
    class CItemManager {
    public:
        CItemManager() = default;
        virtual ~CItemManager() = default;
        CItemManager(const CItemManager&) = default;
        CItemManager& operator=(const CItemManager&) = default;

        const CMapItem& GetMapItem() const { return m_map; }

    private:
        friend class CItemsWnd;
        WORD Register(const CItem* item);
        void Unregister(const CItem* item) { m_map.Erase(item); }

        CMapItem m_map;
        WORD m_lastSerial = 0;
    };

    using CMouseState = CItemsMouseState;

    // What the window draws under and over its tree. Not owned.
    class CItemsWndDraw {
    public:
        CItemsWndDraw() = default;
        virtual ~CItemsWndDraw() = default;
        CItemsWndDraw(const CItemsWndDraw&) = default;
        CItemsWndDraw& operator=(const CItemsWndDraw&) = default;
        // Before the tree; the default clears the area to transparent black.
        virtual void OnDrawBackground(CKDib* dib, const CRect& area);
        // After the tree.
        virtual void OnDrawForeground(CKDib* dib, const CRect& area) { (void)dib, (void)area; }
    };

    // Watches the window's mouse messages before its items get them, with
    // the item they are for (the captured item, else the one under the
    // mouse, or null). True swallows the message. Not owned; added and
    // removed on the window's thread.
    class CItemEventHook {
    public:
        CItemEventHook() = default;
        virtual ~CItemEventHook() = default;
        CItemEventHook(const CItemEventHook&) = default;
        CItemEventHook& operator=(const CItemEventHook&) = default;
        virtual bool OnItemMouseEvent(UINT message, CItem* item, CPoint basePoint)
        {
            (void)message, (void)item, (void)basePoint;
            return false;
        }
    };

    // Holds immediate redraws (UpdateItem(true)) back until the outermost
    // scope ends, then draws once.
    class CDeferDraw {
    public:
        explicit CDeferDraw(CItemsWnd* wnd);
        virtual ~CDeferDraw();
        CDeferDraw(const CDeferDraw&) = delete;
        CDeferDraw& operator=(const CDeferDraw&) = delete;

    private:
        CItemsWnd* m_wnd;
    };

    CItemsWnd();
    ~CItemsWnd() override;

    static CItemsWndArray* GetpCItemsWnds();

    // ---- The window ----
    // A child window of `parent` (window class "CItemsWnd", with double
    // clicks) at `rect` in the parent's client coordinates.
    BOOL Create(HWND parent, const CRect& rect, UINT id = 0);
    // The registered message "CItemsWnd WM_ITEMSWND_ONSIZE", sent to the
    // window after it has handled a change of its size.
    static UINT GetMsgID_OnSize();
    // The top-level window the items window lies in, or null.
    CWnd* GetParentOwner() const;
    // Tracks a popup menu at the information's point (base coordinates
    // when `baseScale`, else client coordinates); the chosen id, 0 for none.
    int ShowPopupMenu(const CItemInterface::CPopupMenuInfo& info, bool baseScale = true);

    // The thread that made the window; its items live on it.
    DWORD GetThreadID() const { return m_threadId; }
    CItem* GetpCItemBase() const { return m_base.GetAlive(); }

    // True while the window's register holds the item (with that serial).
    // Callable from any thread.
    bool IsCreatedCItem(const CItem* item) const;
    bool IsCreatedCItem(const CItem* item, WORD serial) const;
    // As CItem::SearchChildCItem over the whole tree, the base item included.
    bool SearchItem(CItemPtrArray& out, const CString& name, const CString& className) const;
    CItem* SearchItem(const CString& name, const CString& className) const;
    // Every created item, in depth-first order from the base item.
    void GetItems(CItemPtrArray& out) const;
    const CItemManager& GetItemManager() const { return m_items; }

    // ---- The items that hold the mouse and the focus ----
    // Each is null once its item is destroyed.
    CItem* GetCapturedItem() const { return m_captured.GetAlive(); }
    CItem* GetFocusItem() const { return m_focus.GetAlive(); }
    // The focus item as it was when the window last lost the focus.
    CItem* GetFocusItemSave() const { return m_focusSave.GetAlive(); }
    // The item the left button went down on, while it is held.
    CItem* GetTouchItem() const { return m_touch.GetAlive(); }
    // The item under the mouse.
    CItem* GetOnMouseItem() const { return m_onMouse.GetAlive(); }
    CItem* GetDraggingItem() const { return m_dragging.GetAlive(); }
    // The periodic event of the left button held on the touch item, or null.
    CItemsPeriodicEvent* GetPeriodicEvent() const { return m_periodic.get(); }
    CItem* GetOnDragOver() const { return m_onDragOver.GetAlive(); }
    const CMouseState& GetMouseState() const { return m_mouse; }
    void AddItemEventHook(CItemEventHook* hook);
    void RemoveItemEventHook(CItemEventHook* hook);
    // The item that mouse events at a base-space point go to, or null.
    CItem* GetItemFromPoint(CPoint basePoint) const;
    // A Win32 mouse message in client coordinates (the wheel's in screen
    // coordinates) becomes item events. False for other messages.
    bool ProcessMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_KEYDOWN and WM_SYSKEYDOWN: to the focus item (OnTabOrderPreProcess,
    // then OnKeyDown, which asks its ancestors' OnChildKeyDownNotify);
    // a Tab nobody took moves the focus through the tab order (Shift+Tab
    // back). False for other messages.
    bool ProcessKeyMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- Tooltips (ItemsToolTip.h) ----
    // How long the mouse rests on an item before the window asks it.
    static constexpr int kToolTipDelayMs = 500;
    // The tooltip shown now, or nothing.
    std::optional<CItemsToolTip> GetShownToolTip() const;
    // Takes the tooltip away; nothing when none shows.
    void HideToolTip();

    // ---- Modal items ----
    // The innermost modal item, or null. While one is modal only its
    // subtree takes input, and it is drawn last, over everything else.
    CItem* GetModalItem() const { return m_modal.empty() ? nullptr : m_modal.back()->item; }
    bool IsModalItem(const CItem* item) const;
    // A left-button press gives the key focus to the pressed item (or its
    // nearest ancestor with the focus right).
    // Moves the key focus to the next tab stop (CIITabOrder) that is drawn
    // and enabled, or the previous one; wraps around. False when there is
    // no other stop.
    bool MoveTabFocus(bool backward);
    void SetFocusRightOnLButtonDown(bool set) { m_focusOnLButtonDown = set; }
    bool IsFocusRightOnLButtonDown() const { return m_focusOnLButtonDown; }

    // ---- Scaling: the base item is laid out at the fixed size and drawn scaled to the window ----
    void SetScalable(bool scalable) { m_scalable = scalable; }
    bool IsScalable() const { return m_scalable; }
    // Scaled above 100 % too when the window is larger than the fixed size.
    void SetScalableAboveFixedSize(bool above) { m_scalableAbove = above; }
    bool IsScalableAboveFixedSize() const { return m_scalableAbove; }
    void SetFixedSize(const CSize& size) { m_fixedSize = size; }
    const CSize& GetFixedSize() const { return m_fixedSize; }
    // The client size below which the scale stops shrinking.
    void SetMinSize(const CSize& size) { m_minSize = size; }
    const CSize& GetMinSize() const { return m_minSize; }
    // The size of the client area the items window shows.
    void SetClientSize(const CSize& size);
    const CSize& GetClientSize() const { return m_clientSize; }
    // The scale factor (1 unless scalable with a fixed size).
    double GetScale() const;
    // mode 0: a base-space rectangle to client coordinates; 1: back.
    CRect CalcScaleRect(const CRect& rect, int mode) const;
    CPoint CalcScalePoint(const CPoint& point, int mode) const;
    // Where the base space's origin lies in the client area.
    CPoint GetBasePosition() const;
    // The client area's origin on the screen (0, 0 without a window).
    CPoint GetScreenOrigin() const;
    // The extent of the base space: the fixed size when scaling, else the
    // client size. The base item is kept at (0, 0) and this size.
    CSize GetBaseSize() const;

    // ---- Drawing ----
    // The tree is drawn into a bitmap of the base size: for each changed
    // area the background, then every drawn item, parents under children,
    // siblings by z-order, each clipped to its ancestors.
    void SetItemsWndDraw(CItemsWndDraw* draw) { m_draw = draw; }
    CItemsWndDraw* GetItemsWndDraw() const { return m_draw; }
    CKDib* GetDib() { return &m_dib; }
    const CKDib* GetDib() const { return &m_dib; }
    // Whether areas wait to be drawn, and drawing them now; DrawUpdate
    // returns the union of what it drew.
    bool HasUpdate() const { return !m_dirty.IsEmpty(); }
    CRect DrawUpdate();
    void DrawAll();

private:
    // Called by CItem.
    static bool PostItemMessage(const CItem* item, const CItemsMsg& msg, int delayMs);
    void DeliverItemMessage(CItem* item, const CItemsMsg& msg);
    bool LookupSerial(const CItem* item, WORD& serial) const;
    WORD RegisterItem(CItem* item);
    void UnregisterItem(CItem* item);
    void SetBaseItem(CItem* item) { m_base.Reset(item); }
    // The side effects of an item's destroy on the window: the capture
    // and the press end, hover stops, its messages and modal state go.
    // The handles below turn null by themselves.
    void ForgetItem(CItem* item);
    void SetFocusItem(CItem* item);
    // Gives the item the focus, taking the window's own focus first.
    void TakeFocus(CItem* item);
    void SetCapturedItem(CItem* item, bool notify = true);
    void Invalidate(const CRect& baseRect);

    // Drawing (ItemsWndDraw.cpp).
    void ResizeBase();
    void DrawArea(const CRect& area);
    // Many disjoint areas, ordered by their top edges, in one walk of the
    // tree: an item is visited once and drawn in each area it meets.
    void DrawAreas(const std::vector<CRect>& areas);
    static void DrawItem(CItem* item, CKDib* dib, CPoint origin, const CRect& clip, bool modalPass);
    // The disjoint clips a parent's children are drawn in (ItemsWndDraw.cpp).
    class CDrawClips;
    // An item is not drawn in the clips where a sibling above it hides
    // all below; `position`: its place in its parent's snapshot of
    // children.
    static void DrawItemAreas(CItem* item, CKDib* dib, CPoint origin, const CDrawClips& clips, std::size_t position);
    // Whether `child` (with its parent's top-left at `origin`), drawn in
    // `clip`, paints every pixel there opaquely, whatever lies below: a
    // plain item showing its default look at full colour depth over the
    // whole clip, or an item with a hook module that says it paints the
    // clip opaquely. What its hooks and children draw comes on top.
    static bool HidesBelow(const CItem* child, CPoint origin, const CRect& clip);
    void RequestImmediateDraw();

    // The window's side (ItemsWndWindow.cpp).
    void OnWindowSize(CSize client);
    void OnWindowPaint();
    void OnWindowCaptureChanged(HWND newCapture);
    void OnWindowContextMenu(LPARAM screenPoint);

    // Input (ItemsWndInput.cpp).
    static CItem* HitTest(CItem* item, CPoint point);
    static CItem* HitTestIndexed(const CItemHitGrid& grid, CPoint local);
    void RefreshOnMouseItem(CItem* hit, CPoint base);
    void OnItemsMouseMove(UINT flags, CPoint base, CItem* hit);
    void OnItemsLButtonPress(UINT flags, CPoint base, CItem* hit, bool doubleClick);
    void OnItemsLButtonRelease(UINT flags, CPoint base, CItem* hit);
    void OnItemsRButton(UINT flags, CPoint base, CItem* hit, bool down);
    bool DragMove(CPoint base);
    void StartPeriodic(CItem* item);
    void StopPeriodic();
    void StartHover(CItem* item);
    void StopHover();
    bool IsInputTarget(const CItem* item) const;

    // Tooltips (ItemsWndToolTip.cpp).
    void ToolTipOnMouseMessage(UINT message);
    void ToolTipOnMouseMove(UINT flags, CPoint base);
    void ToolTipOnKeyDown();
    void ToolTipForget(const CItem* item);
    void AskToolTip();
    void CancelToolTipWait();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD m_threadId;
    CThreadLoop m_loop;
    // Tasks queued to the loop hold this: it empties when the window goes.
    std::shared_ptr<CItemsWnd*> m_life;
    CItemsMsgQueue m_queue;
    // The modal items, outermost first; each state lives in its
    // DoModalItem call.
    struct CModalState {
        CItem* item;
        bool ended = false;
        int result = 0;
    };
    std::vector<CModalState*> m_modal;
    CItemRef m_base;
    mutable std::mutex m_lock;  // guards m_items
    CItemManager m_items;

    // Read through the getters: null once the item is destroyed.
    CItemRef m_captured;
    CItemRef m_focus;
    CItemRef m_focusSave;
    CItemRef m_touch;
    CItemRef m_onMouse;
    CItemRef m_dragging;
    CItemRef m_onDragOver;
    CMouseState m_mouse;
    std::vector<CItemEventHook*> m_eventHooks;
    bool m_focusOnLButtonDown = false;
    std::shared_ptr<CItemsPeriodicEvent> m_periodic;
    CItemRef m_hoverItem;
    CThreadLoop::TaskId m_hoverTask = 0;
    CItemsToolTipState m_toolTip;
    // A drag of a move-enabled item: the press point and the item's place then.
    CPoint m_dragFrom;
    CPoint m_dragOrigin;

    bool m_scalable = false;
    bool m_scalableAbove = false;
    CSize m_fixedSize;
    CSize m_minSize;
    CSize m_clientSize;

    CItemsDirtyAreas m_dirty;  // base-space areas to redraw
    CKDib m_dib;
    CItemsWndDraw* m_draw = nullptr;
    int m_deferDraw = 0;
    bool m_drawDeferred = false;
    bool m_drawing = false;
};
