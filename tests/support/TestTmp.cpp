#include "tests/support/TestTmp.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace zutest {

namespace {

class ScratchFolder {
public:
    ScratchFolder()
        : m_path((std::filesystem::path(ZU_TEST_TMP_ROOT) / std::to_string(::getpid())).string())
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);  // a folder left by an earlier process of this id
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

const std::string& TmpDir()
{
    static const ScratchFolder folder;
    return folder.Path();
}

}  // namespace zutest
