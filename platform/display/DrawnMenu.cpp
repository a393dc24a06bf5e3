/*
 * Lays out, paints and steers a popup menu kept as a stack of levels, where each level after the
 * first is the sub-menu opened from a row of the one before it. Open fixes a level's size, place
 * and row rectangles once, and both painting and hit testing read those rectangles. Pointer input
 * finds its row through LevelAt, keys work on the last level, and both act through SetHighlight,
 * Activate, CloseAbove or Cancel. The first level is never removed, so m_levels.back() is valid in
 * every handler.
 */
#include "platform/display/DrawnMenu.h"

#include <algorithm>
#include <cstdint>

#include "platform/display/DrawnParts.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Gdi.h"

namespace {

constexpr int kBorder = 2;        // the frame and the gap inside it
constexpr int kCheckColumn = 24;  // check marks and entry bitmaps
constexpr int kArrowColumn = 22;  // sub-menu arrows
constexpr int kAccelGap = 24;     // between an entry's text and its shortcut text
constexpr int kSeparatorHeight = 7;
constexpr int kMinWidth = 96;

// With no tab, find gives npos and substr takes the whole text; "Open\tCtrl+O" gives "Open". The
// view points into the entry's text and must not outlive it.
std::u16string_view Label(const CMenuEntry& e)
{
    const std::u16string_view t = e.text;
    return t.substr(0, t.find(u'\t'));
}

std::u16string_view Shortcut(const CMenuEntry& e)
{
    const std::u16string_view t = e.text;
    const std::size_t tab = t.find(u'\t');
    return tab == std::u16string_view::npos ? std::u16string_view() : t.substr(tab + 1);
}

// At least 20: a line height of 15 gives 23, one of 10 gives 20.
int RowHeight()
{
    return std::max(20, drawn::UiLineHeight() + 8);
}

// A tick, two pixels thick, centred in `box`.
void DrawTick(CKDib& dib, const CRect& box, COLORREF color)
{
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const auto dot = [&](int x, int y) { drawn::Fill(dib, CRect(x, y, x + 2, y + 2), color); };
    // The short stroke falls from (cx - 4, cy - 1) to (cx - 1, cy + 2); the long one starts on
    // that same dot and rises to (cx + 4, cy - 3).
    for (int i = 0; i <= 3; ++i)
        dot(cx - 4 + i, cy - 1 + i);
    for (int i = 0; i <= 5; ++i)
        dot(cx - 1 + i, cy + 2 - i);
}

// A small triangle pointing right, centred in `box`.
void DrawArrow(CKDib& dib, const CRect& box, COLORREF color)
{
    const int cx = (box.left + box.right) / 2 - 2, cy = (box.top + box.bottom) / 2;
    // Four one-pixel columns of heights 7, 5, 3 and 1, each centred on cy.
    for (int i = 0; i < 4; ++i)
        drawn::Fill(dib, CRect(cx + i, cy - 3 + i, cx + i + 1, cy + 4 - i), color);
}

// An entry's bitmap, centred in `box`; a bitmap with no alpha at all is
// taken as opaque.
void DrawBitmap(CKDib& dib, const CRect& box, HBITMAP bitmap)
{
    CKDib picture;
    if (!bitmap || !picture.Create(bitmap, nullptr))
        return;
    std::uint32_t* px = picture.GetBits();
    const std::size_t n = static_cast<std::size_t>(picture.GetWidth()) * picture.GetHeight();
    // A single pixel with a nonzero alpha byte is enough to leave the picture's own alpha as it
    // is.
    if (std::all_of(px, px + n, [](std::uint32_t p) { return (p >> 24) == 0; }))
        for (std::size_t i = 0; i < n; ++i)
            px[i] |= 0xFF000000u;
    const CPoint at(box.left + (box.Width() - picture.GetWidth()) / 2,
                    box.top + (box.Height() - picture.GetHeight()) / 2);
    CKDibTools::DrawDib(&dib, at, &picture, 128, box);
}

}  // namespace

CDrawnMenu::CDrawnMenu(const std::vector<CMenuEntry>& entries, POINT at, SIZE screen) : m_screen(screen)
{
    Open(entries, at, nullptr);
}

