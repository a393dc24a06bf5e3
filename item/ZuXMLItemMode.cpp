#include "item/ZuXMLItemMode.h"

#include "item/ZuXMLItemCommands.h"

const CXMLLoad::NODEFORMAT CZuItem::CXMLItemMode::s_XMLNodeFormatTable[] = {
    {u"Visible", Handler<&CXMLItemMode::OnXMLLoad_Visible>, kindValue, {}},
    {u"Enable", Handler<&CXMLItemMode::OnXMLLoad_Enable>, kindValue, {}},
    {u"AcceptMouseEvent", Handler<&CXMLItemMode::OnXMLLoad_AcceptMouseEvent>, kindValue, {}},
    {u"ArrangeSetting", Handler<&CXMLItemMode::OnXMLLoad_ArrangeSetting>, kindContainer, {u"time", u"ease"}},
    {u"Position", Handler<&CXMLItemMode::OnXMLLoad_Position>, kindValue, {}},
    {u"Size", Handler<&CXMLItemMode::OnXMLLoad_Size>, kindValue, {}},
    {u"AutoRearrange", Handler<&CXMLItemMode::OnXMLLoad_AutoRearrange>, kindContainer, {u"deflatesize"}},
    {u"ColorDepth", Handler<&CXMLItemMode::OnXMLLoad_ColorDepth>, kindValue, {}},
    {u"State", Handler<&CXMLItemMode::OnXMLLoad_State>, kindContainer, {u"name", u"referanimedib"}},
    {u"ToolTip", Handler<&CXMLItemMode::OnXMLLoad_ToolTip>, kindValue, {u"balloon"}},
    {u"AnimeDIB",
     Handler<&CXMLItemMode::OnXMLLoad_AnimeDIB>,
     kindContainer,
     {u"name", u"refer", u"colordepth", u"painter", u"fps", u"loopindex", u"targetrect"}},
    {u"Text", Handler<&CXMLItemMode::OnXMLLoad_Text>, kindValue, {u"enabletext", u"color", u"bgcolor"}},
    {u"Font", Handler<&CXMLItemMode::OnXMLLoad_Font>, kindContainer, {}},
    {u"TextColor", Handler<&CXMLItemMode::OnXMLLoad_TextColor>, kindValue, {}},
    {u"Command",
     Handler<&CXMLItemMode::OnXMLLoad_Command>,
     kindAttributes,
     {u"name", u"command", u"kind", u"paramA", u"paramB", u"paramC", u"nparamA", u"nparamB", u"nparamC", u"post"}},
    {u"Commands", Handler<&CXMLItemMode::OnXMLLoad_Commands>, kindContainer, {u"name"}},
    {},
};

CZuItem::CXMLItemMode::CXMLItemMode(CItem* item, const CString& mode) : m_item(item), m_mode(mode)
{
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLItemMode));
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Command(CNodeData& node)
{
    return CXMLItemCommands::SetCommandOf(m_item, m_mode, node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Commands(CNodeData& node)
{
    return CXMLItemCommands(m_item, m_mode).XMLLoad(node);
}

// The other settings of a mode are read, and take effect, with their
// changers; until then they are accepted as they stand.
bool CZuItem::CXMLItemMode::OnXMLLoad_Visible(CNodeData&)
{
    return true;
}  // the condition changer
bool CZuItem::CXMLItemMode::OnXMLLoad_Enable(CNodeData&)
{
    return true;
}  // the condition changer
bool CZuItem::CXMLItemMode::OnXMLLoad_AcceptMouseEvent(CNodeData&)
{
    return true;
}  // the condition changer
bool CZuItem::CXMLItemMode::OnXMLLoad_ArrangeSetting(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::CXMLItemMode::OnXMLLoad_Position(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::CXMLItemMode::OnXMLLoad_Size(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::CXMLItemMode::OnXMLLoad_AutoRearrange(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::CXMLItemMode::OnXMLLoad_ColorDepth(CNodeData&)
{
    return true;
}  // the colour-depth changer
bool CZuItem::CXMLItemMode::OnXMLLoad_State(CNodeData&)
{
    return true;
}  // the changers of item states
bool CZuItem::CXMLItemMode::OnXMLLoad_ToolTip(CNodeData&)
{
    return true;
}  // the tooltip changer
bool CZuItem::CXMLItemMode::OnXMLLoad_AnimeDIB(CNodeData&)
{
    return true;
}  // the DrawDIB changer
bool CZuItem::CXMLItemMode::OnXMLLoad_Text(CNodeData&)
{
    return true;
}  // the text changer
bool CZuItem::CXMLItemMode::OnXMLLoad_Font(CNodeData&)
{
    return true;
}  // the font changer
bool CZuItem::CXMLItemMode::OnXMLLoad_TextColor(CNodeData&)
{
    return true;
}  // the font changer
