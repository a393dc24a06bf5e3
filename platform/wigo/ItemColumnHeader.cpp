/*
 * Keeps an ordered list of named columns and turns each change to it into a layout of child items.
 * Changes to the list, the settings, the scroll position or the size end in Refresh, which lays
 * out at once or leaves a mark for the outermost CAfterRefresh. The layout writes each column's
 * `low` record, which the drop test, the overflow list and the chevron menu then read. Mouse input
 * arrives through a hook on each part and through the grips, both of which call the header's
 * private operations. Events can delete columns or the header itself, so code that goes on after
 * one checks a CGuard and looks columns up again by name.
 */
#include "platform/wigo/ItemColumnHeader.h"

#include <algorithm>
#include <utility>

#include "platform/afx/TypeName.h"
#include "platform/winapi/Menu.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/ItemModule.h"

// The header's hook on each of its children (columns, blank, chevron): the
// right click, the chevron's click and a column's drag to a new place reach
// the header through it.
class CItemColumnHeader::CPartHook : public CModuleStatics<CPartHook, CItemHookModule> {
public:
    CPartHook(CItem* item, CItemColumnHeader* header) : CModuleStatics(item), m_header(header) {}

    void OnContextMenu(CPoint point) override
    {
        if (CItemColumnHeader* header = Header()) {
            // The point is relative to the child, and the menu wants header coordinates: a click
            // at x 5 in a column placed at 100 becomes 105.
            const CPoint at = GetItem()->GetPosition();
            header->ShowColumnContextMenu(CPoint(point.x + at.x, point.y + at.y));
        }
    }
    void OnClick(UINT, CPoint) override
    {
        // Columns and the blank carry this hook too, so the clicked item is compared with the
        // chevron before the menu opens.
        if (CItemColumnHeader* header = Header(); header && header->GetChevron() == GetItem())
            header->ShowChevronMenu();
    }
    void OnMoveBegin() override
    {
        if (CItemColumnHeader* header = Header())
            header->BeginOrderDrag(GetItem());
    }
    void OnMoveEnd(bool) override
    {
        if (CItemColumnHeader* header = Header())
            header->EndOrderDrag(GetItem());
    }
    // A dragged column moves along the row only.
    void OnChangedRect() override
    {
        CItem* item = GetItem();
        // SetPosition changes the rectangle again; the test for a top other than 0 ends that
        // recursion after one correction.
        if (item->IsDragging() && item->GetRect().top != 0)
            item->SetPosition(CPoint(item->GetRect().left, 0));
    }

private:
    CItemColumnHeader* Header() const
    {
        CItem* header = m_header.Get();
        // A part that was moved under another parent no longer reports here. The cast holds
        // because the constructor takes nothing but a CItemColumnHeader.
        return header && GetItem()->GetParent() == header ? static_cast<CItemColumnHeader*>(header) : nullptr;
    }
    CItemRef m_header;
};

// The resize grip over a column's right edge. It paints nothing; it keeps
// the column's name, so it never holds a column that is gone.
class CItemColumnHeader::CGrip : public CItem {
public:
    CGrip(CItemColumnHeader* header, const CString& column) : m_header(header), m_column(column)
    {
        SetAlwaysTransparent(true);
    }
    // Destroy runs here, while this class's overrides still exist; in the base destructor virtual
    // calls would no longer reach them.
    ~CGrip() override { Destroy(); }

