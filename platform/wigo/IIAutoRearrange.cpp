/*
 * Places an item inside its parent by a rule. Creation and size changes of the watched parent lead
 * to Rearrange, which applies the rule and the fixed size and touches the item only when the
 * result differs. The parent's size is remembered, so a parent that merely moves causes no work.
 */
#include "platform/wigo/IIAutoRearrange.h"

CIIAutoRearrange::CIIAutoRearrange(CItem* item) : CModuleStatics(item)
{
    // An item that is already created has its creation behind it, so the watch that OnCreateEnd
    // would start begins here.
    if (item && item->IsCreated() && item->GetParent()) {
        Watch(item->GetParent());
        m_parentSize = item->GetParent()->GetSize();
    }
}

void CIIAutoRearrange::SetFixedSize(const CSize& size, bool animate)
{
    m_fixedSize = size;
    m_animate = animate;
}

bool CIIAutoRearrange::Rearrange()
{
    CItem* item = GetItem();
    CItem* parent = item ? item->GetParent() : nullptr;
    if (!parent)
        return false;
    m_parentSize = parent->GetSize();
    CRect rect = CKRearrangeRect::Rearrange(item->GetRectResult(), m_parentSize, m_rule);
    rect = CKRearrangeRect::FixedSize(rect, m_fixedSize, m_rule);
    if (rect == item->GetRectResult())
        return true;
    if (m_animate && item->IsCreated())
        item->Move(CItem::kAnimationMs, rect);
    else
        item->SetRect(rect);
    return true;
}

void CIIAutoRearrange::OnCreateEnd()
{
    CItem* parent = GetItem()->GetParent();
    Watch(parent);
    if (parent)
        Rearrange();
}

void CIIAutoRearrange::OnDestroy()
{
    Watch(nullptr);
}

void CIIAutoRearrange::OnWatchedRectChanged(CItem* parent)
{
    if (parent == GetItem()->GetParent() && parent->GetSize() != m_parentSize)
        Rearrange();
}
