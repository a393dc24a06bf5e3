// CZuItemGroupViewB: selection by mouse and keys, selecting all, the walk
// of keys and scrolling members into view. Every mouse and key handler runs
// in one CAfterNotify(view, true), so the host hears of its changes once.
#include <algorithm>

#include "groupview/ZuItemGroupViewB.h"
#include "platform/fundo/KCommonAPI.h"
#include "platform/wigo/IIMoveAnime.h"
#include "platform/wigo/ItemScrollView.h"

// ---- Selecting ----

void CZuItemGroupViewB::SelectBetweenElement(CKGroup::CElement* from, CKGroup::CElement* to)
{
    // Ranges exist in select mode 1 alone. In another mode, or without an end member, the
    // selection stays as it is.
    if (m_setting.m_nSelectMode != 1 || !to)
        return;
    CArray<CKGroup::CElement*> members;
    CKGroup::GetBetweenElement(to, from, members);
    // The kind of the end member decides what the range may hold. If it is an element, elements of
    // its own sub group are selected and the rest of the range is skipped: a range from sub group
    // 0 to an element of sub group 2 selects elements of 2 alone. If it is a sub group, the
    // elements between are passed over.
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

void CZuItemGroupViewB::SetSelectAll(bool select)
{
    if (!m_list)
        return;
    const CAfterNotify notify(this, false);
    const int mode = m_setting.m_nSelectMode;
    if (mode != 0 && mode != 1)
        return;
    // Mode 0 has no select-all, so a request to select everything clears the selection there, just
    // like select = false.
    if (mode == 0 || !select) {
        Deselect(true, true, nullptr);
        return;
    }
    // A selection never spans two sub groups' elements, nor sub groups and
    // elements together.
    if (auto* first = dynamic_cast<CIIElement*>(GetSelectedElement())) {
        // An element was selected first, so select-all means all elements of its sub group. The
        // third argument of Deselect names the sub group whose elements are kept.
        CIISubGroup* own = first->GetSubGroup();
        Deselect(true, true, own);
        own->GetElementList()->SetSelectAll(true);
        return;
    }
    // No element leads the selection, so all means all rows: the elements are cleared and the sub
    // groups are then selected through the row list.
    Deselect(false, true, nullptr);
    m_list->SetSelectAll(true);
}

// ---- Mouse ----

void CZuItemGroupViewB::SelectSubGroupRange(CZuGroupViewSubGroup* subGroup)
{
    // The old selection goes first, so a range shorter than the last one leaves no sub groups
    // behind. The anchor is read but not moved here, and further ranges can start from the same
    // sub group.
    SetSelectAll(false);
    CArray<CKGroup::CElement*> members;
    GetBetween(subGroup, m_anchor, members);
    for (int i = 0; i < members.GetSize(); ++i)
        if (dynamic_cast<CIISubGroup*>(members[i]))
            members[i]->SetSelect(true);
}

void CZuItemGroupViewB::ClearBesideCtrlClick(CZuGroupViewListMember* member)
{
    // Beside an element only its own sub group's elements stay; beside a
    // sub group no element.
    if (auto* element = dynamic_cast<CIIElement*>(member))
        Deselect(true, true, element->GetSubGroup());
    else
        Deselect(false, true, nullptr);
}

// Left and right presses both end in PressElement with their flags, so a rule changed there holds
// for both buttons. The view is reached through the sub group.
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

// A press that reaches the map of the row list belongs to no member, so the view treats it as a
// press on empty space.
void CZuItemGroupViewB::CIISubGroupListViewMap::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    m_view->PressEmptySpace();
}

// ---- Keys ----

int CZuItemGroupViewB::GetPageStep() const
{
    // The number of steps for Page Up and Page Down is the visible height divided by the height of
    // one step. View modes without a case below keep the unit of 10.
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
    // The scroll view's client area is what the user sees of the rows; the list's own area stands
    // in when there is no scroll view.
    const CItemScrollView* scroll = m_list->GetItemScrollView();
    const int height = scroll ? scroll->GetClientRect().Height() : m_list->GetClientRect().Height();
    // Whole steps only: a height of 400 and a unit of 24 give 16. A height of 20 would give 0 and
    // the key would not move, hence the lower bound of 1.
    return std::max(1, height / unit);
}

