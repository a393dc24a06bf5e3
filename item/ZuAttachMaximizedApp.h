// CZuAttachMaximizedApp: puts its item in the mode "Maximized" while the
// owner window of the item's items window is maximised, else in "Normal"
// (both names can be changed; a missing window counts as normal). The mode
// is first set at the window's next WM_SIZE, or when the mode of the
// window's present state is renamed.
#pragma once

#include "item/ZuOwnerWindowHook.h"
#include "platform/wigo/ItemModule.h"

class CZuAttachMaximizedApp : public CModuleStatics<CZuAttachMaximizedApp, CItemsAttachModule>,
                              public CZuOwnerWindowHook {
public:
    enum enumMODE { MODE_NORMAL = 0, MODE_MAXIMIZED = 1 };

    explicit CZuAttachMaximizedApp(CItem* item);
    ~CZuAttachMaximizedApp() override;

    // Renames a mode; renaming the mode of the window's present state
    // switches the item to the new name at once.
    void SetItemMode(enumMODE mode, const CString& name);
    // Empty for an index that is not a mode.
    CString GetItemMode(enumMODE mode) const;
    // The item takes the name of the window's present state.
    void UpdateItemMode();

    // The item's owner window is maximised.
    static bool IsMaximized(const CItem* item);

private:
    bool IsWatchedMessage(UINT message) const override;
    void OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam, const CState& state) override;
    void UpdateItemMode(const CState& state);
};
