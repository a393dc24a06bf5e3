// The tree view on a headless stage on the manual clock: rows made for the
// model and laid out, clicks that expand, select and focus, the modes and
// commands of the rows, center focus, model changes mirrored, and the
// lifetimes of the view and the tree.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "item/ZuAttachModeManager.h"
#include "list/ZuItemTreeView.h"
#include "list/ZuItemTreeScrollView.h"
#include "tests/support/Print.h"
#include "tests/support/StageScene.h"
#include "tests/support/TestTmp.h"
#include "xml/XMLNodeDataMaster.h"

using namespace zutest;

namespace {

using CRow = CZuItemTreeView::CElement;

// The types "A" and "B" send "Tree/Select" with their type when their row
// gains or loses the selection; "Sel" has a text whose layout exists for
// "Selected" only.
const char* const kTypes = R"(
        <TreeViewElementSettings name="A">
          <Commands name="TreeViewSelectChanged"><Command kind="Tree" command="Select" paramA="A"/></Commands>
        </TreeViewElementSettings>
        <TreeViewElementSettings name="B">
          <Commands name="TreeViewSelectChanged"><Command kind="Tree" command="Select" paramA="B"/></Commands>
        </TreeViewElementSettings>
        <TreeViewElementSettings name="Sel">
          <TreeViewElementText name="t" rect="0,0,50,10" text="x">
            <ElementMode mode="Selected"><Rect>5,5,25,9</Rect></ElementMode>
            <AutoRearrange><AutoRearrange><AllSide>1,1,1,1</AllSide></AutoRearrange></AutoRearrange>
          </TreeViewElementText>
        </TreeViewElementSettings>
        <TreeViewElementSettings/>)";

// The argument is pasted unchanged into the opening TreeView tag, so it must be empty or
// well-formed XML attributes with their own quotes. The last settings entry of the pasted types
// has no name.
std::string TreeSkin(const std::string& treeViewAttributes)
{
    return R"(<BaseItem name="Main"><Item classname="CZuItemTreeView" name="tree"><Rect>0,0,200,300</Rect>
      <TreeView )" +
           treeViewAttributes + ">" + kTypes + "</TreeView></Item></BaseItem>";
}

// A view "tree" 200 x 300 and a tree of root (expanded) > A (> A1), B.
struct TreeView : StageTest {
    void SetUp() override { Build(""); }
    // Loads the skin and fills the model but does not connect the two; that waits for Show. A test
    // can therefore still add elements or expand them before the view makes its rows.
    void Build(const std::string& attributes)
    {
        ASSERT_TRUE(scene.Load(TreeSkin(attributes)));
        view = scene.Find<CZuItemTreeView>("tree");
        ASSERT_NE(view, nullptr);
        tree.Initialize(u"root");
        root = tree.GetElementRoot();
        root->Expand(true);
        a = tree.AddChildElement(root, u"A", -1);
        a1 = tree.AddChildElement(a, u"A1", -1);
        b = tree.AddChildElement(root, u"B", -1);
    }
    // The log is emptied at the end, so a later Take returns only the commands sent after the tree
    // was first shown.
    void Show()
    {
        view->Initialize(&tree);
        Settle();
    }
    // The moves and fades run to their end.
    void Settle()
    {
        scene.Advance(500);
        Take(scene.log);
    }
    // Dereferences the row, so the element must have one at the time of the call. Elements that
    // are not attached to a view have none.
    CRect RectOf(const CZuTreeListElement* e) const { return Row(e)->GetRect(); }
    // The lookup goes through the element's own back pointer, not through the view's children. The
    // result is null when the element has no row, because a dynamic_cast of a null pointer stays
    // null.
    CRow* Row(const CZuTreeListElement* e) const { return dynamic_cast<CRow*>(e->GetView()); }
    std::string Mode(const CZuTreeListElement* e) const { return U8(CZuAttachModeManager::GetMode(Row(e))); }
    // Clicks the middle of the row. Unlike Settle it leaves the log alone, so the commands the
    // click sent can be read afterwards with Take.
    void ClickRow(const CZuTreeListElement* e)
    {
        CRow* row = Row(e);
        ASSERT_NE(row, nullptr);
        scene.Click("tree", row->GetRectResult().CenterPoint());
        scene.Advance(500);
    }

