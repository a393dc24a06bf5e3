// CZuItem::CXMLItemMode: the loader of the children of an "ItemMode"
// element: the settings of one mode. "Command" and "Commands" set the
// mode's commands; the place ("ArrangeSetting", "Position", "Size",
// "AutoRearrange"), "ColorDepth", "Font", "TextColor" and "ToolTip" become
// the changers' records of the mode (and of its default state), and
// "State" the looks of one state in it. The changers apply them while the
// item is in the mode. "Visible", "Enable" and "AcceptMouseEvent" become
// the condition changer's record of the mode and "Text" the text
// changer's; "AnimeDIB" the DrawDIB changer's.
//
//   <ItemMode name="Selected" set="1">
//     <Command name="Click" kind="List" command="Unselect"/>
//     <Position>40,10</Position>
//     <ColorDepth>96</ColorDepth>
//     <TextColor>255,0,0</TextColor>
//   </ItemMode>
#pragma once

#include "item/ZuItem.h"

class CZuItem::CXMLItemMode : public CXMLLoad {
public:
    CXMLItemMode(CItem* item, const CString& mode);
    CXMLItemMode(const CXMLItemMode&) = delete;
    CXMLItemMode& operator=(const CXMLItemMode&) = delete;

    CItem* GetItem() const { return m_item; }
    const CString& GetMode() const { return m_mode; }

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_Visible(CNodeData& node);
    bool OnXMLLoad_Enable(CNodeData& node);
    bool OnXMLLoad_AcceptMouseEvent(CNodeData& node);
    bool OnXMLLoad_ArrangeSetting(CNodeData& node);
    bool OnXMLLoad_Position(CNodeData& node);
    bool OnXMLLoad_Size(CNodeData& node);
    bool OnXMLLoad_AutoRearrange(CNodeData& node);
    bool OnXMLLoad_ColorDepth(CNodeData& node);
    bool OnXMLLoad_State(CNodeData& node);
    bool OnXMLLoad_ToolTip(CNodeData& node);
    bool OnXMLLoad_AnimeDIB(CNodeData& node);
    bool OnXMLLoad_Text(CNodeData& node);
    bool OnXMLLoad_Font(CNodeData& node);
    bool OnXMLLoad_TextColor(CNodeData& node);
    bool OnXMLLoad_Command(CNodeData& node);
    bool OnXMLLoad_Commands(CNodeData& node);

    CItem* m_item;
    CString m_mode;
};
