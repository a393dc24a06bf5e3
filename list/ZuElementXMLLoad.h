// The element loaders: the layout entries and mode data of one draw info,
// read from the skin.
//
//   <TreeViewElementText name="label" rect="24,0,200,30">
//     <ElementMode mode="Selected">
//       <Rect>24,0,200,30</Rect>        <!-- fixed in the element -->
//       <Position>30,0</Position>       <!-- moved, its size kept -->
//       <Size>170,30</Size>             <!-- resized, its corner kept -->
//       <Visible>1</Visible>            <!-- 0 (or not a number) hides -->
//       <Value>plain</Value>
//       <Value name="b" set="1">named and selected</Value>
//       <Font>...</Font>                <!-- as an item's "Font" -->
//       <AutoRearrange>...</AutoRearrange>
//     </ElementMode>
//     <AutoRearrange><AutoRearrange>...</AutoRearrange></AutoRearrange>
//   </TreeViewElementText>
//
// CXMLLoadElementInfo loads a draw info: each "ElementMode" adds an entry
// named after the info to the layout's list of its mode (made when missing,
// and made current) and stores the values and font it names in the mode
// data of (info, mode); the info's own "AutoRearrange" gives its rule in the
// empty mode. Without "mode", the element works on the layout's current
// list (the list of the layout's mode name is made when there is none) and
// its values and font go under the empty mode.
//
// Values: with prefixing on, the data path goes before every plain and
// named value (an empty value stays empty) and named values replace older
// ones; with it off, values are stored as written and named values are added
// only under names the record does not have yet.
//
// Numbers are read with "%d" patterns; missing or unreadable ones count as
// 0. Every element succeeds except a "Font" that its loader fails, which
// ends its "ElementMode" early (the mode's element still succeeds).
#pragma once

#include <map>

#include "platform/fundo/KRearrangeRect.h"
#include "platform/wigo/ItemsFontInfo.h"
#include "xml/XMLLoad.h"

namespace ZuEx {

class CZuElementLayout;
class ModeDataManager;

class CXMLLoadElementInfo : public CXMLLoad {
public:
    // `defaultRule` is the rule of every entry this loader adds.
    CXMLLoadElementInfo(CZuElementLayout* layout, const CString& infoName, ModeDataManager* modeData,
                        bool prefixWithDataPath, const CKRearrangeRect& defaultRule);

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_ElementMode(CNodeData& node);
    bool OnXMLLoad_AutoRearrange(CNodeData& node);

    CZuElementLayout* m_layout;
    CString m_infoName;
    ModeDataManager* m_modeData;
    bool m_prefix;
    CKRearrangeRect m_defaultRule;
};

// One "ElementMode": its begin step appends to the layout's current list an
// entry named after the info, and each child works on the first entry of
// that name in the current list.
class CXMLLoadElementMode : public CXMLLoad {
public:
    CXMLLoadElementMode(CZuElementLayout* layout, const CString& infoName, const CItemsFontInfo& startFont);
    // The rule of the entry the begin step adds; the default rule unless set.
    void SetEntryRule(const CKRearrangeRect& rule) { m_entryRule = rule; }

    void OnXMLLoadBegin(const CNodeData& node) override;

    bool HasValue() const { return m_hasValue; }
    const CString& GetValue() const { return m_value; }
    bool HasNamedValues() const { return m_hasNamed; }
    const std::map<CString, CString>& GetNamedValues() const { return m_named; }
    const CString& GetSelectedName() const { return m_selected; }
    bool HasFont() const { return m_hasFont; }
    const CItemsFontInfo& GetFont() const { return m_font; }

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_Rect(CNodeData& node);
    bool OnXMLLoad_Position(CNodeData& node);
    bool OnXMLLoad_Size(CNodeData& node);
    bool OnXMLLoad_AutoRearrange(CNodeData& node);
    bool OnXMLLoad_Visible(CNodeData& node);
    bool OnXMLLoad_Value(CNodeData& node);
    bool OnXMLLoad_Font(CNodeData& node);

    // The rule of the first entry of the info's name; null when none.
    CKRearrangeRect* EntryRule() const;

    CZuElementLayout* m_layout;
    CString m_infoName;
    CKRearrangeRect m_entryRule;
    bool m_hasValue = false;
    CString m_value;
    bool m_hasNamed = false;
    std::map<CString, CString> m_named;
    CString m_selected;
    bool m_hasFont = false;
    CItemsFontInfo m_font;
};

// The rule of one entry of the layout's current list: each child
// "AutoRearrange" replaces it (the last wins).
class CXMLLoadRearrange : public CXMLLoad {
public:
    CXMLLoadRearrange(CZuElementLayout* layout, int index);
    // The first entry of that name in the current list.
    CXMLLoadRearrange(CZuElementLayout* layout, const CString& entryName);

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_AutoRearrange(CNodeData& node);

    CZuElementLayout* m_layout;
    int m_index;
};

}  // namespace ZuEx