    CZuItemTreeView* view = nullptr;
    // A member of the derived fixture, so its destructor runs before that of the StageTest base.
    CZuTreeList tree;
    // This pointer and the three below are borrowed from the tree. They must not be used once
    // their element has been deleted from it.
    CZuTreeListElement* root = nullptr;
    CZuTreeListElement* a = nullptr;
    CZuTreeListElement* a1 = nullptr;
    CZuTreeListElement* b = nullptr;
};

TEST_F(TreeView, RowsStackUnderAHiddenRootAndSizeTheView)
{
    Show();
    // One level of depth indents by 20, the right margin is 20, a row is 30 high and gaps are 3. A
    // spans 3 to 33, B starts at 33 + 3 = 36 and ends at 66, and one more gap gives the view its
    // height of 69.
    EXPECT_EQ(RectOf(a), CRect(20, 3, 180, 33));
    EXPECT_EQ(RectOf(b), CRect(20, 36, 180, 66));
    EXPECT_EQ(view->GetRect().Size(), CSize(200, 69));
    // The row of A1 exists although its parent is collapsed: collapsing hides rows, it does not
    // remove them.
    EXPECT_FALSE(Row(a1)->IsVisible()) << "under a collapsed element";
    EXPECT_FALSE(view->GetRootElement()->IsVisible());
    // The names tell rows apart by their children when the tree is attached: A has A1 and is a
    // "Composite", B has none and is a "Leaf".
    EXPECT_EQ(U8(view->GetRootElement()->GetName()), "Root");
    EXPECT_EQ(U8(Row(a)->GetName()), "Composite");
    EXPECT_EQ(U8(Row(b)->GetName()), "Leaf");
    EXPECT_EQ(tree.GetView(), view);

    // With no visible row left, the size falls to 20 x 3, the same numbers as the right margin and
    // one gap.
    root->Expand(false);
    Settle();
    EXPECT_EQ(view->GetRect().Size(), CSize(20, 3)) << "a collapsed root shows no row";
    EXPECT_FALSE(Row(a)->IsVisible());
    EXPECT_FALSE(Row(b)->IsVisible());

    root->Expand(true);
    Settle();
    EXPECT_EQ(RectOf(a), CRect(20, 3, 180, 33)) << "full rows again, not rows of the shrunk view";
    EXPECT_EQ(view->GetRect().Size(), CSize(200, 69));
}

TEST_F(TreeView, AClickExpandsSelectsFocusesAndBothRowsSendTheirCommand)
{
    Show();
    // Nothing was selected before, so only the row that gains the selection sends its command.
    ClickRow(b);
    EXPECT_EQ(Take(scene.log), (Log{"host:Tree/Select/B"}));
    EXPECT_EQ(Mode(b), "Focused");

    ClickRow(a);
    EXPECT_EQ(Take(scene.log), (Log{"host:Tree/Select/B", "host:Tree/Select/A"})) << "the row that loses it first";
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_EQ(tree.GetElementSelected(), a);
    EXPECT_EQ(tree.GetElementFocused(), a);
    EXPECT_EQ(Mode(a), "Focused");
    EXPECT_EQ(Mode(b), "Normal");
    EXPECT_TRUE(Row(a1)->IsVisible());
    // Depth 2 indents by 2 x 20 = 40 while the right edge stays at 180. A1 takes the place B had,
    // 36 to 66, and B moves down by 30 + 3 to 69.
    EXPECT_EQ(RectOf(a1), CRect(40, 36, 180, 66));
    EXPECT_EQ(RectOf(b), CRect(20, 69, 180, 99));

    // A second click on the same row collapses it again. A1 is hidden but still moved: its top
    // becomes 6, which is A's top of 3 plus a gap of 3, and its left edge keeps the indent of 40.
    ClickRow(a);
    EXPECT_FALSE(a->IsExpanded());
    EXPECT_FALSE(Row(a1)->IsVisible());
    EXPECT_EQ(RectOf(a1).TopLeft(), CPoint(40, 6)) << "gathered at the row's corner";
    EXPECT_EQ(RectOf(b), CRect(20, 36, 180, 66));
    EXPECT_EQ(Take(scene.log), Log{}) << "the selection stayed";
}

