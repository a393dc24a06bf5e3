/*
 * Draws the picture and text of one list cell at a time, and keeps the cell data behind that
 * drawing. Reads and writes first resolve the element to a store and a row, either the list's
 * shared store or a private one-row store in the hook. Setters put the new source in the store,
 * drop the painter rendered from the old one and ask for a redraw; the draw step then makes
 * missing painters and reuses them afterwards. The store keeps parallel flag and text vectors per
 * column plus a sparse map for pictures and settings, and the row operations must shift all three
 * together. Code that changes a shared store directly has to tell the hook through the
 * cell-changed calls, since the hook's painters are not tied to the store.
 */
#include "list/ZuHookListViewElementDraw.h"

#include <algorithm>
#include <atomic>

#include "item/ZuItem.h"
#include "platform/pictra/PictraTools.h"
#include "platform/wigo/IIGroupManager.h"
#include "platform/wigo/ItemListView.h"
#include "stage/ZuStage.h"

namespace {

// Atomic, so the setter and getter may run on different threads without a data race.
std::atomic<int> s_onMemoryElementMax{100};

// The picture's top-left corner in the cell and what it takes off the
// text's rectangle (see the header's table).
CPoint PlacePicture(int position, const CRect& cell, CSize size, CRect& r)
{
    // Signed arithmetic lets a picture larger than its cell start left of or above it. The text
    // rectangle is not clamped either. For a cell of (0,0,100,21) and a 16x16 picture on the
    // right, the corner is (84, 10 - 8 = 2) and the text keeps 0 to 84.
    const LONG w = size.cx, h = size.cy;
    switch (position) {
    case CZuHookListViewElementDraw::DIBPOSITION_TOP:
        r.top += h;
        return CPoint((cell.left + cell.right) / 2 - w / 2, cell.top);
    case CZuHookListViewElementDraw::DIBPOSITION_RIGHT:
        r.right -= w;
        return CPoint(cell.right - w, (cell.top + cell.bottom) / 2 - h / 2);
    case CZuHookListViewElementDraw::DIBPOSITION_BOTTOM:
        r.bottom -= h;
        return CPoint((cell.left + cell.right) / 2 - w / 2, cell.bottom - h);
    case CZuHookListViewElementDraw::DIBPOSITION_CENTER:
        // The text rectangle stays whole here, so the text is drawn over the picture. This rounds
        // the difference once, while the side cases halve each term separately: with a cell height
        // of 20 and a picture height of 15, this gives 2 and the side cases give 10 - 7 = 3.
        return CPoint(cell.left + (cell.Width() - w) / 2, cell.top + (cell.Height() - h) / 2);
    default:  // left, and positions that name no side
        r.left += w;
        return CPoint(cell.left, (cell.top + cell.bottom) / 2 - h / 2);
    }
}

CRect Deflated(CRect r, const CRect& blank)
{
    // Each blank counts inwards from its own side, so a negative one widens the rectangle.
    r.left += blank.left;
    r.top += blank.top;
    r.right -= blank.right;
    r.bottom -= blank.bottom;
    return r;
}

bool IsSelected(const CItem* item)
{
    // An item without the group module counts as not selected.
    const CIIGroupElement* element = CIIGroupElement::GetModule(item);
    return element && element->IsSelected();
}

}  // namespace

// ---- CTextSetting ----

bool operator==(const CZuHookListViewElementDraw::CTextSetting& a, const CZuHookListViewElementDraw::CTextSetting& b)
{
    // A value whose flag is clear on both sides is ignored, so leftovers in unused fields do not
    // make two settings differ and cost a needless new rendering.
    return a.m_bColor == b.m_bColor && (!a.m_bColor || a.m_color == b.m_color) &&
           a.m_bSelectedColor == b.m_bSelectedColor &&
           (!a.m_bSelectedColor || a.m_selectedColor == b.m_selectedColor) && a.m_bFont == b.m_bFont &&
           (!a.m_bFont || a.m_font == b.m_font) && a.m_bFormat == b.m_bFormat &&
           (!a.m_bFormat || a.m_format == b.m_format) && a.m_bBlank == b.m_bBlank &&
           (!a.m_bBlank || a.m_blank == b.m_blank);
}

