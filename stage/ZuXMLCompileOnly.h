// Loaders that read a skin element only so that its subtree compiles, for
// the stage's elements whose objects come later: "Define_AnimeDIB" (the
// animated bitmaps). Their tables name exactly the elements and attributes
// of those objects' own tables, so a compiled copy written now holds what
// those objects will read; the values themselves are not used yet.
#pragma once

#include "xml/XMLLoad.h"

namespace ZuXMLCompileOnly {

// Compiles the children of an animated-bitmap definition: "DIB",
// "PartitionDraw" with its "DivisionPoints" and "Part", and
// "AutoRearrange" with its side elements. True.
bool LoadAnimeDIB(CNodeData& node);

}  // namespace ZuXMLCompileOnly
