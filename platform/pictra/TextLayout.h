// The one text layout engine: what CKDibCharaText draws and what
// CPictraTools measures are the same layout, so a measured size is the
// drawn one.
//
// Rules, after the Win32 DrawText flags:
// - Line breaks are "\r\n", "\r" or "\n"; one at the very end of the text
//   adds no line. DT_SINGLELINE drops them (they draw as nothing).
// - Without DT_NOPREFIX, "&x" draws x underlined and "&&" draws "&"; a
//   last lone "&" draws nothing.
// - A tab draws as a space; other control characters draw as nothing.
// - Lines are ascent + descent high, stacked from the top. DT_VCENTER and
//   DT_BOTTOM place the line only with DT_SINGLELINE. DT_CENTER and
//   DT_RIGHT place each line (DT_CENTER wins when both are set).
// - DT_WORDBREAK breaks lines between words, dropping the spaces at each
//   break; a word wider than the line is cut after the last character
//   that fits (at least one character a line). Ideographs and kana break
//   anywhere.
// - DT_END_ELLIPSIS cuts the last line that fits in the box's height when
//   it is wider than the box or more lines follow it: characters are
//   dropped from its end (trailing spaces too) until it and "..." fit, and
//   the lines after it are dropped.
// - Without DT_NOCLIP the drawing stays inside the box.
// - The extent is the union of the laid-out line boxes (not the ink).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/afx/Geometry.h"
#include "platform/pictra/Font.h"

namespace pictra {

struct PlacedGlyph {
    std::uint32_t glyph = 0;
    int x = 0;  // the pen on the baseline, relative to the box's top-left corner
    int y = 0;
};

struct TextLayout {
    std::shared_ptr<Face> face;
    std::vector<PlacedGlyph> glyphs;
    std::vector<CRect> rules;  // underlines and strike-outs
    CRect extent;
    int lines = 0;
};

// Lays out `text` in a box of `box` (relative to its top-left corner). The
// font's underline and strike-out rule whole lines. False when no face can
// be loaded.
bool LayOutText(std::u16string_view text, const LOGFONTW* font, const CSize& box, UINT format, TextLayout& out);

// The coverage of a layout: `rect` is where the map lies relative to the
// box; a map with an empty rect covers nothing.
struct TextImage {
    std::vector<std::uint8_t> coverage;
    CRect rect;
};

// Renders a layout, kept inside `clip` when it is given.
void RenderText(const TextLayout& layout, bool antialias, const CRect* clip, TextImage& out);

}  // namespace pictra
