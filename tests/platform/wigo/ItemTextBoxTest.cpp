// The text box base control: its text is the CIITextBox text, and a
// change is raised once on the item and its hook modules.
#include <gtest/gtest.h>

#include "platform/wigo/IITextBox.h"
#include "platform/wigo/ItemTextBox.h"

namespace {

// Counts the changes the item itself hears of; the hook below counts the same changes on its side,
// so a test can see that neither is skipped or called twice.
struct CCountingBox : CItemTextBox {
    void OnTextBoxChangeText() override { ++own; }
    int own = 0;
};

struct CTextHook : CModuleStatics<CTextHook, CItemHookModule> {
    explicit CTextHook(CItem* item) : CModuleStatics(item) {}
    void OnTextBoxChangeText() override { ++count; }
    int count = 0;
};

TEST(ItemTextBox, SetTextRaisesTheChangeOnceOnTheItemAndItsHooks)
{
    CCountingBox box;
    auto* hook = CTextHook::CreateModule(&box);
    EXPECT_EQ(box.GetText(), u"");
    box.SetText(u"One");
    EXPECT_EQ(box.GetText(), u"One");
    // The test never creates a CIITextBox module, so finding one here shows that the box brings
    // its own and keeps its text there.
    EXPECT_EQ(CIITextBox::GetModule(&box)->GetText(), u"One");
    EXPECT_EQ(box.own, 1);
    EXPECT_EQ(hook->count, 1);
    box.SetText(u"One");
    EXPECT_EQ(box.own, 1) << "an unchanged text raises nothing";
    EXPECT_EQ(hook->count, 1);
    // Going from "One" to an empty text is a change like any other and raises the count to 2.
    box.SetText(u"");
    EXPECT_EQ(box.own, 2);
    EXPECT_EQ(box.GetText(), u"");
}

TEST(ItemTextBox, AppendsItsClassNameAfterCItems)
{
    CItemTextBox box;
    CStringArray names;
    box.GetClassNames(&names);
    // The base class adds its name first and the derived class appends, so the last entry is the
    // most derived one.
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], u"CItem");
    EXPECT_EQ(names[1], u"CItemTextBox");
    EXPECT_TRUE(box.ExistClassName(u"CItemTextBox"));
    EXPECT_TRUE(box.ExistClassName(u"CItem"));
    EXPECT_FALSE(box.ExistClassName(u"CItemCheckBox"));
}

}  // namespace