// Adds one level at the end of the stack. The push_back may move the levels already there, so
// callers must not use references into m_levels after this call.
void CDrawnMenu::Open(const std::vector<CMenuEntry>& entries, POINT at, const CRect* beside)
{
    Level level;
    level.id = m_nextId++;
    level.version = 1;
    level.entries = entries;
    int text = 0, shortcut = 0;
    for (const CMenuEntry& e : entries) {
        text = std::max(text, drawn::TextWidth(Label(e)));
        shortcut = std::max(shortcut, drawn::TextWidth(Shortcut(e), true));
    }
    // Text 100 and shortcut 40 wide give 4 + 24 + 100 + 64 + 22 = 214; without any shortcut the
    // gap goes too, leaving 150.
    const int width =
        std::max(kMinWidth, 2 * kBorder + kCheckColumn + text + (shortcut ? kAccelGap + shortcut : 0) + kArrowColumn);
    int y = kBorder;
    for (const CMenuEntry& e : entries) {
        const int h = (e.flags & MF_SEPARATOR) ? kSeparatorHeight : RowHeight();
        // Separators get a row as well, so that rows[i] belongs to entries[i]; Render and LevelAt
        // index both with the same i.
        level.rows.emplace_back(kBorder, y, width - kBorder, y + h);
        y += h;
    }
    const int height = y + kBorder;
    // Below and right of the point, or of the entry beside which it opens;
    // flipped to the other side where the screen ends; in 64 bits, as the
    // point may be anywhere an int reaches.
    std::int64_t left = at.x, top = at.y;
    if (beside) {
        // The sub-menu overlaps its parent by one pixel, and starting kBorder higher puts its
        // first row level with the parent's row. Beside a parent from 500 to 700 on a screen 800
        // wide, a width of 214 would end at 913, so it flips to left 287.
        left = std::int64_t{beside->right} - 1;
        top = std::int64_t{at.y} - kBorder;
        if (left + width > m_screen.cx)
            left = std::int64_t{beside->left} - width + 1;
    } else if (left + width > m_screen.cx) {
        left -= width;
    }
    // A sub-menu slides up until it ends at the screen's bottom, while the menu itself flips above
    // the point: with height 200 on a screen 600 high and a point at 500, its top becomes 300.
    if (top + height > m_screen.cy)
        top = beside ? std::int64_t{m_screen.cy} - height : top - height;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a menu
    // larger than the screen then starts at 0 and is cut at the far end.
    left = std::clamp<std::int64_t>(left, 0, std::max<std::int64_t>(0, std::int64_t{m_screen.cx} - width));
    top = std::clamp<std::int64_t>(top, 0, std::max<std::int64_t>(0, std::int64_t{m_screen.cy} - height));
    level.rect = CRect(CPoint(static_cast<LONG>(left), static_cast<LONG>(top)), CSize(width, height));
    m_levels.push_back(std::move(level));
}

