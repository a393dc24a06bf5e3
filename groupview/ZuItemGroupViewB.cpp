// CZuItemGroupViewB: the model, the handles, the host operations, the
// scopes and opening and closing (the layout is in ZuItemGroupViewBLayout.cpp).
#include "groupview/ZuItemGroupViewB.h"

#include <algorithm>

#include "control/ZuItemColumnHeader.h"
#include "list/ZuItemListViewElement.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemScrollBar.h"

namespace {

// The select-mode table: the manager's mode and whether sub groups may be
// selected; an unknown mode keeps "nothing selectable".
struct CSelectModeRow {
    int manager;
    bool subGroups;
};

CSelectModeRow SelectModeRow(int mode)
{
    switch (mode) {
    case 1: return {CKGroup::SELECTMODE_MULTI, true};
    default: return {CKGroup::SELECTMODE_NONE, false};
    }
}

CZuItemGroupViewB* ViewOf(const CKGroup::CElement* member)
{
    return member ? dynamic_cast<CZuItemGroupViewB*>(member->GetManager()) : nullptr;
}

}  // namespace

// ---- CID ----

CZuItemGroupViewB::CID CZuItemGroupViewB::CID::GetNext(int n) const
{
    CKGroup::CElement* member = GetMember();
    CZuItemGroupViewB* view = ViewOf(member);
    return view ? CID(view->GetNext(member, n)) : CID();
}

// ---- CSubGroupID ----

CZuItemGroupViewB::CSubGroupID::CSubGroupID(const CID& id) : CID(dynamic_cast<CIISubGroup*>(id.GetMember())) {}

CZuItemGroupViewB::CIISubGroup* CZuItemGroupViewB::CSubGroupID::Module() const
{
    return static_cast<CIISubGroup*>(GetMember());
}

CZuItemGroupViewB* CZuItemGroupViewB::CSubGroupID::GetGroupView() const
{
    CIISubGroup* module = Module();
    return module ? module->GetView() : nullptr;
}

int CZuItemGroupViewB::CSubGroupID::GetIndex() const
{
    CIISubGroup* module = Module();
    return module ? module->GetIndex() : -1;
}

CItem* CZuItemGroupViewB::CSubGroupID::GetItem() const
{
    CIISubGroup* module = Module();
    return module ? module->GetItem() : nullptr;
}

CItemListView* CZuItemGroupViewB::CSubGroupID::GetElementListView() const
{
    CIISubGroup* module = Module();
    return module ? module->GetElementListView() : nullptr;
}

void CZuItemGroupViewB::CSubGroupID::GetElementIDs(CArray<CElementID>& ids) const
{
    ids.RemoveAll();
    CIISubGroup* module = Module();
    CElementListView* list = module ? module->GetElementList() : nullptr;
    if (!list)
        return;
    for (int i = 0; i < list->GetElementCount(); ++i)
        ids.Add(GetElementID(i));
}

CZuItemGroupViewB::CElementID CZuItemGroupViewB::CSubGroupID::GetElementID(int index) const
{
    CIISubGroup* module = Module();
    CElementListView* list = module ? module->GetElementList() : nullptr;
    if (!list || index < 0 || index >= list->GetElementCount())
        return CElementID();
    CElementID id;
    id.m_member = CIIElement::GetModule(list->GetElementIfExists(index));
    return id;
}

void CZuItemGroupViewB::CSubGroupID::OpenClose(bool open) const
{
    if (CIISubGroup* module = Module())
        module->GetView()->OpenClose(module, open);
}

bool CZuItemGroupViewB::CSubGroupID::IsOpened() const
{
    CIISubGroup* module = Module();
    return module && module->m_opened;
}

void CZuItemGroupViewB::CSubGroupID::SetDoubleClickOpenClose(bool on) const
{
    if (CIISubGroup* module = Module())
        module->m_doubleClick = on;
}

bool CZuItemGroupViewB::CSubGroupID::GetDoubleClickOpenClose() const
{
    CIISubGroup* module = Module();
    return module && module->m_doubleClick;
}

// ---- CElementID ----

CZuItemGroupViewB::CElementID::CElementID(const CID& id) : CID(dynamic_cast<CIIElement*>(id.GetMember())) {}

CZuItemGroupViewB::CIIElement* CZuItemGroupViewB::CElementID::Module() const
{
    return static_cast<CIIElement*>(GetMember());
}

CZuItemGroupViewB* CZuItemGroupViewB::CElementID::GetGroupView() const
{
    CIIElement* module = Module();
    return module ? module->GetSubGroup()->GetView() : nullptr;
}

