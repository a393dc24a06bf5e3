// The item elements that hand a setting to a module for a mode: commands,
// per-mode settings, and the activation and maximisation watchers. At
// item level they work on the default mode.
#include "item/ZuAttachActivateApp.h"
#include "item/ZuAttachMaximizedApp.h"
#include "item/ZuItem.h"
#include "item/ZuXMLItemCommands.h"
#include "item/ZuXMLItemMode.h"

bool CZuItem::OnXMLLoad_ItemMode(CNodeData& node)
{
    CString mode;
    node.GetAttributeString(u"name", mode);
    int set = 0;
    if (node.GetAttributeNumber(u"set", set) && set >= 1)
        SetItemMode(mode);
    return CXMLItemMode(GetItem(), mode).XMLLoad(node);
}

bool CZuItem::OnXMLLoad_Command(CNodeData& node)
{
    return CXMLItemCommands::SetCommandOf(GetItem(), GetDefaultItemMode(), node);
}

bool CZuItem::OnXMLLoad_Commands(CNodeData& node)
{
    return CXMLItemCommands(GetItem(), GetDefaultItemMode()).XMLLoad(node);
}

bool CZuItem::OnXMLLoad_ActivateApp(CNodeData& node)
{
    CZuAttachActivateApp* watcher = CZuAttachActivateApp::CreateModule(GetItem());
    CString name;
    if (watcher && node.GetAttributeString(u"inactive", name))
        watcher->SetItemMode(CZuAttachActivateApp::MODE_INACTIVE, name);
    if (watcher && node.GetAttributeString(u"active", name))
        watcher->SetItemMode(CZuAttachActivateApp::MODE_ACTIVE, name);
    return true;
}

bool CZuItem::OnXMLLoad_MaximizedApp(CNodeData& node)
{
    CZuAttachMaximizedApp* watcher = CZuAttachMaximizedApp::CreateModule(GetItem());
    CString name;
    if (watcher && node.GetAttributeString(u"maximized", name))
        watcher->SetItemMode(CZuAttachMaximizedApp::MODE_MAXIMIZED, name);
    if (watcher && node.GetAttributeString(u"normal", name))
        watcher->SetItemMode(CZuAttachMaximizedApp::MODE_NORMAL, name);
    return true;
}

// The other settings are read, and take effect, with their changers and
// hooks; until then they are accepted as they stand.
bool CZuItem::OnXMLLoad_Position(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::OnXMLLoad_Size(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::OnXMLLoad_Visible(CNodeData&)
{
    return true;
}  // the condition changer
bool CZuItem::OnXMLLoad_AutoRearrange(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::OnXMLLoad_Font(CNodeData&)
{
    return true;
}  // the font changer
bool CZuItem::OnXMLLoad_ArrangeSetting(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::OnXMLLoad_ArrangeFixedSize(CNodeData&)
{
    return true;
}  // the arrange changer
bool CZuItem::OnXMLLoad_State(CNodeData&)
{
    return true;
}  // the changers of item states
bool CZuItem::OnXMLLoad_ToolTip(CNodeData&)
{
    return true;
}  // the tooltip changer
bool CZuItem::OnXMLLoad_TextDrawFormat(CNodeData&)
{
    return true;
}  // the font changer
bool CZuItem::OnXMLLoad_TextDrawBlank(CNodeData&)
{
    return true;
}  // the font changer
bool CZuItem::OnXMLLoad_AnimeDIB(CNodeData&)
{
    return true;
}  // the DrawDIB changer
bool CZuItem::OnXMLLoad_Text(CNodeData&)
{
    return true;
}  // the text changer
bool CZuItem::OnXMLLoad_ToggleItemMode(CNodeData&)
{
    return true;
}  // the toggle-mode changer
bool CZuItem::OnXMLLoad_GroupElementModeChange(CNodeData&)
{
    return true;
}  // the mode-sync hooks
bool CZuItem::OnXMLLoad_KeyFocusElement(CNodeData&)
{
    return true;
}  // the mode-sync hooks
bool CZuItem::OnXMLLoad_MultiLineVAlign(CNodeData&)
{
    return true;
}  // the text draw hook
