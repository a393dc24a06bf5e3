// CItemScrollBar: a scroll position over a total with a page, shown as two
// arrow buttons and a slider between them as the thumb track.
//
// Children. The up (first) and down (second) buttons come from
// NewScrollButton(0/1), the track from NewSlider(), made when the bar is
// created (before anything is loaded into it), laid out inside it along
// its direction (VHMODE) whenever its size, layout or mode changes, owned
// and deleted by it. A factory may give none: the bar works without it.
//
// Position. 0 .. total - page (0 when the page holds the total). The
// track's range follows it, its thumb length is track * page / total,
// never below the layout's minimum nor above the track, and its step is
// the page, so a press on the track pages.
//
// The user. A button press moves by the move value, repeated while it is
// held (periodic events); dragging the thumb and pressing the track move
// the track's position, which the bar takes; the wheel moves by its step
// per notch.
//
// Events. OnScrollBarPositionChanged(user) once per change of the
// position, passed on to the hook modules; the message of
// GetMsgID_OnPositionChanged() posted to the items of the bar's
// CItemsItemNotify list (m_nParam1 the position, m_nParam2 1 when the user
// caused it, m_pParam the bar); and OnScrollBarUserOperationEnd when a user
// operation ends (the button goes up after a press on a button or the
// track, a wheel step). A reaction may delete the bar or its parts.
#pragma once

#include "platform/wigo/Item.h"
#include "platform/wigo/ItemControlPart.h"
#include "platform/wigo/ItemPtrArray.h"
#include "platform/wigo/ItemSlider.h"

class CItemScrollBar : public CItem, public CItemsItemNotify, protected CItemControlPartOwner {
public:
    enum VHMODE { VHMODE_VERTICAL = 0, VHMODE_HORIZONTAL = 1 };
    enum ESCROLLBUTTONKIND { SCROLLBUTTON_UP = 0, SCROLLBUTTON_DOWN = 1 };

    // The sizes of the parts: each button's and the thumb's minimum. Along
    // the bar a 0 is the bar's thickness; across, the parts fill the bar.
    class CLayout {
    public:
        CLayout() = default;
        virtual ~CLayout() = default;
        CLayout(const CLayout&) = default;
        CLayout& operator=(const CLayout&) = default;
        friend bool operator==(const CLayout& a, const CLayout& b)
        {
            return a.m_sizeUp == b.m_sizeUp && a.m_sizeDown == b.m_sizeDown && a.m_sizeThumbMin == b.m_sizeThumbMin;
        }
        friend bool operator!=(const CLayout& a, const CLayout& b) { return !(a == b); }

        CSize m_sizeUp;
        CSize m_sizeDown;
        CSize m_sizeThumbMin{8, 8};
    };

    CItemScrollBar();
    ~CItemScrollBar() override;
    CItemScrollBar(const CItemScrollBar&) = delete;
    CItemScrollBar& operator=(const CItemScrollBar&) = delete;

    static const CString& GetClassNameW();
    // The id of the message posted to the notify items.
    static int GetMsgID_OnPositionChanged();

    // VHMODE; any other number is taken as horizontal. Vertical at first.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    const CLayout& GetLayout() const { return m_layout; }
    void SetLayout(const CLayout& layout);

    // The total and the page (negatives are 0); the position is brought
    // into its new range.
    void SetPnSr(int total, int page);
    int GetScrollRange() const { return m_total; }
    int GetPageNum() const { return m_page; }
    // The greatest position: total - page, at least 0.
    int GetScrollMax() const;
    int GetScrollPos() const { return m_pos; }
    // Held in 0 .. GetScrollMax(); the same position does nothing.
    void SetScrollPos(int pos, bool user = false);
    // The step of a button press; at least 1. 1 at first.
    void SetMoveValue(int value);
    int GetMoveValue() const { return m_moveValue; }
    // The step per wheel notch; 0 leaves the wheel to the parent. 3 at first.
    void SetMouseWheelMoveVal(int value);
    int GetMouseWheelMoveVal() const { return m_wheelValue; }

    CItem* GetScrollButton(int kind) const;
    CItemSlider* GetSlider() const;

    virtual CItem* NewScrollButton(ESCROLLBUTTONKIND kind);
    virtual CItemSlider* NewSlider();

    void OnCreateEnd() override;
    void OnChangedSize(bool animating) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

protected:
    void OnPartLButtonDown(CItem* part, CPoint point) override;
    void OnPartLButtonUp(CItem* part, CPoint point) override;
    void OnPartPeriodic(CItem* part) override;
    void OnPartSliderPositionChanged(CItem* part, bool user) override;
    void OnPartSliderUserOperationEnd(CItem* part) override;

private:
    bool IsVertical() const { return m_mode == VHMODE_VERTICAL; }
    void Layout();
    // The track's range, thumb, steps and position from the bar's.
    void SyncSlider();
    void SyncSliderOnce();
    static constexpr int kMaxSyncRounds = 4;
    // A button press or repeat: one move step in the button's direction.
    void StepButton(CItem* button);
    void NotifyItems(bool user);
    void EndUserOperation();

    CItemRef m_buttons[2];
    CItemRef m_slider;
    int m_mode = VHMODE_VERTICAL;
    CLayout m_layout;
    int m_total = 0;
    int m_page = 0;
    int m_pos = 0;
    int m_moveValue = 1;
    int m_wheelValue = 3;
    bool m_syncing = false;    // the bar is setting the track
    bool m_syncAgain = false;  // asked for meanwhile
};