    void OnLButtonDown(UINT, CPoint point) override
    {
        if (CItemColumnHeader* header = Header())
            header->BeginResize(m_column, GetRect().left + point.x);
    }
    void OnMouseMove(UINT, CPoint point, CItem*) override
    {
        // Moves without the capture are plain hovering and must not change a width.
        if (CItemColumnHeader* header = Header(); header && IsCaptured())
            header->ResizeTo(GetRect().left + point.x);
    }
    void OnLButtonUp(UINT, CPoint) override
    {
        if (CItemColumnHeader* header = Header())
            header->EndResize();
    }
    void OnCaptureChanged() override
    {
        CItem::OnCaptureChanged();
        // The capture can be lost without a button release, and the resize must end then as well.
        // Ending it twice does no harm, since EndResize only empties a name.
        if (CItemColumnHeader* header = Header(); header && !IsCaptured())
            header->EndResize();
    }
    void OnLButtonDblClk(UINT, CPoint) override
    {
        if (CItemColumnHeader* header = Header()) {
            // The handler may delete the column and this grip with it, so it is given a copy of
            // the name that outlives m_column.
            const CString column = m_column;
            header->OnColumnHeaderResizeAreaDoubleClick(column);
        }
    }
    void OnContextMenu(CPoint point) override
    {
        if (CItemColumnHeader* header = Header())
            header->ShowColumnContextMenu(CPoint(point.x + GetRect().left, point.y + GetRect().top));
    }

private:
    CItemColumnHeader* Header() const
    {
        CItem* header = m_header.Get();
        return header && GetParent() == header ? static_cast<CItemColumnHeader*>(header) : nullptr;
    }
    CItemRef m_header;
    CString m_column;
};

namespace {

// The entry a column's menu shows: its title, else its name.
CString MenuText(const CItemColumnHeader::CColumnInfo& info)
{
    return info.m_sTitle.IsEmpty() ? info.m_sName : info.m_sTitle;
}

void SetTitle(CItem* item, const CString& title)
{
    if (item)
        CIIButton::CreateModule(item)->SetButtonTitle(title);
}

}  // namespace

// ---- Value classes ----

CItemColumnHeader::enumCONTEXTMENU CItemColumnHeader::CColumnInfo::GetContextMenu() const
{
    // With the default flags 0x3F the masked bits are 0x20, which shift down to 1, enabled. With
    // 0x7F they are 0x60, which gives 3, no valid state, and so hidden.
    const UINT state = (m_nFlags & FLAG_CONTEXTMENU_MASK) >> CONTEXTMENU_SHIFT;
    return state <= CONTEXTMENU_GRAYED ? static_cast<enumCONTEXTMENU>(state) : CONTEXTMENU_HIDE;
}

void CItemColumnHeader::CColumnInfo::SetContextMenu(enumCONTEXTMENU state)
{
    // The old bits are cleared before the new ones go in: 0x3F set to grayed becomes 0x1F | 0x40 =
    // 0x5F. Masking the shifted state keeps an out-of-range value from touching the other flags.
    m_nFlags =
        (m_nFlags & ~FLAG_CONTEXTMENU_MASK) | ((static_cast<UINT>(state) << CONTEXTMENU_SHIFT) & FLAG_CONTEXTMENU_MASK);
}

CItemColumnHeader::CAfterRefresh::CAfterRefresh(CItemColumnHeader* header) : m_header(header)
{
    // Scopes nest by counting; Refresh only leaves a mark while the count is above 0.
    if (header)
        ++header->m_refreshDepth;
}

CItemColumnHeader::CAfterRefresh::~CAfterRefresh()
{
    auto* header = static_cast<CItemColumnHeader*>(m_header.Get());
    // The count goes down in every scope, but only the outermost one lays out, and only when a
    // Refresh was asked for meanwhile.
    if (!header || --header->m_refreshDepth > 0 || !header->m_refreshPending)
        return;
    // Cleared before the layout, because the layout raises events whose handlers may open scopes
    // and leave marks of their own.
    header->m_refreshPending = false;
    header->Layout();
}

// ---- Life, names ----

CItemColumnHeader::CItemColumnHeader() = default;

CItemColumnHeader::~CItemColumnHeader()
{
    // Destroyed here rather than in the base destructor, while the members and overrides that
    // reactions may use still exist.
    Destroy();
}

const CString& CItemColumnHeader::GetClassNameW()
{
    return ClassNameOf<CItemColumnHeader>();
}

