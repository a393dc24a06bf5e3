/*
 * Measures and draws the text, filled boxes and one-pixel frames that self-drawn menus and message
 * boxes are made of. UiFont gives the same font for measuring and for drawing, so the sizes found
 * by TextWidth and WrappedHeight fit what Label and WrappedText draw. Those two differ in their
 * format flags and share Draw. Nothing is kept between calls.
 */
#include "platform/display/DrawnParts.h"

#include "platform/pictra/Font.h"
#include "platform/pictra/KDibCharaText.h"
#include "platform/pictra/KDibTools.h"
#include "platform/pictra/PictraTools.h"

namespace drawn {

namespace {

// The text as drawn with prefixes: "&&" is "&", a lone "&" vanishes.
std::u16string StripPrefix(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The increment steps past the "&" to the character it marks: "&File" gives "File", "a&&b"
        // gives "a&b", and an "&" at the very end is dropped.
        if (text[i] == u'&' && ++i >= text.size())
            break;
        out.push_back(text[i]);
    }
    return out;
}

void Draw(CKDib& dib, const CRect& box, std::u16string_view text, COLORREF color, UINT format)
{
    if (text.empty() || box.IsRectEmpty())
        return;
    CKDibCharaText painter;
    painter.SetAntiAlias(true);
    if (!painter.Create(CString(text), box.Size(), UiFont(), format))
        return;
    painter.SetColor(color);
    painter.DrawToDib(&dib, box.TopLeft(), box);
}

}  // namespace

const LOGFONTW* UiFont()
{
    return nullptr;
}

int UiLineHeight()
{
    const auto face = pictra::Face::Get(UiFont());
    return face ? face->LineHeight() : 14;
}

int TextWidth(std::u16string_view text, bool noPrefix)
{
    const std::u16string shown = noPrefix ? std::u16string(text) : StripPrefix(text);
    return CPictraTools::GetOutputTextExtent(CString(shown), UiFont()).cx;
}

void Fill(CKDib& dib, const CRect& rect, COLORREF color)
{
    CKDibTools::DrawBoxFill(&dib, rect, color, 1.0, rect);
}

void Frame(CKDib& dib, const CRect& r, COLORREF color)
{
    Fill(dib, CRect(r.left, r.top, r.right, r.top + 1), color);
    Fill(dib, CRect(r.left, r.bottom - 1, r.right, r.bottom), color);
    Fill(dib, CRect(r.left, r.top, r.left + 1, r.bottom), color);
    Fill(dib, CRect(r.right - 1, r.top, r.right, r.bottom), color);
}

void Label(CKDib& dib, const CRect& box, std::u16string_view text, COLORREF color, UINT format)
{
    Draw(dib, box, text, color, format | DT_SINGLELINE | DT_VCENTER);
}

// Uses the same break and prefix flags as WrappedText, so that the measured lines are the drawn
// ones.
int WrappedHeight(std::u16string_view text, int width)
{
    if (text.empty())
        return 0;
    CKDibCharaText painter;
    if (!painter.Create(CString(text), CSize(width, 32767), UiFont(), DT_WORDBREAK | DT_NOPREFIX))
        return 0;
    return painter.GetExtentHeight();
}

void WrappedText(CKDib& dib, const CRect& box, std::u16string_view text, COLORREF color)
{
    Draw(dib, box, text, color, DT_WORDBREAK | DT_NOPREFIX);
}

char16_t FoldKey(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

char16_t Mnemonic(std::u16string_view text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return FoldKey(text[i + 1]);
        // Skips the second half of "&&", which would otherwise look like a lone "&": in "A&&B&Cd"
        // the answer is 'c', not 'b'.
        ++i;
    }
    return 0;
}

}  // namespace drawn
