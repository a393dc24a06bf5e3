// CZuItemGroupView: the layout record, the handles, the member modules, the
// element list, the scopes, the host operations and opening and closing.
#include <algorithm>
#include <unordered_map>

#include "control/ZuItemColumnHeader.h"
#include "control/ZuItemScrollBar.h"
#include "groupview/ZuItemGroupView.h"
#include "hook/ZuHookTextDraw.h"
#include "list/ZuItemListViewElement.h"
#include "list/ZuItemListViewFreeHeight.h"
#include "platform/afx/Exception.h"
#include "platform/afx/TypeName.h"
#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemScrollView.h"

namespace {

// The draw format of a title: left, vertically centred, one line, no
// clipping, no prefix, an ellipsis at the end.
constexpr UINT kTitleDrawFormat = 0x8934;
// Used by OpenClose for both directions, so a list fades in and out over the same time.
constexpr int kFadeMs = 1000;

// Finds the view through the member's manager. The result is null when there is no member, no
// manager or a manager of another type, and the member destructors skip their clean-up in those
// cases.
CZuItemGroupView* ViewOf(const CKGroup::CElement* member)
{
    return member ? dynamic_cast<CZuItemGroupView*>(member->GetManager()) : nullptr;
}

// Setters pass true, so that an item without a text box gets one. Getters pass false, so that
// reading a text never adds a module to the item.
CIITextBox* TextBoxOf(CItem* item, bool make)
{
    if (!item)
        return nullptr;
    return make ? CIITextBox::CreateModule(item) : CIITextBox::GetModule(item);
}

}  // namespace

// ---- CLayout ----

CZuItemGroupView::CLayout::CLayout()
{
    // Clears both list layouts to zero. Usable sizes come from SetDefault, which the view's
    // constructor calls on its own layout.
    for (CItemListView::CLayout& layout : m_listLayout) {
        layout.m_sizeElement = CSize(0, 0);
        layout.m_sizeMargin = CSize(0, 0);
        layout.m_nElementsPerRow = 0;
        layout.m_bColumnHeaderVisible = false;
    }
}

void CZuItemGroupView::CLayout::SetDefault()
{
    m_listLayout[CItemListView::VIEWMODE_REPORTVIEW].SetDefault();
    CItemListView::CLayout& icon = m_listLayout[CItemListView::VIEWMODE_ICONVIEW];
    // The icon layout takes the list's defaults first and is then overridden. In the other order
    // SetDefault could overwrite the sizes set below.
    icon.SetDefault();
    icon.m_sizeElement = CSize(64, 64);
    icon.m_sizeMargin = CSize(4, 4);
    icon.m_bColumnHeaderVisible = false;
    m_nListIndent = 0;
    m_nColumnHeaderHeight = 16;
    m_nHScrollBarHeight = 18;
    m_nSuperGroupWidth = 20;
    m_nListGap = 1;
    m_nTitleHeight = 20;
    m_clrStripeEven = m_clrStripeOdd = 0;
    m_rcStripeBlank = CRect();
    m_bStripePerSubGroup = false;
}

// SetLayout drops a layout that compares equal to the current one. A field added to CLayout must
// therefore be compared here too, or a change to that field alone would have no effect.
bool operator==(const CZuItemGroupView::CLayout& a, const CZuItemGroupView::CLayout& b)
{
    for (int mode = 0; mode < CItemListView::kViewModeCount; ++mode)
        if (a.m_listLayout[mode] != b.m_listLayout[mode])
            return false;
    return a.m_nListIndent == b.m_nListIndent && a.m_nColumnHeaderHeight == b.m_nColumnHeaderHeight &&
           a.m_nHScrollBarHeight == b.m_nHScrollBarHeight && a.m_nSuperGroupWidth == b.m_nSuperGroupWidth &&
           a.m_nListGap == b.m_nListGap && a.m_nTitleHeight == b.m_nTitleHeight &&
           a.m_clrStripeEven == b.m_clrStripeEven && a.m_clrStripeOdd == b.m_clrStripeOdd &&
           a.m_rcStripeBlank == b.m_rcStripeBlank && a.m_bStripePerSubGroup == b.m_bStripePerSubGroup;
}

// Gives the pitch of one cell, with the margin added once per axis. With the default icon layout
// that is 64 + 4 = 68 in each direction. A mode outside the table gives 0 x 0.
CSize CZuItemGroupView::CLayout::GetElementRectSizeAddMarign(int viewMode) const
{
    if (viewMode < 0 || viewMode >= CItemListView::kViewModeCount)
        return CSize(0, 0);
    const CItemListView::CLayout& layout = m_listLayout[viewMode];
    return CSize(layout.m_sizeElement.cx + layout.m_sizeMargin.cx, layout.m_sizeElement.cy + layout.m_sizeMargin.cy);
}

// ---- CSuperGroupID ----

CZuItemGroupView::CSuperGroupID::CSuperGroupID(CIISuperGroup* module) : CID(module) {}

// The cast gives null both for an empty handle and for a handle whose member is of another kind,
// so callers need a single null test.
CZuItemGroupView::CIISuperGroup* CZuItemGroupView::CSuperGroupID::Module() const
{
    return dynamic_cast<CIISuperGroup*>(GetMember());
}

CItem* CZuItemGroupView::CSuperGroupID::GetItem() const
{
    CIISuperGroup* module = Module();
    return module ? module->GetItem() : nullptr;
}

// On an empty handle GetItem gives null, TextBoxOf passes that on and the call does nothing.
void CZuItemGroupView::CSuperGroupID::SetText(const CString& text) const
{
    if (CIITextBox* box = TextBoxOf(GetItem(), true))
        box->SetText(text);
}

