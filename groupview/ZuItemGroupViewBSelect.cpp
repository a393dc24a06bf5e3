// CZuItemGroupViewB: selection by mouse and keys, selecting all, the walk
// of keys and scrolling members into view. Every mouse and key handler runs
// in one CAfterNotify(view, true), so the host hears of its changes once.
#include <algorithm>

#include "groupview/ZuItemGroupViewB.h"
#include "platform/fundo/KCommonAPI.h"
#include "platform/winapi/Input.h"
#include "platform/wigo/IIMoveAnime.h"
#include "platform/wigo/ItemScrollView.h"

namespace {

constexpr UINT kMouseShift = 0x0004;
constexpr UINT kMouseControl = 0x0008;

bool IsHeld(int vk)
{
    return GetKeyState(vk) < 0;
}

}  // namespace

bool CZuItemGroupViewB::SubGroupsSelectable() const
{
    return m_setting.m_nSelectMode == 1;
}

// ---- The walk ----

CKGroup::CElement* CZuItemGroupViewB::GetNext(CKGroup::CElement* member, int n) const
{
    while (n != 0 && member) {
        CKGroup::CElement* next = nullptr;
        if (auto* sub = dynamic_cast<CIISubGroup*>(member)) {
            const int row = sub->GetIndex();
            if (n > 0) {
                CZuGroupViewElementList* list = sub->GetElementList();
                if (sub->m_opened && list && list->GetElementCount() > 0)
                    next = CIIElement::GetModule(list->GetElementIfExists(0));
                else
                    next = GetSubGroupID(row + 1).GetModule();
            } else if (CIISubGroup* before = GetSubGroupID(row - 1).GetModule()) {
                CZuGroupViewElementList* list = before->GetElementList();
                next = before;
                if (before->m_opened && list && list->GetElementCount() > 0)
                    next = CIIElement::GetModule(list->GetElementIfExists(list->GetElementCount() - 1));
            }
        } else if (auto* element = dynamic_cast<CIIElement*>(member)) {
            CIISubGroup* sub = element->GetSubGroup();
            const int index = element->GetIndex() + (n > 0 ? 1 : -1);
            CZuGroupViewElementList* list = sub->GetElementList();
            if (index >= 0 && index < list->GetElementCount())
                next = CIIElement::GetModule(list->GetElementIfExists(index));
            else
                next = n > 0 ? GetSubGroupID(sub->GetIndex() + 1).GetModule() : static_cast<CKGroup::CElement*>(sub);
        }
        if (!next)
            break;
        member = next;
        n += n > 0 ? -1 : 1;
    }
    return member;
}

// ---- Selecting ----

void CZuItemGroupViewB::SelectBetweenElement(CKGroup::CElement* from, CKGroup::CElement* to)
{
    if (m_setting.m_nSelectMode != 1 || !to)
        return;
    CArray<CKGroup::CElement*> members;
    CKGroup::GetBetweenElement(to, from, members);
    auto* toElement = dynamic_cast<CIIElement*>(to);
    for (int i = 0; i < members.GetSize(); ++i) {
        CKGroup::CElement* member = members[i];
        if (toElement) {
            if (auto* element = dynamic_cast<CIIElement*>(member);
                element && element->GetSubGroup() == toElement->GetSubGroup())
                element->SetSelect(true);
        } else if (dynamic_cast<CIISubGroup*>(member)) {
            member->SetSelect(true);
        }
    }
}

void CZuItemGroupViewB::Deselect(bool subGroups, bool elements, const CIISubGroup* keepElementsOf)
{
    // The manager knows which members may be selected: this costs what is
    // selected, not the number of members.
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    const CZuGroupViewMembers& live = CZuGroupViewMembers::ForThread();
    for (int i = 0; i < selected.GetSize(); ++i) {
        CKGroup::CElement* member = selected[i];
        if (!live.IsLive(member))
            continue;
        if (auto* element = dynamic_cast<CIIElement*>(member)) {
            if (elements && element->GetSubGroup() != keepElementsOf)
                element->SetSelect(false);
        } else if (subGroups) {
            member->SetSelect(false);
        }
    }
}

