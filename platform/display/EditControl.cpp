/*
 * Implements a single-line text edit as a window class of its own. EditProc creates a CEditControl
 * on WM_NCCREATE, keeps it in the window's extra bytes and passes later messages to Handle until
 * WM_NCDESTROY. Text, caret and selection live in a CEditText; after a change, TextChanged drops
 * the cached measurements, scrolls the caret into view, asks for a repaint and tells the parent.
 * Mouse, scrolling and painting share m_stops, the x of each UTF-16 position. The parent may
 * destroy the control during a notification, so no member may be touched after one unless Notify
 * returned true.
 */
#include "platform/display/EditControl.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/display/DrawnParts.h"
#include "platform/display/EditText.h"
#include "platform/pictra/Blend.h"
#include "platform/pictra/Font.h"
#include "platform/pictra/KDib.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/pictra/KDibTools.h"
#include "platform/winapi/Input.h"
#include "platform/winapi/Paint.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowTable.h"
#include "platform/winapi/WindowPos.h"
#include "platform/winapi/WindowState.h"

namespace {

constexpr int kMargin = 2;  // pixels between the client edge and the text area
constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kCaretBlinkMs = 530;
constexpr int kDefaultLimit = 32767;
constexpr int kLargestLimit = 0x7FFFFFFE;
// A text wider than this is drawn a slice at a time (what shows, with a
// client width to either side), as a text image of the whole could exceed
// what the graphics layer draws at all.
constexpr int kWholeTextWidth = 4096;
// A disabled edit's text: darker than a disabled menu row's, as it stands
// on the face colour rather than on white.
constexpr COLORREF kGreyText = RGB(109, 109, 109);

// The control's clipboard: one text for the process.
struct Clipboard {
    std::mutex lock;
    std::u16string text;
};

Clipboard& TheClipboard()
{
    static Clipboard& clipboard = *new Clipboard;  // never destroyed: any thread may copy at exit
    return clipboard;
}

bool KeyDown(int vk)
{
    return GetKeyState(vk) < 0;
}

// The x (pixels from the start of the text) of every UTF-16 position,
// from the same shaping the layout engine draws with: each character
// keeps its own advance, a glyph sits at its rounded pen position.
std::vector<int> MeasureStops(const std::u16string& text, const LOGFONTW* font, int* lineHeight)
{
    std::vector<int> stops(text.size() + 1, 0);
    const std::shared_ptr<pictra::Face> face = pictra::Face::Get(font);
    if (!face) {
        *lineHeight = 0;
        // Without a face every position sits at x 0, yet the vector keeps one entry more than the
        // text has units, so a caret at the end can still index it.
        return stops;
    }
    std::u32string points;
    std::vector<std::size_t> unitOf;  // the first UTF-16 unit of each code point
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        unitOf.push_back(i);
        // A valid surrogate pair becomes one code point: in hex, D83D DE00 gives 10000 + (3D <<
        // 10) + 200 = 1F600. A lone half becomes U+FFFD, so that it still has an entry in points
        // and unitOf.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            i += 2;
        } else {
            points.push_back(c >= 0xD800 && c <= 0xDFFF ? U'\xFFFD' : static_cast<char32_t>(c));
            ++i;
        }
    }
    std::vector<pictra::ShapedGlyph> glyphs;
    std::lock_guard guard(face->Lock());
    *lineHeight = face->LineHeight();
    face->Shape(points.data(), static_cast<int>(points.size()), glyphs);
    std::vector<int> advance(points.size(), 0);
    // A glyph's cluster is the index of the code point it came from. Advances are summed per code
    // point, so several glyphs of one cluster widen it together, and a code point without a glyph
    // of its own gets width 0.
    for (const pictra::ShapedGlyph& g : glyphs)
        if (g.cluster < advance.size())
            advance[g.cluster] += g.advance;
    // The pen runs in 26.6 pixels, wider than an int for a long text.
    std::int64_t pen = 0;
    const auto pixels = [&pen] {
        // Adding 32, half of 64, rounds to the nearest pixel. Rounding the running total rather
        // than each advance keeps errors from piling up: two advances of 480 (7.5 pixels) give
        // stops 0, 8 and 15, not 0, 8 and 16.
        return static_cast<int>(std::clamp<std::int64_t>((pen + 32) >> 6, INT_MIN, INT_MAX));
    };
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::size_t end = k + 1 < points.size() ? unitOf[k + 1] : text.size();
        for (std::size_t u = unitOf[k]; u < end; ++u)
            stops[u] = pixels();
        pen += advance[k];
    }
    stops[text.size()] = pixels();
    return stops;
}

