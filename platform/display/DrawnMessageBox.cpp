/*
 * Lays out a message box once, in the constructor, then paints it from the stored rectangles and
 * turns input into a result. Buttons are known by their index in m_buttons: the pointer and key
 * handlers set m_hot, m_pressed and m_focus to such indexes, and Render picks each button's look
 * from them. Handlers call Touch where the picture may change. A choice stores the button's result
 * code in m_result.
 */
#include "platform/display/DrawnMessageBox.h"

#include <algorithm>

#include "platform/display/DrawnParts.h"
#include "platform/pictra/KDibCharaText.h"

namespace {

constexpr int kPad = 16;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kMaxTextWidth = 400;
constexpr int kMinWidth = 240;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;
constexpr int kBarPad = 12;
constexpr COLORREF kButtonFace = RGB(225, 225, 225);
constexpr COLORREF kButtonEdge = RGB(173, 173, 173);
constexpr COLORREF kHotFace = RGB(229, 241, 251);
constexpr COLORREF kPressedFace = RGB(204, 228, 247);
constexpr COLORREF kFocusEdge = RGB(0, 120, 215);

struct ButtonSpec {
    int result;
    const char16_t* label;
};

// The order is left to right and is also what the default-button index counts. An unlisted type
// gets a lone OK, so the list is never empty; the layout, the focus and Render depend on that.
std::vector<ButtonSpec> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
    }
}

// The widest of the text's lines, as drawn without word breaks.
int WidestLine(const std::u16string& text)
{
    int widest = 0;
    std::size_t start = 0;
    // The <= lets empty text, or an empty last line, go through once. "ab\r\ncd" splits into "ab",
    // "" and "cd"; the empty piece cannot widen the result.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        widest = std::max(widest, drawn::TextWidth(std::u16string_view(text).substr(start, end - start), true));
        start = end + 1;
    }
    return widest;
}

// A filled circle with a white sign in it.
void DrawIcon(CKDib& dib, const CRect& box, UINT icon)
{
    COLORREF color = RGB(0, 103, 192);
    const char16_t* sign = u"i";
    switch (icon) {
    case MB_ICONERROR:
        color = RGB(232, 17, 35);
        sign = u"\u00D7";
        break;
    case MB_ICONQUESTION: sign = u"?"; break;
    case MB_ICONWARNING:
        color = RGB(230, 160, 0);
        sign = u"!";
        break;
    default: break;
    }
    const double r = box.Width() / 2.0, cx = box.left + r, cy = box.top + r;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            // Tests the pixel's centre, hence the 0.5. In a box of 32, r is 16: the corner pixel
            // gives 480.5 against 256 and stays out.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r)
                drawn::Fill(dib, CRect(x, y, x + 1, y + 1), color);
        }
    LOGFONTW font{};
    // A negative height asks for the character height rather than the cell height.
    font.lfHeight = -20;
    font.lfWeight = FW_BOLD;
    CKDibCharaText painter;
    painter.SetAntiAlias(true);
    if (painter.Create(CString(sign), box.Size(), &font, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX)) {
        painter.SetColor(RGB(255, 255, 255));
        painter.DrawToDib(&dib, box.TopLeft(), box);
    }
}

}  // namespace