void CItemColumnHeader::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CItemColumnHeader::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

CItem* CItemColumnHeader::NewColumn()
{
    return new CItem;
}

CItem* CItemColumnHeader::NewColumnBlank()
{
    return new CItem;
}

CItem* CItemColumnHeader::NewChevron()
{
    return new CItem;
}

void CItemColumnHeader::OnCreateEnd()
{
    // Making the parts asks for a layout once per column and once more at the end; the scope joins
    // these into one.
    CAfterRefresh refresh(this);
    MakeParts();
}

void CItemColumnHeader::OnChangedSize(bool animating)
{
    CItem::OnChangedSize(animating);
    Refresh();
}

void CItemColumnHeader::OnContextMenu(CPoint point)
{
    ShowColumnContextMenu(point);
}

// An existing child is created again (after the header was destroyed);
// else the factory's item is made a child. Null when there is none.
CItem* CItemColumnHeader::Adopt(CItem* child, int level)
{
    if (!child)
        return nullptr;
    // Both a new item and one left from an earlier creation arrive here not yet created, and take
    // the same path.
    if (!child->IsCreated()) {
        child->SetZOrderLevel(level, true);
        if (!child->Create(this))
            return nullptr;
    }
    // A child created a second time may still have its hook; a second one would run each reaction
    // twice.
    if (!CPartHook::GetModule(child))
        new CPartHook(child, this);
    return child;
}

void CItemColumnHeader::MakeParts()
{
    const CGuard guard(this);
    // An item that survived an earlier creation is used again; the factory is asked only when
    // there is none.
    if (!m_blank.Get())
        m_blank.Reset(NewColumnBlank());
    Adopt(m_blank.Get(), ZORDERLEVEL_NORMAL);
    if (!m_chevron.Get())
        m_chevron.Reset(NewChevron());
    if (CItem* chevron = Adopt(m_chevron.Get(), ZORDERLEVEL_TOPMOST))
        chevron->SetVisible(false);
    // A column added by a reaction joins the end of the list: walk by index.
    for (std::size_t i = 0; i < m_columns.size() && guard.IsAlive(); ++i)
        MakeColumnItem(*m_columns[i]);
    if (guard.IsAlive())
        Refresh();
}

void CItemColumnHeader::MakeColumnItem(CColumn& column)
{
    // A column added before the header is created stays a bare record; MakeParts comes back for
    // its items later.
    if (!IsCreatedExceptDestroy())
        return;
    const CString name = column.info.m_sName;
    if (!column.grip.Get())
        column.grip.Reset(new CGrip(this, name));
    if (CItem* grip = column.grip.Get(); !grip->IsCreated()) {
        // The grip lies above the column items, since it overlaps the edges of two neighbours and
        // must get the press first.
        grip->SetZOrderLevel(ZORDERLEVEL_TOPMOST, true);
        grip->SetVisible(false);
        grip->Create(this);
    }
    // Remembered before the factory runs: the first ApplyInfo and the added event are for new
    // items only, not for items being created again.
    const bool made = !column.item.Get();
    if (made)
        column.item.Reset(NewColumn());
    CItem* item = column.item.Get();
    if (!item)
        return;
    const bool created = item->IsCreated();
    item->SetName(name);
    if (made) {
        // ApplyInfo works on differences, so a new item is compared with a blank record: no title,
        // and only the click flag set. The title is then set unless it is empty, and the mouse
        // setting is touched only for a column without "click".
        CColumnInfo none;
        none.m_nFlags = CColumnInfo::FLAG_CLICK;  // a new item takes presses
        ApplyInfo(column, none);
    }
    item->SetVisible(false);  // until the layout places it
    if (!created && !Adopt(item, ZORDERLEVEL_NORMAL))
        return;
    if (made) {
        // The handler may delete this column, so nothing after the event uses `column`; the guard
        // covers only the header.
        const CGuard guard(this);
        OnColumnHeaderColumnAdded(item);
        if (!guard.IsAlive())
            return;
    }
    Refresh();
}

