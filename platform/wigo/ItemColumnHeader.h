// CItemColumnHeader: the header row of a list: named columns in an order,
// each with a title, a width and flags, shown as child items left to right;
// a blank item fills the rest of the row, and a chevron item opens a menu
// of the columns that do not fit.
//
// Children. The header makes its children itself, through the virtual
// factories NewColumn, NewColumnBlank and NewChevron, as soon as it is
// created (OnCreateEnd), so that anything loaded into it afterwards finds
// them; a column added later gets its item at once. It owns them: a
// deleted column deletes its item, and the header's deletion deletes the
// rest. A factory that answers null leaves that part without an item. A
// column's item is named after the column, and shows the column's title as
// its button title (CIIButton). The header also keeps thin grip items of
// its own over the right edges of the resizable columns.
//
// Layout. The visible columns are laid left to right at their widths from
// x = -(the columns position, SetColumnsPositionX), the header's full
// height; the blank item spans from the end of the last column shown to
// the header's right edge. With the overflow scheme UseChevron and columns
// that do not fit, the chevron item takes the right end (kChevronWidth)
// and the columns from the first one that does not end before it are
// hidden: they are the chevron menu's entries. Every change lays the
// header out again at once, or at the end of the outermost CAfterRefresh
// scope; a layout that moved a column raises OnColumnHeaderChangedColumnRect.
//
// The user. Dragging a grip (the right edge of a resizable column, kGrip
// pixels either side) changes that column's width, never below 0; a double
// click on it raises OnColumnHeaderResizeAreaDoubleClick. A column with
// "orderchangedrag" follows the mouse when dragged (asked first through
// OnColumnHeaderIsPermitOrderChangeDrag); released over a column with
// "orderchangedrop", or over the blank item when the blank takes drops, it
// takes that column's place (or the last place), once
// OnColumnHeaderIsPermitOrderChange agrees; OnColumnHeaderOrderChanged
// follows. Such a drag makes no click. A column without "click" takes no
// presses of its own (they reach the header beneath it). A right click on
// the header or any of its children opens, when the setting allows it,
// the context menu of the columns whose entry is not hidden (checked while
// visible, grayed ones disabled; ids 1 + the column's index); choosing one
// toggles its "visible" flag. A click on the chevron opens the menu of the
// columns hidden by width (ids 1 + index); choosing one raises OnClick on
// that column's item, as a click on it would. Both menus are offered to
// OnColumnHeaderContextMenu / OnColumnHeaderChevronMenu first: a handler
// that sets `handled` (or the menu information's m_nHandled) shows its own.
//
// Events (on the header, passed to its hook modules by CItem):
// OnColumnHeaderColumnAdded(item) for every column item made (at AddColumn
// or at creation); OnColumnHeaderChangedStatus(names) with the columns
// whose flags or title changed, or that were deleted.
//
// Every call out may delete anything, the header included: the header
// checks that it lives after each one.
#pragma once

#include <memory>
#include <vector>

#include "platform/wigo/Item.h"

class CItemColumnHeader : public CItem {
public:
    enum enumOVERFLOWSCHEME {
        OVERFLOWSCHEME_NOACTION = 0,
        OVERFLOWSCHEME_USECHEVRON = 1,
    };
    // The context menu entry of a column (flag bits 5-6).
    enum enumCONTEXTMENU {
        CONTEXTMENU_HIDE = 0,
        CONTEXTMENU_ENABLED = 1,
        CONTEXTMENU_GRAYED = 2,
    };
    static constexpr int kGrip = 3;
    static constexpr int kChevronWidth = 16;
    // A dragged column starts to follow the mouse after this many pixels
    // (the item library's drag threshold).
    static constexpr int kDragThreshold = 3;

    class CSetting {
    public:
        CSetting() = default;
        CSetting(bool showContextMenu, enumOVERFLOWSCHEME scheme)
            : m_bShowContextMenu(showContextMenu), m_eOverflowScheme(scheme)
        {}
        virtual ~CSetting() = default;
        CSetting(const CSetting&) = default;
        CSetting& operator=(const CSetting&) = default;
        friend bool operator==(const CSetting& a, const CSetting& b)
        {
            return a.m_bShowContextMenu == b.m_bShowContextMenu && a.m_eOverflowScheme == b.m_eOverflowScheme;
        }

