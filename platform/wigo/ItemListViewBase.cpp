// CItemListViewBase: rows, their element items, selection, the view and
// the layout pass.
#include <algorithm>

#include "platform/fundo/KCommonAPI.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Messages.h"
#include "platform/wigo/ItemListView.h"
#include "platform/wigo/ItemModule.h"
#include "platform/wigo/ItemScrollView.h"

namespace {

// The id is asked for once, on the first call, and kept in the static, so RequestLayout posts
// under the same number that OnNotifyMessage compares with.
int LayoutMsgId()
{
    static const int id = CKCommonAPI::GetUniqueID(u"CItemListViewBase MSGID_LAYOUT");
    return id;
}

int EditMsgId()
{
    static const int id = CKCommonAPI::GetUniqueID(u"CItemListViewBase MSGID_EDITOPERATION");
    return id;
}

// How far (pixels) a press on a selected row moves before it drags rows.
constexpr int kReorderDragThreshold = 3;

// A line of rows a page key moves over: the rows the view holds, at least 1.
int RowsPerPage(const CItemListViewBase& list)
{
    const CRect view = list.GetViewofMap();
    int first = 0, last = -1;
    list.GetElementsInRect(view, first, last);
    // The range from GetElementsInRect includes its last row, so last - first is one less than the
    // rows touched: rows 10 to 19 give a step of 9. An empty range, 0 and -1, gives -1 and is
    // raised to 1.
    return std::max(1, last - first);
}

}  // namespace

// The hook module on every element item: it carries the row and passes the
// item's presses, clicks and draws to the list.
class CItemListViewBase::CElementLink : public CModuleStatics<CElementLink, CItemHookModule> {
public:
    CElementLink(CItem* item, CItemListViewBase* list) : CModuleStatics(item), m_list(list) {}

    CItemListViewBase* GetList() const { return m_list; }
    // Must equal the key under which m_items holds this item. MakeItem sets it, and DeleteElement
    // and ReplaceOrder write it again after renumbering; a stale value would send presses to the
    // wrong row.
    int m_row = -1;

    void OnLButtonDown(UINT flags, CPoint point) override { m_list->OnElementPress(m_row, flags, point, false); }
    void OnRButtonDown(UINT flags, CPoint point) override { m_list->OnElementPress(m_row, flags, point, true); }
    void OnLButtonDblClk(UINT flags, CPoint point) override
    {
        (void)flags, (void)point;
        m_list->OnElementDblClk(m_row);
    }
    void OnClick(UINT flags, CPoint point) override
    {
        (void)flags;
        m_list->OnElementClick(m_row, point);
    }
    void OnMouseMove(UINT flags, CPoint point, CItem* item) override
    {
        (void)item;
        m_list->OnElementMouseMove(m_row, GetItem(), flags, point);
    }
    void OnLButtonUp(UINT flags, CPoint point) override
    {
        (void)flags;
        m_list->OnElementLButtonUp(m_row, GetItem(), point);
    }
    // Losing the mouse capture drops the drag with the rows as they were, because the new order is
    // applied only on the button's release.
    void OnCaptureChanged() override { m_list->EndReorderDrag(); }
    void OnDraw(CKDib* dib, const CRect& rect, const CRect& clip) override
    {
        m_list->DrawElement(GetItem(), dib, rect, clip);
    }

private:
    CItemListViewBase* m_list;
};

// The hook module on the scroll view: its moves are the list's.
class CItemListViewBase::CScrollLink : public CModuleStatics<CScrollLink, CItemHookModule> {
public:
    CScrollLink(CItem* item, CItemListViewBase* list) : CModuleStatics(item), m_list(list) {}
    void OnScrollViewChangedView(bool user) override { m_list->OnScrollViewMoved(user); }

private:
    CItemListViewBase* m_list;
};

// ---- Scopes ----

CItemListViewBase::CAfterNotify::CAfterNotify(CItemListViewBase* list, bool userOperation)
    : m_scope(std::make_unique<CIIGroupManager::CAfterNotify>(list ? list->m_manager : nullptr, userOperation))
{}

CItemListViewBase::CAfterNotify::~CAfterNotify() = default;

// While such a scope lives, RequestLayout only marks the pass as pending and posts nothing. A null
// list leaves m_alive empty, which reads as expired, so the destructor then does nothing.
CItemListViewBase::CAfterRefresh::CAfterRefresh(CItemListViewBase* list)
    : m_list(list), m_alive(list ? list->m_life : nullptr)
{
    if (list)
        ++list->m_refreshDepth;
}

// A copy counts as a scope of its own because its destructor counts down too. A scope and one copy
// make a depth of 2, and only the second one to end brings it to 0 and lets the layout go.
CItemListViewBase::CAfterRefresh::CAfterRefresh(const CAfterRefresh& other)
    : m_list(other.m_list), m_alive(other.m_alive)
{
    if (!m_alive.expired())
        ++m_list->m_refreshDepth;
}

CItemListViewBase::CAfterRefresh::~CAfterRefresh()
{
    // The life test comes first: with the list gone, m_list dangles and the count must not be
    // touched. The short circuit also ensures that the count goes down once for each scope of a
    // living list.
    if (m_alive.expired() || --m_list->m_refreshDepth > 0)
        return;
    if (m_list->m_layoutPending)
        m_list->RequestLayout();
}

CItemListViewBase::CRegulateElementAnime::CRegulateElementAnime(CItemListViewBase* list, bool regulate)
    : m_list(list), m_alive(list ? list->m_life : nullptr), m_regulate(regulate)
{
    if (!list)
        return;
    // The list's own setting and its inherit flag are both saved, even when regulate is false, and
    // the destructor puts them back. Nested scopes must end in reverse order, or an outer scope's
    // saved setting is overwritten by an inner one's.
    m_enable = list->GetAnimationEnableOwn(&m_inherit);
    if (regulate)
        ++list->m_regulateDepth;
}

