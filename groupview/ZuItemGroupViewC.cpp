// CZuItemGroupViewC: the model, the handles, the host operations, the
// setting and opening and closing (the layout and the XML are in
// ZuItemGroupViewCLayout.cpp, the user's side in ZuItemGroupViewCSelect.cpp).
#include "groupview/ZuItemGroupViewC.h"

#include "control/ZuItemColumnHeader.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/ItemScrollBar.h"

namespace {

// The view is asked of the member's manager. A null member, no manager or a manager of another
// class gives null, and the destructors below then have no view to tell.
CZuItemGroupViewC* ViewOf(const CKGroup::CElement* member)
{
    return member ? dynamic_cast<CZuItemGroupViewC*>(member->GetManager()) : nullptr;
}

// The item may already have gone, in which case the reference gives null and is just reset.
void DeleteItem(CItemRef& ref)
{
    if (CItem* item = ref.Get())
        delete item;
    ref = CItemRef();
}

}  // namespace

// ---- CSubGroupID ----

CItemListView* CZuItemGroupViewC::CSubGroupID::GetElementListView() const
{
    // Gives the list as it stands, or null if it has not been made. Making it on demand is left to
    // CIISubGroup::GetElementListView.
    CIISubGroup* module = GetModule();
    return module ? module->GetElementList() : nullptr;
}

void CZuItemGroupViewC::CSubGroupID::OpenClose(bool open) const
{
    if (CIISubGroup* module = GetModule())
        module->GetView()->OpenClose(module, open);
}

void CZuItemGroupViewC::CSubGroupID::MoveView(enumMOVEVIEWFORELEMENT placement, int offset) const
{
    if (CIISubGroup* module = GetModule())
        module->GetView()->MoveViewSubGroup(module, placement, offset);
}

// ---- CIISubGroup ----

CZuItemGroupViewC::CIISubGroup::CIISubGroup(CItem* row, CZuItemGroupViewC* view)
    : TZuGroupViewModule(row, view), m_view(view)
{
    // Until a layout sets something else, the range runs from 0 to the row's height, or is empty
    // without a row.
    m_range = CKRange<int>(0, row ? row->GetRect().Height() : 0);
}

CZuItemGroupViewC::CIISubGroup::~CIISubGroup()
{
    // The focused ids are compared while this module still exists, in the current and the old
    // setting alike, so neither goes on naming a sub group that is gone.
    if (CZuItemGroupViewC* view = ViewOf(this)) {
        view->ForgetMember(this);
        if (view->m_setting.m_FocusedSubGroupID.GetModule() == this)
            view->m_setting.m_FocusedSubGroupID = CSubGroupID();
        if (view->m_oldSetting.m_FocusedSubGroupID.GetModule() == this)
            view->m_oldSetting.m_FocusedSubGroupID = CSubGroupID();
    }
    // An open text edit is ended while the list still lives; the deletions below would otherwise
    // take the list away from under it.
    if (CZuGroupViewElementList* list = GetElementList())
        list->EndTextEditMode(false);
    // From the inside out: the list is a child of the container and the container a child of the
    // base.
    DeleteItem(m_list);
    DeleteItem(m_container);
    DeleteItem(m_base);
}

CZuGroupViewElementList* CZuItemGroupViewC::CIISubGroup::GetElementList() const
{
    // The unchecked cast holds because GetElementListView stores nothing but a CElementListView in
    // m_list. An empty reference gives null.
    return static_cast<CElementListView*>(m_list.Get());
}