// The icon bits alone are kept in m_icon; when they are 0 no room is left for an icon and the text
// starts at the padding.
CDrawnMessageBox::CDrawnMessageBox(const CMessageBoxRequest& request, SIZE screen)
    : m_text(request.text), m_caption(request.caption), m_icon(request.type & 0xF0)
{
    if (m_caption.empty())
        m_caption = u"Message";
    // Lines wider than 400 are wrapped, so the height must be measured with this final width.
    const int textWidth = std::min(WidestLine(m_text) + 1, kMaxTextWidth);
    int textHeight = std::max(drawn::WrappedHeight(m_text, textWidth), drawn::UiLineHeight());
    // On a screen 600 high the text may take 600 - 32 - 26 - 24 = 518; the inner max still grants
    // one line on a tiny screen. A screen height of 0 sets no limit.
    if (screen.cy > 0)  // all but the padding and the button bar
        textHeight = std::min(textHeight,
                              std::max<int>(drawn::UiLineHeight(), screen.cy - 2 * kPad - kButtonHeight - 2 * kBarPad));
    const int iconWidth = m_icon ? kIconSize + kIconGap : 0;
    const std::vector<ButtonSpec> specs = ButtonsOf(request.type);
    // The last button has no gap after it: two buttons take 2 * 88 - 8 = 168.
    const int buttonsWidth = static_cast<int>(specs.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::max({kMinWidth, 2 * kPad + iconWidth + textWidth, 2 * kPad + buttonsWidth});
    const int body = std::max(textHeight, m_icon ? kIconSize : 0);
    const int barTop = 2 * kPad + body;
    m_size = CSize(width, barTop + kButtonHeight + 2 * kBarPad);
    if (m_icon)
        m_iconRect = CRect(kPad, kPad, kPad + kIconSize, kPad + kIconSize);
    // Text shorter than the icon is centred beside it: 16 high next to 32, it starts 8 below the
    // padding.
    m_textRect = CRect(kPad + iconWidth, kPad + (body - textHeight) / 2, kPad + iconWidth + textWidth,
                       kPad + (body - textHeight) / 2 + textHeight);
    // Buttons are right-aligned: in a width of 276, two start at 92 and 180, and the last ends at
    // 260, one padding from the edge.
    int x = width - kPad - buttonsWidth;
    for (const ButtonSpec& s : specs) {
        m_buttons.push_back(
            Button{s.result, s.label, CRect(x, barTop + kBarPad, x + kButtonWidth, barTop + kBarPad + kButtonHeight)});
        x += kButtonWidth + kButtonGap;
        // Closing the box counts as Cancel, or as the only button where there is just one. Yes/No
        // and Abort/Retry/Ignore set nothing here.
        if (s.result == IDCANCEL)
            m_escape = IDCANCEL;
    }
    if (specs.size() == 1)
        m_escape = specs[0].result;
    const int defaultButton = (request.type & MB_DEFBUTTON3) ? 2 : (request.type & MB_DEFBUTTON2) ? 1 : 0;
    // A default beyond the last button falls back to the last: the third of two gives index 1.
    m_focus = std::min(defaultButton, static_cast<int>(m_buttons.size()) - 1);
}

void CDrawnMessageBox::Render(CKDib& out) const
{
    if (!out.Create(m_size.cx, m_size.cy))
        return;
    // Undoes the constructor's sum, since the bar's top is not stored; both must use the same
    // kBarPad.
    const int barTop = m_buttons.front().rect.top - kBarPad;
    drawn::Fill(out, CRect(0, 0, m_size.cx, barTop), drawn::kWindow);
    drawn::Fill(out, CRect(0, barTop, m_size.cx, m_size.cy), drawn::kFace);
    if (m_icon)
        DrawIcon(out, m_iconRect, m_icon);
    drawn::WrappedText(out, m_textRect, m_text, drawn::kText);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        const bool hot = m_hot == static_cast<int>(i);
        // The pressed look goes when the pointer is dragged off the button and returns with it, as
        // m_pressed stays set until the release.
        const bool pressed = hot && m_pressed == static_cast<int>(i);
        drawn::Fill(out, b.rect, pressed ? kPressedFace : hot ? kHotFace : kButtonFace);
        const bool focused = m_focus == static_cast<int>(i);
        drawn::Frame(out, b.rect, focused || hot ? kFocusEdge : kButtonEdge);
        // The second frame makes the focused border two pixels thick, which sets it apart from a
        // merely hot button.
        if (focused) {
            CRect inner = b.rect;
            inner.DeflateRect(1, 1);
            drawn::Frame(out, inner, kFocusEdge);
        }
        drawn::Label(out, b.rect, b.label, drawn::kText, DT_CENTER);
    }
}

// Gives an empty rectangle for a result that no button of this box has.
CRect CDrawnMessageBox::GetButtonRect(int result) const
{
    for (const Button& b : m_buttons)
        if (b.result == result)
            return b.rect;
    return CRect();
}

int CDrawnMessageBox::ButtonAt(POINT p) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].rect.PtInRect(p))
            return static_cast<int>(i);
    return -1;
}

void CDrawnMessageBox::OnMouseMove(POINT p)
{
    const int hot = ButtonAt(p);
    if (hot != m_hot) {
        m_hot = hot;
        Touch();
    }
}

void CDrawnMessageBox::OnButtonDown(POINT p)
{
    // Brings m_hot up to the press point first, as the next line copies it. A press beside the
    // buttons leaves the focus where it was.
    OnMouseMove(p);
    m_pressed = m_hot;
    if (m_pressed >= 0)
        m_focus = m_pressed;
    Touch();
}

void CDrawnMessageBox::OnButtonUp(POINT p)
{
    OnMouseMove(p);
    // A release chooses only on the button where the press began; anywhere else the press is
    // dropped.
    if (m_pressed >= 0 && m_pressed == m_hot)
        m_result = m_buttons[static_cast<std::size_t>(m_pressed)].result;
    m_pressed = -1;
    Touch();
}

void CDrawnMessageBox::OnKey(UINT vk, bool shift)
{
    const int n = static_cast<int>(m_buttons.size());
    switch (vk) {
    // Adding n - 1 steps back without going negative: from 0 of 3 buttons, (0 + 2) % 3 = 2.
    case VK_TAB: m_focus = (m_focus + (shift ? n - 1 : 1)) % n; break;
    case VK_LEFT:
    case VK_UP: m_focus = (m_focus + n - 1) % n; break;
    case VK_RIGHT:
    case VK_DOWN: m_focus = (m_focus + 1) % n; break;
    case VK_RETURN:
    case VK_SPACE: m_result = m_buttons[static_cast<std::size_t>(m_focus)].result; break;
    case VK_ESCAPE: OnClose(); return;
    default: return;
    }
    Touch();
}

void CDrawnMessageBox::OnChar(char16_t ch)
{
    const char16_t key = drawn::FoldKey(ch);
    // Within each button set the marked letters differ, so a letter picks one button at most,
    // whatever has the focus.
    for (const Button& b : m_buttons)
        if (drawn::Mnemonic(b.label) == key)
            m_result = b.result;
}

void CDrawnMessageBox::OnClose()
{
    // While m_escape is 0 the request is ignored and m_result stays as it was; VK_ESCAPE comes
    // through here too.
    if (m_escape)
        m_result = m_escape;
}