        bool m_bShowContextMenu = true;
        enumOVERFLOWSCHEME m_eOverflowScheme = OVERFLOWSCHEME_NOACTION;
    };

    class CColumnInfo {
    public:
        static constexpr UINT FLAG_VISIBLE = 0x01;
        static constexpr UINT FLAG_RESIZE = 0x02;
        static constexpr UINT FLAG_CLICK = 0x04;
        static constexpr UINT FLAG_ORDERCHANGEDRAG = 0x08;
        static constexpr UINT FLAG_ORDERCHANGEDROP = 0x10;
        static constexpr int CONTEXTMENU_SHIFT = 5;
        static constexpr UINT FLAG_CONTEXTMENU_MASK = 0x60;
        // A new column: visible, resizable, clickable, draggable, taking
        // drops, an enabled context-menu entry.
        static constexpr UINT kDefaultFlags = FLAG_VISIBLE | FLAG_RESIZE | FLAG_CLICK | FLAG_ORDERCHANGEDRAG |
                                              FLAG_ORDERCHANGEDROP | (CONTEXTMENU_ENABLED << CONTEXTMENU_SHIFT);
        static constexpr int kDefaultWidth = 100;

        CColumnInfo() = default;
        explicit CColumnInfo(const CString& name) : m_sName(name), m_sTitle(name) {}
        virtual ~CColumnInfo() = default;
        CColumnInfo(const CColumnInfo&) = default;
        CColumnInfo& operator=(const CColumnInfo&) = default;
        friend bool operator==(const CColumnInfo& a, const CColumnInfo& b)
        {
            return a.m_sName == b.m_sName && a.m_sTitle == b.m_sTitle && a.m_nWidth == b.m_nWidth &&
                   a.m_nFlags == b.m_nFlags;
        }

        bool IsVisible() const { return (m_nFlags & FLAG_VISIBLE) != 0; }
        bool Is(UINT flag) const { return (m_nFlags & flag) != 0; }
        void Set(UINT flag, bool on) { m_nFlags = on ? (m_nFlags | flag) : (m_nFlags & ~flag); }
        // 3 (bits 5-6 both set) counts as hidden.
        enumCONTEXTMENU GetContextMenu() const;
        void SetContextMenu(enumCONTEXTMENU state);

        CString m_sName;
        CString m_sTitle;  // a new column's title is its name
        int m_nWidth = kDefaultWidth;
        UINT m_nFlags = kDefaultFlags;
    };

    // A column as laid out: its name, its rectangle in the header's
    // coordinates (empty while it is not shown) and whether it is shown
    // (visible and not cut off by the chevron).
    class CColumnInfoLow {
    public:
        CColumnInfoLow() = default;
        virtual ~CColumnInfoLow() = default;
        CColumnInfoLow(const CColumnInfoLow&) = default;
        CColumnInfoLow& operator=(const CColumnInfoLow&) = default;
        friend bool operator==(const CColumnInfoLow& a, const CColumnInfoLow& b)
        {
            return a.m_sName == b.m_sName && a.m_rect == b.m_rect && a.m_bShown == b.m_bShown;
        }

        CString m_sName;
        CRect m_rect;
        bool m_bShown = false;
    };

    class CArrayColumnInfo : public CArray<CColumnInfo, const CColumnInfo&> {};
    class CArrayColumnInfoLow : public CArray<CColumnInfoLow, const CColumnInfoLow&> {};

    // Defers the header's layout to the end of the outermost scope; a
    // header deleted meanwhile is left alone.
    class CAfterRefresh {
    public:
        explicit CAfterRefresh(CItemColumnHeader* header);
        ~CAfterRefresh();
        CAfterRefresh(const CAfterRefresh&) = delete;
        CAfterRefresh& operator=(const CAfterRefresh&) = delete;

    private:
        CItemRef m_header;
    };

    CItemColumnHeader();
    ~CItemColumnHeader() override;

    static const CString& GetClassNameW();
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // ---- Settings ----
    const CSetting& GetSetting() const { return m_setting; }
    void SetSetting(const CSetting& setting);

