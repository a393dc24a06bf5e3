/*
 * Turns class names, given as text, into new objects: items, hook modules and effect hooks, each
 * kind from a table of its own. Item and effect names are looked up by walking a constant array,
 * while hook modules go through a map that is filled once from the ordered hook table. A name is
 * searched for only in the table of its kind, so an effect name passed to the hook module lookup
 * is not found there. A name that isn't found gives null rather than an exception, and callers
 * must test for it. Apart from the two static tables, which stay unchanged once built, no state is
 * kept between calls.
 */
#include "stage/ZuClassFactory.h"

#include <array>
#include <new>

#include "control/ZuItemButton.h"
#include "control/ZuItemCheckBox.h"
#include "control/ZuItemClockBox.h"
#include "control/ZuItemComboBox.h"
#include "control/ZuItemDevTool.h"
#include "control/ZuItemDrawDIB.h"
#include "control/ZuItemModal.h"
#include "control/ZuItemProgressBar.h"
#include "control/ZuItemRadioGroup.h"
#include "control/ZuItemSplitterView.h"
#include "control/ZuItemTab.h"
#include "control/ZuItemTextBox.h"
#include "control/ZuItemScrollView.h"
#include "control/ZuItemSlider.h"
#include "hook/ZuHookColumnHeaderSort.h"
#include "hook/ZuExHookEventAnimation.h"
#include "hook/ZuExHookEventRippleTransition.h"
#include "hook/ZuExHookListViewRubberBandSelect.h"
#include "control/ZuItemTitleBar.h"
#include "control/ZuItemWindow.h"
#include "groupview/ZuItemGroupView.h"
#include "groupview/ZuItemGroupViewB.h"
#include "groupview/ZuItemGroupViewC.h"
#include "hook/ZuHookGroupElementModeChange.h"
#include "hook/ZuHookSyncModeOfAllChildren.h"
#include "hook/ZuHookSyncModeParent.h"
#include "hook/ZuHookTextDraw.h"
#include "item/ZuItemHook.h"
#include "item/ZuItemPlain.h"
#include "list/ZuItemTreeScrollView.h"
#include "list/ZuItemTreeView.h"
#include "list/ZuItemListBox.h"
#include "list/ZuItemListView.h"
#include "list/ZuItemListViewFreeHeight.h"
#include "platform/wigo/IIButton.h"

namespace {

struct CItemClass {
    const WCHAR* className;
    CZuItem* (*make)();
};

// Gives every item class a creator of the same signature, so that one array can hold them all. The
// new object is handed on as a raw pointer that nothing here keeps or deletes.
template <class T>
CZuItem* Make()
{
    return new T;
}

// Tested in this order. The classes of the controls, lists, trees and
// group views join here, in this order, as they are built:
// CZuItemButton, CZuItemScrollView, CZuItemListView,
// CZuItemListViewFreeHeight, CZuItemTextBox, CZuItemSlider,
// CZuItemProgressBar, CZuItemProgressCircle, CZuItemClockBox,
// CZuItemWindow, CZuItemCheckBox, CZuItemListBox, CZuItemComboBox,
// CZuItemTitleBar, CZuItemRadioGroup, CZuItemTab, CZuItemTabPage,
// CZuItemGroupView, CZuItemGroupViewB, CZuItemGroupViewC, CZuItemModal,
// CZuItemDrawDIB, CZuItemTreeView, CZuItemTreeScrollView,
// CZuItemSplitterView, CZuItemDevTool.
const CItemClass kItemClasses[] = {
    {u"CZuItemPlain", &Make<CZuItemPlain>},
    {u"CZuItemButton", &Make<CZuItemButton>},
    {u"CZuItemScrollView", &Make<CZuItemScrollView>},
    {u"CZuItemListView", &Make<CZuItemListView>},
    {u"CZuItemListViewFreeHeight", &Make<CZuItemListViewFreeHeight>},
    {u"CZuItemTextBox", &Make<CZuItemTextBox>},
    {u"CZuItemSlider", &Make<CZuItemSlider>},
    {u"CZuItemProgressBar", &Make<CZuItemProgressBar>},
    {u"CZuItemProgressCircle", &Make<CZuItemProgressCircle>},
    {u"CZuItemClockBox", &Make<CZuItemClockBox>},
    {u"CZuItemWindow", &Make<CZuItemWindow>},
    {u"CZuItemCheckBox", &Make<CZuItemCheckBox>},
    {u"CZuItemListBox", &Make<CZuItemListBox>},
    {u"CZuItemComboBox", &Make<CZuItemComboBox>},
    {u"CZuItemTitleBar", &Make<CZuItemTitleBar>},
    {u"CZuItemRadioGroup", &Make<CZuItemRadioGroup>},
    {u"CZuItemTab", &Make<CZuItemTab>},
    {u"CZuItemTabPage", &Make<CZuItemTabPage>},
    {u"CZuItemGroupView", &Make<CZuItemGroupView>},
    {u"CZuItemGroupViewB", &Make<CZuItemGroupViewB>},
    {u"CZuItemGroupViewC", &Make<CZuItemGroupViewC>},
    {u"CZuItemModal", &Make<CZuItemModal>},
    {u"CZuItemDrawDIB", &Make<CZuItemDrawDIB>},
    {u"CZuItemTreeView", &Make<CZuItemTreeView>},
    {u"CZuItemTreeScrollView", &Make<CZuItemTreeScrollView>},
    {u"CZuItemSplitterView", &Make<CZuItemSplitterView>},
    {u"CZuItemDevTool", &Make<CZuItemDevTool>},
};

// Unlike an item creator, an effect creator takes the item that the hook is made for.
struct CEffectClass {
    const WCHAR* className;
    CZuItemHook* (*create)(CItem* item);
};

// The effect hooks join here as they are built, in this order:
// CZuExHookEventAnimation, CZuExHookEventRippleTransition,
// CZuExHookListViewRubberBandSelect; each as {name, &CreateEffect<T>}.
template <class T>
CZuItemHook* CreateEffect(CItem* item)
{
    // The return converts the class's own pointer to CZuItemHook*, so CreateModule may return a
    // derived type and still fit the table.
    return T::CreateModule(item);
}
// The count must match the entries: with a larger count the spare entries would have a null
// className, which CreateHook would then compare against.
constexpr std::array<CEffectClass, 3> kEffectClasses{{
    {u"CZuExHookEventAnimation", &CreateEffect<CZuExHookEventAnimation>},
    {u"CZuExHookEventRippleTransition", &CreateEffect<CZuExHookEventRippleTransition>},
    {u"CZuExHookListViewRubberBandSelect", &CreateEffect<CZuExHookListViewRubberBandSelect>},
}};

// Compares whole names without regard to case, and the first match wins: "czuitemtab" finds
// CZuItemTab and never CZuItemTabPage. An unknown name gives null, but an empty one gives the
// plain item.
const CItemClass* FindItemClass(const CString& className)
{
    // Relies on CZuItemPlain staying the first entry of the table.
    if (className.IsEmpty())
        return &kItemClasses[0];  // the plain item
    for (const CItemClass& c : kItemClasses)
        if (className.CompareNoCase(c.className) == 0)
            return &c;
    return nullptr;
}

}  // namespace