CZuItemGroupViewB::CSubGroupID CZuItemGroupViewB::CElementID::GetSubGroupID() const
{
    CIIElement* module = Module();
    CSubGroupID id;
    if (module)
        id.m_member = module->GetSubGroup();
    return id;
}

CItem* CZuItemGroupViewB::CElementID::GetItem() const
{
    CIIElement* module = Module();
    return module ? module->GetItem() : nullptr;
}

int CZuItemGroupViewB::CElementID::GetLocalIndex() const
{
    CIIElement* module = Module();
    return module ? module->GetIndex() : -1;
}

int CZuItemGroupViewB::CElementID::GetSerialIndex() const
{
    CIIElement* module = Module();
    if (!module)
        return -1;
    CIISubGroup* own = module->GetSubGroup();
    CSubGroupListView* rows = own->GetView()->m_list.get();
    int serial = 0;
    for (int row = 0, end = own->GetIndex(); row < end; ++row) {
        CIISubGroup* sub = CIISubGroup::GetModule(rows->GetElementIfExists(row));
        if (sub && sub->GetElementList())
            serial += sub->GetElementList()->GetElementCount();
    }
    return serial + module->GetIndex();
}

void CZuItemGroupViewB::CElementID::Delete() const
{
    CIIElement* module = Module();
    if (!module)
        return;
    CElementListView* list = module->GetSubGroup()->GetElementList();
    const int index = module->GetIndex();
    module->GetSubGroup()->GetView()->ForgetMember(module);
    // The edit box is a child of an element: the edit ends before any
    // element goes.
    list->EndTextEditMode(false);
    list->DeleteElement(index);
}

bool CZuItemGroupViewB::CElementID::IsInView() const
{
    bool horizontal = false, vertical = false;
    return IsOutView(horizontal, vertical);
}

bool CZuItemGroupViewB::CElementID::IsOutView(bool& horizontal, bool& vertical) const
{
    CIIElement* module = Module();
    if (!module)
        return false;
    if (!module->GetSubGroup()->m_opened)
        return true;
    CSubGroupListView* rows = module->GetSubGroup()->GetView()->m_list.get();
    CItem* map = rows->GetItemScrollView() ? rows->GetItemScrollView()->GetMapCItem() : nullptr;
    CRect rect = module->GetItem()->GetRectResultBaseScale();
    if (map)
        rect.OffsetRect(-map->GetPositionBaseScale());
    CRect overlap;
    if (!overlap.IntersectRect(rect, rows->GetViewofMap())) {
        horizontal = vertical = true;
        return false;
    }
    horizontal = overlap.left != rect.left || overlap.right != rect.right;
    vertical = overlap.top != rect.top || overlap.bottom != rect.bottom;
    return true;
}

void CZuItemGroupViewB::CElementID::MoveView(enumMOVEVIEWFORELEMENT placement, int offset) const
{
    CIIElement* module = Module();
    if (!module)
        return;
    CSubGroupListView* rows = module->GetSubGroup()->GetView()->m_list.get();
    CItem* map = rows->GetItemScrollView() ? rows->GetItemScrollView()->GetMapCItem() : nullptr;
    CRect rect = module->GetItem()->GetRectResultBaseScale();
    if (map)
        rect.OffsetRect(-map->GetPositionBaseScale());
    rows->MoveViewForRect(rect, placement, offset);
}

// ---- CIISubGroup ----

CZuItemGroupViewB::CIISubGroup::CIISubGroup(CItem* row, CZuItemGroupViewB* view)
    : CModuleStatics(row), m_range(0, row ? row->GetRect().Height() : 0), m_view(view)
{}

CZuItemGroupViewB::CIISubGroup::~CIISubGroup()
{
    if (CZuItemGroupViewB* view = ViewOf(this))
        view->ForgetMember(this);
    if (m_list)
        m_list->EndTextEditMode(false);
    m_list.reset();
}

int CZuItemGroupViewB::CIISubGroup::GetIndex() const
{
    return m_view->m_list ? m_view->m_list->GetElementIndex(GetItem()) : -1;
}

bool CZuItemGroupViewB::CIISubGroup::IsSelected() const
{
    const int index = GetIndex();
    return index >= 0 && m_view->m_list->IsElementSelected(index);
}

