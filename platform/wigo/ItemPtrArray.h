// Arrays of item pointers, and the list of items that an item notifies.
// Neither owns the items it holds.
#pragma once

#include "platform/afx/Array.h"

class CItem;

class CItemPtrArray : public CTypedPtrArray<CPtrArray, CItem*> {
public:
    CItemPtrArray() = default;
    ~CItemPtrArray() override = default;
    CItemPtrArray(const CItemPtrArray&) = default;
    CItemPtrArray& operator=(const CItemPtrArray&) = default;
};

// The items an owner passes its notifications on to (a scroll bar tells
// its views of position changes).
class CItemsItemNotify {
public:
    CItemsItemNotify() = default;
    virtual ~CItemsItemNotify() = default;
    CItemsItemNotify(const CItemsItemNotify&) = default;
    CItemsItemNotify& operator=(const CItemsItemNotify&) = default;

    // An item is listed once.
    void AddNotifyItem(CItem* item);
    void RemoveNotifyItem(CItem* item);
    const CItemPtrArray& GetNotifyItems() const { return m_items; }

private:
    CItemPtrArray m_items;
};