CItemListViewBase::CRegulateElementAnime::~CRegulateElementAnime()
{
    if (m_alive.expired())
        return;
    if (m_regulate)
        --m_list->m_regulateDepth;
    m_list->SetAnimationEnable(m_enable, m_inherit);
}

// ---- Life ----

CItemListViewBase::CItemListViewBase() : m_manager(new CIIGroupManager(this))
{
    // From here on the manager works by row index, not by item, so a row can be selected or hold
    // the cursor while it has no element item.
    m_manager->SetRowMode(this);
    SetFocusRight(true);
}

void CItemListViewBase::SetProperties(const CProperties& properties)
{
    m_properties = properties;
    // The manager has to be told of this flag separately; changing m_properties alone would leave
    // its key handling out of step with the list.
    m_manager->SetRoundSelect(properties.m_bRoundSelect);
}

void CItemListViewBase::GetGroupRowKeySteps(int& line, int& page) const
{
    // Both steps come out at 1 or more, so a line or page key does not get a step of zero, even in
    // an empty list.
    line = std::max(1, GetElementsPerLineForKeys());
    page = RowsPerPage(*this);
}

CItemListViewBase::~CItemListViewBase()
{
    *m_life = false;
}

void CItemListViewBase::OnCreateEnd()
{
    CItem::OnCreateEnd();
    // The rows' parent is found in one of three ways: the map item of a CItemScrollView, a plain
    // client inside a scroll view of another type, or a plain client directly in the list when
    // there is no scroll view or its creation failed.
    if (!m_scrollView) {
        m_scrollView = NewScrollView();
        if (m_scrollView && !m_scrollView->Create(this)) {
            delete m_scrollView;
            m_scrollView = nullptr;
        }
        if (auto* view = dynamic_cast<CItemScrollView*>(m_scrollView)) {
            new CScrollLink(view, this);
            view->SetRect(GetClientRect());
            // The rows become children of the scroll view's map, so they keep map coordinates and
            // a scroll does not have to move each of them.
            m_client = view->GetMapCItem();
        }
    }
    if (!m_client) {
        m_client = new CItem;
        m_client->SetDefaultDrawEnable(false);
        // Presses between the rows reach the list.
        m_client->SetAcceptMouse(ACCEPTMOUSE_OWNOFF);
        m_client->Create(m_scrollView ? m_scrollView : this);
        m_client->SetRect(GetClientRect());
    }
    RequestLayout();
}

void CItemListViewBase::OnDestroy()
{
    // The item pointers are forgotten before the base tears the item down, so code reached from
    // there finds no stale ones. With m_client null, MakeItem has no parent and RunLayout returns
    // early.
    m_items.clear();
    m_client = nullptr;
    m_scrollView = nullptr;
    // A flag left set would make RequestLayout believe a message is still on its way and post none
    // if the list is created again.
    m_layoutPosted = false;
    CItem::OnDestroy();
}

void CItemListViewBase::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(u"CItemListViewBase");
}

bool CItemListViewBase::ExistClassName(const CString& name) const
{
    return name == u"CItemListViewBase" || CItem::ExistClassName(name);
}

CItem* CItemListViewBase::NewElement()
{
    return new CItem;
}

CItem* CItemListViewBase::NewScrollView()
{
    return new CItemScrollView;
}

CItem* CItemListViewBase::NewColumnHeader()
{
    return nullptr;
}

CItemScrollView* CItemListViewBase::GetItemScrollView() const
{
    return dynamic_cast<CItemScrollView*>(m_scrollView);
}

CItemScrollView::CLayout CItemListViewBase::GetScrollViewLayout() const
{
    const CItemScrollView* view = GetItemScrollView();
    return view ? view->GetLayout() : CItemScrollView::CLayout();
}

void CItemListViewBase::SetScrollViewLayout(const CItemScrollView::CLayout& layout)
{
    CItemScrollView* view = GetItemScrollView();
    // Without a scroll view the layout is dropped, not remembered. An equal layout returns early
    // and costs no new layout pass.
    if (!view || view->GetLayout() == layout)
        return;
    view->SetLayout(layout);
    // The map's width follows the client's in the report view.
    PlaceScrollView();
    RequestLayout();
}

void CItemListViewBase::SetScrollBarVisible(int vh, int mode)
{
    // A copy is changed and handed back, so SetScrollViewLayout can see whether anything differs.
    // Any vh other than VHMODE_VERTICAL sets the horizontal mode.
    CItemScrollView::CLayout layout = GetScrollViewLayout();
    (vh == CItemScrollBar::VHMODE_VERTICAL ? layout.m_nVerticalMode : layout.m_nHorizontalMode) = mode;
    SetScrollViewLayout(layout);
}

CSize CItemListViewBase::CalcJustListViewBaseSize(const CSize& mapSize) const
{
    // Works out the outer size at which the map just fits. The sums are kept in 64 bits and
    // clamped only at the end, so a huge map cannot wrap round. A map of 200 x 1000 with blanks of
    // 2 on each side, a header of 20 and no scroll view gives 204 x 1024.
    long long cx = std::max<LONG>(mapSize.cx, 0) + m_clientBlank.left + m_clientBlank.right;
    long long cy = std::max<LONG>(mapSize.cy, 0) + m_clientBlank.top + m_clientBlank.bottom + GetHeaderHeight();
    if (const CItemScrollView* view = GetItemScrollView()) {
        const CItemScrollView::CLayout& layout = view->GetLayout();
        cx +=
            layout.m_rcFrame.left + layout.m_rcFrame.right + layout.m_rcClientBlank.left + layout.m_rcClientBlank.right;
        cy +=
            layout.m_rcFrame.top + layout.m_rcFrame.bottom + layout.m_rcClientBlank.top + layout.m_rcClientBlank.bottom;
        // Only a bar in the SHOW mode takes room here; a bar in another mode adds nothing to the
        // size.
        if (view->GetScrollBar(CItemScrollBar::VHMODE_VERTICAL) &&
            layout.m_nVerticalMode == CItemScrollView::SCROLLBARMODE_SHOW)
            cx += layout.m_nVerticalWidth;
        if (view->GetScrollBar(CItemScrollBar::VHMODE_HORIZONTAL) &&
            layout.m_nHorizontalMode == CItemScrollView::SCROLLBARMODE_SHOW)
            cy += layout.m_nHorizontalHeight;
    }
    auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, 0, 0x7FFFFFFF)); };
    return CSize(clamp(cx), clamp(cy));
}