void CZuItemGroupViewB::SetSelectAll(bool select)
{
    if (!m_list)
        return;
    const CAfterNotify notify(this, false);
    const int mode = m_setting.m_nSelectMode;
    if (mode != 0 && mode != 1)
        return;
    if (mode == 0 || !select) {
        Deselect(true, true, nullptr);
        return;
    }
    // A selection never spans two sub groups' elements, nor sub groups and
    // elements together.
    if (auto* first = dynamic_cast<CIIElement*>(GetSelectedElement())) {
        CIISubGroup* own = first->GetSubGroup();
        Deselect(true, true, own);
        own->GetElementList()->SetSelectAll(true);
        return;
    }
    Deselect(false, true, nullptr);
    m_list->SetSelectAll(true);
}

// ---- Mouse ----

void CZuItemGroupViewB::PressElement(CIIElement* element, UINT flags)
{
    const CAfterNotify notify(this, true);
    const bool shift = (flags & kMouseShift) != 0, control = (flags & kMouseControl) != 0;
    if (m_setting.m_nSelectMode == 1) {
        if (shift) {
            SetSelectAll(false);
            SelectBetweenElement(m_anchor, element);
        } else if (!control) {
            m_anchor = element;
            if (!element->IsSelected())
                element->SetSelectOn(true);
        } else {
            m_anchor = element;
        }
    }
    m_cursor = element;
    MoveView(element, 0, 0);
    if (CZuGroupViewElementList* list = element->GetSubGroup()->GetElementList())
        list->SetCursorElement(element->GetIndex());
}

void CZuItemGroupViewB::ClickElement(CIIElement* element, UINT flags)
{
    if (m_setting.m_nSelectMode != 1 || (flags & kMouseShift))
        return;
    const CAfterNotify notify(this, true);
    if (!(flags & kMouseControl)) {
        m_cursor = element;
        MoveView(element, 0, 0);
        element->SetSelectOn(true);
        return;
    }
    Deselect(true, true, element->GetSubGroup());
    element->SetSelect(!element->IsSelected());
}

void CZuItemGroupViewB::PressSubGroup(CIISubGroup* subGroup, UINT flags)
{
    if (!SubGroupsSelectable())
        return;
    const CAfterNotify notify(this, true);
    const bool shift = (flags & kMouseShift) != 0, control = (flags & kMouseControl) != 0;
    if (shift) {
        SetSelectAll(false);
        CArray<CKGroup::CElement*> members;
        CKGroup::GetBetweenElement(subGroup, m_anchor, members);
        for (int i = 0; i < members.GetSize(); ++i)
            if (dynamic_cast<CIISubGroup*>(members[i]))
                members[i]->SetSelect(true);
    } else if (!control) {
        m_anchor = subGroup;
        if (!subGroup->IsSelected())
            subGroup->SetSelectOn(true);
    } else {
        m_anchor = subGroup;
    }
    m_cursor = subGroup;
    MoveView(subGroup, 0, 0);
    m_list->SetCursorElement(subGroup->GetIndex());
}

void CZuItemGroupViewB::ClickSubGroup(CIISubGroup* subGroup, UINT flags)
{
    if (m_setting.m_nSelectMode != 1 || (flags & kMouseShift))
        return;
    const CAfterNotify notify(this, true);
    if (flags & kMouseControl) {
        Deselect(false, true, nullptr);
        subGroup->SetSelect(!subGroup->IsSelected());
        return;
    }
    m_cursor = subGroup;
    MoveView(subGroup, 0, 0);
    subGroup->SetSelectOn(true);
}

void CZuItemGroupViewB::CIIElement::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->PressElement(this, flags);
}

void CZuItemGroupViewB::CIIElement::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->PressElement(this, flags);
}

