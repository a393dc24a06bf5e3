/*
 * Dispatches the children of one mode element: the table pairs element names with handlers, and
 * each handler stores its setting on the item under the mode given to the constructor. Nested
 * elements get a temporary loader of their own, while single values go to shared reading
 * functions. The loader keeps a plain pointer to the item, so the item must outlive the load.
 */
#include "item/ZuXMLItemMode.h"

#include "hook/ZuHookChangerColorDepth.h"
#include "item/ZuXMLItemArrage.h"
#include "item/ZuItemElementsRead.h"
#include "item/ZuXMLItemCommands.h"
#include "item/ZuXMLItemLooks.h"
#include "item/ZuXMLItemState.h"
#include "stage/ZuGlobals.h"

// Each row gives an element name, its handler, the kind of content and the attribute names; the
// empty row closes the table. A new child element needs both a row here and a handler.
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
    // Registered during construction, so the handlers are in place before XMLLoad can be called.
    AddFormat(s_XMLNodeFormatTable, typeid(CXMLItemMode));
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Command(CNodeData& node)
{
    // The event is the node's own "name", and the command replaces what that event had: of two
    // "Command" elements named "Click" in one mode, the second remains.
    return CXMLItemCommands::SetCommandOf(m_item, m_mode, node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Commands(CNodeData& node)
{
    // The temporary loader is destroyed at the end of this statement, so its list is committed
    // before the next sibling element is handled.
    return CXMLItemCommands(m_item, m_mode).XMLLoad(node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_ArrangeSetting(CNodeData& node)
{
    return CXMLItemArrage(m_item, m_mode).XMLLoad(node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Position(CNodeData& node)
{
    // Position, Size and AutoRearrange share this setter and differ only in the reader they pass.
    return CXMLItemArrage::SetElementOf(m_item, m_mode, node, &CXMLItemArrage::ReadPosition);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Size(CNodeData& node)
{
    return CXMLItemArrage::SetElementOf(m_item, m_mode, node, &CXMLItemArrage::ReadSize);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    return CXMLItemArrage::SetElementOf(m_item, m_mode, node, &CXMLItemArrage::ReadAutoRearrange);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_ColorDepth(CNodeData& node)
{
    CZuHookChangerColorDepth::CSetting setting;
    // Text that is not a number leaves the mode without a new record, yet counts as loaded.
    if (!node.GetNumber(setting.m_nColorDepth))
        return true;
    if (CZuHookChangerColorDepth* changer = CZuHookChangerColorDepth::CreateModule(m_item))
        changer->SetSetting(m_mode, ZuGlobals::DefaultStateText(), setting);
    return true;
}

bool CZuItem::CXMLItemMode::OnXMLLoad_State(CNodeData& node)
{
    // Passes the mode down, so a "Font" in state "Hot" of mode "Selected" is stored for
    // ("Selected", "Hot"), while one directly under the mode goes to its default state.
    return CXMLItemState(m_item, m_mode).XMLLoad(node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_ToolTip(CNodeData& node)
{
    // Tooltips are kept per mode, so no state text is passed here.
    return zuitem::LoadToolTip(m_item, m_mode, node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_AnimeDIB(CNodeData& node)
{
    return zuitem::LoadAnimeDIB(m_item, m_mode, ZuGlobals::DefaultStateText(), node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Font(CNodeData& node)
{
    return zuitem::LoadFont(m_item, m_mode, ZuGlobals::DefaultStateText(), node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_TextColor(CNodeData& node)
{
    return zuitem::LoadTextColor(m_item, m_mode, ZuGlobals::DefaultStateText(), node);
}

// "Visible", "Enable" and "AcceptMouseEvent" are the condition changer's
// record of the mode (per-mode "Enable" does not touch the item at once);
// "Text" is the text changer's.
bool CZuItem::CXMLItemMode::OnXMLLoad_Visible(CNodeData& node)
{
    return zuitem::LoadVisible(m_item, m_mode, node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Enable(CNodeData& node)
{
    return zuitem::LoadEnable(m_item, m_mode, node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_AcceptMouseEvent(CNodeData& node)
{
    return zuitem::LoadAcceptMouseEvent(m_item, m_mode, node);
}

bool CZuItem::CXMLItemMode::OnXMLLoad_Text(CNodeData& node)
{
    return zuitem::LoadText(m_item, m_mode, node);
}
