// CIIChildItemManager: the attach module through which an item makes and
// deletes the children it registers.
#pragma once

#include "platform/wigo/ItemModule.h"

class CIIChildItemManager : public CModuleStatics<CIIChildItemManager, CItemsAttachModule> {
public:
    explicit CIIChildItemManager(CItem* item) : CModuleStatics(item) {}

    // Creates `child` as a child of the module's item, owned by it (the
    // item deletes it with itself). False when the creation fails.
    bool RegistChildItem(CItem* child);
    // Deletes `child` when it is attached to the module's item.
    bool DeleteChildItem(CItem* child);
};