void CZuItemGroupViewB::CIIElement::OnClick(UINT flags, CPoint point)
{
    (void)point;
    m_subGroup->GetView()->ClickElement(this, flags);
}

void CZuItemGroupViewB::CIISubGroup::OnLButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_view->PressSubGroup(this, flags);
}

void CZuItemGroupViewB::CIISubGroup::OnRButtonDown(UINT flags, CPoint point)
{
    (void)point;
    m_view->PressSubGroup(this, flags);
}

void CZuItemGroupViewB::CIISubGroup::OnClick(UINT flags, CPoint point)
{
    (void)point;
    m_view->ClickSubGroup(this, flags);
}

void CZuItemGroupViewB::CIISubGroupListViewMap::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    const CAfterNotify notify(m_view, true);
    m_view->SetSelectAll(false);
}

// ---- Keys ----

int CZuItemGroupViewB::GetPageStep() const
{
    int unit = 10;
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_REPORT: unit = m_list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_REPORTVIEW).cy; break;
    case VIEWMODE_REPORTICON: unit = m_layout.m_rect.top; break;
    case VIEWMODE_ICON: unit = m_list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_ICONVIEW).cy; break;
    default: break;
    }
    // A unit of 0 or less would divide by zero: one step.
    if (unit <= 0)
        return 1;
    const CItemScrollView* scroll = m_list->GetItemScrollView();
    const int height = scroll ? scroll->GetClientRect().Height() : m_list->GetClientRect().Height();
    return std::max(1, height / unit);
}

bool CZuItemGroupViewB::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const CItemRef alive(this);
    const bool handled = CZuItemPlain::OnKeyDown(key, repeat, flags);
    if (!alive.IsAlive() || !m_list)
        return handled;
    const CAfterNotify notify(this, true);
    const bool shift = IsHeld(VK_SHIFT), control = IsHeld(VK_CONTROL);
    if (control && key == 'A') {
        SetSelectAll(true);
        return true;
    }
    if (!m_cursor)
        m_cursor = GetSubGroupID(0).GetModule();
    if (!m_cursor)
        return false;
    if (!m_anchor)
        m_anchor = m_cursor;
    bool recognized = true;
    CKGroup::CElement* target = nullptr;
    bool move = true;
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_ICON: move = IconKeyTarget(key, target, recognized); break;
    case VIEWMODE_REPORT:
    case VIEWMODE_REPORTICON: move = ReportKeyTarget(key, shift, target, recognized); break;
    default: return true;
    }
    if (!move || !alive.IsAlive())
        return true;
    if (target) {
        if (shift) {
            SetSelectAll(false);
            SelectBetweenElement(m_anchor, target);
        } else if (!control) {
            SetSelectAll(false);
            target->SetSelect(true);
            m_anchor = target;
        }
        if (target != m_cursor) {
            m_cursor = target;
            MoveView(target, 0, 0);
        }
    }
    return handled || recognized;
}

bool CZuItemGroupViewB::IconKeyTarget(UINT key, CKGroup::CElement*& target, bool& recognized)
{
    auto* cursor = dynamic_cast<CIISubGroup*>(m_cursor);
    if (!cursor)
        return false;
    int cols = 1, rows = 1;
    const int count = GetSubGroupCount();
    cols = ZuGroupViewAtLeastOne(m_list->GetElementsPerLine());
    rows = ZuGroupViewAtLeastOne((count + cols - 1) / cols);
    const int i = cursor->GetIndex();
    int to = i;
    switch (key) {
    case VK_PRIOR:
        for (int step = 0; step < GetPageStep() && to >= cols; ++step)
            to -= cols;
        break;
    case VK_NEXT:
        for (int step = 0; step < GetPageStep(); ++step)
            if ((to += cols) >= count - 1) {
                to = count - 1;
                break;
            }
        break;
    case VK_END: to = count - 1; break;
    case VK_HOME: to = 0; break;
    case VK_LEFT:
        if (i % cols == 0)
            return false;
        to = i - 1;
        break;
    case VK_UP:
        if (i < cols)
            return false;
        to = i - cols;
        break;
    case VK_RIGHT:
        if ((i + 1) % cols == 0)
            return false;
        to = i + 1;
        break;
    case VK_DOWN:
        if (i / cols >= rows - 1)
            return false;
        to = std::min(i + cols, count - 1);
        break;
    default: recognized = false; break;
    }
    target = GetSubGroupID(to).GetModule();
    return true;
}

