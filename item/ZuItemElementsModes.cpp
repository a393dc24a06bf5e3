// The item elements that hand a setting to a module for a mode: commands,
// per-mode settings, the changers' records (place, font, tooltip), the text
// draw hook's vertical alignment, and the activation and maximisation
// watchers. At item level they work on the default mode and the default
// state.
#include "item/ZuAttachActivateApp.h"
#include "item/ZuAttachMaximizedApp.h"
#include "item/ZuAttachModeManager.h"
#include "item/ZuItem.h"
#include "hook/ZuHookChangerArrange.h"
#include "hook/ZuHookChangerFont.h"
#include "hook/ZuHookConditionChanger.h"
#include "hook/ZuHookTextChanger.h"
#include "hook/ZuHookGroupElementModeChange.h"
#include "hook/ZuHookKeyFocusElementModeChange.h"
#include "hook/ZuHookTextDraw.h"
#include "hook/ZuHookToggleModeChange.h"
#include "item/ZuItemElementsRead.h"
#include "item/ZuXMLItemArrage.h"
#include "item/ZuXMLItemCommands.h"
#include "item/ZuXMLItemLooks.h"
#include "item/ZuXMLItemMode.h"
#include "item/ZuXMLItemState.h"
#include "platform/fundo/KString.h"
#include "platform/wigo/Item.h"
#include "stage/ZuGlobals.h"
#include "xml/XMLLoadItemsFontInfo.h"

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

// The settings that the changers keep per mode and state, at item level:
// the default mode and the default state.
bool CZuItem::OnXMLLoad_Position(CNodeData& node)
{
    return CXMLItemArrage::SetElementOf(GetItem(), GetDefaultItemMode(), node, &CXMLItemArrage::ReadPosition);
}

bool CZuItem::OnXMLLoad_Size(CNodeData& node)
{
    return CXMLItemArrage::SetElementOf(GetItem(), GetDefaultItemMode(), node, &CXMLItemArrage::ReadSize);
}

bool CZuItem::OnXMLLoad_AutoRearrange(CNodeData& node)
{
    return CXMLItemArrage::SetElementOf(GetItem(), GetDefaultItemMode(), node, &CXMLItemArrage::ReadAutoRearrange);
}

bool CZuItem::OnXMLLoad_ArrangeSetting(CNodeData& node)
{
    return CXMLItemArrage(GetItem(), GetDefaultItemMode()).XMLLoad(node);
}

bool CZuItem::OnXMLLoad_ArrangeFixedSize(CNodeData& node)
{
    int cx = 0;
    int cy = 0;
    node.GetNumber(cx, cy);
    if (CZuHookChangerArrange* changer = CZuHookChangerArrange::CreateModule(GetItem()))
        changer->SetFixedSize(CSize(cx, cy), true);
    return true;
}

bool CZuItem::OnXMLLoad_Font(CNodeData& node)
{
    return zuitem::LoadFont(GetItem(), GetDefaultItemMode(), ZuGlobals::DefaultStateText(), node);
}

bool CZuItem::OnXMLLoad_State(CNodeData& node)
{
    return CXMLItemState(GetItem(), GetDefaultItemMode()).XMLLoad(node);
}

bool CZuItem::OnXMLLoad_ToolTip(CNodeData& node)
{
    return zuitem::LoadToolTip(GetItem(), GetDefaultItemMode(), node);
}

bool CZuItem::OnXMLLoad_TextDrawFormat(CNodeData& node)
{
    unsigned int format = 0;
    if (CItem* item = GetItem(); item && CXMLLoadItemsFontInfo::XMLLoad_GetTextDrawFormat(node, format))
        CZuHookChangerFont::SetTextDrawFormat(item, GetDefaultItemMode(), ZuGlobals::DefaultStateText(), format);
    return true;
}

