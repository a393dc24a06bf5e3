/*
 * Measures a text by laying it out with no width limit and returning the layout's extent, or (0,
 * 0) when layout fails.
 */
#include "platform/pictra/PictraTools.h"

#include "platform/pictra/TextLayout.h"

CSize CPictraTools::GetOutputTextExtent(const CString& text, const LOGFONTW* font, HDC /*dc*/)
{
    pictra::TextLayout layout;
    if (text.IsEmpty() || !pictra::LayOutText(text.View(), font, CSize(0, 0), DT_NOPREFIX, layout))
        return CSize(0, 0);
    return layout.extent.Size();
}