class CEditControl {
public:
    explicit CEditControl(HWND hwnd) : m_hwnd(hwnd) {}

    // Null before WM_NCCREATE has stored the object and after WM_NCDESTROY has cleared the slot,
    // which is how Notify learns that the control is gone.
    static CEditControl* Of(HWND hwnd) { return reinterpret_cast<CEditControl*>(GetWindowLongPtrW(hwnd, 0)); }
    // The text the window is created with (no EN_CHANGE).
    void SetInitialText(LPCWSTR text) { m_text.SetText(text ? text : u""); }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE)); }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    const LOGFONTW* Font() const { return m_font ? &*m_font : nullptr; }

    // Tells the parent; false when the control was destroyed meanwhile (the
    // caller then returns at once: this object is gone).
    static bool Notify(HWND hwnd, WORD code);
    // After the text changed: redraw, then EN_CHANGE.
    bool TextChanged(bool byUser);
    void SelectionChanged();
    void Measure();
    void KeepCaretInView();
    int TextLeft() const;  // client x of the text's position 0
    // The positions of the text to render for a client area `width` wide.
    void PaintRange(int width, int* from, int* to) const;
    int PositionAt(int clientX) const;
    void RestartBlink();

    bool OnChar(WCHAR ch);
    bool OnKeyDown(UINT vk);
    bool InsertTyped(std::u16string_view text);
    bool Paste();
    bool Cut();
    void Copy() const;
    void OnMouse(UINT message, LPARAM lParam, WPARAM keys);
    void Paint();

    const HWND m_hwnd;
    CEditText m_text;
    int m_limit = kDefaultLimit;
    bool m_modified = false;
    std::vector<std::u16string> m_candidates;
    std::optional<LOGFONTW> m_font;
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_background = RGB(255, 255, 255);
    char16_t m_pendingHigh = 0;  // the first half of a surrogate pair typed

    bool m_focused = false;
    bool m_caretOn = false;
    bool m_dragging = false;

    // Measured and rendered: dropped when the text or font changes.
    bool m_measured = false;
    // One x per UTF-16 position, the end included. It matches the text only while m_measured is
    // true, so run Measure before indexing it.
    std::vector<int> m_stops;
    int m_lineHeight = 0;
    CKDibCharaText m_painter;
    bool m_painted = false;
    int m_paintFrom = 0, m_paintTo = 0;  // the positions m_painter holds
    int m_scroll = 0;
    CKDib m_dib;
};

// SendMessageW returns after the parent's handler has finished, and that handler may have
// destroyed the control. The method is static and works from the handle alone, because the object
// may be deleted by the time of the final check.
bool CEditControl::Notify(HWND hwnd, WORD code)
{
    if (const HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetWindowLongPtrW(hwnd, GWLP_ID)), code),
                     reinterpret_cast<LPARAM>(hwnd));
    return IsWindow(hwnd) && Of(hwnd);
}

void CEditControl::Measure()
{
    if (m_measured)
        return;
    m_stops = MeasureStops(m_text.Text(), Font(), &m_lineHeight);
    m_measured = true;
}

int CEditControl::TextLeft() const
{
    RECT rc{};
    GetClientRect(m_hwnd, &rc);
    const int area = std::max(0, static_cast<int>(rc.right) - 2 * kMargin);
    const int width = m_stops.empty() ? 0 : m_stops.back();
    if (width < area) {
        const DWORD style = Style();
        if (style & ES_CENTER)
            return kMargin + (area - width) / 2;
        // The extra pixel leaves room for a caret behind the last character: with an area of 100
        // and a text 40 wide, the text starts at 2 + 100 - 40 - 1 = 61, and the caret at 101 takes
        // the area's last column.
        if (style & ES_RIGHT)
            return kMargin + area - width - 1;
    }
    return kMargin - m_scroll;
}

