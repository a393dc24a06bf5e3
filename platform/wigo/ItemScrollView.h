// CItemScrollView: a window (the client item) onto a larger map item,
// scrolled by a vertical and a horizontal scroll bar, with a corner item
// between the bars.
//
// Children. The client (NewClientItem), the map inside the client
// (NewMap), the bars (NewScrollBar(0) vertical, NewScrollBar(1)
// horizontal) and the corner (NewRightBottomItem) are made when the view is
// created (before anything is loaded into it), owned and deleted by it. A
// factory may give none: the view works without that part. The
// extent-select item comes from NewExtentSelect when a rubber band starts
// and is deleted when it ends.
//
// Layout. Inside the frame (CLayout's first four numbers) the bars lie at
// the right and the bottom, each shown, hidden or shown when needed
// (enumSCROLLBARMODE), each as thick as the layout says; the corner fills
// the square between two shown bars; the client takes the rest, less the
// client blank. The map is as large as the map size and at least the
// client. Laid out again whenever the view's size, layout or map size
// changes.
//
// Scrolling. The bars carry the map size (total) and the client size
// (page); the map lies in the client at minus the bars' positions, so
// scrolling moves it by exactly the bars' steps. The wheel scrolls the
// vertical bar (the horizontal one when nothing scrolls vertically).
// Moving the map redraws the client's area only, and the map's children
// are drawn and hit tested only where they show (the item's spatial
// index), so a step costs the same for a map of 100 or 10,000 items.
//
// Map drag (CProperty bits 0-1). 2: dragging on the map scrolls it with
// the mouse. 1: dragging on the map draws a rubber band: at the first step
// the extent-select item is made, OnScrollViewExtentSelectItemCreated is
// raised, and the item is placed over the band (map coordinates), with
// OnScrollViewExtentSelectChanged after every change of the band; outside
// the client the view scrolls towards the mouse by the drag-over move
// value. The band ends when the button goes up.
//
// Events. OnScrollViewChangedView(user) once per change of the view's
// position, OnScrollViewMapSizeChanged once per change of the map size.
// A reaction may delete the view or its parts.
#pragma once

#include "platform/wigo/Item.h"
#include "platform/wigo/ItemControlPart.h"
#include "platform/wigo/ItemScrollBar.h"

class CItemScrollView : public CItem, protected CItemControlPartOwner {
public:
    enum enumSCROLLBARMODE { SCROLLBARMODE_HIDE = 0, SCROLLBARMODE_SHOW = 1, SCROLLBARMODE_AUTO = 2 };

    // A bit set; bits 0-1 hold the map drag mode.
    class CProperty {
    public:
        static constexpr DWORD MAPDRAG_MASK = 0x3;
        static constexpr DWORD MAPDRAG_NONE = 0;
        static constexpr DWORD MAPDRAG_EXTENTSELECT = 1;
        static constexpr DWORD MAPDRAG_MAPSCROLL = 2;

        CProperty() = default;
        virtual ~CProperty() = default;
        CProperty(const CProperty&) = default;
        CProperty& operator=(const CProperty&) = default;
        friend bool operator==(const CProperty& a, const CProperty& b) { return a.m_dwFlags == b.m_dwFlags; }
        friend bool operator!=(const CProperty& a, const CProperty& b) { return !(a == b); }

        DWORD GetMapDragMode() const { return m_dwFlags & MAPDRAG_MASK; }

        DWORD m_dwFlags = MAPDRAG_NONE;
    };

    // Twelve numbers: the frame (left, top, right, bottom), the client
    // blank (likewise), the vertical bar's width and the horizontal bar's
    // height, and the two bars' modes (enumSCROLLBARMODE).
    class CLayout {
    public:
        CLayout() = default;
        virtual ~CLayout() = default;
        CLayout(const CLayout&) = default;
        CLayout& operator=(const CLayout&) = default;
        friend bool operator==(const CLayout& a, const CLayout& b)
        {
            return a.m_rcFrame == b.m_rcFrame && a.m_rcClientBlank == b.m_rcClientBlank &&
                   a.m_nVerticalWidth == b.m_nVerticalWidth && a.m_nHorizontalHeight == b.m_nHorizontalHeight &&
                   a.m_nVerticalMode == b.m_nVerticalMode && a.m_nHorizontalMode == b.m_nHorizontalMode;
        }
        friend bool operator!=(const CLayout& a, const CLayout& b) { return !(a == b); }

        CRect m_rcFrame;
        CRect m_rcClientBlank;
        int m_nVerticalWidth = 16;
        int m_nHorizontalHeight = 16;
        int m_nVerticalMode = SCROLLBARMODE_AUTO;
        int m_nHorizontalMode = SCROLLBARMODE_AUTO;
    };

    CItemScrollView();
    ~CItemScrollView() override;
    CItemScrollView(const CItemScrollView&) = delete;
    CItemScrollView& operator=(const CItemScrollView&) = delete;

