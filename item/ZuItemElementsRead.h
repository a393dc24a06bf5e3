// Inside the item elements: how their handlers read a node. Not part of
// the exported interface.
#pragma once

#include "xml/NodeData.h"

namespace zuitem {

// The attribute's text; empty when absent.
inline CString AttributeOrEmpty(const CNodeData& node, const WCHAR* name)
{
    CString value;
    node.GetAttributeString(name, value);
    return value;
}

}  // namespace zuitem
