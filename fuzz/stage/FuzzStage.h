// What the stage's fuzz targets share: a scratch folder, a headless host
// window, and a stage exercised the way a user would.
#pragma once

#include "Zu.h"
#include "fuzz/FuzzScratch.h"

namespace zufuzz {

// The host window of every stage, on the manual clock.
HWND HostWindow();

// Creates a stage from the skin in the host window, draws it, clicks its
// Main items window at a grid of points and destroys it.
void RunStage(const CString& skin, bool useCompiledCopy);

}  // namespace zufuzz
