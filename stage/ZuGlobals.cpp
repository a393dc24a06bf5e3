#include "stage/ZuGlobals.h"

namespace ZuGlobals {

const CString& XmlIncludeNodeName()
{
    static const CString name(u"&INCLUDE");
    return name;
}

const CString& XmlIncludeReferAttribute()
{
    static const CString name(u"refer");
    return name;
}

CRITICAL_SECTION& XmlFormatRegistryLock()
{
    static CRITICAL_SECTION lock;
    static const bool initialized = [] {
        InitializeCriticalSection(&lock);
        return true;
    }();
    (void)initialized;
    return lock;
}

}  // namespace ZuGlobals
