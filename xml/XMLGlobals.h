// The XML loader's process-wide values: the name of the node that stands
// for an entity reference, its attribute, and the lock of the per-thread
// format registries. They belong to ZuGlobals (stage/ZuGlobals.h holds the
// rest) and are made the same way: together, on the first call of any of
// the functions below, and that call is made while the library loads.
#pragma once

#include "platform/afx/String.h"
#include "platform/winapi/Thread.h"

namespace ZuGlobals {

// The name of the node that stands for an entity reference: "&INCLUDE".
const CString& XmlIncludeNodeName();
// Its attribute that names the entity: "refer".
const CString& XmlIncludeReferAttribute();
// Guards the search and growth of the per-thread XML format registries.
CRITICAL_SECTION& XmlFormatRegistryLock();

}  // namespace ZuGlobals