TEST_F(TreeView, ModesFollowSelectionAndFocusApart)
{
    Show();
    // Selection and focus are set on the tree directly, since a click would give both to the same
    // row. A row with both reads "Focused", so "Selected" can be seen only on a row without the
    // focus. Ten milliseconds are enough for the mode; the moves are not waited for.
    tree.SelectElement(a);
    scene.Advance(10);
    EXPECT_EQ(Mode(a), "Selected");
    tree.FocusElement(b);
    scene.Advance(10);
    EXPECT_EQ(Mode(b), "Focused");
    EXPECT_EQ(Mode(a), "Selected");
}

struct TreeViewSettings : TreeView {
    // Left empty so that each test calls Build itself, once, with its own attributes. With the
    // inherited SetUp the skin would be loaded and the tree filled a second time.
    void SetUp() override {}
};

TEST_F(TreeViewSettings, ASideMarginSpansTheSelectedRowWhateverItsDepth)
{
    // The margin replaces indent and right margin of the selected row: left 5 and right 200 - 5 =
    // 195, where depth 2 would give 40 and 180. Top and height stay as they were, and the
    // unselected A keeps its normal rectangle.
    Build("elementsidemarginselected=\"5\"");
    a->Expand(true);
    Show();
    tree.SelectElement(a1);
    Settle();
    EXPECT_EQ(RectOf(a1), CRect(5, 36, 195, 66));
    EXPECT_EQ(RectOf(a), CRect(20, 3, 180, 33));
}

TEST_F(TreeViewSettings, CenterFocusKeepsTheSelectedRowInTheMiddle)
{
    // The view is 300 high, so its middle is 150. Without a selection the rows start one gap below
    // it, at 153, and the offset of 10 is not applied. With B selected the middle moves to 160 and
    // B, now 40 high, spans 140 to 180. The extra 4 widens both gaps to 7, so A ends at 133 and C
    // starts at 187.
    Build("centerfocus=\"1\" vcenteroffset=\"10\" elementvcenteroffset=\"4\" elementheightselected=\"40\"");
    CZuTreeListElement* c = tree.AddChildElement(root, u"C", -1);
    Show();
    EXPECT_EQ(RectOf(a), CRect(20, 153, 180, 183)) << "from the middle, nothing selected";
    tree.SelectElement(b);
    Settle();
    const CRect selected = Row(b)->GetRect();
    EXPECT_EQ(selected.Height(), 40);
    EXPECT_EQ((selected.top + selected.bottom) / 2, 150 + 10);
    // A plain shift would keep the gaps of 3 above and below.
    EXPECT_EQ(RectOf(a).bottom, selected.top - 3 - 4);
    EXPECT_EQ(RectOf(c).top, selected.bottom + 3 + 4);
    EXPECT_EQ(view->GetRect().Size(), CSize(200, 300)) << "the view keeps its size";
}

TEST_F(TreeViewSettings, ATypeWithOnlyASelectedLayoutShowsTheEmptyModesOtherwise)
{
    Build("");
    CZuTreeListElement* s = tree.AddChildElement(root, u"Sel", -1);
    Show();
    CRow* row = Row(s);
    ASSERT_NE(row, nullptr);
    CString text = row->GetElementText();
    EXPECT_EQ(U8(text), "x");
    // The row is 160 x 30: the empty mode's rule is 1 inside every side.
    tree.SelectElement(s);
    // Focus wins over selection in the mode, so it is cleared to let the row reach "Selected".
    tree.FocusElement(nullptr);
    Settle();
    EXPECT_EQ(Mode(s), "Selected");
    // Selected: the fixed rectangle of its own mode; focused: the empty one.
    const ZuEx::CZuElementDraw* draw = row->GetModeData().GetElementDraw();
    EXPECT_EQ(draw->GetInfoRect(0), CRect(5, 5, 25, 9));
    tree.FocusElement(s);
    Settle();
    // The empty mode ignores both the base rectangle 0,0,50,10 and the "Selected" one: 160 - 1 =
    // 159 and 30 - 1 = 29.
    EXPECT_EQ(draw->GetInfoRect(0), CRect(1, 1, 159, 29));
}