void CEditControl::KeepCaretInView()
{
    Measure();
    RECT rc{};
    GetClientRect(m_hwnd, &rc);
    const int area = std::max(1, static_cast<int>(rc.right) - 2 * kMargin);
    const int width = m_stops.back();
    const int caret = m_stops[static_cast<std::size_t>(m_text.Caret())];
    if (width < area) {
        m_scroll = 0;
        return;
    }
    // Scrolls just far enough to bring the caret to the nearer edge. With an area of 100, a text
    // 150 wide and the caret at its end, m_scroll goes from 0 to 150 - 99 = 51, which puts the
    // caret on the last visible column.
    if (caret - m_scroll < 0)
        m_scroll = caret;
    else if (caret - m_scroll > area - 1)
        m_scroll = caret - (area - 1);
    // After a deletion the old offset can lie too far right for the shorter text; this pulls the
    // text back until just the caret's column is left empty behind it.
    m_scroll = std::clamp(m_scroll, 0, width - area + 1);
}

// The nearest stop wins, and the strict comparison gives a tie to the lower position: with stops
// 0, 8 and 15, x 4 yields position 0 and x 5 yields 1. The halves of a surrogate pair share a
// stop, so a click lands before the pair, not inside it.
int CEditControl::PositionAt(int clientX) const
{
    const int x = clientX - TextLeft();
    int best = 0;
    for (int i = 1; i < static_cast<int>(m_stops.size()); ++i)
        if (std::abs(m_stops[static_cast<std::size_t>(i)] - x) < std::abs(m_stops[static_cast<std::size_t>(best)] - x))
            best = i;
    return best;
}

void CEditControl::PaintRange(int width, int* from, int* to) const
{
    const std::u16string& text = m_text.Text();
    const int n = m_text.Length();
    *from = 0;
    *to = n;
    if (m_stops.back() <= kWholeTextWidth)
        return;
    const int left = TextLeft();
    // For a client 300 wide and a scroll of 5000, left is -4998, so the slice runs from text x
    // 4698 to 5598, which is client x -300 to 600.
    const int first = -left - width, last = 2 * width - left;  // text x, a width to either side
    while (*from < n && m_stops[static_cast<std::size_t>(*from + 1)] <= first)
        ++*from;
    *to = *from;
    while (*to < n && m_stops[static_cast<std::size_t>(*to)] < last)
        ++*to;
    // Never between the halves of a surrogate pair.
    const auto middle = [&](int pos) {
        return pos > 0 && pos < n && text[pos - 1] >= 0xD800 && text[pos - 1] <= 0xDBFF && text[pos] >= 0xDC00 &&
               text[pos] <= 0xDFFF;
    };
    if (middle(*from))
        --*from;
    if (middle(*to))
        ++*to;
}