void CItemListViewBase::OnScrollViewMoved(bool user)
{
    const CItemScrollView* view = GetItemScrollView();
    // An unchanged position ends the matter here, so a report of a move the list already knows
    // raises no second notice.
    if (!view || view->GetViewPos() == m_view)
        return;
    m_view = view->GetViewPos();
    // RequestLayout sets m_placePending, but a scroll leaves the rows' map coordinates alone.
    // Putting the old value back spares placing every item again, while a placing that was already
    // due stays due.
    const bool place = m_placePending;
    RequestLayout();
    m_placePending = place;
    RaiseViewChanged(user);
}

void CItemListViewBase::PlaceScrollView()
{
    CItemScrollView* view = GetItemScrollView();
    if (!view)
        return;
    view->SetRect(GetClientRect());
    view->SetMapSize(GetNeedMapSize());
}

CItem* CItemListViewBase::GetRowsParent() const
{
    return m_client;
}

// ---- Rows and element items ----

CItem* CItemListViewBase::CreateElement()
{
    // Passing an array makes CreateElements build the item at once, even with virtual rows, and
    // pin it. The array is checked as well as the result because the row is counted even when its
    // item could not be made.
    CItemPtrArray out;
    if (CreateElements(1, &out) != 1 || out.GetSize() != 1)
        return nullptr;
    return out[0];
}

int CItemListViewBase::CreateElements(int n, CItemPtrArray* out)
{
    // The limit is tested as kAll - n, because m_rowCount + n could overflow before it was
    // compared.
    if (n <= 0 || !IsCreated() || m_rowCount > kAll - n)
        return 0;
    const int first = m_rowCount;
    // The count grows before the manager and OnRowsInserted are told, so what they call already
    // finds the new rows in range.
    m_rowCount += n;
    m_manager->InsertRows(first, n);
    OnRowsInserted(first, n);
    // With virtual rows and no array to fill, nothing is built here; the layout pass makes the
    // items that come into view.
    const bool makeNow = out || !m_virtual;
    if (makeNow) {
        CItemPtrArray made;
        for (int i = first; i < first + n; ++i) {
            CItem* item = MakeItem(i);
            if (!item)
                continue;
            made.Add(item);
            if (out) {
                out->Add(item);
                // A row whose item is handed out is pinned, so the layout pass does not delete the
                // item behind the caller's back when it leaves the view.
                m_pinned.Insert(i);
            }
        }
        if (made.GetSize() > 0) {
            // The handler may destroy the list. In that case the function leaves without touching
            // a member, still reporting the rows as created.
            const CGuard alive(this);
            OnListViewElementsCreated(made);
            if (!alive.IsAlive())
                return n;
        }
    }
    RequestLayout();
    OnListViewNeedMapSizeChanged();
    return n;
}

bool CItemListViewBase::DeleteElement(int index)
{
    return DeleteElement(CKRange<int>(index, index + 1));
}

bool CItemListViewBase::DeleteElement(const CKRange<int>& range)
{
    // The range is half open and cut to the rows there are: with 5 rows, the range 3 to 9 becomes
    // 3 to 5, a count of 2. A range that holds no row returns false and changes nothing.
    const int first = std::max(0, range.GetFirst());
    const long long end = std::min<long long>(m_rowCount, range.GetLast());
    if (first >= end)
        return false;
    const int count = static_cast<int>(end - first);
    const CGuard alive(this);
    OnBeforeDeleteRows(first, count);
    // True here means that there were rows to delete, even though the handler took the whole list
    // away.
    if (!alive.IsAlive())
        return true;
    // The items of the deleted rows go; the later ones move up.
    std::map<int, CItem*> items;
    // The items are only collected here and deleted once the manager, the row count and the links
    // have their new numbers, so code run by a delete does not see half-moved rows. Deleting rows
    // 3 and 4 turns row 7 into row 5.
    std::vector<CItem*> doomed;
    for (const auto& [row, item] : m_items) {
        if (row < first)
            items.emplace(row, item);
        else if (row >= end)
            items.emplace(row - count, item);
        else
            doomed.push_back(item);
    }
    // Called while m_items still has the old numbering, so a handler can look the item up under
    // the row it is given.
    for (const auto& [row, item] : m_items)
        if (row >= first && row < end)
            OnElementItemReleasing(row, item);
    m_items.swap(items);
    // The keep counts move with their rows, and those of deleted rows are dropped. A row kept as 7
    // must be released as 6 once row 2 has been deleted.
    std::map<int, int> kept;
    for (const auto& [row, n] : m_kept)
        if (row < first)
            kept.emplace(row, n);
        else if (row >= end)
            kept.emplace(row - count, n);
    m_kept.swap(kept);
    m_pinned.DeleteRows(first, count);
    {
        CAfterNotify scope(this);
        // The manager moves the selection, cursor, anchor and bound elements.
        m_manager->DeleteRows(first, count);
        m_rowCount -= count;
        OnRowsDeleted(first, count);
        for (auto& [row, item] : m_items)
            if (CElementLink* link = CElementLink::GetModule(item))
                link->m_row = row;
        for (CItem* item : doomed)
            delete item;
        // Deleting an item can run code that destroys the list, so its life is tested again before
        // the next call on it.
        if (!alive.IsAlive())
            return true;
        OnGroupManagerReleaseElement(first, count);
    }
    if (!alive.IsAlive())
        return true;
    RequestLayout();
    OnListViewNeedMapSizeChanged();
    return true;
}

