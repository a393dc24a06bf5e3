// What the stage's fuzz targets share: a scratch folder, a headless host
// window, and a stage exercised the way a user would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Zu.h"

namespace zufuzz {

// A file of this process's scratch folder (made once), its path in UTF-8.
std::string ScratchPath(const char* name);
// Writes the bytes as the file; false when it cannot.
bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// The host window of every stage, on the manual clock.
HWND HostWindow();

// Creates a stage from the skin in the host window, draws it, clicks its
// Main items window at a grid of points and destroys it.
void RunStage(const CString& skin, bool useCompiledCopy);

}  // namespace zufuzz
