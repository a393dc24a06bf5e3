// CXMLLoadItemsFontInfo: the loader of a font description ("Font" of an
// item, of a mode, of a state, of an element's mode) into a CItemsFontInfo
// record, with the two readers that other elements share: a colour from a
// node's text and a DrawText format from a node's attributes.
//
// The record starts all zero; a caller seeds it with the current font
// (SetItemsFontInfo) so that the skin changes only the fields it names.
// Every element is accepted: a value that does not read leaves its field as
// it was, and no element fails the load.
//
//   <Font>
//     <FaceName>Sans</FaceName>
//     <Height>-12</Height>
//     <Color name="text">255,255,255</Color>
//     <TextDrawFormat align="Center" valign="Center"/>
//     <TextDrawBlank>4,2,4,2</TextDrawBlank>
//   </Font>
//
// Colours are read as "r,g,b" or "r,g,b,a" into the COLORREF layout with a
// fourth byte: red in bits 0-7, green 8-15, blue 16-23, and the fourth
// component (opacity for the text draw) in bits 24-31, 255 when not given.
#pragma once

#include "platform/wigo/ItemsFontInfo.h"
#include "xml/XMLLoad.h"

class CXMLLoadItemsFontInfo : public CXMLLoad {
public:
    CXMLLoadItemsFontInfo();
    CXMLLoadItemsFontInfo(const CXMLLoadItemsFontInfo&) = default;
    CXMLLoadItemsFontInfo& operator=(const CXMLLoadItemsFontInfo&) = default;
    ~CXMLLoadItemsFontInfo() override = default;

    void SetItemsFontInfo(const CItemsFontInfo& info) { m_info = info; }
    const CItemsFontInfo& GetItemsFontInfo() const { return m_info; }

    // The node's text "r,g,b" or "r,g,b,a" (each component's low byte).
    // Fewer than three numbers: false and `colour` unchanged.
    static bool XMLLoad_GetColor(const CNodeData& node, COLORREF& colour);
    // The DrawText flags that the node's attributes "line", "align",
    // "valign", "endellipsis", "wordbreak" and "noprefix" give, starting
    // from single-line, vertically centred, word break, no prefix and end
    // ellipsis (0x8834). Values are compared ignoring case; an absent
    // attribute or a value not known changes nothing. Always true; the
    // result does not depend on `format`'s earlier value.
    static bool XMLLoad_GetTextDrawFormat(const CNodeData& node, unsigned int& format);

    static const NODEFORMAT s_XMLNodeFormatTable[];

private:
    bool OnXMLLoad_FaceName(CNodeData& node);
    bool OnXMLLoad_CharSet(CNodeData& node);
    bool OnXMLLoad_Height(CNodeData& node);
    bool OnXMLLoad_Width(CNodeData& node);
    bool OnXMLLoad_Weight(CNodeData& node);
    bool OnXMLLoad_Italic(CNodeData& node);
    bool OnXMLLoad_Underline(CNodeData& node);
    bool OnXMLLoad_TextColor(CNodeData& node);
    bool OnXMLLoad_Color(CNodeData& node);
    bool OnXMLLoad_AntiAliasQuality(CNodeData& node);
    bool OnXMLLoad_TextDrawFormat(CNodeData& node);
    bool OnXMLLoad_TextDrawBlank(CNodeData& node);

    CItemsFontInfo m_info;
};