bool CItemListViewBase::ReplaceOrder(int index, const CUIntArray& moved)
{
    const int count = m_rowCount;
    if (moved.GetSize() <= 0)
        return false;
    // The whole request is checked before anything changes: a row out of range or named twice
    // returns false with the order untouched.
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    for (INT_PTR i = 0; i < moved.GetSize(); ++i) {
        const UINT p = moved[i];
        if (p >= static_cast<UINT>(count) || taken[p])
            return false;
        taken[p] = true;
    }
    // order[new] = old; where[old] = new.
    const int before = std::clamp(index, 0, count);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    // index counts in the old numbering, so moved rows that stood before it shift the insert point
    // up. With 5 rows, index 4 and moved {1, 2}, rows 0 and 3 come first, insertAt is 2 and the
    // order becomes 0, 3, 1, 2, 4.
    int insertAt = 0;
    for (int p = 0; p < before; ++p)
        if (!taken[static_cast<std::size_t>(p)]) {
            order.push_back(p);
            ++insertAt;
        }
    for (INT_PTR i = 0; i < moved.GetSize(); ++i)
        order.push_back(static_cast<int>(moved[i]));
    for (int p = before; p < count; ++p)
        if (!taken[static_cast<std::size_t>(p)])
            order.push_back(p);
    // The inverse of order, needed because the maps below go from an old row to its new one. For
    // the order 0, 3, 1, 2, 4, old row 3 maps to 1 and old row 1 to 2.
    std::vector<int> where(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        where[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    // A number outside the rows passes through unchanged, which keeps the lookup inside the
    // vector.
    auto to = [&](int row) { return row < 0 || row >= count ? row : where[static_cast<std::size_t>(row)]; };

    std::map<int, CItem*> items;
    for (const auto& [row, item] : m_items)
        items.emplace(to(row), item);
    m_items.swap(items);
    std::map<int, int> kept;
    for (const auto& [row, n] : m_kept)
        kept.emplace(to(row), n);
    m_kept.swap(kept);
    auto remap = [&](CItemListRowSet& set) {
        CItemListRowSet moved;
        for (int row : set.Rows())
            moved.Insert(to(row));
        set = moved;
    };
    remap(m_pinned);
    // The manager moves the selection, cursor, anchor and bound elements.
    m_manager->ReorderRows(order);
    OnRowsReordered(order);
    for (auto& [row, item] : m_items)
        if (CElementLink* link = CElementLink::GetModule(item))
            link->m_row = row;
    PlaceAllItems();
    RefreshItems(false);
    CKRange<int> range(insertAt, insertAt + static_cast<int>(moved.GetSize()));
    CUIntArray newOrder;
    newOrder.SetSize(count);
    for (int i = 0; i < count; ++i)
        newOrder[i] = static_cast<UINT>(order[static_cast<std::size_t>(i)]);
    CUIntArray movedCopy(moved);
    // The handler gets index as the caller gave it, not clamped; the place where the moved rows
    // now stand is in range, whose end is exclusive.
    OnGroupManagerElementOrderChanged(index, movedCopy, range, newOrder);
    return true;
}

int CItemListViewBase::GetReplaceInsertIndex(CPoint mapPoint) const
{
    // A drop on a row inserts before that row. A point on no row, such as the blank below the last
    // one, gives m_rowCount, which appends.
    const int row = GetElementFromMapPoint(mapPoint);
    return row < 0 ? m_rowCount : row;
}

CItem* CItemListViewBase::GetElement(int index)
{
    if (index < 0 || index >= m_rowCount)
        return nullptr;
    // The pin keeps the returned pointer from being deleted by a later layout pass, and it stays
    // until the row is deleted. GetElementIfExists looks an item up without pinning it.
    m_pinned.Insert(index);
    if (CItem* item = GetElementIfExists(index))
        return item;
    CItem* item = MakeItem(index);
    if (item) {
        CItemPtrArray made;
        made.Add(item);
        // The handler may delete the very item it is told about; the reference then gives null
        // instead of a dangling pointer.
        const CItemRef alive(item);
        OnListViewElementsCreated(made);
        return alive.GetAlive();
    }
    return nullptr;
}

CItem* CItemListViewBase::GetElementIfExists(int index) const
{
    const auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second;
}

int CItemListViewBase::GetElementIndex(const CItem* item) const
{
    const CElementLink* link = CElementLink::GetModule(item);
    // An item can carry the link of another list, so the owner is compared before its row number
    // is trusted as one of ours.
    return link && link->GetList() == this ? link->m_row : -1;
}

CItemListViewBase* CItemListViewBase::GetListViewOfElement(const CItem* item)
{
    const CElementLink* link = CElementLink::GetModule(item);
    return link ? link->GetList() : nullptr;
}

CItem* CItemListViewBase::KeepElement(int index)
{
    if (index < 0 || index >= m_rowCount)
        return nullptr;
    // Unlike the pin of GetElement, this is a count: each call needs its own ReleaseKeepElement.
    // It goes up before the item is made and stays up even if null is returned.
    ++m_kept[index];
    if (CItem* item = GetElementIfExists(index))
        return item;
    CItem* item = MakeItem(index);
    if (item) {
        CItemPtrArray made;
        made.Add(item);
        const CItemRef alive(item);
        OnListViewElementsCreated(made);
        return alive.GetAlive();
    }
    return nullptr;
}

void CItemListViewBase::ReleaseKeepElement(int index)
{
    const auto it = m_kept.find(index);
    if (it == m_kept.end())
        return;
    if (--it->second <= 0) {
        m_kept.erase(it);
        // With no holder left, the next pass may delete the item if the rows are virtual and the
        // row is out of view and not pinned.
        RequestLayout();
    }
}

void CItemListViewBase::SetVirtualRows(bool on)
{
    if (m_virtual == on)
        return;
    m_virtual = on;
    // The pass does the switch: turned on, it releases items out of view that are neither pinned
    // nor kept; turned off, it makes an item for every row that lacks one.
    RequestLayout();
}

CItem* CItemListViewBase::MakeItem(int index)
{
    // The caller must know that the row has no item yet, since the entry in m_items is
    // overwritten. OnListViewElementsCreated is also left to the caller, which can then report
    // many items in one call.
    CItem* parent = GetRowsParent();
    if (!parent)
        return nullptr;
    CItem* item = NewElement();
    if (!item)
        return nullptr;
    // Bound before anything loads into it, so that its looks follow the row.
    CElementLink* link = new CElementLink(item, this);
    link->m_row = index;
    CIIGroupElement::CreateModule(item)->BindRow(m_manager, index);
    // An item that fails to be created is deleted before it enters m_items, so the map holds only
    // created ones.
    if (!item->Create(parent)) {
        delete item;
        return nullptr;
    }
    m_items[index] = item;
    PlaceItem(index, item);
    OnElementItemMade(index, item);
    return item;
}

void CItemListViewBase::ReleaseItem(int index)
{
    const auto it = m_items.find(index);
    if (it == m_items.end())
        return;
    CItem* item = it->second;
    // The hook runs while the item can still be found by its row. The erase then goes by key, as
    // the hook may have changed the map, and comes before the delete so that no lookup meets a
    // dying item.
    OnElementItemReleasing(index, item);
    m_items.erase(index);
    delete item;
}

void CItemListViewBase::PlaceItem(int index, CItem* item, bool atOnce)
{
    // Without a scroll view, a row at 500 in the map with the view at 480 is placed at 20 in the
    // client.
    CRect rect = GetElementRect(index);
    // On a scroll view's map the rows lie in map coordinates.
    if (!GetItemScrollView())
        rect.OffsetRect(-m_view.x, -m_view.y);
    // An equal rectangle is not enough to stop: an item under way may just be passing it towards
    // some other place.
    if (item->GetRect() == rect && !item->IsMoving())
        return;
    if ((atOnce || m_regulateDepth > 0) && item->IsAnimationEnable())
        item->Move(0, rect);  // at once, ending a move under way
    else
        item->SetRect(rect);
}

void CItemListViewBase::PlaceAllItems(bool atOnce)
{
    for (const auto& [row, item] : m_items)
        PlaceItem(row, item, atOnce);
    OnElementItemsPlaced();
}

// ---- The layout pass ----

void CItemListViewBase::RequestLayout()
{
    // Both flags are set before the early return, so the work is remembered when nothing is
    // posted. Many requests share one message, and a failed post leaves m_layoutPosted false for
    // the next request to try again.
    m_layoutPending = true;
    m_placePending = true;
    if (m_layoutPosted || m_refreshDepth > 0 || !IsCreated())
        return;
    m_layoutPosted = PostMessageW(CItemsMsg(LayoutMsgId()), -1);
}

void CItemListViewBase::RunPendingLayout()
{
    // A message that arrives after the work was already done finds nothing pending and costs
    // nothing.
    if (m_layoutPending)
        RunLayout();
}

void CItemListViewBase::RunLayout()
{
    // Cleared before the work starts, so that a request made during the pass is kept for another
    // pass and not wiped at its end.
    m_layoutPending = false;
    if (!m_client)
        return;
    const CGuard alive(this);
    if (GetItemScrollView())
        PlaceScrollView();
    else
        m_client->SetRect(GetClientRect());
    // The same position is set again to have it clamped: rows may have gone and the map shrunk.
    // This has to come before the visible rows are worked out from the view.
    SetViewPosition(m_view);
    std::vector<int> rows;
    if (!m_virtual) {
        // Every row keeps its item: rows without one are looked for only
        // when there are some.
        if (static_cast<int>(m_items.size()) < m_rowCount)
            for (int i = 0; i < m_rowCount; ++i)
                if (!m_items.count(i))
                    rows.push_back(i);
    } else {
        int first = 0, last = -1;
        GetElementsInRect(GetViewofMap(), first, last);
        // The rows are gathered first because ReleaseItem erases from m_items, which must not
        // happen under the loop. With rows 10 to 19 in view, row 8 goes, while a pinned or kept
        // row 5 stays.
        std::vector<int> release;
        for (const auto& [row, item] : m_items)
            if ((row < first || row > last) && !m_pinned.Contains(row) && !m_kept.count(row))
                release.push_back(row);
        for (int row : release)
            ReleaseItem(row);
        for (int i = std::max(0, first); i <= last && i < m_rowCount; ++i)
            if (!m_items.count(i))
                rows.push_back(i);
    }
    CItemPtrArray made;
    for (int row : rows)
        if (CItem* item = MakeItem(row))
            made.Add(item);
    // After a mere scroll on the map with no new items, nothing needs placing and only
    // OnElementItemsPlaced is called.
    const bool place = m_placePending || made.GetSize() > 0;
    m_placePending = false;
    if (place)
        PlaceAllItems();
    else
        OnElementItemsPlaced();
    if (made.GetSize() > 0 && alive.IsAlive())
        OnListViewElementsCreated(made);
}

void CItemListViewBase::OnNotifyMessage(const CItemsMsg& msg)
{
    if (msg.m_nMsgID == LayoutMsgId()) {
        // Cleared even inside a refresh scope. The pending flag stays set there, and the end of
        // the last CAfterRefresh posts a new message.
        m_layoutPosted = false;
        // Inside a refresh scope the pass waits for its end.
        if (m_refreshDepth == 0)
            RunPendingLayout();
        return;
    }
    if (msg.m_nMsgID == EditMsgId()) {
        OnEditTimerElapsed(msg.m_nParam1, CPoint(msg.m_nParam2, msg.m_nParam3));
        return;
    }
    CItem::OnNotifyMessage(msg);
}

void CItemListViewBase::OnChangedSize(bool animating)
{
    CItem::OnChangedSize(animating);
    if (GetItemScrollView())
        PlaceScrollView();
    else if (m_client)
        m_client->SetRect(GetClientRect());
    // The child is fitted to the new size at once; the rows themselves wait for the layout pass,
    // so a run of size changes shares one.
    RequestLayout();
}

// ---- Selection ----

void CItemListViewBase::SetSelectMode(int mode)
{
    if (mode < CIIGroupManager::SELECTMODE_DISABLESELECT || mode > CIIGroupManager::SELECTMODE_MULTISELECT)
        return;
    // The mode is set first, then the selection is cut down to what it allows: nothing when
    // selecting is disabled, and only the row from GetSelectedElement when several were selected
    // in single mode.
    m_manager->SetSelectMode(mode);
    if (mode == CIIGroupManager::SELECTMODE_DISABLESELECT)
        SetSelectAll(false);
    else if (mode == CIIGroupManager::SELECTMODE_SINGLESELECT && GetSelectedCount() > 1)
        SetElementSelect(GetSelectedElement(), true, true);
}

bool CItemListViewBase::SetElementSelect(int index, bool select, bool single, bool userOperation)
{
    return single ? m_manager->SetSelectSingle(index, select, userOperation)
                  : m_manager->SetSelect(index, select, userOperation);
}

bool CItemListViewBase::SetSelectAll(bool select, bool userOperation)
{
    return m_manager->SetSelectAll(select, userOperation);
}

bool CItemListViewBase::SetSelectRange(int from, int to, bool userOperation)
{
    return m_manager->AddSelectRange(from, to, userOperation);
}

void CItemListViewBase::SetCursorElement(int index, bool userOperation)
{
    m_manager->SetCursorElement(index, userOperation);
}

// ---- Input ----

void CItemListViewBase::OnElementPress(int row, UINT flags, CPoint point, bool right)
{
    const CGuard alive(this);
    SetFocus();
    // Taking the focus can run other code, so both the list's life and the row number are tested
    // after it.
    if (!alive.IsAlive() || row < 0 || row >= m_rowCount)
        return;
    if (IsDefaultOperationDisable()) {
        // The owner selects; its selected rows may still be dragged into
        // a new order when the list allows it.
        EndReorderDrag();
        if (!right && !(flags & (MK_SHIFT | MK_CONTROL)) && IsElementSelected(row) && OnIsOrderReplaceable()) {
            m_reorder.row = row;
            // The release of an undragged press must not select here, as selection belongs to the
            // owner; OnElementLButtonUp returns early on this flag.
            m_reorder.selectOnRelease = false;
            if (CItem* element = GetElementIfExists(row))
                m_reorder.start = ElementToMap(element, point);
        }
        return;
    }
    // A press while an edit waits is the second click of a double click.
    bool waiting = false;
    const CItemsMsgQueArray queue = GetItemsMsgQue();
    for (INT_PTR i = 0; i < queue.GetSize(); ++i)
        waiting = waiting || queue[i].GetMessageW().m_nMsgID == EditMsgId();
    if (waiting)
        DeleteItemsMsgQueByMsgID(EditMsgId());
    // Worked out before the press moves the cursor. Only a left press on the row that was already
    // the selected cursor can lead to an edit; the press that first selects a row cannot.
    m_pressOnSelectedCursor = !right && !waiting && row == GetCursorElement() && IsElementSelected(row);
    CAfterNotify scope(this, true);
    EndReorderDrag();
    if (!right && !(flags & (MK_SHIFT | MK_CONTROL)) && IsElementSelected(row) && OnIsOrderReplaceable()) {
        // The selection stays for a drag; the release settles it.
        m_reorder.row = row;
        if (CItem* element = GetElementIfExists(row))
            m_reorder.start = ElementToMap(element, point);
        // Only the cursor moves. With rows 2 to 4 selected, a press on 3 keeps all three for a
        // drag, and a release without one narrows the selection to 3.
        SetCursorElement(row, true);
        return;
    }
    m_manager->OnRowPress(row, flags, right);
}

void CItemListViewBase::OnElementClick(int row, CPoint point)
{
    if (!m_pressOnSelectedCursor || row < 0)
        return;
    m_pressOnSelectedCursor = false;
    CItemsMsg msg(EditMsgId());
    msg.m_nParam1 = row;
    msg.m_nParam2 = point.x;
    msg.m_nParam3 = point.y;
    // An earlier wait is removed first, so one edit at most is due. The message is delayed by the
    // double-click time, which lets a second press cancel it.
    DeleteItemsMsgQueByMsgID(EditMsgId());
    PostMessageW(msg, static_cast<int>(GetDoubleClickTime()));
}

void CItemListViewBase::OnElementDblClk(int row)
{
    (void)row;
    // A double click is not an edit.
    m_pressOnSelectedCursor = false;
    DeleteItemsMsgQueByMsgID(EditMsgId());
}

void CItemListViewBase::OnEditTimerElapsed(int row, CPoint point)
{
    // Rows may have been deleted while the message waited, so the number is checked again.
    if (row < 0 || row >= m_rowCount)
        return;
    const CGuard alive(this);
    OnListViewEditOperation(row, point);
    if (alive.IsAlive())
        CallHookModule(&CItemInterface::OnListViewEditOperation, row, point);
}

CPoint CItemListViewBase::ElementToMap(const CItem* element, CPoint point) const
{
    // point is relative to the element. With the element at 20 in the client, a point at 5 and the
    // view at 480, the map position is 505. Map positions stay comparable when the view scrolls
    // during a drag.
    CPoint at = point + element->GetRect().TopLeft();
    // Without a scroll view the rows lie in the client at minus the view.
    if (!GetItemScrollView())
        at += m_view;
    return at;
}

void CItemListViewBase::EndReorderDrag()
{
    m_reorder = CReorder();
}

void CItemListViewBase::OnElementLButtonUp(int row, CItem* element, CPoint point)
{
    // The state is copied and cleared first, so handlers called by the selection or ReplaceOrder
    // below find no drag under way.
    const CReorder reorder = m_reorder;
    EndReorderDrag();
    if (reorder.row < 0 || reorder.row != row)
        return;
    if (!reorder.dragging) {
        if (!reorder.selectOnRelease)
            return;
        // Not dragged: the press selects its row alone after all.
        CAfterNotify scope(this, true);
        SetElementSelect(row, true, true, true);
        SetAnchorElement(row);
        return;
    }
    const CPoint at = ElementToMap(element, point);
    // A release outside the visible part of the map gives the drag up and leaves the order alone.
    if (!GetViewofMap().PtInRect(at))
        return;
    CUIntArray moved;
    // The whole selection moves, not just the row that was pressed.
    GetSelectedElements(moved);
    if (moved.GetSize() > 0)
        ReplaceOrder(GetReplaceInsertIndex(at), moved);
}

void CItemListViewBase::OnElementMouseMove(int row, CItem* element, UINT flags, CPoint point)
{
    if (m_reorder.row >= 0 && m_reorder.row == row) {
        // The button is no longer down, so its release went unseen; the drag ends without moving a
        // row.
        if (!(flags & MK_LBUTTON)) {
            EndReorderDrag();
        } else {
            const CPoint at = ElementToMap(element, point);
            // More than 3 pixels on either axis starts the drag: 3 does not, 4 does. Once begun it
            // stays a drag, even if the mouse returns to its start.
            if (!m_reorder.dragging && (std::abs(at.x - m_reorder.start.x) > kReorderDragThreshold ||
                                        std::abs(at.y - m_reorder.start.y) > kReorderDragThreshold)) {
                m_reorder.dragging = true;
                // A drag is no edit.
                m_pressOnSelectedCursor = false;
                DeleteItemsMsgQueByMsgID(EditMsgId());
            }
            if (m_reorder.dragging)
                m_reorder.insert = GetReplaceInsertIndex(at);
            // While a press is held for a drag, the cursor does not follow the mouse, whatever
            // m_bElemCurFromMouseMove says.
            return;
        }
    }
    if (m_properties.m_bElemCurFromMouseMove && row != GetCursorElement())
        SetCursorElement(row, true);
}

void CItemListViewBase::OnLButtonDown(UINT flags, CPoint point)
{
    CItem::OnLButtonDown(flags, point);
    SetFocus();
    if (m_properties.m_bRemoveSelectionOnClickExceptElement && !IsDefaultOperationDisable())
        SetSelectAll(false, true);
}

bool CItemListViewBase::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const CGuard alive(this);
    const int cursor = GetCursorElement();
    if (m_manager->OnKeyDown(key, repeat, flags)) {
        // The view follows a cursor the key moved.
        if (alive.IsAlive() && GetCursorElement() != cursor)
            MoveViewForElement(GetCursorElement());
        return true;
    }
    // If the key's handling destroyed the list, the key is reported as handled and the base is not
    // called on a dead object.
    return !alive.IsAlive() || CItem::OnKeyDown(key, repeat, flags);
}

bool CItemListViewBase::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (GetItemScrollView())
        return CItem::OnMouseWheel(flags, delta, point);
    // One notch moves three times the height of row 0. With rows of 20 pixels, a delta of 120
    // takes the view up by 60. The lower bound of 1 keeps the step above zero when the height is
    // zero.
    const int step = std::max(1, GetElementRect(0).Height()) * 3;
    const CPoint before = m_view;
    SetViewPosition(CPoint(m_view.x, m_view.y - delta / WHEEL_DELTA * step));
    if (m_view != before)
        RaiseViewChanged(true);
    return true;
}