// Shows the caret at once and starts its period again, as SetTimer with the same id replaces the
// running timer; the caret thus stays visible while the user types or moves it. Without the focus
// there is no caret to blink, so no timer is set.
void CEditControl::RestartBlink()
{
    if (!m_focused)
        return;
    m_caretOn = true;
    SetTimer(m_hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
}

void CEditControl::SelectionChanged()
{
    KeepCaretInView();
    RestartBlink();
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

bool CEditControl::TextChanged(bool byUser)
{
    // Both flags must drop before SelectionChanged: it reaches Measure, which returns early while
    // m_measured is set, and the new caret would then index the stops of the old text.
    m_measured = false;
    m_painted = false;
    if (byUser)
        m_modified = true;
    SelectionChanged();
    return Notify(m_hwnd, EN_CHANGE);
}

// Typed characters and pasted text both come through here. True means that the control still
// exists, not that anything was inserted: refused input returns true as well.
bool CEditControl::InsertTyped(std::u16string_view text)
{
    if (ReadOnly())
        return true;
    // One character that is not an ASCII digit refuses the whole text: pasting "12a" inserts
    // nothing, not "12".
    if (Style() & ES_NUMBER)
        for (const char16_t c : text)
            if (c < u'0' || c > u'9')
                return true;
    bool cut = false;
    const bool changed = m_text.ReplaceSelection(text, m_limit, &cut);
    // Runs before TextChanged, so that one measurement, one redraw and one EN_CHANGE cover both
    // the inserted text and whatever Complete did to it.
    if (changed && !m_candidates.empty())
        m_text.Complete(m_candidates, m_limit);
    if (changed && !TextChanged(true))
        return false;
    return !cut || Notify(m_hwnd, EN_MAXTEXT);
}

bool CEditControl::OnChar(WCHAR ch)
{
    // A character above U+FFFF arrives as two WM_CHAR messages. The first half waits for the
    // second, as inserting it alone would leave half a pair in the text and report that to the
    // parent.
    if (ch >= 0xD800 && ch <= 0xDBFF) {
        m_pendingHigh = ch;
        return true;
    }
    if (ch >= 0xDC00 && ch <= 0xDFFF) {
        const char16_t pair[2] = {m_pendingHigh, ch};
        const bool whole = m_pendingHigh != 0;
        m_pendingHigh = 0;
        return !whole || InsertTyped(std::u16string_view(pair, 2));
    }
    m_pendingHigh = 0;
    if (ch < 0x20 || ch == 0x7F)
        return true;  // control characters: the keys act on WM_KEYDOWN
    return InsertTyped(std::u16string_view(&ch, 1));
}

void CEditControl::Copy() const
{
    if (!m_text.HasSelection())
        return;
    Clipboard& c = TheClipboard();
    std::lock_guard guard(c.lock);
    c.text = m_text.SelectedText();
}

bool CEditControl::Cut()
{
    if (ReadOnly() || !m_text.HasSelection())
        return true;
    Copy();
    return !m_text.DeleteBackward(false) || TextChanged(true);
}

bool CEditControl::Paste()
{
    std::u16string text;
    {
        // The text is copied out and the lock released before InsertTyped notifies the parent: a
        // handler that sends WM_COPY back would otherwise lock the same non-recursive mutex twice
        // on one thread.
        Clipboard& c = TheClipboard();
        std::lock_guard guard(c.lock);
        text = c.text;
    }
    return text.empty() || InsertTyped(CEditText::Sanitise(text));
}

bool CEditControl::OnKeyDown(UINT vk)
{
    const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    const int caret = m_text.Caret();
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
        int to;
        // Without Shift or Ctrl an arrow collapses the selection to its edge instead of moving on
        // from the caret: with 2 to 5 selected, Left goes to 2 and Right to 5.
        if (m_text.HasSelection() && !shift && !ctrl)
            to = vk == VK_LEFT ? m_text.SelStart() : m_text.SelEnd();
        else
            to = vk == VK_LEFT ? m_text.PrevStop(caret, ctrl) : m_text.NextStop(caret, ctrl);
        m_text.MoveCaret(to, shift);
        SelectionChanged();
        return true;
    }
    case VK_HOME:
    case VK_END:
        m_text.MoveCaret(vk == VK_HOME ? 0 : m_text.Length(), shift);
        SelectionChanged();
        return true;
    case VK_BACK:
    case VK_DELETE:
        if (vk == VK_DELETE && shift)
            return Cut();
        if (ReadOnly())
            return true;
        if (vk == VK_BACK ? m_text.DeleteBackward(ctrl) : m_text.DeleteForward(ctrl))
            return TextChanged(true);
        return true;
    case VK_INSERT:
        if (ctrl)
            Copy();
        else if (shift)
            return Paste();
        return true;
    case VK_RETURN: return Notify(m_hwnd, EN_COMMIT);
    case VK_ESCAPE: return Notify(m_hwnd, EN_CANCEL);
    default: break;
    }
    if (ctrl && !shift) {
        switch (vk) {
        case 'A':
            m_text.Select(0, m_text.Length());
            SelectionChanged();
            return true;
        case 'C': Copy(); return true;
        case 'X': return Cut();
        case 'V': return Paste();
        default: break;
        }
    }
    return true;
}

void CEditControl::OnMouse(UINT message, LPARAM lParam, WPARAM keys)
{
    // PositionAt is const and cannot measure for itself; before the first paint m_stops may still
    // be empty, and a click would then land at position 0.
    Measure();
    const int at = PositionAt(GET_X_LPARAM(lParam));
    switch (message) {
    case WM_LBUTTONDOWN:
        // The handle is copied to a local because SetFocus runs the parent's handler before it
        // returns, and m_hwnd cannot be read once this object is deleted. If the parent moved the
        // focus elsewhere, the click neither moves the caret nor starts a drag.
        if (const HWND hwnd = m_hwnd; GetFocus() != hwnd) {
            SetFocus(hwnd);  // the parent may destroy the control on EN_SETFOCUS
            if (!IsWindow(hwnd) || !Of(hwnd) || GetFocus() != hwnd)
                return;
        }
        m_text.MoveCaret(at, (keys & MK_SHIFT) != 0);
        m_dragging = true;
        SetCapture(m_hwnd);
        SelectionChanged();
        break;
    case WM_LBUTTONDBLCLK: {
        int start, end;
        m_text.WordAt(at, &start, &end);
        m_text.Select(start, end);
        SelectionChanged();
        break;
    }
    case WM_MOUSEMOVE:
        if (m_dragging && (keys & MK_LBUTTON) && at != m_text.Caret()) {
            m_text.MoveCaret(at, true);
            SelectionChanged();
        }
        break;
    case WM_LBUTTONUP:
        if (m_dragging) {
            // Cleared first, as ReleaseCapture sends WM_CAPTURECHANGED back to this window before
            // it returns.
            m_dragging = false;
            ReleaseCapture();
        }
        break;
    default: break;
    }
}

