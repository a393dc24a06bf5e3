// Class names from typeid. The class name is the C++ type name as written
// in the source ("CZuItemPlain", "CZuCommandObserver::CReceivItem"); the raw
// type name, a module's look-up key, is "class " followed by it.
#pragma once

#include <typeinfo>

#include "platform/afx/String.h"

// Both are computed once per type and kept for the life of the process.
const CString& GetTypeClassName(const std::type_info& type);
const CString& GetRawTypeName(const std::type_info& type);

template <class T>
const CString& ClassNameOf()
{
    static const CString name = GetTypeClassName(typeid(T));
    return name;
}

template <class T>
const CString& RawTypeNameOf()
{
    static const CString name = GetRawTypeName(typeid(T));
    return name;
}
