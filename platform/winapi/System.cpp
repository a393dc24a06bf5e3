/*
 * Answers Windows-style system queries. Screen sizes, the work area and message boxes come from
 * the display backend, the program path from /proc, and the other metrics are constants. Only
 * registered message values are kept between calls, in one locked map shared by all threads.
 */
#include "platform/winapi/System.h"

#include <mutex>
#include <string>
#include <unistd.h>
#include <unordered_map>

#include "platform/winapi/Backend.h"
#include "platform/winapi/Utf.h"

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return GetDisplayBackend().GetDisplaySize().cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return GetDisplayBackend().GetDisplaySize().cy;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CMONITORS: return 1;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, void* data, UINT)
{
    if (action != SPI_GETWORKAREA || !data)
        return FALSE;
    *static_cast<RECT*>(data) = GetDisplayBackend().GetWorkArea();
    return TRUE;
}

UINT RegisterWindowMessageW(LPCWSTR text)
{
    // Returning before the map is touched keeps a null pointer out of the string lookup below.
    if (!text || !*text)
        return 0;
    struct Registered {
        std::mutex lock;
        std::unordered_map<std::u16string, UINT> values;
    };
    static Registered& registered = *new Registered;  // never destroyed: see WindowTable.h
    std::lock_guard guard(registered.lock);
    auto& values = registered.values;
    const auto it = values.find(text);
    if (it != values.end())
        return it->second;
    // The map's size picks the next value: the first text gets 0xC000, the second 0xC001. Entries
    // are never erased, so no value is given twice.
    const UINT value = 0xC000 + static_cast<UINT>(values.size());
    if (value > 0xFFFF)
        return 0;
    values.emplace(text, value);
    return value;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    CMessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : u"";
    request.caption = caption ? caption : u"";
    request.type = type;
    return GetDisplayBackend().MessageBox(request);
}

BOOL PathIsRelativeW(LPCWSTR path)
{
    return path && (path[0] == u'/' || path[0] == u'\\') ? FALSE : TRUE;
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    char narrow[4096];
    // readlink writes no terminating zero, so the text's length is taken from n. On failure n is
    // -1 and the result is an empty string.
    const ssize_t n = ::readlink("/proc/self/exe", narrow, sizeof narrow - 1);
    const std::u16string wide =
        n > 0 ? winapi_detail::Utf8ToUtf16(std::string_view(narrow, static_cast<std::size_t>(n))) : std::u16string();
    // One unit is kept for the zero: with size 5, a longer path gives 4 units and returns 4.
    const DWORD copied = std::min<DWORD>(static_cast<DWORD>(wide.size()), size - 1);
    wide.copy(buffer, copied);
    buffer[copied] = 0;
    return copied;
}
