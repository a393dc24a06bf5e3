// CXMLLoadRearrangeRect: the loader of an "AutoRearrange" element into a
// rearrange rule (CKRearrangeRect): per side an offset mode and an offset,
// optionally a range, and for the rule a deflate size.
//
// The rule starts empty; a caller seeds it with the current rule
// (SetKRearrangeRect) so that the skin changes only the sides it names.
// The loaded element's own attribute "deflatesize" ("l,t,r,b") sets the
// deflate size; the numbers read before one that does not are stored.
//
//   <AutoRearrange deflatesize="2,2,2,2">
//     <TopLeft>10,20</TopLeft>                 <!-- top 10, left 20 -->
//     <Right align="XCenter">40</Right>        <!-- 40 right of the centre -->
//     <Bottom range="YCenter,-10,10"/>         <!-- from the current place -->
//   </AutoRearrange>
//
// Each element sets the sides it names, taking their offsets from its text
// in that order ("TopLeft": top, then left; "Virtical": top, bottom;
// "Horizontal": left, right; "AllSide": left, top, right, bottom). The
// "align" attribute, an offset-mode name matched exactly ("Left", "Top",
// "Right", "Bottom", "XCenter", "YCenter", "XQuater1", "XQuater3",
// "YQuater1", "YQuater3", "HRate", "VRate"), sets the mode of every side
// of the element; absent or unknown, each side takes its own name's mode.
// - A text offset on a side of mode Right or Bottom is negated: the skin
//   writes distances inwards from the parent's right or bottom edge.
// - A text with fewer numbers than the element has sides changes nothing
//   (the load goes on).
// - An empty text derives each offset from GetBaseRect, so that the rule
//   reproduces that placement: the side's coordinate minus the mode's
//   anchor in the parent, or for HRate and VRate the coordinate as a
//   percentage of the parent's width or height (0 in a parent of size 0).
// - "range" (on "Left", "Top", "Right" and "Bottom" only) is "mode,v1,v2":
//   exactly a mode name and two numbers, else the element fails and so
//   does the load; the side's mode and offset are already stored then.
#pragma once

#include <span>

#include "platform/fundo/KRearrangeRect.h"
#include "xml/XMLLoad.h"

class CXMLLoadRearrangeRect : public CXMLLoad {
public:
    CXMLLoadRearrangeRect();
    CXMLLoadRearrangeRect(const CXMLLoadRearrangeRect&) = default;
    CXMLLoadRearrangeRect& operator=(const CXMLLoadRearrangeRect&) = default;
    ~CXMLLoadRearrangeRect() override = default;

    // Reads "deflatesize".
    void OnXMLLoadBegin(const CNodeData& node) override;
    // The placement that an element with an empty text reproduces: the
    // rectangle and its parent's size. Both come in zeroed; this default
    // leaves them so, which makes every derived offset 0.
    virtual void GetBaseRect(CRect& rect, CSize& size);

    void SetKRearrangeRect(const CKRearrangeRect& rule) { m_rule = rule; }
    const CKRearrangeRect& GetKRearrangeRect() const { return m_rule; }

    // The mode of an offset-mode name (exact case); 0 for any other text.
    static int GetOffsetMode(const CString& name);

    static const NODEFORMAT s_XMLNodeFormatTable[];

    // A side that an element sets, with the mode it takes without "align".
    struct SideDefault {
        int side;
        int mode;
    };

private:
    bool OnXMLLoad_Left(CNodeData& node);
    bool OnXMLLoad_Top(CNodeData& node);
    bool OnXMLLoad_Right(CNodeData& node);
    bool OnXMLLoad_Bottom(CNodeData& node);
    bool OnXMLLoad_TopLeft(CNodeData& node);
    bool OnXMLLoad_BottomRight(CNodeData& node);
    bool OnXMLLoad_Virtical(CNodeData& node);
    bool OnXMLLoad_Horizontal(CNodeData& node);
    bool OnXMLLoad_AllSide(CNodeData& node);

    // The procedure of every element over its sides, in text order; the
    // single-side elements also read "range".
    bool LoadSides(const CNodeData& node, std::span<const SideDefault> sides);
    // The offset of a side in `mode` that reproduces the base placement.
    int DerivedOffset(int side, int mode);
    bool LoadRange(const CNodeData& node, int side);

    CKRearrangeRect m_rule;
};