bool CZuItemGroupViewB::CIISubGroup::OnSelectChangeRequest(bool select)
{
    const int index = GetIndex();
    if (index < 0)
        return false;
    const bool granted = !select || SelectModeRow(m_view->m_setting.m_nSelectMode).subGroups;
    m_requesting = true;
    m_view->m_list->SetElementSelect(index, select && granted);
    m_requesting = false;
    return granted;
}

void CZuItemGroupViewB::CIISubGroup::OnGroupElementSelectChanged(bool user)
{
    // A change made straight on the list (not through SetSelect) is told
    // to the view's scopes here.
    if (!m_requesting)
        m_view->NotifySelectChanged(this, !IsSelected());
    CModuleStatics::OnGroupElementSelectChanged(user);
}

void CZuItemGroupViewB::CIISubGroup::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_doubleClick)
        m_view->OpenClose(this, !m_opened);
    (void)flags, (void)point;
}

CZuItemGroupViewB::CElementListView* CZuItemGroupViewB::CIISubGroup::GetElementListView()
{
    if (m_list || !GetItem() || !GetItem()->IsCreated())
        return m_list.get();
    m_list = std::make_unique<CElementListView>(this);
    CElementListView* list = m_list.get();
    list->SetOwnedByParent(false);
    {
        const CItemListViewBase::CAfterRefresh refresh(list);
        if (!list->Create(GetItem()))
            return list;
        list->SetViewMode(CItemListView::VIEWMODE_REPORTVIEW);
        list->SetVisible(false);
        list->SetFocusRight(false);
        list->SetDefaultOperationDisable(true);
        list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
        if (CItemScrollView* scroll = list->GetItemScrollView()) {
            scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, CItemScrollView::SCROLLBARMODE_HIDE);
            scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
        }
        CItemListViewBase::CProperties properties = list->GetProperties();
        properties.m_bRemoveSelectionOnClickExceptElement = false;
        properties.m_bElemCurFromMouseMove = false;
        list->SetProperties(properties);
        m_view->LoadKeptNode(u"ElementListView", list);
        m_view->LoadKeptNode(u"ElementListView Addition", list);
    }
    return list;
}

// ---- CIIElement ----

CZuItemGroupViewB::CIIElement::CIIElement(CItem* item, CIISubGroup* subGroup)
    : CModuleStatics(item), m_subGroup(subGroup)
{}

CZuItemGroupViewB::CIIElement::~CIIElement()
{
    if (CZuItemGroupViewB* view = ViewOf(this))
        view->ForgetMember(this);
}

int CZuItemGroupViewB::CIIElement::GetIndex() const
{
    CElementListView* list = m_subGroup->GetElementList();
    return list ? list->GetElementIndex(GetItem()) : -1;
}

bool CZuItemGroupViewB::CIIElement::IsSelected() const
{
    const int index = GetIndex();
    return index >= 0 && m_subGroup->GetElementList()->IsElementSelected(index);
}

bool CZuItemGroupViewB::CIIElement::OnSelectChangeRequest(bool select)
{
    const int index = GetIndex();
    if (index < 0)
        return false;
    m_requesting = true;
    m_subGroup->GetElementList()->SetElementSelect(index, select);
    m_requesting = false;
    return true;
}

void CZuItemGroupViewB::CIIElement::OnGroupElementSelectChanged(bool user)
{
    if (!m_requesting)
        m_subGroup->GetView()->NotifySelectChanged(this, !IsSelected());
    CModuleStatics::OnGroupElementSelectChanged(user);
}

// ---- CElementListView ----

CZuItemGroupViewB::CElementListView::CElementListView(CIISubGroup* subGroup) : m_subGroup(subGroup) {}

CItem* CZuItemGroupViewB::CElementListView::NewElement()
{
    return m_subGroup->GetView()->NewElement();
}

void CZuItemGroupViewB::CElementListView::OnListViewElementsCreated(CItemPtrArray& elements)
{
    CZuItemVideoListView::OnListViewElementsCreated(elements);
    for (int i = 0; i < elements.GetSize(); ++i)
        if (CItem* item = elements[i]; item && !CIIElement::GetModule(item))
            new CIIElement(item, m_subGroup);
}

void CZuItemGroupViewB::CElementListView::OnGroupManagerElementOrderChanged(int index, CUIntArray& moved,
                                                                            CKRange<int> range, CUIntArray& order)
{
    CZuItemVideoListView::OnGroupManagerElementOrderChanged(index, moved, range, order);
    CZuItemGroupViewB* view = m_subGroup->GetView();
    const int offset = m_subGroup->GetPosition() + 1;
    CUIntArray shifted;
    for (int i = 0; i < moved.GetSize(); ++i)
        shifted.Add(moved[i] + static_cast<UINT>(offset));
    view->ReplaceOrder(index + offset, shifted);
    CSubGroupID id;
    id.m_member = m_subGroup;
    view->OnZuGroupViewElementOrderChanged(id, index, moved, range, order);
}

