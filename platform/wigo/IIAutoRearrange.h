// CIIAutoRearrange: keeps an item placed by a rearrange rule inside its
// parent. The rule, then the fixed size, are applied again whenever the
// parent's size changes and when the item is created under a parent;
// setting them applies nothing by itself (Rearrange does).
#pragma once

#include "platform/fundo/KRearrangeRect.h"
#include "platform/wigo/IIRectWatcher.h"

class CIIAutoRearrange : public CModuleStatics<CIIAutoRearrange, CItemHookModule>, private CIIRectWatcher::CListener {
public:
    explicit CIIAutoRearrange(CItem* item);

    void SetSetting(const CKRearrangeRect& rule) { m_rule = rule; }
    const CKRearrangeRect& GetSetting() const { return m_rule; }
    // The size the rule's rectangle is brought to (CKRearrangeRect::
    // FixedSize: a component of 0 keeps the rule's). `animate`: a new
    // place is reached by a move of CItem::kAnimationMs, else at once.
    void SetFixedSize(const CSize& size, bool animate);
    const CSize& GetFixedSize() const { return m_fixedSize; }
    bool IsAnimate() const { return m_animate; }

    // Places the item by the rule in its parent now, starting from where
    // it is going (CItem::GetRectResult). False without a parent.
    bool Rearrange();

    void OnCreateEnd() override;
    void OnDestroy() override;

private:
    void OnWatchedRectChanged(CItem* parent) override;

    CKRearrangeRect m_rule;
    CSize m_fixedSize;
    CSize m_parentSize;  // as last arranged for
    bool m_animate = false;
};
