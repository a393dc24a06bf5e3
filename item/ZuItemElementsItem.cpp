// The item elements that set the item-library part at once: geometry and
// limits, enabling and transparency, colour depth, z-order, mouse and tab
// order.
#include "item/ZuItem.h"
#include "item/ZuItemElementsRead.h"
#include "platform/wigo/IITabOrder.h"
#include "platform/wigo/Item.h"

namespace {

// The element text as a number; a missing or unreadable text reads 0.
int NumberOrZero(const CNodeData& node)
{
    int value = 0;
    node.GetNumber(value);
    return value;
}

// A pair preset to 0, 0; the fields the text leaves out keep the preset.
CSize PairOrZero(const CNodeData& node)
{
    int cx = 0;
    int cy = 0;
    node.GetNumber(cx, cy);
    return CSize(cx, cy);
}

}  // namespace

bool CZuItem::OnXMLLoad_Rect(CNodeData& node)
{
    // These are edges, not a size: "5, 5" keeps the preset right and bottom and gives a rectangle
    // 5 wide and 5 high.
    CRect rect(0, 0, 10, 10);
    node.GetNumber(rect.left, rect.top, rect.right, rect.bottom);
    if (CItem* item = GetItem())
        item->SetRect(rect);
    return true;
}

bool CZuItem::OnXMLLoad_Enable(CNodeData& node)
{
    // A missing text counts as 0 and so disables the item; 1 or 2 enables it.
    if (CItem* item = GetItem())
        item->SetEnable(NumberOrZero(node) != 0);
    return true;
}

bool CZuItem::OnXMLLoad_AlwaysTransparent(CNodeData& node)
{
    if (CItem* item = GetItem())
        item->SetAlwaysTransparent(NumberOrZero(node) != 0);
    return true;
}

bool CZuItem::OnXMLLoad_MaximumSize(CNodeData& node)
{
    // A text of "100" gives 100 wide and 0 high, since the second field keeps its preset.
    if (CItem* item = GetItem())
        item->SetMaximumSize(PairOrZero(node));
    return true;
}

bool CZuItem::OnXMLLoad_MinimumSize(CNodeData& node)
{
    if (CItem* item = GetItem())
        item->SetMinimumSize(PairOrZero(node));
    return true;
}

bool CZuItem::OnXMLLoad_ColorDepth(CNodeData& node)
{
    int depth = 0;
    CItem* item = GetItem();
    // Needs a readable number, unlike the flags above: the preset 0 must not reach the item as a
    // depth.
    if (item && node.GetNumber(depth))
        item->SetColorDepth(depth, true);
    return true;
}

bool CZuItem::OnXMLLoad_Popup(CNodeData& node)
{
    // 0 or a missing text sets the normal level rather than leaving the level alone, so one from
    // an earlier ZOrderLevel element is replaced.
    if (CItem* item = GetItem())
        item->SetZOrderLevel(NumberOrZero(node) != 0 ? CItem::ZORDERLEVEL_POPUP : CItem::ZORDERLEVEL_NORMAL, true);
    return true;
}

bool CZuItem::OnXMLLoad_ZOrder(CNodeData& node)
{
    CItem* item = GetItem();
    if (!item)
        return true;
    // Case is ignored, so "top" works too; another word leaves the order alone and still returns
    // true.
    if (node.GetText().CompareNoCase(u"Bottom") == 0)
        item->SetZOrder(CItem::ZORDER_BOTTOM);
    else if (node.GetText().CompareNoCase(u"Top") == 0)
        item->SetZOrder(CItem::ZORDER_TOP);
    return true;
}

bool CZuItem::OnXMLLoad_ZOrderLevel(CNodeData& node)
{
    static constexpr struct {
        const WCHAR* text;
        int level;
    } kLevels[] = {
        {u"TopMost", CItem::ZORDERLEVEL_TOPMOST},
        {u"Normal", CItem::ZORDERLEVEL_NORMAL},
        {u"BottomMost", CItem::ZORDERLEVEL_BOTTOMMOST},
    };
    CItem* item = GetItem();
    // The loop needs no break, as the texts differ and at most one row matches. "Popup" is not
    // among them: that level comes from the Popup element.
    for (const auto& level : kLevels)
        if (item && node.GetText().CompareNoCase(level.text) == 0)
            item->SetZOrderLevel(level.level, true);
    return true;
}

bool CZuItem::OnXMLLoad_AcceptMouseEvent(CNodeData& node)
{
    // Set on the item directly; zuitem::LoadAcceptMouseEvent puts the same reading into a mode's
    // condition record instead.
    if (CItem* item = GetItem())
        item->SetAcceptMouse(zuitem::AcceptMouseOf(node));
    return true;
}

bool CZuItem::OnXMLLoad_MouseHover(CNodeData& node)
{
    int ms = 0;
    CItem* item = GetItem();
    if (item && node.GetNumber(ms))
        item->SetMouseHover(ms);
    return true;
}

bool CZuItem::OnXMLLoad_TabOrder(CNodeData& node)
{
    int order = 0;
    CItem* item = GetItem();
    // The number is read before CreateModule, so an unreadable text adds no tab order module.
    if (item && node.GetNumber(order))
        CIITabOrder::CreateModule(item)->SetTabOrder(order);
    return true;
}
