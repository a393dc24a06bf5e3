/*
 * Translates the owner window's state into modes for the caption buttons, and the bar's clicks and
 * commands into actions on that window. OnCreateEnd installs a CNotify hook whose watched messages
 * end in RefreshItems; OnXMLLoadEnd makes the same call with a state it reads itself. RefreshItems
 * picks one column of m_buttonModes, which the constructor fills with defaults and the XML may
 * replace. OnDestroy removes the hook, which holds a plain pointer to the bar.
 */
#include "control/ZuItemTitleBar.h"

#include <algorithm>

#include "control/ZuItemButton.h"
#include "item/ZuAttachModeManager.h"
#include "platform/afx/TypeName.h"
#include "platform/winapi/Messages.h"
#include "platform/winapi/Scan.h"
#include "platform/winapi/System.h"
#include "platform/winapi/Window.h"
#include "platform/winapi/WindowPos.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "stage/ZuStage.h"

namespace {

constexpr const WCHAR* kAppMaximize = u"AppMaximize";
constexpr const WCHAR* kCommandKind = u"TitleBar";

// The four modes stand in the order of enumBUTTONMODE. The constructor passes them on by position
// and RefreshItems indexes them, so a changed order here would give buttons the wrong modes.
struct CDefaultRow {
    const WCHAR* name;
    const WCHAR* modes[4];
};
constexpr CDefaultRow kDefaultRows[] = {
    {u"AppMinimize", {u"Normal", u"Normal", u"Inactive", u"Inactive"}},
    {u"AppMaximize", {u"Normal", u"Maximized", u"Inactive", u"InactiveMaximized"}},
    {u"AppClose", {u"Normal", u"Normal", u"Inactive", u"Inactive"}},
    {u"AppIcon", {u"Normal", u"Normal", u"Inactive", u"Inactive"}},
};

bool HasStyle(HWND window, DWORD style)
{
    return window && (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & style) != 0;
}

// "x,y"; a number that does not read stays 0.
CPoint ReadPoint(const CString& text)
{
    int x = 0, y = 0;
    ScanFormat(text, u"%d,%d", &x, &y);
    return CPoint(x, y);
}

}  // namespace

// ---- CNotify ----

CZuItemTitleBar::CNotify::CNotify(CZuItemTitleBar* titleBar)
    : CZuOwnerWindowHook(titleBar, CString(), CString()), m_titleBar(titleBar),
      m_owner(CZuOwnerWindowHook::GetOwnerWindow(titleBar))
{
    // Hooked in the body, when m_titleBar and m_owner are set and the overrides of this class are
    // in force, because a message may then reach OnOwnerMessage.
    HookOwnerWindow();
}

CZuItemTitleBar::CNotify::~CNotify()
{
    // Released here and not left to the base destructor, where virtual calls would no longer reach
    // this class's overrides.
    ReleaseHookWindow();
}

bool CZuItemTitleBar::CNotify::IsWatchedMessage(UINT message) const
{
    return message == WM_SIZE || message == WM_ENABLE || message == WM_ACTIVATEAPP || message == WM_ACTIVATE;
}

void CZuItemTitleBar::CNotify::OnOwnerMessage(UINT message, WPARAM wParam, LPARAM, const CState& state)
{
    // WM_ACTIVATE with wParam 0 means WA_INACTIVE for a window that is not minimized. It forces
    // the inactive modes whatever state.active says; for the other messages the state decides.
    m_titleBar->RefreshItems(message == WM_ACTIVATE && wParam == 0, state);
}

// ---- CZuItemTitleBar ----

const CXMLLoad::NODEFORMAT CZuItemTitleBar::s_XMLNodeFormatTable[] = {
    {u"TitleBarHeight", Handler<&CZuItemTitleBar::OnXMLLoad_TitleBarHeight>, kindValue, {}},
    {u"TitleBarSettings",
     Handler<&CZuItemTitleBar::OnXMLLoad_TitleBarSettings>,
     kindAttributes,
     {u"dblclk", u"rbuttondown"}},
    {u"TitleBarButtonSettings",
     Handler<&CZuItemTitleBar::OnXMLLoad_TitleBarButtonSettings>,
     kindAttributes,
     {u"name", u"activenormal", u"activemaximized", u"inactivenormal", u"inactivemaximized"}},
    {},
};

