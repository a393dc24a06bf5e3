/*
 * Reads numbers out of UTF-16 text under a scanf-style format. ScanFormatTargets walks format and
 * text side by side, lets ReadInteger or ReadFloating parse each number, and stores it through a
 * ScanTarget, which converts it to the destination's own type. The two readers move the text
 * pointer only when they succeed. The first mismatch, the end of the text or a conversion not
 * handled here ends the scan with the count of values stored so far.
 */
#include "platform/winapi/Scan.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

bool IsSpace(WCHAR c)
{
    // The range covers tab, line feed, vertical tab, form feed and carriage return. The terminator
    // is not a space, so the skipping loops stop at the end of the text.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int HexValue(WCHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads an integer in `base` from at most `width` characters of `p`.
// Magnitudes past 2^64 saturate. False when no digit was read.
bool ReadInteger(const WCHAR*& p, int width, int base, bool allowPrefix, bool& negative, std::uint64_t& magnitude)
{
    const WCHAR* s = p;
    int left = width;
    negative = false;
    if (left && (*s == u'+' || *s == u'-')) {
        // The sign uses up width: "%3d" on "-1234" reads -12.
        negative = *s == u'-';
        ++s;
        --left;
    }
    // "0x" is a prefix only when a hex digit follows within the width;
    // otherwise the "0" is the number.
    if (allowPrefix && left > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X') && HexValue(s[2]) >= 0) {
        s += 2;
        left -= 2;
    }
    magnitude = 0;
    bool any = false;
    bool overflow = false;
    while (left) {
        // Serves base 10 as well, where 'a' gives 10 and fails the range test. The terminator
        // gives -1, so reading stops there even with no width limit.
        const int d = HexValue(*s);
        if (d < 0 || d >= base)
            break;
        // Tested before multiplying, since the product itself could wrap. In base 10,
        // 1844674407370955161 may still take a 5, which gives exactly 2^64 - 1, but not a 6.
        if (magnitude >
            (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(d)) / static_cast<unsigned>(base))
            overflow = true;
        else
            magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Digits past the overflow are still consumed, so the scan goes on after the whole number.
        any = true;
        ++s;
        --left;
    }
    if (!any)
        return false;
    if (overflow)
        magnitude = std::numeric_limits<std::uint64_t>::max();
    p = s;
    return true;
}

bool ReadFloating(const WCHAR*& p, int width, double& value)
{
    std::string ascii;
    const WCHAR* s = p;
    int left = width;
    auto take = [&](auto pred) {
        // The 0x80 test comes before the narrowing cast; without it U+0130 would be cut to 0x30
        // and pass for the digit '0'.
        while (left && *s < 0x80 && pred(static_cast<char>(*s))) {
            ascii += static_cast<char>(*s++);
            --left;
        }
    };
    bool negative = false;
    if (left && (*s == u'+' || *s == u'-')) {
        // The sign stays out of `ascii` and is applied at the end, because from_chars does not
        // accept a leading plus.
        negative = *s == u'-';
        ++s;
        --left;
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    take(digit);
    if (left && *s == u'.') {
        ascii += '.';
        ++s;
        --left;
        take(digit);
    }
    // "5." and ".5" are numbers, a lone "." is not.
    if (ascii.empty() || ascii == ".")
        return false;
    if (left && (*s == u'e' || *s == u'E')) {
        // An exponent counts only when digits follow it.
        const WCHAR* e = s + 1;
        // Works on copies, so a failed exponent gives its characters back: "2em" reads 2 and
        // leaves "em", and "%3f" on "1e+5" reads 1 because the width ends before the 5.
        int l = left - 1;
        std::string exp = "e";
        if (l && (*e == u'+' || *e == u'-')) {
            exp += static_cast<char>(*e++);
            --l;
        }
        if (l && *e >= u'0' && *e <= u'9') {
            while (l && *e >= u'0' && *e <= u'9') {
                exp += static_cast<char>(*e++);
                --l;
            }
            ascii += exp;
            s = e;
            left = l;
        }
    }
    double v = 0;
    // Does not depend on the locale, so '.' is the decimal point whatever the process has set.
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: strtod gives infinity or the nearest tiny
        // value (down to 0), as the Windows reader does.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        // from_chars leaves `v` alone on this error. The "C" locale is made once and kept, so '.'
        // is read the same way here; plain strtod is used only if it could not be made.
        v = c ? strtod_l(ascii.c_str(), nullptr, c) : std::strtod(ascii.c_str(), nullptr);
    }
    value = negative ? -v : v;
    p = s;
    return true;
}

}  // namespace