void CZuHookListViewElementDraw::CTextSetting::UpdateFontInfo(CItemsFontInfo& info, bool selected) const
{
    // The two colours do not stand in for each other: a selected item whose setting has just the
    // plain colour keeps the text colour already in the record.
    if (selected ? m_bSelectedColor : m_bColor)
        info.SetTextColor(selected ? m_selectedColor : m_color);
    if (m_bFont)
        info.SetLogFont(m_font);
    if (m_bFormat)
        info.SetTextDrawFormat(m_format);
    if (m_bBlank)
        info.SetTextDrawBlank(m_blank);
}

void CZuHookListViewElementDraw::CTextSetting::GetInfo(const CItem* item, COLORREF& color, COLORREF& selectedColor,
                                                       LOGFONTW& font, UINT& format, CRect& blank) const
{
    color = m_bColor ? m_color : item->GetTextColor();
    // The fallback is the item's own text colour, even when this setting carries a plain colour.
    // The item must be non-null when a flag is clear.
    selectedColor = m_bSelectedColor ? m_selectedColor : item->GetTextColor();
    font = m_bFont ? m_font : *item->GetLogfont();
    format = m_bFormat ? m_format : item->GetTextDrawFormat();
    blank = m_bBlank ? m_blank : item->GetTextDrawBlank();
}

bool CZuHookListViewElementDraw::CZuAttachListViewElementDrawDefault::GetTextSetting(const CString& column,
                                                                                     CTextSetting& setting) const
{
    // When the column has no default, the caller's setting is left untouched.
    const auto it = m_map.find(column);
    if (it == m_map.end())
        return false;
    setting = it->second;
    return true;
}

// ---- CZuHookListViewElementDraw ----

CZuHookListViewElementDraw::CZuHookListViewElementDraw(CItem* item) : CModuleStatics(item) {}

// Defined here because destroying the owned store needs the complete CZuListViewCells type, which
// is just forward-declared where the hook class is defined.
CZuHookListViewElementDraw::~CZuHookListViewElementDraw() = default;

void CZuHookListViewElementDraw::SetOnMemoryElementMax(int max)
{
    s_onMemoryElementMax = max;
}

int CZuHookListViewElementDraw::GetOnMemoryElementMax()
{
    return s_onMemoryElementMax;
}

// The row is looked up afresh on each call because inserts, deletions and reordering change it;
// use the result at once and do not keep it.
CZuListViewCells* CZuHookListViewElementDraw::Cells(int& row) const
{
    const CItem* item = GetItem();
    CItemListViewBase* list = CItemListViewBase::GetListViewOfElement(item);
    if (auto* owner = dynamic_cast<CZuListViewCellsOwner*>(list)) {
        row = list->GetElementIndex(item);
        if (row >= 0)
            return owner->GetListViewCells();
    }
    // Reached when the list keeps no cells or does not know the item. The private store is made on
    // first need, even from const readers, hence the mutable member, and its single row is 0.
    if (!m_own)
        m_own = std::make_unique<CZuListViewCells>();
    row = 0;
    return m_own.get();
}

CZuHookListViewElementDraw::CInfo& CZuHookListViewElementDraw::Part(const CString& column)
{
    // The map holds pointers, so the returned reference stays valid while other columns are added,
    // until this column's entry is erased or the map is cleared.
    std::unique_ptr<CInfo>& part = m_parts[column];
    if (!part)
        part = std::make_unique<CInfo>();
    return *part;
}

CIIGroupElement* CZuHookListViewElementDraw::GetIIGroupElement() const
{
    return CIIGroupElement::GetModule(GetItem());
}

void CZuHookListViewElementDraw::Redraw()
{
    // The hook may have no item, and then there is nothing to update.
    if (CItem* item = GetItem())
        item->UpdateItem();
}

void CZuHookListViewElementDraw::OnCellChanged(const CString& column)
{
    const auto it = m_parts.find(column);
    if (it != m_parts.end())
        m_parts.erase(it);
    Redraw();
}

void CZuHookListViewElementDraw::OnAllCellsChanged()
{
    m_parts.clear();
    Redraw();
}

bool CZuHookListViewElementDraw::SetDIB(const CString& column, const CString& file, const CSize& size,
                                        enumDIBPOSITION position)
{
    int row = 0;
    CZuListViewCells* cells = Cells(row);
    // A fresh record has no rendered painter, so a bitmap set earlier on this cell is replaced as
    // well. The file is not opened here, and a bad path still returns true.
    CZuListViewCells::CPicture picture;
    picture.file = file;
    picture.size = size;
    picture.position = position;
    cells->SetPicture(row, column, picture);
    // The draw step loads a file only when no painter is there; without this drop the old picture
    // would keep showing.
    Part(column).m_dib.DropPainter();
    Redraw();
    return true;
}

