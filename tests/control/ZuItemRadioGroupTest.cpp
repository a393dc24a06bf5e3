// The radio group: its children form one single-selection group, and
// AddElement joins an item from elsewhere.
#include <gtest/gtest.h>

#include "control/ZuItemRadioGroup.h"
#include "platform/wigo/IIGroupManager.h"
#include "tests/support/StageScene.h"

namespace {

// The three children carry no group setting of their own; being inside the group is what joins
// them. "stranger" is the group's sibling and stays out until AddElement.
const char* const kScene = R"(
    <BaseItem name="Main">
      <Item classname="CZuItemRadioGroup" name="group">
        <Rect>10,10,130,40</Rect>
        <Item name="one"><Rect>0,0,30,30</Rect></Item>
        <Item name="two"><Rect>40,0,70,30</Rect></Item>
        <Item name="three"><Rect>80,0,110,30</Rect></Item>
      </Item>
      <Item name="stranger"><Rect>10,100,40,130</Rect></Item>
    </BaseItem>)";

struct RadioGroup : zutest::StageTest {
    void SetUp() override { ASSERT_TRUE(scene.Load(kScene)); }
    bool Selected(const char* name) const
    {
        // An item that has joined no group has no such module, which reads as not selected.
        const CIIGroupElement* element = CIIGroupElement::GetModule(scene.Find(name));
        return element && element->IsSelected();
    }
};

TEST_F(RadioGroup, OnlyTheLastChildClickedIsSelected)
{
    struct Case {
        const char* clicked;
        bool one, two, three;
    };
    // The clicks build on one another in a single scene, so each case also checks that the
    // previous selection was cleared.
    for (const Case c :
         {Case{"one", true, false, false}, Case{"three", false, false, true}, Case{"two", false, true, false}}) {
        SCOPED_TRACE(c.clicked);
        scene.Click(c.clicked);
        EXPECT_EQ(Selected("one"), c.one);
        EXPECT_EQ(Selected("two"), c.two);
        EXPECT_EQ(Selected("three"), c.three);
    }
}

TEST_F(RadioGroup, AddElementJoinsAnItemFromElsewhere)
{
    auto* group = scene.Find<CZuItemRadioGroup>("group");
    ASSERT_NE(group, nullptr);
    group->AddElement(scene.Find("stranger"));
    // A null item is ignored: the count below is the three children plus "stranger".
    group->AddElement(nullptr);
    EXPECT_EQ(group->GetGroupManager()->GetElementCount(), 4);
    // Selects a child first, so that the click on "stranger" has a selection to take away.
    scene.Click("two");
    scene.Click("stranger");
    EXPECT_TRUE(Selected("stranger"));
    EXPECT_FALSE(Selected("two"));
}

}  // namespace