CString CZuItemGroupView::CSuperGroupID::GetText() const
{
    CIITextBox* box = TextBoxOf(GetItem(), false);
    return box ? box->GetText() : CString();
}

// The array is cleared before the handle is tested, so an empty handle gives an empty array and
// not the caller's old contents. The order is that of m_subGroups, to which AddSubGroup appends.
void CZuItemGroupView::CSuperGroupID::GetSubGroupIDs(CArray<CSubGroupID>& ids) const
{
    ids.RemoveAll();
    if (CIISuperGroup* module = Module())
        for (CIISubGroup* sub : module->m_subGroups)
            ids.Add(CSubGroupID(CID(sub)));
}

// The view does the deletion, because the row, the sub groups and the registration have to go
// together and in order.
void CZuItemGroupView::CSuperGroupID::Delete() const
{
    if (CIISuperGroup* module = Module())
        module->GetView()->DeleteSuperGroup(module);
}

// ---- CSubGroupID ----

CZuItemGroupView::CSuperGroupID CZuItemGroupView::CSubGroupID::GetSuperGroupID() const
{
    CIISubGroup* module = GetModule();
    return module ? CSuperGroupID(module->m_superGroup) : CSuperGroupID();
}

CItem* CZuItemGroupView::CSubGroupID::GetTitleItem() const
{
    CIISubGroup* module = GetModule();
    return module ? module->GetTitle() : nullptr;
}

// Goes through the module's creating getter, so even a plain query by handle may build the list of
// a sub group that has never been opened.
CItemListView* CZuItemGroupView::CSubGroupID::GetElementListView() const
{
    CIISubGroup* module = GetModule();
    return module ? module->GetElementListView() : nullptr;
}

void CZuItemGroupView::CSubGroupID::SetText(const CString& text) const
{
    if (CIITextBox* box = TextBoxOf(GetTitleItem(), true))
        box->SetText(text);
}

CString CZuItemGroupView::CSubGroupID::GetText() const
{
    CIITextBox* box = TextBoxOf(GetTitleItem(), false);
    return box ? box->GetText() : CString();
}

// This is a request: the view's open and close mode may refuse it, and then nothing changes and
// the host is not told.
void CZuItemGroupView::CSubGroupID::OpenClose(bool open) const
{
    if (CIISubGroup* module = GetModule())
        module->GetView()->OpenClose(module, open);
}

// Scrolls the list of sub groups with this sub group's row as the target. It does nothing once the
// view's list is gone.
void CZuItemGroupView::CSubGroupID::MoveView(enumMOVEVIEWFORELEMENT placement, int offset) const
{
    CIISubGroup* module = GetModule();
    if (module && module->GetView()->m_subList)
        module->GetView()->m_subList->MoveViewForElement(module->GetItem(), placement, offset);
}

void CZuItemGroupView::CSubGroupID::SetDoubleClickOpenClose(bool on) const
{
    if (CIISubGroup* module = GetModule())
        module->m_doubleClick = on;
}

bool CZuItemGroupView::CSubGroupID::GetDoubleClickOpenClose() const
{
    CIISubGroup* module = GetModule();
    return module && module->m_doubleClick;
}

void CZuItemGroupView::CSubGroupID::Delete() const
{
    if (CIISubGroup* module = GetModule())
        module->GetView()->DeleteSubGroup(module);
}

// ---- CIISuperGroup ----

CZuItemGroupView::CIISuperGroup::~CIISuperGroup()
{
    // Makes the view drop the pointers it keeps to this member before the memory goes.
    if (CZuItemGroupView* view = ViewOf(this))
        view->ForgetMember(this);
    // Sub groups can outlive their super group. Clearing the back pointer keeps their own
    // destructors from reaching into the m_subGroups of a dead object.
    for (CIISubGroup* sub : m_subGroups)
        sub->m_superGroup = nullptr;
}

// Gives the current row, or -1 without a list. Rows shift when others are deleted, so the value
// should be asked for again and not kept.
int CZuItemGroupView::CIISuperGroup::GetIndex() const
{
    return m_view->m_superList ? m_view->m_superList->GetElementIndex(GetItem()) : -1;
}

// ---- CIISubGroup ----

CZuItemGroupView::CIISubGroup::~CIISubGroup()
{
    if (CZuItemGroupView* view = ViewOf(this))
        view->ForgetMember(this);
    // Leaves the owner's list, because PositionAfter and DeleteSuperGroup follow the pointers in
    // it. DeleteSubGroup has already done this and cleared m_superGroup, so the step is skipped on
    // that path.
    if (m_superGroup) {
        auto& own = m_superGroup->m_subGroups;
        own.erase(std::remove(own.begin(), own.end(), this), own.end());
    }
    if (m_list)
        m_list->EndTextEditMode(false);
    // The list holds a pointer back to this sub group and reaches the view through it, so it is
    // destroyed here, while the sub group's own members still exist.
    m_list.reset();
    m_title.reset();
}