TEST_F(TreeView, ModelChangesAreMirroredAndIndexesKeepMatching)
{
    Show();
    // Held through all the changes below; the root's row stays the same object while its children
    // come and go.
    const CRow* rootRow = view->GetRootElement();
    CZuTreeListElement* late = tree.AddChildElement(root, u"late", 1);
    Settle();
    ASSERT_EQ(rootRow->GetChildCount(), 3);
    EXPECT_EQ(rootRow->GetChild(1)->GetElementData(), late);
    EXPECT_EQ(U8(rootRow->GetChild(1)->GetName()), "") << "a row made later stays unnamed";

    // Removing only detaches: the row goes, but the element lives on and is inserted again below.
    // Deleting, used further down, ends the element. The checks follow without Settle because the
    // rows change at once and only their rectangles need the clock.
    tree.RemoveChildElement(root, late);
    ASSERT_EQ(rootRow->GetChildCount(), 2) << "a removed element loses its row";
    EXPECT_EQ(late->GetView(), nullptr);
    tree.InsertChildElement(root, late, 0);
    ASSERT_EQ(rootRow->GetChildCount(), 3) << "one new row";
    EXPECT_EQ(rootRow->GetChild(0)->GetElementData(), late);

    // A is deleted together with its child A1. The root now holds "late" at 0 and B at 1, so the
    // delete by index 0 below hits "late" and leaves B.
    tree.DeleteChildElement(root, a);
    ASSERT_EQ(rootRow->GetChildCount(), 2);
    EXPECT_EQ(rootRow->GetChild(1)->GetElementData(), b);
    tree.DeleteChildElementByIndex(root, 0);
    ASSERT_EQ(rootRow->GetChildCount(), 1);
    EXPECT_EQ(rootRow->GetChild(0)->GetElementData(), b);
    Settle();
    // B has become the first row and moves up to the place A had at the start.
    EXPECT_EQ(RectOf(b), CRect(20, 3, 180, 33));
    tree.DeleteAllChildElements(root);
    EXPECT_EQ(rootRow->GetChildCount(), 0);
    Settle();
    EXPECT_EQ(view->GetRect().Size(), CSize(20, 3));
}

TEST_F(TreeView, ATreeDeletedFirstLeavesTheViewWorking)
{
    // Made on the heap so that it can be deleted while the view is still attached to it; the
    // fixture's own tree would outlive the test body.
    auto* own = new CZuTreeList;
    own->Initialize(u"r");
    own->GetElementRoot()->Expand(true);
    CZuTreeListElement* x = own->AddChildElement(own->GetElementRoot(), u"A", -1);
    view->Initialize(own);
    Settle();
    ASSERT_NE(Row(x), nullptr);
    delete own;
    EXPECT_EQ(view->GetTreeList(), nullptr);
    EXPECT_EQ(view->GetRootElement()->GetElementData(), nullptr);
    EXPECT_EQ(view->GetRootElement()->GetChildCount(), 0) << "the rows went with their elements";
    // Layout and a click must both work with no tree attached and a root row that has no element.
    view->RecalculateListElementRect();
    scene.Click("tree", CPoint(10, 1));
    EXPECT_EQ(view->GetRect().Size(), CSize(20, 3)) << "no rows";
    // The view has shrunk to 20 x 3. It gets its size back before the second tree is attached, so
    // that a row is again 200 - 20 - 20 = 160 wide.
    view->SetSize(CSize(200, 300));
    view->Initialize(&tree);
    Settle();
    EXPECT_EQ(RectOf(a), CRect(20, 3, 180, 33));
}

TEST_F(TreeView, AViewDestroyedFirstIsNoLongerTheTreesView)
{
    Show();
    // The view goes with the stage, so the fixture's view pointer must not be used from here on.
    // The tree and its elements must have dropped their back pointers, or the two model changes at
    // the end would reach destroyed rows.
    stage.Destroy();
    EXPECT_EQ(tree.GetView(), nullptr);
    EXPECT_EQ(a->GetView(), nullptr);
    tree.AddChildElement(root, u"after", -1);
    tree.DeleteChildElement(root, a);
}

