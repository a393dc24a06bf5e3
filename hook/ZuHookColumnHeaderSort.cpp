/*
 * Shows the sort order of a header's columns through item modes: an order is not stored here but
 * read back from a column's mode. The sort hook and its column and blank hooks hold plain pointers
 * to each other, so whichever goes first clears the link. SetSortSingle gives the modes, and
 * RefreshColumnBlank passes the first visible sorted column's mode to the blank. CIIColumn places
 * a triangle beside the title, and the chevron menu gets a bitmap for a column's order.
 */
#include "hook/ZuHookColumnHeaderSort.h"

#include <algorithm>

#include "hook/ZuHookChangerDrawDIB.h"
#include "hook/ZuHookSyncModeParent.h"
#include "hook/ZuHookTextDraw.h"
#include "item/ZuAttachModeManager.h"
#include "platform/afx/TypeName.h"
#include "platform/pictra/KDib.h"
#include "platform/pictra/KDibPainter.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Menu.h"
#include "platform/winapi/System.h"
#include "platform/wigo/ItemColumnHeader.h"
#include "stage/ZuGlobals.h"

namespace {

// The column's DrawText alignment: the centre flag first, then the right.
enum class EAlign { LEFT, CENTRE, RIGHT };
EAlign AlignOf(UINT format)
{
    if (format & DT_CENTER)
        return EAlign::CENTRE;
    if (format & DT_RIGHT)
        return EAlign::RIGHT;
    // DT_LEFT is 0 and has no bit to test, so left is what remains.
    return EAlign::LEFT;
}

// Gives the item the mode; stored and posted only when it differs.
void GiveMode(CItem* item, const CString& mode)
{
    if (CZuAttachModeManager* manager = CZuAttachModeManager::CreateModule(item); manager->GetMode() != mode)
        manager->SetMode(mode, -1);
}

}  // namespace

// ---- The triangle ----

CZuHookColumnHeaderSort::CIIColumn::CTriangle::~CTriangle()
{
    // Destroyed while the object is still a CTriangle; after this destructor, virtual calls would
    // reach only the base class.
    Destroy();
}

const CString& CZuHookColumnHeaderSort::CIIColumn::CTriangle::GetClassNameW()
{
    return ClassNameOf<CTriangle>();
}

void CZuHookColumnHeaderSort::CIIColumn::CTriangle::GetClassNames(CStringArray* names) const
{
    CZuItemPlain::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuHookColumnHeaderSort::CIIColumn::CTriangle::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CZuItemPlain::ExistClassName(name);
}

void CZuHookColumnHeaderSort::CIIColumn::CTriangle::OnChangedRect()
{
    CZuItemPlain::OnChangedRect();
    LayoutInColumn();
}

void CZuHookColumnHeaderSort::CIIColumn::CTriangle::OnShowItem()
{
    const CGuard guard(this);
    CZuItemPlain::OnShowItem();
    if (guard.IsAlive())
        LayoutInColumn();
}

void CZuHookColumnHeaderSort::CIIColumn::CTriangle::LayoutInColumn()
{
    // During Create in MakeTriangle the column does not hold this triangle yet, so its layout
    // requests are dropped; MakeTriangle lays it out at the end.
    if (CIIColumn* column = CIIColumn::GetModule(GetParent()); column && column->GetTriangle() == this)
        column->LayoutTriangle();
}

// ---- The column hook ----

CZuHookColumnHeaderSort::CIIColumn::CIIColumn(CItem* column, CZuHookColumnHeaderSort* sort)
    : CModuleStatics(column), m_sort(sort)
{
    if (sort)
        sort->m_columns.push_back(this);
    MakeTriangle();
}

CZuHookColumnHeaderSort::CIIColumn::~CIIColumn()
{
    if (m_sort)
        m_sort->Unlink(this);
    // reset() empties m_triangle before it deletes, so a layout request from the dying triangle
    // finds null in LayoutTriangle and stops.
    m_triangle.reset();
}

CZuHookColumnHeaderSort::CIIColumn* CZuHookColumnHeaderSort::CIIColumn::CreateModule(CItem* column,
                                                                                     CZuHookColumnHeaderSort* sort)
{
    if (!column)
        return nullptr;
    CIIColumn* hook = GetModule(column);
    if (!hook)
        return new CIIColumn(column, sort);
    // A hook is listed only by the sort hook it points to. Unlink comes before the assignment
    // because it sets m_sort to null.
    if (hook->m_sort != sort) {
        if (hook->m_sort)
            hook->m_sort->Unlink(hook);
        hook->m_sort = sort;
        if (sort)
            sort->m_columns.push_back(hook);
    }
    // MakeTriangle makes nothing when the column is not created yet or Create fails, so a later
    // call tries again.
    if (!hook->m_triangle)
        hook->MakeTriangle();
    return hook;
}

