// The values that every stage and thread of the library shares, made once
// per process. Each is reached through a function that makes it on first
// use, so no static initialiser of another file can find it unmade.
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
