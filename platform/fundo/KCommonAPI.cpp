/*
 * Hands out process-wide integer ids and unique strings from function-local statics, and reads the
 * program's own path through /proc.
 */
#include "platform/fundo/KCommonAPI.h"

#include <atomic>
#include <mutex>
#include <unistd.h>
#include <unordered_map>

int CKCommonAPI::GetUniqueID(const CString& text)
{
    static std::mutex lock;
    static std::unordered_map<CString, int> ids;
    std::lock_guard guard(lock);
    // emplace leaves an existing entry alone, so a known text keeps its id; the first new text
    // gets 0x10000, the second 0x10001.
    const auto [it, added] = ids.emplace(text, 0x10000 + static_cast<int>(ids.size()));
    return it->second;
}

CString CKCommonAPI::GetUniqueString()
{
    static std::atomic<unsigned long long> counter{0};
    CString s;
    // U+0001 cannot appear in XML text, so no skin text equals the result.
    s.Format(u"\x01ZuUnique:%llu", counter.fetch_add(1) + 1);
    return s;
}

CString CKCommonAPI::GetExePath()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return CString();
    return CString::FromUtf8(std::string_view(buffer, static_cast<std::size_t>(n)));
}