// ---- Scopes ----

CZuItemGroupViewB::CAfterNotify::CAfterNotify(CZuItemGroupViewB* view, bool userOperation)
    : CZuGroupViewNotify(view, view->m_notifyDepth, userOperation)
{}

CZuItemGroupViewB::CAfterRefresh::CAfterRefresh(CZuItemGroupViewB* view) : m_view(view), m_alive(view)
{
    if (m_view->m_list)
        m_list = std::make_unique<CItemListViewBase::CAfterRefresh>(m_view->m_list.get());
    ++m_view->m_refreshDepth;
}

CZuItemGroupViewB::CAfterRefresh::CAfterRefresh(const CAfterRefresh& other) : CAfterRefresh(other.m_view) {}

CZuItemGroupViewB::CAfterRefresh::~CAfterRefresh()
{
    if (m_alive.IsDeleted())
        return;
    if (--m_view->m_refreshDepth <= 0)
        m_view->EndRefresh();
}

CZuItemGroupViewB::CRegulateElementAnime::CRegulateElementAnime(CZuItemGroupViewB* view, bool regulate)
    : m_list(view->m_list.get())
{
    CItemListViewBase* list = view->m_list.get();
    if (!list)
        return;
    m_enable = list->GetAnimationEnableOwn(&m_children);
    if (regulate)
        m_scope = std::make_unique<CItemListViewBase::CRegulateElementAnime>(list);
    else
        list->SetAnimationEnable(true, false);
}

CZuItemGroupViewB::CRegulateElementAnime::~CRegulateElementAnime()
{
    // The list's own setting comes back, whatever it was.
    if (CItem* list = m_list.Get())
        list->SetAnimationEnable(m_enable, m_children);
    m_scope.reset();
}

// ---- CZuItemGroupViewB ----

const CXMLLoad::NODEFORMAT CZuItemGroupViewB::s_XMLNodeFormatTable[] = {
    {u"GroupViewSubGroupListView", Handler<&CZuItemGroupViewB::OnXMLLoad_GroupViewSubGroupListView>, kindContainer, {}},
    {},
};

CZuItemGroupViewB::CZuItemGroupViewB() : m_list(std::make_unique<CSubGroupListView>(this))
{
    m_list->SetOwnedByParent(false);
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemGroupViewB));
}

CZuItemGroupViewB::~CZuItemGroupViewB()
{
    CItem::Destroy();
    // The list goes before the manager: its members leave it.
    m_list.reset();
}

const CString& CZuItemGroupViewB::GetClassNameW()
{
    return ClassNameOf<CZuItemGroupViewB>();
}

void CZuItemGroupViewB::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemGroupViewB::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

CItem* CZuItemGroupViewB::NewElement()
{
    return new CZuItemListViewElement;
}

CItem* CZuItemGroupViewB::NewSubGroup()
{
    return new CItem;
}

CItem* CZuItemGroupViewB::NewDynamicColumnElement(const CSubGroupID& id, const CString& column)
{
    (void)id, (void)column;
    return new CItem;
}

CItem* CZuItemGroupViewB::NewDynamicColumnElement(CItem* element, const CString& column)
{
    (void)element, (void)column;
    return new CItem;
}

void CZuItemGroupViewB::OnSelectChanged(CKGroup::CNotify* notify)
{
    OnZuItemGroupViewSelectChanged(notify);
}

void CZuItemGroupViewB::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == CItemScrollBar::GetMsgID_OnPositionChanged())
        return;
    CZuItemPlain::OnNotifyMessage(msg);
}

void CZuItemGroupViewB::OnDestroy()
{
    // Members leave while the view is whole; the list goes with them.
    m_cursor = m_anchor = nullptr;
    m_list.reset();
    CZuItemPlain::OnDestroy();
}

void CZuItemGroupViewB::ForgetMember(const CKGroup::CElement* member)
{
    if (m_cursor == member)
        m_cursor = nullptr;
    if (m_anchor == member)
        m_anchor = nullptr;
}

void CZuItemGroupViewB::ApplySelectMode()
{
    SetSelectMode(SelectModeRow(m_setting.m_nSelectMode).manager);
}

// ---- Host operations ----