// ---- Settings and columns ----

void CItemColumnHeader::SetSetting(const CSetting& setting)
{
    if (setting == m_setting)
        return;
    m_setting = setting;
    Refresh();
}

CItemColumnHeader::CColumn* CItemColumnHeader::Find(const CString& name)
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_columns[static_cast<std::size_t>(index)].get();
}

const CItemColumnHeader::CColumn* CItemColumnHeader::Find(const CString& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_columns[static_cast<std::size_t>(index)].get();
}

int CItemColumnHeader::IndexOf(const CString& name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->info.m_sName == name)
            return static_cast<int>(i);
    return -1;
}

bool CItemColumnHeader::AddColumn(const CString& name)
{
    if (name.IsEmpty() || Find(name))
        return false;
    auto column = std::make_unique<CColumn>();
    column->info = CColumnInfo(name);
    // The reference stays good after the push, because the list holds pointers and growing it does
    // not move the records.
    CColumn& added = *column;
    m_columns.push_back(std::move(column));
    MakeColumnItem(added);
    return true;
}

bool CItemColumnHeader::DeleteColumn(const CString& name)
{
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    // The column leaves the list before its items are deleted, so that reactions to the deletion
    // no longer find it. The local pointer keeps the record itself alive until the return.
    std::unique_ptr<CColumn> column = std::move(m_columns[static_cast<std::size_t>(index)]);
    m_columns.erase(m_columns.begin() + index);
    // A resize or drag under way on this column is forgotten, so that later mouse moves do not act
    // on a column added again under the same name.
    if (m_resizing == name)
        m_resizing.Empty();
    if (m_dragging == name)
        m_dragging.Empty();
    const CGuard guard(this);
    delete column->grip.Get();
    // If deleting the grip already led to the item's deletion, the reference gives null and this
    // does nothing.
    delete column->item.Get();
    if (!guard.IsAlive())
        return true;
    Refresh();
    if (guard.IsAlive())
        RaiseChangedStatus(name);
    return true;
}

bool CItemColumnHeader::GetColumnInfo(const CString& name, CColumnInfo& info) const
{
    const CColumn* column = Find(name);
    if (!column)
        return false;
    info = column->info;
    return true;
}

bool CItemColumnHeader::SetColumnInfo(const CColumnInfo& info)
{
    CColumn* column = Find(info.m_sName);
    if (!column)
        return false;
    const CColumnInfo before = column->info;
    column->info = info;
    column->info.m_nWidth = std::max(0, info.m_nWidth);
    // Compared after the width is clamped: asking for -5 on a column of width 0 is no change and
    // lays nothing out.
    if (column->info == before)
        return true;
    ApplyInfo(*column, before);
    const CGuard guard(this);
    Refresh();
    // A change of width alone raises no status event, so dragging a grip does not raise one for
    // each mouse move.
    if (guard.IsAlive() && (info.m_nFlags != before.m_nFlags || info.m_sTitle != before.m_sTitle))
        RaiseChangedStatus(info.m_sName);
    return true;
}

// What the column's item shows of its info: the title, whether it takes
// presses, whether it may be dragged.
void CItemColumnHeader::ApplyInfo(CColumn& column, const CColumnInfo& before)
{
    CItem* item = column.item.Get();
    if (!item)
        return;
    const CColumnInfo& info = column.info;
    if (info.m_sTitle != before.m_sTitle)
        SetTitle(item, info.m_sTitle);
    // Only a change of the flag, so that what a skin set on the item stays.
    if (info.Is(CColumnInfo::FLAG_CLICK) != before.Is(CColumnInfo::FLAG_CLICK))
        item->SetAcceptMouse(info.Is(CColumnInfo::FLAG_CLICK) ? ACCEPTMOUSE_ON : ACCEPTMOUSE_OWNOFF);
    // Compared with the item's own state instead of `before`, so a new item is brought into line
    // whatever the blank record says.
    if (item->IsMoveEnable() != info.Is(CColumnInfo::FLAG_ORDERCHANGEDRAG))
        item->SetMoveEnable(info.Is(CColumnInfo::FLAG_ORDERCHANGEDRAG));
}