// Builds the element list on first demand and returns the same one afterwards. Until the row's
// item has been created there is nothing to build it in, and the result is null.
CZuItemGroupView::CElementListView* CZuItemGroupView::CIISubGroup::GetElementListView()
{
    if (m_list || !GetItem() || !GetItem()->IsCreated())
        return m_list.get();
    // Stored in m_list before any set-up runs, so a nested call during Create or the settings
    // below gets this list and does not start a second one.
    m_list = std::make_unique<CElementListView>(this);
    CElementListView* list = m_list.get();
    // m_list owns the list, so the parent row must not delete it as well.
    list->SetOwnedByParent(false);
    const CItemListViewBase::CAfterRefresh refresh(list);
    if (!list->Create(GetItem()))
        return list;
    // The list starts hidden, which makes the sub group count as closed until OpenClose fades it
    // in.
    list->SetVisible(false);
    list->SetFocusRight(false);
    list->SetDefaultOperationDisable(true);
    list->SetSelectMode(CIIGroupManager::SELECTMODE_MULTISELECT);
    if (CItemScrollView* scroll = list->GetItemScrollView()) {
        // The element lists show no bars of their own. Horizontal scrolling is shared, and
        // OnListViewChangedView keeps the view's bar in step with the list.
        scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, CItemScrollView::SCROLLBARMODE_HIDE);
        scroll->SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, CItemScrollView::SCROLLBARMODE_HIDE);
    }
    // All element lists are tied to the view's one header, so the columns line up from one sub
    // group to the next.
    list->SetActiveColumnHeader(m_view->m_header);
    // Column settings are kept in the view because lists are built late. Replaying them here gives
    // a new list the columns that the existing ones already have.
    for (const auto& [name, setting] : m_view->m_columnSettings)
        list->SetColumnSetting(name, setting);
    m_view->LoadKeptNode(u"ElementListView", list);
    // Mode and layout are applied after the kept node, so the view's current values are the ones
    // set last.
    list->SetViewMode(m_view->m_setting.m_nViewMode);
    m_view->ApplyListLayout(list, m_view->m_cols);
    return list;
}

// ---- CIIElement ----

CZuItemGroupView::CIIElement::~CIIElement()
{
    if (CZuItemGroupView* view = ViewOf(this))
        view->ForgetMember(this);
}

// ---- CElementListView ----

CZuItemGroupView::CElementListView::CElementListView(CIISubGroup* subGroup)
    : CZuGroupViewElementList(subGroup), m_subGroup(subGroup)
{}

// Names the class after those of its base. ExistClassName below answers for the same chain, so the
// two have to be changed together.
void CZuItemGroupView::CElementListView::GetClassNames(CStringArray* names) const
{
    CZuItemListView::GetClassNames(names);
    if (names)
        names->Add(u"CZuItemGroupView::CElementListView");
}

bool CZuItemGroupView::CElementListView::ExistClassName(const CString& name) const
{
    return name == u"CZuItemGroupView::CElementListView" || CZuItemListView::ExistClassName(name);
}

// Whether elements may be reordered is asked for each sub group, so the host can allow it in one
// and refuse it in another.
bool CZuItemGroupView::CElementListView::OnIsOrderReplaceable() const
{
    return m_subGroup->GetView()->OnZuGroupViewIsOrderReplaceable(CSubGroupID(CID(m_subGroup)));
}

// The base class handles the change first, so the shared bar is set from the list's state after
// that handling.
void CZuItemGroupView::CElementListView::OnListViewChangedView(bool user)
{
    CZuGroupViewElementList::OnListViewChangedView(user);
    m_subGroup->GetView()->SyncBarFromList(this);
}

// ---- The model's side ----

bool CZuItemGroupView::MaySelectSubGroups() const
{
    return SubGroupsSelectable();
}

// Open means that a list exists and counts as visible. A sub group whose list was never built is
// therefore closed.
bool CZuItemGroupView::IsSubGroupOpen(const CZuGroupViewSubGroup* subGroup) const
{
    const CZuGroupViewElementList* list = subGroup->GetElementList();
    return list && list->IsVisibleRegard();
}

// Passes through the same mode check as a host request, so the sub group is not certain to be open
// afterwards.
void CZuItemGroupView::OpenSubGroup(CZuGroupViewSubGroup* subGroup)
{
    OpenClose(static_cast<CIISubGroup*>(subGroup), true);
}

CItem* CZuItemGroupView::NewElementItem(CZuGroupViewSubGroup* subGroup)
{
    (void)subGroup;
    return NewElement();
}

void CZuItemGroupView::MakeElementModule(CItem* item, CZuGroupViewSubGroup* subGroup)
{
    // The pointer is not kept here. The module belongs with its item and is found again through
    // CIIElement::GetModule.
    new CIIElement(item, static_cast<CIISubGroup*>(subGroup));
}

CZuItemGroupView::CElementID CZuItemGroupView::ElementOf(CZuGroupViewElementList* list, int element) const
{
    return CElementID(CID(list->GetElementModule(element)));
}

void CZuItemGroupView::OnElementsReordered(CZuGroupViewSubGroup* subGroup, int index, const CUIntArray& moved,
                                           const CKRange<int>& range, const CUIntArray& order)
{
    OnZuGroupViewElementOrderChanged(CSubGroupID(CID(subGroup)), index, moved, range, order);
}

bool CZuItemGroupView::IsElementInlineEdittable(CZuGroupViewElementList* list, int element, const CString& column) const
{
    return OnZuItemGroupView_IsInlineEdittable(ElementOf(list, element), column);
}

bool CZuItemGroupView::OnElementInlineEditConfirm(CZuGroupViewElementList* list, int element, const CString& column,
                                                  CZuItemListView::CInlineEditInfo& info)
{
    return OnZuGroupView_InlineEditConfirm(ElementOf(list, element), column, info);
}

void CZuItemGroupView::OnElementTextChanged(CZuGroupViewElementList* list, int element, const CString& column,
                                            const CString& text)
{
    OnZuGroupViewTextChanged(ElementOf(list, element), column, text);
}

void CZuItemGroupView::OnElementEditBoxShown(CZuGroupViewElementList* list, bool show, HWND edit)
{
    // The target is cleared before the host hears that the edit ended, so the host's callback no
    // longer finds an edit target.
    if (!show) {
        m_editTarget = CID();
        OnZuGroupView_InlineEditFinished();
        return;
    }
    int element = 0;
    CString column;
    // The notification carries only the flag and the window, so the list is asked which element
    // and column are being edited.
    list->IsTextEditMode(element, column, nullptr);
    const CElementID target = ElementOf(list, element);
    m_editTarget = target;
    OnZuGroupView_InlineEditShowEditBox(target, column, edit);
}

