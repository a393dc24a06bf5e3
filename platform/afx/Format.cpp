/*
 * Expands a printf-style UTF-16 format with arguments that each carry their own kind, so a
 * mismatched conversion converts the value instead of misreading it. FormatToString walks the
 * format once, gathers each conversion into a Field and takes arguments from left to right, a "*"
 * using one up as well. Integers and floating-point values go through snprintf with a rebuilt
 * narrow format, while text, characters and pointers are laid out by Pad.
 */
#include "platform/afx/Format.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>

#include "platform/afx/String.h"

// Keeps the address of the string, not a copy, so the CString must outlive this argument.
FormatArg::FormatArg(const CString& s) : m_kind(Kind::String), m_string(&s) {}

std::int64_t FormatArg::AsSigned() const
{
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<std::int64_t>(m_unsigned);
    case Kind::Floating:
        // Truncated towards zero and held to the 64-bit range; NaN is 0.
        if (std::isnan(m_double))
            return 0;
        // The largest int64 has no exact double, so the upper test is >= 2^63. The lower bound,
        // -2^63, is exact and still converts, hence the plain <.
        if (m_double >= 0x1p63)
            return std::numeric_limits<std::int64_t>::max();
        if (m_double < -0x1p63)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(m_double);
    case Kind::Pointer: return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(m_pointer));
    default: return 0;
    }
}

std::uint64_t FormatArg::AsUnsigned() const
{
    // Negative values wrap: -1 becomes 64 one bits, which the caller then cuts to the conversion's
    // size.
    return static_cast<std::uint64_t>(AsSigned());
}

double FormatArg::AsDouble() const
{
    switch (m_kind) {
    case Kind::Floating: return m_double;
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    default: return 0.0;
    }
}

const void* FormatArg::AsPointer() const
{
    switch (m_kind) {
    case Kind::Pointer: return m_pointer;
    case Kind::Wide: return m_wide;
    case Kind::Narrow: return m_narrow;
    // For a CString this is the address of the object, not of its characters.
    case Kind::String: return m_string;
    case Kind::Signed:
    case Kind::Unsigned: return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(m_unsigned));
    default: return nullptr;
    }
}

// False means either a null text pointer or an argument that isn't text, and leaves `out`
// untouched; the caller tells the two apart by kind().
bool FormatArg::AsText(std::u16string& out) const
{
    switch (m_kind) {
    case Kind::Wide:
        if (!m_wide)
            return false;
        out = m_wide;
        return true;
    case Kind::Narrow:
        if (!m_narrow)
            return false;
        out = CString::FromUtf8(m_narrow).Std();
        return true;
    case Kind::String: out = m_string->Std(); return true;
    default: return false;
    }
}

namespace {

// Widths and precisions beyond this are held to it, so that no format or
// argument makes a field of unbounded size.
constexpr int kMaxField = 4096;

// One conversion of a format: its flags, width, precision and argument size.
struct Field {
    std::string flags;
    // -1 stands for "not given" in both width and precision, since 0 is a meaningful precision.
    int width = -1;
    int precision = -1;
    enum class Size { Default, Char, Short, Long64, PointerSize } size = Size::Default;
    bool narrowText = false;  // h or %S/%C: the text argument is narrow
    bool wideText = false;    // l or w
};

void AppendAscii(std::u16string& out, const char* s)
{
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended into 0xFFxx.
    for (; *s; ++s)
        out += static_cast<char16_t>(static_cast<unsigned char>(*s));
}

void Pad(std::u16string& out, const std::u16string& body, const Field& field)
{
    // Pads with spaces alone, so a "0" flag does nothing here. Width counts UTF-16 units: "abc" in
    // width 5 gets two spaces, in front or, with "-", behind.
    const bool left = field.flags.find('-') != std::string::npos;
    const int pad = field.width > static_cast<int>(body.size()) ? field.width - static_cast<int>(body.size()) : 0;
    if (!left)
        out.append(static_cast<std::size_t>(pad), u' ');
    out += body;
    if (left)
        out.append(static_cast<std::size_t>(pad), u' ');
}

std::string NarrowFormat(const Field& field, const char* length, char conversion)
{
    // "%-8.3I64d" comes out as "%-8.3lld": the Windows size prefix is replaced by the length that
    // matches the C type passed to snprintf.
    std::string f = "%" + field.flags;
    if (field.width >= 0)
        f += std::to_string(field.width);
    // Appended in two steps: GCC 12 at -O3 reports a false -Wrestrict
    // overlap for `"." + std::string&&` (it cannot see the moved string is
    // a distinct buffer).
    if (field.precision >= 0) {
        f += '.';
        f += std::to_string(field.precision);
    }
    f += length;
    f += conversion;
    return f;
}

template <class T>
void AppendPrintf(std::u16string& out, const std::string& format, T value)
{
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (n < 0)
        return;
    // snprintf returns the full length without the terminator, so a result of 512 or more was cut
    // off and is printed again into a string of n + 1 bytes.
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        AppendAscii(out, buffer);
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format.c_str(), value);
    AppendAscii(out, big.c_str());
}

