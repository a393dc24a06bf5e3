// Loaders that read a skin element only so that its subtree compiles, for
// the stage's elements whose objects come later: "SceneChanger" (the scene
// changer). Their tables name exactly the elements and attributes of those
// objects' own tables, so a compiled copy written now holds what those
// objects will read; the values themselves are not used yet.
#pragma once

#include "xml/XMLLoad.h"

namespace ZuXMLCompileOnly {

// Compiles the children of "SceneChanger": "SceneDef" with its
// "SceneItem" and "Init", and "Init". True.
bool LoadSceneChanger(CNodeData& node);

}  // namespace ZuXMLCompileOnly