void CZuItemGroupView::OnElementEditBoxCandidates(CZuGroupViewElementList* list, int element, const CString& column,
                                                  CStringArray& candidates)
{
    OnZuItemGroupView_EditBoxGetStringCandidate(ElementOf(list, element), column, candidates);
}

// The base class drops the pointers it knows about, and m_openSubGroup is the one added by this
// class. Another member pointer kept in the view would have to be cleared here too.
void CZuItemGroupView::ForgetMember(const CKGroup::CElement* member)
{
    CZuGroupViewModel::ForgetMember(member);
    if (m_openSubGroup == member)
        m_openSubGroup = nullptr;
}

// ---- Scopes ----

CZuItemGroupView::CAfterNotify::CAfterNotify(CZuItemGroupView* view, bool userOperation)
    : CZuGroupViewNotify(view, view->GetNotifyDepth(), userOperation)
{}

// Opens a refresh scope on each list that exists and enters the view's own nesting. Operations
// that change several rows hold one of these, so the layout waits until the changes are done.
CZuItemGroupView::CAfterRefresh::CAfterRefresh(CZuItemGroupView* view) : m_view(view), m_alive(view)
{
    if (m_view->m_subList)
        m_sub = std::make_unique<CItemListViewBase::CAfterRefresh>(m_view->m_subList);
    if (m_view->m_superList)
        m_super = std::make_unique<CItemListViewBase::CAfterRefresh>(m_view->m_superList);
    m_view->GetRefreshNesting().Enter();
}

CZuItemGroupView::CAfterRefresh::~CAfterRefresh()
{
    // The view may have been destroyed inside the scope, so m_alive is asked before m_view is
    // touched. Nested scopes leave the layout to the outer one: deleting a super group with three
    // sub groups opens four scopes but needs one layout. That layout runs while both list scopes
    // are still held.
    if (!m_alive.IsDeleted() && m_view->GetRefreshNesting().Leave()) {
        CZuItemGroupView* view = m_view;
        view->GetRefreshNesting().RunLayout([view] { view->Layout(); });
    }
    // The super group list's scope ends first.
    m_super.reset();
    m_sub.reset();
}

CZuItemGroupView::CRegulateElementAnime::CRegulateElementAnime(CZuItemGroupView* view, bool regulate)
    : m_sub(std::make_unique<CZuGroupViewRegulateAnime>(view->m_subList, regulate)),
      m_super(std::make_unique<CZuGroupViewRegulateAnime>(view->m_superList, regulate))
{}

CZuItemGroupView::CRegulateElementAnime::~CRegulateElementAnime()
{
    // Ended explicitly, in the reverse of the order in which the constructor makes them.
    m_super.reset();
    m_sub.reset();
}

// ---- CZuItemGroupView ----

CZuItemGroupView::CZuItemGroupView()
{
    m_layout.SetDefault();
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemGroupView));
}

// Destroying from this body matters: virtual calls made on the way still reach this class's
// overrides, whereas from a base destructor they would stop at the base.
CZuItemGroupView::~CZuItemGroupView()
{
    // The items (and the members on them) go while the manager is whole.
    CItem::Destroy();
}

const CString& CZuItemGroupView::GetClassNameW()
{
    return ClassNameOf<CZuItemGroupView>();
}

void CZuItemGroupView::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemGroupView::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

// By default the answer depends on the column alone and is the same for every element. An override
// can use the id to decide element by element.
bool CZuItemGroupView::OnZuItemGroupView_IsInlineEdittable(CElementID id, const CString& column) const
{
    (void)id;
    return m_inlineEditable.count(column) != 0;
}

CItemListViewFreeHeight* CZuItemGroupView::NewSuperGroupListView()
{
    return new CZuItemListViewFreeHeight;
}

CItemListViewFreeHeight* CZuItemGroupView::NewSubGroupListView()
{
    return new CZuItemListViewFreeHeight;
}

// The sub group's m_title takes ownership of the result. With a null result AddSubGroup leaves the
// sub group without a title and goes on.
CItem* CZuItemGroupView::NewSubGroupTitle(const CSubGroupID& id)
{
    (void)id;
    return new CItem;
}

CItem* CZuItemGroupView::NewSubGroupTitleEdit(const CSubGroupID& id)
{
    (void)id;
    return new CItem;
}

// Reached through NewElementItem when the model makes elements. The element module is attached
// separately by MakeElementModule, so an override supplies just the item.
CItem* CZuItemGroupView::NewElement()
{
    return new CZuItemListViewElement;
}

void CZuItemGroupView::OnSelectChanged(CKGroup::CNotify* notify)
{
    OnZuItemGroupViewSelectChanged(notify);
}

void CZuItemGroupView::OnDestroy()
{
    // Running edits refer to rows and titles, so they are ended before any row is deleted.
    EndRenameForDelete();
    EndCellEdits();
    m_cursor = m_anchor = nullptr;
    m_openSubGroup = nullptr;
    // The rows and their members go while the view is whole.
    delete m_subList;
    delete m_superList;
    delete m_header;
    delete m_hbar;
    // With the pointers null, later queries such as GetSuperGroupCount report an empty view and do
    // not reach deleted lists.
    m_subList = m_superList = nullptr;
    m_header = nullptr;
    m_hbar = nullptr;
    CZuItemPlain::OnDestroy();
}

// ---- Model ----

CKGroup::CElement* CZuItemGroupView::LiveOrNull(CKGroup::CElement* member) const
{
    // The thread's register of live members is asked first, so a pointer that may be stale reaches
    // IsMember only after it is known to be live.
    return CZuGroupViewMembers::ForThread().IsLive(member) && IsMember(member) ? member : nullptr;
}