// ---- The view ----

CRect CItemListViewBase::GetClientRect() const
{
    CRect rect = GetRectMyScale();
    rect.left += m_clientBlank.left;
    rect.top += m_clientBlank.top + GetHeaderHeight();
    rect.right -= m_clientBlank.right;
    rect.bottom -= m_clientBlank.bottom;
    // Blanks or a header larger than the list would turn the rectangle inside out; it is closed to
    // zero size instead, so widths and heights are not negative.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    return rect;
}

void CItemListViewBase::SetClientBlank(const CRect& blank)
{
    if (m_clientBlank == blank)
        return;
    m_clientBlank = blank;
    if (GetItemScrollView())
        PlaceScrollView();
    else if (m_client)
        m_client->SetRect(GetClientRect());
    RequestLayout();
}

CRect CItemListViewBase::GetViewofMap() const
{
    const CItemScrollView* view = GetItemScrollView();
    const CRect client = view ? view->GetClientRect() : GetClientRect();
    return CRect(m_view.x, m_view.y, m_view.x + client.Width(), m_view.y + client.Height());
}

CSize CItemListViewBase::GetMapSize() const
{
    const CSize need = GetNeedMapSize();
    const CItemScrollView* view = GetItemScrollView();
    const CRect client = view ? view->GetClientRect() : GetClientRect();
    // The map is never smaller than the client, so short content fills the view and leaves no room
    // to scroll.
    return CSize(std::max(need.cx, static_cast<LONG>(client.Width())),
                 std::max(need.cy, static_cast<LONG>(client.Height())));
}

