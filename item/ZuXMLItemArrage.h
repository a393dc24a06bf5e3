// The loaders of an item's place: CZuItem::CXMLItemArrage reads an
// "ArrangeSetting" element into one record of the item's arrange changer
// (CZuHookChangerArrange) for a mode, and CZuItem::CXMLItemAutoRearrage
// reads an "AutoRearrange" rule against the item's present place.
//
//   <ArrangeSetting time="200" ease="0.3">
//     <Position>40,10</Position>
//     <Size>120,24</Size>
//     <AutoRearrange><Right>8</Right></AutoRearrange>
//   </ArrangeSetting>
//
// The record starts as a copy of the changer's record for (mode, default
// state), or a new record without one. "time" and "ease" are read as the
// element begins; "Position" and "Size" (exactly two numbers, else nothing)
// and "AutoRearrange" change the copy. When the loader goes, after the load
// and whatever its result, the copy is stored with SetSetting: an effective
// record moves the item with its time and ease.
//
// The same three elements outside "ArrangeSetting" (SetElementOf) store
// their record at once, with the changer's moves held off, so that the
// skin's first placement does not animate.
#pragma once

#include "hook/ZuHookChangerArrange.h"
#include "item/ZuItem.h"
#include "platform/wigo/ItemRef.h"
#include "xml/XMLLoadRearrangeRect.h"

class CZuItem::CXMLItemArrage : public CXMLLoad {
public:
    using CSetting = CZuHookChangerArrange::CSetting;
    // Reads one element into the setting; false fails the load.
    using Reader = bool (*)(CItem* item, CNodeData& node, CSetting& setting);

    // Finds or makes the item's arrange changer and copies its record.
    CXMLItemArrage(CItem* item, const CString& mode);
    // Stores the setting; a failure there is dropped, never thrown.
    ~CXMLItemArrage() override;
    CXMLItemArrage(const CXMLItemArrage&) = delete;
    CXMLItemArrage& operator=(const CXMLItemArrage&) = delete;

    // Reads "time" (a number) and "ease" (a decimal number) when they read.
    void OnXMLLoadBegin(const CNodeData& node) override;

    const CSetting& GetSetting() const { return m_setting; }

    // The readers of the three elements. Position and Size: exactly two
    // numbers set the value and its presence flag. AutoRearrange: a rule
    // loaded over the setting's own, against the item's place; when it
    // loads, it becomes the setting's rule with the rearrange flag on, and
    // when it fails the setting stays as it was and the result is false.
    static bool ReadPosition(CItem* item, CNodeData& node, CSetting& setting);
    static bool ReadSize(CItem* item, CNodeData& node, CSetting& setting);
    static bool ReadAutoRearrange(CItem* item, CNodeData& node, CSetting& setting);
    // One of those elements on its own for mode `mode`: the record of
    // (mode, default state), or a new one, read by `read` and stored with
    // the changer's moves off (its flag is restored after). The record is
    // stored whatever the reader gave; the result is the reader's.
    static bool SetElementOf(CItem* item, const CString& mode, CNodeData& node, Reader read);

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_Position(CNodeData& node);
    bool OnXMLLoad_Size(CNodeData& node);
    bool OnXMLLoad_AutoRearrange(CNodeData& node);

    CItemRef m_item;  // the destructor commits after the load: the item may be gone
    CString m_mode;
    CSetting m_setting;
};

class CZuItem::CXMLItemAutoRearrage : public CXMLLoadRearrangeRect {
public:
    explicit CXMLItemAutoRearrage(CItem* item) : m_item(item) {}

    // The item's rectangle in its parent and the parent's size; zero
    // without an item or a parent.
    void GetBaseRect(CRect& rect, CSize& size) override;

private:
    CItem* m_item;
};