int CZuItemGroupView::GetSuperGroupCount() const
{
    return m_superList ? m_superList->GetElementCount() : 0;
}

CZuItemGroupView::CIISuperGroup* CZuItemGroupView::GetIISuperGroup(int row) const
{
    if (row < 0 || row >= GetSuperGroupCount())
        return nullptr;
    return CIISuperGroup::GetModule(m_superList->GetElementIfExists(row));
}

CZuItemGroupView::CIISubGroup* CZuItemGroupView::GetIISubGroup(int row) const
{
    // The static cast relies on the rows of this view carrying CIISubGroup modules, which is the
    // type AddSubGroup creates.
    return static_cast<CIISubGroup*>(GetSubGroupAt(row));
}

// The search starts one step beyond row, so callers pass -1 with step 1 or the row count with step
// -1. With element counts 0, 0 and 5, starting at -1 finds row 2. The step must not be 0, or the
// loop would stay on one row.
CZuItemGroupView::CIISubGroup* CZuItemGroupView::NearSubGroupWithElements(int row, int step) const
{
    for (int r = row + step; r >= 0 && r < GetSubGroupCount(); r += step)
        if (CIISubGroup* sub = GetIISubGroup(r); sub && sub->GetElementCount() > 0)
            return sub;
    return nullptr;
}

// Whether the sub group is open plays no part, so the element found may lie in a closed one.
CZuItemGroupView::CIIElement* CZuItemGroupView::GetIIElementFirst() const
{
    CIISubGroup* sub = NearSubGroupWithElements(-1, 1);
    return sub ? CIIElement::GetModule(sub->GetElementList()->GetElementIfExists(0)) : nullptr;
}

CZuItemGroupView::CIIElement* CZuItemGroupView::GetIIElementLast() const
{
    CIISubGroup* sub = NearSubGroupWithElements(GetSubGroupCount(), -1);
    return sub ? CIIElement::GetModule(sub->GetElementList()->GetElementIfExists(sub->GetElementCount() - 1)) : nullptr;
}

// In the manager's order a sub group takes one position and its elements follow directly. A sub
// group at position 5 with 3 elements ends so that the next free position is 5 + 1 + 3 = 9.
int CZuItemGroupView::PositionAfter(const CIISubGroup* subGroup) const
{
    return subGroup->GetPosition() + 1 + subGroup->GetElementCount();
}

// Sub groups follow their super group, so the end of the last one is the end of the whole block.
// This needs m_subGroups to stay in position order, which AddSubGroup keeps by appending.
int CZuItemGroupView::PositionAfter(const CIISuperGroup* superGroup) const
{
    if (superGroup->m_subGroups.empty())
        return superGroup->GetPosition() + 1;
    return PositionAfter(superGroup->m_subGroups.back());
}

// Walks n visible steps, down for positive n and up for negative, treating titles and the elements
// of open sub groups as one sequence. If A is open with two elements and closed B follows, three
// steps from A go to its first element, its second and then B. A super group is returned
// unchanged.
CKGroup::CElement* CZuItemGroupView::GetNext(CKGroup::CElement* member, int n) const
{
    if (dynamic_cast<CIISuperGroup*>(member))
        return member;
    while (n != 0 && member) {
        CKGroup::CElement* next = nullptr;
        if (auto* sub = dynamic_cast<CIISubGroup*>(member)) {
            const int row = sub->GetIndex();
            if (n > 0) {
                if (sub->IsOpen() && sub->GetElementCount() > 0)
                    next = CIIElement::GetModule(sub->GetElementList()->GetElementIfExists(0));
                else
                    next = GetIISubGroup(row + 1);
            } else if (CIISubGroup* before = GetIISubGroup(row - 1)) {
                // Going up, the title of the sub group above is the target, unless that sub group
                // is open and has elements. Then its last element lies in between and is taken
                // instead.
                next = before;
                if (before->IsOpen() && before->GetElementCount() > 0)
                    next = CIIElement::GetModule(
                        before->GetElementList()->GetElementIfExists(before->GetElementCount() - 1));
            }
        } else if (auto* element = dynamic_cast<CIIElement*>(member)) {
            CIISubGroup* sub = element->GetSubGroup();
            // Past the last element the walk goes on to the next sub group's title. Above the
            // first element it lands on the title of the element's own sub group.
            const int index = element->GetIndex() + (n > 0 ? 1 : -1);
            if (index >= 0 && index < sub->GetElementCount())
                next = CIIElement::GetModule(sub->GetElementList()->GetElementIfExists(index));
            else
                next = n > 0 ? static_cast<CKGroup::CElement*>(GetIISubGroup(sub->GetIndex() + 1)) : sub;
        }
        // At either end the walk stops early and the last member reached is returned, so a step
        // that is too large clamps and does not give null.
        if (!next)
            break;
        member = next;
        n += n > 0 ? -1 : 1;
    }
    return member;
}

// Ends edits, drops stored pointers, removes the elements, unlinks the owner and deletes the row
// last, because each earlier step still needs the module.
void CZuItemGroupView::DeleteSubGroup(CIISubGroup* subGroup)
{
    const CAfterRefresh refresh(this);
    if (m_editTarget == CID(subGroup))
        EndRenameForDelete();
    // A cell edit in its list ends without commit.
    if (subGroup->GetElementList())
        subGroup->GetElementList()->EndTextEditMode(false);
    // A rename request may still be waiting in the title's message queue. It is removed so that it
    // does not arrive for a sub group that is going away.
    if (CItem* title = subGroup->GetTitle())
        title->DeleteItemsMsgQueByMsgID(GetMsgID_SubGroupRename());
    ForgetMember(subGroup);
    // Counts down, so a deletion does not shift the indexes still to be visited.
    for (int i = subGroup->GetElementCount() - 1; i >= 0; --i)
        DeleteElement(subGroup->GetElementAt(i));
    if (subGroup->m_superGroup) {
        auto& own = subGroup->m_superGroup->m_subGroups;
        // The link goes before the row does. The loop in DeleteSuperGroup relies on this: it
        // deletes the last sub group until m_subGroups is empty.
        own.erase(std::remove(own.begin(), own.end(), subGroup), own.end());
        subGroup->m_superGroup = nullptr;
    }
    // The row index is read at this point, because deletions made earlier may have moved the row.
    m_subList->DeleteElement(subGroup->GetIndex());
}

