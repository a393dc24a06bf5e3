// Arrays of item pointers, and the list of items that an item notifies.
// Neither owns the items it holds.
#pragma once

#include <vector>

#include "platform/afx/Array.h"
#include "platform/wigo/ItemRef.h"

class CItem;

class CItemPtrArray : public CTypedPtrArray<CPtrArray, CItem*> {
public:
    CItemPtrArray() = default;
    ~CItemPtrArray() override = default;
    CItemPtrArray(const CItemPtrArray&) = default;
    CItemPtrArray& operator=(const CItemPtrArray&) = default;
};

// The items an owner passes its notifications on to (a scroll bar tells
// its views of position changes). A listed item that is deleted leaves the
// list by itself.
class CItemsItemNotify {
public:
    CItemsItemNotify() = default;
    virtual ~CItemsItemNotify() = default;
    CItemsItemNotify(const CItemsItemNotify&) = default;
    CItemsItemNotify& operator=(const CItemsItemNotify&) = default;

    // An item is listed once.
    void AddNotifyItem(CItem* item);
    void RemoveNotifyItem(CItem* item);
    // The listed items, in the order they were added.
    CItemPtrArray GetNotifyItems() const;

private:
    std::vector<CItemRef> m_items;
};