void ScanTarget::StoreSigned(std::int64_t v) const
{
    switch (m_kind) {
    case Kind::Int32:
        *static_cast<int*>(m_p) = static_cast<int>(
            std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        break;
    // Negative values wrap, so -1 is stored as 4294967295, while the Int32 case clamps to the
    // limits of int.
    case Kind::UInt32: *static_cast<unsigned*>(m_p) = static_cast<unsigned>(v); break;
    case Kind::Int64: *static_cast<long long*>(m_p) = v; break;
    case Kind::Float: *static_cast<float*>(m_p) = static_cast<float>(v); break;
    case Kind::Double: *static_cast<double*>(m_p) = static_cast<double>(v); break;
    case Kind::Pointer: *static_cast<void**>(m_p) = reinterpret_cast<void*>(static_cast<std::intptr_t>(v)); break;
    }
}

void ScanTarget::StoreUnsigned(std::uint64_t v) const
{
    switch (m_kind) {
    case Kind::Int32:
    // An int receives the bit pattern, not a value clamped to its maximum: "FFFFFFFF" read with %x
    // stores -1.
    case Kind::UInt32:
        *static_cast<unsigned*>(m_p) = static_cast<unsigned>(std::min<std::uint64_t>(v, 0xFFFFFFFFu));
        break;
    case Kind::Int64: *static_cast<long long*>(m_p) = static_cast<long long>(v); break;
    case Kind::Float: *static_cast<float*>(m_p) = static_cast<float>(v); break;
    case Kind::Double: *static_cast<double*>(m_p) = static_cast<double>(v); break;
    case Kind::Pointer: *static_cast<void**>(m_p) = reinterpret_cast<void*>(static_cast<std::uintptr_t>(v)); break;
    }
}

void ScanTarget::StoreDouble(double v) const
{
    switch (m_kind) {
    case Kind::Float: *static_cast<float*>(m_p) = static_cast<float>(v); break;
    case Kind::Double: *static_cast<double*>(m_p) = v; break;
    default:
        // Clamping does not change a NaN, and casting a NaN or an out-of-range double to an
        // integer is undefined. The bound 9.2e18 lies just below 2^63; the cast drops the
        // fraction, so 3.9 stores 3.
        if (std::isnan(v))
            v = 0;
        StoreSigned(static_cast<std::int64_t>(std::clamp(v, -9.2e18, 9.2e18)));
        break;
    }
}

int ScanFormatTargets(const WCHAR* text, const WCHAR* format, std::span<const ScanTarget> targets)
{
    if (!text || !format)
        return 0;
    const WCHAR* p = text;
    std::size_t next = 0;
    int stored = 0;
    for (const WCHAR* f = format; *f;) {
        // A run of spaces in the format matches a run of any length in the text, also none.
        if (IsSpace(*f)) {
            while (IsSpace(*f))
                ++f;
            while (IsSpace(*p))
                ++p;
            continue;
        }
        if (*f != u'%' || f[1] == u'%') {
            const WCHAR literal = *f;
            // "%%" takes two format characters but matches one '%' in the text.
            f += literal == u'%' ? 2 : 1;
            if (*p != literal)
                return stored;
            ++p;
            continue;
        }
        ++f;
        bool suppress = false;
        if (*f == u'*') {
            suppress = true;
            ++f;
        }
        int width = 0;
        // The cap keeps the multiplication from overflowing on a long row of digits. A width of 0
        // counts as no limit.
        while (*f >= u'0' && *f <= u'9')
            width = std::min(width * 10 + (*f++ - u'0'), 1 << 20);
        if (width == 0)
            width = std::numeric_limits<int>::max();
        bool longer = false;
        while (*f == u'l' || *f == u'h' || *f == u'L') {
            // Size letters do not affect the result: the target's kind decides what is written, so
            // %d and %lld behave alike.
            longer = longer || *f == u'l' || *f == u'L';
            ++f;
        }
        const WCHAR conversion = *f;
        if (!conversion)
            return stored;
        ++f;
        // Leading spaces do not count against the width.
        while (IsSpace(*p))
            ++p;
        if (!*p)
            return stored;
        // With no target left, the conversion is still matched against the text but neither stored
        // nor counted. A suppressed one uses up no target: "%*d %d" on "7 8" puts 8 in the first
        // target and returns 1.
        const ScanTarget* target = (!suppress && next < targets.size()) ? &targets[next] : nullptr;
        bool negative = false;
        std::uint64_t magnitude = 0;
        switch (conversion) {
        case u'd':
        case u'i':
        case u'u': {
            // Base 10 applies to %i as well, so "0x1F" reads as 0 and leaves "x1F" in the text.
            if (!ReadInteger(p, width, 10, false, negative, magnitude))
                return stored;
            if (target) {
                // A negative number takes the signed path even for %u, so "-1" reaches an unsigned
                // target as 4294967295.
                if (conversion == u'u' && !negative) {
                    target->StoreUnsigned(magnitude);
                } else {
                    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
                    // A magnitude of 2^63 does not fit in int64 before negation, so it and
                    // anything larger go straight to the minimum.
                    const std::int64_t v = negative ? (magnitude > kMax ? std::numeric_limits<std::int64_t>::min()
                                                                        : -static_cast<std::int64_t>(magnitude))
                                                    : static_cast<std::int64_t>(std::min(magnitude, kMax));
                    target->StoreSigned(v);
                }
            }
            break;
        }
        case u'x':
        case u'X':
        case u'p': {
            if (conversion == u'p') {
                // At most 16 digits, after an optional sign and "0x".
                const WCHAR* q = p + ((*p == u'+' || *p == u'-') ? 1 : 0);
                const int prefix = static_cast<int>(q - p) + ((q[0] == u'0' && (q[1] == u'x' || q[1] == u'X')) ? 2 : 0);
                // The sign and "0x" count against the width, so they are added to the 16: "-0x"
                // followed by digits allows 19 characters. A smaller width from the format still
                // holds.
                width = std::min(width, 16 + prefix);
            }
            if (!ReadInteger(p, width, 16, true, negative, magnitude))
                return stored;
            if (target) {
                // A negative pointer is negated in 64 bits, a negative %x in 32, so "-1" under %x
                // gives 4294967295 even for a 64-bit target.
                if (conversion == u'p')
                    target->StoreUnsigned(negative ? (0 - magnitude) : magnitude);
                else
                    target->StoreUnsigned(
                        negative ? static_cast<std::uint32_t>(0 - std::min<std::uint64_t>(magnitude, 0xFFFFFFFFu))
                                 : magnitude);
            }
            break;
        }
        case u'f':
        case u'e':
        case u'g':
        case u'E':
        case u'G': {
            double v = 0;
            if (!ReadFloating(p, width, v))
                return stored;
            if (target)
                target->StoreDouble(v);
            break;
        }
        // Conversions such as %s, %c and %n end up here and stop the scan.
        default: return stored;
        }
        (void)longer;
        if (!suppress) {
            ++next;
            if (target)
                ++stored;
        }
    }
    return stored;
}
