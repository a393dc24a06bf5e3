// CItemInterface: the event slots that every item and every hook module
// has, in their fixed order, with the records they carry. Each default here
// does nothing and answers the neutral result; CItem passes most events on
// to its hook modules (see Item.h).
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/fundo/KRange.h"
#include "platform/wigo/ItemsMsg.h"

// The slots take these types only by pointer or reference, so declarations are enough here. An
// override that looks inside one needs its full definition.
class CItem;
class CItemPtrArray;
class CItemListViewColumnInfo;
class CKDib;
// Drag-and-drop objects are opaque to the item library: it passes them
// through the drag slots and never looks inside.
class CItemsDataObject;
class CItemsDataSource;
class CItemsDropSource;
using DROPEFFECT = DWORD;

// The slots have empty bodies instead of being pure, so an item or module overrides only the
// events it cares about. With the common compilers the order of declaration sets the order of the
// virtual table: a slot put in the middle shifts all that follow, and code built against the old
// order would call the wrong one.
class CItemInterface {
public:
    // The mouse-button events of slot 83 (ours: the press and release of
    // each button and the double click).
    enum enumMOUSEEVENT {
        // The values follow the order of slots 15 to 19, so a value plus 15 gives the slot of the
        // same event: 3 is the right button's press, slot 18.
        MOUSEEVENT_LBUTTONDOWN = 0,
        MOUSEEVENT_LBUTTONUP = 1,
        MOUSEEVENT_LBUTTONDBLCLK = 2,
        MOUSEEVENT_RBUTTONDOWN = 3,
        MOUSEEVENT_RBUTTONUP = 4,
    };

    // A tooltip asked of an item at a point (slot 35).
    class CToolTipInfo {
    public:
        CToolTipInfo() = default;
        virtual ~CToolTipInfo() = default;
        // Declaring the copy operations leaves the class without implicit moves, so passing a
        // temporary record copies its text as well.
        CToolTipInfo(const CToolTipInfo&) = default;
        CToolTipInfo& operator=(const CToolTipInfo&) = default;

        // The records are equal only when both flags, the area and the text agree. The text counts
        // even when m_bShow is false in both, so two hidden tooltips with different leftover texts
        // still differ.
        friend bool operator==(const CToolTipInfo& a, const CToolTipInfo& b)
        {
            return a.m_bShow == b.m_bShow && a.m_bBalloon == b.m_bBalloon && a.m_rcArea.EqualRect(b.m_rcArea) &&
                   a.m_sText == b.m_sText;
        }
        friend bool operator!=(const CToolTipInfo& a, const CToolTipInfo& b) { return !(a == b); }

        // Starts false, so a record that no handler has touched asks for no tooltip.
        bool m_bShow = false;
        bool m_bBalloon = false;
        CRect m_rcArea;  // empty: the whole item
        CString m_sText;
    };

    // A popup menu to show (slots 66, 67 and CItemsWnd::ShowPopupMenu),
    // assigned as a whole. Nine words: the menu resource and sub-menu index
    // (SetMenuResource), the position, the track flags, a spare word, the
    // handled word (non-zero: somebody already handled the menu), the menu
    // handle and the chosen command.
    class CPopupMenuInfo {
    public:
        CPopupMenuInfo() = default;
        virtual ~CPopupMenuInfo() = default;
        CPopupMenuInfo(const CPopupMenuInfo&) = default;
        CPopupMenuInfo& operator=(const CPopupMenuInfo&) = default;

        // A menu registered with the display layer under `menu`; `subMenu`
        // picks one of its popups (0: the first).
        void SetMenuResource(UINT menu, UINT subMenu)
        {
            // Only the two resource fields change. A handle already in m_hMenu stays and takes
            // precedence, so it must be null for the resource to be used.
            m_nMenuResource = menu;
            m_nSubMenu = subMenu;
        }

