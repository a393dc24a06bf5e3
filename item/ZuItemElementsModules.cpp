// The item elements that configure the item library's modules on the item,
// each found or made on the item.
#include "item/ZuItem.h"
#include "item/ZuItemElementsRead.h"
#include "platform/wigo/IIEditBox.h"
#include "platform/wigo/IIKeyFocus.h"
#include "platform/wigo/IIResize.h"
#include "platform/wigo/IISyncRect.h"
#include "platform/wigo/IIWindowResize.h"
#include "platform/wigo/ItemsWnd.h"
#include "stage/ZuStage.h"

using zuitem::AttributeOrEmpty;

namespace {

// One row of the tables below: an attribute name and the module bit that it switches on.
struct CFlag {
    const WCHAR* attribute;
    UINT flag;
};

// The flags whose attributes are set (a number of 1 or more), ORed.
template <std::size_t N>
UINT FlagsOf(const CNodeData& node, const CFlag (&flags)[N])
{
    // A missing, unreadable, zero or negative attribute adds no bit. With left="1" top="0"
    // right="2" the sum is MODE_LEFT | MODE_RIGHT.
    UINT sum = 0;
    for (const CFlag& f : flags) {
        int value = 0;
        if (node.GetAttributeNumber(f.attribute, value) && value >= 1)
            sum |= f.flag;
    }
    return sum;
}

}  // namespace

bool CZuItem::OnXMLLoad_WindowResize(CNodeData& node)
{
    static constexpr CFlag kSides[] = {
        {u"left", CIIWindowResize::MODE_LEFT},
        {u"top", CIIWindowResize::MODE_TOP},
        {u"right", CIIWindowResize::MODE_RIGHT},
        {u"bottom", CIIWindowResize::MODE_BOTTOM},
    };
    // The mask is tested before CreateModule, so an element with no side switched on makes no
    // module and leaves a mode set earlier as it was.
    if (const UINT mode = FlagsOf(node, kSides))
        if (CIIWindowResize* resize = CIIWindowResize::CreateModule(GetItem()))
            resize->SetMode(mode);
    return true;
}

bool CZuItem::OnXMLLoad_SyncRect(CNodeData& node)
{
    CIISyncRect* sync = CIISyncRect::CreateModule(GetItem());
    if (!sync)
        return true;
    // The present targets are copied and the new one is appended before the whole list goes back,
    // so repeated elements add up: a module with one target has two after this. Equal targets are
    // not filtered here.
    CIISyncRect::CTargetArray targets;
    targets.Copy(sync->GetTargetItem());
    targets.Add(CIISyncRect::CTarget(AttributeOrEmpty(node, u"name"), AttributeOrEmpty(node, u"classname")));
    sync->SetTargetItem(targets);
    return true;
}

bool CZuItem::OnXMLLoad_SyncRectDangle(CNodeData& node)
{
    // The host is looked up once, while the element loads, so it must already be in the stage's
    // main items window. With no stage, no main window or no match, no module is made and the load
    // still succeeds.
    const CZuStage* stage = GetZuStage();
    const CItemsWnd* main = stage ? stage->GetItemsWnd(CZuStage::ITEMSWNDKIND_MAIN) : nullptr;
    CItem* host =
        main ? main->SearchItem(AttributeOrEmpty(node, u"name"), AttributeOrEmpty(node, u"classname")) : nullptr;
    if (host)
        if (CIISyncRectDangle* dangle = CIISyncRectDangle::CreateModule(GetItem()))
            dangle->SetSyncHostItem(host, true);
    return true;
}

bool CZuItem::OnXMLLoad_KeyFocusManager(CNodeData& node)
{
    static constexpr CFlag kKeys[] = {
        {u"keytab", CIIKeyFocusManager::KEYMODE_TAB},
        {u"keyupdown", CIIKeyFocusManager::KEYMODE_UPDOWN},
        {u"keyleftright", CIIKeyFocusManager::KEYMODE_LEFTRIGHT},
        {u"keyhomeend", CIIKeyFocusManager::KEYMODE_HOMEEND},
    };
    CItem* item = GetItem();
    CIIKeyFocusManager* manager = CIIKeyFocusManager::CreateModule(item);
    if (!manager)
        return true;
    // There are three cases. Without the attribute neither setting is touched; 1 or more turns
    // parent control on; 0 or less turns it off and also gives the item itself the focus right.
    int parentControl = 0;
    if (node.GetAttributeNumber(u"parentcontrol", parentControl)) {
        manager->SetParentControl(parentControl >= 1);
        if (parentControl < 1)
            item->SetFocusRight(true);
    }
    // With no key attribute set, the manager keeps the key mode it has.
    if (const UINT keys = FlagsOf(node, kKeys))
        manager->SetKeyMode(keys);
    return true;
}

bool CZuItem::OnXMLLoad_EditBox(CNodeData& node)
{
    CIIEditBox* edit = CIIEditBox::CreateModule(GetItem());
    int value = 0;
    // Both reads share one local, which is used only after a successful read, so a missing
    // attribute leaves its setting alone.
    if (edit && node.GetAttributeNumber(u"limittext", value))
        edit->SetLimitText(value);
    // Here each number but 0 switches on, so -1 counts as on, unlike the flag tables, which need 1
    // or more.
    if (edit && node.GetAttributeNumber(u"acceptonlynumber", value))
        edit->SetAcceptOnlyNumber(value != 0);
    return true;
}

bool CZuItem::OnXMLLoad_Resize(CNodeData& node)
{
    CIIResize* resize = CIIResize::CreateModule(GetItem());
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The four sides are read by one call and passed on only when it succeeds.
    if (resize && node.GetAttributeNumber(u"sideresizearea", left, top, right, bottom))
        resize->SetSideResizeArea(left, top, right, bottom);
    int titleBar = 0;
    if (resize && node.GetAttributeNumber(u"titlebararea", titleBar))
        resize->SetTitleBarCY(titleBar);
    return true;
}