// Null means either an unknown class name or a lack of memory; the caller can't tell which.
CZuItem* CZuClassFactory::NewItem(const CString& className)
{
    const CItemClass* found = FindItemClass(className);
    if (!found)
        return nullptr;
    // Only a failed allocation becomes null; any other exception from an item's constructor passes
    // through to the caller.
    try {
        return found->make();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<CZuClassFactory::HOOKTABLE>& CZuClassFactory::GetHookTable()
{
    // In this order after the button module; CZuHookColumnHeaderSort joins
    // before the mode-sync hooks when it lands.
    static const std::vector<HOOKTABLE> table{
        {CIIButton::GetClassNameW(), &CIIButton::CreateModule_},
        {CZuHookColumnHeaderSort::GetClassNameW(), &CZuHookColumnHeaderSort::CreateModule_},
        {CZuHookSyncModeParent::GetClassNameW(), &CZuHookSyncModeParent::CreateModule_},
        {CZuHookSyncModeOfAllChildren::GetClassNameW(), &CZuHookSyncModeOfAllChildren::CreateModule_},
        {CZuHookTextDraw::GetClassNameW(), &CZuHookTextDraw::CreateModule_},
        {CZuHookGroupElementModeChangeWithFocus::GetClassNameW(),
         &CZuHookGroupElementModeChangeWithFocus::CreateModule_},
    };
    return table;
}

// The lambda runs once, on the first call, so the map can be const and still be filled step by
// step.
const CZuClassFactory::CMapHookCreate& CZuClassFactory::GetHookMap()
{
    static const CMapHookCreate map = [] {
        CMapHookCreate m(10);
        m.InitHashTable(17);
        // From the last entry to the first: of two equal names the first wins.
        const std::vector<HOOKTABLE>& table = GetHookTable();
        // SetAt overwrites the value of a key already present. If entries 0 and 4 shared a name, 4
        // would be stored first and then replaced by 0; a forward loop would leave 4.
        for (auto it = table.rbegin(); it != table.rend(); ++it)
            m.SetAt(it->className, it->create);
        return m;
    }();
    return map;
}

CItemHookModule* CZuClassFactory::CreateHookModule(const CString& className, CItem* item)
{
    CreateHookFunc create = nullptr;
    // The item is tested first, so a creator never gets a null item and a null item doesn't cause
    // the map to be built.
    if (!item || !GetHookMap().Lookup(className, create))
        return nullptr;
    return create(item);
}

// An empty name has no default here, unlike in NewItem, and gives null.
CZuItemHook* CZuClassFactory::CreateHook(const CString& className, CItem* item)
{
    if (!item)
        return nullptr;
    // The first matching name ends the search, even if its creator returns null. Nothing is caught
    // here, so an exception from the creator reaches the caller.
    for (const CEffectClass& c : kEffectClasses)
        if (className.CompareNoCase(c.className) == 0)
            return c.create(item);
    return nullptr;
}
