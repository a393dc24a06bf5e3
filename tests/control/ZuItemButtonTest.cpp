// The push button: its title drawn by the text hook and moved while the
// button is pushed, its click reaching the host, the focus rectangle, and
// its class names in the factory.
#include <gtest/gtest.h>

#include "control/ZuItemButton.h"
#include "platform/wigo/IIButton.h"
#include "platform/wigo/IITextBox.h"
#include "stage/ZuClassFactory.h"
#include "tests/control/ControlTestSupport.h"

using namespace controltest;

namespace {

// A 120 x 40 button "b" at (20, 20) titled "Play" in black, with `extra`
// elements.
CZuItemButton* LoadButton(zutest::CStageScene& scene, const std::string& extra)
{
    // The black text stands out from the light face, which is what InkOf relies on. `extra` comes
    // after the title and still inside the item, so it can hold any child element of the button.
    const std::string body = R"(<BaseItem name="Main"><Item name="b" classname="CZuItemButton">)"
                             R"(<Rect>20,20,140,60</Rect><Font><Color name="text">0,0,0</Color></Font>)"
                             R"(<TextDrawFormat align="Center" valign="Center"/><Title>Play</Title>)" +
                             extra + "</Item></BaseItem>";
    // An ASSERT can't be used in a function that returns a value. After a failed load the lookup
    // still runs, so callers check the result for null.
    EXPECT_TRUE(scene.Load(body));
    return scene.Find<CZuItemButton>("b");
}

struct Button : zutest::StageTest {
    CZuItemButton* Load(const std::string& extra) { return LoadButton(scene, extra); }
};

TEST(ButtonTitle, IsDrawnAndMovesByThePushedOffsetWhilePushed)
{
    // Two numbers replace the default offset, 0,0 included; an element that doesn't give two
    // numbers leaves the default (0, 1) in force.
    struct Case {
        const char* name;
        const char* extra;
        CPoint offset;
    } cases[] = {
        {"the default, one row lower", "", CPoint(0, 1)},
        {"DownOffset", "<DownOffset>2,3</DownOffset>", CPoint(2, 3)},
        {"DownOffset 0,0 keeps the place", "<DownOffset>0,0</DownOffset>", CPoint(0, 0)},
        {"one number is ignored", "<DownOffset>4</DownOffset>", CPoint(0, 1)},
        {"text is ignored", "<DownOffset>x,y</DownOffset>", CPoint(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stage of its own for each case, so no offset or pushed state carries over to the next.
        CZuStage stage;
        zutest::CStageScene scene(stage);
        CZuItemButton* button = LoadButton(scene, c.extra);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetButtonTitle(), u"Play");
        EXPECT_EQ(button->GetButtonTitleDrawOffsetPushed(), c.offset);
        const Ink atRest = InkOf(*button, kFace);
        // Without this, a title that is never drawn would pass below, as two empty sets are equal.
        EXPECT_GT(atRest.size(), 30u) << "the title is drawn";
        Press(*button);
        EXPECT_EQ(button->GetItemState(), CItem::STATE_PUSHED);
        // The whole set must match: with the offset (2, 3) a dot at (50, 15) has to be at (52, 18)
        // and no other may appear. This also needs the pushed face to keep the colour kFace, since
        // otherwise the background would count as ink.
        EXPECT_EQ(InkOf(*button, kFace), Shifted(atRest, c.offset));
        Release(*button);
        EXPECT_EQ(InkOf(*button, kFace), atRest) << "back at rest after the release";
    }
}

TEST_F(Button, TheTitleIsTheItemsTextAndANewOneIsDrawn)
{
    CZuItemButton* button = Load("");
    ASSERT_NE(button, nullptr);
    // The button's title and the text box module's text are one and the same, so a change through
    // the button must show up here too.
    EXPECT_EQ(CIITextBox::GetModule(button)->GetText(), u"Play");
    const Ink play = InkOf(*button, kFace);
    button->SetButtonTitle(u"Stop");
    EXPECT_EQ(CIITextBox::GetModule(button)->GetText(), u"Stop");
    EXPECT_NE(InkOf(*button, kFace), play);
    button->SetButtonTitle(u"");
    EXPECT_TRUE(InkOf(*button, kFace).empty()) << "an empty title draws nothing";
}

TEST_F(Button, AClickReachesTheHostAsItsClickCommand)
{
    ASSERT_NE(Load(R"(<Command name="Click" kind="Player" command="Play" paramA="%ItemName%"/>)"), nullptr);
    scene.Click("b");
    // %ItemName% in the skin is replaced by the name of the clicked item, "b", when the command is
    // sent.
    EXPECT_EQ(zutest::Take(scene.log), (zutest::Log{"host:Player/Play/b"}));
}

TEST_F(Button, TheFocusRectangleIsDrawnWhileTheEnabledButtonHasTheFocus)
{
    CZuItemButton* button = Load("<TabOrder>1</TabOrder>");
    ASSERT_NE(button, nullptr);
    const CPoint corner(0, 0);  // a dot of the dotted frame
    // Read before the focus is set, as the reference for the undotted pixel. InkOf can't serve
    // here, because it leaves out the item's outermost pixels, where the rectangle lies.
    const std::uint32_t frame = scene.Pixel("b", corner);
    button->SetFocusRight(true);
    ASSERT_TRUE(button->SetFocus());
    button->UpdateItem(false);
    EXPECT_EQ(scene.Pixel("b", corner), 0xFF000000u) << "focused: the dotted rectangle";
    EXPECT_EQ(scene.Pixel("b", CPoint(1, 0)), frame) << "every other pixel only";
    // The focus isn't moved away, so disabling alone has to remove the rectangle. The check is
    // only for "not black", as a disabled button's frame may have another colour.
    button->SetEnable(false);
    button->UpdateItem(false);
    EXPECT_NE(scene.Pixel("b", corner), 0xFF000000u) << "disabled: none";
}

TEST_F(Button, WithoutTabOrderNoFocusRectangleIsDrawn)
{
    CZuItemButton* button = Load("");
    ASSERT_NE(button, nullptr);
    const std::uint32_t frame = scene.Pixel("b", CPoint(0, 0));
    button->SetFocusRight(true);
    // The focus is really taken, as in the test above; the only difference is the missing
    // TabOrder, so that is what keeps the rectangle away.
    ASSERT_TRUE(button->SetFocus());
    button->UpdateItem(false);
    EXPECT_EQ(scene.Pixel("b", CPoint(0, 0)), frame);
}

TEST(ButtonClass, TheFactoryMakesItByNameWithItsClassNames)
{
    CZuClassFactory factory(nullptr);
    // The lower-case name shows that the lookup ignores case, while the class names below keep
    // their own spelling.
    std::unique_ptr<CZuItem> made(factory.NewItem(u"czuitembutton"));
    auto* button = dynamic_cast<CZuItemButton*>(made.get());
    ASSERT_NE(button, nullptr);
    CStringArray names;
    button->GetClassNames(&names);
    // Stops the test before the indexing if the list is shorter. The base class comes first.
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], u"CItem");
    EXPECT_EQ(names[1], u"CZuItemButton");
    EXPECT_TRUE(button->ExistClassName(u"CZuItemButton"));
    EXPECT_TRUE(button->ExistClassName(u"CItem"));
    EXPECT_FALSE(button->ExistClassName(u"CZuItemPlain"));
    EXPECT_NE(CIIButton::GetModule(button), nullptr) << "a button before it is created";
}

}  // namespace