bool CZuHookListViewElementDraw::SetDIB(const CString& column, HBITMAP bitmap, const CSize& size,
                                        enumDIBPOSITION position)
{
    if (!CZuItem::GetZuStage(GetItem()))
        return false;
    auto painter = std::make_shared<CKDibCharaApi>();
    // The store is written after the rendering succeeds, so a failure leaves the cell's previous
    // picture in place.
    if (!painter->Create(bitmap, size))
        return false;
    int row = 0;
    CZuListViewCells::CPicture picture;
    picture.size = size;
    picture.position = position;
    // The painter goes into the store rather than into the hook's parts, so with a list-owned
    // store it outlives the element item.
    picture.rendered = std::move(painter);
    Cells(row)->SetPicture(row, column, picture);
    Part(column).m_dib.DropPainter();
    Redraw();
    return true;
}

bool CZuHookListViewElementDraw::SetDIB(const CString& column, const BITMAPINFOHEADER* header, const void* bits,
                                        const CSize& size, enumDIBPOSITION position)
{
    if (!CZuItem::GetZuStage(GetItem()))
        return false;
    auto painter = std::make_shared<CKDibCharaApi>();
    // As with the bitmap handle, a failed rendering returns before the cell is touched.
    if (!painter->Create(header, bits, size))
        return false;
    int row = 0;
    CZuListViewCells::CPicture picture;
    picture.size = size;
    picture.position = position;
    picture.rendered = std::move(painter);
    Cells(row)->SetPicture(row, column, picture);
    // The stored painter takes precedence when drawing, so one loaded earlier from a file would
    // just hold memory.
    Part(column).m_dib.DropPainter();
    Redraw();
    return true;
}

bool CZuHookListViewElementDraw::SetText(const CString& column, const CString& text)
{
    int row = 0;
    // An unchanged text also reports success, and the painter is kept.
    if (!Cells(row)->SetText(row, column, text))
        return true;
    Part(column).m_text.DropPainter();
    Redraw();
    return true;
}

bool CZuHookListViewElementDraw::GetText(const CString& column, CString& text) const
{
    int row = 0;
    const CZuListViewCells* cells = Cells(row);
    // A cell that has just a picture or a setting passes this test and yields an empty text;
    // without a cell the caller's string is left as it was.
    if (!cells->HasCell(row, column))
        return false;
    const CString* stored = cells->GetText(row, column);
    text = stored ? *stored : CString();
    return true;
}

void CZuHookListViewElementDraw::SetTextSetting(const CString& column, const CTextSetting& setting)
{
    int row = 0;
    // Font and format are fixed when the text painter is created, so a different setting needs a
    // new one.
    if (Cells(row)->SetTextSetting(row, column, setting))
        Part(column).m_text.DropPainter();
    Redraw();
}

CItemsFontInfo CZuHookListViewElementDraw::EffectiveFont(CItemsFontInfo base, const CTextSetting* own,
                                                         const CZuAttachListViewElementDrawDefault* defaults,
                                                         const CString& column, bool selected)
{
    // The cell's setting shuts out the column default even for fields it does not set: with a
    // colour in the cell and a font in the default, the text keeps the base font. The record comes
    // in by value, so the item's own is not altered.
    if (own) {
        own->UpdateFontInfo(base, selected);
        return base;
    }
    CTextSetting setting;
    if (defaults && defaults->GetTextSetting(column, setting))
        setting.UpdateFontInfo(base, selected);
    return base;
}

CSize CZuHookListViewElementDraw::MeasureText(const CItemsFontInfo& info, const CString& text)
{
    // An extent of 50x12 with blank 1 of (2,1,2,1) and an empty blank 2 gives 54x14.
    const CSize extent = CPictraTools::GetOutputTextExtent(text, &info.GetLogFont());
    const CRect& b1 = info.GetTextDrawBlank1();
    const CRect& b2 = info.GetTextDrawBlank2();
    return CSize(extent.cx + b1.left + b1.right + b2.left + b2.right,
                 extent.cy + b1.top + b1.bottom + b2.top + b2.bottom);
}

CItemsFontInfo CZuHookListViewElementDraw::CellFont(const CString& column, int row, const CZuListViewCells& cells) const
{
    const CItem* item = GetItem();
    const CItemListViewBase* list = CItemListViewBase::GetListViewOfElement(item);
    // Measuring and drawing both get their font here, so the size reported by GetJustSize matches
    // the font used on screen.
    return EffectiveFont(item->GetFontInfo(), cells.GetTextSetting(row, column),
                         CZuAttachListViewElementDrawDefault::GetModule(list), column, IsSelected(item));
}

