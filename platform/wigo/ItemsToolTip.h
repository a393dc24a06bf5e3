// The tooltip of an items window. When the mouse rests on an item for
// CItemsWnd::kToolTipDelayMs, the window asks the item (OnToolTipProc,
// slot 35, which passes the request on to its hook modules) with the point
// in the item's coordinates and a fresh CToolTipInfo. When the answer has
// the show flag on and a text, the window shows it near the mouse (through
// the display's ShowToolTip, when the window has one), in a balloon when
// the balloon flag is on. It stays until the mouse leaves the answer's
// area (an empty area: the item's visible rectangle), leaves the window,
// or a button or key goes down, or the item is destroyed (a hidden item's
// tooltip goes with the next move of the mouse).
// After a button or key has gone down, the item under the mouse is not
// asked again until the mouse goes over another item.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/ItemRef.h"

// A tooltip that an items window shows.
class CItemsToolTip {
public:
    CItemsToolTip() = default;
    virtual ~CItemsToolTip() = default;
    CItemsToolTip(const CItemsToolTip&) = default;
    CItemsToolTip& operator=(const CItemsToolTip&) = default;

    CString m_sText;
    bool m_bBalloon = false;
    CPoint m_point;            // the mouse when it was asked for, base coordinates
    CRect m_rcArea;            // base coordinates: it hides once the mouse leaves it
    CItem* m_pItem = nullptr;  // the item that gave it
};

// What an items window keeps of its tooltip: the one shown, the wait for
// the mouse to rest, and the item that a press silenced.
class CItemsToolTipState {
public:
    CItemsToolTipState() = default;
    CItemsToolTipState(const CItemsToolTipState&) = delete;
    CItemsToolTipState& operator=(const CItemsToolTipState&) = delete;

private:
    friend class CItemsWnd;
    bool m_shown = false;
    CItemsToolTip m_tip;  // while m_shown, without its item: that is m_item
    CItemRef m_item;
    CItemRef m_silenced;
    CThreadLoop::TaskId m_wait = 0;  // asks once the mouse has rested
    CPoint m_restPoint;              // where the mouse was when the wait began
};
