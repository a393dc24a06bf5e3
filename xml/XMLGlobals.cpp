/*
 * Holds two strings and a critical section in one function-local static; the accessors return
 * references into it, so callers share the same objects.
 */
#include "xml/XMLGlobals.h"

namespace ZuGlobals {

namespace {

struct CXmlValues {
    // Initialising the lock here means that nobody can get it from Values() before it is ready.
    CXmlValues() { InitializeCriticalSection(&formatLock); }
    ~CXmlValues() { DeleteCriticalSection(&formatLock); }
    CXmlValues(const CXmlValues&) = delete;
    CXmlValues& operator=(const CXmlValues&) = delete;

    CString includeNodeName{u"&INCLUDE"};
    CString includeReferAttribute{u"refer"};
    CRITICAL_SECTION formatLock;
};

CXmlValues& Values()
{
    static CXmlValues values;
    return values;
}

// Made while the library loads.
[[maybe_unused]] const bool g_madeAtLoad = (Values(), true);

}  // namespace

const CString& XmlIncludeNodeName()
{
    return Values().includeNodeName;
}

const CString& XmlIncludeReferAttribute()
{
    return Values().includeReferAttribute;
}

CRITICAL_SECTION& XmlFormatRegistryLock()
{
    return Values().formatLock;
}

}  // namespace ZuGlobals