        UINT m_nMenuResource = 0;
        UINT m_nSubMenu = 0;
        CPoint m_point;  // in the items window's base coordinates
        UINT m_nTrackFlags = 0;
        UINT m_nReserved = 0;
        // Separate from the `handled` argument of slots 66 and 67; setting one does not set the
        // other.
        UINT m_nHandled = 0;
        // Copying the record copies only the handle, so both copies then name the same menu. The
        // destructor does not destroy it; that stays with whoever created the menu.
        HMENU m_hMenu = nullptr;  // used instead of the resource when set
        UINT m_nResult = 0;
    };

    // A request to end an edit box (slot 51).
    class CEditBoxEndRequest {
    public:
        // Leaves m_bRequest false, while the constructor below sets it. The flag thus tells an
        // empty record from a real request to end without committing, even when that request has
        // no text.
        CEditBoxEndRequest() = default;
        CEditBoxEndRequest(bool commit, const CString& text) : m_bCommit(commit), m_sText(text), m_bRequest(true) {}
        virtual ~CEditBoxEndRequest() = default;
        CEditBoxEndRequest(const CEditBoxEndRequest&) = default;
        CEditBoxEndRequest& operator=(const CEditBoxEndRequest&) = default;

        bool m_bCommit = false;
        // The record keeps its own string object, so it stays usable after the caller's string is
        // gone.
        CString m_sText;
        bool m_bRequest = false;
    };

    CItemInterface() = default;
    // Deleting the copy here also takes it from derived classes that rely on the implicit one.
    // Items are known by their address, as in parent pointers and grid lists, and a copy would be
    // in none of them.
    CItemInterface(const CItemInterface&) = delete;
    CItemInterface& operator=(const CItemInterface&) = delete;