bool CZuItemGroupViewB::KeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized)
{
    switch (m_setting.m_nViewMode) {
    case VIEWMODE_ICON: return IconKeyTarget(key, target, recognized);
    case VIEWMODE_REPORT:
    case VIEWMODE_REPORTICON: return ReportKeyTarget(key, shift, target, recognized);
    default: return false;
    }
}

// The kind of the cursor member picks one of two key tables. With Shift the target keeps that
// kind, and for an element also its sub group, so a range never mixes kinds. False means no move
// is possible. The code here clears recognized for unknown keys but does not set it, so the caller
// must pass it in as true.
bool CZuItemGroupViewB::ReportKeyTarget(UINT key, bool shift, CKGroup::CElement*& target, bool& recognized)
{
    // A sub group without elements, or whose list is not made yet, stands for itself, so the
    // caller gets a member in either case.
    auto lastMemberOf = [](CIISubGroup* sub) -> CKGroup::CElement* {
        CZuGroupViewElementList* list = sub->GetElementList();
        if (list && list->GetElementCount() > 0)
            return CIIElement::GetModule(list->GetElementIfExists(list->GetElementCount() - 1));
        return sub;
    };
    // Unlike lastMemberOf this gives null for an empty sub group, which lets Down pass on to the
    // next row.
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
            // The step may land on an element, which Shift cannot use here. Taking that element's
            // own sub group could leave the cursor where it is: 16 steps from sub group 0 with 50
            // open elements end inside 0. So the sub group after it is taken, or its own if it is
            // the last.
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
        // Left and Right close and open instead of moving: target stays as the caller passed it,
        // and OpenClose decides whether the change is allowed.
        case VK_LEFT: sub->GetView()->OpenClose(sub, false); return true;
        case VK_RIGHT: sub->GetView()->OpenClose(sub, true); return true;
        case VK_UP: {
            CIISubGroup* before = GetSubGroupID(row - 1).GetModule();
            if (!before)
                return false;
            // Going up into an open sub group lands on its last element; if it is open but empty,
            // lastMemberOf gives the sub group itself.
            target = !shift && before->m_opened ? lastMemberOf(before) : before;
            return true;
        }
        case VK_DOWN:
            // Both tests are needed: an open sub group without elements has nothing to step into,
            // so Down goes on to the next row.
            if (!shift && sub->m_opened && firstElementOf(sub))
                target = firstElementOf(sub);
            else
                target = GetSubGroupID(row + 1).GetModule();
            return true;
        default: recognized = false; return true;
        }
    }
    auto* element = dynamic_cast<CIIElement*>(m_cursor);
    // Without a cursor no key has a starting point; target and recognized are left as they came
    // in.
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
        // With Shift a page that leaves the sub group is cut at its edge: from the fourth element,
        // 16 steps up end on the first one. Page Down is cut at the last element in the same way.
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
        // Neighbours are found by position in the walk. A sub group's title counts as outside for
        // inOwn, so Shift+Up on the first element stops there, while plain Up may go on to the
        // title.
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
    // An id converted to the wrong kind is empty, so the two tries tell elements from sub groups.
    // A sub group's scroll goes through CIIMoveView below and may come later.
    CID id(member);
    if (CElementID element(id); !element.IsEmpty())
        element.MoveView(static_cast<enumMOVEVIEWFORELEMENT>(placement), offset);
    else if (CSubGroupID sub(id); !sub.IsEmpty())
        sub.MoveView(static_cast<enumMOVEVIEWFORELEMENT>(placement), offset);
}
void CZuItemGroupViewB::ScrollSubGroupNow(CIISubGroup* module, int placement, int offset)
{
    CZuItemGroupViewB* view = module->GetView();
    CZuGroupViewSubGroupList* list = view->m_list.get();
    // The rectangle is read at the moment of scrolling, not at the request, so it reflects moves
    // that have ended meanwhile. Its top is kept and only the bottom is cut: in ReportIcon a row
    // 900 high in a view of 400 asks for its first 400.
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
        // Made once, on the first call, and shared by all modules of this class, so that a message
        // can be told from others sent to the same item.
        static const int id = CKCommonAPI::GetUniqueID(CKCommonAPI::GetUniqueString());
        return id;
    }
    void Start(int placement, int offset)
    {
        m_placement = placement;
        m_offset = offset;
        m_tries = 0;
        // A new request replaces the waiting one: placement, offset and count start afresh, and
        // the old message is removed so that two chains of retries do not run side by side.
        GetItem()->DeleteItemsMsgQueByMsgID(GetMsgID());
        GetItem()->PostMessageW(CItemsMsg(GetMsgID()), kMoveViewRetryMs);
        // The result is not needed here. The message posted above arrives in any case, and its
        // handler tries again and then removes the module.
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
        // An entry in the map holds the scroll back, whichever item it belongs to. The count is
        // raised before the test, so try kMoveViewTries still waits and the next one scrolls.
        if (!CIIMoveAnime::GetMapIIMoveAnime().IsEmpty() && m_tries <= kMoveViewTries)
            return false;
        // The sub group is looked up from the item on each try instead of being kept. If there is
        // none, nothing scrolls, but true still ends the retries.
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
    // One module per row: a second request restarts the module already there instead of adding
    // another.
    CIIMoveView* move = CIIMoveView::GetModule(module->GetItem());
    if (!move)
        move = new CIIMoveView(module->GetItem());
    move->Start(placement, offset);
}