// Builds the element list on first need as base, container and list, one inside the other. The
// members are filled in after all three exist, so a failed try leaves no half-built state and a
// later call can start again.
CZuGroupViewElementList* CZuItemGroupViewC::CIISubGroup::GetElementListView()
{
    CItem* row = GetItem();
    // Returns the list already made, or null while the row itself is not created, since the base
    // needs a created parent.
    if (m_list.Get() || !row || !row->IsCreated())
        return GetElementList();
    CItem* base = m_view->NewElementListViewBase();
    if (!base || !base->Create(row)) {
        delete base;
        return nullptr;
    }
    base->SetVisible(false);
    base->SetZOrderLevel(3, true);
    auto* container = new CZuItemPlain;
    if (!container->Create(base)) {
        delete container;
        delete base;
        return nullptr;
    }
    auto* list = new CElementListView(this);
    {
        // The guard spans the whole setup, so the refreshes caused by the settings below are
        // gathered until the block ends.
        const CItemListViewBase::CAfterRefresh refresh(list);
        list->SetName(u"ListView");
        if (!list->Create(container)) {
            delete list;
            delete container;
            delete base;
            return nullptr;
        }
        list->SetViewMode(CItemListView::VIEWMODE_REPORTVIEW);
        list->SetFocusRight(false);
        // The list's default operations are off because the view decides about selection across
        // sub groups; a list acting by itself would know its own elements only.
        list->SetDefaultOperationDisable(true);
        list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
        list->SetDynamicElement(true);
        list->SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, CItemScrollView::SCROLLBARMODE_HIDE);
        list->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_HIDE);
        // The properties are read, changed in two places and written back, which keeps the others
        // at their values.
        CItemListViewBase::CProperties properties = list->GetProperties();
        properties.m_bRemoveSelectionOnClickExceptElement = false;
        properties.m_bElemCurFromMouseMove = false;
        list->SetProperties(properties);
        // The elements use the column header of the row list, so the columns of all sub groups
        // follow one header. That is why the list's own header is hidden just below.
        if (CZuGroupViewSubGroupList* rows = m_view->GetRowList())
            list->SetActiveColumnHeader(rows->GetColumnHeader());
        CItemListView::CLayout layout = list->GetLayout(CItemListView::VIEWMODE_REPORTVIEW);
        layout.m_bColumnHeaderVisible = false;
        list->SetLayout(CItemListView::VIEWMODE_REPORTVIEW, layout);
    }
    m_base = CItemRef(base);
    m_container = CItemRef(container);
    m_list = CItemRef(list);
    // The kept XML node comes last, after the settings above and with the references in place.
    m_view->LoadKeptNode(u"ElementListView", base);
    return list;
}

// ---- CIIElement ----

CZuItemGroupViewC::CIIElement::CIIElement(CItem* item, CIISubGroup* subGroup)
    : TZuGroupViewModule(item, subGroup), m_subGroup(subGroup)
{}

// The view holds plain pointers to members, such as m_cursor and m_anchor, so it has to be told
// before an element goes.
CZuItemGroupViewC::CIIElement::~CIIElement()
{
    if (CZuItemGroupViewC* view = ViewOf(this))
        view->ForgetMember(this);
}

// ---- CElementListView ----

void CZuItemGroupViewC::CElementListView::GetClassNames(CStringArray* names) const
{
    // The base class puts its names in first, so the list runs from the general class to this one.
    // names may be null.
    CZuItemListView::GetClassNames(names);
    if (names)
        names->Add(ClassNameOf<CElementListView>());
}

bool CZuItemGroupViewC::CElementListView::ExistClassName(const CString& name) const
{
    return name == ClassNameOf<CElementListView>() || CZuItemListView::ExistClassName(name);
}

CItem* CZuItemGroupViewC::CElementListView::NewDynamicColumnElement(CItem* element, const CString& column)
{
    // Passes the request on to the view, so that one method makes the column items for all sub
    // groups. The cast is unchecked: the model must be a CZuItemGroupViewC.
    return static_cast<CZuItemGroupViewC*>(GetModel())->NewDynamicColumnElement(element, column);
}

// ---- CZuItemGroupViewC ----

const CXMLLoad::NODEFORMAT CZuItemGroupViewC::s_XMLNodeFormatTable[] = {
    {u"GroupViewSubGroupListView", Handler<&CZuItemGroupViewC::OnXMLLoad_GroupViewSubGroupListView>, kindContainer, {}},
    {u"GroupViewRearrangeRectColumn",
     Handler<&CZuItemGroupViewC::OnXMLLoad_GroupViewRearrangeRectColumn>,
     kindContainer,
     {u"name", u"deflatesize"}},
    {},
};

CZuItemGroupViewC::CZuItemGroupViewC()
{
    m_list = std::make_unique<CSubGroupListView>(this);
    // The unique_ptr owns the list. If its parent item owned it too, it would be deleted twice.
    m_list->SetOwnedByParent(false);
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemGroupViewC));
}

CZuItemGroupViewC::~CZuItemGroupViewC()
{
    // The item is destroyed here, while the members of this class still exist, and not later in
    // the base destructor when they would be gone.
    CItem::Destroy();
    // The list goes before the manager: its members leave it.
    m_list.reset();
    m_rearrangeRects.RemoveAll();
}

const CString& CZuItemGroupViewC::GetClassNameW()
{
    return ClassNameOf<CZuItemGroupViewC>();
}

void CZuItemGroupViewC::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemGroupViewC::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

