// CItemListView: view modes, layouts, columns and the two arrangements.
//
// Report view: row i lies at (0, i * (height + margin.cy)), as wide as the
// shown columns together (at least the element width); its cells are the
// shown columns side by side in column order. Icon view: a grid of element
// size plus margin, as many per line as the client width holds (at least
// one, or the layout's fixed count), each column at its icon-view
// rectangle.
#include <algorithm>

#include "platform/wigo/ItemListView.h"

#include "platform/wigo/ItemColumnHeader.h"
#include "platform/wigo/ItemModule.h"

namespace {

// Guards every use of a caller's mode as an index into m_layouts.
bool IsViewMode(int mode)
{
    return mode >= 0 && mode < CItemListView::kViewModeCount;
}

// The distance from the start of one element to the start of the next. The floor of 1 keeps
// divisions by it defined when size and margin add up to zero or less.
int Pitch(LONG size, LONG margin)
{
    return std::max<int>(1, static_cast<int>(size + margin));
}

}  // namespace

// On the column header: its changes are the list's.
class CItemListView::CHeaderLink : public CModuleStatics<CHeaderLink, CItemHookModule> {
public:
    CHeaderLink(CItem* item, CItemListView* list) : CModuleStatics(item), m_list(list) {}
    void OnColumnHeaderChangedColumnRect() override { m_list->SyncColumnsFromHeader(); }
    void OnColumnHeaderChangedStatus(CStringArray&) override { m_list->SyncColumnsFromHeader(); }
    void OnColumnHeaderOrderChanged(int, CStringArray&, CKRange<int>, CUIntArray&) override
    {
        m_list->SyncColumnsFromHeader();
    }
    void OnColumnHeaderResizeAreaDoubleClick(const CString& column) override { m_list->AutoSizeColumn(column); }

private:
    CItemListView* m_list;
};

// On a shared header: its column changes are the list's too. Several lists
// may share one header, each with a module of its own.
class CItemListView::CSharedHeaderLink : public CModuleStatics<CSharedHeaderLink, CItemHookModule> {
public:
    CSharedHeaderLink(CItem* item, CItemListView* list) : CModuleStatics(item), m_list(list) {}
    // The header's deletion deletes its modules: the list returns to its own.
    ~CSharedHeaderLink() override
    {
        // Not so when the list itself lets go: ReleaseSharedHeader clears m_sharedLink before it
        // deletes the module, so that deletion is not taken for the loss of the header.
        if (m_list->m_sharedLink == this)
            m_list->OnSharedHeaderGone();
    }
    bool IsSingleton() const override { return false; }
    void OnColumnHeaderChangedColumnRect() override { m_list->SyncColumnsFromHeader(); }
    void OnColumnHeaderChangedStatus(CStringArray&) override { m_list->SyncColumnsFromHeader(); }
    void OnColumnHeaderOrderChanged(int, CStringArray&, CKRange<int>, CUIntArray&) override
    {
        m_list->SyncColumnsFromHeader();
    }

private:
    CItemListView* m_list;
};

void CItemListView::CLayout::SetDefault()
{
    m_sizeElement = CSize(100, 20);
    m_sizeMargin = CSize(0, 0);
    m_nElementsPerRow = 0;
    m_bColumnHeaderVisible = true;
}

CItemListView::CItemListView()
{
    m_layouts[VIEWMODE_ICONVIEW].m_sizeElement = CSize(64, 64);
    m_layouts[VIEWMODE_ICONVIEW].m_sizeMargin = CSize(4, 4);
    m_layouts[VIEWMODE_ICONVIEW].m_bColumnHeaderVisible = false;
}

CItemListView::~CItemListView()
{
    // The module on a shared header points back at this list, so it must go before the list does;
    // the header may live on.
    ReleaseSharedHeader();
}

CItem* CItemListView::NewColumnHeader()
{
    return new CItemColumnHeader;
}

CItemColumnHeader* CItemListView::GetItemColumnHeader() const
{
    // Null when there is no header, as with a NewColumnHeader that returns null, or when it is of
    // another class. The column methods then work on m_columns alone.
    return dynamic_cast<CItemColumnHeader*>(m_header);
}