TEST(TreeViewRow, WithoutAStageTheDataPathIsEmpty)
{
    CRow row(nullptr);
    row.Init();
    // A value is planted first, so the empty path at the end shows that loading overwrote it and
    // not merely that it was never set.
    row.GetModeData().SetDefaultDataPath(u"stale/");
    const std::string path = TmpDir() + "/row.xml";
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before it is opened as XML.
    std::ofstream(path) << "<Row><TreeViewElementImage name='i' file='pic.png'/></Row>";
    CXMLNodeDataMaster master;
    ASSERT_TRUE(master.OpenFileXML(CString::FromUtf8(path)));
    row.XMLLoad(master);
    EXPECT_EQ(U8(row.GetModeData().GetDefaultDataPath()), "");
    EXPECT_EQ(row.GetMargin(), CPoint(3, 3));
}

}  // namespace

namespace {

// A skin with a tree view of "Folder" rows: an icon shown only when the row
// is focused, a label per mode, a command on every selection change.
const char* const kFolderSkin = R"(<BaseItem name="Main"><Item classname="CZuItemTreeView" name="tree">
  <Rect>0,0,200,300</Rect>
  <TreeView>
    <TreeViewElementSettings name="Folder">
      <Commands name="TreeViewSelectChanged"><Command kind="Tree" command="Select" paramA="%ItemName%"/></Commands>
      <TreeViewElementImage name="icon" rect="2,2,6,6" file="dot.png">
        <ElementMode mode="Normal"><Visible>0</Visible></ElementMode>
        <ElementMode mode="Selected"><Visible>0</Visible></ElementMode>
        <ElementMode mode="Focused"><Rect>2,2,6,6</Rect></ElementMode>
      </TreeViewElementImage>
      <TreeViewElementText name="label" rect="10,0,150,30" text="folder">
        <ElementMode mode="Normal"><Value>closed</Value></ElementMode>
        <ElementMode mode="Focused">
          <Value>open</Value>
          <Font><Height>-12</Height><FaceName>DejaVu Sans</FaceName></Font>
        </ElementMode>
      </TreeViewElementText>
    </TreeViewElementSettings>
  </TreeView>
</Item></BaseItem>)";

struct TreeViewSkin : StageTest {
    void SetUp() override
    {
        // The skin names its icon by file only, so the picture is written to the temporary
        // directory before any test loads the skin. Its 4 x 4 pixels match the icon's rectangle
        // from 2,2 to 6,6.
        CKDib dot;
        ASSERT_TRUE(dot.Create(4, 4, RGB(255, 0, 0)));
        ASSERT_TRUE(dot.SaveAsPng(CString::FromUtf8(TmpDir() + "/dot.png")));
    }
};

TEST_F(TreeViewSkin, RowsFromTheSkinAndFromItsCompiledCopy)
{
    ASSERT_TRUE(scene.Load(kFolderSkin, true));
    // Both passes run the same checks; the first ends by reloading the scene for the second. The
    // view is looked up anew in each pass and never carried across the reload, and each pass fills
    // its own tree.
    for (const char* from : {"the skin", "the compiled copy"}) {
        SCOPED_TRACE(from);
        auto* view = scene.Find<CZuItemTreeView>("tree");
        ASSERT_NE(view, nullptr);
        CZuTreeList tree;
        tree.Initialize(u"");
        CZuTreeListElement* root = tree.GetElementRoot();
        root->Expand(true);
        CZuTreeListElement* f1 = tree.AddChildElement(root, u"Folder", -1);
        tree.AddChildElement(f1, u"Folder", -1);
        CZuTreeListElement* f3 = tree.AddChildElement(root, u"Folder", -1);
        view->Initialize(&tree);
        scene.Advance(500);
        auto* row1 = dynamic_cast<CRow*>(f1->GetView());
        auto* row3 = dynamic_cast<CRow*>(f3->GetView());
        ASSERT_TRUE(row1 && row3);
        EXPECT_EQ(U8(row1->GetElementText()), "closed");

        // The middle of the first row, which spans 20 to 180 and 3 to 33. The placeholder in the
        // command becomes the row's name, "Composite", because f1 has a child.
        scene.Click("tree", CPoint(100, 18));
        scene.Advance(500);
        EXPECT_EQ(Take(scene.log), (Log{"host:Tree/Select/Composite"}));
        EXPECT_TRUE(f1->IsExpanded());
        EXPECT_EQ(U8(CZuAttachModeManager::GetMode(row1)), "Focused");
        EXPECT_EQ(U8(row1->GetElementText()), "open");
        EXPECT_EQ(U8(row3->GetElementText()), "closed");
        EXPECT_EQ(CRect(row1->GetRect()), CRect(20, 3, 180, 33));
        // The nested folder has opened at 36 to 66 and pushed this row from 36 down to 69.
        EXPECT_EQ(CRect(row3->GetRect()), CRect(20, 69, 180, 99));
        // The icon starts 2 inside the row's corner at (20, 3) and so covers 22 to 26 across and 5
        // to 9 down. The second probe is the same spot in the other row, 69 + 3 = 72. The mask
        // drops the top byte of the pixel.
        EXPECT_EQ(scene.Pixel("tree", CPoint(23, 6)) & 0xFFFFFFu, 0xFF0000u) << "the focused row's icon";
        EXPECT_NE(scene.Pixel("tree", CPoint(23, 72)) & 0xFFFFFFu, 0xFF0000u) << "no icon on the others";
        // Compared as a std::string, since comparing the two pointers would not compare the text.
        if (std::string(from) == "the skin") {
            ASSERT_TRUE(scene.Reload());
        }
    }
}

}  // namespace