CItem* CZuItemGroupViewC::NewElement()
{
    return new CItem;
}

CItem* CZuItemGroupViewC::NewSubGroup()
{
    return new CItem;
}

// The item is handed over uncreated: GetElementListView creates it under the row and deletes it if
// that fails.
CItem* CZuItemGroupViewC::NewElementListViewBase()
{
    return new CZuItemPlain;
}

CItem* CZuItemGroupViewC::NewDynamicColumnElement(const CSubGroupID& id, const CString& column)
{
    (void)id, (void)column;
    return new CItem;
}

// The variant for elements, reached through CElementListView; the overload above takes a sub
// group's id instead.
CItem* CZuItemGroupViewC::NewDynamicColumnElement(CItem* element, const CString& column)
{
    (void)element, (void)column;
    return new CItem;
}

void CZuItemGroupViewC::OnSelectChanged(CKGroup::CNotify* notify)
{
    OnZuItemGroupViewSelectChanged(notify);
}

bool CZuItemGroupViewC::IsSubGroupOpen(const CZuGroupViewSubGroup* subGroup) const
{
    // In ReportFocused the focused sub group counts as open without its flag being changed, so
    // once the mode or the focus changes, its own m_opened decides again.
    return subGroup->m_opened || (m_setting.m_nViewMode == VIEWMODE_REPORTFOCUSED && subGroup == Focused());
}

// ---- Host operations ----

CZuItemGroupViewC::CSubGroupID CZuItemGroupViewC::AddSubGroup()
{
    CArray<CSubGroupID> ids;
    AddSubGroup(1, ids);
    return ids.GetSize() > 0 ? ids[ids.GetSize() - 1] : CSubGroupID();
}

void CZuItemGroupViewC::AddSubGroup(int n, CArray<CSubGroupID>& ids)
{
    // The callback runs for each new sub group, with its id already in ids when the host is
    // called. ids is not cleared, so the new ids follow those the caller had.
    AddSubGroups(n, [this, &ids](CZuGroupViewSubGroup* sub) {
        const CSubGroupID id{CID(sub)};
        ids.Add(id);
        OnAddSubGroup(id);
    });
}

CZuItemGroupViewC::CElementID CZuItemGroupViewC::AddElement(const CSubGroupID& subGroup)
{
    CArray<CElementID> ids;
    AddElement(subGroup, 1, ids);
    return ids.GetSize() > 0 ? ids[0] : CElementID();
}

void CZuItemGroupViewC::AddElement(const CSubGroupID& subGroup, int n, CArray<CElementID>& ids)
{
    CIISubGroup* sub = subGroup.GetModule();
    // A sub group of another view is refused, as are an empty id and a count of 0 or less. ids
    // keeps its old content then, since it is cleared further down.
    if (n <= 0 || !sub || sub->GetView() != this)
        return;
    const CAfterRefresh refresh(this);
    std::vector<CZuGroupViewElement*> added;
    AddElements(sub, n, added);
    ids.RemoveAll();
    for (CZuGroupViewElement* element : added)
        ids.Add(CElementID(CID(element)));
}

CZuItemGroupViewC::CSubGroupID CZuItemGroupViewC::GetSubGroupID(int row) const
{
    return CSubGroupID(CID(GetSubGroupAt(row)));
}

void CZuItemGroupViewC::GetAllSubGroupID(CArray<CSubGroupID>& ids) const
{
    ids.RemoveAll();
    for (int row = 0; row < GetSubGroupCount(); ++row)
        ids.Add(GetSubGroupID(row));
}

void CZuItemGroupViewC::GetAllElementIDs(CArray<CElementID>& ids) const
{
    ids.RemoveAll();
    for (int row = 0; row < GetSubGroupCount(); ++row) {
        // Each row's ids are collected apart and then appended, so the result follows the rows
        // from top to bottom whatever GetElementIDs does with the array it is given.
        CArray<CElementID> part;
        GetSubGroupID(row).GetElementIDs(part);
        for (int i = 0; i < part.GetSize(); ++i)
            ids.Add(part[i]);
    }
}

CZuItemGroupViewC::CElementID CZuItemGroupViewC::GetElementIDBySerialIndex(int index) const
{
    return CElementID(CID(GetElementBySerialIndex(index)));
}

