/*
 * Splits an item's area between two sets of client items, A and B, with thumbs on the boundary.
 * Drags and changed settings lead to Arrange, which gets A's size from the rule, limits it through
 * Hold and places A, the thumbs and B in turn. The boundary is remembered as a ratio, as A's size
 * and as B's size; the rule picks the one that leads, and the others follow the result. Placing
 * items can run code that deletes the splitter, so m_life is watched through weak pointers.
 */
#include "platform/wigo/IISplitterView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/winapi/Messages.h"

// The hook on a thumb item: its left-button drag moves the boundary.
class CIISplitterView::CIIThumb : public CModuleStatics<CIISplitterView::CIIThumb, CItemHookModule> {
public:
    CIIThumb(CItem* item, CIISplitterView* splitter)
        : CModuleStatics(item), m_splitter(splitter), m_alive(splitter->m_life)
    {}
    // Runs when the thumb's item goes or when the splitter deletes the module; either way the
    // splitter must drop its pointer, unless it is itself being destroyed.
    ~CIIThumb() override
    {
        if (CIISplitterView* splitter = Splitter())
            splitter->ForgetThumb(this);
    }

    void OnLButtonDown(UINT flags, CPoint point) override
    {
        (void)flags;
        // Drags are measured in base coordinates, because the thumb moves with the boundary and a
        // point relative to it would shift during the drag.
        if (CIISplitterView* splitter = Splitter())
            splitter->BeginDrag(this, GetItem()->GetPositionBaseScale() + point);
    }
    void OnMouseMove(UINT flags, CPoint point, CItem* item) override
    {
        (void)item;
        CIISplitterView* splitter = Splitter();
        if (!splitter || splitter->m_dragThumb != this)
            return;
        // A move without the button means that its release was not seen here, so the drag ends.
        if (flags & MK_LBUTTON)
            splitter->DragTo(GetItem()->GetPositionBaseScale() + point);
        else
            splitter->EndDrag(this);
    }
    void OnLButtonUp(UINT flags, CPoint point) override
    {
        (void)flags, (void)point;
        if (CIISplitterView* splitter = Splitter())
            splitter->EndDrag(this);
    }
    void OnCaptureChanged() override
    {
        if (CIISplitterView* splitter = Splitter())
            splitter->EndDrag(this);
    }

private:
    CIISplitterView* Splitter() const { return m_alive.expired() ? nullptr : m_splitter; }

    CIISplitterView* m_splitter;
    std::weak_ptr<bool> m_alive;
};

// ---- CIISplitterView ----

CIISplitterView::~CIISplitterView()
{
    // Resetting m_life first makes the thumbs' destructors skip ForgetThumb, which would otherwise
    // erase from m_thumbs during the loop below.
    m_life.reset();  // the thumbs no longer call back
    for (CIIThumb* thumb : m_thumbs)
        thumb->GetItem()->DeleteHookModule(thumb);
}

void CIISplitterView::SetTargetItem(enumCLIENT client, const CItemPtrArray& items)
{
    if (client != CLIENT_A && client != CLIENT_B)
        return;
    std::vector<CItemRef>& list = m_clients[client];
    list.clear();
    // The splitter's own item is left out, since placing it would change the very area being
    // split.
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        if (items[i] && items[i] != GetItem())
            list.emplace_back(items[i]);
    RequestArrange();
}

void CIISplitterView::GetTargetItem(enumCLIENT client, CItemPtrArray& items) const
{
    items.RemoveAll();
    if (client == CLIENT_A || client == CLIENT_B)
        for (const CItemRef& ref : m_clients[client])
            if (CItem* item = ref.Get())
                items.Add(item);
}

void CIISplitterView::SetSetting(const CSetting& setting)
{
    // Until the boundary is first moved, it is halfway in whatever mode
    // and rule the splitter is given: a layout in an earlier mode says
    // nothing of the sizes in this one.
    if (!m_boundarySet && (setting.m_nMode != m_setting.m_nMode || setting.m_nRule != m_setting.m_nRule)) {
        // A kept size of -1 means none yet: Arrange then takes half under the size rules, as this
        // ratio does under the percent rule.
        m_ratio = 0.5;
        m_keptA = -1;
        m_keptB = -1;
    }
    m_setting = setting;
    RequestArrange();
}