// Floating-point output always uses the C locale's decimal point.
locale_t CLocale()
{
    // Made once, on first use, and kept for the life of the process.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::u16string FormatToString(const WCHAR* format, std::span<const FormatArg> args)
{
    std::u16string out;
    if (!format)
        return out;
    std::size_t next = 0;
    const FormatArg zero(0);
    // When the arguments run out, the zero argument is used, so a format with too many conversions
    // never reads past the span.
    auto take = [&]() -> const FormatArg& { return next < args.size() ? args[next++] : zero; };

    for (const WCHAR* p = format; *p;) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        const WCHAR* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        Field field;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            field.flags += static_cast<char>(*p++);
        if (*p == u'*') {
            // A negative width from the argument means left alignment.
            const std::int64_t width = take().AsSigned();
            if (width < 0)
                field.flags += '-';
            // Subtracting in unsigned arithmetic gives the magnitude even of the smallest int64,
            // which a signed negation would overflow. An argument of -10 becomes width 10 with
            // "-".
            field.width = static_cast<int>(std::min<std::uint64_t>(
                width < 0 ? 0 - static_cast<std::uint64_t>(width) : static_cast<std::uint64_t>(width), kMaxField));
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') {
                // Capping after each digit also keeps the int from overflowing: "99999" runs 9,
                // 99, 999, 4096, 4096.
                field.width = std::min((field.width < 0 ? 0 : field.width) * 10 + (*p - u'0'), kMaxField);
                ++p;
            }
        }
        if (*p == u'.') {
            ++p;
            // A "." with no digits means precision 0, so "%.s" yields no characters.
            field.precision = 0;
            if (*p == u'*') {
                // A negative precision counts as none.
                const std::int64_t precision = take().AsSigned();
                field.precision = precision < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(precision, kMaxField));
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') {
                    field.precision = std::min(field.precision * 10 + (*p - u'0'), kMaxField);
                    ++p;
                }
            }
        }
        // Length modifiers; Windows' long is 32 bits.
        for (bool more = true; more;) {
            switch (*p) {
            case u'h':
                // The first "h" selects Short and a second one Char.
                field.size = field.size == Field::Size::Short ? Field::Size::Char : Field::Size::Short;
                field.narrowText = true;
                ++p;
                break;
            case u'l':
                // A single "l" leaves the size alone, so "%ld" stays 32-bit; "ll" makes it 64-bit.
                if (p[1] == u'l') {
                    field.size = Field::Size::Long64;
                    ++p;
                }
                field.wideText = true;
                ++p;
                break;
            case u'w':
                field.wideText = true;
                ++p;
                break;
            case u'L': ++p; break;
            case u'z':
            case u'j':
            case u't':
                field.size = Field::Size::PointerSize;
                ++p;
                break;
            case u'I':
                if (p[1] == u'6' && p[2] == u'4') {
                    field.size = Field::Size::Long64;
                    p += 3;
                } else if (p[1] == u'3' && p[2] == u'2') {
                    field.size = Field::Size::Default;
                    p += 3;
                } else {
                    field.size = Field::Size::PointerSize;
                    ++p;
                }
                break;
            default: more = false;
            }
        }
        const WCHAR conversion = *p;
        // The format ended inside a conversion, so the piece from "%" on is copied as written:
        // "50%" stays "50%".
        if (!conversion) {
            out.append(start, p);
            break;
        }
        ++p;
        switch (conversion) {
        case u'd':
        case u'i': {
            std::int64_t v = take().AsSigned();
            // Cuts the value to the size named, then prints it as 64-bit: 4294967295 under "%d"
            // gives -1, and 70000 under "%hd" gives 4464.
            switch (field.size) {
            case Field::Size::Default: v = static_cast<std::int32_t>(v); break;
            case Field::Size::Short: v = static_cast<std::int16_t>(v); break;
            case Field::Size::Char: v = static_cast<std::int8_t>(v); break;
            default: break;
            }
            AppendPrintf(out, NarrowFormat(field, "ll", 'd'), static_cast<long long>(v));
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            std::uint64_t v = take().AsUnsigned();
            // The same cut without sign: -1 prints as ffffffff under "%x" and as ffff under "%hx".
            switch (field.size) {
            case Field::Size::Default: v = static_cast<std::uint32_t>(v); break;
            case Field::Size::Short: v = static_cast<std::uint16_t>(v); break;
            case Field::Size::Char: v = static_cast<std::uint8_t>(v); break;
            default: break;
            }
            AppendPrintf(out, NarrowFormat(field, "ll", static_cast<char>(conversion)),
                         static_cast<unsigned long long>(v));
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A': {
            const double v = take().AsDouble();
            // uselocale switches the calling thread alone, and the thread's earlier locale is put
            // back after printing.
            const locale_t previous = uselocale(CLocale());
            AppendPrintf(out, NarrowFormat(field, "", static_cast<char>(conversion)), v);
            uselocale(previous);
            break;
        }
        case u'p': {
            char buffer[32];
            // Sixteen upper-case digits without "0x", so 0x1234 prints as 0000000000001234.
            // Precision is ignored.
            std::snprintf(buffer, sizeof buffer, "%016llX",
                          static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(take().AsPointer())));
            std::u16string body;
            AppendAscii(body, buffer);
            Pad(out, body, field);
            break;
        }
        case u'c':
        case u'C': {
            const auto v = take().AsUnsigned();
            // "%C" is narrow unless "l" or "w" is given, "%c" only with "h". Narrow keeps the low
            // 8 bits: 0x4E2D under "%hc" becomes 0x2D, "-".
            const bool narrow = conversion == u'C' ? !field.wideText : (field.narrowText && !field.wideText);
            std::u16string body(1, narrow ? static_cast<char16_t>(v & 0xFF) : static_cast<char16_t>(v));
            Pad(out, body, field);
            break;
        }
        case u's':
        case u'S': {
            std::u16string body;
            const FormatArg& arg = take();
            // Null text and every plain pointer argument print "(null)", while a number leaves the
            // body empty. "%s" and "%S" act alike because the argument knows its own encoding.
            if (!arg.AsText(body) && (arg.kind() == FormatArg::Kind::Wide || arg.kind() == FormatArg::Kind::Narrow ||
                                      arg.kind() == FormatArg::Kind::Pointer))
                body = u"(null)";
            // Precision cuts "(null)" as well: "%.3s" leaves "(nu".
            if (field.precision >= 0 && static_cast<int>(body.size()) > field.precision)
                body.resize(static_cast<std::size_t>(field.precision));
            Pad(out, body, field);
            break;
        }
        // The argument is still taken, so that later conversions stay matched with theirs.
        case u'n': take(); break;  // writes nothing: a count written into memory is no one's need here
        // An unknown conversion is copied through, letter included, and uses up no argument beyond
        // those its "*" fields took.
        default: out.append(start, p); break;
        }
    }
    return out;
}