void CZuHookColumnHeaderSort::CIIColumn::MakeTriangle()
{
    CItem* column = GetItem();
    if (!column || !column->IsCreatedExceptDestroy())
        return;
    auto triangle = std::make_unique<CTriangle>();
    triangle->SetName(u"Triangle");
    triangle->SetRect(0, 0, kTriangleSize, kTriangleSize);
    triangle->SetAcceptMouse(CItem::ACCEPTMOUSE_OFF);
    triangle->SetTextDrawBlank(CRect(0, 0, 0, 0));
    if (!triangle->Create(column))
        return;
    CTriangle* made = triangle.get();
    m_triangle = std::move(triangle);
    CZuHookSyncModeParent::CreateModule(made);
    LayoutTriangle();
}

void CZuHookColumnHeaderSort::CIIColumn::LayoutTriangle()
{
    CItem* column = GetItem();
    CTriangle* triangle = m_triangle.get();
    // Moving the triangle can call back through its OnChangedRect; the flag keeps that from
    // starting a second layout inside this one.
    if (m_laying || !column || !triangle)
        return;
    m_laying = true;
    const CItem::CGuard guard(column);
    const int width = column->GetRect().Width();
    const int height = column->GetRect().Height();
    CRect blank = column->GetTextDrawBlank();
    const int text = CZuHookTextDraw::CreateModule(column)->GetTextPixelSize().cx + 2;
    // A hidden triangle counts as 0 wide and takes no room; its OnShowItem asks for the layout
    // again.
    const CSize size = triangle->IsVisible() ? triangle->GetSize() : CSize(0, 0);
    int x = 0;
    switch (AlignOf(column->GetTextDrawFormat())) {
    case EAlign::LEFT:
        // Just after the text, but not past the right edge. With width 100, left blank 4, text 40
        // + 2 and a triangle 8 wide, x = min(46, 92) = 46 and the right blank is 54. With text 120
        // + 2, x = 92 and the blank of 8 keeps the text off the triangle.
        x = std::min(blank.left + text, width - size.cx);
        blank.right = width - x;
        break;
    case EAlign::CENTRE:
        // With no left blank, centred text 40 wide in a column 100 wide ends at 70, and (100 + 42)
        // / 2 = 71 puts the triangle just after it. When the sum does not fit, the triangle goes
        // to the right edge and the blank reserves its width.
        if (size.cx + text + blank.left <= width) {
            x = (width + text) / 2;
            blank.right = 0;
        } else {
            x = width - size.cx;
            blank.right = size.cx;
        }
        break;
    case EAlign::RIGHT:
        blank.right = size.cx + 2;
        x = width - size.cx - 2;
        break;
    }
    if (column->GetTextDrawBlank() != blank)
        column->SetTextDrawBlank(blank);
    if (guard.IsDeleted())
        return;  // this hook went with the column
    // Setting the blank may have run other code, so the triangle is moved only if the column is
    // alive and still holds the same one.
    if (guard.IsAlive() && m_triangle.get() == triangle)
        triangle->SetPosition(CPoint(x, (height - size.cy) / 2));
    m_laying = false;
}

void CZuHookColumnHeaderSort::CIIColumn::OnChangedRect()
{
    LayoutTriangle();
}

// A new title moves the mark along with the text's end.
void CZuHookColumnHeaderSort::CIIColumn::OnTextBoxChangeText()
{
    LayoutTriangle();
}

// ---- The blank hook ----

CZuHookColumnHeaderSort::CIIBlank::CIIBlank(CItem* blank, CZuHookColumnHeaderSort* sort)
    : CModuleStatics(blank), m_sort(sort)
{
    if (sort)
        sort->m_blanks.push_back(this);
}

CZuHookColumnHeaderSort::CIIBlank::~CIIBlank()
{
    if (m_sort)
        m_sort->Unlink(this);
}

CZuHookColumnHeaderSort::CIIBlank* CZuHookColumnHeaderSort::CIIBlank::CreateModule(CItem* blank,
                                                                                   CZuHookColumnHeaderSort* sort)
{
    if (!blank)
        return nullptr;
    CIIBlank* hook = GetModule(blank);
    if (!hook)
        return new CIIBlank(blank, sort);
    if (hook->m_sort != sort) {
        if (hook->m_sort)
            hook->m_sort->Unlink(hook);
        hook->m_sort = sort;
        if (sort)
            sort->m_blanks.push_back(hook);
    }
    return hook;
}

