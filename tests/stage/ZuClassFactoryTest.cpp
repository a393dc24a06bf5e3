// The class factory: items by class name ignoring case, every item class
// of the system made by its name, hook modules by exact name.
#include <gtest/gtest.h>

#include <array>

#include <iterator>
#include <memory>

#include "item/ZuItemPlain.h"
#include "platform/afx/Array.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/Item.h"
#include "stage/ZuClassFactory.h"

namespace {

TEST(CZuClassFactory, ItemClassNamesIgnoreCase)
{
    CZuClassFactory factory(nullptr);
    for (const char16_t* name : {u"CZuItemPlain", u"czuitemplain", u"CZUITEMPLAIN", u""}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        std::unique_ptr<CZuItem> item(factory.NewItem(name));
        ASSERT_NE(item, nullptr);
        EXPECT_NE(dynamic_cast<CZuItemPlain*>(item.get()), nullptr);
        EXPECT_FALSE(item->GetItem()->IsCreated()) << "only constructed";
    }
    for (const char16_t* name : {u"CZuItemPlainX", u"CZuItemPlai", u"CItem", u"Unknown"})
        EXPECT_EQ(factory.NewItem(name), nullptr) << CString(name);
}

// The system's item classes, in the factory's order, each made by its name.
constexpr const char16_t* kBuiltItemClasses[] = {
    u"CZuItemPlain",
    u"CZuItemButton",
    u"CZuItemScrollView",
    u"CZuItemListView",
    u"CZuItemListViewFreeHeight",
    u"CZuItemTextBox",
    u"CZuItemSlider",
    u"CZuItemProgressBar",
    u"CZuItemProgressCircle",
    u"CZuItemClockBox",
    u"CZuItemWindow",
    u"CZuItemCheckBox",
    u"CZuItemListBox",
    u"CZuItemComboBox",
    u"CZuItemTitleBar",
    u"CZuItemRadioGroup",
    u"CZuItemTab",
    u"CZuItemTabPage",
    u"CZuItemGroupView",
    u"CZuItemGroupViewB",
    u"CZuItemGroupViewC",
    u"CZuItemModal",
    u"CZuItemDrawDIB",
    u"CZuItemTreeView",
    u"CZuItemTreeScrollView",
    u"CZuItemSplitterView",
    u"CZuItemDevTool",
};

// Item classes of the system that are not built yet: the factory knows no
// such name, and a skin naming one fails to load that item. A class that is
// built moves from here to the table above.
// Every class is built now: the table is empty.
constexpr std::array<const char16_t*, 0> kItemClassesNotBuilt{};

TEST(CZuClassFactory, EveryItemClassIsMadeByItsNameAndReportsItsOwnClassNames)
{
    EXPECT_EQ(std::size(kBuiltItemClasses) + std::size(kItemClassesNotBuilt), 27u);
    CZuClassFactory factory(nullptr);
    for (const char16_t* name : kBuiltItemClasses) {
        SCOPED_TRACE(CString(name).ToUtf8());
        std::unique_ptr<CZuItem> item(factory.NewItem(name));
        ASSERT_NE(item, nullptr);
        const CItem* base = item->GetItem();
        ASSERT_NE(base, nullptr);
        CStringArray names;
        base->GetClassNames(&names);
        ASSERT_GE(names.GetSize(), 2);
        EXPECT_EQ(names[0], u"CItem");
        EXPECT_EQ(names[names.GetSize() - 1], CString(name)) << "its own name last";
        EXPECT_TRUE(base->ExistClassName(name));
        EXPECT_TRUE(base->ExistClassName(u"CItem"));
        EXPECT_FALSE(base->ExistClassName(u"CZuItemNoSuchClass"));
    }
    for (const char16_t* name : kItemClassesNotBuilt)
        EXPECT_EQ(factory.NewItem(name), nullptr) << CString(name).ToUtf8() << " is built: move it to the built table";
}

TEST(CZuClassFactory, HookModulesByExactNameFoundOrMade)
{
    CZuClassFactory factory(nullptr);
    ASSERT_FALSE(CZuClassFactory::GetHookTable().empty());
    EXPECT_EQ(CZuClassFactory::GetHookTable()[0].className, u"CIIButton");

    CItem item;
    CItemHookModule* button = factory.CreateHookModule(u"CIIButton", &item);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button, CIIButton::GetModule(&item));
    EXPECT_EQ(factory.CreateHookModule(u"CIIButton", &item), button) << "the same module again";
    EXPECT_EQ(item.GetHookModuleCount(), 1);
    EXPECT_EQ(factory.CreateHookModule(u"ciibutton", &item), nullptr);
    EXPECT_EQ(factory.CreateHookModule(u"Unknown", &item), nullptr);
    EXPECT_EQ(factory.CreateHookModule(u"CIIButton", nullptr), nullptr);
    EXPECT_EQ(factory.CreateHook(u"Unknown", &item), nullptr);
    EXPECT_EQ(item.GetHookModuleCount(), 1);
}

}  // namespace
