/*
 * Turns a type_info into two readable names, demangled through the C++ ABI; both getters return
 * references into the same cached entry.
 */
#include "platform/afx/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace {

struct Names {
    CString className;
    CString rawName;
};

// Names are computed once per type under one lock; the map's nodes never
// move, so references handed out stay valid.
const Names& NamesOf(const std::type_info& type)
{
    static std::mutex lock;
    static std::unordered_map<std::type_index, Names> cache;
    std::lock_guard guard(lock);
    auto it = cache.find(type);
    if (it != cache.end())
        return it->second;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. When it fails,
    // the mangled name serves instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    const CString name = CString::FromUtf8(status == 0 && demangled ? demangled.get() : type.name());
    // A type Foo is stored with className "Foo" and rawName "class Foo".
    return cache.emplace(type, Names{name, CString(u"class ") + name}).first->second;
}

}  // namespace

const CString& GetTypeClassName(const std::type_info& type)
{
    return NamesOf(type).className;
}

const CString& GetRawTypeName(const std::type_info& type)
{
    return NamesOf(type).rawName;
}
