#pragma once

#include <string>

namespace zutest {

// The scratch folder of this test program's run: one folder per process, so
// that tests run side by side never write the same file. It is made on first
// use and removed when the program ends normally; a crashed run leaves it
// behind for a look.
const std::string& TmpDir();

}  // namespace zutest
