// CZuItemGroupViewB: the model, the handles, the host operations, the
// scopes and opening and closing (the layout is in ZuItemGroupViewBLayout.cpp).
#include "groupview/ZuItemGroupViewB.h"

#include <algorithm>

#include "control/ZuItemColumnHeader.h"
#include "list/ZuItemListViewElement.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemScrollBar.h"

namespace {

// Carries out the host's calls on the view and the work of its sub group and element modules.
// Handles are resolved to modules at the moment of use, so a handle whose member is gone usually
// turns a call into a no-op or an empty result. Calls that change rows or elements run inside a
// refresh scope, and the layout follows when the outermost scope ends. Opening and closing also
// runs in a notify scope, which gathers the selection changes into one report. A sub group's
// element list is made only when first asked for, so code that walks existing lists must accept
// null.
CZuItemGroupViewB* ViewOf(const CKGroup::CElement* member)
{
    return member ? dynamic_cast<CZuItemGroupViewB*>(member->GetManager()) : nullptr;
}

}  // namespace

// ---- CSubGroupID ----

CItemListView* CZuItemGroupViewB::CSubGroupID::GetElementListView() const
{
    CIISubGroup* module = GetModule();
    return module ? module->GetElementListView() : nullptr;
}

void CZuItemGroupViewB::CSubGroupID::OpenClose(bool open) const
{
    if (CIISubGroup* module = GetModule())
        module->GetView()->OpenClose(module, open);
}

void CZuItemGroupViewB::CSubGroupID::SetDoubleClickOpenClose(bool on) const
{
    if (CIISubGroup* module = GetModule())
        module->m_doubleClick = on;
}

bool CZuItemGroupViewB::CSubGroupID::GetDoubleClickOpenClose() const
{
    CIISubGroup* module = GetModule();
    return module && module->m_doubleClick;
}

// ---- CIISubGroup ----

CZuItemGroupViewB::CIISubGroup::CIISubGroup(CItem* row, CZuItemGroupViewB* view)
    : TZuGroupViewModule(row, view), m_view(view)
{
    // The range starts at 0 with the row item's current height, or empty without a row. The layout
    // passes set the real height and position later.
    m_range = CKRange<int>(0, row ? row->GetRect().Height() : 0);
}

// The view is looked up through the member's manager rather than m_view, so a member that has no
// manager skips the call. An open text edit is ended while the list still exists, and only then is
// the list destroyed.
CZuItemGroupViewB::CIISubGroup::~CIISubGroup()
{
    if (CZuItemGroupViewB* view = ViewOf(this))
        view->ForgetMember(this);
    if (m_list)
        m_list->EndTextEditMode(false);
    m_list.reset();
}

void CZuItemGroupViewB::CIISubGroup::OnLButtonDblClk(UINT flags, CPoint point)
{
    // This only asks for the opposite state; OpenClose still applies the open/close mode. In the
    // default mode, OPENCLOSE_OPEN, a double click on an open sub group asks for closing and is
    // refused.
    if (m_doubleClick)
        m_view->OpenClose(this, !m_opened);
    (void)flags, (void)point;
}

CZuGroupViewElementList* CZuItemGroupViewB::CIISubGroup::GetElementListView()
{
    // Returns the list already made, or null while the row item is not created, because the list
    // needs that item as its parent.
    if (m_list || !GetItem() || !GetItem()->IsCreated())
        return m_list.get();
    // m_list is set before Create runs, so a nested call during the setup gets this same list
    // instead of making a second one.
    m_list = std::make_unique<CElementListView>(this);
    CElementListView* list = m_list.get();
    // The unique_ptr in the sub group owns the list, so the parent item must not delete it as
    // well.
    list->SetOwnedByParent(false);
    {
        const CItemListViewBase::CAfterRefresh refresh(list);
        if (!list->Create(GetItem()))
            return list;
        list->SetViewMode(CItemListView::VIEWMODE_REPORTVIEW);
        // The list stays hidden until a layout pass gives it a rectangle and shows it.
        list->SetVisible(false);
        list->SetFocusRight(false);
        list->SetDefaultOperationDisable(true);
        list->SetDynamicElement(true);
        list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
        if (CItemScrollView* scroll = list->GetItemScrollView()) {
            scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, CItemScrollView::SCROLLBARMODE_HIDE);
            scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_AUTO);
        }
        // Read, changed and written back as a whole, so the other properties keep their values.
        CItemListViewBase::CProperties properties = list->GetProperties();
        properties.m_bRemoveSelectionOnClickExceptElement = false;
        properties.m_bElemCurFromMouseMove = false;
        list->SetProperties(properties);
        // The XML comes after the settings above, so it can override them, and the Addition node
        // comes last so that it wins over the first one.
        m_view->LoadKeptNode(u"ElementListView", list);
        m_view->LoadKeptNode(u"ElementListView Addition", list);
    }
    return list;
}

