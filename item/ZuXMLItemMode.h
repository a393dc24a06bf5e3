// CZuItem::CXMLItemMode: the loader of the children of an "ItemMode"
// element: the settings of one mode. "Command" and "Commands" set the
// mode's commands; the other settings take effect with their changers.
//
//   <ItemMode name="Selected" set="1">
//     <Command name="Click" kind="List" command="Unselect"/>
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
