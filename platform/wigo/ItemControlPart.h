// CItemControlPart: the hook module a base control (slider, scroll bar,
// scroll view) hangs on each child it makes, through which it hears what
// happens to that child: presses, drags, repeats and releases, and the
// position changes of a slider or scroll bar that serves as a part. The
// child's own class stays whatever the control's factory chose.
//
// The module calls its owner only while the owner item is not deleted, and
// touches nothing of itself after a call: the owner may delete the child
// (and so the module) from inside it.
#pragma once

#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemModule.h"

class CItemControlPartOwner {
public:
    // `point` in the part's coordinates.
    virtual void OnPartLButtonDown(CItem* part, CPoint point) { (void)part, (void)point; }
    virtual void OnPartMouseMove(CItem* part, UINT flags, CPoint point) { (void)part, (void)flags, (void)point; }
    virtual void OnPartLButtonUp(CItem* part, CPoint point) { (void)part, (void)point; }
    virtual void OnPartPeriodic(CItem* part) { (void)part; }
    virtual void OnPartSliderPositionChanged(CItem* part, bool user) { (void)part, (void)user; }
    virtual void OnPartSliderUserOperationEnd(CItem* part) { (void)part; }
    virtual void OnPartScrollBarPositionChanged(CItem* part, bool user) { (void)part, (void)user; }
    virtual void OnPartScrollBarUserOperationEnd(CItem* part) { (void)part; }

protected:
    ~CItemControlPartOwner() = default;
};

class CItemControlPart : public CModuleStatics<CItemControlPart, CItemHookModule> {
public:
    // Hangs the module on `part` for `owner`, whose item is `ownerItem`;
    // a part that has one already is given to the new owner.
    static CItemControlPart* Attach(CItem* part, CItem* ownerItem, CItemControlPartOwner* owner);

    explicit CItemControlPart(CItem* item) : CModuleStatics(item) {}

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point, CItem* item) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonPeriodic() override;
    void OnSliderPositionChanged(bool user) override;
    void OnSliderUserOperationEnd() override;
    void OnScrollBarPositionChanged(bool user) override;
    void OnScrollBarUserOperationEnd() override;

private:
    // The owner while its item lives, else null.
    CItemControlPartOwner* Owner() const { return m_ownerItem.Get() ? m_owner : nullptr; }

    CItemRef m_ownerItem;
    CItemControlPartOwner* m_owner = nullptr;
};

// Notches of a wheel delta for the controls' wheel steps; a part notch
// counts as one.
inline int WheelNotches(short delta)
{
    const int notches = delta / WHEEL_DELTA;
    if (notches != 0)
        return notches;
    return delta > 0 ? 1 : (delta < 0 ? -1 : 0);
}
