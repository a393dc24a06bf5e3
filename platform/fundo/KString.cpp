/*
 * Cuts the text from comma to comma; whatever follows the last comma is added too, so "a," gives
 * "a" and an empty field.
 */
#include "platform/fundo/KString.h"

void CKString::Csv2StrArray(const CString& text, CStringArray& out)
{
    out.RemoveAll();
    if (text.IsEmpty())
        return;
    int start = 0;
    for (;;) {
        const int comma = text.Find(u',', start);
        if (comma < 0) {
            out.Add(text.Mid(start));
            return;
        }
        out.Add(text.Mid(start, comma - start));
        start = comma + 1;
    }
}