bool CZuItemGroupViewB::CElementListView::OnIsOrderReplaceable() const
{
    // The cast relies on GetElementListView, which makes each of these lists with its sub group as
    // the owner.
    auto* sub = static_cast<CIISubGroup*>(GetOwner());
    return sub->GetView()->OnZuGroupViewIsOrderReplaceable(CSubGroupID(CID(sub)));
}

CItem* CZuItemGroupViewB::CElementListView::NewDynamicColumnElement(CItem* dynamicElement, const CString& column)
{
    // The dynamic item is mapped back to its element first, which also selects the factory
    // overload that takes an element instead of a sub group handle.
    auto* sub = static_cast<CIISubGroup*>(GetOwner());
    return sub->GetView()->NewDynamicColumnElement(GetElementFromDynamicElement(dynamicElement), column);
}

// ---- CIIElement ----

CZuItemGroupViewB::CIIElement::CIIElement(CItem* item, CIISubGroup* subGroup)
    : TZuGroupViewModule(item, subGroup), m_subGroup(subGroup)
{}

CZuItemGroupViewB::CIIElement::~CIIElement()
{
    if (CZuItemGroupViewB* view = ViewOf(this))
        view->ForgetMember(this);
}

// ---- CZuItemGroupViewB ----

const CXMLLoad::NODEFORMAT CZuItemGroupViewB::s_XMLNodeFormatTable[] = {
    {u"GroupViewSubGroupListView", Handler<&CZuItemGroupViewB::OnXMLLoad_GroupViewSubGroupListView>, kindContainer, {}},
    {},
};

CZuItemGroupViewB::CZuItemGroupViewB()
{
    // The list exists from construction on. OnDestroy drops it, and OnCreateEnd makes it again if
    // the view is created once more.
    m_list = std::make_unique<CSubGroupListView>(this);
    m_list->SetOwnedByParent(false);
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemGroupViewB));
}

// The list must go in this body, while the object is still a CZuItemGroupViewB. Later the
// dynamic_cast in ViewOf would no longer find the view from a member's destructor. If OnDestroy
// has already dropped the list, the reset does nothing.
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

// The cursor and the anchor are bare pointers to members, so they are cleared before the list
// takes those members with it. The base class runs last.
void CZuItemGroupViewB::OnDestroy()
{
    // Members leave while the view is whole; the list goes with them.
    m_cursor = m_anchor = nullptr;
    m_list.reset();
    CZuItemPlain::OnDestroy();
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
    // Each handle is in the array before the host hears of its sub group. The handles are appended
    // to what the array already holds.
    AddSubGroups(n, [this, &ids](CZuGroupViewSubGroup* sub) {
        const CSubGroupID id{CID(sub)};
        ids.Add(id);
        OnAddSubGroup(id);
    });
}

CZuItemGroupViewB::CElementID CZuItemGroupViewB::AddElement(const CSubGroupID& subGroup)
{
    CArray<CElementID> ids;
    AddElement(subGroup, 1, ids);
    return ids.GetSize() > 0 ? ids[0] : CElementID();
}

void CZuItemGroupViewB::AddElement(const CSubGroupID& subGroup, int n, CArray<CElementID>& ids)
{
    CIISubGroup* sub = subGroup.GetModule();
    // Zero or negative counts, empty handles and sub groups of another view are refused, and ids
    // is then left as it was. It is emptied only once elements have really been added.
    if (n <= 0 || !sub || sub->GetView() != this)
        return;
    const CAfterRefresh refresh(this);
    std::vector<CZuGroupViewElement*> added;
    AddElements(sub, n, added);
    if (added.empty())
        return;
    ids.RemoveAll();
    for (CZuGroupViewElement* element : added)
        ids.Add(CElementID(CID(element)));
}

int CZuItemGroupViewB::GetSubGroupCount() const
{
    return CZuGroupViewModel::GetSubGroupCount();
}

CZuItemGroupViewB::CSubGroupID CZuItemGroupViewB::GetSubGroupID(int row) const
{
    return CSubGroupID(CID(GetSubGroupAt(row)));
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
        // GetElementIDs fills a separate array for each row, and the parts are joined in row
        // order.
        CArray<CElementID> part;
        GetSubGroupID(row).GetElementIDs(part);
        for (int i = 0; i < part.GetSize(); ++i)
            ids.Add(part[i]);
    }
}

