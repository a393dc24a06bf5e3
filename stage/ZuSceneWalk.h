// The steps of the scene changer through an ordered list of names (scenes,
// or one scene's modes): exact matches, no wrap at either end.
#pragma once

#include "platform/afx/Array.h"
#include "platform/afx/String.h"

namespace ZuSceneWalk {

// The entry after the first one equal to `current`, or the first entry
// when `current` is empty. False for an empty list, a current name not in
// it, or one that is the last.
bool Next(const CStringArray& order, const CString& current, CString& target);
// The entry before the first one equal to `current`. False for a list of
// fewer than two, a current name not in it (an empty one included), or
// one that is the first.
bool Back(const CStringArray& order, const CString& current, CString& target);

}  // namespace ZuSceneWalk
