// CIIResize: gives its item (a skin's base item, usually) the frame of a
// window: bands along the inside of its rectangle, less the margin, where
// a left-button drag sizes the owner window by those sides (at a corner
// both), and a title band along the top, under the margin, where a drag
// on the item itself (not on a child that takes the mouse) moves the
// window. The bands take the press before any item under them does.
#pragma once

#include "platform/wigo/IIWindowResize.h"
#include "platform/wigo/ItemsWnd.h"

class CIIResize : public CModuleStatics<CIIResize, CItemHookModule> {
public:
    explicit CIIResize(CItem* item);
    ~CIIResize() override;

    // The widths of the left, top, right and bottom bands; 0: none.
    void SetSideResizeArea(int left, int top, int right, int bottom) { m_sides = CRect(left, top, right, bottom); }
    const CRect& GetSideResizeArea() const { return m_sides; }
    // The height of the title band; 0: none.
    void SetTitleBarCY(int cy) { m_titleBarCY = cy; }
    int GetTitleBarCY() const { return m_titleBarCY; }
    // What lies outside the frame on each side (a shadow, say): no band.
    void SetMargin(const CRect& margin) { m_margin = margin; }
    const CRect& GetMargin() const { return m_margin; }

    // The sides (CItemsWindowDrag::enumSIDE) a press at a point of the
    // items window's base space drags, SIDE_ALL in the title band; 0
    // outside the bands. `hit` is the item the press goes to.
    UINT HitTest(CPoint base, const CItem* hit) const;
    bool IsDragging() const { return m_drag.IsDragging(); }

    void OnCreateEnd() override { Hook(); }
    void OnDestroy() override;
    void OnCaptureChanged() override { m_drag.End(); }

private:
    class CEventHook : public CItemsWnd::CItemEventHook {
    public:
        explicit CEventHook(CIIResize* owner) : m_owner(owner) {}
        bool OnItemMouseEvent(UINT message, CItem* item, CPoint basePoint) override
        {
            return m_owner->OnItemMouseEvent(message, item, basePoint);
        }

    private:
        CIIResize* m_owner;
    };

    void Hook();
    void Unhook();
    bool OnItemMouseEvent(UINT message, CItem* item, CPoint base);

    CRect m_sides;
    CRect m_margin;
    int m_titleBarCY = 0;
    CItemsWindowDrag m_drag;
    CEventHook m_hook{this};
    CItemsWnd* m_hooked = nullptr;
};