CItem* CItemColumnHeader::GetColumn(const CString& name) const
{
    const CColumn* column = Find(name);
    return column ? column->item.Get() : nullptr;
}

void CItemColumnHeader::GetAllColumnName(CStringArray& names) const
{
    names.RemoveAll();
    for (const auto& column : m_columns)
        names.Add(column->info.m_sName);
}

void CItemColumnHeader::GetAllColumnInfo(CArrayColumnInfo& infos) const
{
    infos.RemoveAll();
    for (const auto& column : m_columns)
        infos.Add(column->info);
}

void CItemColumnHeader::GetAllColumnInfoLow(CArrayColumnInfoLow& infos) const
{
    infos.RemoveAll();
    for (const auto& column : m_columns)
        infos.Add(column->low);
}

bool CItemColumnHeader::SetColumnOrder(const CStringArray& names)
{
    // Equal length, only known names and no name twice together prove that the list is a
    // reordering of the present columns. All of it is checked before anything moves, so a refused
    // list changes nothing.
    if (names.GetSize() != static_cast<INT_PTR>(m_columns.size()))
        return false;
    std::vector<int> from;
    std::vector<bool> taken(m_columns.size(), false);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int index = IndexOf(names[i]);
        if (index < 0 || taken[static_cast<std::size_t>(index)])
            return false;
        taken[static_cast<std::size_t>(index)] = true;
        // For columns A, B, C and the list C, A, B this collects 2, 0, 1.
        from.push_back(index);
    }
    std::vector<std::unique_ptr<CColumn>> order;
    for (const int index : from)
        order.push_back(std::move(m_columns[static_cast<std::size_t>(index)]));
    m_columns = std::move(order);
    Refresh();
    return true;
}

void CItemColumnHeader::GetOverflowColumnName(CStringArray& names) const
{
    names.RemoveAll();
    for (const auto& column : m_columns)
        if (column->info.IsVisible() && !column->low.m_bShown)
            names.Add(column->info.m_sName);
}

void CItemColumnHeader::RaiseChangedStatus(const CString& name)
{
    CStringArray status;
    status.Add(name);
    OnColumnHeaderChangedStatus(status);
}

// ---- Layout ----

CRect CItemColumnHeader::GetColumnsRect() const
{
    int width = 0;
    for (const auto& column : m_columns)
        if (column->info.IsVisible())
            width += column->info.m_nWidth;
    // Visible widths 100 and 50 at position 30 give a span from -30 to 120.
    return CRect(-m_positionX, 0, -m_positionX + width, GetRect().Height());
}

void CItemColumnHeader::SetColumnsPositionX(int x)
{
    if (x == m_positionX)
        return;
    m_positionX = x;
    Refresh();
}

void CItemColumnHeader::Refresh()
{
    if (m_refreshDepth > 0) {
        m_refreshPending = true;
        return;
    }
    Layout();
}

void CItemColumnHeader::Layout()
{
    // m_laying turns away a layout asked for by a reaction to a child being placed, which would
    // otherwise run inside this one.
    if (m_laying || !IsCreatedExceptDestroy())
        return;
    m_laying = true;
    const CGuard guard(this);
    const bool moved = LayoutParts();
    // When the header is gone, m_laying is gone too and must not be written.
    if (guard.IsDeleted())
        return;
    // Cleared before the event, so that its handler can change columns and have them laid out.
    m_laying = false;
    if (guard.IsAlive() && moved)
        OnColumnHeaderChangedColumnRect();
}