CSize CZuHookListViewElementDraw::GetJustSize(const CString& column) const
{
    int row = 0;
    const CZuListViewCells* cells = Cells(row);
    const CString* text = cells->GetText(row, column);
    if (!text)
        return CSize(0, 0);
    return MeasureText(CellFont(column, row, *cells), *text);
}

void CZuHookListViewElementDraw::Destroy()
{
    int row = 0;
    // In a shared store this clears the element's own row; the other rows keep their cells and
    // their positions.
    Cells(row)->DeleteRow(row);
    m_parts.clear();
    Redraw();
}

CString CZuHookListViewElementDraw::PicturePath(const CString& file) const
{
    const CZuStage* stage = CZuItem::GetZuStage(GetItem());
    // A relative name is resolved against the stage's data path, while a name starting with a
    // slash, an empty name or an item without a stage passes through unchanged. The empty test
    // must come before the first character is read.
    return stage && !file.IsEmpty() && file[0] != u'/' ? stage->GetDataFullPath(file) : file;
}

void CZuHookListViewElementDraw::OnListViewElementDraw(CKDib* dib, const CRect& rect, const CRect& clip,
                                                       const CItemListViewColumnInfo& column)
{
    int row = 0;
    const CZuListViewCells* cells = Cells(row);
    const CString& name = column.m_sName;
    // Tested before Part is called, so columns without a cell leave no empty entries in the hook.
    if (!dib || !cells->HasCell(row, name))
        return;
    const CItem* item = GetItem();
    const int depth = item->GetColorDepth();
    // The picture is placed by the full cell, while this copy shrinks to what is left for the
    // text.
    CRect r = rect;
    CInfo& part = Part(name);
    if (const CZuListViewCells::CPicture* picture = cells->GetPicture(row, name)) {
        // A picture rendered from a bitmap wins; otherwise the file is loaded once and kept in the
        // hook's part.
        CKDibChara* painter = picture->rendered.get();
        if (!painter) {
            if (!part.m_dib.m_painter && !picture->file.IsEmpty()) {
                auto made = std::make_unique<CKDibCharaApi>();
                // A failed load leaves the painter empty, so the next draw tries again.
                if (made->Create(PicturePath(picture->file), picture->size))
                    part.m_dib.m_painter = std::move(made);
            }
            painter = part.m_dib.m_painter.get();
        }
        // Without a usable painter nothing is taken off the rectangle, and the text gets the whole
        // cell.
        if (painter && painter->IsCreated()) {
            const CPoint at = PlacePicture(picture->position, rect, painter->GetSize(), r);
            painter->SetColorDepth(depth);
            painter->DrawToDib(dib, at, clip);
        }
    }
    const CString* text = cells->GetText(row, name);
    if (!text)
        return;
    const CItemsFontInfo info = CellFont(name, row, *cells);
    // The blanks come off after the picture's share: a 100 wide cell with a 16 wide picture on the
    // left and blanks of 2 on each side leaves 80 for the text.
    r = Deflated(Deflated(r, info.GetTextDrawBlank1()), info.GetTextDrawBlank2());
    if (text->IsEmpty())
        return;
    std::unique_ptr<CKDibCharaText>& painter = part.m_text.m_painter;
    // The text is laid out for a fixed size, so a resized column or a picture of another width
    // needs a new painter, while a mere move of the cell reuses the old one.
    if (!painter || painter->GetSize() != r.Size()) {
        painter = std::make_unique<CKDibCharaText>();
        painter->SetAntiAlias(info.GetAntiAliasQuality() > 1);
        painter->SetAntiAliasQuality(info.GetAntiAliasQuality());
        if (!painter->Create(*text, r.Size(), &info.GetLogFont(), info.GetTextDrawFormat())) {
            // A painter that could not be created must not stay, or the size test could accept it
            // at the next draw.
            painter.reset();
            return;
        }
    }
    painter->SetColorDepth(depth);
    if ((info.GetTextShadowColor() >> 24) != 0) {
        // One painter serves both passes. The shadow goes first so that the text covers it, and
        // the colour is set at each draw, so a change of selection colour needs no new painter.
        painter->SetColor(info.GetTextShadowColor());
        painter->DrawToDib(dib, CPoint(r.left + 1, r.top + 1), clip);
    }
    painter->SetColor(info.GetTextColor());
    painter->DrawToDib(dib, r.TopLeft(), clip);
}