CZuItemTitleBar::CZuItemTitleBar()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemTitleBar));
    for (const CDefaultRow& row : kDefaultRows)
        SetButtonData(row.name, row.modes[0], row.modes[1], row.modes[2], row.modes[3]);
}

CZuItemTitleBar::~CZuItemTitleBar()
{
    CloseCommands();
    m_buttonModes.clear();
    // Called from this destructor so that OnDestroy still dispatches to this class. The mode table
    // is already empty by then, so a refresh during destruction finds no button to set.
    Destroy();
    m_notify.reset();  // when the item was never destroyed with it
}

const CString& CZuItemTitleBar::GetClassNameW()
{
    return ClassNameOf<CZuItemTitleBar>();
}

void CZuItemTitleBar::GetClassNames(CStringArray* names) const
{
    CItem::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemTitleBar::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItem::ExistClassName(name);
}

void CZuItemTitleBar::SetButtonData(const CString& name, const CString& activeNormal, const CString& activeMaximized,
                                    const CString& inactiveNormal, const CString& inactiveMaximized)
{
    // Replaces all four modes of a known name at once, so an XML row for "AppClose" leaves nothing
    // of its default.
    m_buttonModes[name] = CButtonModes{activeNormal, activeMaximized, inactiveNormal, inactiveMaximized};
}

const CZuItemTitleBar::CButtonModes* CZuItemTitleBar::GetButtonData(const CString& name) const
{
    // Uses find, since operator[] would add an empty row for an unknown name. The pointer returned
    // leads into the map, so a later SetButtonData for that name changes what it shows.
    const auto found = m_buttonModes.find(name);
    return found == m_buttonModes.end() ? nullptr : &found->second;
}

CZuItemButton* CZuItemTitleBar::GetAppMaximizeButton() const
{
    return dynamic_cast<CZuItemButton*>(SearchChildCItem(kAppMaximize, CZuItemButton::GetClassNameW(), false));
}

HWND CZuItemTitleBar::GetOwnerWindow() const
{
    // While the hook exists, its noted owner is used, so commands go to the window whose messages
    // are watched. Before and after that, the owner is looked up afresh.
    return m_notify ? m_notify->GetOwner() : CZuOwnerWindowHook::GetOwnerWindow(this);
}

void CZuItemTitleBar::OnCreateEnd()
{
    m_notify = std::make_unique<CNotify>(this);
}

void CZuItemTitleBar::OnDestroy()
{
    // The hook must go before the bar does, because its callback uses m_titleBar without a check.
    m_notify.reset();
}

void CZuItemTitleBar::RefreshItems(bool forceInactive, const CZuOwnerWindowHook::CState& state)
{
    const bool active = !forceInactive && state.exists && state.enabled && state.active;
    // The maximized modes directly follow their normal ones, hence the + 1. An inactive, zoomed
    // owner gives 2 + 1 = 3, which is "InactiveMaximized" for "AppMaximize".
    const int index = (active ? MODE_ACTIVE_NORMAL : MODE_INACTIVE_NORMAL) + (state.zoomed ? 1 : 0);
    // Setting a mode only posts its notice, so the table and the children
    // stay as they are during the walk.
    for (const auto& [name, modes] : m_buttonModes)
        if (CItem* button = SearchChildCItem(name, CZuItemButton::GetClassNameW(), false))
            CZuAttachModeManager::CreateModule(button)->SetMode(modes[static_cast<std::size_t>(index)], -1);
}

void CZuItemTitleBar::OnXMLLoadEnd()
{
    CZuItem::OnXMLLoadEnd();
    // Button modes are set again now because owner messages that came before the load ended could
    // reach only the buttons that existed then.
    RefreshItems(false, CZuOwnerWindowHook::ReadState(GetOwnerWindow()));
}