void CZuItemGroupView::DeleteSuperGroup(CIISuperGroup* superGroup)
{
    const CAfterRefresh refresh(this);
    // Its own sub groups, never a span of rows that may hold another's.
    while (!superGroup->m_subGroups.empty())
        DeleteSubGroup(superGroup->m_subGroups.back());
    ForgetMember(superGroup);
    m_superList->DeleteElement(superGroup->GetIndex());
}

// The scope is the whole work: closing it runs the layout. Inside another refresh scope the
// request merges with the outer one.
void CZuItemGroupView::RefreshItems()
{
    const CAfterRefresh refresh(this);
}

// ---- Host operations ----

CZuItemGroupView::CSuperGroupID CZuItemGroupView::AddSuperGroup()
{
    if (!m_superList || !m_superList->IsCreated())
        return CSuperGroupID();
    // The last super group is looked up before the new row is created, as afterwards the last row
    // would be the new one. If that group is at position 0 with one sub group at 1 holding 3
    // elements, the new one goes to 1 + 1 + 3 = 5.
    const int count = GetSuperGroupCount();
    CIISuperGroup* last = count > 0 ? GetIISuperGroup(count - 1) : nullptr;
    const int position = last ? PositionAfter(last) : 0;
    CItem* row = m_superList->CreateElement();
    if (!row)
        return CSuperGroupID();
    CZuHookTextDraw::CreateModule(row);
    auto* module = new CIISuperGroup(row, this);
    RegistElement(module, position);
    // The handle is made before the host is told, and nothing of the view is used after the
    // callback. If the host deletes the super group there, the caller gets a handle that has
    // become empty.
    const CSuperGroupID id(module);
    OnAddSuperGroup(id);
    return id;
}

// The handle is empty when the owner is not valid for this view or no row could be made.
CZuItemGroupView::CSubGroupID CZuItemGroupView::AddSubGroup(const CSuperGroupID& superGroup)
{
    CArray<CSubGroupID> ids;
    AddSubGroup(superGroup, 1, ids);
    return ids.GetSize() > 0 ? ids[ids.GetSize() - 1] : CSubGroupID();
}

// Works in three passes: link and register the new rows, give them titles, then report them to the
// host. Handles are appended to ids without clearing it, unlike in AddElement, so a caller can
// collect several calls in one array.
void CZuItemGroupView::AddSubGroup(const CSuperGroupID& superGroup, int n, CArray<CSubGroupID>& ids)
{
    CIISuperGroup* owner = superGroup.Module();
    if (n <= 0 || !owner || owner->GetView() != this || !m_subList || !m_subList->IsCreated())
        return;
    // NewSubGroupTitle and the callbacks below can be overridden by the host and may destroy the
    // view, so this is tested after each of them.
    const CItemRef alive(this);
    // Has to be read before the new modules join the owner's list. After that, the last sub group
    // would be one that has no registered position yet.
    const int position = PositionAfter(owner);
    CItemPtrArray rows;
    m_subList->CreateElements(n, &rows);
    std::vector<CIISubGroup*> added;
    CArray<CKGroup::CElement*> members;
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (!rows[i])
            continue;
        // A row that already carries a module keeps it, so a row never gets a second one.
        CIISubGroup* module = CIISubGroup::GetModule(rows[i]);
        if (!module)
            module = new CIISubGroup(rows[i], this);
        owner->m_subGroups.push_back(module);
        added.push_back(module);
        members.Add(module);
    }
    // All new members are registered in one call from the position found above, which keeps them
    // together directly behind the owner's existing content.
    RegistElement(members, position);
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        CIISubGroup* sub = *it;
        sub->m_superGroup = owner;
        sub->m_title.reset(NewSubGroupTitle(SubID(sub)));
        if (!alive.IsAlive())
            return;
        CItem* title = sub->GetTitle();
        if (!title)
            continue;
        // m_title owns the title item, so the row it is created in must not delete it too.
        title->SetOwnedByParent(false);
        title->Create(sub->GetItem());
        // The row's stripe shows through; the title draws only its text.
        title->SetDefaultDrawEnable(false);
        new CIISubGroupTitle(title, sub);
        CZuHookTextDraw::CreateModule(title);
        title->SetTextDrawFormat(kTitleDrawFormat);
        LoadKeptNode(u"SubGroupTitle", title);
    }
    const bool open = m_setting.m_nOpenCloseMode == OPENCLOSE_OPEN;
    std::vector<CSubGroupID> handles;
    // The module pointers may dangle once a callback has run. Handles become empty when their
    // member goes, so they are all taken before the first callback.
    for (CIISubGroup* sub : added)
        handles.push_back(SubID(sub));
    for (const CSubGroupID& id : handles) {
        if (!alive.IsAlive())
            return;
        // A sub group the host deleted in an earlier callback is not
        // reported.
        if (id.IsEmpty())
            continue;
        ids.Add(id);
        OnAddSubGroup(id);
        // In the mode that keeps everything open this builds and shows the list. In the others a
        // new sub group is already closed and the call returns at once.
        if (alive.IsAlive())
            id.OpenClose(open);
    }
    if (alive.IsAlive())
        RefreshItems();
}

