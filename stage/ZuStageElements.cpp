// The stage's elements: the root of a skin, the base items, the owner
// window, the Main items window's scaling, references to existing items,
// the scene changer and the data folder.
#include <iterator>

#include "hook/ZuHookChangerDrawDIB.h"
#include "platform/afx/Array.h"
#include "platform/fundo/KCustomizeWindowFrame.h"
#include "platform/fundo/KFile.h"
#include "platform/fundo/KString.h"
#include "platform/winapi/Scan.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "item/ZuItem.h"
#include "stage/ZuSceneChanger.h"
#include "stage/ZuStage.h"
#include "xml/XMLNodeDataMaster.h"

namespace {

constexpr const WCHAR* kXmlFolderToken = u"(?XmlFolder)";

struct CStyleAttribute {
    const WCHAR* name;
    DWORD style;
};
constexpr CStyleAttribute kOwnerStyles[] = {
    {u"ws_tickframe", WS_THICKFRAME},
    {u"ws_border", WS_BORDER},
    {u"ws_minimizebox", WS_MINIMIZEBOX},
    {u"ws_maximizbox", WS_MAXIMIZEBOX},
};

struct CMaxBehave {
    const WCHAR* name;
    int behavior;
};
// Matched in this order, ignoring case.
constexpr CMaxBehave kMaxBehaves[] = {
    {u"taskbarinvisible", CKCustomizeWindowFrame::CMinMaxInfo::BEHAVIOR_TASKBARINVISIBLE},
    {u"taskbarvisible", CKCustomizeWindowFrame::CMinMaxInfo::BEHAVIOR_TASKBARVISIBLE},
    {u"fixed", CKCustomizeWindowFrame::CMinMaxInfo::BEHAVIOR_FIXED},
    {u"default", CKCustomizeWindowFrame::CMinMaxInfo::BEHAVIOR_DEFAULT},
};

// On failure size is left as it was, so a caller can preload a fallback; OnXMLLoad_OwnerWindow
// does this with the window's current size.
bool ReadSize(const CNodeData& node, const WCHAR* name, CSize& size)
{
    int cx = 0, cy = 0;
    if (!node.GetAttributeNumber(name, cx, cy))
        return false;
    size = CSize(cx, cy);
    return true;
}

// "windowmaxbehave": a behaviour name, for "fixed" optionally followed by
// the fixed width and height. An unknown name changes nothing.
void ReadMaxBehave(const CString& text, CKCustomizeWindowFrame::CMinMaxInfo& info)
{
    CStringArray fields;
    CKString::Csv2StrArray(text, fields);
    if (fields.IsEmpty())
        return;
    for (const CMaxBehave& behave : kMaxBehaves) {
        if (fields[0].CompareNoCase(behave.name) != 0)
            continue;
        // The behaviour is set before the numbers are looked at, so "fixed,800,600" gives the
        // behaviour and an 800 by 600 size, while "fixed,800" or a field that is no number gives
        // the behaviour alone.
        info.SetBehavior(behave.behavior);
        int cx = 0, cy = 0;
        if (behave.behavior == CKCustomizeWindowFrame::CMinMaxInfo::BEHAVIOR_FIXED && fields.GetSize() == 3 &&
            ScanFormat(fields[1], u"%d", &cx) == 1 && ScanFormat(fields[2], u"%d", &cy) == 1)
            info.SetFixedSize(CSize(cx, cy));
        return;
    }
}

// "name" and "classname" (empty when absent), and the number attribute
// `numberName` (`fallback` when absent).
int ReadItemReference(const CNodeData& node, CString& name, CString& className, const WCHAR* numberName, int fallback)
{
    node.GetAttributeString(u"name", name);
    node.GetAttributeString(u"classname", className);
    int number = fallback;
    node.GetAttributeNumber(numberName, number);
    return number;
}

}  // namespace

