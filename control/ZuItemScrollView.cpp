/*
 * Fits the library's scroll view to a skin: the table ties element names to handlers, and the
 * constructor registers it. A handler either loads its node into a part fetched by a getter, or
 * reads numbers and passes them to a setter. The New... overrides decide what those parts are. The
 * extent-select element works differently, because its node is kept in m_extentSelectNode and read
 * back by OnScrollViewExtentSelectItemCreated whenever such an item is made.
 */
#include "control/ZuItemScrollView.h"

#include "control/ZuItemParts.h"
#include "control/ZuItemScrollBar.h"
#include "item/ZuItemElementsRead.h"
#include "platform/afx/TypeName.h"

// Each row gives the element name, its handler, the kind of content and the attributes it takes.
// Attribute names here have to match the strings the handlers ask for. The empty row closes the
// table, so new rows go above it.
const CXMLLoad::NODEFORMAT CZuItemScrollView::s_XMLNodeFormatTable[] = {
    {u"ScrollBar", Handler<&CZuItemScrollView::OnXMLLoad_ScrollBar>, kindContainer, {u"kind"}},
    {u"ScrollViewScrollBarSetting",
     Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewScrollBarSetting>,
     kindAttributes,
     {u"vertical", u"horizontal", u"verticalwidth", u"horizontalheight"}},
    {u"ScrollViewMap", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewMap>, kindContainer, {}},
    {u"ScrollViewClientItem", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewClientItem>, kindContainer, {}},
    {u"ScrollViewMapSize", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewMapSize>, kindValue, {}},
    {u"ScrollViewDragOverMoveValue", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewDragOverMoveValue>, kindValue, {}},
    {u"ScrollViewScrollBarStep",
     Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewScrollBarStep>,
     kindAttributes,
     {u"verticalbutton", u"horizontalbutton", u"verticalwheel", u"horizontalwheel"}},
    {u"ScrollViewMapDragMode", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewMapDragMode>, kindValue, {}},
    {u"ScrollViewLayout", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewLayout>, kindValue, {u"framesize"}},
    {u"ScrollViewExtentSelect", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewExtentSelect>, kindContainer, {}},
    {u"ScrollViewRightBottomItem", Handler<&CZuItemScrollView::OnXMLLoad_ScrollViewRightBottomItem>, kindContainer, {}},
    {},
};

CZuItemScrollView::CZuItemScrollView()
{
    AddFormat(s_XMLNodeFormatTable, typeid(CZuItemScrollView));
}

CZuItemScrollView::~CZuItemScrollView()
{
    Destroy();
}

const CString& CZuItemScrollView::GetClassNameW()
{
    return ClassNameOf<CZuItemScrollView>();
}

void CZuItemScrollView::GetClassNames(CStringArray* names) const
{
    // Only the CItemScrollView side is asked for names. A null list is still passed to it; the
    // check covers just the Add made here.
    CItemScrollView::GetClassNames(names);
    if (names)
        names->Add(GetClassNameW());
}

bool CZuItemScrollView::ExistClassName(const CString& name) const
{
    return name == GetClassNameW() || CItemScrollView::ExistClassName(name);
}

CItem* CZuItemScrollView::NewClientItem()
{
    return zucontrol::NewPlainPart();
}

CItem* CZuItemScrollView::NewMap()
{
    return zucontrol::NewPlainPart();
}

CItemScrollBar* CZuItemScrollView::NewScrollBar(CItemScrollBar::VHMODE)
{
    return new CZuItemScrollBar;
}

// OnXMLLoad_ScrollViewExtentSelect calls this too and deletes what it gets, so an override must
// return a fresh heap item on each call, never a shared one.
CItem* CZuItemScrollView::NewExtentSelect()
{
    return zucontrol::NewPlainPart();
}

CItem* CZuItemScrollView::NewRightBottomItem()
{
    return zucontrol::NewPlainPart();
}

void CZuItemScrollView::OnScrollViewExtentSelectItemCreated()
{
    // Until the element has been read the pointer is null and the new item stays as the factory
    // made it. Afterwards the node is read again for each item, so it has to exist as long as such
    // items can be created.
    if (m_extentSelectNode)
        zucontrol::LoadIntoPart(GetExtentSelect(), *m_extentSelectNode);
}

// ---- Elements ----