void CZuHookColumnHeaderSort::CIIBlank::OnChangedRect()
{
    if (m_sort)
        m_sort->RefreshColumnBlank();
}

// ---- The sort hook ----

const CXMLLoad::NODEFORMAT CZuHookColumnHeaderSort::s_XMLNodeFormatTable[] = {
    {u"ColumnHeaderSortSetting",
     Handler<&CZuHookColumnHeaderSort::OnXMLLoad_ColumnHeaderSortSetting>,
     kindAttributes,
     {u"name", u"chevronmenuanimedib"}},
    {},
};

CZuHookColumnHeaderSort::CZuHookColumnHeaderSort(CItem* header) : CModuleStatics(header)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuHookColumnHeaderSort));
    CItemColumnHeader* columns = GetHeader();
    if (!columns)
        return;
    CStringArray names;
    columns->GetAllColumnName(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        CIIColumn::CreateModule(columns->GetColumn(names[i]), this);
    CIIBlank::CreateModule(columns->GetColumnBlank(), this);
}

CZuHookColumnHeaderSort::~CZuHookColumnHeaderSort()
{
    // Unlink would erase from the list being walked, so only the back pointers are cleared. The
    // hooks can live on with a null m_sort.
    for (CIIColumn* column : m_columns)
        column->m_sort = nullptr;
    for (CIIBlank* blank : m_blanks)
        blank->m_sort = nullptr;
}

void CZuHookColumnHeaderSort::Unlink(CIIColumn* column)
{
    std::erase(m_columns, column);
    column->m_sort = nullptr;
}

void CZuHookColumnHeaderSort::Unlink(CIIBlank* blank)
{
    std::erase(m_blanks, blank);
    blank->m_sort = nullptr;
}

CItemColumnHeader* CZuHookColumnHeaderSort::GetHeader() const
{
    return dynamic_cast<CItemColumnHeader*>(GetItem());
}

// A mode missing from the table counts as unsorted. Callers index m_chevronDIB with the result
// unchecked, so the table's orders must stay within 0 to kSortCount - 1.
CZuHookColumnHeaderSort::enumSORT CZuHookColumnHeaderSort::GetIdByItemMode(const CString& mode)
{
    for (const ZuGlobals::CSortOrder& order : ZuGlobals::SortOrderTable())
        if (order.sName == mode)
            return static_cast<enumSORT>(order.nOrder);
    return SORT_NONE;
}

const CString& CZuHookColumnHeaderSort::GetItemModeById(int sort)
{
    for (const ZuGlobals::CSortOrder& order : ZuGlobals::SortOrderTable())
        if (order.nOrder == sort)
            return order.sName;
    return CZuAttachModeManager::GetDefaultItemMode();
}

const CString& CZuHookColumnHeaderSort::GetChevronMenuAnimeDIB(enumSORT sort) const
{
    return m_chevronDIB[static_cast<std::size_t>(std::clamp(static_cast<int>(sort), 0, kSortCount - 1))].m_sAnimeDIB;
}

bool CZuHookColumnHeaderSort::OnXMLLoad_ColumnHeaderSortSetting(CNodeData& node)
{
    CString name;
    if (!node.GetAttributeString(u"name", name))
        return true;
    CString dib;
    // An unknown name writes the SORT_NONE entry, and a later node of the same name replaces the
    // value. The bitmap is made only for a chevron menu.
    if (node.GetAttributeString(u"chevronmenuanimedib", dib))
        m_chevronDIB[static_cast<std::size_t>(GetIdByItemMode(name))].m_sAnimeDIB = dib;
    return true;
}

void CZuHookColumnHeaderSort::SetSortSingle(const CString& column, enumSORT sort)
{
    CItemColumnHeader* header = GetHeader();
    if (!header)
        return;
    CStringArray names;
    header->GetAllColumnName(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CItem* item = header->GetColumn(names[i]);
        if (!CZuItem::GetZuItem(item))
            continue;
        // With columns A, B and C and `column` B, A and C get the unsorted mode and B gets `sort`.
        // A name that matches no column clears the sort.
        GiveMode(item, GetItemModeById(names[i] == column ? sort : SORT_NONE));
    }
    RefreshColumnBlank();
}