void CZuHookListViewElementDraw::OnToolTipProc(CPoint point, CToolTipInfo& info)
{
    const CItem* item = GetItem();
    // The column lookups below need CItemListView itself; for other kinds of list the tooltip
    // information is left alone.
    const auto* list = dynamic_cast<const CItemListView*>(CItemListViewBase::GetListViewOfElement(item));
    if (!list)
        return;
    const CString column = list->GetColumnInfoByPoint(point, list->GetViewMode());
    int row = 0;
    // An empty column name means that the point hit no column.
    const CString* text = column.IsEmpty() ? nullptr : Cells(row)->GetText(row, column);
    if (!text)
        return;
    info.m_sText = *text;
    CItemListViewColumnInfo where;
    // An empty text still replaces the tooltip's text, but the area and the show flag stay as the
    // caller passed them.
    if (!text->IsEmpty() && list->GetColumnInfo(column, list->GetViewMode(), where)) {
        info.m_rcArea = where.m_rect;
        info.m_bShow = true;
    }
}

// ---- CZuListViewCells ----

CZuListViewCells::CZuListViewCells() = default;
CZuListViewCells::~CZuListViewCells() = default;

CZuListViewCells::CColumn& CZuListViewCells::Column(int row, const CString& column)
{
    CColumn& c = m_columns[column];
    // The row must not be negative, which the setters check first. Row 4 in a new column makes
    // five slots, with rows 0 to 3 flagged as having no cell.
    const auto need = static_cast<std::size_t>(row) + 1;
    if (c.flags.size() < need) {
        // Both vectors grow together, so one bounds check covers both. Growing can move the
        // strings, so a pointer from GetText must not be kept across a setter.
        c.flags.resize(need, 0);
        c.texts.resize(need);
    }
    return c;
}

const CZuListViewCells::CColumn* CZuListViewCells::Find(int row, const CString& column) const
{
    const auto it = m_columns.find(column);
    // A result means that the row can be indexed in both vectors, not that it has a cell: the
    // column may have grown for a later row.
    if (it == m_columns.end() || row < 0 || static_cast<std::size_t>(row) >= it->second.flags.size())
        return nullptr;
    return &it->second;
}

bool CZuListViewCells::HasCell(int row, const CString& column) const
{
    const CColumn* c = Find(row, column);
    return c && (c->flags[static_cast<std::size_t>(row)] & kCell);
}

const CString* CZuListViewCells::GetText(int row, const CString& column) const
{
    const CColumn* c = Find(row, column);
    // The text flag is apart from the cell flag so that an empty text can be told from no text at
    // all.
    if (!c || !(c->flags[static_cast<std::size_t>(row)] & kText))
        return nullptr;
    return &c->texts[static_cast<std::size_t>(row)];
}

bool CZuListViewCells::SetText(int row, const CString& column, const CString& text)
{
    if (row < 0)
        return false;
    // A missing text counts as different, so setting an empty text on a new cell is a change and
    // makes the cell.
    if (const CString* now = GetText(row, column); now && *now == text)
        return false;
    CColumn& c = Column(row, column);
    c.flags[static_cast<std::size_t>(row)] |= kCell | kText;
    c.texts[static_cast<std::size_t>(row)] = text;
    return true;
}

const CZuListViewCells::CPicture* CZuListViewCells::GetPicture(int row, const CString& column) const
{
    const CColumn* c = Find(row, column);
    if (!c)
        return nullptr;
    const auto it = c->extras.find(row);
    // The entry may exist for a text setting alone, and then its picture pointer is null.
    return it == c->extras.end() ? nullptr : it->second.picture.get();
}

void CZuListViewCells::SetPicture(int row, const CString& column, const CPicture& picture)
{
    if (row < 0)
        return;
    // The column must reach this row before the extra is stored, as the getters refuse rows beyond
    // the vectors. The cell's text and own setting are kept.
    CColumn& c = Column(row, column);
    c.flags[static_cast<std::size_t>(row)] |= kCell;
    c.extras[row].picture = std::make_unique<CPicture>(picture);
}

const CZuHookListViewElementDraw::CTextSetting* CZuListViewCells::GetTextSetting(int row, const CString& column) const
{
    const CColumn* c = Find(row, column);
    if (!c)
        return nullptr;
    const auto it = c->extras.find(row);
    return it == c->extras.end() ? nullptr : it->second.setting.get();
}

