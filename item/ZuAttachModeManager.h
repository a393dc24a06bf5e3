// CZuAttachModeManager: holds an item's mode, a name the skin chooses
// ("On", "Selected", ...; empty is the default mode), and announces each
// change with the mode-changed item message, which reaches the item's
// OnNotifyMessage and every hook module of the item.
#pragma once

#include "platform/wigo/ItemModule.h"

class CZuAttachModeManager : public CModuleStatics<CZuAttachModeManager, CItemsAttachModule> {
public:
    explicit CZuAttachModeManager(CItem* item) : CModuleStatics(item) {}

    // The item's mode; the default mode for a null item or one without a
    // mode manager.
    static const CString& GetMode(const CItem* item);
    const CString& GetMode() const { return m_mode; }
    // The empty default mode.
    static const CString& GetDefaultItemMode();

    // Stores a mode that differs from the current one (case-sensitive) and
    // announces it with Update; the same mode does nothing.
    void SetMode(const CString& mode, int delayMs);
    // Posts the mode-changed message, carrying this module in its pointer
    // field, to the item with that delay (below 0: next in order).
    void Update(int delayMs);

    // The id of "CZuAttachModeManager MSGID_MODECHANGED".
    static int GetMSGID_ModeChanged();

private:
    CString m_mode;
};
