// The button module's title is the item's CIITextBox text: setting it
// raises the text change once, reading it makes nothing.
#include <gtest/gtest.h>

#include "platform/wigo/IIButton.h"
#include "platform/wigo/IITextBox.h"

namespace {

// Sits on the same item as the button, so it counts the item's text changes whichever module made
// them.
struct CTextChanges : CModuleStatics<CTextChanges, CItemHookModule> {
    explicit CTextChanges(CItem* item) : CModuleStatics(item) {}
    void OnTextBoxChangeText() override { ++count; }
    int count = 0;
};

TEST(ButtonTitle, IsTheItemsTextAndAChangeIsRaisedOnce)
{
    CItem item;
    CIIButton* button = CIIButton::CreateModule(&item);
    auto* changes = CTextChanges::CreateModule(&item);
    EXPECT_EQ(button->GetButtonTitle(), u"");
    // The title was read just above. SetButtonTitle below is the call that creates the text box.
    EXPECT_EQ(CIITextBox::GetModule(&item), nullptr) << "reading makes no text box";

    button->SetButtonTitle(u"Play");
    ASSERT_NE(CIITextBox::GetModule(&item), nullptr);
    EXPECT_EQ(CIITextBox::GetModule(&item)->GetText(), u"Play");
    EXPECT_EQ(changes->count, 1);
    button->SetButtonTitle(u"Play");
    EXPECT_EQ(changes->count, 1) << "an equal title raises nothing";

    // This write goes past the button, so a copy of the title kept in the button would show up as
    // the old "Play".
    CIITextBox::GetModule(&item)->SetText(u"Stop");
    EXPECT_EQ(button->GetButtonTitle(), u"Stop") << "the text is the title";
}

}  // namespace
