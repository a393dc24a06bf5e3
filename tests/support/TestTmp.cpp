#include "tests/support/TestTmp.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

namespace zutest {

namespace {

void RemoveAll(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// The process's folder and, within it, the folder of the current test. A
// test's folder is made on its first TmpDir and numbered by the tests
// started so far, so a repeated test never finds its last run's files.
class ScratchFolders {
public:
    ScratchFolders() : m_root(std::filesystem::path(ZU_TEST_TMP_ROOT) / std::to_string(::getpid()))
    {
        RemoveAll(m_root);  // a folder left by an earlier process of this id
        std::filesystem::create_directories(m_root);
    }
    ~ScratchFolders() { RemoveAll(m_root); }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;

    const std::string& Current()
    {
        std::lock_guard guard(m_lock);
        if (m_current.empty()) {
            const std::filesystem::path path = m_root / std::to_string(m_started);
            std::filesystem::create_directories(path);
            m_current = path.string();
        }
        return m_current;
    }

    void NextTest()
    {
        std::lock_guard guard(m_lock);
        if (!m_current.empty())
            RemoveAll(m_current);
        m_current.clear();
        ++m_started;
    }

private:
    std::mutex m_lock;
    std::filesystem::path m_root;
    std::string m_current;
    unsigned m_started = 0;
};

ScratchFolders& Folders()
{
    static ScratchFolders folders;
    return folders;
}

class NextFolderPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Folders().NextTest(); }
};

// Joins before main runs the tests: any program that links this file uses
// a scratch folder, and so needs a fresh one per test.
const bool g_listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NextFolderPerTest);
    return true;
}();

}  // namespace

const std::string& TmpDir()
{
    return Folders().Current();
}

}  // namespace zutest