bool CZuHookColumnHeaderSort::GetSort(const CString& column, enumSORT& sort) const
{
    const CItemColumnHeader* header = GetHeader();
    CItem* item = header ? header->GetColumn(column) : nullptr;
    if (!CZuItem::GetZuItem(item))
        return false;
    sort = GetIdByItemMode(CZuAttachModeManager::GetMode(item));
    return true;
}

void CZuHookColumnHeaderSort::RefreshColumnBlank()
{
    CItemColumnHeader* header = GetHeader();
    CItem* blank = header ? header->GetColumnBlank() : nullptr;
    if (!CZuItem::GetZuItem(blank))
        return;
    CItemColumnHeader::CArrayColumnInfo infos;
    header->GetAllColumnInfo(infos);
    enumSORT sort = SORT_NONE;
    // The first visible sorted column in array order wins. A sorted but hidden one is passed over,
    // and when none is found the blank gets the unsorted mode.
    for (INT_PTR i = 0; i < infos.GetSize() && sort == SORT_NONE; ++i) {
        if (!infos[i].IsVisible())
            continue;
        // A column without a mode manager is not sorted.
        if (const CZuAttachModeManager* manager = CZuAttachModeManager::GetModule(header->GetColumn(infos[i].m_sName)))
            sort = GetIdByItemMode(manager->GetMode());
    }
    GiveMode(blank, GetItemModeById(sort));
}

void CZuHookColumnHeaderSort::OnColumnHeaderColumnAdded(CItem* column)
{
    CIIColumn::CreateModule(column, this);
    if (CItemColumnHeader* header = GetHeader())
        CIIBlank::CreateModule(header->GetColumnBlank(), this);
}

void CZuHookColumnHeaderSort::OnColumnHeaderChangedStatus(CStringArray&)
{
    // Showing or hiding a column can change which sorted column is the first visible one.
    RefreshColumnBlank();
}

void CZuHookColumnHeaderSort::OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool&)
{
    CItemColumnHeader* header = GetHeader();
    if (menu.m_nHandled != 0 || !header)
        return;
    // Windows does not copy bitmaps given to SetMenuItemBitmaps, so m_chevronDIB keeps them while
    // the menu uses them. They are remade only for the next menu.
    for (int sort = 0; sort < kSortCount; ++sort)
        MakeChevronBitmap(sort);
    CStringArray names;
    header->GetAllColumnName(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // Column i has command id i + 1, so the first column is 1. GetMenuState returns 0xFFFFFFFF
        // for an id the menu lacks.
        const UINT id = static_cast<UINT>(i + 1);
        CItem* item = header->GetColumn(names[i]);
        if (GetMenuState(menu.m_hMenu, id, MF_BYCOMMAND) == 0xFFFFFFFF || !CZuItem::GetZuItem(item))
            continue;
        const int sort = GetIdByItemMode(CZuAttachModeManager::GetMode(item));
        // The bitmap is for the unchecked state. When it is null too, Windows uses its default
        // check mark.
        SetMenuItemBitmaps(menu.m_hMenu, id, MF_BYCOMMAND, m_chevronDIB[static_cast<std::size_t>(sort)].m_bitmap,
                           nullptr);
    }
}

// The state's bitmap, made again: the first frame of its animated bitmap
// on white, at the size of a menu check mark. None without an animated
// bitmap the calling thread knows by that name.
void CZuHookColumnHeaderSort::MakeChevronBitmap(int sort)
{
    CChevronMenuDIB& entry = m_chevronDIB[static_cast<std::size_t>(sort)];
    // Deleted first, so that the early returns below leave no bitmap from an earlier menu.
    entry.m_bitmap.DeleteObject();
    CZuHookChangerDrawDIB::CAnimeDIB* anime =
        entry.m_sAnimeDIB.IsEmpty() ? nullptr : CZuHookChangerDrawDIB::CAnimeDIB::GetAnimeDIB(entry.m_sAnimeDIB);
    if (!anime)
        return;
    const CSize size(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
    CKDib dib;
    if (!dib.Create(size.cx, size.cy))
        return;
    const CRect all(CPoint(0, 0), size);
    CKDibTools::DrawBoxFill(&dib, all, RGB(255, 255, 255), 1.0, all);
    // GetPainter reads frames that are still pending, so files may be opened here. Without a
    // painter the bitmap stays plain white.
    if (CKDibPainter* painter = anime->GetPainter(0)) {
        painter->SetSize(size);
        painter->DrawToDib(&dib, CPoint(0, 0), CRect(0, 0, 32767, 32767));
    }
    // The entry owns the new bitmap from here on, and the next call for this order deletes it.
    entry.m_bitmap.Attach(CKDibTools::CreateHBitmap(dib));
}
