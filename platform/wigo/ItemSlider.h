// CItemSlider: a value in a range, shown as a thumb on a track. The track
// is the slider's own rectangle, along its direction (VHMODE); the thumb
// sits at the place of the position, the low part spans from the track's
// start to the thumb and the high part from the thumb to the track's end.
//
// Children. The thumb, low and high items come from the factories NewThumb,
// NewLow and NewHigh, made when the slider is created (before anything is
// loaded into it), laid out inside it whenever its size, range, position,
// mode or thumb size changes, owned and deleted by it. A factory may give
// none: the slider works without that part. Each part carries a
// CItemControlPart through which the slider hears it.
//
// The user. Dragging the thumb moves the position with it; a press on the
// low or high part (or on the track where no part takes the mouse) moves
// it one step (SetMoveValue) towards the press, repeated while the button
// is held until the thumb reaches the mouse; the wheel moves it by its
// step per notch (up: towards the low end). The position stays inside the
// range.
//
// Events. OnSliderPositionChanged(user) for every change of the position,
// once per change, `user` true when the user caused it; after a press on
// any part of the slider, OnSliderUserOperationEnd when the button goes
// up. Both pass on to the hook modules (CItem's implementations), so the
// "SliderPositionChanged" and "SliderUserOperationEnd" commands reach the
// host. Every draw of the slider calls OnDrawLowArea after its own look.
// A reaction may delete the slider or its parts: the slider stops there.
#pragma once

#include "platform/wigo/Item.h"
#include "platform/wigo/ItemControlPart.h"

class CItemSlider : public CItem, protected CItemControlPartOwner {
public:
    enum VHMODE { VHMODE_VERTICAL = 0, VHMODE_HORIZONTAL = 1 };

    CItemSlider();
    ~CItemSlider() override;
    CItemSlider(const CItemSlider&) = delete;
    CItemSlider& operator=(const CItemSlider&) = delete;

    static const CString& GetClassNameW();

    // VHMODE; any other number is taken as horizontal. Horizontal at first.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // The range's ends, in either order (they are stored low first); the
    // position is brought inside. 0, 100 at first.
    void SetRange(int low, int high);
    void GetRange(int& low, int& high) const
    {
        low = m_low;
        high = m_high;
    }
    // High minus low.
    int GetRange() const { return m_high - m_low; }
    // The thumb's size; 0 in a dimension: the slider's thickness (across
    // the track) in that dimension, held inside the track.
    void SetThumbSize(const CSize& size);
    // The size of the thumb item's rectangle (the size asked for when the
    // slider has no thumb).
    CSize GetThumbSize() const;
    // The step of a press on the low or high part; at least 1. 10 at first.
    void SetMoveValue(int value);
    int GetMoveValue() const { return m_moveValue; }
    // The step per wheel notch; 0 leaves the wheel to the parent. 1 at first.
    void SetMouseWheelMoveVal(int value);
    int GetMouseWheelMoveVal() const { return m_wheelValue; }

    // The position, held inside the range. A change raises
    // OnSliderPositionChanged(user); the same position does nothing.
    void SetPos(int pos, bool user = false);
    int GetPos() const { return m_pos; }

    CItem* GetThumb() const { return m_thumb.Get(); }
    CItem* GetLow() const { return m_lowPart.Get(); }
    CItem* GetHigh() const { return m_highPart.Get(); }
    // The low part's area in the slider's coordinates: from the track's
    // start to the thumb, across the whole slider.
    CRect GetLowArea() const;

    // The factories of the parts; each default is a plain CItem.
    virtual CItem* NewThumb();
    virtual CItem* NewLow();
    virtual CItem* NewHigh();
    // Called on every draw of the slider: `origin` is the slider's top-left
    // corner in `dib`, `clip` and `area` (the low area) are in the
    // slider's coordinates. Draws nothing by default.
    virtual void OnDrawLowArea(CKDib* dib, const CPoint& origin, const CRect& clip, const CRect& area);

    void OnCreateEnd() override;
    void OnChangedSize(bool animating) override;
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonPeriodic() override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

protected:
    void OnPartLButtonDown(CItem* part, CPoint point) override;
    void OnPartMouseMove(CItem* part, UINT flags, CPoint point) override;
    void OnPartLButtonUp(CItem* part, CPoint point) override;
    void OnPartPeriodic(CItem* part) override;

private:
    bool IsVertical() const { return m_mode == VHMODE_VERTICAL; }
    // The track's length and thickness, and the thumb's length along it.
    int TrackLength() const;
    int Thickness() const;
    int ThumbLength() const;
    // Where the thumb starts along the track for `pos`.
    int ThumbStart(int pos) const;
    // The coordinate along the track of a point in the slider's coordinates.
    int Along(CPoint point) const { return IsVertical() ? point.y : point.x; }
    void Layout();
    // Makes the part with `make` unless it exists, and creates it here.
    void MakePart(CItemRef& part, CItem* (CItemSlider::*make)());
    // A press on the track at `along`: one step towards it. False when the
    // thumb already covers it.
    bool StepTowards(int along, bool user);
    void BeginUserOperation();
    void EndUserOperation();
    // A point in a part's coordinates in the slider's.
    CPoint FromPart(const CItem* part, CPoint point) const;

    CItemRef m_thumb;
    CItemRef m_lowPart;
    CItemRef m_highPart;
    int m_mode = VHMODE_HORIZONTAL;
    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    CSize m_thumbSize;
    int m_moveValue = 10;
    int m_wheelValue = 1;
    // The user's operation: the track press's place, the thumb's grab point.
    bool m_operating = false;
    bool m_thumbDrag = false;
    int m_pressAlong = 0;
    int m_grab = 0;
};
