// CZuHookSyncModeOfAllChildren: copies the item's mode to each direct child
// that is a CZuItem, in child order, at construction and whenever the item
// hears the mode-changed message. Nothing happens for an item that is not
// a CZuItem; other children are skipped.
#pragma once

#include "platform/wigo/ItemModule.h"

class CZuHookSyncModeOfAllChildren : public CModuleStatics<CZuHookSyncModeOfAllChildren, CItemHookModule> {
public:
    explicit CZuHookSyncModeOfAllChildren(CItem* item);

    void OnNotifyMessage(const CItemsMsg& msg) override;

private:
    void SyncChildren();
};
