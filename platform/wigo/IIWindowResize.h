// Sizing and moving the window an items window lies in, with the mouse.
//
// CItemsWindowDrag: one drag of the owner window (CItemsWnd::
// GetParentOwner): the sides it names follow the mouse from where the drag
// began, kept within the window's tracking sizes (WM_GETMINMAXINFO) with
// the opposite side in place; all four sides move the window.
//
// CIIWindowResize: makes its item a grip: a left-button drag on it moves
// the sides of its mode.
#pragma once

#include "platform/wigo/ItemModule.h"

class CItemsWnd;

class CItemsWindowDrag {
public:
    enum enumSIDE {
        SIDE_LEFT = 1,
        SIDE_TOP = 2,
        SIDE_RIGHT = 4,
        SIDE_BOTTOM = 8,
        SIDE_ALL = 15,  // the window moves
    };

    // From `base`, a point of the item's items window's base space. False
    // (no drag) without sides, without an owner window, or while the owner
    // is maximised or minimised.
    bool Begin(const CItem* item, UINT sides, CPoint base);
    // To `base`, a point of the same items window.
    void Drag(CPoint base);
    void End() { m_owner = nullptr; }
    bool IsDragging() const { return m_owner != nullptr; }

private:
    CPoint ToScreen(CPoint base) const;

    HWND m_owner = nullptr;
    const CItemsWnd* m_wnd = nullptr;
    UINT m_sides = 0;
    CRect m_start;
    CPoint m_from;
};

class CIIWindowResize : public CModuleStatics<CIIWindowResize, CItemHookModule> {
public:
    enum enumMODE {
        MODE_LEFT = CItemsWindowDrag::SIDE_LEFT,
        MODE_TOP = CItemsWindowDrag::SIDE_TOP,
        MODE_RIGHT = CItemsWindowDrag::SIDE_RIGHT,
        MODE_BOTTOM = CItemsWindowDrag::SIDE_BOTTOM,
    };

    explicit CIIWindowResize(CItem* item) : CModuleStatics(item) {}

    // MODE_ flags: the sides of the owner window that the grip moves.
    void SetMode(UINT mode) { m_mode = mode & CItemsWindowDrag::SIDE_ALL; }
    UINT GetMode() const { return m_mode; }
    bool IsResizing() const { return m_drag.IsDragging(); }

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point, CItem* item) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnCaptureChanged() override { m_drag.End(); }
    void OnDestroy() override { m_drag.End(); }

private:
    UINT m_mode = 0;
    CItemsWindowDrag m_drag;
};