void CItemListViewBase::SetViewPosition(CPoint point, int n)
{
    (void)n;
    CItemScrollView* scroll = GetItemScrollView();
    // The scroll view gets the current map size before the position, so the new position is set
    // against the rows as they now are.
    if (scroll)
        scroll->SetMapSize(GetNeedMapSize());
    const CSize map = GetMapSize();
    const CRect client = scroll ? scroll->GetClientRect() : GetClientRect();
    const LONG maxX = std::max<LONG>(0, map.cx - client.Width());
    const LONG maxY = std::max<LONG>(0, map.cy - client.Height());
    // The largest LONG stands for the far end. With a map of 1000 and a client of 300 the limit is
    // 700: 900 becomes 700 and -5 becomes 0.
    if (point.x == 0x7FFFFFFF || point.x > maxX)
        point.x = maxX;
    if (point.y == 0x7FFFFFFF || point.y > maxY)
        point.y = maxY;
    point.x = std::max<LONG>(0, point.x);
    point.y = std::max<LONG>(0, point.y);
    if (point == m_view)
        return;
    if (scroll) {
        scroll->SetViewPos(point);  // heard back through OnScrollViewMoved
        // If the move was not reported back, m_view is still behind, so the handler is called
        // directly to bring the two together.
        if (scroll->GetViewPos() != m_view)
            OnScrollViewMoved(false);
        return;
    }
    m_view = point;
    // The rows follow the view at once: a scroll is no move of theirs.
    PlaceAllItems(true);
    RequestLayout();
    const CGuard alive(this);
    OnListViewChangedView(false);
    if (alive.IsAlive())
        CallHookModule(&CItemInterface::OnListViewChangedView, false);
}