void CDrawnMenu::Render(const Level& level, CKDib& out) const
{
    if (!out.Create(level.rect.Width(), level.rect.Height()))
        return;
    drawn::Fill(out, out.GetRect(), drawn::kFace);
    drawn::Frame(out, out.GetRect(), drawn::kEdge);
    // In a level 214 wide this is 190, so labels and shortcuts share 26 to 190, just the 100 + 24
    // + 40 that Open reserved.
    const int shortcutRight = level.rect.Width() - kBorder - kArrowColumn;
    for (std::size_t i = 0; i < level.entries.size(); ++i) {
        const CMenuEntry& e = level.entries[i];
        const CRect& row = level.rows[i];
        if (e.flags & MF_SEPARATOR) {
            const int mid = (row.top + row.bottom) / 2;
            drawn::Fill(out, CRect(row.left + kCheckColumn, mid, row.right - 2, mid + 1), drawn::kLightEdge);
            continue;
        }
        // Disabled entries can be highlighted too: they get the bar but keep the grey text.
        const bool lit = static_cast<int>(i) == level.highlight;
        if (lit)
            drawn::Fill(out, row, drawn::kHighlight);
        const COLORREF color = !Enabled(e) ? drawn::kGreyText : lit ? drawn::kHighlightText : drawn::kText;
        const CRect check(row.left, row.top, row.left + kCheckColumn, row.bottom);
        // The checked state picks which bitmap is used; the tick appears only for a checked entry
        // that has no bitmap for that state.
        const HBITMAP bitmap = (e.flags & MF_CHECKED) ? e.checked : e.unchecked;
        if (bitmap)
            DrawBitmap(out, check, bitmap);
        else if (e.flags & MF_CHECKED)
            DrawTick(out, check, color);
        drawn::Label(out, CRect(row.left + kCheckColumn, row.top, shortcutRight, row.bottom), Label(e), color);
        drawn::Label(out, CRect(row.left + kCheckColumn, row.top, shortcutRight, row.bottom), Shortcut(e), color,
                     DT_RIGHT | DT_NOPREFIX);
        if (e.flags & MF_POPUP)
            DrawArrow(out, CRect(row.right - kArrowColumn, row.top, row.right, row.bottom), color);
    }
}

// `keep` is an index, not a count: with three levels, keep 0 leaves one. At least one level
// remains.
void CDrawnMenu::CloseAbove(std::size_t keep)
{
    if (m_levels.size() > keep + 1)
        m_levels.resize(keep + 1);
}

void CDrawnMenu::SetHighlight(std::size_t level, int row)
{
    Level& l = m_levels[level];
    // The version moves only on a real change, so setting the same row again asks for no redraw.
    if (l.highlight != row) {
        l.highlight = row;
        ++l.version;
    }
}

int CDrawnMenu::LevelAt(POINT p, int* row) const
{
    // Deepest first, because a sub-menu overlaps its parent and must win there. A point on a frame
    // or separator still returns its level, with row -1, which tells it apart from a point outside
    // the menu.
    for (int l = static_cast<int>(m_levels.size()) - 1; l >= 0; --l) {
        const Level& level = m_levels[static_cast<std::size_t>(l)];
        if (!level.rect.PtInRect(p))
            continue;
        const CPoint inside(p.x - level.rect.left, p.y - level.rect.top);
        *row = -1;
        for (std::size_t i = 0; i < level.rows.size(); ++i)
            if (level.rows[i].PtInRect(inside) && Selectable(level.entries[i]))
                *row = static_cast<int>(i);
        return l;
    }
    *row = -1;
    return -1;
}

// Chooses a plain entry or opens a sub-menu; a disabled entry does nothing. `row` must be a valid
// index, as it is used unchecked.
void CDrawnMenu::Activate(std::size_t level, int row, bool keyboard)
{
    const CMenuEntry& e = m_levels[level].entries[static_cast<std::size_t>(row)];
    if (!Enabled(e))
        return;
    if (!(e.flags & MF_POPUP)) {
        m_chosen = e.id;
        m_done = true;
        return;
    }
    // Only the deepest level may open a sub-menu, so the release after a move over the same entry
    // does not open it a second time.
    if (m_levels.size() == level + 1 && !e.popup.empty()) {
        const Level& parent = m_levels[level];
        const CRect& r = parent.rows[static_cast<std::size_t>(row)];
        // The row is stored in level coordinates, so the parent's top is added to get the screen
        // position Open expects.
        const CRect beside(parent.rect.left, parent.rect.top + r.top, parent.rect.right, parent.rect.top + r.bottom);
        const std::vector<CMenuEntry> popup = e.popup;  // Open adds a level: `e` may move
        Open(popup, CPoint(beside.right, beside.top), &beside);
    }
    // Opened by key, the sub-menu starts with its first selectable row lit; opened by mouse, it
    // waits for the pointer.
    if (keyboard && m_levels.size() > level + 1 && m_levels.back().highlight < 0)
        Step(1);
}

