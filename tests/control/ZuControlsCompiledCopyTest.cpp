// The controls' elements reach the compiled copy: a stage read back from
// the copy has the settings and the geometry that the XML gave.
#include <gtest/gtest.h>

#include <string>

#include "control/ZuItemComboBox.h"
#include "control/ZuItemSplitterView.h"
#include "control/ZuItemTab.h"
#include "control/ZuItemTitleBar.h"
#include "platform/wigo/IIGroupManager.h"
#include "platform/wigo/ItemsFloatingWnd.h"
#include "tests/support/StageScene.h"

namespace {

using zutest::U8;

// Most settings differ from their neighbours, such as the offset 1,2,3,4, so a value lost or
// swapped on the way through the copy changes the summary.
const char* const kSkin = R"(
    <BaseItem name="Main">
      <Item classname="CZuItemSplitterView" name="split">
        <Rect>0,0,206,100</Rect>
        <Item name="grip"><Rect>0,0,6,6</Rect></Item>
        <SplitterViewThumb name="grip"/>
        <SplitterViewSetting mode="rightleft" rule="sizeb" offset="1,2,3,4" rangea="10,150" rangeb="20,0"/>
        <SplitterViewClientItem kind="B">
          <Item name="inB"><Rect>1,2,11,12</Rect></Item>
        </SplitterViewClientItem>
      </Item>
      <Item classname="CZuItemTab" name="tab">
        <Rect>0,100,200,200</Rect>
        <Item classname="CZuItemTabPage" name="One"><Rect>0,20,200,100</Rect></Item>
        <Item classname="CZuItemTabPage" name="Two"><Rect>0,20,200,100</Rect><Visible>0</Visible></Item>
      </Item>
      <Item classname="CZuItemRadioGroup" name="radio">
        <Rect>210,0,300,30</Rect>
        <Item name="r1"><Rect>0,0,30,30</Rect></Item>
        <Item name="r2"><Rect>30,0,60,30</Rect></Item>
      </Item>
      <Item classname="CZuItemComboBox" name="combo">
        <Rect>210,40,300,60</Rect>
        <ListBoxDirection>up</ListBoxDirection>
        <ListBoxHeightMax>50</ListBoxHeightMax>
        <ListBoxWidth>120</ListBoxWidth>
        <ListBoxOffset>1,2</ListBoxOffset>
        <ListButtonWidth>20</ListButtonWidth>
        <ComboBoxEditable>1</ComboBoxEditable>
        <ListBox><AddString>a</AddString><AddString key="k">b</AddString></ListBox>
        <TextBox><Text>pick</Text></TextBox>
        <ListButton><Title>v</Title></ListButton>
      </Item>
      <Item classname="CZuItemModal" name="modal"><Rect>50,50,150,150</Rect><Visible>0</Visible></Item>
    </BaseItem>
    <BaseItem name="TitleBar" classname="CZuItemTitleBar">
      <TitleBarHeight>28</TitleBarHeight>
      <TitleBarSettings dblclk="0" rbuttondown="0"/>
      <TitleBarButtonSettings name="AppHelp" activenormal="a" activemaximized="b" inactivenormal="c"
                              inactivemaximized="d"/>
    </BaseItem>)";