void CEditControl::Paint()
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when nothing can be drawn; without them the window would
    // stay invalid and WM_PAINT would keep coming.
    const HDC dc = BeginPaint(m_hwnd, &ps);
    RECT rc{};
    GetClientRect(m_hwnd, &rc);
    const int w = rc.right, h = rc.bottom;
    if (dc && w > 0 && h > 0 && (m_dib.GetWidth() == w && m_dib.GetHeight() == h ? true : m_dib.Create(w, h))) {
        Measure();
        const bool enabled = IsWindowEnabled(m_hwnd);
        const COLORREF background = !enabled || ReadOnly() ? drawn::kFace : m_background;
        const COLORREF text = enabled ? m_textColor : kGreyText;
        m_dib.Fill(pictra::OpaqueBgra(background));
        const CRect area(kMargin, 0, std::max(kMargin, w - kMargin), h);
        const int left = TextLeft();
        const int top = (h - m_lineHeight) / 2;
        int from = 0, to = 0;
        PaintRange(w, &from, &to);
        if ((!m_painted || from != m_paintFrom || to != m_paintTo) && to > from) {
            m_painter.SetAntiAlias(true);
            const std::u16string_view shown =
                std::u16string_view(m_text.Text())
                    .substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
            m_painted = m_painter.Create(
                CString(shown),
                CSize(m_stops[static_cast<std::size_t>(to)] - m_stops[static_cast<std::size_t>(from)] + 2, h), Font(),
                DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_NOCLIP);
            m_paintFrom = from;
            m_paintTo = to;
        }
        const CPoint textAt(left + m_stops[static_cast<std::size_t>(m_paintFrom)], 0);
        if (m_painted && m_text.Length() > 0) {
            m_painter.SetColor(text);
            m_painter.DrawToDib(&m_dib, textAt, area);
        }
        // The selected part is painted twice: the highlight box covers the first pass, then the
        // same text image goes on top in the highlight colour, clipped to the box. A letter cut by
        // the box's edge changes colour there without shifting. Without the focus neither
        // selection nor caret shows.
        if (m_focused && m_text.HasSelection()) {
            CRect selected(left + m_stops[static_cast<std::size_t>(m_text.SelStart())], top,
                           left + m_stops[static_cast<std::size_t>(m_text.SelEnd())], top + m_lineHeight);
            selected.IntersectRect(selected, area);
            if (!selected.IsRectEmpty()) {
                CKDibTools::DrawBoxFill(&m_dib, selected, drawn::kHighlight, 1.0, selected);
                if (m_painted) {
                    m_painter.SetColor(drawn::kHighlightText);
                    m_painter.DrawToDib(&m_dib, textAt, selected);
                }
            }
        } else if (m_focused && m_caretOn) {
            const int x = left + m_stops[static_cast<std::size_t>(m_text.Caret())];
            const CRect caret(x, top, x + 1, top + m_lineHeight);
            CRect shown;
            if (shown.IntersectRect(caret, CRect(0, 0, w, h)))
                CKDibTools::DrawBoxFill(&m_dib, shown, text, 1.0, shown);
        }
        m_dib.DrawToDC(dc, CPoint(0, 0), CSize(w, h),
                       CRect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom));
    }
    EndPaint(m_hwnd, &ps);
}

