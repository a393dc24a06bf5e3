// The printf-style formatter behind CString::Format, with the Windows wide
// rules: %s is a wide string, %S a narrow (UTF-8) one, %c a wide character,
// %p a pointer as 16 upper-case hex digits. Arguments are typed (FormatArg),
// so a CString may be passed as it is and a mismatched argument prints a
// defined text instead of reading garbage.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/winapi/Types.h"

class CString;

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Wide, Narrow, Pointer, String };

    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg(T v)  // NOLINT(google-explicit-constructor)
    {
        if constexpr (std::is_enum_v<T>) {
            m_kind = Kind::Signed;
            m_signed = static_cast<std::int64_t>(v);
        } else if constexpr (std::is_same_v<T, bool>) {
            m_kind = Kind::Signed;
            m_signed = v ? 1 : 0;
        } else if constexpr (std::is_signed_v<T>) {
            m_kind = Kind::Signed;
            m_signed = v;
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = v;
        }
    }
    template <class T>
    requires std::is_floating_point_v<T> FormatArg(T v)
        : m_kind(Kind::Floating), m_double(static_cast<double>(v)) {}  // NOLINT
    template <class T>
    FormatArg(T* p)  // NOLINT(google-explicit-constructor)
    {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, char16_t>) {
            m_kind = Kind::Wide;
            m_wide = p;
        } else if constexpr (std::is_same_v<U, char>) {
            m_kind = Kind::Narrow;
            m_narrow = p;
        } else {
            m_kind = Kind::Pointer;
            m_pointer = const_cast<const void*>(static_cast<const volatile void*>(p));
        }
    }
    FormatArg(std::nullptr_t) : m_kind(Kind::Pointer), m_pointer(nullptr) {}       // NOLINT
    FormatArg(const CString& s);                                                   // NOLINT
    FormatArg(const std::u16string& s) : m_kind(Kind::Wide), m_wide(s.c_str()) {}  // NOLINT

    Kind kind() const { return m_kind; }
    std::int64_t AsSigned() const;
    std::uint64_t AsUnsigned() const;
    double AsDouble() const;
    const void* AsPointer() const;
    // The argument as text for %s and %S: false when it is no text or a
    // null pointer.
    bool AsText(std::u16string& out) const;

private:
    Kind m_kind;
    union {
        std::int64_t m_signed;
        std::uint64_t m_unsigned;
        double m_double;
        const char16_t* m_wide;
        const char* m_narrow;
        const void* m_pointer;
        const CString* m_string;
    };
};

// Formats `format` with `args`; a missing argument formats as 0 or "".
std::u16string FormatToString(const WCHAR* format, std::span<const FormatArg> args);