void CItemListView::OnCreateEnd()
{
    if (!m_header) {
        m_header = NewColumnHeader();
        if (m_header && !m_header->Create(this)) {
            delete m_header;
            m_header = nullptr;
        }
        if (CItemColumnHeader* header = GetItemColumnHeader()) {
            new CHeaderLink(header, this);
            // Columns added before the list was created join the header.
            for (const CColumn& column : std::vector<CColumn>(m_columns)) {
                // The loop runs over a copy of m_columns, because the link made above answers
                // header changes with SyncColumnsFromHeader, which swaps m_columns.
                header->AddColumn(column.name);
                CItemColumnHeader::CColumnInfo info;
                // Read back before it is changed, so that the fields not set here keep the
                // header's own values.
                header->GetColumnInfo(column.name, info);
                info.m_nWidth = column.width;
                info.Set(CItemColumnHeader::CColumnInfo::FLAG_VISIBLE, column.visible);
                header->SetColumnInfo(info);
            }
            PlaceHeader();
        }
    }
    CItemListViewBase::OnCreateEnd();
}

void CItemListView::OnDestroy()
{
    // The link goes first, so that changes of the shared header no longer reach a list that is
    // being taken apart.
    ReleaseSharedHeader();
    // The dynamic elements go with the tree.
    m_dynamicOf.clear();
    m_elementOfDynamic.clear();
    m_spareDynamic.clear();
    // From here PlaceHeader and GetItemColumnHeader find no header and do nothing with it.
    m_header = nullptr;
    CItemListViewBase::OnDestroy();
}

void CItemListView::OnChangedSize(bool animating)
{
    PlaceHeader();
    CItemListViewBase::OnChangedSize(animating);
}

void CItemListView::PlaceHeader()
{
    if (!m_header)
        return;
    const CRect& blank = GetClientBlank();
    const int height = GetHeaderHeight();
    // A height of 0 hides the list's own header; GetHeaderHeight gives it in icon view and while a
    // header is shared.
    m_header->SetVisible(height > 0);
    // The header spans the list's width less the blanks: in a list 200 wide with blanks of 10 and
    // 20 it runs from 10 to 180. The max keeps it from turning negative when the blanks exceed the
    // width.
    m_header->SetRect(CRect(blank.left, blank.top, std::max<int>(blank.left, GetRect().Width() - blank.right),
                            blank.top + std::max(height, 0)));
}

void CItemListView::OnListViewChangedView(bool user)
{
    CItemListViewBase::OnListViewChangedView(user);
    // Keeps the list's own header in step with sideways scrolling. A shared header is not moved
    // here, since other lists may scroll differently.
    if (CItemColumnHeader* header = GetItemColumnHeader())
        header->SetColumnsPositionX(GetViewofMap().left);
}

// ---- The shared header ----

void CItemListView::SetActiveColumnHeader(CItem* header)
{
    auto* shared = dynamic_cast<CItemColumnHeader*>(header);
    // Passing the list's own header ends the sharing, just as null or an item of another class
    // does.
    if (shared == m_header)
        shared = nullptr;
    if (shared && shared == m_sharedHeader.GetAlive())
        return;
    // Taken before the release, which clears what it is computed from. It tells a real return to
    // the list's own header from a call that changes nothing.
    const bool wasSharing = IsSharingHeader();
    ReleaseSharedHeader();
    if (!shared && !wasSharing)
        return;
    if (shared) {
        m_sharedHeader = CItemRef(shared);
        m_sharedLink = new CSharedHeaderLink(shared, this);
    }
    PlaceHeader();
    // Takes over the columns of the header now active, but only lays out again if they differ; the
    // OnColumnsChanged below is therefore needed even when both headers have the same columns.
    SyncColumnsFromHeader();
    // The header's room above the rows came or went.
    OnColumnsChanged();
}

CItem* CItemListView::GetActiveColumnHeader() const
{
    CItem* shared = m_sharedHeader.GetAlive();
    // Both the link and the shared item must still be there; otherwise the list's own header
    // answers.
    return shared && m_sharedLink ? shared : m_header;
}

CItemColumnHeader* CItemListView::GetActiveItemColumnHeader() const
{
    return dynamic_cast<CItemColumnHeader*>(GetActiveColumnHeader());
}

bool CItemListView::IsSharingHeader() const
{
    return m_sharedLink && m_sharedHeader.GetAlive();
}