    static const CString& GetClassNameW();
    // The view whose map `map` is, or null.
    static CItemScrollView* GetScrollViewByMap(const CItem* map);
    // The parts' rectangles (view coordinates) for a view of `size` showing
    // a map of `mapSize` with `layout`, as the view places them: the
    // vertical bar, the horizontal bar (each empty while hidden) and the
    // client. Both bars are taken to exist.
    static void CalcPartsRect(CSize size, CSize mapSize, const CLayout& layout, CRect& vertical, CRect& horizontal,
                              CRect& client);

    // ---- Parts ----
    CItemScrollBar* GetScrollBar(int vh) const;
    CItem* GetClientCItem() const { return m_client.Get(); }
    CItem* GetMapCItem() const { return m_map.Get(); }
    CItem* GetRightBottomCItem() const { return m_corner.Get(); }
    // The rubber band's item while a band is drawn, else null.
    CItem* GetExtentSelect() const { return m_extentSelect.Get(); }
    // The band in map coordinates; empty when none is drawn.
    CRect GetExtentSelectRect() const { return m_band; }

    // ---- Settings ----
    const CLayout& GetLayout() const { return m_layout; }
    void SetLayout(const CLayout& layout);
    const CProperty& GetProperty() const { return m_property; }
    void SetProperty(const CProperty& property) { m_property = property; }
    // enumSCROLLBARMODE for the bar of `vh` (CItemScrollBar::VHMODE).
    void SetScrollBarVisible(int vh, int mode);
    // The vertical bar's width or the horizontal bar's height.
    void SetScrollBarWH(int vh, int size);
    // The bars' button and wheel steps.
    void SetScrollButtonStep(int vh, int step);
    void SetMouseWheelMoveVal(int vh, int step);
    // The step per mouse move while a drag lies outside the client.
    void SetDragOverMoveValue(int x, int y);
    CSize GetDragOverMoveValue() const { return m_dragOverMove; }

    // ---- Map and view ----
    // Negatives are 0. A change raises OnScrollViewMapSizeChanged.
    void SetMapSize(const CSize& size);
    const CSize& GetMapSize() const { return m_mapSize; }
    // The client item's rectangle in the view's coordinates.
    CRect GetClientRect() const;
    const CRect& GetClientBlank() const { return m_layout.m_rcClientBlank; }
    // The view's position: the bars' positions (the map's top-left corner
    // lies at minus it in the client).
    CPoint GetViewPos() const;
    // Held inside the bars' ranges.
    void SetViewPos(const CPoint& pos, bool user = false);
    // Scrolls the least that shows `rect` (map coordinates) in the client.
    void EnsureVisible(const CRect& rect, bool user = false);

    // ---- Factories; each default is a plain CItem, the bars CItemScrollBars ----
    virtual CItem* NewClientItem();
    virtual CItem* NewMap();
    virtual CItemScrollBar* NewScrollBar(CItemScrollBar::VHMODE vh);
    virtual CItem* NewExtentSelect();
    virtual CItem* NewRightBottomItem();

    void OnCreateEnd() override;
    void OnChangedSize(bool animating) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

protected:
    void OnPartLButtonDown(CItem* part, CPoint point) override;
    void OnPartMouseMove(CItem* part, UINT flags, CPoint point) override;
    void OnPartLButtonUp(CItem* part, CPoint point) override;
    void OnPartScrollBarPositionChanged(CItem* part, bool user) override;

private:
    // Where the parts go; the bars' rectangles are kept while hidden.
    struct CParts {
        bool vertical = false, horizontal = false;
        CRect vbar, hbar, corner, client;
    };
    static CParts CalcParts(CSize size, CSize mapSize, const CLayout& layout, bool hasVertical, bool hasHorizontal);
    // Makes the part with `make` unless it exists, and creates it under `parent`.
    void MakePart(CItemRef& part, CItem* made, CItem* parent);
    void Layout();
    // One round of Layout: the bars' visibility and places, the client and
    // the corner.
    void PlaceParts();
    static constexpr int kMaxLayoutRounds = 4;
    // The map at minus the bars' positions, at least the client's size.
    void PlaceMap();
    // Places the map and raises OnScrollViewChangedView when the position
    // moved since the last time.
    void UpdateView(bool user);
    // The rubber band from the anchor to `point` (map coordinates).
    void DragBand(CPoint point);
    void EndBand();
    // Scrolls towards a drag point that lies outside the client.
    void DragOverScroll(CPoint pointInClient);

    CItemRef m_client;
    CItemRef m_map;
    CItemRef m_bars[2];
    CItemRef m_corner;
    CItemRef m_extentSelect;
    CLayout m_layout;
    CProperty m_property;
    CSize m_mapSize;
    CSize m_dragOverMove{16, 16};
    CPoint m_viewPos;  // the position the map was last placed at
    // The map drag under way.
    enum class EDrag { NONE, SCROLL, BAND };
    EDrag m_drag = EDrag::NONE;
    CPoint m_dragAnchor;  // map coordinates for a band, base coordinates for a scroll
    CPoint m_dragViewPos;
    CRect m_band;
    bool m_layingOut = false;
    bool m_layoutAgain = false;  // asked for while laying out
    bool m_settingView = false;  // SetViewPos moves both bars, the map follows once
};
