// The free-height list view and the list box on a headless stage.
#include <gtest/gtest.h>

#include <string>

#include "hook/ZuHookTextDraw.h"
#include "item/ZuAttachModeManager.h"
#include "list/ZuItemListBox.h"
#include "list/ZuItemListViewFreeHeight.h"
#include "platform/winapi/MessageLoop.h"
#include "platform/wigo/IITextBox.h"
#include "tests/support/StageScene.h"

namespace {

struct ListBox : zutest::StageTest {
    // Runs the work waiting on this thread. Rows get their places and items there, so it has to
    // come before reading them.
    void Idle() { CThreadLoop::RunUntilIdle(); }
};

// Runs the same checks with a template that has a child and with an empty one; in both the rows
// must be plain items.
TEST_F(ListBox, FreeHeightRowsStackByTheirHeightsWithTheTemplateInEach)
{
    for (const char* element : {"<ListViewElement><ItemMode mode=\"Row\"/></ListViewElement>", "<ListViewElement/>"}) {
        SCOPED_TRACE(element);
        // A stage for each round, so that the second skin does not meet the items of the first.
        CZuStage own;
        zutest::CStageScene s(own);
        ASSERT_TRUE(s.Load(std::string(R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>
          <Item name="free" classname="CZuItemListViewFreeHeight"><Rect>0,0,150,200</Rect>)") +
                           element + "</Item></BaseItem>"));
        auto* list = s.Find<CZuItemListViewFreeHeight>("free");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetElementCount(), 0) << "the trial element is gone";
        ASSERT_EQ(list->CreateElements(3, nullptr), 3);
        // Row 2 keeps the default height of 20. The tops add up from the rows above: 0, then 10,
        // then 10 + 35 = 45, and row 2 ends at 45 + 20 = 65.
        list->SetElementHeight(0, 10);
        list->SetElementHeight(1, 35);
        Idle();
        EXPECT_EQ(list->GetElementIfExists(0)->GetRect(), CRect(0, 0, 150, 10));
        EXPECT_EQ(list->GetElementIfExists(1)->GetRect(), CRect(0, 10, 150, 45));
        EXPECT_EQ(list->GetElementIfExists(2)->GetRect(), CRect(0, 45, 150, 65));
        EXPECT_TRUE(dynamic_cast<CZuItemPlain*>(list->GetElementIfExists(2)));
        // Row 1 covers y 10 up to but not including 45, so 44 is its last pixel.
        EXPECT_EQ(list->GetNearElement(CPoint(5, 44)), 1);
        CStringArray names;
        list->GetClassNames(&names);
        // Class names are listed from the base to the derived class, so the item's own class comes
        // last.
        EXPECT_EQ(names[names.GetSize() - 1], u"CZuItemListViewFreeHeight");
        EXPECT_TRUE(list->ExistClassName(u"CItemListViewBase"));
        EXPECT_FALSE(list->ExistClassName(u"CItemListView")) << "not a list view with columns";
    }
}

// A box with two strings, of which only the first has a key and fits into its row. Rows are 20
// high without a header, and the blank of 4,2 shifts the list inside the box; the tests work out
// their mouse positions from these numbers.
std::string BoxSkin()
{
    return R"(<BaseItem name="Main"><Rect>0,0,320,240</Rect>
      <Item name="box" classname="CZuItemListBox"><Rect>0,0,100,100</Rect>
        <ListViewBlank>4,2</ListViewBlank>
        <ListView><ListElementSize>0,20</ListElementSize><ColumnHeight>0</ColumnHeight></ListView>
        <Command name="ListBoxSelectChanged" kind="Box" command="Sel" paramA="%bUserOperation%"/>
        <AddString key="k">short</AddString>
        <AddString>a string that is far too long to fit in the row</AddString>
      </Item></BaseItem>)";
}

TEST_F(ListBox, StringsBlankAndTheSelectionCommand)
{
    ASSERT_TRUE(scene.Load(BoxSkin()));
    Idle();
    auto* box = scene.Find<CZuItemListBox>("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetListViewBlank(), CRect(4, 2, 0, 0));
    ASSERT_EQ(box->GetStringCount(), 2);
    CString text, key;
    ASSERT_TRUE(box->GetString(1, text, key));
    EXPECT_EQ(key, u"") << "no key attribute";
    ASSERT_TRUE(box->GetString(0, text, key));
    EXPECT_EQ(key, u"k");
    CItemListView* list = box->GetListView();
    ASSERT_NE(list, nullptr);
    // The list fills the box less the blank: it starts at 4,2 and reaches the right and bottom
    // edges, where the blank is 0.
    EXPECT_EQ(list->GetRect(), CRect(4, 2, 100, 100));
    CItem* row = list->GetElementIfExists(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(dynamic_cast<CZuItemListBox::CZuItemTextBoxR*>(row));
    EXPECT_EQ(CIITextBox::GetModule(row)->GetText(), u"short");
    // Drops what was logged before, so that the comparison below sees only the command of the
    // click.
    scene.log.clear();
    // The point is relative to the box. Less the blank of 2, y 32 is 30 in the list, which is
    // inside the second row (20 to 40). The command ends in 1 because the user made the selection.
    scene.Click("box", CPoint(20, 32));
    EXPECT_EQ(box->GetCurSel(), 1);
    EXPECT_EQ(scene.log, (zutest::Log{"host:Box/Sel/1"}));
}

TEST_F(ListBox, ALongRowScrollsAfterTheMouseRestsOnItAndStopsWhenHidden)
{
    ASSERT_TRUE(scene.Load(BoxSkin()));
    Idle();
    CItemListView* list = scene.Find<CZuItemListBox>("box")->GetListView();
    CItem* shortRow = list->GetElementIfExists(0);
    CItem* longRow = list->GetElementIfExists(1);
    ASSERT_TRUE(shortRow && longRow);
    CZuHookTextDraw* shortText = CZuHookTextDraw::GetModule(shortRow);
    CZuHookTextDraw* longText = CZuHookTextDraw::GetModule(longRow);
    ASSERT_TRUE(shortText && longText);

    // Here y 8 is 6 in the list, the short first row; y 30 further down is 28, the long second
    // row.
    scene.Move("box", CPoint(20, 8));
    scene.Advance(999);
    EXPECT_FALSE(shortText->IsScrolling());
    scene.Advance(1500);
    EXPECT_FALSE(shortText->IsScrolling()) << "a text that fits does not scroll";

    scene.Move("box", CPoint(20, 30));
    scene.Advance(999);
    EXPECT_FALSE(longText->IsScrolling()) << "not before the hover delay";
    // Together 1201 ms after the move, by which time the scrolling must have begun.
    scene.Advance(201 + 1);
    EXPECT_TRUE(longText->IsScrolling());
    longRow->OnMouseHover();  // a second hover during the pass
    EXPECT_TRUE(longText->IsScrolling()) << "the pass goes on";
    // No time is advanced between hiding and the check, so the scrolling has to end within this
    // call.
    longRow->SetVisible(false);
    EXPECT_FALSE(longText->IsScrolling()) << "hiding the row stops it";
}

}  // namespace
