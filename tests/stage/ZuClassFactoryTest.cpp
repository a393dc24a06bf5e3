// The class factory: items by class name ignoring case, hook modules by
// exact name.
#include <gtest/gtest.h>

#include <memory>

#include "item/ZuItemPlain.h"
#include "platform/wigo/IIButton.h"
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
