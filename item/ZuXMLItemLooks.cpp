/*
 * Turns the look elements of an item into records on its hook changers, for the mode and state the
 * caller names. LoadFont alone can report a failure; the other three answer true even when they
 * stored nothing.
 */
#include "item/ZuXMLItemLooks.h"

#include "hook/ZuHookChangerDrawDIB.h"
#include "hook/ZuHookChangerFont.h"
#include "hook/ZuHookChangerToolTip.h"
#include "item/ZuItem.h"
#include "xml/XMLLoadItemsFontInfo.h"

namespace zuitem {

bool LoadFont(CItem* item, const CString& mode, const CString& state, CNodeData& node)
{
    CZuHookChangerFont* changer = CZuHookChangerFont::CreateModule(item);
    if (!changer)
        return true;
    CItemsFontInfo font;
    if (!changer->GetFontInfo(mode, state, font))
        font = item->GetFontInfo();
    CXMLLoadItemsFontInfo loader;
    loader.SetItemsFontInfo(font);
    if (!loader.XMLLoad(node))
        return false;
    changer->SetFontInfo(mode, state, loader.GetItemsFontInfo());
    return true;
}

bool LoadTextColor(CItem* item, const CString& mode, const CString& state, const CNodeData& node)
{
    COLORREF colour = 0;
    // The colour is stored after a successful read only, so the starting 0 never turns the text
    // black by itself.
    if (item && CXMLLoadItemsFontInfo::XMLLoad_GetColor(node, colour))
        CZuHookChangerFont::SetTextColor(item, mode, state, colour);
    return true;
}

bool LoadToolTip(CItem* item, const CString& mode, const CNodeData& node)
{
    // The starting 0 means a plain tooltip, and a negative number counts as plain too.
    int balloon = 0;
    node.GetAttributeNumber(u"balloon", balloon);
    if (CZuHookChangerToolTip* changer = CZuHookChangerToolTip::CreateModule(item))
        changer->SetToolTip(mode, node.GetText(), balloon >= 1);
    return true;
}

bool LoadAnimeDIB(CItem* item, const CString& mode, const CString& state, CNodeData& node)
{
    CString name;
    // Fills `name`, the one link to the changer, which is given the AnimeDIB's name and not the
    // picture.
    CZuHookChangerDrawDIB::CAnimeDIB::CreateAnimeDIBFromXML(CZuItem::GetZuStage(item), node, name);
    if (CZuHookChangerDrawDIB* changer = CZuHookChangerDrawDIB::CreateModule(item))
        changer->SetRefer(mode, state, name);
    return true;
}

}  // namespace zuitem