CZuItemGroupViewB::CSubGroupID CZuItemGroupViewB::AddSubGroup()
{
    CArray<CSubGroupID> ids;
    AddSubGroup(1, ids);
    return ids.GetSize() > 0 ? ids[ids.GetSize() - 1] : CSubGroupID();
}

void CZuItemGroupViewB::AddSubGroup(int n, CArray<CSubGroupID>& ids)
{
    if (n <= 0 || !m_list || !m_list->IsCreated())
        return;
    const CItemRef alive(this);
    // One scope over the whole call: the openings lay the view out once.
    const CAfterRefresh refresh(this);
    CItemPtrArray rows;
    m_list->CreateElements(n, &rows);
    const bool open = m_setting.m_nOpenCloseMode == OPENCLOSE_OPEN;
    std::vector<CSubGroupID> added;
    for (int i = 0; i < rows.GetSize(); ++i) {
        CSubGroupID id;
        id.m_member = CIISubGroup::GetModule(rows[i]);
        added.push_back(id);
    }
    for (const CSubGroupID& id : added) {
        if (!alive.IsAlive())
            return;
        ids.Add(id);
        OnAddSubGroup(id);
        if (alive.IsAlive())
            id.OpenClose(open);
    }
}

CZuItemGroupViewB::CElementID CZuItemGroupViewB::AddElement(const CSubGroupID& subGroup)
{
    CArray<CElementID> ids;
    AddElement(subGroup, 1, ids);
    return ids.GetSize() > 0 ? ids[0] : CElementID();
}

void CZuItemGroupViewB::AddElement(const CSubGroupID& subGroup, int n, CArray<CElementID>& ids)
{
    CIISubGroup* sub = subGroup.Module();
    if (n <= 0 || !sub || sub->GetView() != this)
        return;
    const CAfterRefresh refresh(this);
    CElementListView* list = sub->GetElementListView();
    if (!list || !list->IsCreated())
        return;
    const int position = sub->GetPosition() + 1 + list->GetElementCount();
    CItemPtrArray items;
    list->CreateElements(n, &items);
    ids.RemoveAll();
    CArray<CKGroup::CElement*> members;
    for (int i = 0; i < items.GetSize(); ++i) {
        CElementID id;
        id.m_member = CIIElement::GetModule(items[i]);
        ids.Add(id);
        members.Add(id.m_member);
    }
    RegistElement(members, position);
}

int CZuItemGroupViewB::GetSubGroupCount() const
{
    return m_list ? m_list->GetElementCount() : 0;
}

CZuItemGroupViewB::CSubGroupID CZuItemGroupViewB::GetSubGroupID(int row) const
{
    CSubGroupID id;
    if (m_list && row >= 0 && row < m_list->GetElementCount())
        id.m_member = CIISubGroup::GetModule(m_list->GetElementIfExists(row));
    return id;
}

void CZuItemGroupViewB::GetAllSubGroupID(CArray<CSubGroupID>& ids) const
{
    ids.RemoveAll();
    for (int row = 0; row < GetSubGroupCount(); ++row)
        ids.Add(GetSubGroupID(row));
}

void CZuItemGroupViewB::GetAllElementIDs(CArray<CElementID>& ids) const
{
    ids.RemoveAll();
    for (int row = 0; row < GetSubGroupCount(); ++row) {
        CArray<CElementID> part;
        GetSubGroupID(row).GetElementIDs(part);
        for (int i = 0; i < part.GetSize(); ++i)
            ids.Add(part[i]);
    }
}

CZuItemGroupViewB::CElementID CZuItemGroupViewB::GetElementIDBySerialIndex(int index) const
{
    if (index < 0)
        return CElementID();
    for (int row = 0; row < GetSubGroupCount(); ++row) {
        CIISubGroup* sub = GetSubGroupID(row).Module();
        const int count = sub && sub->GetElementList() ? sub->GetElementList()->GetElementCount() : 0;
        if (index < count)
            return GetSubGroupID(row).GetElementID(index);
        index -= count;
    }
    return CElementID();
}

void CZuItemGroupViewB::GetSelectedSubGroupIDs(CArray<CSubGroupID>& ids) const
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    for (int i = 0; i < selected.GetSize(); ++i)
        if (CSubGroupID id{CID(selected[i])}; !id.IsEmpty())
            ids.Add(id);
}

void CZuItemGroupViewB::GetSelectedElementIDs(CArray<CElementID>& ids) const
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    for (int i = 0; i < selected.GetSize(); ++i)
        if (CElementID id{CID(selected[i])}; !id.IsEmpty())
            ids.Add(id);
}