CZuItemGroupView::CElementID CZuItemGroupView::AddElement(const CSubGroupID& subGroup)
{
    CArray<CElementID> ids;
    AddElement(subGroup, 1, ids);
    return ids.GetSize() > 0 ? ids[0] : CElementID();
}

// A bad handle or count returns before ids is touched, so the caller's array keeps its old
// contents. Otherwise it is cleared and holds just the new elements.
void CZuItemGroupView::AddElement(const CSubGroupID& subGroup, int n, CArray<CElementID>& ids)
{
    CIISubGroup* sub = subGroup.GetModule();
    if (n <= 0 || !sub || sub->GetView() != this)
        return;
    const CAfterRefresh refresh(this);
    std::vector<CZuGroupViewElement*> added;
    AddElements(sub, n, added);
    ids.RemoveAll();
    for (CZuGroupViewElement* element : added)
        ids.Add(ElemID(element));
}

void CZuItemGroupView::GetAllSuperGroupID(CArray<CSuperGroupID>& ids) const
{
    ids.RemoveAll();
    for (int row = 0; row < GetSuperGroupCount(); ++row)
        ids.Add(CSuperGroupID(GetIISuperGroup(row)));
}

void CZuItemGroupView::GetAllSubGroupID(CArray<CSubGroupID>& ids) const
{
    ids.RemoveAll();
    for (int row = 0; row < GetSubGroupCount(); ++row)
        ids.Add(SubID(GetIISubGroup(row)));
}

CZuItemGroupView::CSubGroupID CZuItemGroupView::GetSubGroupID(int row) const
{
    return SubID(GetIISubGroup(row));
}

// A negative index is a caller's error and throws, whereas GetSubGroupID passes any row on to the
// lookup.
CZuItemGroupView::CElementID CZuItemGroupView::GetElementIDBySerialIndex(int index) const
{
    if (index < 0)
        throw CInvalidArgException();
    return ElemID(GetElementBySerialIndex(index));
}

void CZuItemGroupView::GetSelectedElementIDs(CArray<CElementID>& ids)
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    if (selected.GetSize() == 0)
        return;
    // Serial order: each sub group's first serial index, counted once.
    std::unordered_map<const CIISubGroup*, long long> first;
    long long serial = 0;
    for (int row = 0; row < GetSubGroupCount(); ++row)
        if (const CIISubGroup* sub = GetIISubGroup(row)) {
            // One pass gives each sub group its starting number. With 3 and 4 elements the starts
            // are 0 and 3, so the element at index 2 of the second gets 3 + 2 = 5. The selected
            // elements then need no recount of the rows before them.
            first[sub] = serial;
            serial += sub->GetElementCount();
        }
    std::vector<std::pair<long long, CIIElement*>> ordered;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        if (auto* element = dynamic_cast<CIIElement*>(selected[i]))
            ordered.emplace_back(first[element->GetSubGroup()] + element->GetIndex(), element);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& entry : ordered)
        ids.Add(ElemID(entry.second));
}

void CZuItemGroupView::GetSelectedSubGroupIDs(CArray<CSubGroupID>& ids)
{
    ids.RemoveAll();
    CArray<CKGroup::CElement*> selected;
    GetSelectedElements(selected);
    std::vector<std::pair<int, CIISubGroup*>> ordered;
    for (int i = 0; i < selected.GetSize(); ++i)
        if (auto* sub = dynamic_cast<CIISubGroup*>(selected[i]))
            ordered.emplace_back(sub->GetIndex(), sub);
    // The result is in row order, whatever order the members were selected in.
    std::sort(ordered.begin(), ordered.end());
    for (const auto& entry : ordered)
        ids.Add(SubID(entry.second));
}

void CZuItemGroupView::DeleteAll()
{
    if (!m_subList || !m_superList)
        return;
    const CAfterRefresh refresh(this);
    EndRenameForDelete();
    EndCellEdits();
    // Sub groups go first, so each one can still unlink itself from a super group that exists.
    m_subList->DeleteElementAll();
    m_superList->DeleteElementAll();
    m_cursor = m_anchor = nullptr;
    m_openSubGroup = nullptr;
}

// Each of the three modes is applied only if it differs from the current one. Changing the view
// mode calls the host, which may destroy the view, hence the tests before going on.
void CZuItemGroupView::SetSetting(const CSetting& setting)
{
    const CItemRef alive(this);
    if (setting.m_nViewMode != m_setting.m_nViewMode) {
        // Stored before the loop, because a list that GetElementListView builds there takes its
        // view mode from m_setting.
        m_setting.m_nViewMode = setting.m_nViewMode;
        {
            // The inner block ends this scope before OnGroupViewModeChanged, so the layout for the
            // new mode is due before the host hears of the change.
            const CAfterRefresh refresh(this);
            for (int row = GetSubGroupCount() - 1; row >= 0; --row)
                if (CIISubGroup* sub = GetIISubGroup(row))
                    if (CElementListView* list = sub->GetElementListView())
                        list->SetViewMode(m_setting.m_nViewMode);
        }
        if (!alive.IsAlive())
            return;
        OnGroupViewModeChanged();
        if (!alive.IsAlive())
            return;
    }
    if (setting.m_nSelectMode != m_setting.m_nSelectMode) {
        m_setting.m_nSelectMode = setting.m_nSelectMode;
        SetSelectMode(LookUpSelectMode(m_setting.m_nSelectMode).manager);
    }
    if (setting.m_nOpenCloseMode != m_setting.m_nOpenCloseMode) {
        m_setting.m_nOpenCloseMode = setting.m_nOpenCloseMode;
        // Passing null leaves the choice of the sub group that stays open to the function itself.
        UpdateSubGroupOpenClose(nullptr);
    }
}