bool CZuItemGroupViewB::ReportKeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized)
{
    auto lastMemberOf = [](CIISubGroup* sub) -> CKGroup::CElement* {
        CZuGroupViewElementList* list = sub->GetElementList();
        if (list && list->GetElementCount() > 0)
            return CIIElement::GetModule(list->GetElementIfExists(list->GetElementCount() - 1));
        return sub;
    };
    auto firstElementOf = [](CIISubGroup* sub) -> CKGroup::CElement* {
        CZuGroupViewElementList* list = sub->GetElementList();
        return list && list->GetElementCount() > 0 ? CIIElement::GetModule(list->GetElementIfExists(0)) : nullptr;
    };
    CIISubGroup* last = GetSubGroupID(GetSubGroupCount() - 1).GetModule();
    const int page = GetPageStep();
    if (auto* sub = dynamic_cast<CIISubGroup*>(m_cursor)) {
        const int row = sub->GetIndex();
        switch (key) {
        case VK_PRIOR:
            target = GetNext(sub, -page);
            if (shift)
                if (auto* e = dynamic_cast<CIIElement*>(target))
                    target = e->GetSubGroup();
            return true;
        case VK_NEXT:
            target = GetNext(sub, page);
            if (shift)
                if (auto* e = dynamic_cast<CIIElement*>(target)) {
                    CIISubGroup* after = GetSubGroupID(e->GetSubGroup()->GetIndex() + 1).GetModule();
                    target = after ? after : e->GetSubGroup();
                }
            return true;
        case VK_END:
            if (!last)
                return false;
            target = shift ? static_cast<CKGroup::CElement*>(last) : lastMemberOf(last);
            return true;
        case VK_HOME: target = GetSubGroupID(0).GetModule(); return true;
        case VK_LEFT: sub->GetView()->OpenClose(sub, false); return true;
        case VK_RIGHT: sub->GetView()->OpenClose(sub, true); return true;
        case VK_UP: {
            CIISubGroup* before = GetSubGroupID(row - 1).GetModule();
            if (!before)
                return false;
            target = !shift && before->m_opened ? lastMemberOf(before) : before;
            return true;
        }
        case VK_DOWN:
            if (!shift && sub->m_opened && firstElementOf(sub))
                target = firstElementOf(sub);
            else
                target = GetSubGroupID(row + 1).GetModule();
            return true;
        default: recognized = false; return true;
        }
    }
    auto* element = dynamic_cast<CIIElement*>(m_cursor);
    if (!element)
        return true;
    CIISubGroup* own = element->GetSubGroup();
    auto inOwn = [own](CKGroup::CElement* member) {
        auto* e = dynamic_cast<CIIElement*>(member);
        return e && e->GetSubGroup() == own;
    };
    const int position = element->GetPosition();
    switch (key) {
    case VK_PRIOR:
        target = GetNext(element, -page);
        if (shift && !inOwn(target))
            target = firstElementOf(own);
        return true;
    case VK_NEXT:
        target = GetNext(element, page);
        if (shift && !inOwn(target))
            target = lastMemberOf(own);
        return true;
    case VK_END: target = shift ? lastMemberOf(own) : (last ? lastMemberOf(last) : nullptr); return true;
    case VK_HOME: target = shift ? firstElementOf(own) : GetSubGroupID(0).GetModule(); return true;
    case VK_UP:
    case VK_DOWN: {
        CKGroup::CElement* next = GetElement(position + (key == VK_UP ? -1 : 1));
        if (shift && !inOwn(next))
            return false;
        target = next;
        return true;
    }
    default: recognized = false; return true;
    }
}