void CZuItemTitleBar::OnLButtonDblClk(UINT, CPoint)
{
    if (!m_doubleClick)
        return;
    // Goes through the button's own click instead of maximizing the owner here, so the double
    // click does whatever the button does at that moment.
    if (CZuItemButton* button = GetAppMaximizeButton(); button && button->IsEnabledInherit())
        button->OnClick(0, CPoint(0, 0));
}

void CZuItemTitleBar::OnRButtonDown(UINT, CPoint point)
{
    if (m_rightButton)
        ShowSystemMenu(point);
}

void CZuItemTitleBar::ShowSystemMenu(const CPoint& point)
{
    const CPoint origin = GetRectScreenScale().TopLeft();
    // Only the left and top edges are held. With a virtual screen starting at x = -1920, a bar at
    // -1930 and a point at 5, the sum -1925 becomes -1920.
    const int x = std::max(origin.x + point.x, GetSystemMetrics(SM_XVIRTUALSCREEN));
    const int y = std::max(origin.y + point.y, GetSystemMetrics(SM_YVIRTUALSCREEN));
    // Each coordinate travels as a 16-bit word, so a negative one must be read back as signed.
    if (HWND owner = GetOwnerWindow())
        ::PostMessageW(owner, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void CZuItemTitleBar::OnCommand(const CZuCommand& command)
{
    if (command.Kind.CompareNoCase(kCommandKind) != 0)
        return;
    const CString& name = command.Command;
    HWND owner = GetOwnerWindow();
    // The two menu commands come before the test for an owner because ShowSystemMenu makes that
    // test itself. Every command below it needs a valid owner handle.
    if (name.CompareNoCase(u"AppSystemMenu") == 0)
        ShowSystemMenu(command.sPrm1.IsEmpty() ? CPoint(0, GetRect().Height()) : ReadPoint(command.sPrm1));
    else if (name.CompareNoCase(u"PopupSystemMenu") == 0)
        ShowSystemMenu(GetNowCMouseState().m_point);
    else if (!owner)
        return;
    else if (name.CompareNoCase(u"AppClose") == 0)
        ::PostMessageW(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (name.CompareNoCase(u"AppMinimize") == 0) {
        // The command acts only if the window offers the matching box, as its own caption button
        // would. "AppRestore" has no such condition.
        if (HasStyle(owner, WS_MINIMIZEBOX))
            ::ShowWindow(owner, SW_MINIMIZE);
    } else if (name.CompareNoCase(u"AppMaximize") == 0) {
        if (HasStyle(owner, WS_MAXIMIZEBOX))
            ::ShowWindow(owner, SW_MAXIMIZE);
    } else if (name.CompareNoCase(u"AppRestore") == 0)
        ::ShowWindow(owner, SW_RESTORE);
}

bool CZuItemTitleBar::OnXMLLoad_TitleBarHeight(CNodeData& node)
{
    int height = 0;
    CZuStage* stage = GetZuStage();
    CItemsFloatingWnd* floating = stage ? stage->GetItemsFloatingWnd() : nullptr;
    // Without a stage or its floating window there is nothing to receive the height, and the
    // element has no effect.
    if (floating && node.GetNumber(height))
        floating->SetTitleBarHeight(height);
    return true;
}

bool CZuItemTitleBar::OnXMLLoad_TitleBarSettings(CNodeData& node)
{
    int value = 0;
    // A missing or unreadable attribute leaves the member as it was, so both switches stay on
    // unless the skin turns them off.
    if (node.GetAttributeNumber(u"dblclk", value))
        m_doubleClick = value != 0;
    if (node.GetAttributeNumber(u"rbuttondown", value))
        m_rightButton = value != 0;
    return true;
}

bool CZuItemTitleBar::OnXMLLoad_TitleBarButtonSettings(CNodeData& node)
{
    static constexpr const WCHAR* kAttributes[] = {u"name", u"activenormal", u"activemaximized", u"inactivenormal",
                                                   u"inactivemaximized"};
    // Values are gathered in locals first, so that an incomplete element leaves the table
    // untouched.
    CString values[5];
    for (int i = 0; i < 5; ++i)
        if (!node.GetAttributeString(kAttributes[i], values[i]))
            return true;  // all five or nothing
    SetButtonData(values[0], values[1], values[2], values[3], values[4]);
    return true;
}
