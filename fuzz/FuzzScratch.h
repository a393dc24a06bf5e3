// The scratch folder of a fuzz target's process, made once under /tmp, and
// the files the target writes its inputs to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/String.h"

namespace zufuzz {

// The path of a file of the scratch folder.
CString ScratchPath(const char* name);
// Writes the bytes as that file; its path, or empty when it cannot be written.
CString WriteScratch(const char* name, const std::uint8_t* data, std::size_t size);

}  // namespace zufuzz
