// CZuAttachActivateApp: puts its item in the mode "Active" while the owner
// window of the item's items window is enabled and active, else in
// "Inactive" (both names can be changed). It sets the mode when it is made
// and again at each WM_ACTIVATE, WM_ENABLE and WM_ACTIVATEAPP of the window.
#pragma once

#include "item/ZuOwnerWindowHook.h"
#include "platform/wigo/ItemModule.h"

class CZuAttachActivateApp : public CModuleStatics<CZuAttachActivateApp, CItemsAttachModule>,
                             public CZuOwnerWindowHook {
public:
    enum enumMODE { MODE_ACTIVE = 0, MODE_INACTIVE = 1 };

    explicit CZuAttachActivateApp(CItem* item);
    ~CZuAttachActivateApp() override;

    // Renames a mode; the item's mode follows at the next message.
    void SetItemMode(enumMODE mode, const CString& name);
    // Empty for an index that is not a mode.
    CString GetItemMode(enumMODE mode) const;

    // The item's owner window exists, is enabled and is the active window.
    static bool IsActive(const CItem* item);

private:
    bool IsWatchedMessage(UINT message) const override;
    void OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam, const CState& state) override;
    // Inactive when forced, or when the window is missing, disabled or not
    // the active one.
    void RefreshItemMode(bool forceInactive, const CState& state);
};