// ---- Scrolling into view ----

void CZuItemGroupViewB::MoveView(CKGroup::CElement* member, int placement, int offset)
{
    CID id(member);
    if (CElementID element(id); !element.IsEmpty())
        element.MoveView(static_cast<enumMOVEVIEWFORELEMENT>(placement), offset);
    else if (CSubGroupID sub(id); !sub.IsEmpty())
        sub.MoveView(static_cast<enumMOVEVIEWFORELEMENT>(placement), offset);
}
void CZuItemGroupViewB::ScrollSubGroupNow(CIISubGroup* module, int placement, int offset)
{
    CZuItemGroupViewB* view = module->GetView();
    CSubGroupListView* list = view->m_list.get();
    CRect rect = list->GetElementRect(module->GetIndex());
    // Report shows the title line; ReportIcon at most a view's height.
    if (view->m_setting.m_nViewMode == VIEWMODE_REPORT)
        rect.bottom = rect.top + list->GetElementRectSizeAddMarign(CItemListView::VIEWMODE_REPORTVIEW).cy;
    else if (view->m_setting.m_nViewMode == VIEWMODE_REPORTICON)
        rect.bottom = rect.top + std::min(rect.Height(), list->GetViewofMap().Height());
    list->MoveViewForRect(rect, placement, offset);
}

// The deferred scroll of a sub group's row: tried at once and on its own
// message every 100 ms while item moves run; after kMoveViewTries tries it
// scrolls anyway, so an endless move cannot keep it waiting for ever.
class CZuItemGroupViewB::CIIMoveView : public CModuleStatics<CIIMoveView, CItemHookModule> {
public:
    explicit CIIMoveView(CItem* row) : CModuleStatics(row) {}

    static int GetMsgID()
    {
        static const int id = CKCommonAPI::GetUniqueID(CKCommonAPI::GetUniqueString());
        return id;
    }
    void Start(int placement, int offset)
    {
        m_placement = placement;
        m_offset = offset;
        m_tries = 0;
        GetItem()->DeleteItemsMsgQueByMsgID(GetMsgID());
        GetItem()->PostMessageW(CItemsMsg(GetMsgID()), kMoveViewRetryMs);
        Try();
    }
    void OnNotifyMessage(const CItemsMsg& msg) override
    {
        if (msg.m_nMsgID != GetMsgID())
            return;
        if (!Try()) {
            GetItem()->PostMessageW(CItemsMsg(GetMsgID()), kMoveViewRetryMs);
            return;
        }
        GetItem()->DeleteHookModule(this);  // the module goes here: nothing after
    }

private:
    bool Try()
    {
        ++m_tries;
        if (!CIIMoveAnime::GetMapIIMoveAnime().IsEmpty() && m_tries <= kMoveViewTries)
            return false;
        if (CIISubGroup* sub = CIISubGroup::GetModule(GetItem()))
            ScrollSubGroupNow(sub, m_placement, m_offset);
        return true;
    }

    int m_placement = 0;
    int m_offset = 0;
    int m_tries = 0;
};

void CZuItemGroupViewB::CSubGroupID::MoveView(enumMOVEVIEWFORELEMENT placement, int offset) const
{
    CIISubGroup* module = GetModule();
    if (!module || !module->GetItem())
        return;
    CIIMoveView* move = CIIMoveView::GetModule(module->GetItem());
    if (!move)
        move = new CIIMoveView(module->GetItem());
    move->Start(placement, offset);
}

// ---- The band ----

