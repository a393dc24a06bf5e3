// Inside the item elements: the looks that the item, mode and state
// elements share, each for one mode and state of an item. Not part of the
// exported interface.
#pragma once

#include "platform/afx/String.h"
#include "xml/NodeData.h"

class CItem;

namespace zuitem {

// "Font": the font changer's record of exactly (mode, state), else the
// item's current font, loaded with the node's font description and stored.
// False when the description does not load (nothing is stored then).
bool LoadFont(CItem* item, const CString& mode, const CString& state, CNodeData& node);
// "TextColor": a colour that reads becomes the text colour of (mode,
// state); other text sets nothing. True.
bool LoadTextColor(CItem* item, const CString& mode, const CString& state, const CNodeData& node);
// "ToolTip": the tooltip of `mode`, the node's text, in a balloon when
// "balloon" reads 1 or more. True.
bool LoadToolTip(CItem* item, const CString& mode, const CNodeData& node);
// "AnimeDIB": an AnimeDIB defined against the item's stage (or the one
// "refer" names) becomes the DrawDIB changer's record of (mode, state).
// True.
bool LoadAnimeDIB(CItem* item, const CString& mode, const CString& state, CNodeData& node);

}  // namespace zuitem