void CItemListViewBase::RaiseViewChanged(bool user)
{
    // The list's own override runs first, and the hook modules hear of it only if the list
    // outlived that call.
    const CGuard alive(this);
    OnListViewChangedView(user);
    if (alive.IsAlive())
        CallHookModule(&CItemInterface::OnListViewChangedView, user);
}

void CItemListViewBase::MoveViewForRect(const CRect& mapRect, int placement, int offset)
{
    (void)placement;
    const CRect view = GetViewofMap();
    CPoint to = m_view;
    // The view moves as little as it can, and not at all when the rectangle with its margin
    // already fits. With a view of 100 to 300 and a row of 290 to 330, offset 0, the view goes to
    // 130. If both edges stick out, the top wins.
    if (mapRect.top - offset < view.top)
        to.y = mapRect.top - offset;
    else if (mapRect.bottom + offset > view.bottom)
        to.y = mapRect.bottom + offset - view.Height();
    if (mapRect.left - offset < view.left)
        to.x = mapRect.left - offset;
    else if (mapRect.right + offset > view.right)
        to.x = std::min<LONG>(mapRect.left - offset, mapRect.right + offset - view.Width());
    SetViewPosition(to);
}

void CItemListViewBase::MoveViewForElement(int index, int placement, int offset)
{
    if (index >= 0 && index < m_rowCount)
        MoveViewForRect(GetElementRect(index), placement, offset);
}