bool CZuItemScrollView::OnXMLLoad_ScrollBar(CNodeData& node)
{
    // A kind such as "Vertical" takes the first branch. A missing or different kind matches
    // neither, and the node's children are then loaded nowhere.
    const CString kind = zuitem::AttributeOrEmpty(node, u"kind");
    if (kind.CompareNoCase(u"vertical") == 0)
        zucontrol::LoadIntoPart(GetScrollBar(CItemScrollBar::VHMODE_VERTICAL), node);
    else if (kind.CompareNoCase(u"horizontal") == 0)
        zucontrol::LoadIntoPart(GetScrollBar(CItemScrollBar::VHMODE_HORIZONTAL), node);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewScrollBarSetting(CNodeData& node)
{
    // One variable serves all four attributes, which works because each setter runs only after its
    // own read succeeded. With horizontal="1" and verticalwidth="12", the horizontal bar's
    // visibility gets 1, the vertical bar's thickness gets 12, and the other two settings stay.
    int value = 0;
    if (node.GetAttributeNumber(u"horizontal", value))
        SetScrollBarVisible(CItemScrollBar::VHMODE_HORIZONTAL, value);
    if (node.GetAttributeNumber(u"vertical", value))
        SetScrollBarVisible(CItemScrollBar::VHMODE_VERTICAL, value);
    if (node.GetAttributeNumber(u"horizontalheight", value))
        SetScrollBarWH(CItemScrollBar::VHMODE_HORIZONTAL, value);
    if (node.GetAttributeNumber(u"verticalwidth", value))
        SetScrollBarWH(CItemScrollBar::VHMODE_VERTICAL, value);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewMap(CNodeData& node)
{
    zucontrol::LoadIntoPart(GetMapCItem(), node);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewClientItem(CNodeData& node)
{
    zucontrol::LoadIntoPart(GetClientCItem(), node);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewRightBottomItem(CNodeData& node)
{
    zucontrol::LoadIntoPart(GetRightBottomCItem(), node);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewMapSize(CNodeData& node)
{
    int cx = 0;
    int cy = 0;
    // If the pair does not read, the earlier map size stays instead of dropping to 0,0.
    if (node.GetNumber(cx, cy))
        SetMapSize(CSize(cx, cy));
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewDragOverMoveValue(CNodeData& node)
{
    int x = 0;
    int y = 0;
    if (node.GetNumber(x, y))
        SetDragOverMoveValue(x, y);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewScrollBarStep(CNodeData& node)
{
    // Button and wheel steps are separate for each direction: verticalwheel="40" alone changes
    // only the vertical wheel move.
    int value = 0;
    if (node.GetAttributeNumber(u"verticalbutton", value))
        SetScrollButtonStep(CItemScrollBar::VHMODE_VERTICAL, value);
    if (node.GetAttributeNumber(u"horizontalbutton", value))
        SetScrollButtonStep(CItemScrollBar::VHMODE_HORIZONTAL, value);
    if (node.GetAttributeNumber(u"verticalwheel", value))
        SetMouseWheelMoveVal(CItemScrollBar::VHMODE_VERTICAL, value);
    if (node.GetAttributeNumber(u"horizontalwheel", value))
        SetMouseWheelMoveVal(CItemScrollBar::VHMODE_HORIZONTAL, value);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewMapDragMode(CNodeData& node)
{
    // The mode gets a value only for the two known words. Other text returns before SetProperty,
    // so the earlier drag mode stays.
    DWORD mode = 0;
    if (node.GetText().CompareNoCase(u"extentselect") == 0)
        mode = CProperty::MAPDRAG_EXTENTSELECT;
    else if (node.GetText().CompareNoCase(u"mapscroll") == 0)
        mode = CProperty::MAPDRAG_MAPSCROLL;
    else
        return true;
    CProperty property = GetProperty();
    // The old drag-mode bits are cleared before the new one is set; otherwise a second element
    // could leave both modes on. Flags outside the mask keep their values.
    property.m_dwFlags = (property.m_dwFlags & ~CProperty::MAPDRAG_MASK) | mode;
    SetProperty(property);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewLayout(CNodeData& node)
{
    // Works on a copy, so the layout's other fields go back unchanged. framesize="2,4,2,6" sets
    // left 2, top 4, right 2 and bottom 6; if the four numbers do not read, the same layout is set
    // again.
    CLayout layout = GetLayout();
    int l = 0, t = 0, r = 0, b = 0;
    if (node.GetAttributeNumber(u"framesize", l, t, r, b))
        layout.m_rcFrame = CRect(l, t, r, b);
    SetLayout(layout);
    return true;
}

bool CZuItemScrollView::OnXMLLoad_ScrollViewExtentSelect(CNodeData& node)
{
    // Stored before the compiled check, because later items need the node whichever way the skin
    // was read.
    m_extentSelectNode = &node;
    if (node.IsCompiledXML())
        return true;
    // A trial item, so that the node's content is compiled now.
    CItem* trial = NewExtentSelect();
    // The view itself stands in as parent when there is no map item.
    CItem* parent = GetMapCItem() ? GetMapCItem() : static_cast<CItem*>(this);
    if (trial && trial->Create(parent))
        zucontrol::LoadIntoPart(trial, node);
    // Outside the condition, so that a trial whose Create failed is freed as well; deleting null
    // does nothing.
    delete trial;
    return true;
}
