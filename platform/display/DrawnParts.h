// What the menus and message boxes that a display draws itself share:
// their colours, font and the few drawing steps they are made of, all on
// the graphics layer (platform/pictra).
#pragma once

#include <string_view>

#include "platform/afx/Geometry.h"
#include "platform/pictra/KDib.h"

namespace drawn {

constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(160, 160, 160);
constexpr COLORREF kHighlight = RGB(51, 153, 255);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kEdge = RGB(128, 128, 128);
constexpr COLORREF kLightEdge = RGB(200, 200, 200);

// The font of menus and message boxes (the default face, 12 px em).
const LOGFONTW* UiFont();
int UiLineHeight();
// The width of a text in the font ("&" marks a mnemonic and takes no room
// unless `noPrefix`).
int TextWidth(std::u16string_view text, bool noPrefix = false);

void Fill(CKDib& dib, const CRect& rect, COLORREF color);
// A one-pixel frame just inside `rect`.
void Frame(CKDib& dib, const CRect& rect, COLORREF color);
// One line of text in `box`, vertically centred; DT_ alignment flags in
// `format` (DT_CENTER, DT_RIGHT, DT_NOPREFIX); "&x" underlines x.
void Label(CKDib& dib, const CRect& box, std::u16string_view text, COLORREF color, UINT format = 0);
// Text broken into lines within `width`; the height it takes.
int WrappedHeight(std::u16string_view text, int width);
void WrappedText(CKDib& dib, const CRect& box, std::u16string_view text, COLORREF color);

// The letter after the first lone "&" of a text, folded to lower case;
// 0 when there is none.
char16_t Mnemonic(std::u16string_view text);
char16_t FoldKey(char16_t c);

}  // namespace drawn