CZuItemGroupViewB::CID CZuItemGroupViewB::GetSelectedFirstID() const
{
    return CID(GetSelectedElement());
}

void CZuItemGroupViewB::DeleteAll()
{
    if (!m_list)
        return;
    const CAfterRefresh refresh(this);
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CIISubGroup* sub = GetSubGroupID(row).Module(); sub && sub->GetElementList())
            sub->GetElementList()->EndTextEditMode(false);
    m_list->DeleteElementAll();
    m_cursor = m_anchor = nullptr;
}

void CZuItemGroupViewB::DeleteDynamicElementAll()
{
    // The lists keep no dynamic column elements of their own yet: nothing
    // to release.
}

void CZuItemGroupViewB::SetSetting(const CSetting& setting)
{
    const CItemRef alive(this);
    if (setting.m_nViewMode != m_setting.m_nViewMode) {
        m_setting.m_nViewMode = setting.m_nViewMode;
        XmlLoadViewMode();
        {
            const CAfterRefresh refresh(this);
        }
        if (!alive.IsAlive())
            return;
        OnGroupViewModeChanged();
        if (!alive.IsAlive())
            return;
    }
    if (setting.m_nSelectMode != m_setting.m_nSelectMode) {
        m_setting.m_nSelectMode = setting.m_nSelectMode;
        ApplySelectMode();
    }
    if (setting.m_nOpenCloseMode != m_setting.m_nOpenCloseMode) {
        m_setting.m_nOpenCloseMode = setting.m_nOpenCloseMode;
        if (m_setting.m_nOpenCloseMode == OPENCLOSE_OPEN || m_setting.m_nOpenCloseMode == OPENCLOSE_CLOSE) {
            const bool open = m_setting.m_nOpenCloseMode == OPENCLOSE_OPEN;
            const CAfterRefresh refresh(this);
            for (int row = GetSubGroupCount() - 1; row >= 0 && alive.IsAlive(); --row)
                GetSubGroupID(row).OpenClose(open);
        }
    }
}

void CZuItemGroupViewB::SetLayout(const CLayout& layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    const CAfterRefresh refresh(this);
}

CZuItemColumnHeader* CZuItemGroupViewB::GetColumnHeader() const
{
    return m_list ? dynamic_cast<CZuItemColumnHeader*>(m_list->GetColumnHeader()) : nullptr;
}

bool CZuItemGroupViewB::GetElementID(CItem* item, CElementID& id)
{
    id = CElementID();
    CIIElement* module = CIIElement::GetModule(item);
    if (!module)
        return false;
    id.m_member = module;
    return true;
}

CZuItemGroupViewB* CZuItemGroupViewB::ElementItem2GroupView(const CItem* item)
{
    CIIElement* module = CIIElement::GetModule(item);
    return module ? module->GetSubGroup()->GetView() : nullptr;
}

CZuItemGroupViewB::CSubGroupID CZuItemGroupViewB::GetSubGroupIDBySubGroupListViewElement(const CItem* item)
{
    CSubGroupID id;
    id.m_member = CIISubGroup::GetModule(item);
    return id;
}

bool CZuItemGroupViewB::GetBetweenID(const CID& from, const CID& to, CArray<CID>& ids)
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> members;
    const bool found = CKGroup::GetBetweenElement(from.GetMember(), to.GetMember(), members);
    for (int i = 0; i < members.GetSize(); ++i)
        ids.Add(CID(members[i]));
    return found;
}

// ---- Opening and closing ----

void CZuItemGroupViewB::OpenClose(CIISubGroup* subGroup, bool open)
{
    if (subGroup->m_opened == open)
        return;
    const CAfterNotify notify(this, false);
    const int mode = m_setting.m_nOpenCloseMode;
    const bool allowed =
        mode == OPENCLOSE_HOST || (mode == OPENCLOSE_OPEN && open) || (mode == OPENCLOSE_CLOSE && !open);
    if (!allowed)
        return;
    const CItemRef alive(this);
    const CAfterRefresh refresh(this);
    subGroup->m_opened = open;
    CSubGroupID id;
    id.m_member = subGroup;
    OnZuItemGroupViewChangedSubGroupOpenClose(id);
    if (!alive.IsAlive() || open || id.IsEmpty())
        return;
    CArray<CElementID> elements;
    id.GetElementIDs(elements);
    for (int i = 0; i < elements.GetSize(); ++i)
        elements[i].SetSelect(false);
}
