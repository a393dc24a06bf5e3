// CPictraTools: text measurement with the layout engine that draws.
#pragma once

#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

class CPictraTools {
public:
    // The size `text` takes in `font` (null: the default font): the widest
    // line by the number of lines x (ascent + descent). Lines break at line
    // breaks only and "&" is not a prefix, so it equals the extent of a
    // CKDibCharaText drawn with DT_NOPREFIX and no word break. The device
    // context is not used. (0, 0) for an empty text.
    static CSize GetOutputTextExtent(const CString& text, const LOGFONTW* font, HDC dc = nullptr);
};