    // ---- Columns ----
    // A new column at the end, with the defaults of CColumnInfo. False for
    // an empty name or one that exists (nothing changes then).
    bool AddColumn(const CString& name);
    // Deletes the column and its item; false when there is none.
    bool DeleteColumn(const CString& name);
    bool GetColumnInfo(const CString& name, CColumnInfo& info) const;
    // Changes the column of info.m_sName (title, width, flags); a negative
    // width counts as 0. False when there is no such column.
    bool SetColumnInfo(const CColumnInfo& info);
    // The column's item; null for no such column or no item.
    CItem* GetColumn(const CString& name) const;
    // In column order.
    void GetAllColumnName(CStringArray& names) const;
    void GetAllColumnInfo(CArrayColumnInfo& infos) const;
    void GetAllColumnInfoLow(CArrayColumnInfoLow& infos) const;
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The order of the columns, by names: a list of exactly the present
    // names in a new order. False (nothing changes) for any other list.
    bool SetColumnOrder(const CStringArray& names);
    // The columns hidden by width (the chevron menu's), in order.
    void GetOverflowColumnName(CStringArray& names) const;

    // ---- Layout ----
    // The span of the visible columns: from x = -(columns position), the
    // sum of their widths wide and the header's height high.
    CRect GetColumnsRect() const;
    void SetColumnsPositionX(int x);
    int GetColumnsPositionX() const { return m_positionX; }
    CItem* GetColumnBlank() const { return m_blank.Get(); }
    CItem* GetChevron() const { return m_chevron.Get(); }
    // Whether a dragged column may be dropped on the blank item (it then
    // moves to the end). Off at first.
    void SetColumnBlankOrderChangeDrop(bool drop) { m_blankDrop = drop; }
    bool IsColumnBlankOrderChangeDrop() const { return m_blankDrop; }
    // Lays the header out now (or at the end of the open CAfterRefresh).
    void Refresh();

    // ---- Menus (also what the user's right click and chevron click do) ----
    // `point` in the header's coordinates. The chosen id, 0 for none.
    int ShowColumnContextMenu(CPoint point);
    int ShowChevronMenu();

    // CItem: a class that overrides these calls them.
    void OnCreateEnd() override;
    void OnChangedSize(bool animating) override;
    void OnContextMenu(CPoint point) override;

protected:
    // The factories; the header creates and places what they give. The
    // defaults: a plain CItem for each.
    virtual CItem* NewColumn();
    virtual CItem* NewColumnBlank();
    virtual CItem* NewChevron();

private:
    class CPartHook;
    class CGrip;
    friend class CPartHook;
    friend class CGrip;

    struct CColumn {
        CColumnInfo info;
        CItemRef item;
        CItemRef grip;
        CColumnInfoLow low;
    };

    CColumn* Find(const CString& name);
    const CColumn* Find(const CString& name) const;
    int IndexOf(const CString& name) const;
    // Makes the column's item (and grip) when the header is created.
    void MakeColumnItem(CColumn& column);
    void MakeParts();
    CItem* Adopt(CItem* child, int level);
    void ApplyInfo(CColumn& column, const CColumnInfo& before);
    void Layout();
    bool LayoutParts();
    void PlaceColumn(CColumn& column);
    void RaiseChangedStatus(const CString& name);
    // The user's operations, from the grips and the part hooks.
    void BeginResize(const CString& name, int headerX);
    void ResizeTo(int headerX);
    void EndResize();
    bool BeginOrderDrag(CItem* column);
    void EndOrderDrag(CItem* column);
    int ShowMenu(CPopupMenuInfo& menu, bool chevron);

    CSetting m_setting;
    std::vector<std::unique_ptr<CColumn>> m_columns;
    CItemRef m_blank;
    CItemRef m_chevron;
    bool m_blankDrop = false;
    int m_positionX = 0;
    int m_refreshDepth = 0;
    bool m_refreshPending = false;
    bool m_laying = false;
    bool m_chevronShown = false;
    CRect m_lastColumnsRect;
    // The column being resized: its name, the press point's x (header
    // coordinates) and its width then.
    CString m_resizing;
    int m_resizeFromX = 0;
    int m_resizeFromWidth = 0;
    // The column being dragged to a new place, and whether that was allowed.
    CString m_dragging;
    bool m_dragPermitted = false;
};
