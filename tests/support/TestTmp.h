#pragma once

#include <string>

namespace zutest {

// The scratch folder of the running test: a fresh, empty folder for each
// test (and for each repetition of it under --gtest_repeat), inside one
// folder per process, so that tests run side by side or one after another
// never see each other's files. A test's folder is removed when the next
// test starts, and the process's folder when the program ends normally; a
// crashed run leaves them behind for a look. Code that runs outside any
// test gets a folder of its own in the same way.
const std::string& TmpDir();

}  // namespace zutest
