// CZuHookChangerArrange: the changer of an item's place and size, one
// record per mode (stored under the default state). A record places the
// item in its parent (a position, a size, a rearrange rule) and says how
// to get there (at once, or by a move of its time and ease); it applies on
// mode changes only.
//
//   CZuHookChangerArrange::CSetting setting;
//   setting.m_bPositionExist = true;
//   setting.m_ptPosition = CPoint(40, 10);
//   CZuHookChangerArrange::CreateModule(item)->SetSetting(u"Selected", setting);
//
// Applying a record (OnUpdateRequest):
// 1. a time below 0 leaves the place untouched;
// 2. the rectangle starts as the item's, where it is going when it moves
//    (CItem::GetRectResult);
// 3. a position moves it there, keeping its size; a size resizes it from
//    its top-left corner;
// 4. with the rearrange flag, under a parent, the rule places it
//    (CKRearrangeRect::Rearrange, then FixedSize with the changer's fixed
//    size);
// 5. with the rearrange flag, the item's CIIAutoRearrange (found or made)
//    takes the fixed size (animated when the time is 1 or more) and the
//    rule, so the rule keeps applying when the parent is resized;
// 6. a time of 1 or more with moves enabled moves a created item there
//    over that many milliseconds (CItem::Move); otherwise it is set at once.
#pragma once

#include "hook/ZuHookChangerBase.h"
#include "platform/fundo/KRearrangeRect.h"

class CZuHookChangerArrange : public CModuleStatics<CZuHookChangerArrange, CZuHookChangerBase> {
public:
    class CSetting : public CZuHookChangerBase::CInfoBase {
    public:
        // The time and ease are the process-wide defaults of now.
        CSetting();

        bool m_bPositionExist = false;
        CPoint m_ptPosition;
        bool m_bSizeExist = false;
        CSize m_szSize;
        bool m_bRearrange = true;
        CKRearrangeRect m_rearrangeRect;
        int m_nTime;     // ms; 0 sets at once, below 0 leaves the place
        double m_dEase;  // as CItemsAnimeClock::Ease

        friend bool operator==(const CSetting& a, const CSetting& b);

        // The defaults of records made afterwards: 300 ms and 0.5.
        static int GetDefaultTime();
        static void SetDefaultTime(int ms);
        static double GetDefaultEase();
        static void SetDefaultEase(double ease);
    };

    explicit CZuHookChangerArrange(CItem* item) : CModuleStatics(item) {}

    // The setter and getter pattern on (mode, default state).
    void SetSetting(const CString& mode, const CSetting& setting);
    bool GetSetting(const CString& mode, CSetting& out) const;

    // The size a placed rectangle is brought to (a component of 0 keeps
    // the rule's); kept, and handed with `animate` to the item's
    // CIIAutoRearrange (found or made). Applies nothing by itself.
    void SetFixedSize(const CSize& size, bool animate);
    const CSize& GetFixedSize() const { return m_fixedSize; }
    // Moves on (the default): a record with a time moves the item there;
    // off, it jumps. The skin's first placement is made with moves off.
    void EnableMove(bool enable) { m_bMoveEnabled = enable; }
    bool IsMoveEnabled() const { return m_bMoveEnabled; }

protected:
    std::unique_ptr<CInfoBase> NewInfo() const override { return std::make_unique<CSetting>(); }
    void OnUpdateRequest(const CInfoBase* info) override;
    bool IsStateChangedUpdate() const override { return false; }

private:
    CSize m_fixedSize;
    bool m_bMoveEnabled = true;
};
