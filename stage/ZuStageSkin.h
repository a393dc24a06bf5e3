// CZuStage::CSkin: the extra skin of a stage. Its file is loaded into the
// created stage with the stage's own elements (typically "ReferItem", to
// add items to existing ones); the items that its "Item" elements create
// are recorded, and deleted again when the extra skin goes.
#pragma once

#include <vector>

#include "item/ZuItem.h"
#include "platform/wigo/ItemRef.h"
#include "stage/ZuStage.h"
#include "xml/XMLNodeDataMaster.h"

class CZuStage::CSkin : public CXMLNodeDataMaster, public CZuItem::CXMLNotify {
public:
    // `skinXml` as the host gave it, `fullPath` the file read.
    CSkin(CZuStage* stage, const CString& skinXml, const CString& fullPath);
    // Deletes its items (DeleteItems); its tree goes with it.
    ~CSkin() override;
    CSkin(const CSkin&) = delete;
    CSkin& operator=(const CSkin&) = delete;

    // Reads the file and loads it into the stage; then both base items are
    // redrawn and the owner window's frame re-applies its size, whether or
    // not the file could be read. The load's result.
    bool Load();

    const CString& GetSkinXml() const { return m_strSkinXml; }
    const CString& GetFullPath() const { return m_strFullPath; }

    // Deletes the recorded items that are still alive, the last first, and
    // forgets them. The tree stays: items that remain may keep its nodes.
    void DeleteItems();

    // Records the item with its items window and serial.
    void OnXMLItemCreated(CZuItem* item) override;

private:
    // An item is deleted only while it is still in the life it was
    // recorded in: a later item at the same address is another item.
    std::vector<CItemRef> m_aryItem;
    CZuStage* const m_stage;
    const CString m_strSkinXml;
    const CString m_strFullPath;
};