// Places the children; true when a column's place or the span changed.
// Stops when the header dies.
bool CItemColumnHeader::LayoutParts()
{
    const CGuard guard(this);
    const int width = GetRect().Width();
    const int height = GetRect().Height();
    const CRect columns = GetColumnsRect();
    const bool chevron = m_setting.m_eOverflowScheme == OVERFLOWSCHEME_USECHEVRON && columns.right > width;
    // Example: width 200 and columns of 100, 80 and 60 make 240, so the chevron appears and the
    // limit is 184. The right edges are 100, 180 and 240; the third is cut, the blank spans 180 to
    // 184 and the chevron 184 to 200.
    const int limit = chevron ? width - kChevronWidth : width;
    bool moved = columns != m_lastColumnsRect || chevron != m_chevronShown;
    m_lastColumnsRect = columns;
    m_chevronShown = chevron;

    // Walk a copy: a reaction to a child's change may add or delete columns.
    std::vector<CColumn*> order;
    for (const auto& column : m_columns)
        order.push_back(column.get());
    int x = columns.left;
    int end = x;
    bool cut = false;
    for (CColumn* column : order) {
        if (!guard.IsAlive())
            return moved;
        // The copied pointer may belong to a deleted column, so it is only compared with the
        // present ones, not followed, until it is found.
        if (std::none_of(m_columns.begin(), m_columns.end(), [&](const auto& c) { return c.get() == column; }))
            continue;
        CColumnInfoLow low;
        low.m_sName = column->info.m_sName;
        if (column->info.IsVisible()) {
            const int right = x + column->info.m_nWidth;
            // Once one column is cut, those after it are cut too, so the shown columns are an
            // unbroken run from the start. Without the chevron nothing is cut, even past the right
            // edge.
            cut = cut || (chevron && right > limit);
            if (!cut) {
                low.m_bShown = true;
                low.m_rect = CRect(x, 0, right, height);
                end = right;
            }
            x = right;
        }
        moved = moved || !(low == column->low);
        // Stored before the items are placed, so that reactions to the placing already read the
        // new values.
        column->low = low;
        PlaceColumn(*column);
    }
    if (!guard.IsAlive())
        return moved;
    if (CItem* blank = m_blank.Get(); blank && blank->IsCreated())
        blank->SetRect(end, 0, std::max(end, limit), height);
    if (CItem* item = m_chevron.Get(); guard.IsAlive() && item && item->IsCreated()) {
        if (chevron)
            item->SetRect(limit, 0, width, height);
        item->SetVisible(chevron);
    }
    return moved;
}

void CItemColumnHeader::PlaceColumn(CColumn& column)
{
    const CColumnInfoLow& low = column.low;
    if (CItem* item = column.item.Get(); item && item->IsCreated()) {
        // A dragged item belongs to the mouse: the layout neither moves it back nor hides it in
        // the middle of the drag.
        if (low.m_bShown && !item->IsDragging())
            item->SetRect(low.m_rect);
        item->SetVisible(low.m_bShown || item->IsDragging());
    }
    if (CItem* grip = column.grip.Get(); grip && grip->IsCreated()) {
        const bool resizable = low.m_bShown && column.info.Is(CColumnInfo::FLAG_RESIZE);
        if (resizable)
            grip->SetRect(low.m_rect.right - kGrip, 0, low.m_rect.right + kGrip, GetRect().Height());
        grip->SetVisible(resizable);
    }
}

// ---- The user's operations ----

void CItemColumnHeader::BeginResize(const CString& name, int headerX)
{
    const CColumn* column = Find(name);
    if (!column || !column->info.Is(CColumnInfo::FLAG_RESIZE))
        return;
    m_resizing = name;
    m_resizeFromX = headerX;
    m_resizeFromWidth = column->info.m_nWidth;
}

