// CZuItem::CXMLItemState: the loader of the children of a "State" element:
// the looks of one item state in one mode. Its "name" names the state (an
// item-library state text such as "Hot" or "Pushed"; empty when absent).
//
//   <State name="Hot">
//     <Font><Color name="text">255,200,0</Color></Font>
//   </State>
//   <State name="HotOut"/>    <!-- the item gets the HotOut state -->
//
// "Font" and "TextColor" go to the font changer's record of (mode, state);
// "AnimeDIB" and the element's "referanimedib" (an AnimeDIB's name) to the
// DrawDIB changer's.
#pragma once

#include "item/ZuItem.h"

class CZuItem::CXMLItemState : public CXMLLoad {
public:
    CXMLItemState(CItem* item, const CString& mode);
    CXMLItemState(const CXMLItemState&) = delete;
    CXMLItemState& operator=(const CXMLItemState&) = delete;

    // Reads "name" as the state; the HotOut state's name marks the item
    // (CItem::SetItemStateHotOutExist), which then takes that state.
    void OnXMLLoadBegin(const CNodeData& node) override;

    CItem* GetItem() const { return m_item; }
    const CString& GetMode() const { return m_mode; }
    const CString& GetState() const { return m_state; }

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_AnimeDIB(CNodeData& node);
    bool OnXMLLoad_Font(CNodeData& node);
    bool OnXMLLoad_TextColor(CNodeData& node);

    CItem* m_item;
    CString m_mode;
    CString m_state;
};
