// What both fuzz targets share: a scratch folder, and loaders with nested
// tables in the shape of items (containers make child loaders of a derived
// class, handlers read numbers and texts, one element fails the load).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "xml/All.h"

namespace zufuzz {

// Loads the master's root; false when a handler failed.
bool LoadSkin(CXMLNodeDataMaster& master);

// A compact text of the whole tree, entity trees included.
std::string Dump(CXMLNodeDataMaster& master);

// Writes the compiled copy, reads it back and loads it; a copy that was
// written must read back as the same tree.
void CheckRoundTrip(CXMLNodeDataMaster& master);

}  // namespace zufuzz