void CZuItemGroupViewC::GetSelectedSubGroupIDs(CArray<CSubGroupID>& ids) const
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    // The selection may hold either kind. An element turned into a CSubGroupID gives an empty id
    // and drops out here; GetSelectedElementIDs sifts the other way round.
    for (int i = 0; i < selected.GetSize(); ++i)
        if (CSubGroupID id{CID(selected[i])}; !id.IsEmpty())
            ids.Add(id);
}

void CZuItemGroupViewC::GetSelectedElementIDs(CArray<CElementID>& ids) const
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    for (int i = 0; i < selected.GetSize(); ++i)
        if (CElementID id{CID(selected[i])}; !id.IsEmpty())
            ids.Add(id);
}

CZuItemGroupViewC::CID CZuItemGroupViewC::GetSelectedFirstID() const
{
    // The first selected member can be of either kind, hence the general CID.
    return CID(GetSelectedElement());
}

void CZuItemGroupViewC::GetOpenedSubGroupIDs(CArray<CSubGroupID>& ids) const
{
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && IsSubGroupOpen(sub))
            ids.Add(GetSubGroupID(row));
}

void CZuItemGroupViewC::DeleteAll()
{
    DeleteAllSubGroups();
}

void CZuItemGroupViewC::DeleteDynamicElementAll()
{
    if (m_list)
        m_list->DeleteDynamicElementAll();
    // Goes by the lists that exist; a sub group whose list was never needed is skipped and none is
    // made for it.
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (CZuGroupViewSubGroup* sub = GetSubGroupAt(row); sub && sub->GetElementList())
            sub->GetElementList()->DeleteDynamicElementAll();
}