void CItemListViewBase::MoveViewForElement(CItem* item, int placement, int offset)
{
    // An item that is not of this list gives -1, which the overload by index ignores.
    MoveViewForElement(GetElementIndex(item), placement, offset);
}

bool CItemListViewBase::IsElementInView(int index) const
{
    if (index < 0 || index >= m_rowCount)
        return false;
    CRect visible;
    return visible.IntersectRect(GetElementRect(index), GetViewofMap()) != 0;
}

CItemListViewBase* CItemListViewBase::GetListViewByScrollView(const CItem* scrollView)
{
    if (!scrollView)
        return nullptr;
    auto* list = dynamic_cast<CItemListViewBase*>(scrollView->GetParent());
    // Being a child of a list is not enough; the item must be the very one that the list holds as
    // its scroll view.
    return list && list->m_scrollView == scrollView ? list : nullptr;
}

int CItemListViewBase::GetElementFromMapPoint(CPoint point) const
{
    int first = 0, last = -1;
    // A one-pixel probe narrows the search to a few candidate rows. Each is then tested exactly,
    // so a gap between rows gives -1.
    GetElementsInRect(CRect(point.x, point.y, point.x + 1, point.y + 1), first, last);
    for (int i = first; i <= last; ++i)
        if (GetElementRect(i).PtInRect(point))
            return i;
    return -1;
}

// ---- Redrawing ----

void CItemListViewBase::RefreshItems(bool immediate)
{
    // Only rows that have an item are updated. The requested pass also makes up for rows in view
    // that have none yet.
    for (const auto& [row, item] : m_items)
        item->UpdateItem(immediate);
    RequestLayout();
}

void CItemListViewBase::RefreshItems(const CKRange<int>& range, bool immediate)
{
    // The map is sorted by row, so the walk starts at the first item in the range and stops at its
    // exclusive end, skipping rows without an item.
    for (auto it = m_items.lower_bound(range.GetFirst()); it != m_items.end() && it->first < range.GetLast(); ++it)
        it->second->UpdateItem(immediate);
    RequestLayout();
}

// ---- Drawing ----

void CItemListViewBase::DrawElement(CItem* element, CKDib* dib, const CRect& rect, const CRect& clip)
{
    // The guard is on the element, not the list: the begin hook or the column drawing may delete
    // it, and then neither the rest of the drawing nor the end hook may run on it.
    const CGuard alive(element);
    element->OnListViewElementDrawBegin(dib, rect, clip);
    if (!alive.IsAlive())
        return;
    DrawElementColumns(element, dib, rect, clip);
    if (alive.IsAlive())
        element->OnListViewElementDrawEnd(dib, rect, clip);
}

void CItemListViewBase::DrawElementColumns(CItem* element, CKDib* dib, const CRect& rect, const CRect& clip)
{
    (void)element, (void)dib, (void)rect, (void)clip;
}