// Each row ties an element name to its handler, its node kind and its attribute names; the empty
// row ends the table. The handlers ask for attributes by the same spelling, so a name has to be
// changed in both places.
const CXMLLoad::NODEFORMAT CZuStage::s_XMLNodeFormatTable[] = {
    {u"ZuStage", Handler<&CZuStage::OnXMLLoad_ZuStage>, kindContainer, {}},
    {u"BaseItem",
     Handler<&CZuStage::OnXMLLoad_BaseItem>,
     kindContainer,
     {u"classname", u"name", u"itemswndforcusrihgt"}},
    {u"Define_AnimeDIB",
     Handler<&CZuStage::OnXMLLoad_Define_AnimeDIB>,
     kindContainer,
     {u"name", u"colordepth", u"painter", u"fps", u"loopindex", u"targetrect"}},
    {u"ScalableWindow",
     Handler<&CZuStage::OnXMLLoad_ScalableWindow>,
     kindAttributes,
     {u"enable", u"overscalable", u"fixedsize", u"minsize"}},
    {u"DefaultDefaultDrawEnable", Handler<&CZuStage::OnXMLLoad_DefaultDefaultDrawEnable>, kindValue, {}},
    {u"SceneChanger", Handler<&CZuStage::OnXMLLoad_SceneChanger>, kindContainer, {}},
    {u"ReferItem", Handler<&CZuStage::OnXMLLoad_ReferItem>, kindContainer, {u"name", u"classname", u"single"}},
    {u"SetDataFolder", Handler<&CZuStage::OnXMLLoad_SetDataFolder>, kindValue, {}},
    {u"OwnerWindow",
     Handler<&CZuStage::OnXMLLoad_OwnerWindow>,
     kindValue,
     {u"ws_tickframe", u"ws_border", u"ws_minimizebox", u"ws_maximizbox", u"windowsize", u"framesize", u"framecolor",
      u"windowminsize", u"windowmaxbehave"}},
    {},
};

// The root has no settings of its own: its node goes back into this stage's loader, which finds
// the handlers for the children in the same table.
bool CZuStage::OnXMLLoad_ZuStage(CNodeData& node)
{
    return XMLLoad(node);
}

// The name selects the window, not the class: "TitleBar" or "Main", ignoring case. With another
// name the element is skipped along with its children, yet counts as loaded.
bool CZuStage::OnXMLLoad_BaseItem(CNodeData& node)
{
    CString name, className;
    // When the attribute is absent the fallback 1 applies, so only an explicit 0 turns the focus
    // setting off.
    const int focusRight = ReadItemReference(node, name, className, u"itemswndforcusrihgt", 1);

    ITEMSWNDKIND kind;
    if (name.CompareNoCase(u"TitleBar") == 0)
        kind = ITEMSWNDKIND_TITLEBAR;
    else if (name.CompareNoCase(u"Main") == 0)
        kind = ITEMSWNDKIND_MAIN;
    else
        return true;  // not a base item of the stage

    CString why;
    CZuItem* made = CreateBaseItem(kind, className, &why);
    if (!made) {
        ReportLoadFailure(why);
        return false;
    }
    // The window settings, the item's name and the title bar's visibility are in place before the
    // children load. The name is kept in the skin's own spelling, so "main" stays "main".
    CItem* item = made->GetItem();
    item->GetItemsWnd()->SetFocusRightOnLButtonDown(focusRight != 0);
    item->SetName(name);
    if (kind == ITEMSWNDKIND_TITLEBAR)
        m_pFloatingWnd->SetTitleBarVisible(true);
    return made->XMLLoad(node);
}

bool CZuStage::OnXMLLoad_Define_AnimeDIB(CNodeData& node)
{
    CString name;
    return CZuHookChangerDrawDIB::CAnimeDIB::CreateAnimeDIBFromXML(this, node, name);
}

bool CZuStage::OnXMLLoad_ScalableWindow(CNodeData& node)
{
    // The settings go to the Main window that exists at this moment. If there is none yet, the
    // element is dropped without an error and nothing applies it later.
    CItemsWnd* main = GetItemsWnd(ITEMSWNDKIND_MAIN);
    if (!main)
        return true;
    // Each attribute stands alone: one that is absent leaves the window's present setting as it
    // is.
    int value = 0;
    if (node.GetAttributeNumber(u"enable", value))
        main->SetScalable(value != 0);
    if (node.GetAttributeNumber(u"overscalable", value))
        main->SetScalableAboveFixedSize(value != 0);
    CSize size;
    if (ReadSize(node, u"fixedsize", size))
        main->SetFixedSize(size);
    if (ReadSize(node, u"minsize", size))
        main->SetMinSize(size);
    return true;
}

bool CZuStage::OnXMLLoad_DefaultDefaultDrawEnable(CNodeData& node)
{
    int value = 0;
    // This sets a default on CItem itself rather than on one item, so its reach is not limited to
    // this stage's items. Text that is not a number leaves the default alone.
    if (node.GetNumber(value))
        CItem::SetDefaultDefaultDrawEnable(value != 0);
    return true;
}