void CZuItemGroupViewC::SetSetting(const CSetting& setting)
{
    // Host code called below may delete the view, so this reference is asked after each such step
    // before a member is touched again.
    const CItemRef alive(this);
    if (setting.m_nViewMode != m_setting.m_nViewMode || setting.m_FocusedSubGroupID != m_setting.m_FocusedSubGroupID) {
        {
            const CAfterRefresh refresh(this);
            // Mode and focus are stored before ApplyViewModeSetting runs, because Focused() and
            // IsSubGroupOpen there must already answer for the new setting.
            m_setting.m_nViewMode = setting.m_nViewMode;
            m_setting.m_FocusedSubGroupID = setting.m_FocusedSubGroupID;
            ApplyViewModeSetting(setting);
            if (!alive.IsAlive())
                return;
            XmlLoadViewMode();
        }
        // Asked again outside the block, since the refresh held back by the guard runs when the
        // block ends.
        if (!alive.IsAlive())
            return;
        // The host hears of the mode after the refresh, and also when the focused sub group alone
        // has changed.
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

void CZuItemGroupViewC::ApplyViewModeSetting(const CSetting& setting)
{
    const CItemRef alive(this);
    // Maps an element to its sub group and a sub group to itself; null stays null.
    auto subGroupOf = [](CKGroup::CElement* member) -> CIISubGroup* {
        if (auto* element = dynamic_cast<CIIElement*>(member))
            return element->GetSubGroup();
        return dynamic_cast<CIISubGroup*>(member);
    };
    switch (setting.m_nViewMode) {
    case VIEWMODE_REPORTFOCUSED: {
        CIISubGroup* focused = Focused();
        // A focused sub group with its flag off was closed and now shows as open, so the host is
        // told as for an opening. If the flag is on, nothing changes for it.
        if (focused && !focused->m_opened)
            OnZuItemGroupViewChangedSubGroupOpenClose(CSubGroupID(CID(focused)));
        if (!alive.IsAlive())
            return;
        // Read again, because the host may have changed or deleted the focused sub group during
        // the call.
        focused = Focused();
        {
            const CAfterNotify notify(this, false);
            for (int row = GetSubGroupCount() - 1; row >= 0; --row)
                if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && sub != focused) {
                    if (CZuGroupViewElementList* list = sub->GetElementList())
                        list->SetSelectAll(false);
                    sub->SetSelect(false);
                }
        }
        // The cursor may stay on the focused sub group or one of its elements. From elsewhere it
        // moves to the focused one, and the anchor likewise, so keys and ranges start where the
        // view is open.
        if (subGroupOf(m_cursor) != focused)
            m_cursor = focused;
        if (subGroupOf(m_anchor) != focused)
            m_anchor = focused;
        break;
    }
    case VIEWMODE_ICON: {
        CArray<CElementID> selected;
        GetSelectedElementIDs(selected);
        // Selected elements are cleared through OnZuGroupSelectAll, after which the view may be
        // gone; with none selected the element lists are simply reset.
        if (selected.GetSize() > 0) {
            OnZuGroupSelectAll(false);
            if (!alive.IsAlive())
                return;
        } else {
            SelectElementLists(false);
        }
        CIISubGroup* first = GetSubGroupID(0).GetModule();
        // In Icon mode the cursor and the anchor stand on sub groups: one on an element of row 2
        // moves to row 2's sub group, and a missing one starts at the first row.
        m_cursor = m_cursor ? static_cast<CKGroup::CElement*>(subGroupOf(m_cursor)) : first;
        m_anchor = m_anchor ? static_cast<CKGroup::CElement*>(subGroupOf(m_anchor)) : first;
        break;
    }
    case VIEWMODE_REPORT: {
        const CAfterNotify notify(this, false);
        // Elements of closed sub groups lose their selection, so nothing hidden stays selected.
        // This includes a sub group that was open by focus alone, since IsSubGroupOpen already
        // goes by the new mode.
        for (int row = GetSubGroupCount() - 1; row >= 0; --row)
            if (CIISubGroup* sub = GetSubGroupID(row).GetModule(); sub && !IsSubGroupOpen(sub) && sub->GetElementList())
                sub->GetElementList()->SetSelectAll(false);
        break;
    }
    default: break;
    }
}

CZuItemColumnHeader* CZuItemGroupViewC::GetColumnHeader() const
{
    return m_list ? dynamic_cast<CZuItemColumnHeader*>(m_list->GetColumnHeader()) : nullptr;
}

bool CZuItemGroupViewC::GetElementID(CItem* item, CElementID& id)
{
    // id is set in either case and is empty when the item is not an element, so an old value does
    // not survive a false result.
    id = CElementID(CID(CIIElement::GetModule(item)));
    return !id.IsEmpty();
}

CZuItemGroupViewC* CZuItemGroupViewC::ElementItem2GroupView(const CItem* item)
{
    CIIElement* module = CIIElement::GetModule(item);
    return module ? module->GetSubGroup()->GetView() : nullptr;
}

CZuItemGroupViewC::CSubGroupID CZuItemGroupViewC::GetSubGroupIDBySubGroupListViewElement(const CItem* item)
{
    return CSubGroupID(CID(CIISubGroup::GetModule(item)));
}

bool CZuItemGroupViewC::GetBetweenID(const CID& from, const CID& to, CArray<CID>& ids)
{
    // ids is emptied first and then holds members of both kinds, as the walk gives them.
    ids.RemoveAll();
    CArray<CKGroup::CElement*> members;
    const bool found = GetBetween(from.GetMember(), to.GetMember(), members);
    for (int i = 0; i < members.GetSize(); ++i)
        ids.Add(CID(members[i]));
    return found;
}

// ---- Opening and closing ----

void CZuItemGroupViewC::OpenClose(CIISubGroup* subGroup, bool open)
{
    // Repeating the present state does nothing, so the host is not called for it.
    if (IsSubGroupOpen(subGroup) == open)
        return;
    const int mode = m_setting.m_nOpenCloseMode;
    // OPENCLOSE_HOST allows both directions, OPENCLOSE_OPEN opening alone and OPENCLOSE_CLOSE
    // closing alone. In OPENCLOSE_OPEN a request to close an open sub group therefore ends here.
    const bool allowed =
        mode == OPENCLOSE_HOST || (mode == OPENCLOSE_OPEN && open) || (mode == OPENCLOSE_CLOSE && !open);
    // A forbidden request is ignored without a call.
    if (!allowed)
        return;
    // The guards end in reverse order: the refresh comes first and the notification last, so the
    // host hears of the selection when the layout is done.
    const CAfterNotify notify(this, false);
    const CItemRef alive(this);
    const CAfterRefresh refresh(this);
    // The flag changes before the host is called, so a host that asks for the open sub groups gets
    // the new state.
    subGroup->m_opened = open;
    const CSubGroupID id{CID(subGroup)};
    OnZuItemGroupViewChangedSubGroupOpenClose(id);
    // The host may have deleted the view or just this sub group. The id turns empty in the second
    // case, while the plain pointer would not show it.
    if (!alive.IsAlive() || id.IsEmpty())
        return;
    // Closing hides the elements, so their selection goes too. It falls under the notify guard
    // above and reaches the host with the other changes.
    if (!open)
        if (CZuGroupViewElementList* list = subGroup->GetElementList())
            list->SetSelectAll(false);
    if (CItem* row = subGroup->GetItem())
        row->UpdateItem(false);
}
