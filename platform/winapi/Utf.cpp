/*
 * Converts text between UTF-8 and UTF-16 by driving iconv through a fixed stack buffer, with both
 * public functions sharing one template and differing in encodings, skip width and replacement.
 */
#include "platform/winapi/Utf.h"

#include <cerrno>
#include <iconv.h>

namespace winapi_detail {

namespace {

// Converts with iconv, skipping one unit of input for every byte sequence
// that cannot be converted and writing `replacement` in its place.
template <class Out, class In>
Out Convert(const char* to, const char* from, const In& input, std::size_t unit, const Out& replacement)
{
    Out out;
    iconv_t cd = iconv_open(to, from);
    // With no converter available the result is an empty string, the same as for empty input.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return out;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
    std::size_t inLeft = input.size() * sizeof(typename In::value_type);
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(reinterpret_cast<const typename Out::value_type*>(buffer),
                   (sizeof buffer - oLeft) / sizeof(typename Out::value_type));
        // E2BIG only means the 1024-byte buffer is full, so the loop goes on: 2000 ASCII letters
        // need 4000 bytes of UTF-16 and take four passes.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += replacement;
            const std::size_t skip = inLeft < unit ? inLeft : unit;
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    return Convert<std::u16string>("UTF-16LE", "UTF-8", utf8, 1, std::u16string(1, u'\xFFFD'));
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    // Skipping two bytes keeps the input aligned on whole UTF-16 units.
    return Convert<std::string>("UTF-8", "UTF-16LE", utf16, 2, std::string("?"));
}

}  // namespace winapi_detail