    // ---- Slots 0 to 105, in order ----
    virtual ~CItemInterface() = default;                                                  // 0
    virtual void OnCreateEnd() {}                                                         // 1
    virtual void OnDestroy() {}                                                           // 2
    virtual void OnRegistedChildItem(CItem* child) { (void)child; }                       // 3
    virtual void OnChangeEnabledInherit() {}                                              // 4
    // CItem::ApplyRect raises this only when the top-left corner differs, and before
    // OnChangedSize. m_rect already holds the new rectangle by then, and `animating` is true for
    // the steps of a running move.
    virtual void OnChangedPosition(bool animating) { (void)animating; }                   // 5
    // Raised only when the width or height differs. A change from (0, 0, 10, 10) to (5, 0, 15, 10)
    // raises the position event and not this one.
    virtual void OnChangedSize(bool animating) { (void)animating; }                       // 6
    // Follows the two events above and comes once for a change of either kind, also when both the
    // position and the size changed.
    virtual void OnChangedRect() {}                                                       // 7
    // ApplyRect leaves this out while `animating` is true, so work too costly for each step of a
    // move belongs here and not in OnChangedSize.
    virtual void OnChangedRectFinished() {}                                               // 8
    // Reaches a child only after SetNotifyOnChangeParentRect(true). CItem's version passes the
    // notice on to its own children that asked.
    virtual void OnChangedParentRect(bool animating) { (void)animating; }                 // 9
    virtual void OnSetFocus() {}                                                          // 10
    virtual void OnKillFocus() {}                                                         // 11
    // Comes for both showing and hiding, on the item whose own flag changed. Its descendants do
    // not get this from SetVisible.
    virtual void OnShowItem() {}                                                          // 12
    // Unlike OnShowItem this also goes to the visible descendants, and only when the drawn state
    // has really flipped: showing an item inside a hidden parent does not raise it.
    virtual void OnDrawableChanged() {}                                                   // 13
    virtual void OnColorDepthChanged(int depth) { (void)depth; }                          // 14
    virtual void OnLButtonDown(UINT flags, CPoint point) { (void)flags, (void)point; }    // 15
    virtual void OnLButtonUp(UINT flags, CPoint point) { (void)flags, (void)point; }      // 16
    virtual void OnLButtonDblClk(UINT flags, CPoint point) { (void)flags, (void)point; }  // 17
    virtual void OnRButtonDown(UINT flags, CPoint point) { (void)flags, (void)point; }    // 18
    virtual void OnRButtonUp(UINT flags, CPoint point) { (void)flags, (void)point; }      // 19
    // `item` is the item under the mouse (null outside every item).
    virtual void OnMouseMove(UINT flags, CPoint point, CItem* item) { (void)flags, (void)point, (void)item; }  // 20
    virtual void OnMouseHover() {}                                                                             // 21
    // `item` is the item the mouse came from; OnMouseOut's is the item it went to.
    virtual void OnMouseIn(CPoint point, CItem* from) { (void)point, (void)from; }  // 22
    virtual void OnMouseOut(CItem* to) { (void)to; }                                // 23
    virtual void OnFadeInBegin() {}                                                 // 24
    virtual void OnFadeOutBegin() {}                                                // 25
    // The matching end of a fade-out is not the next slot but slot 82, so code that pairs the two
    // must look there.
    virtual void OnFadeInEnd(bool completed) { (void)completed; }                   // 26
    // Null: the items window's default cursor.
    virtual HCURSOR OnGetMouseCursor() { return nullptr; }                                                        // 27
    virtual void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) { (void)dib, (void)rect, (void)clip; }  // 28
    virtual void OnDrawAfterChildDraw(CKDib* dib, const CRect& rect, const CRect& clip)
    {
        (void)dib, (void)rect, (void)clip;
    }                                   // 29
    virtual void OnCaptureChanged() {}  // 30
    // True means the key was taken. CItem's version offers the key to the ancestors, so an
    // override that does not want the key should call it instead of returning false, or the
    // ancestors never hear of it.
    virtual bool OnKeyDown(UINT key, UINT repeat, UINT flags)
    {
        (void)key, (void)repeat, (void)flags;
        return false;
    }  // 31
    // CItem::OnKeyDown asks each ancestor of the item with the key, nearest first, so the key may
    // come from a deeper descendant and not just a direct child. True ends the walk; false lets
    // the next ancestor be asked.
    virtual bool OnChildKeyDownNotify(UINT key, UINT repeat, UINT flags)
    {
        (void)key, (void)repeat, (void)flags;
        return false;
    }                                                                                            // 32
    virtual void OnContextMenu(CPoint point) { (void)point; }                                    // 33
    virtual void OnNotifyMessage(const CItemsMsg& msg) { (void)msg; }                            // 34
    // The default leaves `info` as it came, so the raiser's initial values are the answer when
    // nobody fills it in.
    virtual void OnToolTipProc(CPoint point, CToolTipInfo& info) { (void)point, (void)info; }    // 35
    virtual void OnModalItem() {}                                                                // 36
    virtual void OnEndModalItem(int result) { (void)result; }                                    // 37
    virtual void OnDrawModalItemBegin(CKDib* dib, const CRect& rect) { (void)dib, (void)rect; }  // 38
    // The result 0 is no drop effect, so an item refuses drags until it overrides this.
    virtual DROPEFFECT OnDragEnter(CItemsDataObject* data, DWORD keyState, CPoint point)
    {
        (void)data, (void)keyState, (void)point;
        return 0;
    }  // 39
    // Also answers 0, so a target that overrides only OnDragEnter refuses again as soon as the
    // drag moves over it.
    virtual DROPEFFECT OnDragOver(CItemsDataObject* data, DWORD keyState, CPoint point)
    {
        (void)data, (void)keyState, (void)point;
        return 0;
    }  // 40
    // Answers true where the two slots before it answer no effect, so an override that turns a
    // drop down must return false itself.
    virtual bool OnDrop(CItemsDataObject* data, DWORD keyState, CPoint point)
    {
        (void)data, (void)keyState, (void)point;
        return true;
    }                                                                                         // 41
    virtual void OnDragLeave() {}                                                             // 42
    virtual void OnDragMove(CPoint point) { (void)point; }                                    // 43
    virtual void OnDragPeriodic(CItemsDataObject* data) { (void)data; }                       // 44
    virtual void OnTimer(int id) { (void)id; }                                                // 45
    virtual void OnTextBoxChangeText() {}                                                     // 46
    // An in-out list: the default adds nothing, and an override can append to what is already
    // there or replace it.
    virtual void OnEditBoxGetStringCandidate(CStringArray& candidates) { (void)candidates; }  // 47
    virtual void OnEditBoxShowEditBox(bool show) { (void)show; }                              // 48
    virtual void OnEditBoxEndEditBox(bool commit) { (void)commit; }                           // 49
    virtual void OnEditBoxNotifyWMCOMMAND() {}                                                // 50
    virtual void OnEditBoxEndRequest(const CEditBoxEndRequest& request) { (void)request; }    // 51
    virtual void OnClick(UINT flags, CPoint point) { (void)flags, (void)point; }              // 52
    virtual void OnLButtonPeriodicBegin() {}                                                  // 53
    virtual void OnLButtonPeriodic() {}                                                       // 54
    virtual void OnChangeState() {}                                                           // 55
    // False says that no text was given, and `text` is left alone. An override that returns true
    // must have filled it in.
    virtual bool OnGetItemStateText(CString& text)
    {
        (void)text;
        return false;
    }                                                                                          // 56
    virtual void OnCheckBoxClick() {}                                                          // 57
    virtual void OnChangeCheck() {}                                                            // 58
    virtual void OnColumnHeaderColumnAdded(CItem* column) { (void)column; }                    // 59
    virtual void OnColumnHeaderChangedColumnRect() {}                                          // 60
    virtual void OnColumnHeaderChangedStatus(CStringArray& status) { (void)status; }           // 61
    virtual void OnColumnHeaderResizeAreaDoubleClick(const CString& column) { (void)column; }  // 62
    // The answer goes into `permit`, which the default does not touch, so the raiser's starting
    // value decides whether silence means yes or no.
    virtual void OnColumnHeaderIsPermitOrderChangeDrag(const CString& column, bool& permit)
    {
        (void)column, (void)permit;
    }  // 63
    virtual void OnColumnHeaderIsPermitOrderChange(int index, CStringArray& order, bool& permit)
    {
        (void)index, (void)order, (void)permit;
    }  // 64
    // The range is a copy, but both arrays are the raiser's own: changes made to them outlast the
    // call.
    virtual void OnColumnHeaderOrderChanged(int index, CStringArray& order, CKRange<int> range, CUIntArray& moved)
    {
        (void)index, (void)order, (void)range, (void)moved;
    }                                                                                                           // 65
    virtual void OnColumnHeaderContextMenu(CPopupMenuInfo& menu, bool& handled) { (void)menu, (void)handled; }  // 66
    virtual void OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool& handled) { (void)menu, (void)handled; }  // 67
    virtual void OnListViewChangedView(bool user) { (void)user; }                                               // 68
    virtual void OnListViewElementsCreated(CItemPtrArray& elements) { (void)elements; }                         // 69
    virtual void OnListViewNeedMapSizeChanged() {}                                                              // 70
    virtual void OnListViewEditOperation(int element, CPoint point) { (void)element, (void)point; }             // 71
    virtual void OnListViewChangedViewMode() {}                                                                 // 72
    virtual void OnListViewElementDrawBegin(CKDib* dib, const CRect& rect, const CRect& clip)
    {
        (void)dib, (void)rect, (void)clip;
    }  // 73
    // Each call carries one column. The column record is const, so an override can draw from it
    // but not adjust it here.
    virtual void OnListViewElementDraw(CKDib* dib, const CRect& rect, const CRect& clip,
                                       const CItemListViewColumnInfo& column)
    {
        (void)dib, (void)rect, (void)clip, (void)column;
    }  // 74
    virtual void OnListViewElementDrawEnd(CKDib* dib, const CRect& rect, const CRect& clip)
    {
        (void)dib, (void)rect, (void)clip;
    }  // 75
    // `width` can be written, so an override answers with the width it wants; the default keeps
    // the one passed in.
    virtual void OnListViewColumnResizeAreaDoubleClick(const CString& column, int& width)
    {
        (void)column, (void)width;
    }  // 76
    virtual void OnListBoxAddString(int index, const CString& text, const CString& data)
    {
        (void)index, (void)text, (void)data;
    }  // 77
    virtual void OnComboBoxAddString(int index, const CString& text, const CString& data)
    {
        (void)index, (void)text, (void)data;
    }                                                                                                        // 78
    virtual void OnChangedFont() {}                                                                          // 79
    virtual void OnTouchIn() {}                                                                              // 80
    virtual void OnTouchOut() {}                                                                             // 81
    // Closes the fade opened by slot 25. It stands apart from the other fade events, and moving it
    // next to them would renumber the slots between.
    virtual void OnFadeOutEnd(bool completed) { (void)completed; }                                           // 82
    // One slot for the five button events, without flags or a point; an override that needs the
    // position must use slots 15 to 19.
    virtual void OnMouseButtonEvent(enumMOUSEEVENT event) { (void)event; }                                   // 83
    virtual void OnChangedMoveEnable() {}                                                                    // 84
    virtual void OnMoveBegin() {}                                                                            // 85
    virtual void OnMoveEnd(bool completed) { (void)completed; }                                              // 86
    virtual void OnScrollViewMapSizeChanged() {}                                                             // 87
    virtual void OnScrollViewChangedView(bool user) { (void)user; }                                          // 88
    virtual void OnScrollViewExtentSelectChanged() {}                                                        // 89
    virtual void OnScrollViewExtentSelectItemCreated() {}                                                    // 90
    virtual void OnListBoxSelectChanged(bool user) { (void)user; }                                           // 91
    virtual void OnSliderPositionChanged(bool user) { (void)user; }                                          // 92
    virtual void OnSliderUserOperationEnd() {}                                                               // 93
    virtual void OnScrollBarPositionChanged(bool user) { (void)user; }                                       // 94
    virtual void OnScrollBarUserOperationEnd() {}                                                            // 95
    virtual void OnComboBoxSelectChanged(bool user) { (void)user; }                                          // 96
    virtual void OnGroupElementSelectChanged(bool user) { (void)user; }                                      // 97
    virtual void OnGroupElementCursorChanged(bool user) { (void)user; }                                      // 98
    virtual void OnGroupManagerReleaseElement(int index, int count) { (void)index, (void)count; }            // 99
    virtual void OnGroupManagerSelectChanged(CUIntArray& changed, bool user) { (void)changed, (void)user; }  // 100
    virtual void OnGroupManagerCursorChanged(bool user) { (void)user; }                                      // 101
    // Takes the same four arguments as slot 65, with the order as numbers instead of strings.
    virtual void OnGroupManagerElementOrderChanged(int index, CUIntArray& order, CKRange<int> range, CUIntArray& moved)
    {
        (void)index, (void)order, (void)range, (void)moved;
    }  // 102
    // True by default, so every element can be selected until an override excludes some by index.
    virtual bool OnGroupManagerIsSelectable(int index)
    {
        (void)index;
        return true;
    }  // 103
    // False means the key was not used here, so an override returns true only for keys it has
    // acted on.
    virtual bool OnGroupManagerProcKeyDown(UINT key, UINT repeat, UINT flags)
    {
        (void)key, (void)repeat, (void)flags;
        return false;
    }  // 104
    // `handled` is both input and answer. CItem's version calls the hook modules of the item and
    // then of each ancestor while it is false, so the raiser must pass it in as false or no module
    // is asked.
    virtual void OnTabOrderPreProcess(bool& handled, UINT key, UINT repeat, UINT flags)
    {
        (void)handled, (void)key, (void)repeat, (void)flags;
    }  // 105
};