void CIISplitterView::SetThumbItem(const CItemPtrArray& thumbs)
{
    const std::vector<CIIThumb*> old(m_thumbs);
    for (CIIThumb* thumb : old)
        thumb->GetItem()->DeleteHookModule(thumb);  // each one leaves m_thumbs
    for (INT_PTR i = 0; i < thumbs.GetSize(); ++i)
        if (thumbs[i] && thumbs[i] != GetItem())
            m_thumbs.push_back(new CIIThumb(thumbs[i], this));
    RequestArrange();
}

void CIISplitterView::GetThumbItem(CItemPtrArray& thumbs) const
{
    thumbs.RemoveAll();
    for (const CIIThumb* thumb : m_thumbs)
        thumbs.Add(thumb->GetItem());
}

void CIISplitterView::ForgetThumb(CIIThumb* thumb)
{
    std::erase(m_thumbs, thumb);
    if (m_dragThumb == thumb)
        m_dragThumb = nullptr;
}

void CIISplitterView::RequestArrange()
{
    if (m_suspend == 0)
        Arrange();
}

CRect CIISplitterView::GetArea() const
{
    CRect area = GetItem()->GetRectMyScale();
    area.DeflateRect(m_setting.m_rcOffset);
    // Offsets larger than the item would turn the area inside out; it shrinks to nothing at its
    // left or top edge instead.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    return area;
}

// A thumb spans the area across the split, so its smaller side is its
// thickness whatever the mode was when it was last laid out.
int CIISplitterView::GetThickness(const CIIThumb* thumb)
{
    const CSize size = thumb->GetItem()->GetSize();
    return std::max<int>(0, std::min(size.cx, size.cy));
}

int CIISplitterView::GetThumbThickness() const
{
    int thickness = 0;
    // The thickest thumb sets the gap between A and B; thinner ones start at the same edge and
    // leave the rest of it empty.
    for (const CIIThumb* thumb : m_thumbs)
        thickness = std::max(thickness, GetThickness(thumb));
    return thickness;
}

// Limits a wanted size of A by both ranges. B is limited first and A after it, so A's range wins a
// conflict, and the available size wins over both. With 100 available, A at least 30, B at least
// 80 and 50 wanted, B becomes 80, A is raised from 20 to 30, and B is left with 70. An upper limit
// of 0 or less means none.
int CIISplitterView::Hold(int sizeA, int avail) const
{
    const auto least = [](const CKRange<int>& r) { return std::max(r.GetFirst(), 0); };
    const auto most = [](const CKRange<int>& r) { return r.GetLast() > 0 ? r.GetLast() : INT_MAX; };
    // std::clamp needs its lower bound not above the upper one, so a reversed range such as 50 to
    // 20 is held at 20.
    int b = std::clamp(avail - sizeA, std::min(least(m_setting.m_rangeB), most(m_setting.m_rangeB)),
                       most(m_setting.m_rangeB));
    int a =
        std::clamp(avail - b, std::min(least(m_setting.m_rangeA), most(m_setting.m_rangeA)), most(m_setting.m_rangeA));
    return std::clamp(a, 0, avail);
}

void CIISplitterView::SetSizeA(int size)
{
    CItem* item = GetItem();
    if (!item)
        return;
    const bool updown = m_setting.m_nMode != MODE_RIGHTLEFT;
    const CRect area = GetArea();
    const int avail = std::max(0, (updown ? area.Height() : area.Width()) - GetThumbThickness());
    const int a = Hold(size, avail);
    m_boundarySet = true;
    // All the forms are stored, so the moved boundary holds under whichever rule is set later.
    m_keptA = a;
    m_keptB = avail - a;
    // With no room the old ratio stays, which also avoids a division by zero.
    if (avail > 0)
        m_ratio = static_cast<double>(a) / avail;
    RequestArrange();
}