// What the skin set, as one line.
std::string Summary(const zutest::CStageScene& scene, CZuStage& stage)
{
    // Each control adds its part only if it is found, so a missing one shows up as a gap in the
    // compared text.
    std::string out;
    auto* split = scene.Find<CZuItemSplitterView>("split");
    if (split) {
        const CIISplitterView::CSetting s = split->GetSetting();
        // The thumb is given by name in the skin. A count of 1 shows that "grip" was resolved to
        // an item, which must hold again after reading the copy.
        CItemPtrArray thumbs;
        split->GetSplitter()->GetThumbItem(thumbs);
        // One end of each range is enough to tell them apart: the last of "10,150" gives 150 and
        // the first of "20,0" gives 20.
        out += "split " + std::to_string(s.m_nMode) + std::to_string(s.m_nRule) + " " +
               ::testing::PrintToString(s.m_rcOffset) + " " + std::to_string(s.m_rangeA.GetLast()) + " " +
               std::to_string(s.m_rangeB.GetFirst()) + " thumbs " + std::to_string(thumbs.GetSize());
        // The parent's name shows where the item ended up: in the client item
        // "CZuItemSplitterView:B", not directly in the splitter. Its rectangle stays as the skin
        // gave it, relative to that parent.
        CItem* inB = scene.Find("inB");
        out += " inB " + (inB ? U8(inB->GetParent()->GetName()) + ::testing::PrintToString(inB->GetRect()) : "-");
        // Both start as null, so a side that isn't filled in prints "-". A's rectangle is
        // computed, not read: left and top are the offsets 1 and 2, the bottom is 100 - 4 = 96,
        // and the width 98 is half of 206 - 1 - 3 - 6, the last being the thumb's width.
        CItem *a = nullptr, *b = nullptr;
        split->GetClientItem(a, b);
        out += " A " + (a ? ::testing::PrintToString(a->GetRect()) : "-");
    }
    if (auto* page = scene.Find<CZuItemTabPage>("Two"))
        out += " pages " + std::to_string(scene.Find("One")->IsVisible()) + std::to_string(page->IsVisible());
    // The skin only lists r1 and r2 as children of the radio item; the 2 shows that the group took
    // both as its elements.
    if (CIIGroupManager* radio = CIIGroupManager::GetModule(scene.Find("radio")))
        out += " radio " + std::to_string(radio->GetElementCount());
    // "11" is the direction up and the editable flag. The button's rectangle (70,0,90,20) follows
    // from the settings: the combo is 90 wide and 20 high, and a button 20 wide at its right edge
    // starts at 90 - 20 = 70. The count and the text run together as "2pick".
    if (auto* combo = scene.Find<CZuItemComboBox>("combo"))
        out += " combo " + std::to_string(combo->GetListBoxDirection()) + std::to_string(combo->IsEditable()) + " " +
               std::to_string(combo->GetListBoxHeightMax()) + " " + std::to_string(combo->GetListBoxWidth()) + " " +
               ::testing::PrintToString(combo->GetListBoxOffset()) +
               ::testing::PrintToString(combo->GetListButton()->GetRect()) + " " + std::to_string(combo->GetCount()) +
               U8(combo->GetText());
    if (auto* bar = scene.Find<CZuItemTitleBar>("TitleBar")) {
        // Null when the bar has no settings for that button. Index 3 is the last of the four
        // modes, inactivemaximized, hence "d".
        const CZuItemTitleBar::CButtonModes* help = bar->GetButtonData(u"AppHelp");
        // The height is read from the stage's floating window and not from the bar, so it also
        // shows that the element reached the window. With both flags off and "d" the part reads
        // "2800d".
        out += " bar " + std::to_string(stage.GetItemsFloatingWnd()->GetTitleBarHeight()) +
               std::to_string(bar->IsDoubleClickEnabled()) + std::to_string(bar->IsRightButtonEnabled()) +
               (help ? U8((*help)[3]) : "-");
    }
    return out;
}

TEST(ControlsCompiledCopy, AStageFromTheCopyHasTheSettingsAndGeometryOfTheXml)
{
    CZuStage stage;
    zutest::CStageScene scene(stage);
    ASSERT_TRUE(scene.Load(kSkin, true));
    const std::string fromXml = Summary(scene, stage);
    // Pinning the text from the XML keeps the comparison after the reload from passing on two
    // summaries that are equally wrong or empty.
    EXPECT_EQ(fromXml, "split 12 (1,2,3,4) 150 20 thumbs 1 inB CZuItemSplitterView:B(1,2,11,12) A (1,2,99,96)"
                       " pages 10 radio 2 combo 11 50 120 (1,2)(70,0,90,20) 2pick bar 2800d");
    ASSERT_TRUE(scene.Reload());
    // Summary looks up every item anew, so nothing found before the reload is used after it.
    EXPECT_EQ(Summary(scene, stage), fromXml);
}

}  // namespace
