// CZuItemTitleBar: the caption of a skinned top-level window, the base
// item of the stage's "TitleBar" items window. It keeps its caption
// buttons in item modes that follow the owner window (the top-level
// window that owns the stage), carries out the "TitleBar" commands its
// buttons send, and opens the owner's system menu.
//
// Button modes. A table, ordered by button name, gives each button four
// modes: active and normal, active and maximized, inactive and normal,
// inactive and maximized. By default "AppMinimize", "AppClose" and
// "AppIcon" are "Normal" while active and "Inactive" while not;
// "AppMaximize" is "Normal", "Maximized", "Inactive" and
// "InactiveMaximized". The owner is active when it exists, is enabled and
// is the active window. Each direct child CZuItemButton named in the
// table takes its mode at once when it differs: when the XML has loaded,
// and at every WM_SIZE, WM_ENABLE, WM_ACTIVATE and WM_ACTIVATEAPP of the
// owner (a WM_ACTIVATE that deactivates gives the inactive modes).
//
// Threads. The owner's messages arrive on the owner's thread, which may
// not be the title bar's (a stage on a stage thread): the owner's state is
// read there and the modes are set on the title bar's thread, with that
// state (CZuOwnerWindowHook).
//
// Mouse. A double click on the bar (unless "dblclk" is 0) clicks the
// "AppMaximize" button when it is enabled; a right press (unless
// "rbuttondown" is 0) opens the system menu at the point.
//
// Commands of kind "TitleBar" (names ignore case): "AppSystemMenu"
// (parameter 1 "x,y" in the bar's coordinates, else the bar's bottom-left
// corner), "PopupSystemMenu" (at the mouse), "AppClose" (posts
// WM_SYSCOMMAND SC_CLOSE to the owner), "AppMinimize" and "AppMaximize"
// (only when the owner's style has the box), "AppRestore".
//
// The system menu opens at the screen point of the bar's point, held
// inside the virtual screen's top-left, by WM_POPUPSYSTEMMENU posted to
// the owner.
//
// Elements:
//   "TitleBarHeight" "%d": the height of the stage's title-bar band;
//   "TitleBarSettings" dblclk, rbuttondown: the two switches (numbers,
//       not 0 is on), each when it reads;
//   "TitleBarButtonSettings" name, activenormal, activemaximized,
//       inactivenormal, inactivemaximized: a button's four modes, only
//       when all five are given.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "command/ZuCommandObserver.h"
#include "item/ZuItem.h"
#include "item/ZuOwnerWindowHook.h"
#include "platform/wigo/Item.h"

class CZuItemButton;

class CZuItemTitleBar : public CZuItem, public CItem, public CZuCommandObserver {
public:
    // The hook on the owner window, from the end of the title bar's
    // creation to its destruction.
    class CNotify : public CZuOwnerWindowHook {
    public:
        explicit CNotify(CZuItemTitleBar* titleBar);
        ~CNotify() override;
        CNotify(const CNotify&) = delete;
        CNotify& operator=(const CNotify&) = delete;

        // The owner window noted when the hook was made.
        HWND GetOwner() const { return m_owner; }

    private:
        bool IsWatchedMessage(UINT message) const override;
        void OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam, const CState& state) override;

        CZuItemTitleBar* const m_titleBar;
        const HWND m_owner;
    };

    enum enumBUTTONMODE {
        MODE_ACTIVE_NORMAL = 0,
        MODE_ACTIVE_MAXIMIZED = 1,
        MODE_INACTIVE_NORMAL = 2,
        MODE_INACTIVE_MAXIMIZED = 3,
    };
    using CButtonModes = std::array<CString, 4>;

    CZuItemTitleBar();
    // Empties the table, then destroys the item.
    ~CZuItemTitleBar() override;
    CZuItemTitleBar(const CZuItemTitleBar&) = delete;
    CZuItemTitleBar& operator=(const CZuItemTitleBar&) = delete;

    static const CString& GetClassNameW();
    // CItem's names, then "CZuItemTitleBar".
    void GetClassNames(CStringArray* names) const override;
    bool ExistClassName(const CString& name) const override;

    // Enters or replaces a button's four modes (any name).
    void SetButtonData(const CString& name, const CString& activeNormal, const CString& activeMaximized,
                       const CString& inactiveNormal, const CString& inactiveMaximized);
    // The modes of a button, or null for a name the table does not hold.
    const CButtonModes* GetButtonData(const CString& name) const;
    // The direct child CZuItemButton named "AppMaximize", or null.
    CZuItemButton* GetAppMaximizeButton() const;
    bool IsDoubleClickEnabled() const { return m_doubleClick; }
    bool IsRightButtonEnabled() const { return m_rightButton; }
    // The window that owns the stage's windows, or null.
    HWND GetOwnerWindow() const;

    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnXMLLoadEnd() override;
    void OnCommand(const CZuCommand& command) override;

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_TitleBarHeight(CNodeData& node);
    bool OnXMLLoad_TitleBarSettings(CNodeData& node);
    bool OnXMLLoad_TitleBarButtonSettings(CNodeData& node);

    void RefreshItems(bool forceInactive, const CZuOwnerWindowHook::CState& state);
    // `point` in the bar's coordinates.
    void ShowSystemMenu(const CPoint& point);

    std::unique_ptr<CNotify> m_notify;
    std::map<CString, CButtonModes> m_buttonModes;
    bool m_doubleClick = true;
    bool m_rightButton = true;
};
