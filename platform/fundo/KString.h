// String helpers of the base library.
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/String.h"

class CKString {
public:
    // Splits at every comma. Fields are kept exactly as written: no spaces
    // are trimmed and quotes have no meaning ("a, b" gives "a" and " b";
    // "a,,b" gives three fields, the middle one empty). An empty text gives
    // no field. The fields are appended to `out` after emptying it.
    static void Csv2StrArray(const CString& text, CStringArray& out);

    template <class... A>
    static CString SFormat(const WCHAR* format, const A&... args)
    {
        return FormatCString(format, args...);
    }
};
