// UTF-8 to and from UTF-16 at the system's edges (locale texts, file
// names), through iconv. Internal to platform/winapi; the library at large
// uses CString::FromUtf8 and ToUtf8.
#pragma once

#include <string>
#include <string_view>

namespace winapi_detail {

// Ill-formed input is replaced by U+FFFD ("?" towards UTF-8).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace winapi_detail