void CZuItemGroupViewB::OnZuItemGroupViewExtentSelectChanged(CRect& band)
{
    Deselect(true, true, nullptr);
    // Only the rows that lie under the band are looked at.
    std::vector<CIISubGroup*> hit;
    const CItemScrollView* scroll = m_list->GetItemScrollView();
    const CItem* map = scroll ? scroll->GetMapCItem() : nullptr;
    CRect inMap = band;
    inMap.OffsetRect(-(map ? map->GetPositionBaseScale() : m_list->GetPositionBaseScale()));
    int first = 0, last = -1;
    m_list->GetElementsInRect(inMap, first, last);
    for (int row = std::max(first, 0); row <= last && row < GetSubGroupCount(); ++row)
        if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetItem()) {
            CRect meet;
            if (meet.IntersectRect(sub->GetItem()->GetRectBaseScale(), band))
                hit.push_back(sub);
        }
    bool elementCursor = false, mouseRowFound = false;
    for (auto it = hit.rbegin(); it != hit.rend(); ++it) {
        CIISubGroup* sub = *it;
        if (!mouseRowFound && sub->GetItem()->IsMouseInRect()) {
            mouseRowFound = true;
            m_list->SetCursorElement(sub->GetIndex());
            if (CZuGroupViewElementList* list = sub->GetElementList()) {
                std::vector<CIIElement*> hitElements;
                for (int i = list->GetElementCount() - 1; i >= 0; --i)
                    if (CIIElement* e = CIIElement::GetModule(list->GetElementIfExists(i)); e && e->GetItem()) {
                        CRect meet;
                        if (meet.IntersectRect(e->GetItem()->GetRectBaseScale(), band) && list->GetItemScrollView() &&
                            !meet.IsRectEmpty())
                            hitElements.push_back(e);
                    }
                bool underMouse = false;
                for (CIIElement* e : hitElements) {
                    e->SetSelect(true);
                    if (!underMouse && e->GetItem()->IsMouseInRect()) {
                        underMouse = true;
                        m_cursor = e;
                        elementCursor = true;
                    }
                }
                if (!underMouse)
                    for (CIIElement* e : hitElements)
                        e->SetSelect(false);
            }
        }
        sub->SetSelect(true);
    }
    if (elementCursor)
        Deselect(true, false, nullptr);
}

// ---- The hit test ----

void CZuItemGroupViewB::GetIndicateID(CPoint point, CSubGroupID& subGroup, CElementID& element, int& insert) const
{
    subGroup = CSubGroupID();
    element = CElementID();
    insert = -1;
    CSubGroupListView* list = m_list.get();
    if (!list || !list->IsCreated())
        return;
    const CPoint base = GetPositionBaseScale() + point;
    CItem* map = list->GetItemScrollView() ? list->GetItemScrollView()->GetMapCItem() : nullptr;
    const CPoint inMap(base - (map ? map->GetPositionBaseScale() : list->GetPositionBaseScale()));
    const int row = list->GetNearRow(inMap);
    CIISubGroup* sub = GetSubGroupID(row).GetModule();
    if (!sub)
        return;
    subGroup = CSubGroupID(CID(sub));
    CZuGroupViewElementList* elements = sub->GetElementListView();
    if (!elements || !elements->IsVisible() || !elements->GetRectBaseScale().PtInRect(base))
        return;
    CItem* elementMap = elements->GetItemScrollView() ? elements->GetItemScrollView()->GetMapCItem() : nullptr;
    const CPoint inList(base - (elementMap ? elementMap->GetPositionBaseScale() : elements->GetPositionBaseScale()));
    // The element items where they show decide; between them, the nearest.
    int near = -1;
    for (int i = 0; i < elements->GetElementCount() && near < 0; ++i)
        if (CItem* item = elements->GetElementIfExists(i); item && item->GetRectBaseScale().PtInRect(base))
            near = i;
    if (near < 0)
        near = elements->GetNearElement(inList);
    if (near >= 0)
        element = CElementID(CID(CIIElement::GetModule(elements->GetElementIfExists(near))));
    insert = elements->GetReplaceInsertIndex(inList);
}
