// The number scanner that reads skin values, with the rules of the Windows
// swscanf for the formats skins use ("%d", "%d,%d", "%d,%d,%d",
// "%d,%d,%d,%d", "%x", "%u", "%f", "%lf", "%p"):
// - white space is skipped before a number; white space in the format
//   matches any amount of it, including none;
// - any other character of the format must follow directly ("1 ,2" read as
//   "%d,%d" stops after the first field);
// - "%x" takes an optional "0x"; "%p" reads up to 16 hex digits, as "%p"
//   prints them;
// - text after the last field is ignored;
// - the result is the number of fields stored; fields read before a
//   failing one stay stored; an empty text reads nothing (0);
// - a decimal number out of range saturates to the type's limits; "%x"
//   takes the full unsigned 32-bit range (stored as its bit pattern).
// "%*d" reads a field without storing it; a width ("%3d") limits the
// characters a field takes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/winapi/Types.h"

class ScanTarget {
public:
    enum class Kind { Int32, UInt32, Int64, Float, Double, Pointer };
    ScanTarget(int* p) : m_kind(Kind::Int32), m_p(p) {}            // NOLINT
    ScanTarget(unsigned int* p) : m_kind(Kind::UInt32), m_p(p) {}  // NOLINT
    ScanTarget(long* p) : m_kind(Kind::Int64), m_p(p) {}           // NOLINT
    ScanTarget(long long* p) : m_kind(Kind::Int64), m_p(p) {}      // NOLINT
    ScanTarget(float* p) : m_kind(Kind::Float), m_p(p) {}          // NOLINT
    ScanTarget(double* p) : m_kind(Kind::Double), m_p(p) {}        // NOLINT
    ScanTarget(void** p) : m_kind(Kind::Pointer), m_p(p) {}        // NOLINT

    // Stores a value read by an integer conversion, or a floating one.
    void StoreSigned(std::int64_t v) const;
    void StoreUnsigned(std::uint64_t v) const;
    void StoreDouble(double v) const;

private:
    Kind m_kind;
    void* m_p;
};

int ScanFormatTargets(const WCHAR* text, const WCHAR* format, std::span<const ScanTarget> targets);

template <class... P>
int ScanFormat(const WCHAR* text, const WCHAR* format, P*... targets)
{
    const std::array<ScanTarget, sizeof...(P)> packed{ScanTarget(targets)...};
    return ScanFormatTargets(text, format, packed);
}