bool CZuListViewCells::SetTextSetting(int row, const CString& column,
                                      const CZuHookListViewElementDraw::CTextSetting& setting)
{
    if (row < 0)
        return false;
    const CZuHookListViewElementDraw::CTextSetting* before = GetTextSetting(row, column);
    // Compared before the store below, which frees the setting that the earlier pointer refers to.
    const bool differs = !before || *before != setting;
    CColumn& c = Column(row, column);
    c.flags[static_cast<std::size_t>(row)] |= kCell;
    c.extras[row].setting = std::make_unique<CZuHookListViewElementDraw::CTextSetting>(setting);
    return differs;
}

void CZuListViewCells::DeleteRow(int row)
{
    for (auto& [name, c] : m_columns) {
        if (row < 0 || static_cast<std::size_t>(row) >= c.flags.size())
            continue;
        // The slot is emptied but stays, so later rows keep their numbers; DeleteRows is the one
        // that closes the gap.
        c.flags[static_cast<std::size_t>(row)] = 0;
        c.texts[static_cast<std::size_t>(row)] = CString();
        c.extras.erase(row);
    }
}

void CZuListViewCells::InsertRows(int at, int count)
{
    if (count <= 0)
        return;
    for (auto& [name, c] : m_columns) {
        if (static_cast<std::size_t>(at) >= c.flags.size())
            continue;  // past the last cell: nothing moves
        // The new rows start without cells. With three slots, inserting 2 at row 1 moves rows 1
        // and 2 to 3 and 4.
        c.flags.insert(c.flags.begin() + at, static_cast<std::size_t>(count), 0);
        c.texts.insert(c.texts.begin() + at, static_cast<std::size_t>(count), CString());
        // Map keys cannot be changed in place, so the extras are rebuilt under their new rows.
        // They must shift by the same count as the vectors, or pictures would turn up on other
        // rows.
        std::map<int, CExtra> moved;
        for (auto& [row, extra] : c.extras)
            moved.emplace(row >= at ? row + count : row, std::move(extra));
        c.extras.swap(moved);
    }
}

void CZuListViewCells::DeleteRows(int first, int count)
{
    if (count <= 0)
        return;
    for (auto& [name, c] : m_columns) {
        const std::size_t size = c.flags.size();
        if (static_cast<std::size_t>(first) >= size)
            continue;
        // Cut to the column's length, which may be shorter than the list: with 5 slots, deleting
        // 10 rows from row 3 removes slots 3 and 4.
        const std::size_t end = std::min(size, static_cast<std::size_t>(first) + static_cast<std::size_t>(count));
        c.flags.erase(c.flags.begin() + first, c.flags.begin() + static_cast<std::ptrdiff_t>(end));
        c.texts.erase(c.texts.begin() + first, c.texts.begin() + static_cast<std::ptrdiff_t>(end));
        std::map<int, CExtra> moved;
        for (auto& [row, extra] : c.extras) {
            if (row < first)
                moved.emplace(row, std::move(extra));
            else if (row >= static_cast<long long>(first) + count)
                moved.emplace(row - count, std::move(extra));
        }
        c.extras.swap(moved);
    }
}

void CZuListViewCells::ReorderRows(const std::vector<int>& order)
{
    for (auto& [name, c] : m_columns) {
        const std::size_t size = c.flags.size();
        // The column grows only as far as its last cell after the move.
        std::size_t last = 0;
        // With one slot holding a cell at old row 0 and the order 2, 0, 1, the cell lands on new
        // row 1, so two slots are kept. Old rows beyond the column's end count as empty.
        for (std::size_t i = 0; i < order.size(); ++i)
            if (static_cast<std::size_t>(order[i]) < size && c.flags[static_cast<std::size_t>(order[i])])
                last = i + 1;
        std::vector<CString> texts(last);
        std::vector<std::uint8_t> flags(last, 0);
        // Trimming loses no extras, because the setters flag a cell on each row that gets one.
        std::map<int, CExtra> extras;
        for (std::size_t i = 0; i < last; ++i) {
            const auto from = static_cast<std::size_t>(order[i]);
            if (from >= size)
                continue;
            flags[i] = c.flags[from];
            // Texts and extras are moved out, so an old row may appear just once in the order; an
            // old row left out of it loses its cell.
            texts[i] = std::move(c.texts[from]);
            if (const auto it = c.extras.find(order[i]); it != c.extras.end())
                extras.emplace(static_cast<int>(i), std::move(it->second));
        }
        c.texts.swap(texts);
        c.flags.swap(flags);
        c.extras.swap(extras);
    }
}