void CZuItemGroupView::SetLayout(const CLayout& layout)
{
    // Setting the same layout again costs neither a layout pass nor a repaint.
    if (layout == m_layout)
        return;
    m_layout = layout;
    RefreshItems();
    // The stripes may have changed: the rows are painted again.
    UpdateItem(false);
}

// For an item that is not an element the result is false and id keeps its former value.
bool CZuItemGroupView::GetElementID(CItem* item, CElementID& id)
{
    CIIElement* module = CIIElement::GetModule(item);
    if (!module)
        return false;
    id = ElemID(module);
    return true;
}

CZuItemGroupView* CZuItemGroupView::ElementItem2GroupView(const CItem* item)
{
    CIIElement* module = CIIElement::GetModule(item);
    return module ? module->GetSubGroup()->GetView() : nullptr;
}

CZuItemGroupView::CSubGroupID CZuItemGroupView::GetSubGroupIDBySubGroupListViewElement(CItem* item)
{
    return SubID(CIISubGroup::GetModule(item));
}

bool CZuItemGroupView::GetBetweenID(const CID& from, const CID& to, CArray<CID>& ids)
{
    // Cleared first, so ids does not keep old entries when the range is not found. The order is
    // the one CKGroup gives.
    ids.RemoveAll();
    CArray<CKGroup::CElement*> members;
    const bool found = CKGroup::GetBetweenElement(from.GetMember(), to.GetMember(), members);
    for (int i = 0; i < members.GetSize(); ++i)
        ids.Add(CID(members[i]));
    return found;
}

// ---- Opening and closing ----

void CZuItemGroupView::OpenClose(CIISubGroup* subGroup, bool open)
{
    if (subGroup->IsOpen() == open)
        return;
    const int mode = m_setting.m_nOpenCloseMode;
    // The host mode allows both directions. The open mode allows opening alone. The one mode
    // allows opening any sub group but refuses to close m_openSubGroup, so the sub group meant to
    // stay open cannot be shut by a request.
    const bool allowed = mode == OPENCLOSE_HOST || (open && (mode == OPENCLOSE_OPEN || mode == OPENCLOSE_ONE)) ||
                         (!open && mode == OPENCLOSE_ONE && subGroup != m_openSubGroup);
    if (!allowed)
        return;
    const CItemRef alive(this);
    const CAfterRefresh refresh(this);
    if (open) {
        // The first opening builds the list here. It can still be null while the row has not been
        // created.
        CElementListView* list = subGroup->GetElementListView();
        if (!list)
            return;
        list->FadeIn(kFadeMs);
    } else {
        subGroup->GetElementList()->FadeOut(kFadeMs, true);
    }
    // The callback may delete the sub group or the whole view. The handle and the guard are tested
    // before the raw pointer is used again.
    const CSubGroupID id = SubID(subGroup);
    OnZuItemGroupViewChangedSubGroupOpenClose(id);
    if (!alive.IsAlive() || id.IsEmpty())
        return;
    // Opening one sub group closes the others. This calls OpenClose again for each row, but those
    // closing calls do not come back to this branch, and the sub group just opened is stopped by
    // the test at the top.
    if (open && mode == OPENCLOSE_ONE)
        UpdateSubGroupOpenClose(subGroup);
    // Tested a second time, because closing the others has called the host again.
    if (!alive.IsAlive() || id.IsEmpty())
        return;
    subGroup->GetItem()->UpdateItem(false);
}

// Brings all sub groups in line with the current mode. The argument names the one to keep open in
// the one mode; the other modes ignore it.
void CZuItemGroupView::UpdateSubGroupOpenClose(const CIISubGroup* given)
{
    if (GetSubGroupCount() == 0)
        return;
    const CItemRef alive(this);
    const CAfterRefresh refresh(this);
    const int mode = m_setting.m_nOpenCloseMode;
    if (mode == OPENCLOSE_OPEN) {
        for (int row = GetSubGroupCount() - 1; row >= 0 && alive.IsAlive(); --row)
            if (CIISubGroup* sub = GetIISubGroup(row))
                OpenClose(sub, true);
        return;
    }
    // In the host mode the present state is left alone, so switching to it opens and closes
    // nothing.
    if (mode != OPENCLOSE_ONE)
        return;
    CIISubGroup* keep = const_cast<CIISubGroup*>(given);
    if (!keep) {
        CArray<CElementID> selected;
        GetSelectedElementIDs(selected);
        // Without a given sub group, the one holding the first selected element in serial order
        // stays open, or else the top row. Row 0 exists here, as an empty view has already
        // returned.
        keep = selected.GetSize() > 0 ? selected[0].GetModule()->GetSubGroup() : GetIISubGroup(0);
    }
    // Set before the loop, since OpenClose refuses to close m_openSubGroup. With the old value
    // still in place the previously open sub group could not be closed.
    m_openSubGroup = keep;
    // The host hears of the elements deselected here.
    const CAfterNotify notify(this, false);
    for (int row = GetSubGroupCount() - 1; row >= 0 && alive.IsAlive(); --row) {
        CIISubGroup* sub = GetIISubGroup(row);
        if (!sub)
            continue;
        // Taken before OpenClose, whose callback may delete this sub group. An empty handle
        // afterwards means that sub must not be touched.
        const CSubGroupID id = SubID(sub);
        OpenClose(sub, sub == m_openSubGroup);
        if (!alive.IsAlive() || id.IsEmpty() || sub == m_openSubGroup)
            continue;
        // Elements of a closed sub group cannot stay selected, so the selection is left within the
        // open one.
        for (int i = sub->GetElementCount() - 1; i >= 0; --i)
            if (CIIElement* element = CIIElement::GetModule(sub->GetElementList()->GetElementIfExists(i)))
                element->SetSelect(false);
    }
}