void CItemListView::ReleaseSharedHeader()
{
    // Both members are cleared before DeleteHookModule, because the link's destructor calls
    // OnSharedHeaderGone as long as m_sharedLink still names it. The HasHookModule test leaves
    // alone a link that the header no longer holds.
    CSharedHeaderLink* link = m_sharedLink;
    m_sharedLink = nullptr;
    CItem* header = m_sharedHeader.Get();
    m_sharedHeader.Reset();
    if (link && header && header->HasHookModule(link))
        header->DeleteHookModule(link);
}

void CItemListView::OnSharedHeaderGone()
{
    // Called from the link's own destructor, so the link is only forgotten here, not deleted. With
    // the sharing over, PlaceHeader can give the list's own header its height again.
    m_sharedLink = nullptr;
    m_sharedHeader.Reset();
    PlaceHeader();
    RequestLayout();
}

void CItemListView::SyncColumnsFromHeader()
{
    // The list's own header reports here too while a shared one is active; since the active header
    // is the one read, such a change leaves the columns alone.
    const CItemColumnHeader* header = GetActiveItemColumnHeader();
    if (!header)
        return;
    CItemColumnHeader::CArrayColumnInfo infos;
    header->GetAllColumnInfo(infos);
    std::vector<CColumn> columns;
    for (INT_PTR i = 0; i < infos.GetSize(); ++i)
        columns.push_back(CColumn{infos[i].m_sName, infos[i].m_nWidth, infos[i].IsVisible()});
    const bool same =
        columns.size() == m_columns.size() &&
        std::equal(columns.begin(), columns.end(), m_columns.begin(), [](const CColumn& a, const CColumn& b) {
            return a.name == b.name && a.width == b.width && a.visible == b.visible;
        });
    // One change can arrive twice, through the hook module and through the setter's own call. The
    // second finds equal columns and stops here, which spares a second layout.
    if (same)
        return;
    m_columns.swap(columns);
    OnColumnsChanged();
}

void CItemListView::GetClassNames(CStringArray* names) const
{
    CItemListViewBase::GetClassNames(names);
    if (names)
        names->Add(u"CItemListView");
}

bool CItemListView::ExistClassName(const CString& name) const
{
    return name == u"CItemListView" || CItemListViewBase::ExistClassName(name);
}

// ---- View mode and layout ----

void CItemListView::SetViewMode(int mode)
{
    if (!IsViewMode(mode) || mode == m_viewMode)
        return;
    m_viewMode = mode;
    OnColumnsChanged();
    OnListViewChangedViewMode();
}

const CItemListView::CLayout& CItemListView::GetLayout(int mode) const
{
    // An unknown mode gets the report view's layout instead of reading outside the array.
    return m_layouts[IsViewMode(mode) ? mode : VIEWMODE_REPORTVIEW];
}

void CItemListView::GetLayout(CLayout layouts[kViewModeCount]) const
{
    for (int i = 0; i < kViewModeCount; ++i)
        layouts[i] = m_layouts[i];
}

void CItemListView::SetLayout(int mode, const CLayout& layout)
{
    if (!IsViewMode(mode) || m_layouts[mode] == layout)
        return;
    m_layouts[mode] = layout;
    OnColumnsChanged();
}

void CItemListView::SetLayout(const CLayout layouts[kViewModeCount])
{
    // Each layout goes through the single setter, so one that is unchanged causes no refresh.
    for (int i = 0; i < kViewModeCount; ++i)
        SetLayout(i, layouts[i]);
}

void CItemListView::SetElementRectSize(int mode, const CSize& size)
{
    if (!IsViewMode(mode))
        return;
    // Edited as a copy, so that SetLayout can compare it with the stored layout and skip the
    // refresh if nothing changed.
    CLayout layout = m_layouts[mode];
    layout.m_sizeElement = size;
    SetLayout(mode, layout);
}

void CItemListView::SetElementRectMargin(int mode, const CSize& margin)
{
    if (!IsViewMode(mode))
        return;
    CLayout layout = m_layouts[mode];
    layout.m_sizeMargin = margin;
    SetLayout(mode, layout);
}

CSize CItemListView::GetElementRectSizeAddMarign(int mode) const
{
    const CLayout& layout = GetLayout(mode);
    return CSize(layout.m_sizeElement.cx + layout.m_sizeMargin.cx, layout.m_sizeElement.cy + layout.m_sizeMargin.cy);
}

void CItemListView::SetColumnHeight(int height)
{
    // A negative height counts as 0, which hides the header.
    height = std::max(0, height);
    if (height == m_columnHeight)
        return;
    m_columnHeight = height;
    OnColumnsChanged();
}