// ---- The band ----

void CZuItemGroupViewB::OnZuItemGroupViewExtentSelectChanged(CRect& band)
{
    // Each change of the band builds the selection anew from nothing, so members the band has left
    // drop out by themselves.
    Deselect(true, true, nullptr);
    // Only the rows that lie under the band are looked at.
    std::vector<CIISubGroup*> hit;
    const CItemScrollView* scroll = m_list->GetItemScrollView();
    const CItem* map = scroll ? scroll->GetMapCItem() : nullptr;
    CRect inMap = band;
    // The band is shifted from the view into the map's own coordinates, since the rows are looked
    // up there. With the map scrolled to y = -300, a band top of 50 becomes 350.
    inMap.OffsetRect(-(map ? map->GetPositionBaseScale() : m_list->GetPositionBaseScale()));
    // These values make the loop below run zero times if the lookup finds no rows and leaves them
    // alone.
    int first = 0, last = -1;
    m_list->GetElementsInRect(inMap, first, last);
    for (int row = std::max(first, 0); row <= last && row < GetSubGroupCount(); ++row)
        if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetItem()) {
            CRect meet;
            if (meet.IntersectRect(sub->GetItem()->GetRectBaseScale(), band))
                hit.push_back(sub);
        }
    bool elementCursor = false, mouseRowFound = false;
    // Rows are taken from the bottom up, and the first one under the mouse is the one whose
    // elements are looked at.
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
                // The elements are selected on trial while the one under the mouse is sought. If
                // the mouse is on none of them, the loop after this one takes the selection back
                // and the band selects sub groups.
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
        // Each row under the band is selected at first, even the one whose elements were chosen;
        // the end of the method sorts that out.
        sub->SetSelect(true);
    }
    // With an element under the mouse the elements win: the sub groups are cleared and the
    // elements kept, so the two kinds do not stay selected together.
    if (elementCursor)
        Deselect(true, false, nullptr);
}

// ---- The hit test ----

void CZuItemGroupViewB::GetIndicateID(CPoint point, CSubGroupID& subGroup, CElementID& element, int& insert) const
{
    // Both start as null, so a point that hits no member yields ids made from null. insert goes
    // straight through to IndicateMembers.
    CZuGroupViewSubGroup* sub = nullptr;
    CZuGroupViewElement* hit = nullptr;
    IndicateMembers(point, sub, hit, insert);
    subGroup = CSubGroupID(CID(sub));
    element = CElementID(CID(hit));
}
