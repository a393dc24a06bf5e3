/*
 * Compares two LOGFONTW values member by member, with the face names cut at their first null so
 * that leftovers behind the terminator do not make equal fonts differ.
 */
#include "platform/winapi/Types.h"

#include <string_view>

bool operator==(const LOGFONTW& a, const LOGFONTW& b)
{
    auto face = [](const LOGFONTW& f) {
        std::size_t n = 0;
        // The bound covers a name that fills the whole array without a terminator.
        while (n < LF_FACESIZE && f.lfFaceName[n])
            ++n;
        return std::u16string_view(f.lfFaceName, n);
    };
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily && face(a) == face(b);
}
