// Compiled with -Werror: an unused parameter is an error only when
// -Wextra has leaked in from Zu.
#include "Zu.h"

int QuietLength(const CString& text, int unused)
{
    return text.GetLength();
}