void CItemColumnHeader::ResizeTo(int headerX)
{
    // The name is empty when no resize is under way, also after the column was deleted during one;
    // the move is then ignored.
    const CColumn* column = m_resizing.IsEmpty() ? nullptr : Find(m_resizing);
    if (!column)
        return;
    CColumnInfo info = column->info;
    // Measured from the press, not from the last move: pressed at 180 with width 80, a move to 150
    // gives 50 and one to 90 gives 0. Coming back to 150 gives 50 again, with no drift from the
    // clamping.
    info.m_nWidth = std::max(0, m_resizeFromWidth + headerX - m_resizeFromX);
    SetColumnInfo(info);
}

void CItemColumnHeader::EndResize()
{
    m_resizing.Empty();
}

bool CItemColumnHeader::BeginOrderDrag(CItem* item)
{
    const auto it =
        std::find_if(m_columns.begin(), m_columns.end(), [&](const auto& c) { return c->item.Get() == item; });
    if (it == m_columns.end())
        return false;
    const CString name = (*it)->info.m_sName;
    // The flag is the proposed answer, which the event is given to confirm or change.
    bool permit = (*it)->info.Is(CColumnInfo::FLAG_ORDERCHANGEDRAG);
    const CGuard guard(this);
    OnColumnHeaderIsPermitOrderChangeDrag(name, permit);
    if (!guard.IsAlive())
        return false;
    m_dragging = name;
    // The answer is kept for the drop, where EndOrderDrag reads it.
    m_dragPermitted = permit;
    item->SetZOrderTop();
    return permit;
}

// The drop target: the shown column under the mouse (it must take drops),
// or the blank item when it takes them; the dragged column takes the
// target's place.
void CItemColumnHeader::EndOrderDrag(CItem* item)
{
    const CString name = m_dragging;
    const bool permitted = m_dragPermitted;
    m_dragging.Empty();
    const int from = IndexOf(name);
    // The column may have been deleted, or made again with another item, during the drag; the drop
    // then counts for nothing.
    if (from < 0 || GetColumn(name) != item)
        return;
    const CGuard guard(this);
    const int x = GetNowCMouseState().m_point.x;
    int to = -1;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const CColumn& c = *m_columns[i];
        // The right edge is exclusive, so an x on the border of two columns belongs to the right
        // one alone.
        if (c.low.m_bShown && x >= c.low.m_rect.left && x < c.low.m_rect.right) {
            if (c.info.Is(CColumnInfo::FLAG_ORDERCHANGEDROP))
                to = static_cast<int>(i);
            // The search ends at the column under the mouse even when it takes no drops; `to` then
            // stays -1.
            break;
        }
    }
    if (to < 0 && m_blankDrop && x >= m_lastColumnsRect.right)
        to = static_cast<int>(m_columns.size()) - 1;
    if (permitted && to >= 0 && to != from) {
        CStringArray names;
        GetAllColumnName(names);
        names.RemoveAt(from);
        // Inserting after the removal puts the column exactly at index `to`. In A, B, C, D,
        // dropping A on C gives B, C, A, D, and dropping D on B gives A, D, B, C.
        names.InsertAt(to, name);
        bool permit = true;
        OnColumnHeaderIsPermitOrderChange(to, names, permit);
        if (!guard.IsAlive())
            return;
        // The new places are laid out after the event.
        const CAfterRefresh refresh(this);
        // SetColumnOrder checks the list again, so it is refused if the handler added or deleted a
        // column and the names no longer match.
        if (permit && SetColumnOrder(names)) {
            GetAllColumnName(names);
            CUIntArray moved;
            moved.Add(static_cast<UINT>(from));
            OnColumnHeaderOrderChanged(to, names, CKRange<int>(to, to + 1), moved);
            if (!guard.IsAlive())
                return;
        }
    }
    // PlaceColumn leaves a dragged item where the mouse took it, so a refused drop needs a layout
    // as well, to put the column back.
    Refresh();
}

// ---- Menus ----

