/*
 * Stores fuzz inputs as files in one folder for the whole process; writing a name again truncates
 * the old file, so each input replaces the one before.
 */
#include "fuzz/FuzzScratch.h"

#include <stdlib.h>

#include <fstream>
#include <string>

namespace zufuzz {

CString ScratchPath(const char* name)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/zu_fuzz_XXXXXX";
        return std::string(::mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return CString::FromUtf8(folder + "/" + name);
}

CString WriteScratch(const char* name, const std::uint8_t* data, std::size_t size)
{
    const CString path = ScratchPath(name);
    std::ofstream file(path.ToUtf8(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    // Tested after close(), so that a failed flush also gives the empty path.
    return file ? path : CString();
}

}  // namespace zufuzz
