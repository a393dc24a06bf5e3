// Inside the controls: the items they give the item library for its parts,
// and loading a container element into a part. Not part of the exported
// interface.
#pragma once

#include "control/ZuItemButton.h"
#include "item/ZuItem.h"
#include "item/ZuItemPlain.h"

namespace zucontrol {

// A plain item for a part (a track end, a map, a corner, a band).
inline CItem* NewPlainPart()
{
    return new CZuItemPlain;
}

// A button item for a part (a thumb, an arrow button).
inline CItem* NewButtonPart()
{
    return new CZuItemButton;
}

// The container's children loaded into the part; a part that is missing
// or not an XML item is skipped (true).
inline bool LoadIntoPart(CItem* part, CNodeData& node)
{
    CZuItem* item = CZuItem::GetZuItem(part);
    return !item || item->XMLLoad(node);
}

}  // namespace zucontrol