namespace {

TEST_F(TreeView, InsideAScrollViewTheMapIsSizedInsteadOfTheView)
{
    // Made in code and not by the skin, and deleted by the test itself at the end. The tree goes
    // to the scroll view's own map; the fixture's view stays without one, which is why Show is not
    // called.
    auto* scroll = new CZuItemTreeScrollView;
    scroll->SetRect(CRect(0, 0, 200, 100));
    ASSERT_TRUE(scroll->Create(scene.Find("Main")));
    CZuItemTreeView* map = scroll->GetTreeView();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(scroll->ExistClassName(u"CZuItemScrollView"));
    EXPECT_TRUE(scroll->ExistClassName(u"CZuItemTreeScrollView"));
    for (int i = 0; i < 3; ++i)
        tree.AddChildElement(root, u"more", -1);
    map->Initialize(&tree);
    scene.Advance(500);
    // Five rows count: A, B and the three added. A1 lies under the collapsed A and takes no room.
    // Each row needs 30 + 3, plus one gap at the end, which gives 168, more than the 100 the
    // scroll view is high.
    EXPECT_EQ(scroll->GetMapSize().cy, 5 * 33 + 3);
    EXPECT_EQ(scroll->GetMapSize().cx, map->GetRect().Width());
    EXPECT_EQ(map->GetRect().Height(), 5 * 33 + 3) << "the map follows its size";
    delete scroll;
    EXPECT_EQ(tree.GetView(), nullptr);
}

}  // namespace

namespace {

TEST_F(TreeViewSkin, ATreeScrollViewFromTheSkinStylesItsMapsRows)
{
    ASSERT_TRUE(scene.Load(R"(<BaseItem name="Main"><Item classname="CZuItemTreeScrollView" name="scroll">
      <Rect>0,0,200,100</Rect>
      <ScrollViewMap><TreeView elementheight="20">
        <TreeViewElementSettings name="Folder">
          <TreeViewElementText name="label" rect="0,0,100,20" text="folder"/>
        </TreeViewElementSettings>
      </TreeView></ScrollViewMap>
    </Item></BaseItem>)"));
    auto* scroll = scene.Find<CZuItemTreeScrollView>("scroll");
    ASSERT_NE(scroll, nullptr);
    CZuTreeList tree;
    tree.Initialize(u"");
    tree.GetElementRoot()->Expand(true);
    for (int i = 0; i < 6; ++i)
        tree.AddChildElement(tree.GetElementRoot(), u"Folder", -1);
    scroll->GetTreeView()->Initialize(&tree);
    scene.Advance(500);
    // The height of 20 from the skin replaces the usual 30, so each of the six rows takes 23 and
    // the map is 6 x 23 + 3 = 141 high.
    EXPECT_EQ(scroll->GetMapSize().cy, 6 * 23 + 3);
    auto* row = dynamic_cast<CRow*>(tree.GetElementRoot()->GetChild(5)->GetView());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(U8(row->GetElementText()), "folder");
    EXPECT_EQ(row->GetRect().Height(), 20);
}

}  // namespace