bool CZuStage::OnXMLLoad_SceneChanger(CNodeData& node)
{
    // A scene that names items not made (yet) is no fault of the skin.
    CreateSceneChanger()->XMLLoad(node);
    return true;
}

bool CZuStage::OnXMLLoad_ReferItem(CNodeData& node)
{
    CString name, className;
    const int single = ReadItemReference(node, name, className, u"single", 0);

    CItemPtrArray found;
    SearchItem(found, name, className, ITEMSWNDKIND_MAIN);
    // The check comes before the loop, so with "single" set and three matches no item is loaded at
    // all. No match is not an error: the loop does not run and the result is true.
    if (single != 0 && found.GetSize() >= 2) {
        ReportLoadFailure(FormatCString(u"\"single\" is set, and %d items match", static_cast<int>(found.GetSize())));
        return false;
    }
    bool result = true;
    for (INT_PTR i = found.GetSize() - 1; i >= 0; --i)
        if (CZuItem* item = CZuItem::GetZuItem(found[i]))
            result = item->XMLLoad(node) && result;
    return result;
}

bool CZuStage::OnXMLLoad_SetDataFolder(CNodeData& node)
{
    CString drive, folder, name, ext;
    // The path comes from the document that holds this node, so an extra skin refers to its own
    // folder. Only drive and folder are used; text without the token passes through unchanged.
    CKFile::SplitPath(node.GetMaster()->GetOpendXmlPath(), drive, folder, name, ext);
    CString text = node.GetText();
    text.Replace(kXmlFolderToken, (drive + folder).GetString());
    SetDataFolder(text);
    return true;
}

bool CZuStage::OnXMLLoad_OwnerWindow(CNodeData& node)
{
    CWnd* owner = GetSafeOwner();
    if (!owner)
        return true;

    // Three cases per style: a nonzero value puts its bit in add, 0 puts it in remove, and an
    // absent attribute puts it in neither, which keeps the window's present style.
    DWORD add = 0, remove = 0;
    for (const CStyleAttribute& style : kOwnerStyles) {
        int value = 0;
        if (node.GetAttributeNumber(style.name, value))
            (value != 0 ? add : remove) |= style.style;
    }
    if (add || remove)
        owner->ModifyStyle(remove, add, 0);

    // The frame is made once and kept. Starting from copies of its current settings lets a later
    // "OwnerWindow" element change one value and keep the rest, and lets the comparison below
    // detect a real change.
    if (!m_pWindowFrame)
        m_pWindowFrame = std::make_unique<CKCustomizeWindowFrame>();
    CKCustomizeWindowFrame::CFrameInfo frame = m_pWindowFrame->GetFrameInfo();
    CKCustomizeWindowFrame::CMinMaxInfo minMax = m_pWindowFrame->GetMinMaxInfo();
    CSize size;
    if (ReadSize(node, u"framesize", size))
        frame.SetFrameSize(size);
    int r = 0, g = 0, b = 0;
    // A COLORREF holds red in the lowest byte: 255, 128, 0 becomes 0x000080FF. The masks keep an
    // oversized component from spilling into its neighbour, so 256 counts as 0.
    if (node.GetAttributeNumber(u"framecolor", r, g, b))
        frame.SetFrameColor(static_cast<COLORREF>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16));
    if (ReadSize(node, u"windowminsize", size))
        minMax.SetMinimumSize(size);
    CString behave;
    if (node.GetAttributeString(u"windowmaxbehave", behave))
        ReadMaxBehave(behave, minMax);
    // With nothing changed the frame is not attached to the owner here, so an element that only
    // sets styles or a size leaves it alone.
    if (!(frame == m_pWindowFrame->GetFrameInfo()) || !(minMax == m_pWindowFrame->GetMinMaxInfo())) {
        m_pWindowFrame->SetTargetWindow(owner);
        m_pWindowFrame->SetFrameInfo(frame);
        m_pWindowFrame->SetMinMaxInfo(minMax);
    }

    // The size is applied every time, with a frame change.
    CRect window;
    owner->GetWindowRect(&window);
    // The present size is the fallback: a 640 by 480 window without "windowsize" is set to 640 by
    // 480 again. The call is still needed, because Windows caches frame data and a style change
    // takes full effect only with SWP_FRAMECHANGED.
    size = window.Size();
    ReadSize(node, u"windowsize", size);
    owner->SetWindowPos(nullptr, 0, 0, size.cx, size.cy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    return true;
}
