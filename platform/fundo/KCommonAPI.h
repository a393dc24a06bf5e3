// Process-wide ids and strings, and the program's path.
#pragma once

#include "platform/afx/String.h"

class CKCommonAPI {
public:
    // The same id for equal texts (compared exactly), distinct ids for
    // distinct texts; thread-safe and usable during static initialisation.
    // Ids start at 0x10000, above every id the item library uses itself.
    static int GetUniqueID(const CString& text);
    // A new string on every call: a prefix no skin text uses, and a counter.
    static CString GetUniqueString();
    // The running program's file, from /proc/self/exe.
    static CString GetExePath();
};