CZuItemGroupViewB::CElementID CZuItemGroupViewB::GetElementIDBySerialIndex(int index) const
{
    return CElementID(CID(GetElementBySerialIndex(index)));
}

void CZuItemGroupViewB::GetSelectedSubGroupIDs(CArray<CSubGroupID>& ids) const
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    // The selection can mix sub groups and elements. A member of the other kind gives an empty
    // handle here and is left out; GetSelectedElementIDs filters the same way.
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
    DeleteAllSubGroups();
}

void CZuItemGroupViewB::DeleteDynamicElementAll()
{
    if (!m_list)
        return;
    m_list->DeleteDynamicElementAll();
    // GetElementList returns only a list that exists, so this clean-up never makes one.
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub->GetElementList())
            sub->GetElementList()->DeleteDynamicElementAll();
}

void CZuItemGroupViewB::SetSetting(const CSetting& setting)
{
    // The layout and the host's callback can delete the view, so no member is touched after them
    // without asking this guard.
    const CItemRef alive(this);
    if (setting.m_nViewMode != m_setting.m_nViewMode) {
        // Stored before the load, because XmlLoadViewMode picks its node by the mode in m_setting.
        m_setting.m_nViewMode = setting.m_nViewMode;
        XmlLoadViewMode();
        {
            // The scope is opened and closed at once: unless an outer scope is open, the new mode
            // is laid out before the host hears of the change.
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
        ApplyOpenCloseMode();
    }
}

void CZuItemGroupViewB::SetLayout(const CLayout& layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    // Opened after the new values are stored; its end at the return lays the view out with them.
    const CAfterRefresh refresh(this);
}

CZuItemColumnHeader* CZuItemGroupViewB::GetColumnHeader() const
{
    return m_list ? dynamic_cast<CZuItemColumnHeader*>(m_list->GetColumnHeader()) : nullptr;
}

bool CZuItemGroupViewB::GetElementID(CItem* item, CElementID& id)
{
    // The handle is overwritten in either case, so it is empty when the function returns false.
    id = CElementID(CID(CIIElement::GetModule(item)));
    return !id.IsEmpty();
}

CZuItemGroupViewB* CZuItemGroupViewB::ElementItem2GroupView(const CItem* item)
{
    CIIElement* module = CIIElement::GetModule(item);
    return module ? module->GetSubGroup()->GetView() : nullptr;
}

CZuItemGroupViewB::CSubGroupID CZuItemGroupViewB::GetSubGroupIDBySubGroupListViewElement(const CItem* item)
{
    return CSubGroupID(CID(CIISubGroup::GetModule(item)));
}

bool CZuItemGroupViewB::GetBetweenID(const CID& from, const CID& to, CArray<CID>& ids)
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> members;
    const bool found = GetBetween(from.GetMember(), to.GetMember(), members);
    for (int i = 0; i < members.GetSize(); ++i)
        ids.Add(CID(members[i]));
    return found;
}

// ---- Opening and closing ----

void CZuItemGroupViewB::OpenClose(CIISubGroup* subGroup, bool open)
{
    // Asking for the state it already has ends here, without a callback or a layout.
    if (subGroup->m_opened == open)
        return;
    // Declared before the refresh scope and so destroyed after it: the layout comes first, then
    // the report of the selection changes.
    const CAfterNotify notify(this, false);
    const int mode = m_setting.m_nOpenCloseMode;
    // OPENCLOSE_HOST allows both directions. The other two modes allow one each, so
    // OPENCLOSE_CLOSE lets an open sub group close but not open again.
    const bool allowed =
        mode == OPENCLOSE_HOST || (mode == OPENCLOSE_OPEN && open) || (mode == OPENCLOSE_CLOSE && !open);
    if (!allowed)
        return;
    const CItemRef alive(this);
    const CAfterRefresh refresh(this);
    subGroup->m_opened = open;
    // The handle is made before the callback. If the host removes the sub group there, the handle
    // becomes empty, whereas the bare pointer would dangle.
    const CSubGroupID id{CID(subGroup)};
    OnZuItemGroupViewChangedSubGroupOpenClose(id);
    if (!alive.IsAlive() || open || id.IsEmpty())
        return;
    // Elements of a closed sub group do not stay selected. The handles are collected first, so the
    // loop does not depend on the list while the selection changes.
    CArray<CElementID> elements;
    id.GetElementIDs(elements);
    for (int i = 0; i < elements.GetSize(); ++i)
        elements[i].SetSelect(false);
}