int CItemColumnHeader::ShowColumnContextMenu(CPoint point)
{
    if (!m_setting.m_bShowContextMenu || !IsCreatedExceptDestroy())
        return 0;
    HMENU menu = CreatePopupMenu();
    std::vector<CString> ids;  // the column of each id, as the menu was made
    for (const auto& column : m_columns) {
        // A name is stored for hidden entries too, which keeps each id at the column's index plus
        // 1: with the second of three columns left out, the ids are 1 and 3.
        ids.push_back(column->info.m_sName);
        const enumCONTEXTMENU state = column->info.GetContextMenu();
        if (state == CONTEXTMENU_HIDE)
            continue;
        const UINT flags =
            MF_STRING | (column->info.IsVisible() ? MF_CHECKED : 0) | (state == CONTEXTMENU_GRAYED ? MF_GRAYED : 0);
        AppendMenuW(menu, flags, ids.size(), MenuText(column->info).GetString());
    }
    if (GetMenuItemCount(menu) <= 0) {
        DestroyMenu(menu);
        return 0;
    }
    CPopupMenuInfo info;
    const CPoint origin = GetPositionBaseScale();
    info.m_point = CPoint(origin.x + point.x, origin.y + point.y);
    info.m_hMenu = menu;
    const CGuard guard(this);
    const int chosen = ShowMenu(info, false);
    DestroyMenu(menu);
    // The result may come from a handler that showed its own menu, so it can be any number and is
    // checked before it is used as an index.
    if (!guard.IsAlive() || chosen <= 0 || chosen > static_cast<int>(ids.size()))
        return chosen;
    // Columns may have changed while the menu was open, hence the new search by name. The state is
    // checked again too, so the id of a grayed entry toggles nothing.
    if (CColumn* column = Find(ids[static_cast<std::size_t>(chosen - 1)]);
        column && column->info.GetContextMenu() == CONTEXTMENU_ENABLED) {
        CColumnInfo toggled = column->info;
        toggled.Set(CColumnInfo::FLAG_VISIBLE, !toggled.IsVisible());
        SetColumnInfo(toggled);
    }
    return chosen;
}

int CItemColumnHeader::ShowChevronMenu()
{
    if (!IsCreatedExceptDestroy())
        return 0;
    HMENU menu = CreatePopupMenu();
    std::vector<CString> ids;
    for (const auto& column : m_columns) {
        ids.push_back(column->info.m_sName);
        if (column->info.IsVisible() && !column->low.m_bShown)
            AppendMenuW(menu, MF_STRING, ids.size(), MenuText(column->info).GetString());
    }
    // An empty menu does not end the method here: the event is still raised, and its handler may
    // fill the menu.
    CPopupMenuInfo info;
    const CItem* chevron = m_chevron.Get();
    // A factory may have given no chevron; the menu then opens at the header's own lower left
    // corner.
    const CRect at = chevron ? chevron->GetRectBaseScale() : GetRectBaseScale();
    info.m_point = CPoint(at.left, at.bottom);
    info.m_hMenu = menu;
    const CGuard guard(this);
    const int chosen = ShowMenu(info, true);
    DestroyMenu(menu);
    if (!guard.IsAlive() || chosen <= 0 || chosen > static_cast<int>(ids.size()))
        return chosen;
    if (CItem* item = GetColumn(ids[static_cast<std::size_t>(chosen - 1)]))
        item->OnClick(0, CPoint(0, 0));
    return chosen;
}

// Offers the menu to the event first; shows it when nobody handled it.
int CItemColumnHeader::ShowMenu(CPopupMenuInfo& menu, bool chevron)
{
    const CGuard guard(this);
    bool handled = false;
    if (chevron)
        OnColumnHeaderChevronMenu(menu, handled);
    else
        OnColumnHeaderContextMenu(menu, handled);
    if (!guard.IsAlive())
        return 0;
    // The handler's result is passed on as the chosen id, and the callers act on it just as if
    // this menu had been shown.
    if (handled || menu.m_nHandled)
        return static_cast<int>(menu.m_nResult);
    if (GetMenuItemCount(menu.m_hMenu) <= 0)
        return 0;
    return ShowPopupMenu(menu);
}