LRESULT CEditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Paint covers the background itself, through m_dib, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
        // Text set by the program is not held to m_limit, ES_NUMBER or the read-only style here,
        // and it leaves m_modified as it was, though the parent still gets EN_CHANGE.
        m_text.SetText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
        m_scroll = 0;
        TextChanged(false);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        return winapi_detail::CopyText(m_text.Text(), buffer, size);
    }
    case WM_GETTEXTLENGTH: return m_text.Length();
    case WM_CHAR: OnChar(static_cast<WCHAR>(wParam)); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: OnMouse(message, lParam, wParam); return 0;
    case WM_CAPTURECHANGED: m_dragging = false; return 0;
    case WM_SETFOCUS:
        m_focused = true;
        RestartBlink();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        Notify(m_hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        m_caretOn = false;
        KillTimer(m_hwnd, kCaretTimer);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        // Comes last, once the focus state is settled and the timer stopped, since the parent may
        // destroy the control in its handler.
        Notify(m_hwnd, EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretTimer) {
            m_caretOn = !m_caretOn;
            InvalidateRect(m_hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_SIZE:
        KeepCaretInView();
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE: InvalidateRect(m_hwnd, nullptr, FALSE); return 0;
    case EM_GETSEL: {
        const DWORD start = static_cast<DWORD>(m_text.SelStart()), end = static_cast<DWORD>(m_text.SelEnd());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = end;
        // The return value has 16 bits for each end, so a start of 70000 comes back as 4464; the
        // pointers receive the full values.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case EM_SETSEL: {
        const int anchor = static_cast<int>(static_cast<INT_PTR>(wParam));
        const int caret = static_cast<int>(lParam);
        // A negative caret stands for the end of the text, so 0 and -1 select everything. A
        // negative anchor drops the selection and leaves the caret where it is.
        const int to = caret < 0 ? m_text.Length() : caret;
        if (anchor < 0)
            m_text.MoveCaret(m_text.Caret(), false);
        else
            m_text.Select(anchor, to);
        SelectionChanged();
        return 0;
    }
    // Works on a read-only control too, and does not mark the text as modified.
    case EM_REPLACESEL: {
        bool cut = false;
        const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
        if (m_text.ReplaceSelection(text ? text : u"", m_limit, &cut) && !TextChanged(false))
            return 0;
        if (cut)
            Notify(m_hwnd, EN_MAXTEXT);
        return 0;
    }
    case EM_LIMITTEXT:
        m_limit = wParam == 0 || wParam > static_cast<WPARAM>(kLargestLimit) ? kLargestLimit : static_cast<int>(wParam);
        return 0;
    case EM_GETLIMITTEXT: return m_limit;
    case EM_GETMODIFY: return m_modified ? TRUE : FALSE;
    case EM_SETMODIFY: m_modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
        const DWORD style = Style();
        SetWindowLongW(m_hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return TRUE;
    }
    case WM_COPY: Copy(); return 0;
    case WM_CUT: Cut(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR:
        if (!ReadOnly() && m_text.HasSelection() && m_text.DeleteBackward(false))
            TextChanged(true);
        return 0;
    // The list is copied, so the sender's vector need not outlive the call; a null pointer empties
    // the candidates.
    case EM_SETCANDIDATES: {
        const auto* list = reinterpret_cast<const std::vector<std::u16string>*>(lParam);
        m_candidates = list ? *list : std::vector<std::u16string>{};
        return 0;
    }
    case EM_SETLOGFONT:
        if (lParam)
            m_font = *reinterpret_cast<const LOGFONTW*>(lParam);
        else
            m_font.reset();
        m_measured = false;
        m_painted = false;
        SelectionChanged();
        return 0;
    case EM_SETCOLORS:
        m_textColor = static_cast<COLORREF>(wParam);
        m_background = static_cast<COLORREF>(lParam);
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    default: return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before this one find an empty slot and go to DefWindowProcW. Returning
    // TRUE lets the creation go on.
    if (message == WM_NCCREATE) {
        auto* edit = new CEditControl(hwnd);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(edit));
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs)
            edit->SetInitialText(cs->lpszName);
        return TRUE;
    }
    CEditControl* edit = CEditControl::Of(hwnd);
    if (message == WM_NCDESTROY) {
        // The slot is cleared before the delete, so that Of returns null from here on and a Notify
        // still on the stack reports the control as gone.
        SetWindowLongPtrW(hwnd, 0, 0);
        delete edit;
        return 0;
    }
    return edit ? edit->Handle(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

ATOM RegisterEditControlClass()
{
    // A function-local static registers the class once, however often this is called, and later
    // callers get the same atom.
    static const ATOM atom = [] {
        WNDCLASSEXW wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &EditProc;
        // Room for the CEditControl pointer that EditProc stores at offset 0.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.lpszClassName = kEditClassName;
        return RegisterClassExW(&wc);
    }();
    return atom;
}

namespace {

// The class is there before any host code runs, as a system class is.
[[maybe_unused]] const ATOM g_editClass = RegisterEditControlClass();

}  // namespace