void CIISplitterView::Arrange()
{
    CItem* item = GetItem();
    // Requests that come in while items are being placed are dropped, not queued.
    if (m_arranging || !item || !item->IsCreated())
        return;
    const bool updown = m_setting.m_nMode != MODE_RIGHTLEFT;
    const CRect area = GetArea();
    const int thickness = GetThumbThickness();
    const int avail = std::max(0, (updown ? area.Height() : area.Width()) - thickness);
    int a;
    switch (m_setting.m_nRule) {
    case RULE_SIZEA: a = m_keptA < 0 ? avail / 2 : m_keptA; break;
    // B keeps its size here: with 100 kept for B, A gets 200 of 300 and 300 of 400.
    case RULE_SIZEB: a = m_keptB < 0 ? avail / 2 : avail - m_keptB; break;
    default: a = static_cast<int>(std::lround(avail * m_ratio)); break;
    }
    a = Hold(a, avail);
    m_sizeA = a;
    // Under the percent rule the ratio is not written back, or rounding would make it drift: a
    // third of 100 would become 0.33.
    if (m_setting.m_nRule != RULE_PERCENT && avail > 0)
        m_ratio = static_cast<double>(a) / avail;
    // The leading size is not overwritten by a squeezed layout. Without range limits, an A of 200
    // shrinks to 150 when only 150 is available and returns to 200 when there is room again.
    if (m_setting.m_nRule != RULE_SIZEA || m_keptA < 0)
        m_keptA = a;
    if (m_setting.m_nRule != RULE_SIZEB || m_keptB < 0)
        m_keptB = avail - a;

    // The rectangles of the area's parts, from its start along the split.
    const auto span = [&](int from, int to) {
        CRect r = area;
        if (updown) {
            r.top = area.top + from;
            r.bottom = area.top + to;
        } else {
            r.left = area.left + from;
            r.right = area.left + to;
        }
        r.OffsetRect(item->GetPositionBaseScale());
        return r;
    };
    m_arranging = true;
    const std::weak_ptr<bool> alive = m_life;
    // For a height of 200, one thumb 6 thick and an A of 97, A takes 0 to 97, the thumb 97 to 103
    // and B 103 to 200.
    Place(m_clients[CLIENT_A], span(0, a));
    // The thumbs' items and rectangles are collected first, since placing one may change m_thumbs.
    std::vector<std::pair<CItemRef, CRect>> thumbs;
    for (const CIIThumb* thumb : m_thumbs)
        thumbs.emplace_back(CItemRef(thumb->GetItem()), span(a, a + GetThickness(thumb)));
    for (const auto& [ref, rect] : thumbs)
        if (!alive.expired())
            Place({ref}, rect);
    if (!alive.expired())
        Place(m_clients[CLIENT_B], span(a + thickness, a + thickness + (avail - a)));
    // Once the splitter is gone, the flag is gone with it and must not be written.
    if (!alive.expired())
        m_arranging = false;
}

// Gives the items a rectangle in base coordinates.
void CIISplitterView::Place(const std::vector<CItemRef>& items, const CRect& rect)
{
    // The argument may be a member list that SetRect's callbacks change or destroy, so the loop
    // uses its own copy.
    const std::vector<CItemRef> targets(items);
    const std::weak_ptr<bool> alive = m_life;
    for (const CItemRef& ref : targets) {
        CItem* target = ref.Get();
        if (alive.expired())
            return;
        if (!target)
            continue;
        CRect r = rect;
        if (const CItem* parent = target->GetParent()) {
            // The rectangle becomes relative to the parent: base 120 under a parent at 100 gives
            // 20.
            const CPoint origin = parent->GetPositionBaseScale();
            r.OffsetRect(-origin.x, -origin.y);
        }
        target->SetRect(r);
    }
}

void CIISplitterView::BeginDrag(CIIThumb* thumb, CPoint base)
{
    m_dragThumb = thumb;
    m_dragFrom = base;
    // The drag works from the size at the press, so an overshoot is taken back exactly: from 100
    // with a limit of 150, moving 80 gives 150, and returning to 40 gives 140.
    m_dragSizeA = m_sizeA;
}

void CIISplitterView::DragTo(CPoint base)
{
    const bool updown = m_setting.m_nMode != MODE_RIGHTLEFT;
    SetSizeA(m_dragSizeA + (updown ? base.y - m_dragFrom.y : base.x - m_dragFrom.x));
}

void CIISplitterView::EndDrag(CIIThumb* thumb)
{
    // A thumb that is not the dragged one cannot end another's drag.
    if (m_dragThumb == thumb)
        m_dragThumb = nullptr;
}
