/*
 * Fits a scroll bar with skinnable parts and fills them from its XML elements. NewSlider and
 * NewScrollButton decide the classes of the parts, and the element handlers fetch those parts and
 * load child nodes into them. This needs parts that are XML items, because LoadIntoPart skips
 * other kinds. Steps and sizes go through the base class's setters instead.
 */
#include "control/ZuItemScrollBar.h"

#include "control/ZuItemParts.h"
#include "control/ZuItemSlider.h"
#include "item/ZuItemElementsRead.h"
#include "platform/afx/TypeName.h"

const CXMLLoad::NODEFORMAT CZuItemScrollBar::s_XMLNodeFormatTable[] = {
    {u"ScrollButton", Handler<&CZuItemScrollBar::OnXMLLoad_ScrollButton>, kindContainer, {u"kind"}},
    {u"Slider", Handler<&CZuItemScrollBar::OnXMLLoad_Slider>, kindContainer, {}},
    {u"ScrollStep", Handler<&CZuItemScrollBar::OnXMLLoad_ScrollStep>, kindAttributes, {u"button", u"wheel"}},
    {u"ScrollButtonSize", Handler<&CZuItemScrollBar::OnXMLLoad_ScrollButtonSize>, kindAttributes, {u"up", u"down"}},
    {u"ScrollBarLayout", Handler<&CZuItemScrollBar::OnXMLLoad_ScrollBarLayout>, kindAttributes, {u"thumbminsize"}},
    {},
};

CZuItemScrollBar::CZuItemScrollBar()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemScrollBar));
}

CZuItemScrollBar::~CZuItemScrollBar()
{
    Destroy();
}

const CString& CZuItemScrollBar::GetClassNameW()
{
    return ClassNameOf<CZuItemScrollBar>();
}

void CZuItemScrollBar::GetClassNames(CStringArray* names) const
{
    CItemScrollBar::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemScrollBar::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemScrollBar::ExistClassName(name);
}

CItemSlider* CZuItemScrollBar::NewSlider()
{
    return new CZuItemSlider;
}

CItem* CZuItemScrollBar::NewScrollButton(ESCROLLBUTTONKIND)
{
    return zucontrol::NewButtonPart();
}

// ---- Elements ----

bool CZuItemScrollBar::OnXMLLoad_ScrollButton(CNodeData& node)
{
    // A missing "kind" reads as empty and so selects the up button too.
    const bool down = zuitem::AttributeOrEmpty(node, u"kind").CompareNoCase(u"down") == 0;
    return zucontrol::LoadIntoPart(GetScrollButton(down ? SCROLLBUTTON_DOWN : SCROLLBUTTON_UP), node);
}

bool CZuItemScrollBar::OnXMLLoad_Slider(CNodeData& node)
{
    return zucontrol::LoadIntoPart(GetSlider(), node);
}

bool CZuItemScrollBar::OnXMLLoad_ScrollStep(CNodeData& node)
{
    int value = 0;
    // Each setter runs only when its own attribute reads, so the shared variable cannot carry the
    // button step over into the wheel step.
    if (node.GetAttributeNumber(u"button", value))
        SetMoveValue(value);
    if (node.GetAttributeNumber(u"wheel", value))
        SetMouseWheelMoveVal(value);
    return true;
}

bool CZuItemScrollBar::OnXMLLoad_ScrollButtonSize(CNodeData& node)
{
    CLayout layout = GetLayout();
    // Both pairs are read into a copy, so the bar gets one SetLayout with the complete result and
    // not one for each button.
    node.GetAttributeNumber(u"up", layout.m_sizeUp.cx, layout.m_sizeUp.cy);
    node.GetAttributeNumber(u"down", layout.m_sizeDown.cx, layout.m_sizeDown.cy);
    SetLayout(layout);
    return true;
}

bool CZuItemScrollBar::OnXMLLoad_ScrollBarLayout(CNodeData& node)
{
    CLayout layout = GetLayout();
    // Only the thumb's minimum is touched, so button sizes from "ScrollButtonSize" survive in
    // whichever order the two elements come.
    node.GetAttributeNumber(u"thumbminsize", layout.m_sizeThumbMin.cx, layout.m_sizeThumbMin.cy);
    SetLayout(layout);
    return true;
}