int CItemListView::GetHeaderHeight() const
{
    // The list gives up room only in report view, for a header of its own that the layout shows.
    // While a header is shared, the rows start without that room.
    const bool shown = m_viewMode == VIEWMODE_REPORTVIEW && GetLayout(m_viewMode).m_bColumnHeaderVisible;
    return shown && HasColumnHeader() && !IsSharingHeader() ? m_columnHeight : 0;
}

void CItemListView::OnColumnsChanged()
{
    PlaceHeader();
    // The calls below may run code that destroys the list, so the guard is asked before the list
    // is touched again.
    const CGuard alive(this);
    RequestLayout();
    RefreshItems(false);
    if (alive.IsAlive())
        OnListViewNeedMapSizeChanged();
}

// ---- Columns ----

int CItemListView::FindColumn(const CString& name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool CItemListView::AddColumn(const CString& name, int width)
{
    if (name.IsEmpty())
        return false;
    // A name already present counts as success, but its width stays as it was.
    if (FindColumn(name) >= 0)
        return true;
    // Where there is a header, it holds the columns: the change is made there and copied back by
    // SyncColumnsFromHeader. Without one, m_columns is changed directly. The other methods that
    // change columns follow the same two paths.
    if (CItemColumnHeader* header = GetActiveItemColumnHeader()) {
        header->AddColumn(name);
        CItemColumnHeader::CColumnInfo info;
        header->GetColumnInfo(name, info);
        info.m_nWidth = std::max(0, width);
        header->SetColumnInfo(info);
        SyncColumnsFromHeader();
        return true;
    }
    m_columns.push_back(CColumn{name, std::max(0, width), true});
    OnColumnsChanged();
    return true;
}

bool CItemListView::DeleteColumn(const CString& name)
{
    // Only the column goes. Its entry in m_columnSettings stays, so a column added later under the
    // same name gets its icon-view rectangle back.
    const int i = FindColumn(name);
    if (i < 0)
        return false;
    if (CItemColumnHeader* header = GetActiveItemColumnHeader()) {
        header->DeleteColumn(name);
        SyncColumnsFromHeader();
        return true;
    }
    m_columns.erase(m_columns.begin() + i);
    OnColumnsChanged();
    return true;
}

bool CItemListView::SetColumnWidth(const CString& name, int width)
{
    const int i = FindColumn(name);
    if (i < 0)
        return false;
    width = std::max(0, width);
    if (CItemColumnHeader* header = GetActiveItemColumnHeader()) {
        CItemColumnHeader::CColumnInfo info;
        header->GetColumnInfo(name, info);
        info.m_nWidth = width;
        header->SetColumnInfo(info);
        SyncColumnsFromHeader();
        return true;
    }
    // Compared first, so that setting the same width again does not lay out and refresh the list.
    if (m_columns[static_cast<std::size_t>(i)].width != width) {
        m_columns[static_cast<std::size_t>(i)].width = width;
        OnColumnsChanged();
    }
    return true;
}

int CItemListView::GetColumnWidth(const CString& name) const
{
    const int i = FindColumn(name);
    // A hidden column still reports its width; an unknown name gives 0.
    return i < 0 ? 0 : m_columns[static_cast<std::size_t>(i)].width;
}

bool CItemListView::SetColumnVisible(const CString& name, bool visible)
{
    const int i = FindColumn(name);
    if (i < 0)
        return false;
    if (CItemColumnHeader* header = GetActiveItemColumnHeader()) {
        CItemColumnHeader::CColumnInfo info;
        header->GetColumnInfo(name, info);
        info.Set(CItemColumnHeader::CColumnInfo::FLAG_VISIBLE, visible);
        header->SetColumnInfo(info);
        SyncColumnsFromHeader();
        return true;
    }
    if (m_columns[static_cast<std::size_t>(i)].visible != visible) {
        m_columns[static_cast<std::size_t>(i)].visible = visible;
        OnColumnsChanged();
    }
    return true;
}

void CItemListView::GetColumnOrder(CStringArray& out) const
{
    for (const CColumn& column : m_columns)
        out.Add(column.name);
}

bool CItemListView::SetColumnOrder(const CStringArray& order)
{
    if (CItemColumnHeader* header = GetActiveItemColumnHeader()) {
        const bool done = header->SetColumnOrder(order);
        SyncColumnsFromHeader();
        return done;
    }
    // Built aside, so that an unknown name leaves m_columns as it was.
    std::vector<CColumn> reordered;
    for (int i = 0; i < order.GetSize(); ++i) {
        const int at = FindColumn(order[i]);
        if (at < 0)
            return false;
        reordered.push_back(m_columns[static_cast<std::size_t>(at)]);
    }
    // A shorter order is refused rather than dropping columns: with a, b and c present, the order
    // a, c fails.
    if (reordered.size() != m_columns.size())
        return false;
    m_columns.swap(reordered);
    OnColumnsChanged();
    return true;
}

CString CItemListView::ColumnNo2Name(int no) const
{
    // The number is a place in column order with hidden columns counted, so it may differ from the
    // place on screen.
    if (no < 0 || no >= static_cast<int>(m_columns.size()))
        return CString();
    return m_columns[static_cast<std::size_t>(no)].name;
}

void CItemListView::SetColumnSetting(const CString& name, const CColumnSetting& setting)
{
    // A setting may arrive before its column, as the name is not checked. GetColumnInfo uses
    // settings in icon view only, so no other mode needs a refresh.
    m_columnSettings[name] = setting;
    if (m_viewMode == VIEWMODE_ICONVIEW)
        RefreshItems(false);
}

bool CItemListView::GetColumnSetting(const CString& name, CColumnSetting& setting) const
{
    const auto it = m_columnSettings.find(name);
    if (it == m_columnSettings.end())
        return false;
    setting = it->second;
    return true;
}

bool CItemListView::GetColumnInfo(const CString& name, int viewMode, CItemListViewColumnInfo& info) const
{
    const int at = FindColumn(name);
    // A name that is not among the columns may still be a dynamic one, so the answer is left to
    // OnDynamicColumnInfo.
    if (at < 0)
        return OnDynamicColumnInfo(name, viewMode, info);
    const CColumn& column = m_columns[static_cast<std::size_t>(at)];
    // This refusal is what keeps hidden columns out of GetShownColumns, and so out of drawing and
    // hit testing.
    if (!column.visible)
        return false;
    info.m_sName = name;
    info.m_bFlag = false;
    if (viewMode == VIEWMODE_ICONVIEW) {
        CColumnSetting setting;
        // The result can be ignored: without a stored setting, `setting` is left untouched and its
        // initial rectangle is used.
        GetColumnSetting(name, setting);
        info.m_rect = setting.m_rcIconView;
        return true;
    }
    // Hidden columns take no room: with widths 50, 30 (hidden) and 40, the third column runs from
    // 50 to 90.
    int x = 0;
    for (int i = 0; i < at; ++i)
        if (m_columns[static_cast<std::size_t>(i)].visible)
            x += m_columns[static_cast<std::size_t>(i)].width;
    info.m_rect = CRect(x, 0, x + column.width, GetLayout(viewMode).m_sizeElement.cy);
    return true;
}

void CItemListView::GetShownColumns(int viewMode, CItemListViewColumnInfoArray& out) const
{
    for (const CColumn& column : m_columns) {
        CItemListViewColumnInfo info;
        if (GetColumnInfo(column.name, viewMode, info))
            out.Add(info);
    }
}

CString CItemListView::GetColumnInfoByPoint(CPoint point, int viewMode) const
{
    // The point is relative to the element's top left corner, as the column rectangles are.
    CItemListViewColumnInfoArray shown;
    GetShownColumns(viewMode, shown);
    // The topmost (last drawn) column wins where icon-view rectangles overlap.
    for (int i = shown.GetSize() - 1; i >= 0; --i)
        if (shown[i].m_rect.PtInRect(point))
            return shown[i].m_sName;
    return CString();
}

void CItemListView::AutoSizeColumn(const CString& name)
{
    const int at = FindColumn(name);
    if (at < 0)
        return;
    // Starts from the present width, so if it is still the same at the end, SetColumnWidth changes
    // nothing.
    int width = m_columns[static_cast<std::size_t>(at)].width;
    // The list's handler and the hook modules may destroy the list, so each further step asks the
    // guard first.
    const CGuard alive(this);
    OnListViewColumnResizeAreaDoubleClick(name, width);
    if (alive.IsAlive())
        CallHookModule(&CItemInterface::OnListViewColumnResizeAreaDoubleClick, name, width);
    if (alive.IsAlive())
        SetColumnWidth(name, width);
}

// ---- Arrangement ----

int CItemListView::GetElementWidth(int viewMode) const
{
    const CLayout& layout = GetLayout(viewMode);
    if (viewMode == VIEWMODE_ICONVIEW)
        return layout.m_sizeElement.cx;
    int width = 0;
    for (const CColumn& column : m_columns)
        if (column.visible)
            width += column.width;
    // A report row is as wide as the largest of the shown columns, the layout's element width and
    // the visible width: columns of 50 and 40 in a view of 300 give rows of 300.
    return std::max<int>(width, std::max<int>(layout.m_sizeElement.cx, GetViewofMap().Width()));
}

int CItemListView::GetElementsPerLine() const
{
    if (m_viewMode != VIEWMODE_ICONVIEW)
        return 1;
    const CLayout& layout = GetLayout(m_viewMode);
    if (layout.m_nElementsPerRow > 0)
        return layout.m_nElementsPerRow;
    const int pitch = Pitch(layout.m_sizeElement.cx, layout.m_sizeMargin.cx);
    // Only whole pitches count: elements 64 wide with a margin of 4 fit 200 / 68 = 2 times into a
    // view of 200. The result is at least 1 because the callers divide by it.
    return std::max(1, GetViewofMap().Width() / pitch);
}

CSize CItemListView::GetNeedMapSize() const
{
    const CLayout& layout = GetLayout(m_viewMode);
    const int perLine = GetElementsPerLine();
    // Rounded up so that a part-filled line counts: 10 elements at 3 a line give (10 + 2) / 3 = 4
    // lines.
    const long long lines = (static_cast<long long>(GetElementCount()) + perLine - 1) / perLine;
    const long long height = lines * Pitch(layout.m_sizeElement.cy, layout.m_sizeMargin.cy);
    const int width = m_viewMode == VIEWMODE_ICONVIEW ? perLine * Pitch(layout.m_sizeElement.cx, layout.m_sizeMargin.cx)
                                                      : GetElementWidth(m_viewMode);
    // The height is worked out in 64 bits and capped, since many rows pass the LONG range: 200
    // million rows with a pitch of 20 need 4,000,000,000.
    return CSize(width, static_cast<LONG>(std::min<long long>(height, 0x7FFFFFFF)));
}

CRect CItemListView::GetElementRect(int index) const
{
    const CLayout& layout = GetLayout(m_viewMode);
    const int perLine = GetElementsPerLine();
    const long long line = index / perLine;
    const int col = index % perLine;
    const int pitchY = Pitch(layout.m_sizeElement.cy, layout.m_sizeMargin.cy);
    // Capped one pitch below the largest LONG, which leaves room for the element height added
    // below when the margin is not negative.
    const LONG top = static_cast<LONG>(std::min<long long>(line * pitchY, 0x7FFFFFFF - pitchY));
    if (m_viewMode == VIEWMODE_ICONVIEW) {
        const int left = col * Pitch(layout.m_sizeElement.cx, layout.m_sizeMargin.cx);
        return CRect(left, top, left + layout.m_sizeElement.cx, top + layout.m_sizeElement.cy);
    }
    return CRect(0, top, GetElementWidth(m_viewMode), top + layout.m_sizeElement.cy);
}

void CItemListView::GetElementsInRect(const CRect& mapRect, int& first, int& last) const
{
    // The range 0 to -1 stands for no elements: a loop from first to last does not run, and the
    // early returns need no other result.
    first = 0;
    last = -1;
    const int count = GetElementCount();
    if (count <= 0 || mapRect.IsRectEmpty())
        return;
    const CLayout& layout = GetLayout(m_viewMode);
    const int perLine = GetElementsPerLine();
    const int pitchY = Pitch(layout.m_sizeElement.cy, layout.m_sizeMargin.cy);
    const long long firstLine = std::max<long long>(0, mapRect.top / pitchY);
    const long long lastLine = std::max<long long>(0, (static_cast<long long>(mapRect.bottom) - 1) / pitchY);
    const long long from = firstLine * perLine;
    // Lines are taken whole, so in icon view elements to the left or right of the rectangle are in
    // the range too. The cap handles a part-filled last line.
    const long long to = std::min<long long>(count - 1, (lastLine + 1) * perLine - 1);
    // Happens when the rectangle starts below the last line.
    if (from > to)
        return;
    first = static_cast<int>(from);
    last = static_cast<int>(to);
}

int CItemListView::GetElementRow(int index) const
{
    return index < 0 ? -1 : index / GetElementsPerLine();
}

void CItemListView::GetElementRow(int& cols, int& rows) const
{
    cols = GetElementsPerLine();
    rows = static_cast<int>((static_cast<long long>(GetElementCount()) + cols - 1) / cols);
}

CSize CItemListView::CalcElementRowXByRect(const CSize& size, const CLayout& layout,
                                           const CItemScrollView::CLayout& scrollLayout, int viewMode, int count)
{
    // Works from the arguments alone, so it repeats the rule of GetElementsPerLine on the client
    // rectangle that CalcPartsRect fills in. The result holds columns in cx and rows in cy.
    int cols = 1;
    if (viewMode == VIEWMODE_ICONVIEW) {
        CRect vertical, horizontal, client;
        CItemScrollView::CalcPartsRect(size, CSize(0, 0), scrollLayout, vertical, horizontal, client);
        cols = layout.m_nElementsPerRow > 0
                   ? layout.m_nElementsPerRow
                   : std::max(1, client.Width() / Pitch(layout.m_sizeElement.cx, layout.m_sizeMargin.cx));
    }
    const long long rows = (static_cast<long long>(std::max(count, 0)) + cols - 1) / cols;
    return CSize(cols, static_cast<LONG>(std::min<long long>(rows, 0x7FFFFFFF)));
}

int CItemListView::CalcElementRowXByRect(const CRect& mapRect) const
{
    const CLayout& layout = GetLayout(m_viewMode);
    const int pitch = Pitch(layout.m_sizeElement.cx, layout.m_sizeMargin.cx);
    // The rectangle's centre decides. A centre left of the grid counts as the first column, and
    // one in the leftover space on the right as the last.
    const int column = std::clamp<int>(mapRect.CenterPoint().x / pitch, 0, GetElementsPerLine() - 1);
    return m_viewMode == VIEWMODE_ICONVIEW ? column : 0;
}

int CItemListView::GetNearElement(CPoint mapPoint) const
{
    const int count = GetElementCount();
    if (count <= 0)
        return -1;
    const CLayout& layout = GetLayout(m_viewMode);
    const int pitchY = Pitch(layout.m_sizeElement.cy, layout.m_sizeMargin.cy);
    // A point above the first line counts as lying on it.
    const long long line = std::max<long long>(0, mapPoint.y / pitchY);
    const int column = CalcElementRowXByRect(CRect(mapPoint, CSize(1, 1)));
    return static_cast<int>(std::min<long long>(count - 1, line * GetElementsPerLine() + column));
}

int CItemListView::GetReplaceInsertIndex(CPoint mapPoint) const
{
    const int near = GetNearElement(mapPoint);
    if (near < 0)
        return 0;
    const CRect rect = GetElementRect(near);
    // The second half of an element means the place after it, measured across in icon view and
    // down in report view. With rows 20 high and no margin, y = 35 is in row 1, past its middle at
    // 30, so the index is 2. The result can equal the element count, which means the end.
    const bool after =
        m_viewMode == VIEWMODE_ICONVIEW ? mapPoint.x >= rect.CenterPoint().x : mapPoint.y >= rect.CenterPoint().y;
    return near + (after ? 1 : 0);
}

// ---- Drawing ----

void CItemListView::DrawElementColumns(CItem* element, CKDib* dib, const CRect& rect, const CRect& clip)
{
    CItemListViewColumnInfoArray shown;
    // Collected before anything is drawn, so a handler that changes the columns does not disturb
    // the loop.
    GetShownColumns(m_viewMode, shown);
    // A draw handler may destroy the element, so the guard is asked before each column and again
    // before the hook modules.
    const CGuard alive(element);
    for (int i = 0; i < shown.GetSize() && alive.IsAlive(); ++i) {
        const CItemListViewColumnInfo& info = shown[i];
        // A copy is moved to the element's place, while info.m_rect stays relative to the element.
        CRect cell = info.m_rect;
        cell.OffsetRect(rect.left, rect.top);
        // The element draws first and its hook modules after it, so what they draw lies on top.
        element->OnListViewElementDraw(dib, cell, clip, info);
        if (alive.IsAlive())
            element->CallHookModule(&CItemInterface::OnListViewElementDraw, dib, cell, clip, info);
    }
}
