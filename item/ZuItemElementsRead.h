// Inside the item elements: how their handlers read a node. Not part of
// the exported interface.
#pragma once

#include "platform/wigo/Item.h"
#include "xml/NodeData.h"

namespace zuitem {

// The attribute's text; empty when absent.
inline CString AttributeOrEmpty(const CNodeData& node, const WCHAR* name)
{
    CString value;
    node.GetAttributeString(name, value);
    return value;
}

// "On", "Off", "OwnOn", "OwnOff" (case ignored), else a number: not 0 is
// on, 0 (or no number) is off.
inline CItem::enumACCEPTMOUSE AcceptMouseOf(const CNodeData& node)
{
    static constexpr struct {
        const WCHAR* text;
        CItem::enumACCEPTMOUSE value;
    } kNames[] = {
        {u"On", CItem::ACCEPTMOUSE_ON},
        {u"Off", CItem::ACCEPTMOUSE_OFF},
        {u"OwnOn", CItem::ACCEPTMOUSE_OWNON},
        {u"OwnOff", CItem::ACCEPTMOUSE_OWNOFF},
    };
    for (const auto& name : kNames)
        if (node.GetText().CompareNoCase(name.text) == 0)
            return name.value;
    int value = 0;
    node.GetNumber(value);
    return value != 0 ? CItem::ACCEPTMOUSE_ON : CItem::ACCEPTMOUSE_OFF;
}

// The element text as a flag: a number not 0 is on; no number is off.
inline bool FlagOf(const CNodeData& node)
{
    int value = 0;
    node.GetNumber(value);
    return value != 0;
}

// The condition and text changers' records for a mode, from "Visible",
// "Enable", "AcceptMouseEvent" and "Text" (ZuItemElementsModes.cpp).
bool LoadVisible(CItem* item, const CString& mode, const CNodeData& node);
bool LoadEnable(CItem* item, const CString& mode, const CNodeData& node);
bool LoadAcceptMouseEvent(CItem* item, const CString& mode, const CNodeData& node);
bool LoadText(CItem* item, const CString& mode, const CNodeData& node);

}  // namespace zuitem