void CDrawnMenu::Step(int direction)
{
    Level& level = m_levels.back();
    const int n = static_cast<int>(level.entries.size());
    // With nothing lit the search starts just outside the list: down from -1 reaches row 0, up
    // from n reaches n - 1. Adding n before the modulo keeps the value from going negative, and at
    // most n tries end the search in a menu of separators only.
    int i = level.highlight >= 0 ? level.highlight : (direction > 0 ? -1 : n);
    for (int tries = 0; tries < n; ++tries) {
        i = (i + direction + n) % n;
        if (Selectable(level.entries[static_cast<std::size_t>(i)])) {
            SetHighlight(m_levels.size() - 1, i);
            return;
        }
    }
}

void CDrawnMenu::OnMouseMove(POINT p)
{
    int row;
    const int l = LevelAt(p, &row);
    // Off the entries nothing changes, so crossing a separator or leaving the menu keeps the open
    // sub-menu.
    if (l < 0 || row < 0)
        return;
    const auto level = static_cast<std::size_t>(l);
    m_armed = true;
    // Compared before the highlight changes: returning to the entry that opened a sub-menu keeps
    // it open, while another row closes it.
    if (m_levels[level].highlight != row)
        CloseAbove(level);
    SetHighlight(level, row);
    const CMenuEntry& e = m_levels[level].entries[static_cast<std::size_t>(row)];
    if ((e.flags & MF_POPUP) && Enabled(e))
        Activate(level, row, false);
}

void CDrawnMenu::OnButtonDown(POINT p)
{
    int row;
    if (LevelAt(p, &row) < 0) {
        Cancel();
        return;
    }
    // Needed although OnMouseMove also arms, since that returns early when the press lands on a
    // frame or separator.
    m_armed = true;
    OnMouseMove(p);
}

void CDrawnMenu::OnButtonUp(POINT p)
{
    int row;
    const int l = LevelAt(p, &row);
    if (l >= 0 && row >= 0 && m_armed)
        Activate(static_cast<std::size_t>(l), row, false);
}

void CDrawnMenu::OnKey(UINT vk)
{
    const std::size_t deepest = m_levels.size() - 1;
    const int lit = m_levels.back().highlight;
    switch (vk) {
    case VK_DOWN: Step(1); break;
    case VK_UP: Step(-1); break;
    case VK_HOME:
        // Clearing the highlight makes Step search from the list's end, so a separator there is
        // skipped.
        SetHighlight(deepest, -1);
        Step(1);
        break;
    case VK_END:
        SetHighlight(deepest, -1);
        Step(-1);
        break;
    case VK_RIGHT:
        // Right acts on sub-menu entries only, so it never chooses a plain one.
        if (lit >= 0 && (m_levels.back().entries[static_cast<std::size_t>(lit)].flags & MF_POPUP))
            Activate(deepest, lit, true);
        break;
    case VK_LEFT:
        // The parent level keeps its highlight on the entry that opened the closed one.
        if (deepest > 0)
            CloseAbove(deepest - 1);
        break;
    case VK_ESCAPE:
        if (deepest > 0)
            CloseAbove(deepest - 1);
        else
            Cancel();
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (lit >= 0)
            Activate(deepest, lit, true);
        break;
    default: break;
    }
}

void CDrawnMenu::OnChar(char16_t ch)
{
    const char16_t key = drawn::FoldKey(ch);
    const std::size_t deepest = m_levels.size() - 1;
    const Level& level = m_levels.back();
    std::vector<int> matches;
    for (std::size_t i = 0; i < level.entries.size(); ++i)
        if (Selectable(level.entries[i]) && drawn::Mnemonic(Label(level.entries[i])) == key)
            matches.push_back(static_cast<int>(i));
    if (matches.empty())
        return;
    if (matches.size() == 1) {
        SetHighlight(deepest, matches[0]);
        // Activate may add a level and move the storage behind `level`, so nothing reads it
        // afterwards.
        Activate(deepest, matches[0], true);
        return;
    }
    // The matches are in rising order, as upper_bound needs. With matches 1, 4 and 6, a highlight
    // of 4 moves to 6, and 6 wraps to 1.
    const auto next = std::upper_bound(matches.begin(), matches.end(), level.highlight);
    SetHighlight(deepest, next == matches.end() ? matches[0] : *next);
}