bool CZuItem::OnXMLLoad_TextDrawBlank(CNodeData& node)
{
    CRect blank;
    if (CItem* item = GetItem(); item && node.GetNumber(blank.left, blank.top, blank.right, blank.bottom))
        CZuHookChangerFont::SetTextDrawBlank(item, GetDefaultItemMode(), ZuGlobals::DefaultStateText(), blank);
    return true;
}

bool CZuItem::OnXMLLoad_AnimeDIB(CNodeData& node)
{
    return zuitem::LoadAnimeDIB(GetItem(), GetDefaultItemMode(), ZuGlobals::DefaultStateText(), node);
}

bool CZuItem::OnXMLLoad_MultiLineVAlign(CNodeData& node)
{
    int on = 0;
    node.GetNumber(on);
    if (CZuHookTextDraw* hook = CZuHookTextDraw::CreateModule(GetItem()))
        hook->SetMultiLineVAlign(on != 0);
    return true;
}

bool zuitem::LoadVisible(CItem* item, const CString& mode, const CNodeData& node)
{
    if (auto* changer = CZuHookConditionChanger::CreateModule(item))
        changer->SetVisible(mode, true, FlagOf(node));
    return true;
}

bool zuitem::LoadEnable(CItem* item, const CString& mode, const CNodeData& node)
{
    if (auto* changer = CZuHookConditionChanger::CreateModule(item))
        changer->SetEnabled(mode, true, FlagOf(node));
    return true;
}

bool zuitem::LoadAcceptMouseEvent(CItem* item, const CString& mode, const CNodeData& node)
{
    if (auto* changer = CZuHookConditionChanger::CreateModule(item))
        changer->SetAcceptMouseEvent(mode, true, AcceptMouseOf(node));
    return true;
}

// "enabletext" not 0 turns the record on, and so does its absence;
// "color" and "bgcolor" are accepted and not read.
bool zuitem::LoadText(CItem* item, const CString& mode, const CNodeData& node)
{
    bool enable = true;
    CString flag;
    if (node.GetAttributeString(u"enabletext", flag)) {
        int value = 0;
        node.GetAttributeNumber(u"enabletext", value);
        enable = value != 0;
    }
    if (auto* changer = CZuHookTextChanger::CreateModule(item))
        changer->SetText(mode, enable, node.GetText());
    return true;
}

// "Visible" at item level is the condition record of the default mode.
bool CZuItem::OnXMLLoad_Visible(CNodeData& node)
{
    return zuitem::LoadVisible(GetItem(), CZuAttachModeManager::GetDefaultItemMode(), node);
}

bool CZuItem::OnXMLLoad_Text(CNodeData& node)
{
    return zuitem::LoadText(GetItem(), CZuAttachModeManager::GetDefaultItemMode(), node);
}

// The fields are kept as written: "Off, On" names the mode " On".
bool CZuItem::OnXMLLoad_ToggleItemMode(CNodeData& node)
{
    CStringArray modes;
    CKString::Csv2StrArray(node.GetText(), modes);
    if (auto* changer = CZuHookToggleModeChange::CreateModule(GetItem()))
        changer->SetToggleItemMode(modes);
    return true;
}

// The item's mode follows its selection and cursor state in its group.
bool CZuItem::OnXMLLoad_GroupElementModeChange(CNodeData&)
{
    CZuHookGroupElementModeChange::CreateModule(GetItem());
    return true;
}

// The item becomes a key-focus element of the nearest key-focus manager
// above it that is not under parent control; without one it stays an
// element of no group.
bool CZuItem::OnXMLLoad_KeyFocusElement(CNodeData&)
{
    CItem* item = GetItem();
    CZuHookKeyFocusElementModeChange* hook = CZuHookKeyFocusElementModeChange::CreateModule(item);
    if (!hook)
        return true;
    for (CItem* up = item->GetParent(); up; up = up->GetParent()) {
        CIIKeyFocusManager* manager = CIIKeyFocusManager::GetModule(up);
        if (manager && !manager->IsParentControl()) {
            if (CIIGroupElement* element = CIIGroupElement::CreateModule(item))
                element->SetGroupManager(manager);
            break;
        }
    }
    return true;
}
